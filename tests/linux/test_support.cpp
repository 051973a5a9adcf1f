/*
 * Drives the programs under test from outside and turns what they show into values a test can
 * compare. Pictures from cairo surfaces, PNG files and X windows all end as the same rows of
 * 24-bit colours. Programs start through fork and exec with a changed environment, are polled
 * against a monotonic deadline and are killed when it passes; the helpers for settings folders run
 * their shell tools the same way. The clock helpers only build environment entries, which take
 * effect when they are handed to a process start. A process that has been waited for is reaped, so
 * its exit status can be collected once.
 */
#include "test_support.h"

#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

namespace {

const char* const faketimeLibraries[] = {
    "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
    "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1",
    "/usr/lib/faketime/libfaketime.so.1",
};

// The first readable candidate wins. An empty string means none was found, which the clock helpers
// turn into an empty environment and faketimeAvailable() into false.
std::string faketimeLibrary() {
    for (const char* path : faketimeLibraries)
        if (access(path, R_OK) == 0) return path;
    return "";
}

// The programs the tests start read the user's settings file (under
// XDG_CONFIG_HOME, else ~/.config): they find none unless a test names
// one, whatever the user running the tests keeps there. Set for the test
// process itself before any font is looked up, so that fontconfig, which
// reads the user's configuration from there too, finds the same fonts for
// the pictures a test expects as for the programs it starts.
[[maybe_unused]] const bool noUserConfiguration = setenv("XDG_CONFIG_HOME", "/nonexistent/orlivane-tests", 1) == 0;

// Reads from the descriptor's current offset up to the end of the file or the first error, so a
// file that was just written has to be rewound first.
std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    return text;
}

}  // namespace

// --- pictures ------------------------------------------------------------------

Picture pictureOf(cairo_surface_t* image) {
    Picture picture;
    if (!image || cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return picture;
    // Cairo may still hold drawing back; the pixel memory is complete only after the flush.
    cairo_surface_flush(image);
    picture.width = cairo_image_surface_get_width(image);
    picture.height = cairo_image_surface_get_height(image);
    // A row in memory may be longer than width * 4 bytes, so rows are found by the stride and
    // copied into an array without padding.
    const int stride = cairo_image_surface_get_stride(image);
    const unsigned char* data = cairo_image_surface_get_data(image);
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
        // The top byte is alpha or unused, depending on the surface's format. Without it, equal
        // colours compare equal whichever source they came from.
        for (int x = 0; x < picture.width; ++x) picture.pixels[static_cast<size_t>(y) * picture.width + x] = row[x] & 0xFFFFFFu;
    }
    return picture;
}

Picture loadPng(const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo hands back a surface in an error state, not null. pictureOf() answers that
    // with an empty picture, and the surface is still destroyed here.
    Picture picture = pictureOf(image);
    cairo_surface_destroy(image);
    return picture;
}

void savePng(const Picture& picture, const std::string& path) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, picture.width, picture.height);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(data + static_cast<size_t>(y) * stride, &picture.pixels[static_cast<size_t>(y) * picture.width],
                    static_cast<size_t>(picture.width) * 4);
    // Cairo has to be told that the pixels were changed behind its back before it reads them for
    // the PNG.
    cairo_surface_mark_dirty(image);
    cairo_surface_write_to_png(image, path.c_str());
    cairo_surface_destroy(image);
}

