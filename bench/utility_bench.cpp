// Start-up, connect and polling benchmark of a meter utility (Orvex7100, or Orvex7200 or
// Orvex5100 with --utility). Runs the program from a
// copy of its program directory under the X server named in DISPLAY (an Xvfb, see
// run-utility-bench.sh), against the simulated meter with wire-time emulation, and watches it
// only from outside: its windows and their pixels through the X server, its serial port
// through inotify, its requests through the simulator's log, its CPU time through /proc.
// Prints the figures, how each is measured, and whether the goals are met.
#include "timeline.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef METERSIM_PATH
#define METERSIM_PATH "metersim"
#endif
#ifndef ORVEX7100_PATH
#define ORVEX7100_PATH "Orvex7100"
#endif
#ifndef ORVEX7200_PATH
#define ORVEX7200_PATH "Orvex7200"
#endif
#ifndef ORVEX5100_PATH
#define ORVEX5100_PATH "Orvex5100"
#endif

// Child::start copies this process's environment from here, then adds the overrides it is given.
extern char **environ;

namespace {

// The setting under test.
constexpr int QueryInterval = 200; // ms
// Used both as the simulator's emulated baud rate and as the Baudrate written into the utility's
// settings. The two must agree for the wire time that printReport predicts to match the line that
// is actually emulated.
constexpr int Baud = 19200;
// Not waited on anywhere: printReport uses it only as the timeline's first step after the port
// opens, when it predicts when the first request and the real-time read leave.
constexpr int ConnectWaitMs = 1000; // the utility's wait between opening the port and polling

// Goals.
constexpr double ShownGoalMs = 500;
// A fraction added on top of the values budget. With no queued reads the budget is 1000 + (200 -
// 2) = 1198 ms, so the limit is 1198 × 1.05 = 1257.9 ms.
constexpr double ValuesTolerance = 0.05;
// Compared with cpuPercent, which counts the CPU time of all the utility's threads against wall
// time. A busy process can therefore exceed 100 %.
constexpr double CpuGoalPercent = 1.0;

// After the first values, polling runs this long before the CPU span starts.
constexpr int SettleMs = 1000;

// Matched as a prefix of the window title by waitForWindow, so a title that only starts with this
// text still counts.
const QString DialogTitle = QStringLiteral("Connection Settings");

// One polled read of the real-time page: its request without CRC, the registers it asks for.
struct PageRead
{
    // Matched as a prefix of the simulator's REQ frame text, which ends in the CRC. That is why
    // the request is written here without it.
    const char *request;
    // Feeds answerBytes, and through it the predicted wire time of the answer in the report.
    int registers;
    const char *text; // for the report
};

// What differs between the utilities under test: the program, its window, the meter it is
// run against, the connection its dialog offers, the real-time page's polled reads.
struct UtilityProfile
{
    // Compared exactly with --utility by findUtility. It also prefixes the utility's .out and .err
    // log names in the temporary directory.
    const char *name;
    const char *program;
    // Found as a prefix of the main window's _NET_WM_NAME.
    const char *mainTitle;
    // Passed to the simulator as given. startSimulator appends the baud and framing arguments when
    // wire emulation is on.
    QStringList meterArgs;
    const char *meterText;
    // Written into the TestLink group after the port keys. A key repeated here would replace the
    // value written before it.
    std::vector<std::pair<const char *, QVariant>> settings; // TestLink keys beyond the port's
    // Any one of these reads, whichever arrives first after Connect, counts as the page's first
    // real-time read.
    std::vector<PageRead> reads;
};

// The first entry is the default twice over: Options starts with it, and it is the --utility
// option's default value.
const UtilityProfile utilities[] = {
    {"Orvex7100",
     ORVEX7100_PATH,
     "Orvex 7100 Utility Software",
     {"--model", "7103", "--variant", "F", "--display", "1"},
     "an Orvex 7103 HF with the Chinese display",
     {{"DeviceType", QStringLiteral("Orvex 7103")},
      {"DeviceDisplay", 1},
      {"LanguageId", 31},
      {"DeviceTypeName", QStringLiteral("HF")}},
     {{"01 03 08 00 00 48", 72, "0x0800 x72"}}},
    {"Orvex7200",
     ORVEX7200_PATH,
     "Orvex 7200 Utility Software",
     {"--model", "7204", "--variant", "F"},
     "an Orvex 7204 HF",
     {{"DeviceType", QStringLiteral("Orvex 7204")}},
     // The page reads the two blocks in turn; its first polled read is either.
     {{"01 03 10 47 00 24", 36, "0x1047 x36"}, {"01 03 12 00 00 22", 34, "0x1200 x34"}}},
    {"Orvex5100",
     ORVEX5100_PATH,
     "Orvex 5100 Utility Software",
     {"--model", "5103", "--display", "1"},
     "an Orvex 5103 with the Chinese display",
     {{"DeviceType", QStringLiteral("Orvex 5103")}, {"DeviceDisplay", 1}, {"LanguageId", 31}},
     {{"01 03 08 00 00 18", 24, "0x0800 x24"}}},
};

// A linear, case-sensitive search. It returns null for an unknown name, which main turns into exit
// code 2.
const UtilityProfile *findUtility(const QString &name)
{
    for (const UtilityProfile &utility : utilities) {
        if (name == QLatin1String(utility.name))
            return &utility;
    }
    return nullptr;
}

// Uses a monotonic clock, so wall-clock adjustments during a run cannot distort the differences
// that make up every figure.
double nowMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// --- child processes -----------------------------------------------------------------------

// A program this benchmark started; stopped by its own process id.
class Child
{
public:
    Child() = default;
    // A Child that goes out of scope stops its process. For example, the xdotool child in execute
    // is stopped, or is already reaped, when that function returns.
    ~Child() { stop(); }
    Child(const Child &) = delete;
    Child &operator=(const Child &) = delete;

