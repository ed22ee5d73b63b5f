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
    <name>AlterEnergData02</name>
    <message>
        <source>Initialize Energy</source>
        <translation>初始化电能</translation>
    </message>
    <message>
        <source>Ep_combi</source>
        <translation>组合有功电能</translation>
    </message>
    <message>
        <source>Range:-99999999.9~99999999.9</source>
        <translation>范围:-99999999.9~99999999.9</translation>
    </message>
    <message>
        <source>Ep_imp</source>
        <translation>正向有功电能</translation>
    </message>
    <message>
        <source>Range:0~99999999.9</source>
        <translation>范围:0~99999999.9</translation>
    </message>
    <message>
        <source>Ep_exp </source>
        <translation>反向有功电能</translation>
    </message>
    <message>
        <source>Total Active Energy</source>
        <translation>总有功电能</translation>
    </message>
    <message>
        <source>Net Active Energy</source>
        <translation>净有功电能</translation>
    </message>
    <message>
        <source>Consumed Active Energy </source>
        <translation>消耗有功电能</translation>
    </message>
    <message>
        <source>Generated Active Energy</source>
        <translation>发电有功电能</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>AlterEnergy</name>
    <message>
        <source>Initialize Energy</source>
        <translation>初始化电能</translation>
    </message>
    <message>
        <source>Ep_combi_total</source>
        <translation>组合有功总电能</translation>
    </message>
    <message>
        <source>Ep_combi_T1</source>
        <translation>组合有功费率1电能</translation>
    </message>
    <message>
        <source>Ep_combi_T2</source>
        <translation>组合有功费率2电能</translation>
    </message>
    <message>
        <source>Ep_combi_T3</source>
        <translation>组合有功费率3电能</translation>
    </message>
    <message>
        <source>Ep_combi_T4</source>
        <translation>组合有功费率4电能</translation>
    </message>
    <message>
        <source>Ep_imp_total</source>
        <translation>正向有功总电能</translation>
    </message>
    <message>
        <source>Ep_imp_T1</source>
        <translation>正向有功费率1电能</translation>
    </message>
    <message>
        <source>Ep_imp_T2</source>
        <translation>正向有功费率2电能</translation>
    </message>
    <message>
        <source>Ep_imp_T3</source>
        <translation>正向有功费率3电能</translation>
    </message>
    <message>
        <source>Ep_imp_T4</source>
        <translation>正向有功费率4电能</translation>
    </message>
    <message>
        <source>Ep_exp_total</source>
        <translation>反向有功总电能</translation>
    </message>
    <message>
        <source>Ep_exp_T1</source>
        <translation>反向有功费率1电能</translation>
    </message>
    <message>
        <source>Ep_exp_T2</source>
        <translation>反向有功费率2电能</translation>
    </message>
    <message>
        <source>Ep_exp_T3</source>
        <translation>反向有功费率3电能</translation>
    </message>
    <message>
        <source>Ep_exp_T4</source>
        <translation>反向有功费率4电能</translation>
    </message>
    <message>
        <source>Eq_combi1_total</source>
        <translation>组合无功1总电能</translation>
    </message>
    <message>
        <source>Eq_combi1_T1</source>
        <translation>组合无功1费率1电能</translation>
    </message>
    <message>
        <source>Eq_combi1_T2</source>
        <translation>组合无功1费率2电能</translation>
    </message>
    <message>
        <source>Eq_combi1_T3</source>
        <translation>组合无功1费率3电能</translation>
    </message>
    <message>
        <source>Eq_combi1_T4</source>
        <translation>组合无功1费率4电能</translation>
    </message>
    <message>
        <source>Eq_combi2_total</source>
        <translation>组合无功2总电能</translation>
    </message>
    <message>
        <source>Eq_combi2_T1</source>
        <translation>组合无功2费率1电能</translation>
    </message>
    <message>
        <source>Eq_combi2_T2</source>
        <translation>组合无功2费率2电能</translation>
    </message>
    <message>
        <source>Eq_combi2_T3</source>
        <translation>组合无功2费率3电能</translation>
    </message>
    <message>
        <source>Eq_combi2_T4</source>
        <translation>组合无功2费率4电能</translation>
    </message>
    <message>
        <source>Eq_Q1_total</source>
        <translation>第一象限无功总电能</translation>
    </message>
    <message>
        <source>Eq_Q2_total</source>
        <translation>第二象限无功总电能</translation>
    </message>
    <message>
        <source>Eq_Q3_total</source>
        <translation>第三象限无功总电能</translation>
    </message>
    <message>
        <source>Eq_Q4_total</source>
        <translation>第四象限无功总电能</translation>
    </message>
    <message>
        <source>Es_imp_total</source>
        <translation>正向视在总电能</translation>
    </message>
    <message>
        <source>Es_exp_total</source>
        <translation>反向视在总电能</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>AlterEnergyEnglish</name>
    <message>
        <source>Initialize Energy</source>
        <translation>初始化电能</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总</translation>
    </message>
    <message>
        <source>Tariff 1</source>
        <translation>费率1</translation>
    </message>
    <message>
        <source>Tariff 2</source>
        <translation>费率2</translation>
    </message>
    <message>
        <source>Tariff 3</source>
        <translation>费率3</translation>
    </message>
    <message>
        <source>Tariff 4</source>
        <translation>费率4</translation>
    </message>
    <message>
        <source>Total Active Energy</source>
        <translation>总有功电能</translation>
    </message>
    <message>
        <source>Net Active Energy</source>
        <translation>净有功电能</translation>
    </message>
    <message>
        <source>Consumed Active Energy</source>
        <translation>消耗有功电能</translation>
    </message>
    <message>
        <source>Generated Active Energy</source>
        <translation>发电有功电能</translation>
    </message>
    <message>
        <source>Total Reactive Energy</source>
        <translation>总无功电能</translation>
    </message>
    <message>
        <source>Net Reactive Energy</source>
        <translation>净无功电能</translation>
    </message>
    <message>
        <source>Consumed Reactive Energy</source>
        <translation>消耗无功电能</translation>
    </message>
    <message>
        <source>Generated Reactive Energy</source>
        <translation>发电无功电能</translation>
    </message>
    <message>
        <source>Apparent Energy</source>
        <translation>视在电能</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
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
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Please select a Com Port!</source>
        <translation>请选择通信端口！</translation>
    </message>
</context>
<context>
    <name>DataLog</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Data Log</source>
        <translation>数据记录</translation>
    </message>
    <message>
        <source>Data Log 2</source>
        <translation>数据记录 2</translation>
    </message>
    <message>
        <source>Max Records</source>
        <translation>最大记录数</translation>
    </message>
    <message>
        <source>Used Records</source>
        <translation>已用记录数</translation>
    </message>
    <message>
        <source>First Record Number</source>
        <translation>首条记录号</translation>
    </message>
    <message>
        <source>Last Record Number</source>
        <translation>末条记录号</translation>
    </message>
    <message>
        <source>First Record Time</source>
        <translation>首条记录时间</translation>
    </message>
    <message>
        <source>Last Record Time</source>
        <translation>末条记录时间</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>状态</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>清除</translation>
    </message>
    <message>
        <source>Data Log 3</source>
        <translation>数据记录 3</translation>
    </message>
    <message>
        <source>Data Log 1</source>
        <translation>数据记录 1</translation>
    </message>
    <message>
        <source>Read newest 50 records</source>
        <translation>读取最新 50 条记录</translation>
    </message>
    <message>
        <source>Read 1000 records</source>
        <translation>读取 1000 条记录</translation>
    </message>
    <message>
        <source>Read 64000 records</source>
        <translation>读取 64000 条记录</translation>
    </message>
    <message>
        <source>Start Record Num</source>
        <translation>起始记录号</translation>
    </message>
    <message>
        <source>Read</source>
        <translation>读取</translation>
    </message>
    <message>
        <source>Stop</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>Save to File</source>
        <translation>保存到文件</translation>
    </message>
    <message>
        <source>Being erased</source>
        <translation>正在擦除</translation>
    </message>
    <message>
        <source>Normal</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Record Number</source>
        <translation>记录号</translation>
    </message>
    <message>
        <source>Record Time</source>
        <translation>记录时间</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The number of data log is not match.Please try again!</source>
        <translation>数据记录编号不匹配，请重试！</translation>
    </message>
    <message>
        <source>Undefined status. Please try again!</source>
        <translation>未定义的状态，请重试！</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The data log is being erased. Please try again later!</source>
        <translation>数据记录正在擦除，请稍后再试！</translation>
    </message>
    <message>
        <source>Invalid start record number. Please try again!</source>
        <translation>起始记录号无效，请重试！</translation>
    </message>
    <message>
        <source>The meter did not answer. Reading stopped; the records read are kept in the table.</source>
        <translation>仪表没有应答，读取已停止；已读取的记录保留在表格中。</translation>
    </message>
    <message>
        <source>Read Data Log</source>
        <translation>读取数据记录</translation>
    </message>
    <message>
        <source>This operation will clear data in the table. Do you want to save it first?</source>
        <translation>此操作将清除表格中的数据。是否先保存？</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Text Files (*.txt);;CSV Files (*.csv)</source>
        <translation>文本文件 (*.txt);;CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>打开文件</translation>
    </message>
    <message>
        <source>Cann&apos;t save as %1 :
%2</source>
        <translation>无法保存为 %1：