namespace {

// A channel of a TrueColor pixel as its colormap's ramp shows it, in 8 bits.
uint32_t channelOf(unsigned long pixel, unsigned long mask) {
    // Without a set bit in the mask the search for the shift would never end, and the division
    // below would be by zero.
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    // Scales to 16 bits first and then keeps the high byte. With mask 0xF800 the shift is 11 and
    // top is 31: a channel value of 16 gives 16 * 65535 / 31 = 33824, then 132; 31 gives 255.
    return static_cast<uint32_t>((((pixel & mask) >> shift) * 65535 / top) >> 8);
}

// The colours of the pixels of any other visual, from the window's colormap.
std::vector<uint32_t> coloursFromColormap(Display* display, Colormap colormap, const std::vector<unsigned long>& pixels) {
    // Keyed by pixel value, so that each distinct value is looked up once however many pixels
    // share it.
    std::map<unsigned long, uint32_t> colours;
    for (unsigned long p : pixels) colours.emplace(p, 0);
    std::vector<XColor> cells;
    for (const auto& entry : colours) {
        XColor cell{};
        cell.pixel = entry.first;
        cells.push_back(cell);
    }
    // Batches keep one request's size bounded: 5000 cells go as 4096 and then 904.
    for (size_t from = 0; from < cells.size(); from += 4096)
        XQueryColors(display, colormap, cells.data() + from, static_cast<int>(std::min<size_t>(4096, cells.size() - from)));
    for (const XColor& cell : cells)
        colours[cell.pixel] = (static_cast<uint32_t>(cell.red >> 8) << 16) | (static_cast<uint32_t>(cell.green >> 8) << 8) |
                              (cell.blue >> 8);
    std::vector<uint32_t> shown;
    shown.reserve(pixels.size());
    for (unsigned long p : pixels) shown.push_back(colours[p]);
    return shown;
}

}  // namespace

Picture windowPicture(Display* display, Window window, int x, int y, int width, int height) {
    Picture picture;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) return picture;
    // For a window, XGetImage needs it viewable and the rectangle within its bounds; otherwise the
    // server answers with a BadMatch error.
    XImage* image = XGetImage(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (!image) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    const Visual* visual = attributes.visual;
    const bool trueColour = visual->c_class == TrueColor;
    // With these masks the pixel value already is 0x00RRGGBB, so the scaling per channel can be
    // skipped.
    const bool eightBitsEach = trueColour && visual->red_mask == 0xFF0000 && visual->green_mask == 0xFF00 &&
                               visual->blue_mask == 0xFF;
    // Filled only for visuals other than TrueColor, in the same row order as picture.pixels, so
    // that the looked-up colours can replace that array whole.
    std::vector<unsigned long> cells;
    for (int j = 0; j < height; ++j) {
        for (int i = 0; i < width; ++i) {
            const unsigned long p = XGetPixel(image, i, j);
            uint32_t& colour = picture.pixels[static_cast<size_t>(j) * width + i];
            if (eightBitsEach)
                colour = static_cast<uint32_t>(p) & 0xFFFFFFu;
            else if (trueColour)
                colour = (channelOf(p, visual->red_mask) << 16) | (channelOf(p, visual->green_mask) << 8) |
                         channelOf(p, visual->blue_mask);
            else
                cells.push_back(p);
        }
    }
    XDestroyImage(image);
    if (!trueColour) picture.pixels = coloursFromColormap(display, attributes.colormap, cells);
    return picture;
}

// The rectangle must lie inside the picture, since at() does not check its coordinates.
Picture cropped(const Picture& picture, int x, int y, int width, int height) {
    Picture part;
    part.width = width;
    part.height = height;
    part.pixels.resize(static_cast<size_t>(width) * height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) part.pixels[static_cast<size_t>(j) * width + i] = picture.at(x + i, y + j);
    return part;
}

// --- a private X server ---------------------------------------------------------

PrivateXServer::PrivateXServer(const std::vector<std::string>& arguments, const std::string& program,
                               const std::string& outer) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return;
    // The server's messages go to a file of its own, read when it does not
    // come up; the name goes at once, the open file stays.
    char logName[] = "/tmp/orlivane-xserver-logXXXXXX";
    const int logFd = mkstemp(logName);
    if (logFd >= 0) unlink(logName);
    // -noreset: a server resets whenever its last client leaves, and cuts
    // off any client whose connection it accepted in that moment. Before
    // the test's own connection is open, a client of some other test may
    // come and go (the display numbers are everyone's), and the test's
    // XOpenDisplay then fails.
    std::vector<std::string> argv = {program, "-displayfd", std::to_string(pipeFds[1]), "-nolisten", "tcp",
                                     "-noreset"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The child inherits the pipe's write end under the number passed to -displayfd, so that end
    // must stay open across exec.
    pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        if (!outer.empty()) setenv("DISPLAY", outer.c_str(), 1);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(logFd >= 0 ? logFd : devNull, 2);
        std::vector<char*> args;
        for (std::string& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Reached only when exec failed. _exit skips the exit handlers and stdio buffers copied
        // from the test process; the pipe closes with the child, so the parent reads no number.
        _exit(127);
    }
    // While the parent held its own copy of the write end, the read below would not see the end of
    // the pipe if the server died without writing.
    close(pipeFds[1]);
    // The server writes its number once it accepts clients.
    std::string number;
    char c = 0;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n') number += c;
    close(pipeFds[0]);
    if (!number.empty()) {
        displayName = ":" + number;
        display = XOpenDisplay(displayName.c_str());
    }
    if (!display) {
        std::string log;
        // The server wrote through the same open file, which shares its offset with this
        // descriptor, so reading has to go back to the start.
        if (logFd >= 0 && lseek(logFd, 0, SEEK_SET) == 0) log = readAll(logFd);
        std::fprintf(stderr, "%s %s; its messages:\n%s\n", program.c_str(),
                     number.empty() ? "wrote no display number" : ("on " + displayName + " took no client").c_str(),
                     log.empty() ? "(none)" : log.c_str());
    }
    if (logFd >= 0) close(logFd);
}

