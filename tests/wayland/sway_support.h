// A private headless sway for one test: its own runtime folder and
// configuration, the environment its clients connect with, swaymsg, and
// grim's screenshots of one output as pictures.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "test_support.h"

class HeadlessSway {
public:
    // configLines: sway configuration, e.g. "output HEADLESS-1 mode 1600x900".
    explicit HeadlessSway(const std::vector<std::string>& configLines);
    ~HeadlessSway();
    HeadlessSway(const HeadlessSway&) = delete;
    HeadlessSway& operator=(const HeadlessSway&) = delete;

    bool ready() const { return ready_; }
    // Why it is not ready, one line.
    const std::string& problem() const { return problem_; }
    pid_t pid() const { return pid_; }
    // XDG_RUNTIME_DIR, WAYLAND_DISPLAY and SWAYSOCK for a client.
    std::vector<std::string> environment() const;
    Finished swaymsg(const std::vector<std::string>& words) const;
    // The output's pixels (grim -t ppm); empty when grim failed.
    Picture screenshot(const std::string& output) const;
    // Ends sway (SIGTERM) and waits for it.
    void stop();
    const std::string& runtimeDir() const { return runtime_; }
    // Its Wayland socket's name in the runtime folder.
    const std::string& socketName() const { return socket_; }

private:
    bool ready_ = false;
    std::string problem_;
    pid_t pid_ = -1;
    std::string home_;
    std::string runtime_;
    std::string socket_;
    std::string swaySocket_;
};

// A PPM (P6, 8 bits) as a picture; empty when it is not one.
Picture readPpm(const std::string& path);
