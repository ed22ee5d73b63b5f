<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDlg</name>
    <message>
        <source>About</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Version </source>
        <translation>版本 </translation>
    </message>
</context>
<context>
    <name>ChangePassword</name>
    <message>
        <source>Change Password</source>
        <translation>修改密码</translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>当前密码</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>新密码</translation>
    </message>
    <message>
        <source>Range: 0000~9999</source>
        <translation>范围：0000~9999</translation>
    </message>
    <message>
        <source>Confirm Password</source>
        <translation>确认密码</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please enter correct password!</source>
        <translation>请输入正确的密码！</translation>
    </message>
    <message>
        <source>Please enter four-digit password!</source>
        <translation>请输入四位数字密码！</translation>
    </message>
    <message>
        <source>The new password entered twice is inconsistent!</source>
        <translation>两次输入的新密码不一致！</translation>
    </message>
</context>
<context>
    <name>ConnectSetting</name>
    <message>
        <source>Connection Settings</source>
        <translation>连接设置</translation>
    </message>
    <message>
        <source>Com Port:</source>
        <translation>串口：</translation>
    </message>
    <message>
        <source>How to find communication port (comm. port):
Right click on &quot;Computer&quot;, then click &quot;Properties&quot; menu.
In the pop up window, click on &quot;Device Manager&quot; on the left navigation panel.
In the Device Manager window, double click one &quot;Ports (COM &amp; LPT)&quot;from the dropdown list.
Find the &quot;USB Serial Port (COMx)&quot;. x is the port number, i.e.COM4.
Please select corresponding Comm. Port here.</source>
        <translation>如何查找通信端口（串口）：
右键单击“计算机”，然后单击“属性”菜单。
在弹出的窗口中，单击左侧导航栏中的“设备管理器”。
在设备管理器窗口中，双击列表中的“端口 (COM 和 LPT)”。
找到“USB Serial Port (COMx)”，x 即端口号，例如 COM4。
请在此选择对应的串口。</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation>波特率：</translation>
    </message>
    <message>
        <source>1200</source>
        <translation>1200</translation>
    </message>
    <message>
        <source>2400</source>
        <translation>2400</translation>
    </message>
    <message>
        <source>4800</source>
        <translation>4800</translation>
    </message>
    <message>
        <source>9600</source>
        <translation>9600</translation>
    </message>
    <message>
        <source>19200</source>
        <translation>19200</translation>
    </message>
    <message>
        <source>38400</source>
        <translation>38400</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Parity:</source>
        <translation>校验位：</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>偶校验</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>奇校验</translation>
    </message>
    <message>
        <source>None 2</source>
        <translation>无校验（2 停止位）</translation>
    </message>
    <message>
        <source>None 1</source>
        <translation>无校验（1 停止位）</translation>
    </message>
    <message>
        <source>Device Address:</source>
        <translation>设备地址：</translation>
    </message>
    <message>
        <source>Range: 1~247</source>
        <translation>范围：1~247</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Scan Interval:</source>
        <translation>扫描间隔：</translation>
    </message>
    <message>
        <source>Range: 0~60000 (Recommended: 200)</source>
        <translation>范围：0~60000（推荐：200）</translation>
    </message>
    <message>
        <source>ms</source>
        <translation>毫秒</translation>
    </message>
    <message>
        <source>Device Type:</source>
        <translation>设备型号：</translation>
    </message>
    <message>
        <source>Orvex 7102</source>
        <translation>Orvex 7102</translation>
    </message>
    <message>
        <source>Orvex 7103</source>
        <translation>Orvex 7103</translation>
    </message>
    <message>
        <source>Device Display:</source>
        <translation>设备显示：</translation>
    </message>
    <message>
        <source>English</source>
        <translation>英文</translation>
    </message>
    <message>
        <source>Chinese</source>
        <translation>中文</translation>
    </message>
    <message>
        <source>How to find communication port (comm. port):
Right click on &quot;Computer&quot;,then click &quot;Properties&quot; menu.
In the pop up window, click on &quot;Device Manager&quot; on the left navigation panel.
In the Device Manager window, double click one &quot;Ports (COM &amp; LPT)&quot;from the dropdown list.
Find the &quot;USB Serial Port (COMx)&quot;. x is the port number, i.e.COM4.
Please select corresponding Comm. Port here.</source>
        <translation>如何查找通信端口（串口）：
右键单击“计算机”，然后单击“属性”菜单。
在弹出的窗口中，单击左侧导航栏中的“设备管理器”。
在设备管理器窗口中，双击列表中的“端口 (COM 和 LPT)”。
找到“USB Serial Port (COMx)”，x 即端口号，例如 COM4。
请在此选择对应的串口。</translation>
    </message>
    <message>
        <source>Help - Com Port</source>
        <translation>帮助 - 串口</translation>
    </message>