// The connection closes before its server is told to end. The server gets three seconds after
// SIGTERM, then SIGKILL; without a started child, pid is not positive and nothing is signalled.
PrivateXServer::~PrivateXServer() {
    if (display) XCloseDisplay(display);
    if (pid > 0) {
        kill(pid, SIGTERM);
        int status = 0;
        if (!waitForExit(pid, 3000, &status)) stopProcess(pid);
    }
}

// --- child processes ----------------------------------------------------------

pid_t startProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int outFd,
                   int errFd) {
    const pid_t child = fork();
    // The parent leaves here, with -1 if fork failed. Everything below runs in the child, which
    // ends in exec or _exit and never returns to the caller.
    if (child != 0) return child;
    for (const std::string& entry : environment) {
        // Only the first '=' splits the entry, so a value may contain more of them: "A=b=c" sets A
        // to "b=c".
        const size_t equals = entry.find('=');
        if (equals == std::string::npos) unsetenv(entry.c_str());
        else setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
    }
    const int devNull = open("/dev/null", O_RDWR);
    dup2(devNull, 0);
    dup2(outFd >= 0 ? outFd : devNull, 1);
    dup2(errFd >= 0 ? errFd : devNull, 2);
    std::vector<std::string> copy = argv;
    std::vector<char*> args;
    for (std::string& a : copy) args.push_back(a.data());
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
}

// Polls every 5 ms without blocking. True also means that the child has been reaped; on false,
// exitCode is left as it was. A child ended by SIGTERM (15) gives 143.
bool waitForExit(pid_t pid, int timeoutMs, int* exitCode) {
    const long long end = monotonicMs() + timeoutMs;
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        if (done < 0) return false;
        // Checked after waitpid, so that even a timeout of 0 looks at the process once.
        if (monotonicMs() > end) return false;
        sleepMs(5);
    }
}

