// What the linux suite's tests share: a private X server per test, child
// processes with their output and a deadline, the program with a frozen
// clock, and pictures as plain pixel arrays.
#pragma once

#include <X11/Xlib.h>
#include <cairo.h>
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// --- pictures ------------------------------------------------------------------

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, row by row

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool empty() const { return pixels.empty(); }
};

Picture pictureOf(cairo_surface_t* image);
// An empty picture when the file cannot be read.
Picture loadPng(const std::string& path);
void savePng(const Picture& picture, const std::string& path);
// A part of a window's contents as the X server holds it, in the colours
// the window's visual and colormap show.
Picture windowPicture(Display* display, Window window, int x, int y, int width, int height);
Picture cropped(const Picture& picture, int x, int y, int width, int height);

inline int red(uint32_t p) { return (p >> 16) & 0xFF; }
inline int green(uint32_t p) { return (p >> 8) & 0xFF; }
inline int blue(uint32_t p) { return p & 0xFF; }

// --- a private X server ---------------------------------------------------------

// An Xvfb of the test's own on a display number it picks itself
// (-displayfd), with a connection the test keeps open. It never resets
// (-noreset), so that it does not centre the pointer between the test's
// clients, nor cut off the test's first connection when another client
// leaves. When it does not come up, its messages go to stderr.
class PrivateXServer {
public:
    // arguments: the server's screen arguments, e.g. {"-screen", "0",
    // "1280x720x24"}. The server is Xvfb, or Xephyr nested in the display
    // outer (Xephyr +xinerama gives a head per -screen, side by side, which
    // Xvfb's Xinerama does not: it puts every screen at the origin).
    explicit PrivateXServer(const std::vector<std::string>& arguments, const std::string& program = "Xvfb",
                            const std::string& outer = "");
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ready() const { return display != nullptr; }
    const std::string& name() const { return displayName; }
    Display* display = nullptr;

private:
    pid_t pid = -1;
    std::string displayName;
};

// --- child processes ----------------------------------------------------------

// Starts argv with the environment changed as given ("NAME=value" sets,
// "NAME" alone unsets); its output goes to the given file descriptors, or
// to /dev/null for -1.
pid_t startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                   int outFd = -1, int errFd = -1);
// True when the process ended within the time, with its exit code (128 +
// the signal when a signal ended it).
bool waitForExit(pid_t pid, int timeoutMs, int* exitCode);
// Ends a process that is still running (SIGKILL) and reaps it.
void stopProcess(pid_t pid);
bool running(pid_t pid);

struct Finished {
    bool ended;  // false: it was still running at the deadline and was stopped
    int exitCode;
    std::string out;
    std::string err;
};
Finished runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int timeoutMs);

// A number from the process's /proc/<pid>/status ("VmHWM" gives the peak
// memory in KiB); -1 when the process or the field is not there.
long long processStatusNumber(pid_t pid, const std::string& field);
// How often the process's main thread woke during the next ms
// milliseconds: each wait of its own (poll, a read, a sleep) that it went
// on from, as the kernel counts them (voluntary_ctxt_switches). A count
// for a test to bound, not a time; -1 when unknown.
long long wakeUpsDuring(pid_t pid, int ms);

// The environment that freezes the program's clock at a local time
// ("2026-03-04 10:09:36") with libfaketime; its monotonic clock, which the
// timer waits on, runs on. Empty when libfaketime is missing.
std::vector<std::string> frozenClock(const std::string& localTime);
// The same with the time read from a file on every call, so that a test can
// set the program's clock on or back while it runs (setClockFile).
std::vector<std::string> clockFromFile(const std::string& path);
bool setClockFile(const std::string& path, const std::string& localTime);
bool faketimeAvailable();

// --- settings files ------------------------------------------------------------

// A folder of a test's own for the programs' settings files, removed with
// it: write("xdg", ...) makes <folder>/xdg/orlivane/orlivane.conf, which
// the programs read with XDG_CONFIG_HOME=<folder>/xdg.
class SettingsFolder {
public:
    SettingsFolder();
    ~SettingsFolder();
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;
    bool ready() const { return !folder.empty(); }
    // The file's path.
    std::string write(const std::string& sub, const std::string& contents) const;
    std::string folder;
};

// --- waiting ------------------------------------------------------------------

// Polls until the condition holds or the time is up.
template <typename Condition>
bool eventually(int timeoutMs, Condition condition);
void sleepMs(int ms);
long long monotonicMs();

template <typename Condition>
bool eventually(int timeoutMs, Condition condition) {
    const long long end = monotonicMs() + timeoutMs;
    for (;;) {
        if (condition()) return true;
        if (monotonicMs() > end) return false;
        sleepMs(20);
    }
}

// A top-level window of the program's own, found by its WM_CLASS name
// "orlivane" under the root; None when there is none (yet).
Window findProgramWindow(Display* display);
