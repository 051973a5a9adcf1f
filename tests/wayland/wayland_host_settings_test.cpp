// orlivane-wayland's messages and settings: one clock runs on each display
// (a second start says so in one line), the settings file sets the clock,
// and each command line it refuses or warns about gets one line of its
// own.
#include "wayland_host_support.h"

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One clock a display: a second start finds the first one's lock beside
// the socket, says so in one line and ends with 0, and the first one
// stays. A clock on another compositor runs beside it, and so does a start
// through a connection to that one handed over in WAYLAND_SOCKET, whatever
// WAYLAND_DISPLAY names. A lock that cannot be taken is said in a line,
// and the clock runs. A lock file that a killed clock left behind holds no
// one back.
TEST_F(WaylandHost, OneClockRunsOnEachDisplay) {
    HeadlessSway sway({"output HEADLESS-1 mode 320x240"});
    REQUIRE_SWAY(sway);
    HeadlessSway other({"output HEADLESS-1 mode 240x180"});
    REQUIRE_SWAY(other);
    const Picture frame = expectedFrame(320, 240, clockAt(10, 9, 36), true);
    const Picture otherFrame = expectedFrame(240, 180, clockAt(10, 9, 36), true);
    start(sway, {}, frozenAt);
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "first"));

    const Finished second = runToEnd({program}, sway.environment(), 5000);
    EXPECT_TRUE(second.ended);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_EQ(second.err, "orlivane-wayland: a clock is on " + sway.socketName() + " already (process " +
                              std::to_string(pid) + "); this start leaves it be\n");
    EXPECT_TRUE(running(pid)) << "the second start ended the first";

    std::vector<std::string> onOther = frozenClock(frozenAt);
    for (const std::string& entry : other.environment()) onOther.push_back(entry);
    const pid_t beside = startProcess({program}, onOther);
    EXPECT_TRUE(showsEventually(other, "HEADLESS-1", otherFrame, "other-display"));
    kill(beside, SIGTERM);
    int code = -1;
    EXPECT_TRUE(waitForExit(beside, 3000, &code));
    ASSERT_TRUE(goneEventually(other, "HEADLESS-1", otherFrame));

    // The descriptor stays open across the exec: the child's WAYLAND_SOCKET.
    const int connection = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = other.runtimeDir() + "/" + other.socketName();
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    ASSERT_EQ(connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> handedOver = frozenClock(frozenAt);
    for (const std::string& entry : sway.environment()) handedOver.push_back(entry);
    handedOver.push_back("WAYLAND_SOCKET=" + std::to_string(connection));
    const pid_t handed = startProcess({program}, handedOver);
    close(connection);
    EXPECT_TRUE(showsEventually(other, "HEADLESS-1", otherFrame, "handed-over"));
    EXPECT_TRUE(running(handed));
    stopProcess(handed);

    // Where no lock can be taken (here a folder in the file's place), the
    // clock runs all the same, and says that a second start will not see it.
    const std::string otherLock = other.runtimeDir() + "/orlivane-wayland." + other.socketName() + ".lock";
    ASSERT_EQ(unlink(otherLock.c_str()), 0);
    ASSERT_EQ(mkdir(otherLock.c_str(), 0700), 0);
    ASSERT_TRUE(goneEventually(other, "HEADLESS-1", otherFrame));
    ErrFile unlocked;
    const pid_t withoutLock = startProcess({program}, onOther, -1, unlocked.fd());
    EXPECT_TRUE(showsEventually(other, "HEADLESS-1", otherFrame, "without-a-lock"));
    EXPECT_TRUE(running(withoutLock));
    EXPECT_EQ(unlocked.text(), "orlivane-wayland: cannot lock " + otherLock +
                                   " (Is a directory): another start on this display will not see this clock\n");
    stopProcess(withoutLock);

    // A crash leaves the file, but no lock on it.
    stopProcess(pid);
    EXPECT_EQ(access((sway.runtimeDir() + "/orlivane-wayland." + sway.socketName() + ".lock").c_str(), F_OK), 0);
    ASSERT_TRUE(goneEventually(sway, "HEADLESS-1", frame));
    start(sway, {}, frozenAt);
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "after-a-crash"));
    EXPECT_TRUE(running(pid));
}