%2</translation>
    </message>
    <message>
        <source>Export Succees</source>
        <translation>导出成功</translation>
    </message>
    <message>
        <source>The data log saved as %1 !</source>
        <translation>数据记录已保存为 %1！</translation>
    </message>
    <message>
        <source>Clear DataLog</source>
        <translation>清除数据记录</translation>
    </message>
    <message>
        <source>Are you sure you want to clear all data logs?</source>
        <translation>确定要清除所有数据记录吗？</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>A data log is being read. Please stop reading first if you want to go to other page!</source>
        <translation>正在读取数据记录。如需切换到其他页面，请先停止读取！</translation>
    </message>
    <message>
        <source>Go To Other Page</source>
        <translation>切换页面</translation>
    </message>
    <message>
        <source>Frequency (Hz)</source>
        <translation>频率 (Hz)</translation>
    </message>
    <message>
        <source>Volts 1N (V)</source>
        <translation>相电压 1N (V)</translation>
    </message>
    <message>
        <source>Volts 2N (V)</source>
        <translation>相电压 2N (V)</translation>
    </message>
    <message>
        <source>Volts 3N (V)</source>
        <translation>相电压 3N (V)</translation>
    </message>
    <message>
        <source>Volts LN Average (V)</source>
        <translation>平均相电压 (V)</translation>
    </message>
    <message>
        <source>Volts 12 (V)</source>
        <translation>线电压 12 (V)</translation>
    </message>
    <message>
        <source>Volts 23 (V)</source>
        <translation>线电压 23 (V)</translation>
    </message>
    <message>
        <source>Volts 31 (V)</source>
        <translation>线电压 31 (V)</translation>
    </message>
    <message>
        <source>Volts LL Average (V)</source>
        <translation>平均线电压 (V)</translation>
    </message>
    <message>
        <source>I 1 (A)</source>
        <translation>电流 1 (A)</translation>
    </message>
    <message>
        <source>I 2 (A)</source>
        <translation>电流 2 (A)</translation>
    </message>
    <message>
        <source>I 3 (A)</source>
        <translation>电流 3 (A)</translation>
    </message>
    <message>
        <source>I Average (A)</source>
        <translation>平均电流 (A)</translation>
    </message>
    <message>
        <source>Watt Total (kW)</source>
        <translation>总有功功率 (kW)</translation>
    </message>
    <message>
        <source>Watt 1 (kW)</source>
        <translation>有功功率 1 (kW)</translation>
    </message>
    <message>
        <source>Watt 2 (kW)</source>
        <translation>有功功率 2 (kW)</translation>
    </message>
    <message>
        <source>Watt 3 (kW)</source>
        <translation>有功功率 3 (kW)</translation>
    </message>
    <message>
        <source>VAR Total (kvar)</source>
        <translation>总无功功率 (kvar)</translation>
    </message>
    <message>
        <source>VAR 1 (kvar)</source>
        <translation>无功功率 1 (kvar)</translation>
    </message>
    <message>
        <source>VAR 2 (kvar)</source>
        <translation>无功功率 2 (kvar)</translation>
    </message>
    <message>
        <source>VAR 3 (kvar)</source>
        <translation>无功功率 3 (kvar)</translation>
    </message>
    <message>
        <source>VA Total (kVA)</source>
        <translation>总视在功率 (kVA)</translation>
    </message>
    <message>
        <source>VA 1 (kVA)</source>
        <translation>视在功率 1 (kVA)</translation>
    </message>
    <message>
        <source>VA 2 (kVA)</source>
        <translation>视在功率 2 (kVA)</translation>
    </message>
    <message>
        <source>VA 3 (kVA)</source>
        <translation>视在功率 3 (kVA)</translation>
    </message>
    <message>
        <source>Pwr Factor Total</source>
        <translation>总功率因数</translation>
    </message>
    <message>
        <source>Pwr Factor 1</source>
        <translation>功率因数 1</translation>
    </message>
    <message>
        <source>Pwr Factor 2</source>
        <translation>功率因数 2</translation>
    </message>
    <message>
        <source>Pwr Factor 3</source>
        <translation>功率因数 3</translation>
    </message>
    <message>
        <source>Load Type</source>
        <translation>负载性质</translation>
    </message>
    <message>
        <source>Dmd Watt Total (kW)</source>
        <translation>总有功需量 (kW)</translation>
    </message>
    <message>
        <source>Dmd VAR Total (kvar)</source>
        <translation>总无功需量 (kvar)</translation>
    </message>
    <message>
        <source>Dmd VA Total (kVA)</source>
        <translation>总视在需量 (kVA)</translation>
    </message>
    <message>
        <source>Dmd I 1 (A)</source>
        <translation>电流需量 1 (A)</translation>
    </message>
    <message>
        <source>Dmd I 2 (A)</source>
        <translation>电流需量 2 (A)</translation>
    </message>
    <message>
        <source>Dmd I 3 (A)</source>
        <translation>电流需量 3 (A)</translation>
    </message>
    <message>
        <source>Ep_combi_total (kWh)</source>
        <translation>Ep_combi_total (kWh)</translation>
    </message>
    <message>
        <source>Ep_combi_T1 (kWh)</source>
        <translation>Ep_combi_T1 (kWh)</translation>
    </message>
    <message>
        <source>Ep_combi_T2 (kWh)</source>
        <translation>Ep_combi_T2 (kWh)</translation>
    </message>
    <message>
        <source>Ep_combi_T3 (kWh)</source>
        <translation>Ep_combi_T3 (kWh)</translation>
    </message>
    <message>
        <source>Ep_combi_T4 (kWh)</source>
        <translation>Ep_combi_T4 (kWh)</translation>
    </message>
    <message>
        <source>Ep_imp_total (kWh)</source>
        <translation>Ep_imp_total (kWh)</translation>
    </message>
    <message>
        <source>Ep_imp_T1 (kWh)</source>
        <translation>Ep_imp_T1 (kWh)</translation>
    </message>
    <message>
        <source>Ep_imp_T2 (kWh)</source>
        <translation>Ep_imp_T2 (kWh)</translation>
    </message>
    <message>
        <source>Ep_imp_T3 (kWh)</source>
        <translation>Ep_imp_T3 (kWh)</translation>
    </message>
    <message>
        <source>Ep_imp_T4 (kWh)</source>
        <translation>Ep_imp_T4 (kWh)</translation>
    </message>
    <message>
        <source>Ep_exp_total (kWh)</source>
        <translation>Ep_exp_total (kWh)</translation>
    </message>
    <message>
        <source>Ep_exp_T1 (kWh)</source>
        <translation>Ep_exp_T1 (kWh)</translation>
    </message>
    <message>
        <source>Ep_exp_T2 (kWh)</source>
        <translation>Ep_exp_T2 (kWh)</translation>
    </message>
    <message>
        <source>Ep_exp_T3 (kWh)</source>
        <translation>Ep_exp_T3 (kWh)</translation>
    </message>
    <message>
        <source>Ep_exp_T4 (kWh)</source>
        <translation>Ep_exp_T4 (kWh)</translation>
    </message>
    <message>
        <source>Eq_combi1_total (kvarh)</source>
        <translation>Eq_combi1_total (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi1_T1 (kvarh)</source>
        <translation>Eq_combi1_T1 (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi1_T2 (kvarh)</source>
        <translation>Eq_combi1_T2 (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi1_T3 (kvarh)</source>
        <translation>Eq_combi1_T3 (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi1_T4 (kvarh)</source>
        <translation>Eq_combi1_T4 (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi2_total (kvarh)</source>
        <translation>Eq_combi2_total (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi2_T1 (kvarh)</source>
        <translation>Eq_combi2_T1 (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi2_T2 (kvarh)</source>
        <translation>Eq_combi2_T2 (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi2_T3 (kvarh)</source>
        <translation>Eq_combi2_T3 (kvarh)</translation>
    </message>
    <message>
        <source>Eq_combi2_T4 (kvarh)</source>
        <translation>Eq_combi2_T4 (kvarh)</translation>
    </message>
    <message>
        <source>Eq_Q1_total (kvarh)</source>
        <translation>Eq_Q1_total (kvarh)</translation>
    </message>
    <message>
        <source>Eq_Q2_total (kvarh)</source>
        <translation>Eq_Q2_total (kvarh)</translation>
    </message>
    <message>
        <source>Eq_Q3_total (kvarh)</source>
        <translation>Eq_Q3_total (kvarh)</translation>
    </message>
    <message>
        <source>Eq_Q4_total (kvarh)</source>
        <translation>Eq_Q4_total (kvarh)</translation>
    </message>
    <message>
        <source>Es_imp_total (kWh)</source>
        <translation>Es_imp_total (kWh)</translation>
    </message>
    <message>
        <source>Es_exp_total (kWh)</source>
        <translation>Es_exp_total (kWh)</translation>
    </message>
    <message>
        <source>The file name must end in txt or csv.</source>
        <translation>文件名必须以 txt 或 csv 结尾。</translation>
    </message>
</context>
<context>
    <name>DataLogSettings</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Data Log Settings</source>
        <translation>数据记录设置</translation>
    </message>
    <message>
        <source>Capacity</source>
        <translation>容量</translation>
    </message>
    <message>
        <source>Data Log 1</source>
        <translation>数据记录 1</translation>
    </message>
    <message>
        <source>Real-Time Metering</source>
        <translation>实时测量</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>电能</translation>
    </message>
    <message>
        <source>Add &gt;&gt;</source>
        <translation>添加 &gt;&gt;</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>删除</translation>
    </message>
    <message>
        <source>Delete All</source>
        <translation>全部删除</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>启用</translation>
    </message>
    <message>
        <source>Space Allocation</source>
        <translation>空间分配</translation>
    </message>
    <message>
        <source>Sectors</source>
        <translation>扇区数</translation>
    </message>
    <message>
        <source>Max Records</source>
        <translation>最大记录数</translation>
    </message>
    <message>
        <source>Registers Used</source>
        <translation>已用寄存器</translation>
    </message>
    <message>
        <source>Registers Remaining</source>
        <translation>剩余寄存器</translation>
    </message>
    <message>
        <source>Range: 0~60</source>
        <translation>范围：0~60</translation>
    </message>
    <message>
        <source>Time Setting</source>
        <translation>时间设置</translation>
    </message>
    <message>
        <source>Logging Mode</source>
        <translation>记录方式</translation>
    </message>
    <message>
        <source>Logging Interval</source>
        <translation>记录间隔</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>Continuous</source>
        <translation>连续</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>时段</translation>
    </message>
    <message>
        <source>Scheduling</source>
        <translation>定时</translation>
    </message>
    <message>
        <source>Range: 1~1440 (Recommended: 5)</source>
        <translation>范围：1~1440（推荐：5）</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Data Log 2</source>
        <translation>数据记录 2</translation>
    </message>
    <message>
        <source>Registers Remaining </source>
        <translation>剩余寄存器</translation>
    </message>
    <message>
        <source>Data Log 3</source>
        <translation>数据记录 3</translation>
    </message>
    <message>
        <source>Registers Used </source>
        <translation>已用寄存器</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>载入</translation>
    </message>
    <message>
        <source> Update Device </source>
        <translation> 更新设备 </translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Volts 1N</source>
        <translation>相电压 1N</translation>
    </message>
    <message>
        <source>Volts 2N</source>
        <translation>相电压 2N</translation>
    </message>
    <message>
        <source>Volts 3N</source>
        <translation>相电压 3N</translation>
    </message>
    <message>
        <source>Volts LN Average</source>
        <translation>平均相电压</translation>
    </message>
    <message>
        <source>Volts 12</source>
        <translation>线电压 12</translation>
    </message>
    <message>
        <source>Volts 23</source>
        <translation>线电压 23</translation>
    </message>
    <message>
        <source>Volts 31</source>
        <translation>线电压 31</translation>
    </message>
    <message>
        <source>Volts LL Average</source>
        <translation>平均线电压</translation>
    </message>
    <message>
        <source>I 1</source>
        <translation>电流 1</translation>
    </message>
    <message>
        <source>I 2</source>
        <translation>电流 2</translation>
    </message>
    <message>
        <source>I 3</source>
        <translation>电流 3</translation>
    </message>
    <message>
        <source>I Average</source>
        <translation>平均电流</translation>
    </message>
    <message>
        <source>Watt Total</source>
        <translation>总有功功率</translation>
    </message>
    <message>
        <source>Watt 1</source>
        <translation>有功功率 1</translation>
    </message>
    <message>
        <source>Watt 2</source>
        <translation>有功功率 2</translation>
    </message>
    <message>
        <source>Watt 3</source>
        <translation>有功功率 3</translation>
    </message>
    <message>
        <source>VAR Total</source>
        <translation>总无功功率</translation>
    </message>
    <message>
        <source>VAR 1</source>
        <translation>无功功率 1</translation>
    </message>
    <message>
        <source>VAR 2</source>
        <translation>无功功率 2</translation>
    </message>
    <message>
        <source>VAR 3</source>
        <translation>无功功率 3</translation>
    </message>
    <message>
        <source>VA Total</source>
        <translation>总视在功率</translation>
    </message>
    <message>
        <source>VA 1</source>
        <translation>视在功率 1</translation>
    </message>
    <message>
        <source>VA 2</source>
        <translation>视在功率 2</translation>
    </message>
    <message>
        <source>VA 3</source>
        <translation>视在功率 3</translation>
    </message>
    <message>
        <source>Pwr Factor Total</source>
        <translation>总功率因数</translation>
    </message>
    <message>
        <source>Pwr Factor 1</source>
        <translation>功率因数 1</translation>
    </message>
    <message>
        <source>Pwr Factor 2</source>
        <translation>功率因数 2</translation>
    </message>
    <message>
        <source>Pwr Factor 3</source>
        <translation>功率因数 3</translation>
    </message>
    <message>
        <source>Load Type</source>
        <translation>负载性质</translation>
    </message>
    <message>
        <source>Dmd Watt Total</source>
        <translation>总有功需量</translation>
    </message>
    <message>
        <source>Dmd VAR Total</source>
        <translation>总无功需量</translation>
    </message>
    <message>
        <source>Dmd VA Total</source>
        <translation>总视在需量</translation>
    </message>
    <message>
        <source>Dmd I 1</source>
        <translation>电流需量 1</translation>
    </message>
    <message>
        <source>Dmd I 2</source>
        <translation>电流需量 2</translation>
    </message>
    <message>
        <source>Dmd I 3</source>
        <translation>电流需量 3</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>The sum of three sectors should be less than %1!</source>
        <translation>三个扇区数之和不应超过 %1！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>The number of registers is outof range!</source>
        <translation>寄存器数量超出范围！</translation>
    </message>
    <message>
        <source>The number of registers is out of range!</source>
        <translation>寄存器数量超出范围！</translation>
    </message>
    <message>
        <source>Data log %1 holds more than %2 registers.</source>
        <translation>数据记录 %1 的寄存器超过 %2 个。</translation>
    </message>
    <message>
        <source>Data log %1 holds &quot;%2&quot;, which is no register.</source>
        <translation>数据记录 %1 中的“%2”不是寄存器。</translation>
    </message>
    <message>
        <source>Choose a logging mode for data log %1.</source>
        <translation>请为数据记录 %1 选择记录方式。</translation>
    </message>
    <message>
        <source>Update Device</source>
        <translation>更新设备</translation>
    </message>
    <message>
        <source>Are you sure you want to send these parameters to the device?</source>
        <translation>确定要将这些参数发送到设备吗？</translation>
    </message>
    <message>
        <source>Set Sector</source>
        <translation>设置扇区</translation>
    </message>
    <message>
        <source>This operation will clear all data logs. Are you sure you want to continue?</source>
        <translation>此操作将清除所有数据记录。确定要继续吗？</translation>
    </message>
    <message>
        <source>Set Data Log 1</source>
        <translation>设置数据记录 1</translation>
    </message>
    <message>
        <source>Set Data Log 2</source>
        <translation>设置数据记录 2</translation>
    </message>
    <message>
        <source>Set Data Log 3</source>
        <translation>设置数据记录 3</translation>
    </message>
    <message>
        <source>This operation will clear data log 1. Are you sure you want to continue?</source>
        <translation>此操作将清除数据记录 1。确定要继续吗？</translation>
    </message>
    <message>
        <source>This operation will clear data log 2. Are you sure you want to continue?</source>
        <translation>此操作将清除数据记录 2。确定要继续吗？</translation>
    </message>
    <message>
        <source>This operation will clear data log 3. Are you sure you want to continue?</source>
        <translation>此操作将清除数据记录 3。确定要继续吗？</translation>
    </message>
    <message>
        <source>Save Failed</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>Load Failed</source>
        <translation>载入失败</translation>
    </message>
    <message>
        <source>Data log %1 names no register class (%2).</source>
        <translation>数据记录 %1 的寄存器类别无效（%2）。</translation>
    </message>
    <message>
        <source>Sectors of Data Log 1, 2 and 3</source>
        <translation>数据记录 1、2、3 的扇区数</translation>
    </message>
    <message>
        <source>Enabled and Time Setting of Data Log 1</source>
        <translation>数据记录 1 的启用和时间设置</translation>
    </message>
    <message>
        <source>Enabled and Time Setting of Data Log 2</source>
        <translation>数据记录 2 的启用和时间设置</translation>
    </message>
    <message>
        <source>Enabled and Time Setting of Data Log 3</source>
        <translation>数据记录 3 的启用和时间设置</translation>
    </message>
    <message>
        <source>Registers of Data Log 1</source>
        <translation>数据记录 1 的寄存器</translation>
    </message>
    <message>
        <source>Registers of Data Log 2</source>
        <translation>数据记录 2 的寄存器</translation>
    </message>
    <message>
        <source>Registers of Data Log 3</source>
        <translation>数据记录 3 的寄存器</translation>
    </message>
</context>
<context>
    <name>DaylightSavingTimeSettings</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Daylight Saving Time Settings</source>
        <translation>夏令时设置</translation>
    </message>
    <message>
        <source>DST Enabled</source>
        <translation>启用夏令时</translation>
    </message>
    <message>
        <source>DST Format </source>
        <translation>夏令时格式 </translation>
    </message>
    <message>
        <source>Format 1</source>
        <translation>格式 1</translation>
    </message>
    <message>
        <source>Format 2</source>
        <translation>格式 2</translation>
    </message>
    <message>
        <source>DST Start</source>
        <translation>夏令时开始</translation>
    </message>
    <message>
        <source>Month</source>
        <translation>月</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Jan</source>
        <translation>1月</translation>
    </message>
    <message>
        <source>Feb</source>
        <translation>2月</translation>
    </message>
    <message>
        <source>Mar</source>
        <translation>3月</translation>
    </message>
    <message>
        <source>Apr</source>
        <translation>4月</translation>
    </message>
    <message>
        <source>May</source>
        <translation>5月</translation>
    </message>
    <message>
        <source>Jun</source>
        <translation>6月</translation>
    </message>
    <message>
        <source>Jul</source>
        <translation>7月</translation>
    </message>
    <message>
        <source>Aug</source>
        <translation>8月</translation>
    </message>
    <message>
        <source>Sep</source>
        <translation>9月</translation>
    </message>
    <message>
        <source>Oct</source>
        <translation>10月</translation>
    </message>
    <message>
        <source>Nov</source>
        <translation>11月</translation>
    </message>
    <message>
        <source>Dec</source>
        <translation>12月</translation>
    </message>
    <message>
        <source>Range: 1~31</source>
        <translation>范围：1~31</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>时</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Adjust Time</source>
        <translation>调整时间</translation>
    </message>
    <message>
        <source>Range: 0~23</source>
        <translation>范围：0~23</translation>
    </message>
    <message>
        <source>Range: 0~59</source>
        <translation>范围：0~59</translation>
    </message>
    <message>
        <source>Range: 1~120</source>
        <translation>范围：1~120</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>DST End</source>
        <translation>夏令时结束</translation>
    </message>
    <message>
        <source>##</source>
        <translation>第几周</translation>
    </message>
    <message>
        <source>Week</source>
        <translation>星期</translation>
    </message>
    <message>
        <source>1st</source>
        <translation>第1个</translation>
    </message>
    <message>
        <source>2nd</source>
        <translation>第2个</translation>
    </message>
    <message>
        <source>3rd</source>
        <translation>第3个</translation>
    </message>
    <message>
        <source>4th</source>
        <translation>第4个</translation>
    </message>
    <message>
        <source>5th</source>
        <translation>第5个</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>Save the settings to a file</source>
        <translation>将设置保存到文件</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Load the settings from a file</source>
        <translation>从文件加载设置</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source> Update Device </source>
        <translation> 更新设备 </translation>
    </message>
    <message>
        <source>Update Device</source>
        <translation>更新设备</translation>
    </message>
    <message>
        <source>Are you sure you want to send these parameters to the device?</source>
        <translation>确定要将这些参数发送到设备吗？</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Daylight Saving Time can&apos;t be set under seal status!</source>
        <translation>铅封状态下不能设置夏令时！</translation>
    </message>
</context>
<context>
    <name>Demand</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Demand</source>
        <translation>需量</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Time Stamp</source>
        <translation>发生时间</translation>
    </message>
    <message>
        <source>P_imp_total</source>
        <translation>正向有功总</translation>
    </message>
    <message>
        <source>P_imp_T1</source>
        <translation>正向有功费率1</translation>
    </message>
    <message>
        <source>P_imp_T2</source>
        <translation>正向有功费率2</translation>
    </message>
    <message>
        <source>P_imp_T3</source>
        <translation>正向有功费率3</translation>
    </message>
    <message>
        <source>P_imp_T4</source>
        <translation>正向有功费率4</translation>
    </message>
    <message>
        <source>P_exp_total</source>
        <translation>反向有功总</translation>
    </message>
    <message>
        <source>P_exp_T1</source>
        <translation>反向有功费率1</translation>
    </message>
    <message>
        <source>P_exp_T2</source>
        <translation>反向有功费率2</translation>
    </message>
    <message>
        <source>P_exp_T3</source>
        <translation>反向有功费率3</translation>
    </message>
    <message>
        <source>P_exp_T4</source>
        <translation>反向有功费率4</translation>
    </message>
    <message>
        <source>Q_combi1_total</source>
        <translation>组合无功1总</translation>
    </message>
    <message>
        <source>Q_combi1_T1</source>
        <translation>组合无功1费率1</translation>
    </message>
    <message>
        <source>Q_combi1_T2</source>
        <translation>组合无功1费率2</translation>
    </message>
    <message>
        <source>Q_combi1_T3</source>
        <translation>组合无功1费率3</translation>
    </message>
    <message>
        <source>Q_combi1_T4</source>
        <translation>组合无功1费率4</translation>
    </message>
    <message>
        <source>Q_combi2_total</source>
        <translation>组合无功2总</translation>
    </message>
    <message>
        <source>Q_combi2_T1</source>
        <translation>组合无功2费率1</translation>
    </message>
    <message>
        <source>Q_combi2_T2</source>
        <translation>组合无功2费率2</translation>
    </message>
    <message>
        <source>Q_combi2_T3</source>
        <translation>组合无功2费率3</translation>
    </message>
    <message>
        <source>Q_combi2_T4</source>
        <translation>组合无功2费率4</translation>
    </message>
    <message>
        <source>Q_Q1_total</source>
        <translation>第一象限无功总</translation>
    </message>
    <message>
        <source>Q_Q2_total</source>
        <translation>第二象限无功总</translation>
    </message>
    <message>
        <source>Q_Q3_total</source>
        <translation>第三象限无功总</translation>
    </message>
    <message>
        <source>Q_Q4_total</source>
        <translation>第四象限无功总</translation>
    </message>
    <message>
        <source>S_imp_total</source>
        <translation>正向视在总</translation>
    </message>
    <message>
        <source>S_exp_total</source>
        <translation>反向视在总</translation>
    </message>
    <message>
        <source>I 1</source>
        <translation>A相电流</translation>
    </message>
    <message>
        <source>I 2</source>
        <translation>B相电流</translation>
    </message>
    <message>
        <source>I 3</source>
        <translation>C相电流</translation>
    </message>
</context>
<context>
    <name>DemandEnglish</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Demand</source>
        <translation>需量</translation>
    </message>
    <message>
        <source>Maximum</source>
        <translation>最大值</translation>
    </message>
    <message>
        <source>Time Stamp</source>
        <translation>发生时间</translation>
    </message>
    <message>
        <source>Total Consumed Active Power</source>
        <translation>总正向有功功率</translation>
    </message>
    <message>
        <source>Tariff 1-Consumed Active Power</source>
        <translation>费率1正向有功功率</translation>
    </message>
    <message>
        <source>Tariff 2-Consumed Active Power</source>
        <translation>费率2正向有功功率</translation>
    </message>
    <message>
        <source>Tariff 3-Consumed Active Power</source>
        <translation>费率3正向有功功率</translation>
    </message>
    <message>
        <source>Tariff 4-Consumed Active Power</source>
        <translation>费率4正向有功功率</translation>
    </message>
    <message>
        <source>Total Generated Active Power</source>
        <translation>总反向有功功率</translation>
    </message>
    <message>
        <source>Tariff 1-Generated Active Power</source>
        <translation>费率1反向有功功率</translation>
    </message>
    <message>
        <source>Tariff 2-Generated Active Power</source>
        <translation>费率2反向有功功率</translation>
    </message>
    <message>
        <source>Tariff 3-Generated Active Power</source>
        <translation>费率3反向有功功率</translation>
    </message>
    <message>
        <source>Tariff 4-Generated Active Power</source>
        <translation>费率4反向有功功率</translation>
    </message>
    <message>
        <source>Total Consumed Reactive Power</source>
        <translation>总正向无功功率</translation>
    </message>
    <message>
        <source>Tariff 1-Consumed Reactive Power</source>
        <translation>费率1正向无功功率</translation>
    </message>
    <message>
        <source>Tariff 2-Consumed Reactive Power</source>
        <translation>费率2正向无功功率</translation>
    </message>
    <message>
        <source>Tariff 3-Consumed Reactive Power</source>
        <translation>费率3正向无功功率</translation>
    </message>
    <message>
        <source>Tariff 4-Consumed Reactive Power</source>
        <translation>费率4正向无功功率</translation>
    </message>
    <message>
        <source>Total Generated Reactive Power</source>
        <translation>总反向无功功率</translation>
    </message>
    <message>
        <source>Tariff 1-Generated Reactive Power</source>
        <translation>费率1反向无功功率</translation>
    </message>
    <message>
        <source>Tariff 2-Generated Reactive Power</source>
        <translation>费率2反向无功功率</translation>
    </message>
    <message>
        <source>Tariff 3-Generated Reactive Power</source>
        <translation>费率3反向无功功率</translation>
    </message>
    <message>
        <source>Tariff 4-Generated Reactive Power</source>
        <translation>费率4反向无功功率</translation>
    </message>
    <message>
        <source>Total Apparent Power</source>
        <translation>总视在功率</translation>
    </message>
    <message>
        <source>Line Current A</source>
        <translation>A相线电流</translation>
    </message>
    <message>
        <source>Line Current B</source>
        <translation>B相线电流</translation>
    </message>
    <message>
        <source>Line Current C</source>
        <translation>C相线电流</translation>
    </message>
</context>
<context>
    <name>DeviceInformation</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Device Information</source>
        <translation>设备信息</translation>
    </message>
    <message>
        <source>Device Type</source>
        <translation>设备类型</translation>
    </message>
    <message>
        <source>Hardware Version</source>
        <translation>硬件版本</translation>
    </message>
    <message>
        <source>Software Version</source>
        <translation>软件版本</translation>
    </message>
    <message>
        <source>Release Date</source>
        <translation>发布日期</translation>
    </message>
    <message>
        <source>Serial Number</source>
        <translation>序列号</translation>
    </message>
    <message>
        <source>CT Type</source>
        <translation>电流规格</translation>
    </message>
    <message>
        <source>Active Power Direction</source>
        <translation>有功功率方向</translation>
    </message>
    <message>
        <source>Phase A Active Power Direction</source>
        <translation>A相有功功率方向</translation>
    </message>
    <message>
        <source>Phase B Active Power Direction</source>
        <translation>B相有功功率方向</translation>
    </message>
    <message>
        <source>Phase C Active Power Direction</source>
        <translation>C相有功功率方向</translation>
    </message>
    <message>
        <source>Relay Status</source>
        <translation>继电器状态</translation>
    </message>
    <message>
        <source>Program Function</source>
        <translation>编程功能</translation>
    </message>
    <message>
        <source>Seal Status</source>
        <translation>铅封状态</translation>
    </message>
    <message>
        <source>Meter Cover Status</source>
        <translation>表盖状态</translation>
    </message>
    <message>
        <source>Device Clock</source>
        <translation>设备时钟</translation>
    </message>
    <message>
        <source>Total Reactive Power Direction</source>
        <translation>总无功功率方向</translation>
    </message>
    <message>
        <source>Phase A Reactive Power Direction</source>
        <translation>A相无功功率方向</translation>
    </message>
    <message>
        <source>Phase B Reactive Power Direction</source>
        <translation>B相无功功率方向</translation>
    </message>
    <message>
        <source>Phase C Reactive Power Direction</source>
        <translation>C相无功功率方向</translation>
    </message>
    <message>
        <source>Demand Compute Mode</source>
        <translation>需量计算方式</translation>
    </message>
    <message>
        <source>Set Device Clock</source>
        <translation>设置设备时钟</translation>
    </message>
    <message>
        <source>yyyy-MM-dd</source>
        <translation>yyyy-MM-dd</translation>
    </message>
    <message>
        <source>HH:mm:ss</source>
        <translation>HH:mm:ss</translation>
    </message>
    <message>
        <source>Use Computer Time</source>
        <translation>使用计算机时间</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
    <message>
        <source>ON</source>
        <translation>合闸</translation>
    </message>
    <message>
        <source>OFF</source>
        <translation>拉闸</translation>
    </message>
    <message>
        <source>Are you sure you want to set device clock?</source>
        <translation>确定要设置设备时钟吗？</translation>
    </message>
    <message>
        <source>Update Device</source>
        <translation>更新设备</translation>
    </message>
    <message>
        <source>Are you sure you want to change relay&apos;s status?</source>
        <translation>确定要改变继电器状态吗？</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Device Clock can&apos;t be set under seal status!</source>
        <translation>铅封状态下不能设置设备时钟！</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source> (Unknown)</source>
        <translation> (未知)</translation>
    </message>
    <message>
        <source>Negative</source>
        <translation>反向</translation>
    </message>
    <message>
        <source>Positive</source>
        <translation>正向</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>区间式</translation>
    </message>
    <message>
        <source>Sliding</source>
        <translation>滑差式</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>断开</translation>
    </message>
    <message>
        <source>On</source>
        <translation>闭合</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>允许</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>禁止</translation>
    </message>
    <message>
        <source>Sealed</source>
        <translation>已铅封</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>关闭</translation>
    </message>
</context>
<context>
    <name>Energy</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>电能</translation>
    </message>
    <message>
        <source>Ep_combi_total</source>
        <translation>组合有功总电能</translation>
    </message>
    <message>
        <source>Ep_imp_total</source>
        <translation>正向有功总电能</translation>
    </message>
    <message>
        <source>Ep_exp_total</source>
        <translation>反向有功总电能</translation>
    </message>
    <message>
        <source>Ep_combi_T1</source>
        <translation>组合有功费率1电能</translation>
    </message>
    <message>
        <source>Ep_imp_T1</source>
        <translation>正向有功费率1电能</translation>
    </message>
    <message>
        <source>Ep_exp_T1</source>
        <translation>反向有功费率1电能</translation>
    </message>
    <message>
        <source>Ep_combi_T2</source>
        <translation>组合有功费率2电能</translation>
    </message>
    <message>
        <source>Ep_imp_T2</source>
        <translation>正向有功费率2电能</translation>
    </message>
    <message>
        <source>Ep_exp_T2</source>
        <translation>反向有功费率2电能</translation>
    </message>
    <message>
        <source>Ep_combi_T3</source>
        <translation>组合有功费率3电能</translation>
    </message>
    <message>
        <source>Ep_imp_T3</source>
        <translation>正向有功费率3电能</translation>
    </message>
    <message>
        <source>Ep_exp_T3</source>
        <translation>反向有功费率3电能</translation>
    </message>
    <message>
        <source>Ep_combi_T4</source>
        <translation>组合有功费率4电能</translation>
    </message>
    <message>
        <source>Ep_imp_T4</source>
        <translation>正向有功费率4电能</translation>
    </message>
    <message>
        <source>Ep_exp_T4</source>
        <translation>反向有功费率4电能</translation>
    </message>
    <message>
        <source>Eq_combi1_total</source>
        <translation>组合无功1总电能</translation>
    </message>
    <message>
        <source>Eq_combi2_total</source>
        <translation>组合无功2总电能</translation>
    </message>
    <message>
        <source>Eq_combi1_T1</source>
        <translation>组合无功1费率1电能</translation>
    </message>
    <message>
        <source>Eq_combi2_T1</source>
        <translation>组合无功2费率1电能</translation>
    </message>
    <message>
        <source>Eq_combi1_T2</source>
        <translation>组合无功1费率2电能</translation>
    </message>
    <message>
        <source>Eq_combi2_T2</source>
        <translation>组合无功2费率2电能</translation>
    </message>
    <message>
        <source>Eq_combi1_T3</source>
        <translation>组合无功1费率3电能</translation>
    </message>
    <message>
        <source>Eq_combi2_T3</source>
        <translation>组合无功2费率3电能</translation>
    </message>
    <message>
        <source>Eq_combi1_T4</source>
        <translation>组合无功1费率4电能</translation>
    </message>
    <message>
        <source>Eq_combi2_T4</source>
        <translation>组合无功2费率4电能</translation>
    </message>
    <message>
        <source>Eq_Q1_total</source>
        <translation>第一象限无功总电能</translation>
    </message>
    <message>
        <source>Eq_Q2_total</source>
        <translation>第二象限无功总电能</translation>
    </message>
    <message>
        <source>Eq_Q3_total</source>
        <translation>第三象限无功总电能</translation>
    </message>
    <message>
        <source>Eq_Q4_total</source>
        <translation>第四象限无功总电能</translation>
    </message>
    <message>
        <source>Es_imp_total</source>
        <translation>正向视在总电能</translation>
    </message>
    <message>
        <source>Es_exp_total</source>
        <translation>反向视在总电能</translation>
    </message>
    <message>
        <source>Select Time</source>
        <translation>选择时间</translation>
    </message>
    <message>
        <source>Current Month</source>
        <translation>当前月</translation>
    </message>
    <message>
        <source>Last Month</source>
        <translation>上月</translation>
    </message>
    <message>
        <source>2 Months Ago</source>
        <translation>上上月</translation>
    </message>
    <message>
        <source>Init. Energy Data</source>
        <translation>初始化电能数据</translation>
    </message>
</context>
<context>
    <name>EnergyEnglish</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Energy</source>
        <translation>电能</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>总</translation>
    </message>
    <message>
        <source>Tariff 1</source>
        <translation>费率1</translation>
    </message>
    <message>
        <source>Tariff 2</source>
        <translation>费率2</translation>
    </message>
    <message>
        <source>Tariff 3</source>
        <translation>费率3</translation>
    </message>
    <message>
        <source>Tariff 4</source>
        <translation>费率4</translation>
    </message>
    <message>
        <source>Total Active Energy</source>
        <translation>总有功电能</translation>
    </message>
    <message>
        <source>Net Active Energy</source>
        <translation>净有功电能</translation>
    </message>
    <message>
        <source>Consumed Active Energy</source>
        <translation>消耗有功电能</translation>
    </message>
    <message>
        <source>Generated Active Energy</source>
        <translation>发电有功电能</translation>
    </message>
    <message>
        <source>Total Reactive Energy</source>
        <translation>总无功电能</translation>
    </message>
    <message>
        <source>Net Reactive Energy</source>
        <translation>净无功电能</translation>
    </message>
    <message>
        <source>Consumed Reactive Energy</source>
        <translation>消耗无功电能</translation>
    </message>
    <message>
        <source>Generated Reactive Energy</source>
        <translation>发电无功电能</translation>
    </message>
    <message>
        <source>Apparent Energy</source>
        <translation>视在电能</translation>
    </message>
    <message>
        <source>Select Time</source>
        <translation>选择时间</translation>
    </message>
    <message>
        <source>Current Month</source>
        <translation>当前月</translation>
    </message>
    <message>
        <source>Last Month</source>
        <translation>上月</translation>
    </message>
    <message>
        <source>2 Months Ago</source>
        <translation>上上月</translation>
    </message>
    <message>
        <source>Initialize Energy Data</source>
        <translation>初始化电能数据</translation>
    </message>
</context>
<context>
    <name>EnergyPresetDialog</name>
    <message>
        <source>Range:%1~%2</source>
        <translation>范围:%1~%2</translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>Are you sure you want to initialize the energy data of meter?</source>
        <translation>确定要初始化电表的电能数据吗？</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Energy data out of range!</source>
        <translation>电能数据超出范围！</translation>
    </message>
    <message>
        <source>The meter is not connected. Nothing was written.</source>
        <translation>电表未连接，未写入任何数据。</translation>
    </message>
    <message>
        <source>The meter&apos;s energy decimals have changed. Please open this dialog again.</source>
        <translation>电表的电能小数位数已改变，请重新打开此对话框。</translation>
    </message>
    <message>
        <source>Current Month energy data</source>
        <translation>当前月电能数据</translation>
    </message>
    <message>
        <source>Ep_combi</source>
        <translation>组合有功电能</translation>
    </message>
    <message>
        <source>Ep_imp</source>
        <translation>正向有功电能</translation>
    </message>
    <message>
        <source>Ep_exp</source>
        <translation>反向有功电能</translation>
    </message>
    <message>
        <source>Total Active Energy</source>
        <translation>总有功电能</translation>
    </message>
    <message>
        <source>Net Active Energy</source>
        <translation>净有功电能</translation>
    </message>
    <message>
        <source>Consumed Active Energy</source>
        <translation>消耗有功电能</translation>
    </message>
    <message>
        <source>Generated Active Energy</source>
        <translation>发电有功电能</translation>
    </message>
</context>
<context>
    <name>EventLog</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Event Log</source>
        <translation>事件记录</translation>
    </message>
    <message>
        <source>Event of Opening Meter Cover</source>
        <translation>开表盖事件</translation>
    </message>
    <message>
        <source>Total Number</source>
        <translation>总次数</translation>
    </message>
    <message>
        <source>No.</source>
        <translation>序号</translation>
    </message>
    <message>
        <source>Start Time</source>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>End Time</source>
        <translation>结束时间</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>Event of Program </source>
        <translation>编程事件</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>时间</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>事件</translation>
    </message>
    <message>
        <source>Event of Clear Events</source>
        <translation>清事件记录事件</translation>
    </message>
    <message>
        <source>Event of Clear Meter</source>
        <translation>电表清零事件</translation>
    </message>
    <message>
        <source>Event of Clear Demand </source>
        <translation>需量清零事件</translation>
    </message>
    <message>
        <source>Modify Address</source>
        <translation>修改地址</translation>
    </message>
    <message>
        <source>Modify Comm.
Parameters</source>
        <translation>修改通讯
参数</translation>
    </message>
    <message>
        <source>Modify Ep_combi
Definition</source>
        <translation>修改 Ep_combi
定义</translation>
    </message>
    <message>
        <source>Modify Eq_Combi1-2
(Demand) Definition</source>
        <translation>修改 Eq_Combi1-2
（需量）定义</translation>
    </message>
    <message>
        <source>Modify Energy
Pulse Output</source>
        <translation>修改电能
脉冲输出</translation>
    </message>
    <message>
        <source>Modify Demand
Parameters</source>
        <translation>修改需量
参数</translation>
    </message>
    <message>
        <source>Modify VAR Calculation
Method</source>
        <translation>修改无功计算
方法</translation>
    </message>
    <message>
        <source>Modify VAR/PF
Convention</source>
        <translation>修改无功/功率因数
符号约定</translation>
    </message>
    <message>
        <source>Set Device Clock</source>
        <translation>设置设备时钟</translation>
    </message>
    <message>
        <source>Modify Measurement Side</source>
        <translation>修改测量侧</translation>
    </message>
    <message>
        <source>Modify CT</source>
        <translation>修改 CT</translation>
    </message>
    <message>
        <source>Modify Wiring Method</source>
        <translation>修改接线方式</translation>
    </message>
    <message>
        <source>Modify PT</source>
        <translation>修改 PT</translation>
    </message>
    <message>
        <source>Select Seal Component</source>
        <translation>选择铅封部件</translation>
    </message>
    <message>
        <source>Init. Energy Data</source>
        <translation>电能数据初始化</translation>
    </message>
    <message>
        <source>Modify TOU Settings</source>
        <translation>修改分时费率设置</translation>
    </message>
    <message>
        <source>Modify Daylight Saving
Time Settings</source>
        <translation>修改夏令时
设置</translation>
    </message>
    <message>
        <source>Modify Data Log
Settings</source>
        <translation>修改数据记录
设置</translation>
    </message>
    <message>
        <source>Clear Event Log of
Program</source>
        <translation>清除编程
事件记录</translation>
    </message>
    <message>
        <source>Clear Event Log of
Demand</source>
        <translation>清除需量
事件记录</translation>
    </message>
    <message>
        <source>Clear Event Log of
Opening Meter Cover</source>
        <translation>清除开表盖
事件记录</translation>
    </message>
</context>
<context>
    <name>GeneralSettings</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Meter Address</source>
        <translation>电表地址</translation>
    </message>
    <message>
        <source>Range: 1~247</source>
        <translation>范围：1~247</translation>
    </message>
    <message>
        <source>Meter Baud Rate</source>
        <translation>电表波特率</translation>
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
        <source>Meter Parity</source>
        <translation>电表校验位</translation>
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
        <source>Choice of Line Side</source>
        <translation>线路侧选择</translation>
    </message>
    <message>
        <source>Upside</source>
        <translation>上侧</translation>
    </message>
    <message>
        <source>Downside</source>
        <translation>下侧</translation>
    </message>
    <message>
        <source>Ep_combi Definition</source>
        <translation>组合有功电能定义</translation>
    </message>
    <message>
        <source>Ep_imp</source>
        <translation>正向有功电能</translation>
    </message>
    <message>
        <source>Inaction</source>
        <translation>不计</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>加</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>减</translation>
    </message>
    <message>
        <source>Ep_exp </source>
        <translation>反向有功电能</translation>
    </message>
    <message>
        <source>Eq_Combi1 (Demand) Definition</source>
        <translation>组合无功1（需量）定义</translation>
    </message>
    <message>
        <source>Quadrant 1</source>
        <translation>第一象限</translation>
    </message>
    <message>
        <source>Quadrant 3</source>
        <translation>第三象限</translation>
    </message>
    <message>
        <source>Quadrant 2</source>
        <translation>第二象限</translation>
    </message>
    <message>
        <source>Quadrant 4</source>
        <translation>第四象限</translation>
    </message>
    <message>
        <source>Eq_Combi2 (Demand) Definition</source>
        <translation>组合无功2（需量）定义</translation>
    </message>
    <message>
        <source>VAR/PF Convention</source>
        <translation>无功/功率因数约定</translation>
    </message>
    <message>
        <source>IEC</source>
        <translation>IEC</translation>
    </message>
    <message>
        <source>IEEE</source>
        <translation>IEEE</translation>
    </message>
    <message>
        <source>Energy Pulse Output</source>
        <translation>电能脉冲输出</translation>
    </message>
    <message>
        <source>Real Energy</source>
        <translation>有功电能</translation>
    </message>
    <message>
        <source>Reactive Energy</source>
        <translation>无功电能</translation>
    </message>
    <message>
        <source>Non-Standard Seal Options of Seals</source>
        <translation>非标准铅封选项</translation>
    </message>
    <message>
        <source>Device Clock + TOU Related</source>
        <translation>设备时钟 + 分时费率相关</translation>
    </message>
    <message>
        <source>Demand</source>
        <translation>需量</translation>
    </message>
    <message>
        <source>Compute Mode</source>
        <translation>计算方式</translation>
    </message>
    <message>
        <source>Sliding Window</source>
        <translation>滑差窗口</translation>
    </message>
    <message>
        <source>Fixed Window</source>
        <translation>固定窗口</translation>
    </message>
    <message>
        <source>Rolling Window</source>
        <translation>滚动窗口</translation>
    </message>
    <message>
        <source>Thermal</source>
        <translation>热效应</translation>
    </message>
    <message>
        <source>Compute Period</source>
        <translation>计算周期</translation>
    </message>
    <message>
        <source>Range: 1~30</source>
        <translation>范围：1~30</translation>
    </message>
    <message>
        <source>min</source>
        <translation>分钟</translation>
    </message>
    <message>
        <source>Sub-intervals</source>
        <translation>子区间</translation>
    </message>
    <message>
        <source>VAR Calculation Method</source>
        <translation>无功计算方法</translation>
    </message>
    <message>
        <source>Method 1 (True)</source>
        <translation>方法1（真无功）</translation>
    </message>
    <message>
        <source>Method 2 (Generalized)</source>
        <translation>方法2（广义无功）</translation>
    </message>
    <message>
        <source>Current Permission</source>
        <translation>当前权限</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source>  Change Password  </source>
        <translation>  修改密码  </translation>
    </message>
    <message>
        <source>Clear Meter Data</source>
        <translation>清除电表数据</translation>
    </message>
    <message>
        <source>Demand Data</source>
        <translation>需量数据</translation>
    </message>
    <message>
        <source>All Data of Meter</source>
        <translation>电表全部数据</translation>
    </message>
    <message>
        <source>Event Log of Demand</source>
        <translation>需量事件记录</translation>
    </message>
    <message>
        <source>Energy Data</source>
        <translation>电能数据</translation>
    </message>
    <message>
        <source>Event Log of Program </source>
        <translation>编程事件记录 </translation>
    </message>
    <message>
        <source>Event Log of Opening Meter Cover</source>
        <translation>开表盖事件记录</translation>
    </message>
    <message>
        <source>Display Scan Parameters</source>
        <translation>显示轮显参数</translation>
    </message>
    <message>
        <source>Select/Deselect All</source>
        <translation>全选/全不选</translation>
    </message>
    <message>
        <source>Ep_combi_total</source>
        <translation>组合有功总</translation>
    </message>
    <message>
        <source>Ep_combi_T1-T4</source>
        <translation>组合有功费率1-4</translation>
    </message>
    <message>
        <source>Ep_imp _total</source>
        <translation>正向有功 总</translation>
    </message>
    <message>
        <source>Ep_imp_T1-T4</source>
        <translation>正向有功费率1-4</translation>
    </message>
    <message>
        <source>Ep_exp_total</source>
        <translation>反向有功总</translation>
    </message>
    <message>
        <source>Ep_exp_T1-T4</source>
        <translation>反向有功费率1-4</translation>
    </message>
    <message>
        <source>Eq_combi1_total</source>
        <translation>组合无功1总</translation>
    </message>
    <message>
        <source>Eq_combi1_T1-T4</source>
        <translation>组合无功1费率1-4</translation>
    </message>
    <message>
        <source>Eq_combi2_total</source>
        <translation>组合无功2总</translation>
    </message>
    <message>
        <source>Eq_combi2_T1-T4</source>
        <translation>组合无功2费率1-4</translation>
    </message>
    <message>
        <source>Eq_Q1-4_total</source>
        <translation>四象限无功总</translation>
    </message>
    <message>
        <source>Es_imp_total</source>
        <translation>正向视在总</translation>
    </message>
    <message>
        <source>Es_exp_total</source>
        <translation>反向视在总</translation>
    </message>
    <message>
        <source>Volts 1N-3N</source>
        <translation>相电压 1N-3N</translation>
    </message>
    <message>
        <source>I 1-3</source>
        <translation>电流 1-3</translation>
    </message>
    <message>
        <source>Watt Total</source>
        <translation>总有功功率</translation>
    </message>
    <message>
        <source>Watt 1-3</source>
        <translation>分相有功功率 1-3</translation>
    </message>
    <message>
        <source>VAR Total</source>
        <translation>总无功功率</translation>
    </message>
    <message>
        <source>VAR 1-3</source>
        <translation>分相无功功率 1-3</translation>
    </message>
    <message>
        <source>VA Total</source>
        <translation>总视在功率</translation>
    </message>
    <message>
        <source>VA 1-3</source>
        <translation>分相视在功率 1-3</translation>
    </message>
    <message>
        <source>Pwr Factor Total</source>
        <translation>总功率因数</translation>
    </message>
    <message>
        <source>Pwr Factor 1-3</source>
        <translation>分相功率因数 1-3</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Dmd Watt Total</source>
        <translation>总有功功率需量</translation>
    </message>
    <message>
        <source>Dmd VAR Total</source>
        <translation>总无功功率需量</translation>
    </message>
    <message>
        <source>Dmd VA Total</source>
        <translation>总视在功率需量</translation>
    </message>
    <message>
        <source>Dmd I 1-3</source>
        <translation>电流需量 1-3</translation>
    </message>
    <message>
        <source>Current Time</source>
        <translation>当前时间</translation>
    </message>
    <message>
        <source>Current Date</source>
        <translation>当前日期</translation>
    </message>
    <message>
        <source>Total Active Energy (Total)</source>
        <translation>总有功电能（总）</translation>
    </message>
    <message>
        <source>Total Active Energy (Tariff 1-4)</source>
        <translation>总有功电能（费率1-4）</translation>
    </message>
    <message>
        <source>Net Active Energy (Total)</source>
        <translation>净有功电能（总）</translation>
    </message>
    <message>
        <source>Net Active Energy (Tariff 1-4)</source>
        <translation>净有功电能（费率1-4）</translation>
    </message>
    <message>
        <source>Consumed Active Energy (Total)</source>
        <translation>消耗有功电能（总）</translation>
    </message>
    <message>
        <source>Consumed Active Energy (Tariff 1-4)</source>
        <translation>消耗有功电能（费率1-4）</translation>
    </message>
    <message>
        <source>Generated Active Energy (Total)</source>
        <translation>发电有功电能（总）</translation>
    </message>
    <message>
        <source>Generated Active Energy (Tariff 1-4)</source>
        <translation>发电有功电能（费率1-4）</translation>
    </message>
    <message>
        <source>Total Reactive Energy (Total)</source>
        <translation>总无功电能（总）</translation>
    </message>
    <message>
        <source>Total Reactive Energy (Tariff 1-4)</source>
        <translation>总无功电能（费率1-4）</translation>
    </message>
    <message>
        <source>Net Reactive Energy (Total)</source>
        <translation>净无功电能（总）</translation>
    </message>
    <message>
        <source>Net Reactive Energy (Tariff 1-4)</source>
        <translation>净无功电能（费率1-4）</translation>
    </message>
    <message>
        <source>Consumed Reactive Energy (Total)</source>
        <translation>消耗无功电能（总）</translation>
    </message>
    <message>
        <source>Consumed Reactive Energy (Tariff 1-4)</source>
        <translation>消耗无功电能（费率1-4）</translation>
    </message>
    <message>
        <source>Generated Reactive Energy (Total)</source>
        <translation>发电无功电能（总）</translation>
    </message>
    <message>
        <source>Generated Reactive Energy (Tariff 1-4)</source>
        <translation>发电无功电能（费率1-4）</translation>
    </message>
    <message>
        <source>Apparent Energy (Total)</source>
        <translation>视在电能（总）</translation>
    </message>
    <message>
        <source>Phase Voltages A-C</source>
        <translation>A-C相电压</translation>
    </message>
    <message>
        <source>Line Currents A-C</source>
        <translation>A-C线电流</translation>
    </message>
    <message>
        <source>Total Active Power</source>
        <translation>总有功功率</translation>
    </message>
    <message>
        <source>Active Powers Phase A-C</source>
        <translation>A-C相有功功率</translation>
    </message>
    <message>
        <source>Total Reactive Power</source>
        <translation>总无功功率</translation>
    </message>
    <message>
        <source>Reactive Powers Phase A-C</source>
        <translation>A-C相无功功率</translation>
    </message>
    <message>
        <source>Total Apparent Power</source>
        <translation>总视在功率</translation>
    </message>
    <message>
        <source>Apparent Powers Phase A-C</source>
        <translation>A-C相视在功率</translation>
    </message>
    <message>
        <source>Total Power Factor</source>
        <translation>总功率因数</translation>
    </message>
    <message>
        <source>Power Factor Phases A-C</source>
        <translation>A-C相功率因数</translation>
    </message>
    <message>
        <source>Frequency </source>
        <translation>频率 </translation>
    </message>
    <message>
        <source>Total Active Power Demand</source>
        <translation>总有功功率需量</translation>
    </message>
    <message>
        <source>Total Reactive Power Demand</source>
        <translation>总无功功率需量</translation>
    </message>
    <message>
        <source>Total Apparent Power Demand</source>
        <translation>总视在功率需量</translation>
    </message>
    <message>
        <source>Line A-C Currents Demands</source>
        <translation>A-C线电流需量</translation>
    </message>
    <message>
        <source>Current Time </source>
        <translation>当前时间 </translation>
    </message>
    <message>
        <source>Current Date </source>
        <translation>当前日期 </translation>
    </message>
    <message>
        <source>Measurement Side</source>
        <translation>测量侧</translation>
    </message>
    <message>
        <source>Primary Side</source>
        <translation>一次侧</translation>
    </message>
    <message>
        <source>Secondary Side</source>
        <translation>二次侧</translation>
    </message>
    <message>
        <source>Wiring Method</source>
        <translation>接线方式</translation>
    </message>
    <message>
        <source>3LN</source>
        <translation>三相四线</translation>
    </message>
    <message>
        <source>2LL</source>
        <translation>三相三线</translation>
    </message>
    <message>
        <source>CT1</source>
        <translation>CT1</translation>
    </message>
    <message>
        <source>Range: 1~50000/5~50000</source>
        <translation>范围：1~50000/5~50000</translation>
    </message>
    <message>
        <source>CT2</source>
        <translation>CT2</translation>
    </message>
    <message>
        <source>Range: 1/5</source>
        <translation>范围：1/5</translation>
    </message>
    <message>
        <source>PT1</source>
        <translation>PT1</translation>
    </message>
    <message>
        <source>Range: 50.0~1000000.0</source>
        <translation>范围：50.0~1000000.0</translation>
    </message>
    <message>
        <source>PT2</source>
        <translation>PT2</translation>
    </message>
    <message>
        <source>Range: 50.0~400.0</source>
        <translation>范围：50.0~400.0</translation>
    </message>
    <message>
        <source>Seal Component</source>
        <translation>铅封部件</translation>
    </message>
    <message>
        <source>Meter Cover</source>
        <translation>表盖</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>Save the settings to a file</source>
        <translation>将设置保存到文件</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Load the settings from a file</source>
        <translation>从文件加载设置</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source> Update  Device </source>
        <translation> 更新  设备 </translation>
    </message>
</context>
<context>
    <name>GeneralSettings02</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>常规设置</translation>
    </message>
    <message>
        <source>Meter Address</source>
        <translation>电表地址</translation>
    </message>
    <message>
        <source>Range: 1~247</source>
        <translation>范围：1~247</translation>
    </message>
    <message>
        <source>Meter Baud Rate</source>
        <translation>电表波特率</translation>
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
        <source>Meter Parity</source>
        <translation>电表校验位</translation>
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
        <source>Choice of Line Side</source>
        <translation>线路侧选择</translation>
    </message>
    <message>
        <source>Upside</source>
        <translation>上侧</translation>
    </message>
    <message>
        <source>Downside</source>
        <translation>下侧</translation>
    </message>
    <message>
        <source>Ep_combi Definition</source>
        <translation>组合有功电能定义</translation>
    </message>
    <message>
        <source>Ep_imp</source>
        <translation>正向有功电能</translation>
    </message>
    <message>
        <source>Inaction</source>
        <translation>不计</translation>
    </message>
    <message>
        <source>Plus</source>
        <translation>加</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>减</translation>
    </message>
    <message>
        <source>Ep_exp </source>
        <translation>反向有功电能</translation>
    </message>
    <message>
        <source>Current Permission</source>
        <translation>当前权限</translation>
    </message>
    <message>
        <source>Upgrade</source>
        <translation>升级</translation>
    </message>
    <message>
        <source> Change Password </source>
        <translation> 修改密码 </translation>
    </message>
    <message>
        <source>Clear Meter Data</source>
        <translation>清除电表数据</translation>
    </message>
    <message>
        <source>Energy Data</source>
        <translation>电能数据</translation>
    </message>
    <message>
        <source>All Data of Meter</source>
        <translation>电表全部数据</translation>
    </message>
    <message>
        <source>Display Scan Parameters</source>
        <translation>显示轮显参数</translation>
    </message>
    <message>
        <source>Ep_combi_total</source>
        <translation>组合有功总</translation>
    </message>
    <message>
        <source>Ep_imp_total</source>
        <translation>正向有功总</translation>
    </message>
    <message>
        <source>Ep_exp_total</source>
        <translation>反向有功总</translation>
    </message>
    <message>
        <source>Volts 1N-3N</source>
        <translation>相电压 1N-3N</translation>
    </message>
    <message>
        <source>I 1-3</source>
        <translation>电流 1-3</translation>
    </message>
    <message>
        <source>Watt Total</source>
        <translation>总有功功率</translation>
    </message>
    <message>
        <source>Watt 1-3</source>
        <translation>分相有功功率 1-3</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>Total Active Energy</source>
        <translation>总有功电能</translation>
    </message>
    <message>
        <source>Net Active Energy</source>
        <translation>净有功电能</translation>
    </message>
    <message>
        <source>Consumed Active Energy</source>
        <translation>消耗有功电能</translation>
    </message>
    <message>
        <source>Generated Active Energy</source>
        <translation>发电有功电能</translation>
    </message>
    <message>
        <source>Phase Voltages A-C</source>
        <translation>A-C相电压</translation>
    </message>
    <message>
        <source>Line Currents A-C</source>
        <translation>A-C线电流</translation>
    </message>
    <message>
        <source>Total Active Power</source>
        <translation>总有功功率</translation>
    </message>
    <message>
        <source>Active Powers Phase A-C</source>
        <translation>A-C相有功功率</translation>
    </message>
    <message>
        <source>Measurement Side</source>
        <translation>测量侧</translation>
    </message>
    <message>
        <source>Primary Side</source>
        <translation>一次侧</translation>
    </message>
    <message>
        <source>Secondary Side</source>
        <translation>二次侧</translation>
    </message>
    <message>
        <source>Wiring Method</source>
        <translation>接线方式</translation>
    </message>
    <message>
        <source>3LN</source>
        <translation>三相四线</translation>
    </message>
    <message>
        <source>2LL</source>
        <translation>三相三线</translation>
    </message>
    <message>
        <source>CT1</source>
        <translation>CT1</translation>
    </message>
    <message>
        <source>Range: 1~50000/5~50000</source>
        <translation>范围：1~50000/5~50000</translation>
    </message>
    <message>
        <source>CT2</source>
        <translation>CT2</translation>
    </message>
    <message>
        <source>Range: 1/5</source>
        <translation>范围：1/5</translation>
    </message>
    <message>
        <source>PT1</source>
        <translation>PT1</translation>
    </message>
    <message>
        <source>Range:50.0~1000000.0</source>
        <translation>范围:50.0~1000000.0</translation>
    </message>
    <message>
        <source>PT2</source>
        <translation>PT2</translation>
    </message>
    <message>
        <source>Range:50.0~400.0</source>
        <translation>范围:50.0~400.0</translation>
    </message>
    <message>
        <source>Seal Component</source>
        <translation>铅封部件</translation>
    </message>
    <message>
        <source>Meter Cover</source>
        <translation>表盖</translation>
    </message>
    <message>
        <source>Button</source>
        <translation>按键</translation>
    </message>
    <message>
        <source>Save the settings to a file</source>
        <translation>将设置保存到文件</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Load the settings from a file</source>
        <translation>从文件加载设置</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source> Update Device </source>
        <translation> 更新设备 </translation>
    </message>
</context>
<context>
    <name>GeneralSettingsPage</name>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Invalid permissions. Please upgrade it first!</source>
        <translation>权限不足，请先升级权限！</translation>
    </message>
    <message>
        <source>High</source>
        <translation>高</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>低</translation>
    </message>
    <message>
        <source>Update Device</source>
        <translation>更新设备</translation>
    </message>
    <message>
        <source>Are you sure you want to send these parameters to the device?</source>
        <translation>确定要将这些参数发送到设备吗？</translation>
    </message>
    <message>
        <source>The password is changed!</source>
        <translation>密码已修改！</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Parameters are over limit.Writing failed!</source>
        <translation>参数超出限值，写入失败！</translation>
    </message>
    <message>
        <source>Success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>Gain factors of the base were set successfully!</source>
        <translation>基准增益系数设置成功！</translation>
    </message>
    <message>
        <source>The meter did not acknowledge the address. The other parameters were not sent!</source>
        <translation>电表未确认地址，其他参数未发送！</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>信息</translation>
    </message>
    <message>
        <source>It is already High Authority!</source>
        <translation>已经是高权限！</translation>
    </message>
    <message>
        <source>CT1</source>
        <translation>CT1</translation>
    </message>
    <message>
        <source>CT2</source>
        <translation>CT2</translation>
    </message>
    <message>
        <source>PT1</source>
        <translation>PT1</translation>
    </message>
    <message>
        <source>PT2</source>
        <translation>PT2</translation>
    </message>
    <message>
        <source>Are you sure you want to clear all data of meter?</source>
        <translation>确定要清除电表的全部数据吗？</translation>
    </message>
    <message>
        <source>Clear Meter Data</source>
        <translation>清除电表数据</translation>
    </message>
    <message>
        <source>Are you sure you want to clear demand data of meter?</source>
        <translation>确定要清除电表的需量数据吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to clear energy data of meter?</source>
        <translation>确定要清除电表的电能数据吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to clear event log of programme?</source>
        <translation>确定要清除编程事件记录吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to clear event log of opening meter cover?</source>
        <translation>确定要清除开表盖事件记录吗？</translation>
    </message>
    <message>
        <source>Are you sure you want to clear event log of demand?</source>
        <translation>确定要清除需量事件记录吗？</translation>
    </message>
    <message>
        <source>Clear Energy Data</source>
        <translation>清除电能数据</translation>
    </message>
    <message>
        <source>+Ep_imp</source>
        <translation>+正向有功</translation>
    </message>
    <message>
        <source>+Ep_exp</source>
        <translation>+反向有功</translation>
    </message>
    <message>
        <source>-Ep_imp</source>
        <translation>-正向有功</translation>
    </message>
    <message>
        <source>-Ep_exp</source>
        <translation>-反向有功</translation>
    </message>
    <message>
        <source>Some parameters can&apos;t be set under seal status!</source>
        <translation>铅封状态下部分参数不能设置！</translation>
    </message>
    <message>
        <source>success</source>
        <translation>成功</translation>
    </message>
    <message>
        <source>some parameters can&apos;t be set under seal status!</source>
        <translation>铅封状态下部分参数不能设置！</translation>
    </message>
    <message>
        <source>The value of %1 is invalid. Enter a number from 0 to %2.</source>
        <translation>%1 的值无效。请输入 0 到 %2 之间的数。</translation>
    </message>
    <message>
        <source>The meter did not acknowledge the new port settings (%1 baud, %2) and may use them now: the rest of the update was not sent. To reach the meter, choose them in Connection Settings.</source>
        <translation>电表未确认新的串口设置（%1 波特，%2），现在可能已在使用这些设置：本次更新的其余参数未发送。如需连接电表，请在连接设置中选择这些设置。</translation>
    </message>
    <message>
        <source>It may answer at address %1 now: to reach it there, enter %1 in Connection Settings.</source>
        <translation>电表现在可能在地址 %1 上应答：如需在该地址连接，请在连接设置中输入 %1。</translation>
    </message>
    <message>
        <source>parity %1</source>
        <translation>校验 %1</translation>
    </message>
    <message>
        <source>The value of %1 is invalid. Enter a whole number from 0 to %2.</source>
        <translation>%1 的值无效。请输入 0 到 %2 之间的整数。</translation>
    </message>
    <message>
        <source>Meter Address</source>
        <translation>电表地址</translation>
    </message>
    <message>
        <source>Meter Baud Rate, Meter Parity</source>
        <translation>电表波特率、电表校验位</translation>
    </message>
    <message>
        <source>Meter Baud Rate, Meter Parity, Ep_combi Definition</source>
        <translation>电表波特率、电表校验位、组合有功电能定义</translation>
    </message>
    <message>
        <source>Meter Baud Rate, Meter Parity, Ep_combi Definition, Eq_Combi1 (Demand) Definition, Eq_Combi2 (Demand) Definition, Energy Pulse Output, Demand, VAR Calculation Method, VAR/PF Convention, Non-Standard Seal Options of Seals</source>
        <translation>电表波特率、电表校验位、组合有功电能定义、组合无功1（需量）定义、组合无功2（需量）定义、电能脉冲输出、需量、无功计算方法、无功/功率因数约定、非标准铅封选项</translation>
    </message>
    <message>
        <source>Choice of Line Side</source>
        <translation>线路侧选择</translation>
    </message>
    <message>
        <source>Clear Meter Data, Display Scan Parameters</source>
        <translation>清除电表数据、显示轮显参数</translation>
    </message>
    <message>
        <source>Clear Meter Data, Display Scan Parameters, Measurement Side, Wiring Method, CT1, CT2, PT1, PT2</source>
        <translation>清除电表数据、显示轮显参数、测量侧、接线方式、CT1、CT2、PT1、PT2</translation>
    </message>
    <message>
        <source>Seal Component</source>
        <translation>铅封部件</translation>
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
    <name>PresetGate</name>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>Energy data can&apos;t be modified under seal status!</source>
        <translation>铅封状态下不能修改电能数据！</translation>
    </message>
    <message>
        <source>Invalid permissions. Please upgrade it in General Settings first!</source>
        <translation>权限不足，请先在常规设置中提升权限！</translation>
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
    <name>RealTimeMeter</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Real-Time Metering</source>
        <translation>实时测量</translation>
    </message>
    <message>
        <source>Line Voltage AB</source>
        <translation>线电压AB</translation>
    </message>
    <message>
        <source>Line Current A</source>
        <translation>A相电流</translation>
    </message>
    <message>
        <source>Phase Voltage A</source>
        <translation>A相电压</translation>
    </message>
    <message>
        <source>Line Voltage BC</source>
        <translation>线电压BC</translation>
    </message>
    <message>
        <source>Line Current B</source>
        <translation>B相电流</translation>
    </message>
    <message>
        <source>Phase Voltage B</source>
        <translation>B相电压</translation>
    </message>
    <message>
        <source>Line Voltage CA</source>
        <translation>线电压CA</translation>
    </message>
    <message>
        <source>Line Current C</source>
        <translation>C相电流</translation>
    </message>
    <message>
        <source>Phase Voltage C</source>
        <translation>C相电压</translation>
    </message>
    <message>
        <source>Average Line Voltage</source>
        <translation>平均线电压</translation>
    </message>
    <message>
        <source>Average Line Current</source>
        <translation>平均电流</translation>
    </message>
    <message>
        <source>Average Phase Voltage</source>
        <translation>平均相电压</translation>
    </message>
    <message>
        <source>Total Active Power</source>
        <translation>总有功功率</translation>
    </message>
    <message>
        <source>Total Reactive Power</source>
        <translation>总无功功率</translation>
    </message>
    <message>
        <source>Total Apparent Power</source>
        <translation>总视在功率</translation>
    </message>
    <message>
        <source>Active Power Phase A</source>
        <translation>A相有功功率</translation>
    </message>
    <message>
        <source>Reactive Power Phase A</source>
        <translation>A相无功功率</translation>
    </message>
    <message>
        <source>Apparent Power Phase A</source>
        <translation>A相视在功率</translation>
    </message>
    <message>
        <source>Active Power Phase B</source>
        <translation>B相有功功率</translation>
    </message>
    <message>
        <source>Reactive Power Phase B</source>
        <translation>B相无功功率</translation>
    </message>
    <message>
        <source>Apparent Power Phase B</source>
        <translation>B相视在功率</translation>
    </message>
    <message>
        <source>Active Power Phase C</source>
        <translation>C相有功功率</translation>
    </message>
    <message>
        <source>Reactive Power Phase C</source>
        <translation>C相无功功率</translation>
    </message>
    <message>
        <source>Apparent Power Phase C</source>
        <translation>C相视在功率</translation>
    </message>
    <message>
        <source>Total Active Power Demand</source>
        <translation>总有功功率需量</translation>
    </message>
    <message>
        <source>Line A Current Demand</source>
        <translation>A相电流需量</translation>
    </message>
    <message>
        <source>Total Power Factor</source>
        <translation>总功率因数</translation>
    </message>
    <message>
        <source>Total Reactive Power Demand</source>
        <translation>总无功功率需量</translation>
    </message>
    <message>
        <source>Line B Current Demand</source>
        <translation>B相电流需量</translation>
    </message>
    <message>
        <source>Power Factor Phase A</source>
        <translation>A相功率因数</translation>
    </message>
    <message>
        <source>Total Apparent Power Demand</source>
        <translation>总视在功率需量</translation>
    </message>
    <message>
        <source>Line C Current Demand</source>
        <translation>C相电流需量</translation>
    </message>
    <message>
        <source>Power Factor Phase B</source>
        <translation>B相功率因数</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>In_rms</source>
        <translation>零线电流</translation>
    </message>
    <message>
        <source>Power Factor Phase C</source>
        <translation>C相功率因数</translation>
    </message>
    <message>
        <source>Load Type</source>
        <translation>负载性质</translation>
    </message>
</context>
<context>
    <name>RealTimeMeter02</name>
    <message>
        <source>Form</source>
        <translation>表单</translation>
    </message>
    <message>
        <source>Real-Time Metering</source>
        <translation>实时测量</translation>
    </message>
    <message>
        <source>Line Voltage AB</source>
        <translation>线电压AB</translation>
    </message>
    <message>
        <source>Line Current A</source>
        <translation>A相电流</translation>
    </message>
    <message>
        <source>Line Voltage BC</source>
        <translation>线电压BC</translation>
    </message>
    <message>
        <source>Line Current B</source>
        <translation>B相电流</translation>
    </message>
    <message>
        <source>Line Voltage CA</source>
        <translation>线电压CA</translation>
    </message>
    <message>
        <source>Line Current C</source>
        <translation>C相电流</translation>
    </message>
    <message>
        <source>Average Line Voltage</source>
        <translation>平均线电压</translation>
    </message>
    <message>
        <source>Average Line Current</source>
        <translation>平均电流</translation>
    </message>
    <message>
        <source>Active Power Phase A</source>
        <translation>A相有功功率</translation>
    </message>
    <message>
        <source>Phase Voltage A</source>
        <translation>A相电压</translation>
    </message>
    <message>
        <source>Active Power Phase B</source>
        <translation>B相有功功率</translation>
    </message>
    <message>
        <source>Phase Voltage B</source>
        <translation>B相电压</translation>
    </message>
    <message>
        <source>Active  Power PhaseC</source>
        <translation>C相有功功率</translation>
    </message>
    <message>
        <source>Phase Voltage C</source>
        <translation>C相电压</translation>
    </message>
    <message>
        <source>Total Active Power</source>
        <translation>总有功功率</translation>
    </message>
    <message>
        <source>Average Phase Voltage</source>
        <translation>平均相电压</translation>
    </message>
    <message>
        <source>Frequency</source>
        <translation>频率</translation>
    </message>
    <message>
        <source>In_rms</source>
        <translation>零线电流</translation>
    </message>
    <message>
        <source>Ep_combi</source>
        <translation>组合有功电能</translation>
    </message>
    <message>
        <source>Ep_exp  </source>
        <translation>反向有功电能</translation>
    </message>
    <message>
        <source>Ep_imp   </source>
        <translation>正向有功电能</translation>
    </message>
    <message>
        <source>Total Active Energy</source>
        <translation>总有功电能</translation>
    </message>
    <message>
        <source>Consumed Active Energy</source>
        <translation>消耗有功电能</translation>
    </message>
    <message>
        <source>Net Active Energy</source>
        <translation>净有功电能</translation>
    </message>
    <message>
        <source>Generated Active Energy</source>
        <translation>发电有功电能</translation>
    </message>
    <message>
        <source>Initialize Energy Data</source>
        <translation>初始化电能数据</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>&quot;%1&quot; is not a file.</source>
        <translation>“%1”不是文件。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a settings file; it was left as it is.</source>
        <translation>“%1”不是设置文件，已保持原样。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be read.</source>
        <translation>无法读取文件“%1”。</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not a settings file.</source>
        <translation>“%1”不是设置文件。</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; holds no settings of this page (group &quot;%2&quot;).</source>
        <translation>文件“%1”中没有本页的设置（组“%2”）。</translation>
    </message>
    <message>
        <source>Save As</source>
        <translation>另存为</translation>
    </message>
    <message>
        <source>Settings Files (*.conf)</source>
        <translation>设置文件 (*.conf)</translation>
    </message>
    <message>
        <source>Save Failed</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>File name cannot be empty!</source>
        <translation>文件名不能为空！</translation>
    </message>
    <message>
        <source>%1 already exists.
Do you want to replace it?</source>
        <translation>%1 已存在。
是否要替换它？</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>All Files (*)</source>
        <translation>所有文件 (*)</translation>
    </message>
    <message>
        <source>The file &quot;%1&quot; could not be written: %2</source>
        <translation>无法写入文件“%1”：%2</translation>
    </message>
    <message numerus="yes">
        <source>Values missing from the file: %n. Each took its default value: check the settings before updating the meter.</source>
        <translation>
            <numerusform>文件中缺少 %n 个值，各自使用了默认值：请在更新仪表前检查这些设置。</numerusform>
        </translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
</context>
<context>
    <name>SettingsForm</name>
    <message>
        <source>Save Failed</source>
        <translation>保存失败</translation>
    </message>
    <message>
        <source>Load Failed</source>
        <translation>加载失败</translation>
    </message>
</context>
<context>
    <name>ShellWindow</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Create the object &apos;Rtulink&apos; failed!</source>
        <translation>创建对象“Rtulink”失败！</translation>
    </message>
    <message>
        <source>Unknown device type, can&apos;t connect!</source>
        <translation>未知的设备类型，无法连接！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>The connection settings could not be stored.
%1</source>
        <translation>无法保存连接设置。
%1</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>帮助</translation>
    </message>
    <message>
        <source>The manual was not found:</source>
        <translation>未找到手册：</translation>
    </message>
    <message>
        <source>The serial port &apos;COM%1&apos; went away: the connection is closed.</source>
        <translation>串口“COM%1”已不可用：连接已断开。</translation>
    </message>
    <message>
        <source>Device: %1</source>
        <translation>设备：%1</translation>
    </message>
    <message>
        <source>Connect again once the device is back.</source>
        <translation>设备恢复后请重新连接。</translation>
    </message>
    <message>
        <source>Cannot open the serial port &apos;COM%1&apos;.</source>
        <translation>无法打开串口“COM%1”。</translation>
    </message>
    <message>
        <source>Device tried: %1 (named by RTULINK_COM%2)</source>
        <translation>尝试的设备：%1（由 RTULINK_COM%2 指定）</translation>
    </message>
    <message>
        <source>Device tried: %1 (RTULINK_COM%2 is not set)</source>
        <translation>尝试的设备：%1（未设置 RTULINK_COM%2）</translation>
    </message>
    <message>
        <source>The device does not exist: check the adapter and the port number.</source>
        <translation>设备不存在：请检查适配器和串口号。</translation>
    </message>
    <message>
        <source>The device is in use by another program.</source>
        <translation>设备正被其他程序占用。</translation>
    </message>
    <message>
        <source>You have no permission to use the device. On Debian, add your user to the group dialout (sudo adduser $USER dialout) and log in again.</source>
        <translation>您没有使用该设备的权限。在 Debian 上，请将您的用户加入 dialout 组（sudo adduser $USER dialout），然后重新登录。</translation>
    </message>
    <message>
        <source>The device is not a serial port.</source>
        <translation>该设备不是串口。</translation>
    </message>
    <message>
        <source>The system gives no reason.</source>
        <translation>系统未给出原因。</translation>
    </message>
    <message>
        <source>The manual could not be opened:</source>
        <translation>无法打开手册：</translation>
    </message>
</context>
<context>
    <name>TOUSettings</name>
    <message>
        <source>Form</source>
        <translation>窗体</translation>
    </message>
    <message>
        <source>Time-of-Use Settings</source>
        <translation>分时费率设置</translation>
    </message>
    <message>
        <source>TOU Enabled</source>
        <translation>启用分时费率</translation>
    </message>
    <message>
        <source>Current Tariff:</source>
        <translation>当前费率：</translation>
    </message>
    <message>
        <source>From Day Schedules Setting</source>
        <translation>按日时段表</translation>
    </message>
    <message>
        <source>Fixed</source>
        <translation>固定</translation>
    </message>
    <message>
        <source>Tariff 1</source>
        <translation>费率 1</translation>
    </message>
    <message>
        <source>Tariff 2</source>
        <translation>费率 2</translation>
    </message>
    <message>
        <source>Tariff 3</source>
        <translation>费率 3</translation>
    </message>
    <message>
        <source>Tariff 4</source>
        <translation>费率 4</translation>
    </message>
    <message>
        <source>Monthly Billing Time:</source>
        <translation>月结算时间：</translation>
    </message>
    <message>
        <source>Day</source>
        <translation>日</translation>
    </message>
    <message>
        <source>Hour</source>
        <translation>时</translation>
    </message>
    <message>
        <source>Day Schedules Setting</source>
        <translation>日时段表设置</translation>
    </message>
    <message>
        <source>Schedule Number</source>
        <translation>时段表数</translation>
    </message>
    <message>
        <source>Range: 1~8</source>
        <translation>范围：1~8</translation>
    </message>
    <message>
        <source>Segment Number</source>
        <translation>时段数</translation>
    </message>
    <message>
        <source>Range: 1~14</source>
        <translation>范围：1~14</translation>
    </message>
    <message>
        <source>Tariff Number</source>
        <translation>费率数</translation>
    </message>
    <message>
        <source>Range: 1~4</source>
        <translation>范围：1~4</translation>
    </message>
    <message>
        <source>TOU Schedule #1 (Format: Hour:Minute,Tariff)</source>
        <translation>日时段表 #1（格式：时:分,费率）</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>HH:MM,T</source>
        <translation>时:分,费率</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>14</source>
        <translation>14</translation>
    </message>
    <message>
        <source>TOU Schedule #2 (Format: Hour:Minute,Tariff)</source>
        <translation>日时段表 #2（格式：时:分,费率）</translation>
    </message>
    <message>
        <source>TOU Schedule #3 (Format: Hour:Minute,Tariff)</source>
        <translation>日时段表 #3（格式：时:分,费率）</translation>
    </message>
    <message>
        <source>TOU Schedule #4 (Format: Hour:Minute,Tariff)</source>
        <translation>日时段表 #4（格式：时:分,费率）</translation>
    </message>
    <message>
        <source>TOU Schedule #5 (Format: Hour:Minute,Tariff)</source>
        <translation>日时段表 #5（格式：时:分,费率）</translation>
    </message>
    <message>
        <source>TOU Schedule #6 (Format: Hour:Minute,Tariff)</source>
        <translation>日时段表 #6（格式：时:分,费率）</translation>
    </message>
    <message>
        <source>TOU Schedule #7 (Format: Hour:Minute,Tariff)</source>
        <translation>日时段表 #7（格式：时:分,费率）</translation>
    </message>
    <message>
        <source>TOU Schedule #8 (Format: Hour:Minute,Tariff)</source>
        <translation>日时段表 #8（格式：时:分,费率）</translation>
    </message>
    <message>
        <source>Holidays Setting (Format: Month-Day,Schedule)</source>
        <translation>节假日设置（格式：月-日,时段表）</translation>
    </message>
    <message>
        <source>Holiday Number</source>
        <translation>节假日数</translation>
    </message>
    <message>
        <source>Range: 0~30</source>
        <translation>范围：0~30</translation>
    </message>
    <message>
        <source>MM-DD,S</source>
        <translation>月-日,时段表</translation>
    </message>
    <message>
        <source>15</source>
        <translation>15</translation>
    </message>
    <message>
        <source>21</source>
        <translation>21</translation>
    </message>
    <message>
        <source>22</source>
        <translation>22</translation>
    </message>
    <message>
        <source>28</source>
        <translation>28</translation>
    </message>
    <message>
        <source>29</source>
        <translation>29</translation>
    </message>
    <message>
        <source>30</source>
        <translation>30</translation>
    </message>
    <message>
        <source>Weekend Setting </source>
        <translation>周休日设置 </translation>
    </message>
    <message>
        <source>Monday</source>
        <translation>星期一</translation>
    </message>
    <message>
        <source>Tuesday</source>
        <translation>星期二</translation>
    </message>
    <message>
        <source>Wednesday</source>
        <translation>星期三</translation>
    </message>
    <message>
        <source>Thursday</source>
        <translation>星期四</translation>
    </message>
    <message>
        <source>Friday</source>
        <translation>星期五</translation>
    </message>
    <message>
        <source>Saturday</source>
        <translation>星期六</translation>
    </message>
    <message>
        <source>Sunday</source>
        <translation>星期日</translation>
    </message>
    <message>
        <source>     Schedule</source>
        <translation>     时段表</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>TOU Seasons Setting (Format: Month-Day,Schedule)</source>
        <translation>季节设置（格式：月-日,时段表）</translation>
    </message>
    <message>
        <source>Season Number</source>
        <translation>季节数</translation>
    </message>
    <message>
        <source> Restore to Defaults </source>
        <translation> 恢复默认设置 </translation>
    </message>
    <message>
        <source>Save the settings to a file</source>
        <translation>将设置保存到文件</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>保存</translation>
    </message>
    <message>
        <source>Load the settings from a file</source>
        <translation>从文件加载设置</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>加载</translation>
    </message>
    <message>
        <source>  Update Device </source>
        <translation>  更新设备 </translation>
    </message>
    <message>
        <source>Tariff number out of range!
</source>
        <translation>费率数超出范围！
</translation>
    </message>
    <message>
        <source>Segment number out of range!
</source>
        <translation>时段数超出范围！
</translation>
    </message>
    <message>
        <source>Schedule number out of range!
</source>
        <translation>时段表数超出范围！
</translation>
    </message>
    <message>
        <source>Season number out of range!
</source>
        <translation>季节数超出范围！
</translation>
    </message>
    <message>
        <source>Season setting error!
</source>
        <translation>季节设置错误！
</translation>
    </message>
    <message>
        <source>Holiday number out of range!
</source>
        <translation>节假日数超出范围！
</translation>
    </message>
    <message>
        <source>Holiday setting error!
</source>
        <translation>节假日设置错误！
</translation>
    </message>
    <message>
        <source>Weekend setting error!
</source>
        <translation>周休日设置错误！
</translation>
    </message>
    <message>
        <source>TOU schedule # 1 setting error!
</source>
        <translation>日时段表 # 1 设置错误！
</translation>
    </message>
    <message>
        <source>TOU schedule # 2 setting error!
</source>
        <translation>日时段表 # 2 设置错误！
</translation>
    </message>
    <message>
        <source>TOU schedule # 3 setting error!
</source>
        <translation>日时段表 # 3 设置错误！
</translation>
    </message>
    <message>
        <source>TOU schedule # 4 setting error!
</source>
        <translation>日时段表 # 4 设置错误！
</translation>
    </message>
    <message>
        <source>TOU schedule # 5 setting error!
</source>
        <translation>日时段表 # 5 设置错误！
</translation>
    </message>
    <message>
        <source>TOU schedule # 6 setting error!
</source>
        <translation>日时段表 # 6 设置错误！
</translation>
    </message>
    <message>
        <source>TOU schedule # 7 setting error!
</source>
        <translation>日时段表 # 7 设置错误！
</translation>
    </message>
    <message>
        <source>TOU schedule # 8 setting error!</source>
        <translation>日时段表 # 8 设置错误！</translation>
    </message>
    <message>
        <source>Update Device</source>
        <translation>更新设备</translation>
    </message>
    <message>
        <source>Season %1</source>
        <translation>季节 %1</translation>
    </message>
    <message>
        <source>Holiday %1</source>
        <translation>节假日 %1</translation>
    </message>
    <message>
        <source>%1: &quot;%2&quot; is not a valid setting (%3); nothing was sent.</source>
        <translation>%1：“%2”不是有效的设置（%3）；未发送任何内容。</translation>
    </message>
    <message>
        <source>Tariff</source>
        <translation>费率</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>Prompt</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>TOU can&apos;t be set under seal status!</source>
        <translation>铅封状态下不能设置分时费率！</translation>
    </message>
    <message>
        <source>TOU Schedule #%1, segment %2</source>
        <translation>日时段表 #%1，时段 %2</translation>
    </message>
    <message>
        <source>Are you sure you want to send these parameters to the device?</source>
        <translation>确定要将这些参数发送到设备吗？</translation>
    </message>
    <message>
        <source>Restore to Default</source>
        <translation>恢复默认设置</translation>
    </message>
    <message>
        <source>Are you sure you want to restore TOU settings to default?</source>
        <translation>确定要将分时费率设置恢复为默认值吗？</translation>
    </message>
    <message>
        <source>HH:MM,T: three whole numbers, each 0-65535</source>
        <translation>时:分,费率：三个整数，每个 0-65535</translation>
    </message>
    <message>
        <source>MM-DD,S: three whole numbers, each 0-65535</source>
        <translation>月-日,时段表：三个整数，每个 0-65535</translation>
    </message>
    <message>
        <source>TOU Enabled, Current Tariff, Monthly Billing Time, Weekend Setting, Season Number, Schedule Number, Segment Number, Tariff Number, Holiday Number</source>
        <translation>启用分时费率、当前费率、月结算时间、周休日设置、季节数、时段表数、时段数、费率数、节假日数</translation>
    </message>
    <message>
        <source>TOU Seasons Setting</source>
        <translation>季节设置</translation>
    </message>
    <message>
        <source>TOU Schedule #1, TOU Schedule #2</source>
        <translation>日时段表 #1、日时段表 #2</translation>
    </message>
    <message>
        <source>TOU Schedule #3, TOU Schedule #4</source>
        <translation>日时段表 #3、日时段表 #4</translation>
    </message>
    <message>
        <source>TOU Schedule #5, TOU Schedule #6</source>
        <translation>日时段表 #5、日时段表 #6</translation>
    </message>
    <message>
        <source>TOU Schedule #7, TOU Schedule #8</source>
        <translation>日时段表 #7、日时段表 #8</translation>
    </message>
    <message>
        <source>Holidays Setting</source>
        <translation>节假日设置</translation>
    </message>
    <message>
        <source>Restore to Defaults</source>
        <translation>恢复默认设置</translation>
    </message>
</context>
<context>
    <name>WriteReport</name>
    <message>
        <source>Error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>register %1</source>
        <translation>寄存器 %1</translation>
    </message>
    <message>
        <source>registers %1-%2</source>
        <translation>寄存器 %1-%2</translation>
    </message>
    <message>
        <source>%1: refused by the meter</source>
        <translation>%1：电表拒绝写入</translation>
    </message>
    <message>
        <source>%1: not sent</source>
        <translation>%1：未发送</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1（%2）</translation>
    </message>
    <message>
        <source>%1: no answer, the meter may have taken it</source>
        <translation>%1：电表无应答，电表可能已写入</translation>
    </message>
    <message>
        <source>The meter did not acknowledge these writes:</source>
        <translation>电表未确认以下写入：</translation>
    </message>
</context>
</TS>
