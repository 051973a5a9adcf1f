// orlivane-firstframe (native build): how long a program takes from its
// start to its first frame on the screen, timed from outside with public
// X calls only: from fork() until the pixel at (2, 2) of the watched window
// turns white (the dial's ground fills the whole frame), a number of runs,
// each printed, then the median.
//
//   orlivane-firstframe RUNS PROGRAM [ARGUMENTS...]
//
// An argument "{window}" is replaced by a 640 x 480 window the tool makes
// for each run (the program then draws into it, as with -window-id) and
// that window is watched; otherwise the root window is. The display is
// $DISPLAY; its root must not be white before the program draws.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

long long nowUs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000LL + t.tv_nsec / 1000;
}

bool whiteAt(Display* display, Window window) {
    XImage* image = XGetImage(display, window, 2, 2, 1, 1, AllPlanes, ZPixmap);
    if (!image) return false;
    const bool white = (XGetPixel(image, 0, 0) & 0xFFFFFFu) == 0xFFFFFFu;
    XDestroyImage(image);
    return white;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: orlivane-firstframe RUNS PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Display* display = XOpenDisplay(nullptr);
    if (!display || runs < 1) {
        std::fprintf(stderr, "orlivane-firstframe: no display, or no runs\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    std::vector<double> times;
    std::string command;
    for (int i = 2; i < argc; ++i) command += std::string(i > 2 ? " " : "") + argv[i];

    for (int run = 0; run < runs; ++run) {
        Window watched = root;
        std::vector<std::string> words(argv + 2, argv + argc);
        for (std::string& word : words) {
            if (word != "{window}") continue;
            if (watched == root) {
                watched = XCreateSimpleWindow(display, root, 0, 0, 640, 480, 0, 0, 0);
                XMapWindow(display, watched);
                XSync(display, False);
            }
            char number[32];
            std::snprintf(number, sizeof number, "0x%lx", static_cast<unsigned long>(watched));
            word = number;
        }
        if (whiteAt(display, watched)) {
            std::fprintf(stderr, "orlivane-firstframe: the watched pixel is white before the start\n");
            return 1;
        }
        const long long start = nowUs();
        const pid_t child = fork();
        if (child == 0) {
            std::vector<char*> args;
            for (std::string& w : words) args.push_back(w.data());
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
        long long shown = -1;
        while (nowUs() - start < 10000000LL) {
            if (whiteAt(display, watched)) {
                shown = nowUs();
                break;
            }
            usleep(500);
        }
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
        if (watched != root) XDestroyWindow(display, watched);
        XSync(display, False);
        if (shown < 0) {
            std::fprintf(stderr, "orlivane-firstframe: no frame within 10 s: %s\n", command.c_str());
            return 1;
        }
        const double ms = (shown - start) / 1000.0;
        times.push_back(ms);
        std::printf("run %d: %.1f ms\n", run + 1, ms);
        usleep(200000);  // the server settles between runs
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    std::printf("median %.1f ms to the first frame (%d runs): %s\n", sorted[sorted.size() / 2], runs, command.c_str());
    XCloseDisplay(display);
    return 0;
}