// The settings file gives the clock's settings here too, read by the same
// parser: a bad line is one warning naming the file and its line, and the
// default is drawn.
TEST_F(WaylandHost, TheSettingsFileSetsTheClock) {
    HeadlessSway sway({"output HEADLESS-1 mode 800x600"});
    REQUIRE_SWAY(sway);
    SettingsFolder config;
    ASSERT_TRUE(config.ready());
    const std::string file = config.write("xdg", "seconds = fullback\nmarkers-color = rgb:0/8/f\nlogo = picture\n");
    char errName[] = "/tmp/orlivane-wayland-errXXXXXX";
    const int errFd = mkstemp(errName);
    std::vector<std::string> argv = {program};
    std::vector<std::string> env = frozenClock(frozenAt);
    const std::vector<std::string> wayland = sway.environment();
    env.insert(env.end(), wayland.begin(), wayland.end());
    env.push_back("XDG_CONFIG_HOME=" + config.folder + "/xdg");
    pid = startProcess(argv, env, -1, errFd);
    close(errFd);
    SaverSettings settings{};
    setDefaultSettings(settings);
    settings.secondsMode = SecondsFullBack;
    settings.markersColor = 0x00FF8800;
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrameWith(settings, 800, 600, clockAt(10, 9, 36), true),
                                "settings-file"));
    EXPECT_EQ(readFile(errName),
              "orlivane-wayland: " + file + ":3: logo takes off, date or text, not 'picture'; the line of text stays text\n");
    unlink(errName);
}