    // Starts `program` in `dir` with `overrides` ("NAME=value") added to the environment.
    // Standard output goes to `outFd` (a pipe's write end or a file), standard error to
    // `errPath`, standard input is empty.
    bool start(const QString &program, const QStringList &args, const QString &dir,
               const QStringList &overrides, int outFd, const QString &errPath, QString &error)
    {
        // argv[0] is the program path itself. execve runs exactly this path and does not search
        // PATH, so a bare name resolves against the working directory.
        std::vector<std::string> argStore{program.toStdString()};
        for (const QString &arg : args)
            argStore.push_back(arg.toStdString());
        std::vector<std::string> envStore;
        for (char **entry = environ; *entry != nullptr; ++entry) {
            const QString text = QString::fromLocal8Bit(*entry);
            // The name keeps its '=' so that it cannot match a longer name. An override
            // "RTULINK_COM1=x" replaces an inherited RTULINK_COM1 but leaves RTULINK_COM10 alone.
            const QString name = text.section(QLatin1Char('='), 0, 0) + QLatin1Char('=');
            const bool replaced = std::any_of(overrides.begin(), overrides.end(),
                                              [&](const QString &o) { return o.startsWith(name); });
            if (!replaced)
                envStore.emplace_back(*entry);
        }
        // Overrides replace whole values. An inherited LD_LIBRARY_PATH, for instance, is dropped
        // rather than extended.
        for (const QString &o : overrides)
            envStore.push_back(o.toStdString());
        // The pointers point into argStore and envStore. They are built before fork, so between
        // fork and execve the child only makes system calls on storage that already exists.
        std::vector<char *> argv, envp;
        for (std::string &s : argStore)
            argv.push_back(s.data());
        argv.push_back(nullptr);
        for (std::string &s : envStore)
            envp.push_back(s.data());
        envp.push_back(nullptr);
        const std::string workDir = dir.toStdString();
        const std::string errFile = errPath.toStdString();

        // Pid holds the child's id in the parent and 0 in the child. A negative value means fork
        // failed and nothing was started.
        Pid = fork();
        if (Pid < 0) {
            error = QStringLiteral("fork: ") + QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        if (Pid == 0) {
            // Within the child, a failure to set up its descriptors or working directory exits
            // with 126, and a failed execve exits with 127. Both make exitedCleanly false.
            const int in = open("/dev/null", O_RDONLY);
            const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            // dup2 leaves the new descriptor without close-on-exec. Output therefore survives
            // execve even when outFd itself was opened with O_CLOEXEC. When outFd is already 1, as
            // for xdotool, the call changes nothing.
            if (in < 0 || err < 0 || dup2(in, 0) < 0 || dup2(outFd, 1) < 0 || dup2(err, 2) < 0)
                _exit(126);
            // An empty dir keeps the benchmark's own working directory; the simulator and xdotool
            // are started this way.
            if (!workDir.empty() && chdir(workDir.c_str()) != 0)
                _exit(126);
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        return true;
    }

    pid_t pid() const { return Pid; }

    // Not const because it reaps. Once waitpid has collected the child, Status holds its end state
    // and Pid becomes -1, so later calls report false without asking the kernel again.
    bool running()
    {
        if (Pid <= 0)
            return false;
        if (waitpid(Pid, &Status, WNOHANG) == Pid) {
            Pid = -1;
            return false;
        }
        return true;
    }

    // Waits up to `timeoutMs` for the end; false when it still runs.
    bool waitEnded(int timeoutMs)
    {
        // Polls every 1 ms. The deadline uses the monotonic clock, so a child that is still
        // running after timeoutMs returns false.
        const double deadline = nowMs() + timeoutMs;
        while (running()) {
            if (nowMs() > deadline)
                return false;
            const timespec pause{0, 1000000};
            nanosleep(&pause, nullptr);
        }
        return true;
    }

    // True only after running() has reaped the child and it exited with status 0. A child that is
    // still running, or that was ended by a signal, gives false.
    bool exitedCleanly() const { return Pid < 0 && WIFEXITED(Status) && WEXITSTATUS(Status) == 0; }

    // Sends SIGTERM, allows up to 5 s, then sends SIGKILL and waits without a timeout. A child
    // that was never started or is already reaped returns at once.
    void stop()
    {
        if (!running())
            return;
        const pid_t pid = Pid; // never 0 or negative here: those would reach other processes
        kill(pid, SIGTERM);
        if (!waitEnded(5000)) {
            kill(pid, SIGKILL);
            waitpid(pid, &Status, 0);
            Pid = -1;
        }
    }

private:
    // -1 means not started or already reaped. Status is only meaningful in that second case.
    pid_t Pid = -1;
    int Status = 0;
};

// utime + stime of a process, in seconds, from /proc/<pid>/stat.
std::optional<double> cpuSeconds(pid_t pid)
{
    // Reads the stat file of the running process. Called on a reaped pid such as -1, the open
    // fails and the result is empty.
    FILE *file = std::fopen(QStringLiteral("/proc/%1/stat").arg(pid).toLatin1().constData(), "r");
    if (file == nullptr)
        return std::nullopt;
    // Zeroed and read up to one byte short of its size, so the text is always NUL-terminated for
    // strrchr and sscanf.
    char text[1024] = {};
    const size_t n = std::fread(text, 1, sizeof text - 1, file);
    std::fclose(file);
    // The command name is in parentheses and may hold blanks: count fields after the last ')'.
    const char *rest = std::strrchr(text, ')');
    if (n == 0 || rest == nullptr)
        return std::nullopt;
    unsigned long long utime = 0, stime = 0;
    // Fields 3 (state) to 13 skipped, 14 utime, 15 stime.
    if (std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime,
                    &stime) != 2)
        return std::nullopt;
    // Converts clock ticks to seconds. For example, 150 ticks at a tick rate of 100 per second
    // gives 1.5 s.
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// Times the process's main thread (the utility's GUI thread) gave up the processor to wait,
// from /proc/<pid>/status.
std::optional<long> voluntarySwitches(pid_t pid)
{
    // The status file describes the thread-group leader, which is the process's main thread.
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : file.readAll().split('\n')) {
        // Prefix match on the whole key: a line starting "nonvoluntary_ctxt_switches:" does not
        // match. The 24 skipped characters are the key with its colon.
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLong();
    }
    return std::nullopt;
}

// --- the X server ----------------------------------------------------------------------------

struct Rect
{
    int x = 0, y = 0, w = 0, h = 0;
    // Negative sizes count as empty as well. clip produces them for a rectangle wholly off the
    // screen.
    bool empty() const { return w <= 0 || h <= 0; }
};

// A client of the X server that sees top-level windows appear and reads the screen's pixels.
class XScreen
{
public:
    ~XScreen()
    {
        if (Conn != nullptr)
            xcb_disconnect(Conn);
    }