</context>
<context>
    <name>InputPassword</name>
    <message>
        <source>Inputpassword</source>
        <translation>输入密码</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>密码</translation>
    </message>
    <message>
        <source>Range: 0000~9999</source>
        <translation>范围：0000~9999</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please enter four-digit password!</source>
        <translation>请输入四位数字密码！</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Orvex 7100 Utility Software</source>
        <translation>Orvex 7100 实用软件</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>开始(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Readings</source>
        <translation>读数(&amp;R)</translation>
    </message>
    <message>
        <source>Se&amp;ttings</source>
        <translation>设置(&amp;T)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Connect</source>
        <translation>连接(&amp;C)</translation>
    </message>
    <message>
        <source> Connect</source>
        <translation> 连接</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>断开(&amp;D)</translation>
    </message>
    <message>
        <source> Disconnect</source>
        <translation> 断开</translation>
    </message>
    <message>
        <source>Connection &amp;Settings</source>
        <translation>连接设置(&amp;S)</translation>
    </message>
    <message>
        <source> Connection Settings</source>
        <translation> 连接设置</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>退出(&amp;E)</translation>
    </message>
    <message>
        <source>Real-Time &amp;Metering</source>
        <translation>实时测量(&amp;M)</translation>
    </message>
    <message>
        <source> Real-Time Metering</source>
        <translation> 实时测量</translation>
    </message>
    <message>
        <source>&amp;Energy </source>
        <translation>电能(&amp;E)</translation>
    </message>
    <message>
        <source> Energy</source>
        <translation> 电能</translation>
    </message>
    <message>
        <source>&amp;Demand</source>
        <translation>需量(&amp;D)</translation>
    </message>
    <message>
        <source> Demand</source>
        <translation> 需量</translation>
    </message>
    <message>
        <source>Event &amp;Log</source>
        <translation>事件记录(&amp;L)</translation>
    </message>
    <message>
        <source> Event Log</source>
        <translation> 事件记录</translation>
    </message>
    <message>
        <source>Device &amp;Information</source>
        <translation>设备信息(&amp;I)</translation>
    </message>
    <message>
        <source> Device Information</source>
        <translation> 设备信息</translation>
    </message>
    <message>
        <source>&amp;General Settings</source>
        <translation>常规设置(&amp;G)</translation>
    </message>
    <message>
        <source> General Settings</source>
        <translation> 常规设置</translation>
    </message>
    <message>
        <source>&amp;Daylight Saving Time Settings</source>
        <translation>夏令时设置(&amp;D)</translation>
    </message>
    <message>
        <source> Daylight Saving Time Settings</source>
        <translation> 夏令时设置</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>关于(&amp;A)</translation>
    </message>
    <message>
        <source> About</source>
        <translation> 关于</translation>
    </message>
    <message>
        <source>&amp;Change Language --&gt; 中文</source>
        <translation>切换语言(&amp;C) --&gt; English</translation>
    </message>
    <message>
        <source>Change Language --&gt; 中文</source>
        <translation>切换语言 --&gt; English</translation>
    </message>
    <message>
        <source>&amp;Time-of-Use Settings</source>
        <translation>分时费率设置(&amp;T)</translation>
    </message>
    <message>
        <source>Time-of-Use Settings</source>
        <translation>分时费率设置</translation>
    </message>
    <message>
        <source>Data &amp;Log Settings</source>
        <translation>数据记录设置(&amp;L)</translation>
    </message>
    <message>
        <source> Data Log Settings</source>
        <translation> 数据记录设置</translation>
    </message>
    <message>
        <source>Data Lo&amp;g</source>
        <translation>数据记录(&amp;G)</translation>
    </message>
    <message>
        <source> Data Log</source>
        <translation> 数据记录</translation>
    </message>
    <message>
        <source>Hel&amp;p</source>
        <translation>帮助(&amp;P)</translation>
    </message>
    <message>
        <source> Help</source>
        <translation> 帮助</translation>
    </message>
</context>
<context>
    <name>Orvex7100Pages</name>
    <message>
        <source>Real-Time Metering</source>
        <translation>实时测量</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>设备信息</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>电能</translation>
    </message>
    <message>
        <source>Daylight Saving Time Settings</source>
        <translation>夏令时设置</translation>
    </message>
    <message>
        <source>Time-of-Use Settings</source>
        <translation>分时费率设置</translation>
    </message>
    <message>
        <source>Demand</source>
        <translation>需量</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>事件记录</translation>
    </message>
    <message>
        <source>Data Log Settings</source>
        <translation>数据记录设置</translation>
    </message>
    <message>
        <source>Data Log</source>
        <translation>数据记录</translation>
    </message>
</context>
<context>
    <name>PlaceholderPage</name>
    <message>
        <source>The page &quot;%1&quot; is not available yet.</source>
        <translation>“%1”页面暂不可用。</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>TXD: </source>
        <translation>发送: </translation>
    </message>
    <message>
        <source>RXD: </source>
        <translation>接收: </translation>
    </message>
    <message>
        <source>Error:  </source>
        <translation>错误:  </translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Load the file &apos;Rtulink.dll&apos; failed!</source>
        <translation>加载文件“Rtulink.dll”失败！</translation>
    </message>
</context>
<context>
    <name>ShellWindow</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Cannot open the serial port &apos;</source>
        <translation>无法打开串口 &apos;</translation>
    </message>
    <message>
        <source>Create the object &apos;Rtulink&apos; failed!</source>
        <translation>创建对象“Rtulink”失败！</translation>
    </message>
    <message>
        <source>Unknown device type, can&apos;t connect!</source>
        <translation>未知的设备类型，无法连接！</translation>
    </message>
</context>
</TS>