// Without a compositor, with X windows, with the Windows switches and with
// options for X alone: each case its one line (or lines: the warnings,
// then the line that ends it), every one starting with the program's name.
// A failed connection names the socket libwayland tried, or WAYLAND_SOCKET.
TEST(WaylandHostCommandLine, EachRefusalAndWarningIsOneLineOfItsOwn) {
    char runtime[] = "/tmp/orlivane-nowayland-XXXXXX";
    ASSERT_NE(mkdtemp(runtime), nullptr);
    const std::string at = std::string("orlivane-wayland: cannot connect to a Wayland compositor at ") + runtime;
    const std::string noCompositor =
        at + "/orlivane-none (WAYLAND_DISPLAY='orlivane-none'): No such file or directory\n";
    const std::string xWindow =
        "orlivane-wayland: -window-id and /p name an X window, which Wayland has not (try -help)\n";
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> environment;  // over the runtime folder and WAYLAND_DISPLAY=orlivane-none
        int exitCode;
        std::string err;                // the whole of stderr, or how it starts with mentions
        std::vector<std::string> mentions;  // words its one line must hold, when err is only its start
        std::string outStart;
    } cases[] = {
        {{}, {}, 1, noCompositor, {}, ""},
        {{}, {"WAYLAND_DISPLAY"}, 1, at + "/wayland-0 (WAYLAND_DISPLAY is not set): No such file or directory\n", {},
         ""},
        {{}, {"WAYLAND_DISPLAY=/nowhere/wayland-5"}, 1,
         "orlivane-wayland: cannot connect to a Wayland compositor at /nowhere/wayland-5 "
         "(WAYLAND_DISPLAY='/nowhere/wayland-5'): No such file or directory\n", {}, ""},
        {{}, {"XDG_RUNTIME_DIR"}, 1,
         "orlivane-wayland: cannot connect to a Wayland compositor: WAYLAND_DISPLAY='orlivane-none' names a socket "
         "in XDG_RUNTIME_DIR, which is not set\n", {}, ""},
        {{}, {"XDG_RUNTIME_DIR=relative"}, 1,
         "orlivane-wayland: cannot connect to a Wayland compositor: WAYLAND_DISPLAY='orlivane-none' names a socket "
         "in XDG_RUNTIME_DIR, which is no absolute path\n", {}, ""},
        // WAYLAND_SOCKET comes before WAYLAND_DISPLAY.
        {{}, {"WAYLAND_SOCKET=x1"}, 1,
         "orlivane-wayland: cannot connect to a Wayland compositor: WAYLAND_SOCKET='x1' is no descriptor number\n", {},
         ""},
        {{}, {"WAYLAND_SOCKET=99"}, 1,
         "orlivane-wayland: cannot take the connection in WAYLAND_SOCKET='99': Bad file descriptor\n", {}, ""},
        {{}, {"WAYLAND_SOCKET=0"}, 1,
         "orlivane-wayland: no Wayland compositor answers on the connection in WAYLAND_SOCKET='0': Socket operation "
         "on non-socket\n", {}, ""},
        {{"-window-id", "0x2a"}, {}, 1, xWindow, {}, ""},
        {{"-window-id", "none"}, {}, 1, xWindow, {}, ""},
        {{"/p", "1234"}, {}, 1, xWindow, {}, ""},
        {{"/p"}, {}, 1, xWindow, {}, ""},
        {{"/p:1234"}, {}, 1, xWindow, {}, ""},
        {{"/p", "0x20"}, {}, 1, xWindow, {}, ""},
        // A bad option or value only warns: the saver goes on to look for
        // its compositor.
        {{"-bogus"}, {}, 1, "orlivane-wayland: ignoring the unknown option '-bogus'\n" + noCompositor, {}, ""},
        {{"-seconds", "sometimes"}, {}, 1,
         "orlivane-wayland: -seconds takes off, normal or fullback, not 'sometimes'; the second hand stays normal\n" +
             noCompositor, {}, ""},
        {{"-display", ":0", "-fps", "--geometry", "10x10", "-visual", "best", "-install", "-sync", "-mono", "-pair",
          "-delay", "5"},
         {}, 1,
         "orlivane-wayland: ignoring -display, -fps, --geometry, -visual, -install, -sync, -mono, -pair, -delay, "
         "which are for X displays and mean nothing on Wayland\n" + noCompositor, {}, ""},
        {{"-fps", "-window"}, {}, 1,
         "orlivane-wayland: ignoring -fps, which is for X displays and means nothing on Wayland\n" + noCompositor, {},
         ""},
        {{"/c"}, {}, 1, "orlivane-wayland: there is no settings dialog here", {"options", "orlivane.conf"}, ""},
        {{"/a"}, {}, 1, "orlivane-wayland: there is no screen-saver password here", {"swaylock"}, ""},
        {{"-help"}, {}, 0, "", {}, "usage: orlivane-wayland [-window]"},
        {{"-version"}, {}, 0, "", {}, "Orlivane "},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.arguments) trace += w + " ";
        for (const std::string& e : c.environment) trace += "[" + e + "] ";
        SCOPED_TRACE(trace);
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> env = {std::string("XDG_RUNTIME_DIR=") + runtime, "WAYLAND_DISPLAY=orlivane-none",
                                        "WAYLAND_SOCKET"};
        env.insert(env.end(), c.environment.begin(), c.environment.end());
        const Finished done = runToEnd(argv, env, 5000);
        ASSERT_TRUE(done.ended);
        EXPECT_EQ(done.exitCode, c.exitCode);
        if (c.mentions.empty()) {
            EXPECT_EQ(done.err, c.err);
        } else {
            EXPECT_EQ(done.err.compare(0, c.err.size(), c.err), 0) << done.err;
            EXPECT_EQ(std::count(done.err.begin(), done.err.end(), '\n'), 1) << done.err;
            for (const std::string& word : c.mentions) EXPECT_NE(done.err.find(word), std::string::npos) << word;
            EXPECT_EQ(done.err.find("xscreensaver"), std::string::npos) << "X11's settings named: " << done.err;
        }
        EXPECT_EQ(done.out.compare(0, c.outStart.size(), c.outStart), 0) << done.out;
    }

    // A name too long for a socket's address: libwayland says so in a line
    // of its own, which starts with the program's name too.
    const Finished tooLong = runToEnd({program},
                                      {std::string("XDG_RUNTIME_DIR=") + runtime,
                                       "WAYLAND_DISPLAY=" + std::string(120, 'w'), "WAYLAND_SOCKET"},
                                      5000);
    EXPECT_EQ(tooLong.exitCode, 1);
    EXPECT_EQ(std::count(tooLong.err.begin(), tooLong.err.end(), '\n'), 2) << tooLong.err;
    for (size_t line = 0; line < tooLong.err.size(); line = tooLong.err.find('\n', line) + 1)
        EXPECT_EQ(tooLong.err.compare(line, 18, "orlivane-wayland: "), 0) << tooLong.err.substr(line);
    EXPECT_NE(tooLong.err.find("): File name too long\n"), std::string::npos) << tooLong.err;
    rmdir(runtime);
}

}  // namespace