    bool open(QString &error)
    {
        int screenNumber = 0;
        // A null display name makes xcb use DISPLAY. screenNumber receives the screen named there.
        Conn = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(Conn)) {
            error = QStringLiteral("cannot reach the X server in DISPLAY");
            return false;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(Conn));
        // Walks the setup's screens to the one DISPLAY named, stopping if the list runs out.
        for (int i = 0; i < screenNumber && it.rem > 0; ++i)
            xcb_screen_next(&it);
        Screen = it.data;
        // grab and image take four bytes per pixel, so any other depth is refused here, before
        // anything is started.
        if (Screen->root_depth != 24 && Screen->root_depth != 32) {
            error = QStringLiteral("the X screen needs depth 24 (Xvfb -screen 0 1280x1024x24)");
            return false;
        }
        // Be told of every window mapped on the root, that is of every top-level without a
        // window manager.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // The event mask on the root window brings a MapNotify for each child window of the root
        // that is mapped.
        xcb_change_window_attributes(Conn, Screen->root, XCB_CW_EVENT_MASK, &mask);
        NetWmName = atom("_NET_WM_NAME");
        // Flushed so that the event-mask change reaches the server before the utility can map
        // anything.
        xcb_flush(Conn);
        return true;
    }

    // Observer::pump polls this descriptor together with the simulator pipe and inotify.
    int fd() const { return xcb_get_file_descriptor(Conn); }
    Rect bounds() const { return {0, 0, Screen->width_in_pixels, Screen->height_in_pixels}; }