void stopProcess(pid_t pid) {
    // kill() takes 0 as the caller's own process group and -1 as every process it may signal, so a
    // pid from a failed start must not get through.
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// Zero from waitpid means the child exists and has not ended. If it has ended, this call reaps it
// and drops its status, so a later waitForExit() cannot report the exit code.
bool running(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

Finished runToEnd(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int timeoutMs) {
    // Output into files, so that a chatty child never blocks on a pipe.
    char outName[] = "/tmp/orlivane-test-outXXXXXX";
    char errName[] = "/tmp/orlivane-test-errXXXXXX";
    const int outFd = mkstemp(outName);
    const int errFd = mkstemp(errName);
    const pid_t pid = startProcess(argv, environment, outFd, errFd);
    Finished result{false, -1, "", ""};
    result.ended = waitForExit(pid, timeoutMs, &result.exitCode);
    // The exit code then stays -1, and whatever the child had written by now is still returned.
    if (!result.ended) stopProcess(pid);
    // The child moved the offset it shares with these descriptors to the end of its output.
    lseek(outFd, 0, SEEK_SET);
    lseek(errFd, 0, SEEK_SET);
    result.out = readAll(outFd);
    result.err = readAll(errFd);
    close(outFd);
    close(errFd);
    unlink(outName);
    unlink(errName);
    return result;
}

long long processStatusNumber(pid_t pid, const std::string& field) {
    FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!status) return -1;
    long long value = -1;
    // The colon makes the whole field name match, not just its beginning.
    const std::string name = field + ":";
    char line[256];
    while (std::fgets(line, sizeof line, status)) {
        if (std::strncmp(line, name.c_str(), name.size()) != 0) continue;
        if (std::sscanf(line + name.size(), "%lld", &value) != 1) value = -1;
        break;
    }
    std::fclose(status);
    return value;
}

long long wakeUpsDuring(pid_t pid, int ms) {
    const long long before = processStatusNumber(pid, "voluntary_ctxt_switches");
    sleepMs(ms);
    const long long after = processStatusNumber(pid, "voluntary_ctxt_switches");
    // Both counts are running totals since the process started, so 120 before and 127 after give
    // 7.
    return before < 0 || after < 0 ? -1 : after - before;
}

bool faketimeAvailable() { return !faketimeLibrary().empty(); }

// --- settings files ------------------------------------------------------------

SettingsFolder::SettingsFolder() {
    char name[] = "/tmp/orlivane-test-configXXXXXX";
    // mkdtemp fills in the X's in place. If it fails, folder stays empty, ready() is false and the
    // destructor removes nothing.
    if (mkdtemp(name)) folder = name;
}

SettingsFolder::~SettingsFolder() {
    if (!folder.empty()) runToEnd({"rm", "-rf", folder}, {}, 5000);
}

std::string SettingsFolder::write(const std::string& sub, const std::string& contents) const {
    const std::string dir = folder + "/" + sub + "/orlivane";
    runToEnd({"mkdir", "-p", dir}, {}, 5000);
    const std::string path = dir + "/orlivane.conf";
    // Opening with "wb" drops earlier contents, so a second write to the same sub replaces the
    // settings.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file) {
        std::fwrite(contents.data(), 1, contents.size(), file);
        std::fclose(file);
    }
    return path;
}

std::vector<std::string> frozenClock(const std::string& localTime) {
    const std::string library = faketimeLibrary();
    if (library.empty()) return {};
    // These entries are in the form startProcess() takes. With TZ=UTC the program's local time is
    // the given time, whatever zone the machine is set to.
    return {"LD_PRELOAD=" + library, "FAKETIME=" + localTime, "DONT_FAKE_MONOTONIC=1", "TZ=UTC"};
}

std::vector<std::string> clockFromFile(const std::string& path) {
    const std::string library = faketimeLibrary();
    if (library.empty()) return {};
    // FAKETIME itself would win over the file.
    return {"LD_PRELOAD=" + library, "FAKETIME", "FAKETIME_TIMESTAMP_FILE=" + path, "FAKETIME_NO_CACHE=1",
            "DONT_FAKE_MONOTONIC=1", "TZ=UTC"};
}

bool setClockFile(const std::string& path, const std::string& localTime) {
    // Whole or not at all: the program may read the file at any moment.
    const std::string part = path + ".part";
    FILE* file = std::fopen(part.c_str(), "w");
    if (!file) return false;
    const bool written = std::fprintf(file, "%s\n", localTime.c_str()) > 0;
    // Buffered text may reach the file only in fclose, so its result counts too. It comes first in
    // the condition so that the file is closed even when the print failed.
    if (std::fclose(file) != 0 || !written) return false;
    return std::rename(part.c_str(), path.c_str()) == 0;
}

// --- waiting ------------------------------------------------------------------

void sleepMs(int ms) {
    // 1500 ms become 1 s and 500000000 ns; the nanosecond part has to stay below one second.
    timespec pause{ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

// Changes to the wall clock do not move this one, so deadlines built on it hold.
long long monotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

Window findProgramWindow(Display* display) {
    Window root = DefaultRootWindow(display), parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = None;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return None;
    // Only direct children of the root are looked at, and the first match ends the search. A
    // matching window that is not yet viewable is passed over, so callers can poll until it is
    // shown.
    for (unsigned int i = 0; i < count && found == None; ++i) {
        XClassHint hint{};
        if (XGetClassHint(display, children[i], &hint)) {
            if (hint.res_name && std::strcmp(hint.res_name, "orlivane") == 0) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
                    found = children[i];
            }
            // Xlib allocates both strings for the caller, so they are freed for each window that
            // has a hint, matching or not.
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
    }
    if (children) XFree(children);
    return found;
}