    // Windows mapped since the last call.
    std::vector<xcb_window_t> takeMapped()
    {
        std::vector<xcb_window_t> mapped;
        while (xcb_generic_event_t *event = xcb_poll_for_event(Conn)) {
            // The mask clears the high bit that marks events sent with SendEvent, so such map
            // notifications are counted as well.
            if ((event->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                const auto *map = reinterpret_cast<xcb_map_notify_event_t *>(event);
                if (!map->override_redirect) // menus and tool tips
                    mapped.push_back(map->window);
            }
            // Each event returned by xcb_poll_for_event is allocated for the caller and is freed
            // here, whatever its type.
            std::free(event);
        }
        return mapped;
    }

    // Asks for up to 256 32-bit units of _NET_WM_NAME. It returns an empty string when the request
    // fails; a property that is unset gives a reply with no value, and so also empty text.
    QString title(xcb_window_t window)
    {
        const xcb_get_property_cookie_t cookie =
            xcb_get_property(Conn, 0, window, NetWmName, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(Conn, cookie, nullptr);
        if (reply == nullptr)
            return {};
        const QString text =
            QString::fromUtf8(static_cast<const char *>(xcb_get_property_value(reply)),
                              xcb_get_property_value_length(reply));
        std::free(reply);
        return text;
    }

    // The window's rectangle on the screen, clipped to it.
    Rect geometry(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geo =
            xcb_get_geometry_reply(Conn, xcb_get_geometry(Conn, window), nullptr);
        xcb_translate_coordinates_reply_t *pos = xcb_translate_coordinates_reply(
            Conn, xcb_translate_coordinates(Conn, window, Screen->root, 0, 0), nullptr);
        Rect r;
        if (geo != nullptr && pos != nullptr)
            r = clip({pos->dst_x, pos->dst_y, geo->width, geo->height});
        std::free(geo);
        std::free(pos);
        return r;
    }

    // Intersects with the screen. For example, a window at x 1200 with width 400 on a 1280-wide
    // screen gives x 1200 and width 80.
    Rect clip(Rect r) const
    {
        const Rect b = bounds();
        const int x0 = std::max(r.x, b.x), y0 = std::max(r.y, b.y);
        const int x1 = std::min(r.x + r.w, b.x + b.w), y1 = std::min(r.y + r.h, b.y + b.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // What the screen shows in `r` (32 bits a pixel); empty on failure.
    QByteArray grab(const Rect &r)
    {
        // An empty array is returned both for an empty rectangle and for a failed request.
        // waitForChange treats that as no change yet.
        if (r.empty())
            return {};
        const xcb_get_image_cookie_t cookie =
            xcb_get_image(Conn, XCB_IMAGE_FORMAT_Z_PIXMAP, Screen->root, int16_t(r.x), int16_t(r.y),
                          uint16_t(r.w), uint16_t(r.h), ~0u);
        xcb_get_image_reply_t *reply = xcb_get_image_reply(Conn, cookie, nullptr);
        if (reply == nullptr)
            return {};
        const QByteArray pixels(reinterpret_cast<const char *>(xcb_get_image_data(reply)),
                                xcb_get_image_data_length(reply));
        std::free(reply);
        return pixels;
    }

    // The QImage built on the byte array does not own it, so copy() gives an image that outlives
    // the array. Data shorter than w × h × 4 bytes yields a null image.
    static QImage image(const Rect &r, const QByteArray &pixels)
    {
        if (pixels.size() < qsizetype(r.w) * r.h * 4)
            return {};
        return QImage(reinterpret_cast<const uchar *>(pixels.constData()), r.w, r.h, r.w * 4,
                      QImage::Format_RGB32)
            .copy();
    }

private:
    xcb_atom_t atom(const char *name)
    {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            Conn, xcb_intern_atom(Conn, 0, uint16_t(std::strlen(name)), name), nullptr);
        // Falls back to XCB_ATOM_NONE when the atom cannot be interned.
        const xcb_atom_t a = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return a;
    }

    xcb_connection_t *Conn = nullptr;
    xcb_screen_t *Screen = nullptr;
    xcb_atom_t NetWmName = XCB_ATOM_NONE;
};

// `r` cut out of a grab of the whole screen `screen`.
QByteArray crop(const QByteArray &screen, const Rect &screenRect, const Rect &r)
{
    // Expects a row-major grab with rows of screenRect.w × 4 bytes. It copies r's rows one by one
    // and returns empty when the grab is shorter than the whole screen.
    QByteArray out;
    const qsizetype stride = qsizetype(screenRect.w) * 4;
    if (screen.size() < stride * screenRect.h)
        return out;
    for (int y = r.y; y < r.y + r.h; ++y)
        out.append(screen.constData() + y * stride + qsizetype(r.x) * 4, qsizetype(r.w) * 4);
    return out;
}

// --- what is seen from outside ---------------------------------------------------------------

struct Request
{
    double at = 0; // ms, when its REQ line arrived from the simulator
    QString frame; // hex bytes with the CRC
};

// Collects, with their time of arrival, the simulator's lines, the openings of the port and
// the windows mapped on the screen.
class Observer
{
public:
    // The inotify descriptor is non-blocking so that readOpens can drain it until read fails. If
    // inotify_init1 fails it stays -1: watchOpens then reports false, and poll ignores the
    // negative descriptor.
    Observer(XScreen &x, int simFd) : X(x), SimFd(simFd)
    {
        InotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    }
    ~Observer()
    {
        if (InotifyFd >= 0)
            close(InotifyFd);
    }

    bool watchOpens(const QString &path)
    {
        return InotifyFd >= 0 &&
               inotify_add_watch(InotifyFd, QFile::encodeName(path).constData(), IN_OPEN) >= 0;
    }

    // Waits up to `timeoutMs` for something to happen and takes it in.
    void pump(int timeoutMs)
    {
        pollfd fds[3] = {{SimFd, POLLIN, 0}, {InotifyFd, POLLIN, 0}, {X.fd(), POLLIN, 0}};
        // xcb may already hold events it read while waiting for a reply.
        takeWindows(nowMs());
        // poll returns 0 on timeout and -1 on an error such as an interrupted call. In both cases
        // nothing is read.
        if (poll(fds, 3, std::max(timeoutMs, 0)) <= 0)
            return;
        // One timestamp is taken for everything this pump reads, so lines and opens that arrive
        // together share a time.
        const double at = nowMs();
        // POLLHUP comes once the simulator's end of the pipe is closed. The read then returns 0
        // and marks the simulator as ended.
        if (fds[0].revents & (POLLIN | POLLHUP))
            readSimulator(at);
        if (fds[1].revents & POLLIN)
            readOpens(at);
        takeWindows(at);
    }

    // Pumps until `done` holds or `timeoutMs` has passed; true when it holds.
    bool waitFor(const std::function<bool()> &done, double timeoutMs, int stepMs = 50)
    {
        const double deadline = nowMs() + timeoutMs;
        while (!done()) {
            const double left = deadline - nowMs();
            if (left <= 0)
                return false;
            // int(left) + 1 keeps the last poll from being 0 ms when less than a millisecond is
            // left. For example, 0.4 ms left polls for 1 ms.
            pump(std::min(stepMs, int(left) + 1));
        }
        return true;
    }

    // Set from the simulator's READY line; it stays empty until that line arrives.
    QString ptyPath;
    bool simulatorEnded = false;
    // In order of arrival. Indices into it are how execute counts queued reads and finds the
    // request after the first read.
    std::vector<Request> requests;
    // Only the first open of the watched path is kept.
    std::optional<double> portOpened;
    // Every window mapped since the Observer was made, never pruned. waitForWindow walks it with
    // its own index.
    std::vector<std::pair<double, xcb_window_t>> mapped;

private:
    void readSimulator(double at)
    {
        char buffer[4096];
        // The pipe is non-blocking. read returning 0 means end of file, and -1 with EAGAIN only
        // means no data yet.
        const ssize_t n = read(SimFd, buffer, sizeof buffer);
        if (n <= 0) {
            simulatorEnded = n == 0 || errno != EAGAIN;
            return;
        }
        // A line split across reads waits in Pending and is stamped with the time of the read that
        // completes it.
        Pending.append(buffer, n);
        qsizetype end;
        while ((end = Pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromLatin1(Pending.left(end)).trimmed();
            Pending.remove(0, end + 1);
            // Only READY and REQ lines are used; any other line from the simulator is dropped.
            if (line.startsWith(QLatin1String("READY ")))
                ptyPath = line.mid(6).trimmed();
            else if (line.startsWith(QLatin1String("REQ ")))
                requests.push_back({at, line.mid(4)});
        }
    }

    void readOpens(double at)
    {
        // Drains every queued event. Each open is stamped with the pump's time rather than a time
        // of its own.
        alignas(inotify_event) char buffer[4096];
        while (read(InotifyFd, buffer, sizeof buffer) > 0) {
            if (!portOpened)
                portOpened = at;
        }
    }

    void takeWindows(double at)
    {
        for (xcb_window_t w : X.takeMapped())
            mapped.emplace_back(at, w);
    }

    XScreen &X;
    int SimFd;
    int InotifyFd = -1;
    QByteArray Pending;
};

// --- the run ---------------------------------------------------------------------------------

struct Options
{
    // Defaults to the first profile, the same one that --utility defaults to.
    const UtilityProfile *utility = &utilities[0];
    QString program; // empty: the utility's own
    QString metersim = QStringLiteral(METERSIM_PATH);
    double seconds = 30;
    bool wire = true;  // metersim emulates the line's wire time
    QString snapshots; // directory for screen pictures, empty: none
};

struct Figures
{
    double shownMs = 0;  // start to main window painted
    double mappedMs = 0; // start to main window mapped
    double keyMs = 0;    // Return handed to the X server, after start
    double openMs = 0;   // port opened, after Connect
    // The first request to arrive after Return, measured from Connect.
    double firstRequestMs = 0;
    double readSentMs = 0;    // the first real-time read, after Connect
    double valuesMs = 0;      // its values on screen, after Connect
    double nextRequestMs = 0; // the request after it, after Connect
    int queuedReads = 0;      // requests before the first real-time read
    int readRegisters = 0;    // registers that read asks for
    double cpuPercent = 0;
    double cpuSeconds = 0;
    double spanSeconds = 0;
    int spanRequests = 0;
    // -1 when either reading of the status file failed.
    long spanWakes = 0; // the utility's main thread
};

class Run
{
public:
    explicit Run(Options options) : Opt(std::move(options)) {}
    // Stops the utility before the simulator, then closes the pipe's read end. After that, the
    // members are destroyed: Watch goes before X, which it refers to.
    ~Run()
    {
        Utility.stop();
        Simulator.stop();
        if (SimPipe[0] >= 0)
            close(SimPipe[0]);
    }
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    bool execute(Figures &f, QString &error);

private:
    bool copyProgramDirectory(QString &error);
    bool writeSettings();
    bool startSimulator(QString &error);
    std::optional<std::pair<double, xcb_window_t>> waitForWindow(const QString &title,
                                                                 double timeoutMs);
    // Grabs `r` until it differs from `before`; the time of the first differing grab.
    std::optional<double> waitForChange(const Rect &r, const QByteArray &before, double timeoutMs);
    void snapshot(const QString &name, const Rect &r);
    QString childErrors() const;
    // For example, a profile named N with ".err" gives the file name N.err inside the temporary
    // directory.
    QString utilityFile(const char *suffix) const
    {
        return QLatin1String(Opt.utility->name) + QLatin1String(suffix);
    }

    Options Opt;
    // Removed together with its contents, including the program copy and logs, when the Run is
    // destroyed.
    QTemporaryDir Temp;
    QString ProgramDir;
    XScreen X;
    // Created only in startSimulator, once the pipe exists. execute uses it only after
    // startSimulator has succeeded.
    std::unique_ptr<Observer> Watch;
    int SimPipe[2] = {-1, -1};
    Child Simulator;
    Child Utility;
};

bool Run::copyProgramDirectory(QString &error)
{
    // Only regular files at the top level of the program's directory are copied. Subdirectories
    // are left out.
    const QDir from = QFileInfo(Opt.program).absoluteDir();
    ProgramDir = Temp.filePath(QStringLiteral("bin"));
    QDir().mkpath(ProgramDir);
    for (const QFileInfo &entry : from.entryInfoList(QDir::Files)) {
        const QString to = ProgramDir + QLatin1Char('/') + entry.fileName();
        if (!QFile::copy(entry.absoluteFilePath(), to)) {
            error = QStringLiteral("cannot copy ") + entry.absoluteFilePath();
            return false;
        }
    }
    return true;
}

// The connection the dialog offers and OK applies: COM1, 19200 baud, no parity, one stop bit,
// address 1, the utility's model (the Orvex7100 with the Chinese display and English user
// interface).
bool Run::writeSettings()
{
    // Removed first so that no keys from an earlier file survive. QSettings would otherwise merge
    // the new values into it.
    QFile::remove(ProgramDir + QStringLiteral("/Appconfig.user"));
    QSettings settings(ProgramDir + QStringLiteral("/Appconfig.user"), QSettings::IniFormat);
    settings.beginGroup(QStringLiteral("TestLink"));
    settings.setValue("PortNum", 1);
    settings.setValue("Baudrate", Baud);
    settings.setValue("Parity", 0);
    settings.setValue("StopBits", 0);
    settings.setValue("QueryInterval", QueryInterval);
    settings.setValue("DevAddr", 1);
    for (const auto &[key, value] : Opt.utility->settings)
        settings.setValue(QLatin1String(key), value);
    settings.endGroup();
    // sync writes the file now, so status() reports a failed write before the utility starts.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool Run::startSimulator(QString &error)
{
    // O_CLOEXEC keeps both pipe ends out of the utility and xdotool. The simulator still gets the
    // write end, because Child::start duplicates it onto standard output.
    if (pipe2(SimPipe, O_CLOEXEC) != 0) {
        error = QStringLiteral("pipe failed");
        return false;
    }
    // Non-blocking, so that readSimulator never stalls a pump.
    fcntl(SimPipe[0], F_SETFL, O_NONBLOCK);
    QStringList args = Opt.utility->meterArgs;
    // Wire emulation uses the same 8N1 at Baud that the utility is configured for. Without these
    // arguments the simulator answers at once.
    if (Opt.wire)
        args << QStringLiteral("--baud") << QString::number(Baud) << QStringLiteral("--framing")
             << QStringLiteral("8N1");
    if (!Simulator.start(Opt.metersim, args, {}, {}, SimPipe[1], Temp.filePath("metersim.err"),
                         error))
        return false;
    // The parent's copy of the write end must be closed. Otherwise the pipe never reaches end of
    // file when the simulator exits, and simulatorEnded is never set.
    close(SimPipe[1]);
    SimPipe[1] = -1;
    Watch = std::make_unique<Observer>(X, SimPipe[0]);
    // Waits up to 10 s for either the READY line or the simulator's end. The check that follows
    // tells the two apart.
    if (!Watch->waitFor([&] { return !Watch->ptyPath.isEmpty() || Watch->simulatorEnded; },
                        10000)) {
        error = QStringLiteral("metersim did not come up");
        return false;
    }
    if (Watch->ptyPath.isEmpty()) {
        error = QStringLiteral("metersim ended: ") + childErrors();
        return false;
    }
    return true;
}

std::optional<std::pair<double, xcb_window_t>> Run::waitForWindow(const QString &title,
                                                                  double timeoutMs)
{
    std::optional<std::pair<double, xcb_window_t>> found;
    // Scanning starts at the first window ever mapped, so the earliest matching window wins. Each
    // window's title is fetched once per call.
    size_t seen = 0;
    Watch->waitFor(
        [&] {
            for (; seen < Watch->mapped.size() && !found; ++seen) {
                if (X.title(Watch->mapped[seen].second).startsWith(title))
                    found = Watch->mapped[seen];
            }
            return found.has_value();
        },
        timeoutMs, 5);
    return found;
}

std::optional<double> Run::waitForChange(const Rect &r, const QByteArray &before, double timeoutMs)
{
    const double deadline = nowMs() + timeoutMs;
    // The time is taken after the grab's reply, so a change is stamped when the grab that saw it
    // returned.
    while (nowMs() < deadline) {
        const QByteArray now = X.grab(r);
        const double at = nowMs();
        if (!now.isEmpty() && now != before)
            return at;
        // The 1 ms pump keeps simulator lines, opens and map events flowing between grabs.
        Watch->pump(1);
    }
    return std::nullopt;
}

void Run::snapshot(const QString &name, const Rect &r)
{
    // Without a snapshot directory this does nothing. With one, each grab comes after the figure
    // it illustrates has already been stamped.
    if (Opt.snapshots.isEmpty())
        return;
    QDir().mkpath(Opt.snapshots);
    XScreen::image(r, X.grab(r)).save(Opt.snapshots + QLatin1Char('/') + name);
}

QString Run::childErrors() const
{
    QString text;
    // Only non-empty logs are included, and only their last 2000 bytes.
    for (const QString &name : {QStringLiteral("metersim.err"), utilityFile(".err")}) {
        QFile file(Temp.filePath(name));
        if (file.open(QIODevice::ReadOnly) && file.size() > 0)
            text += name + QStringLiteral(": ") +
                    QString::fromLocal8Bit(file.readAll().right(2000)).trimmed() +
                    QLatin1Char('\n');
    }
    return text.trimmed();
}

bool Run::execute(Figures &f, QString &error)
{
    if (!Temp.isValid()) {
        error = QStringLiteral("no temporary directory");
        return false;
    }
    // The order matters. The X connection comes first because the Observer created in
    // startSimulator refers to it, and the settings can only be written after the copy exists.
    if (!X.open(error) || !copyProgramDirectory(error) || !startSimulator(error))
        return false;
    if (!writeSettings()) {
        error = QStringLiteral("cannot write Appconfig.user");
        return false;
    }
    // The pty is watched before the utility starts, so its first open is not missed.
    if (!Watch->watchOpens(Watch->ptyPath)) {
        error = QStringLiteral("cannot watch ") + Watch->ptyPath;
        return false;
    }

    // The screen before the utility: its first paint is the first change.
    const Rect screen = X.bounds();
    // Taken before the fork. The main window's first paint is judged as the first difference from
    // this picture.
    const QByteArray before = X.grab(screen);

    // The copy is run under the original program's file name.
    const QString program = ProgramDir + QLatin1Char('/') + QFileInfo(Opt.program).fileName();
    const int log = open(Temp.filePath(utilityFile(".out")).toLocal8Bit().constData(),
                         O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    // The start is stamped just before fork, so the start-up figures include process creation.
    const double start = nowMs();
    // RTULINK_COM1 maps the utility's port 1, the PortNum written in its settings, to the
    // simulator's pty. LD_LIBRARY_PATH points at the copy.
    const bool started = Utility.start(program, {}, ProgramDir,
                                       {QStringLiteral("RTULINK_COM1=") + Watch->ptyPath,
                                        QStringLiteral("QT_QPA_PLATFORM=xcb"),
                                        QStringLiteral("LD_LIBRARY_PATH=") + ProgramDir},
                                       log, Temp.filePath(utilityFile(".err")), error);
    // The child has its own duplicate of the log descriptor; the parent's copy is no longer
    // needed.
    close(log);
    if (!started)
        return false;

    // Window shown: mapped, then its first pixels on the screen.
    const auto main = waitForWindow(QLatin1String(Opt.utility->mainTitle), 10000);
    if (!main) {
        error = QStringLiteral("no main window within 10 s. ") + childErrors();
        return false;
    }
    const Rect window = X.geometry(main->second);
    // The top-left area of the window, at most 400 × 100 pixels, clipped to the screen.
    const Rect head =
        X.clip({window.x, window.y, std::min(window.w, 400), std::min(window.h, 100)});
    // The area is compared with the same area cut from the grab taken before the start.
    const auto shown = waitForChange(head, crop(before, screen, head), 10000);
    if (!shown) {
        error = QStringLiteral("the main window was mapped but not painted within 10 s");
        return false;
    }
    f.mappedMs = main->first - start;
    f.shownMs = *shown - start;
    snapshot(QStringLiteral("1-window-shown.png"), window);

    // The connection dialog; Return presses its default button, OK, which connects.
    const auto dialog = waitForWindow(DialogTitle, 10000);
    if (!dialog) {
        error = QStringLiteral("no connection dialog within 10 s. ") + childErrors();
        return false;
    }
    Watch->waitFor([] { return false; }, 500); // let it take the keyboard focus
    snapshot(QStringLiteral("2-dialog.png"), window);
    // Requests that arrived before Return are skipped when looking for the first real-time read.
    const size_t requestsBefore = Watch->requests.size();
    Child key;
    const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
    // xdotool writes to the benchmark's own standard output and discards its errors. It must be
    // reaped with status 0 within 5 s.
    if (!key.start(xdotool, {QStringLiteral("key"), QStringLiteral("Return")}, {}, {}, 1,
                   QStringLiteral("/dev/null"), error) ||
        !key.waitEnded(5000) || !key.exitedCleanly()) {
        error = QStringLiteral("xdotool key Return failed ") + error;
        return false;
    }
    // xdotool closes its display, which waits until the server has taken the key.
    const double connect = nowMs();
    f.keyMs = connect - start;
    // Allows 3 s from Connect for the first IN_OPEN on the pty.
    if (!Watch->waitFor([&] { return Watch->portOpened.has_value(); }, 3000)) {
        error = QStringLiteral("the utility did not open the port after Return. ") + childErrors();
        return false;
    }
    f.openMs = *Watch->portOpened - connect;

    // The first real-time read, and the requests queued ahead of it.
    size_t readIndex = 0;
    // Rescans from requestsBefore on each pump, so the earliest matching request is found,
    // whichever of the profile's reads it is.
    if (!Watch->waitFor(
            [&] {
                for (size_t i = requestsBefore; i < Watch->requests.size(); ++i) {
                    for (const PageRead &read : Opt.utility->reads) {
                        if (Watch->requests[i].frame.startsWith(QLatin1String(read.request))) {
                            readIndex = i;
                            f.readRegisters = read.registers;
                            return true;
                        }
                    }
                }
                return false;
            },
            10000, 1)) {
        error = QStringLiteral("no real-time read within 10 s of Connect. ") + childErrors();
        return false;
    }
    // The number of requests after Connect and ahead of the read. For example, a read found at
    // index 3 with requestsBefore 0 gives 3.
    f.queuedReads = int(readIndex - requestsBefore);
    // This index exists because the read was found at or after it.
    f.firstRequestMs = Watch->requests[requestsBefore].at - connect;
    f.readSentMs = Watch->requests[readIndex].at - connect;

    // Values on screen: the page's top-left area (empty value fields until now; the status
    // bar with its frame lines lies below it) changes. The picture to compare with is taken
    // 20 ms after the read left, when the previous exchange's painting is long done and the
    // answer is still on the line.
    const Rect page =
        X.clip({window.x, window.y, std::min(window.w, 480), std::min(window.h - 80, 360)});
    // Waits until 20 ms after the read arrived. If that moment has already passed, waitFor returns
    // at once.
    Watch->waitFor([] { return false; }, Watch->requests[readIndex].at + 20 - nowMs(), 1);
    const QByteArray blank = X.grab(page);
    snapshot(QStringLiteral("3-before-values.png"), window);
    // Allows three query intervals plus a second: 1600 ms at 200 ms.
    const auto values = waitForChange(page, blank, 3.0 * QueryInterval + 1000);
    if (!values) {
        error = QStringLiteral("no values on the screen after the real-time read");
        return false;
    }
    f.valuesMs = *values - connect;
    snapshot(QStringLiteral("4-values.png"), window);
    // Allows up to 2 s for the next request. If none comes, nextRequestMs stays 0, which the
    // report prints as none seen.
    if (Watch->waitFor([&] { return Watch->requests.size() > readIndex + 1; }, 2000, 1))
        f.nextRequestMs = Watch->requests[readIndex + 1].at - connect;

    // CPU while polling.
    Watch->waitFor([] { return false; }, *values + SettleMs - nowMs());
    const auto cpu0 = cpuSeconds(Utility.pid());
    const auto wakes0 = voluntarySwitches(Utility.pid());
    const double wall0 = nowMs();
    const size_t req0 = Watch->requests.size();
    // Pumps every 200 ms for the whole span, so requests keep being counted. It ends early only if
    // the utility exits.
    Watch->waitFor([&] { return !Utility.running(); }, Opt.seconds * 1000, 200);
    const auto cpu1 = cpuSeconds(Utility.pid());
    const auto wakes1 = voluntarySwitches(Utility.pid());
    const double wall1 = nowMs();
    // The utility must still be running and both CPU readings must exist. A reaped process would
    // have pid -1 and no readings.
    if (!Utility.running() || !cpu0 || !cpu1) {
        error = QStringLiteral("the utility ended while polling. ") + childErrors();
        return false;
    }
    f.cpuSeconds = *cpu1 - *cpu0;
    f.spanSeconds = (wall1 - wall0) / 1000.0;
    // For example, 0.15 s of CPU over a 30 s span gives 0.5 %.
    f.cpuPercent = f.cpuSeconds / f.spanSeconds * 100.0;
    f.spanRequests = int(Watch->requests.size() - req0);
    f.spanWakes = wakes0 && wakes1 ? *wakes1 - *wakes0 : -1;

    Utility.stop();
    Simulator.stop();
    return true;
}

// --- the report ------------------------------------------------------------------------------

const char *verdict(bool met)
{
    return met ? "met" : "NOT MET";
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    // The first three fields of /proc/loadavg: the 1, 5 and 15 minute averages.
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

void printMethod(const UtilityProfile &utility, bool wire)
{
    QStringList reads;
    for (const PageRead &read : utility.reads)
        reads << QLatin1String(read.text);
    // For a profile with two reads, the read descriptions are joined as "A or B".
    std::printf(
        "How each figure is measured (from outside; nothing in the utility is changed):\n"
        "- The utility runs from a temporary copy of its program directory with a prepared "
        "Appconfig.user,\n"
        "  under the X server in DISPLAY, against metersim on a pty;\n  %s.\n"
        "  LD_LIBRARY_PATH names the copy, so that its libRtulink.so is loaded whatever the "
        "program's rpath.\n"
        "- Start: just before fork(). Window shown: the first screen grab (X GetImage, about "
        "every 1 ms)\n"
        "  in which the main window's top 400 x 100 pixels differ from the screen before the "
        "start.\n"
        "- Connect: the connection dialog's OK, pressed by `xdotool key Return` (an XTest key "
        "event); its\n"
        "  time is when xdotool has closed its display, so once the X server has taken the "
        "key.\n"
        "- Port opened: inotify's IN_OPEN on the pty. Requests: metersim's REQ lines, stamped "
        "as they come\n"
        "  through a pipe (metersim prints a request as soon as its last byte is in).\n"
        "- First values on screen: the first grab after the first real-time read (function 03, "
        "%s)\n"
        "  in which the page's top-left 480 x 360 pixels differ from a grab taken 20 ms after "
        "that read.\n"
        "- CPU: utime + stime of the utility in /proc/<pid>/stat (all threads) over the polling "
        "span, which\n"
        "  starts %.0f s after the first values; a share of one core. Wake-ups: the growth of "
        "the main\n"
        "  (GUI) thread's voluntary_ctxt_switches in /proc/<pid>/status.\n\n",
        wire ? "metersim emulates the wire time, writing each byte when its last bit would have "
               "left the line"
             : "no wire-time emulation, metersim writes each answer at once",
        qPrintable(reads.join(QStringLiteral(" or "))), SettleMs / 1000.0);
}

void printGoal(const char *name, const QString &measured, const QString &goal, bool met)
{
    // Fixed column widths line each goal up under the header row that printReport prints first.
    std::printf("  %-44s %10s   %-26s %s\n", name, qPrintable(measured), qPrintable(goal),
                verdict(met));
}

void printReport(const Figures &f, bool wireEmulated)
{
    // 8N1, as the simulator is run. With emulation off, wireTimeMs returns 0.
    const bench::Line line{Baud, "8N1", wireEmulated};
    // At 19200 baud, 38500 / 19200 ≈ 2.005, which rounds to 2 ms.
    const int gap = bench::silentIntervalMs(Baud);
    // For 72 registers the answer is 149 bytes: (8 + 3.5 + 149) characters × 10 bits × 1000 /
    // 19200 ≈ 83.6 ms.
    const double wire =
        bench::wireTimeMs(line, bench::RequestBytes, bench::answerBytes(f.readRegisters));
    // The polling read goes out after the wait and one interval per queued read; the timeline
    // judges its answer at the completion check, QueryInterval - gap after the send, and not
    // before: values cannot be on screen earlier.
    const double readSent = ConnectWaitMs + double(f.queuedReads) * QueryInterval;
    // With no queued reads, 1000 + (200 - 2) = 1198 ms.
    const double budget = readSent + (QueryInterval - gap);
    const double limit = budget * (1.0 + ValuesTolerance);

    std::printf("Start-up (ms after start)\n");
    std::printf("  main window mapped          %8.1f\n", f.mappedMs);
    std::printf("  main window shown           %8.1f\n", f.shownMs);
    std::printf("  Return to the dialog's OK   %8.1f\n\n", f.keyMs);

    std::printf("Connect to the first real-time values (ms after Connect)\n");
    std::printf("  port opened                 %8.1f\n", f.openMs);
    std::printf("  first request               %8.1f   timeline %d (the wait after opening)\n",
                f.firstRequestMs, ConnectWaitMs);
    std::printf("  real-time read sent         %8.1f   timeline %.0f (+ %d queued reads x %d)\n",
                f.readSentMs, readSent, f.queuedReads, QueryInterval);
    // The measured send time plus the predicted time on the line; this line is not compared with
    // any goal.
    std::printf("  its answer complete         %8.1f   sent + %.1f ms on the line (request, "
                "turnaround, %d-byte answer)\n",
                f.readSentMs + wire, wire, bench::answerBytes(f.readRegisters));
    std::printf("  values on screen            %8.1f   sent + %.1f\n", f.valuesMs,
                f.valuesMs - f.readSentMs);
    // Zero means execute saw no request after the first read.
    if (f.nextRequestMs > 0)
        std::printf("  next request sent           %8.1f   (%d ms after the answer was judged)\n\n",
                    f.nextRequestMs, gap);
    else
        std::printf("  next request sent           none seen\n\n");

    // At least one exchange, so the per-exchange figures never divide by zero.
    const double exchanges = std::max(f.spanRequests, 1);
    std::printf("Polling the real-time page, QueryInterval %d ms\n", QueryInterval);
    std::printf("  span %.1f s, %d requests (%.2f/s), CPU %.3f s = %.2f %% of a core, "
                "%.2f ms per exchange\n",
                f.spanSeconds, f.spanRequests, f.spanRequests / f.spanSeconds, f.cpuSeconds,
                f.cpuPercent, f.cpuSeconds * 1000.0 / exchanges);
    if (f.spanWakes >= 0)
        std::printf("  main thread woke %ld times, %.1f per exchange\n", f.spanWakes,
                    f.spanWakes / exchanges);
    std::printf("\n");

    const bool shownMet = f.shownMs <= ShownGoalMs;
    // Only the values figure has a tolerance. The start-up and CPU goals are compared as they
    // stand.
    const bool valuesMet = f.valuesMs <= limit;
    const bool cpuMet = f.cpuPercent <= CpuGoalPercent;
    std::printf("  %-44s %10s   %-26s %s\n", "Goal", "measured", "limit", "");
    printGoal("start to main window shown", QStringLiteral("%1 ms").arg(f.shownMs, 0, 'f', 0),
              QStringLiteral("<= %1 ms").arg(ShownGoalMs), shownMet);
    printGoal("Connect to first real-time values on screen",
              QStringLiteral("%1 ms").arg(f.valuesMs, 0, 'f', 0),
              QStringLiteral("<= %1 ms (%2 + 5 %)").arg(limit, 0, 'f', 0).arg(budget, 0, 'f', 0),
              valuesMet);
    printGoal("CPU while polling, share of one core",
              QStringLiteral("%1 %").arg(f.cpuPercent, 0, 'f', 2),
              QStringLiteral("<= %1 %").arg(CpuGoalPercent), cpuMet);
    std::printf("\nThe values limit is the wait of %d ms after opening the port, one query "
                "interval for each of\nthe %d reads queued ahead of the page's first polling "
                "read, then that read's completion check,\n%d ms after it left (QueryInterval - "
                "%d ms silent interval; its answer was complete on the line\n%.1f ms after it "
                "left, but the timeline judges it at the check), and 5 %%.\n",
                ConnectWaitMs, f.queuedReads, QueryInterval - gap, gap, wire);
    std::printf("\nLoad average at the end %s (other work on the machine slows the start and adds "
                "CPU time).\n",
                qPrintable(loadAverage()));
    std::printf("\n%s\n",
                shownMet && valuesMet && cpuMet ? "All goals met." : "Not every goal is met.");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Start-up, connect and polling figures of a meter utility under an X server "
                       "(run it through bench/run-utility-bench.sh, which starts an Xvfb)."));
    parser.addHelpOption();
    const QCommandLineOption seconds(QStringLiteral("seconds"),
                                     QStringLiteral("Polling span for the CPU figure (30)."),
                                     QStringLiteral("s"), QStringLiteral("30"));
    const QCommandLineOption utility(QStringLiteral("utility"),
                                     QStringLiteral("The utility: Orvex7100 (against an Orvex "
                                                    "7103), Orvex7200 (an Orvex 7204) or "
                                                    "Orvex5100 (an Orvex 5103)."),
                                     QStringLiteral("name"), QStringLiteral("Orvex7100"));
    const QCommandLineOption program(QStringLiteral("program"),
                                     QStringLiteral("The utility's program (default: the "
                                                    "build's); its directory is copied and the "
                                                    "copy is run."),
                                     QStringLiteral("path"));
    const QCommandLineOption metersim(QStringLiteral("metersim"),
                                      QStringLiteral("The simulated meter."),
                                      QStringLiteral("path"), QStringLiteral(METERSIM_PATH));
    const QCommandLineOption snapshots(
        QStringLiteral("snapshots"),
        QStringLiteral("Save the window at each observed moment as PNG files in this folder."),
        QStringLiteral("dir"));
    const QCommandLineOption noWire(
        QStringLiteral("no-wire"),
        QStringLiteral("metersim answers at once, in one piece (no wire-time emulation)."));
    parser.addOptions({seconds, utility, program, metersim, snapshots, noWire});
    parser.process(app);

    Options options;
    // Text that is not a number converts to 0, which the check below rejects together with
    // negative values.
    options.seconds = parser.value(seconds).toDouble();
    options.utility = findUtility(parser.value(utility));
    if (!options.utility) {
        std::fprintf(stderr, "utility_bench: --utility wants Orvex7100, Orvex7200 or Orvex5100\n");
        return 2;
    }
    // Without --program, the profile's build path is used. Only its directory and file name
    // matter, since the copy is what runs.
    options.program = parser.isSet(program) ? parser.value(program)
                                            : QString::fromLatin1(options.utility->program);
    options.metersim = parser.value(metersim);
    options.snapshots = parser.value(snapshots);
    options.wire = !parser.isSet(noWire);
    if (options.seconds <= 0) {
        std::fprintf(stderr, "utility_bench: --seconds wants a positive number\n");
        return 2;
    }
    // Checked before anything starts, so a missing DISPLAY is reported plainly rather than as a
    // failed X connection.
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "utility_bench: needs an X server in DISPLAY; run "
                             "bench/run-utility-bench.sh, which starts an Xvfb\n");
        return 2;
    }
    // Checked here so that the run does not stop at Connect. execute looks the program up again
    // when it presses Return.
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        std::fprintf(stderr, "utility_bench: needs xdotool (bench/run-utility-bench.sh "
                             "installs it)\n");
        return 2;
    }

    std::printf("%s utility benchmark, %s\n", options.utility->name,
                qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)));
    std::printf("  %ld cores, load average %s, DISPLAY %s\n", sysconf(_SC_NPROCESSORS_ONLN),
                qPrintable(loadAverage()), qgetenv("DISPLAY").constData());
    std::printf("  program %s (run from a temporary copy of its directory)\n",
                qPrintable(options.program));
    std::printf("  metersim as %s, %s;\n  the utility on "
                "COM1 at %d baud, no parity, QueryInterval %d ms, address 1\n\n",
                options.utility->meterText,
                options.wire
                    ? qPrintable(QStringLiteral("%1 baud 8N1 wire-time emulation").arg(Baud))
                    : "no wire-time emulation",
                Baud, QueryInterval);
    printMethod(*options.utility, options.wire);
    // Flushed so that the header and method text reach the output before the run, which lasts the
    // polling span and more. xdotool writes to the same descriptor.
    std::fflush(stdout);

    Figures figures;
    QString error;
    Run run(options);
    if (!run.execute(figures, error)) {
        // Standard output is flushed before the error goes to standard error, so the two appear in
        // order when both go to one terminal.
        std::fflush(stdout);
        std::fprintf(stderr, "utility_bench: %s\n", qPrintable(error));
        return 1;
    }
    // Runs only after a complete measurement; a failed run exits with 1 and prints no report.
    printReport(figures, options.wire);
    return 0;
}
