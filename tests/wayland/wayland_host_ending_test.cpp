// What ends orlivane-wayland and what does not: SIGTERM, SIGINT and SIGHUP
// end it cleanly; the swayidle lines the usage, the manual page and the
// README show let the locker come while the clock runs; a key ends it
// (only q or Escape the window), so do a move of more than ten pixels and
// a button, not the wheel; a second seat's keys, buttons and moves end it
// as the first one's do, and a seat that goes does not; swayidle starts
// and ends it; the compositor's end ends it with 1 and one line.
#include "wayland_host_support.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// swayidle's resume sends SIGTERM, Ctrl+C SIGINT, a closed terminal
// SIGHUP: each ends the saver cleanly, with 0 and not a line.
TEST_F(WaylandHost, SigtermSigintAndSighupEndItWithZeroAndNoLine) {
    HeadlessSway sway({"output HEADLESS-1 mode 320x240"});
    REQUIRE_SWAY(sway);
    const Picture frame = expectedFrame(320, 240, clockAt(10, 9, 36), true);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // The clock before is gone from the screen: this one is shown.
        ASSERT_TRUE(goneEventually(sway, "HEADLESS-1", frame));
        ErrFile err;
        start(sway, {}, frozenAt, err.fd());
        ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "before-signal"));
        kill(pid, signal);
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "still running";
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(err.text(), "");
        if (running(pid)) stopProcess(pid);
    }
}

// The command from "swayidle -w \" to the end of the lines it continues
// with a backslash, as one line.
std::string swayidleCommand(const std::string& text) {
    size_t at = text.find("swayidle -w \\\n");
    if (at == std::string::npos) return "";
    std::string command;
    for (;;) {
        const size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        const bool continued = !line.empty() && line.back() == '\\';
        if (continued) line.pop_back();
        command += line;
        if (!continued || end == std::string::npos) return command;
        at = end + 1;
    }
}

bool replaceOnce(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    if (at == std::string::npos) return false;
    text.replace(at, from.size(), to);
    return true;
}

// The swayidle line of the usage, of the manual page and of the README,
// run as written, with the clock's timeout at 1 second and the locker's at
// 2, and a file made in the locker's place: swayidle -w waits for each
// command, so the clock's must end at once, and the locker then comes
// while the clock is on the screen. The three run side by side, each on a
// compositor of its own.
TEST_F(WaylandHost, TheSwayidleLinesShownLetTheLockerComeWhileTheClockRuns) {
    const Finished usage = runToEnd({program, "-help"}, {}, 5000);
    const Finished page =
        runToEnd({"groff", "-man", "-Tascii", "-P-cbou", ORLIVANE_SOURCE_DIR "/resources/man/orlivane.6"}, {}, 5000);
    ASSERT_EQ(page.exitCode, 0) << "groff cannot render the manual page";
    const struct {
        const char* where;
        std::string text;
    } sources[] = {
        {"the usage", usage.out},
        {"the manual page", page.out},
        {"the README", readFile(ORLIVANE_SOURCE_DIR "/README.md")},
    };
    char bin[] = "/tmp/orlivane-wayland-binXXXXXX";
    ASSERT_NE(mkdtemp(bin), nullptr);
    ASSERT_EQ(symlink(program.c_str(), (std::string(bin) + "/orlivane-wayland").c_str()), 0);
    struct Run {
        std::unique_ptr<HeadlessSway> sway;
        pid_t idle = -1;
        std::string marker;
    };
    std::vector<Run> runs;
    for (const auto& source : sources) {
        SCOPED_TRACE(source.where);
        std::string command = swayidleCommand(source.text);
        ASSERT_FALSE(command.empty()) << "no swayidle -w line";
        Run run;
        run.sway = std::make_unique<HeadlessSway>(std::vector<std::string>{"output HEADLESS-1 mode 320x240"});
        REQUIRE_SWAY(*run.sway);
        run.marker = run.sway->runtimeDir() + "/locked";
        ASSERT_TRUE(replaceOnce(command, "timeout 300 ", "timeout 1 ")) << command;
        ASSERT_TRUE(replaceOnce(command, "timeout 600 'swaylock -f'", "timeout 2 'touch " + run.marker + "'"))
            << "no locker beside the clock: " << command;
        std::vector<std::string> env = run.sway->environment();
        env.push_back("PATH=" + std::string(bin) + ":/usr/bin:/bin");
        run.idle = startProcess({"sh", "-c", "exec " + command}, env);
        runs.push_back(std::move(run));
    }
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(sources[i].where);
        Run& run = runs[i];
        EXPECT_TRUE(eventually(4000, [&] { return access(run.marker.c_str(), F_OK) == 0; }))
            << "the locker's timeout did not come";
        const pid_t clock = std::atoi(readFile(run.sway->runtimeDir() + "/orlivane.pid").c_str());
        EXPECT_GT(clock, 0) << "no pid of the clock";
        EXPECT_TRUE(clock > 0 && alive(clock)) << "the clock did not run until the locker came";
        if (clock > 0) kill(clock, SIGTERM);
        stopProcess(run.idle);
    }
    std::error_code ignored;
    std::filesystem::remove_all(bin, ignored);
}

TEST_F(WaylandHost, AKeyEndsTheSaverButOnlyQOrEscapeEndTheWindow) {
    HeadlessSway sway({"output HEADLESS-1 mode 1280x720", "default_border none"});
    REQUIRE_SWAY(sway);
    start(sway, {}, frozenAt);
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1280, 720, clockAt(10, 9, 36), true), "saver"));
    ASSERT_EQ(runToEnd({"wtype", "-s", "300", "x"}, sway.environment(), 5000).exitCode, 0);
    int exitCode = -1;
    EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "a key did not end the saver";
    EXPECT_EQ(exitCode, 0);

    // -window: an ordinary window, here tiled over the whole output; other
    // keys leave it alone.
    const std::vector<std::vector<std::string>> closingKeys = {{"q"}, {"-k", "Escape"}};
    for (const std::vector<std::string>& key : closingKeys) {
        SCOPED_TRACE(key.back());
        start(sway, {"-window"}, frozenAt);
        EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1280, 720, clockAt(10, 9, 36), true), "window"));
        ASSERT_EQ(runToEnd({"wtype", "-s", "300", "x"}, sway.environment(), 5000).exitCode, 0);
        sleepMs(300);
        EXPECT_TRUE(running(pid)) << "x ended the window";
        std::vector<std::string> argv = {"wtype", "-s", "300"};
        argv.insert(argv.end(), key.begin(), key.end());
        ASSERT_EQ(runToEnd(argv, sway.environment(), 5000).exitCode, 0);
        exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "the key did not end the window";
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    }
}

// Pointer moves of up to 10 pixels on each axis, a slow drift (two moves
// of 6 pixels 1.2 s apart: the minute of drift is the core test's), the
// wheel and the extra buttons leave the saver; a move of 11 pixels from
// where the pointer stayed for a second, a hand's movement in steps of 3
// pixels, or one of the three buttons ends it with 0.
TEST_F(WaylandHost, AMoveOfMoreThanTenPixelsOrAButtonEndsTheSaverTheWheelDoesNot) {
    HeadlessSway sway({"output HEADLESS-1 mode 1280x720"});
    REQUIRE_SWAY(sway);
    const std::string pointer = ORLIVANE_VIRTUAL_POINTER;
    // A hand moving the mouse 300 x 200 pixels in 0.8 s, reported as a
    // mouse does, in steps of 3 x 2 pixels.
    std::vector<std::string> hand;
    for (int i = 1; i <= 100; ++i)
        hand.insert(hand.end(), {"at", std::to_string(601 + 3 * i), std::to_string(300 + 2 * i), "1280", "720", "sleep", "8"});
    struct Case {
        const char* what;
        std::vector<std::string> harmless;  // after the pointer came onto the clock at (601, 300)
        std::vector<std::string> ending;
        int harmlessMs;  // how long the harmless part takes
    } cases[] = {
        {"11 pixels right after a slow drift",
         {"at", "607", "300", "1280", "720", "sleep", "1200", "at", "613", "300", "1280", "720"},
         {"at", "624", "300", "1280", "720"}, 1200},
        {"a hand: 300 x 200 pixels in 0.8 s in 3 x 2-pixel steps", {}, hand, 0},
        {"11 pixels up", {"at", "600", "290", "1280", "720"}, {"at", "600", "279", "1280", "720"}, 0},
        {"left button", {}, {"button", "272"}, 0},
        {"middle button after the wheel and the side button", {"wheel", "sleep", "100", "button", "275"},
         {"button", "274"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One device throughout, there before the saver, so that the
        // pointer waits where the saver appears: the moves count from
        // there (a new device would enter the clock afresh).
        const std::string started = sway.runtimeDir() + "/started";
        const std::string go = sway.runtimeDir() + "/go";
        unlink(started.c_str());
        unlink(go.c_str());
        std::vector<std::string> argv = {pointer, "at", "600", "300", "1280", "720", "until", started,
                                         "at", "601", "300", "1280", "720", "sleep", "200"};
        argv.insert(argv.end(), c.harmless.begin(), c.harmless.end());
        argv.insert(argv.end(), {"sleep", "300", "until", go});
        argv.insert(argv.end(), c.ending.begin(), c.ending.end());
        const pid_t tool = startProcess(argv, sway.environment());
        sleepMs(300);
        start(sway, {}, frozenAt);
        ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1280, 720, clockAt(10, 9, 36), true), "pointer"));
        std::ofstream{started};
        sleepMs(1200 + c.harmlessMs);
        EXPECT_TRUE(running(pid)) << "ended before the ending step";
        std::ofstream{go};
        int toolExit = -1;
        EXPECT_TRUE(waitForExit(tool, 5000, &toolExit));
        EXPECT_EQ(toolExit, 0);
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "did not end";
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    }
}

// sway offers a second seat once a command names it: a keyboard, a pointer
// and a cursor of its own, which wtype and the virtual pointer with
// -last-seat use (both take the seat announced last). Its buttons, its
// moves and its keys end the saver as the first seat's do, its pointer
// counted from where it is, not from where the first seat's is; in
// -window they leave the window, and its q closes it. A reload of sway's
// configuration, which does not name the seat, takes the seat away while
// the clock runs, with a device on it (sway 1.7 destroys the seat's
// objects before it says the seat went): the clock runs on and says
// nothing, and a seat that comes then is heard. (sway 1.7 gives a seat that
// comes no focus on the surfaces there already: its key reaches the clock
// of an output that comes after it.)
TEST_F(WaylandHost, EverySeatsButtonsMovesAndKeysEndTheSaverAsTheFirstSeatsDo) {
    HeadlessSway sway({"output HEADLESS-1 mode 640x480", "default_border none"});
    REQUIRE_SWAY(sway);
    const auto addSecondSeat = [&] { return sway.swaymsg({"seat", "seat1", "hide_cursor", "0"}).exitCode == 0; };
    ASSERT_TRUE(addSecondSeat());
    const Picture frame = expectedFrame(640, 480, clockAt(10, 9, 36), true);
    const std::string folder = sway.runtimeDir();
    const std::string go = folder + "/go";
    const std::string end = folder + "/end";
    // A virtual pointer on the first seat or the second, with its steps.
    const auto pointerOn = [&](bool second, std::vector<std::string> steps) {
        std::vector<std::string> argv = {ORLIVANE_VIRTUAL_POINTER};
        if (second) argv.push_back("-last-seat");
        argv.insert(argv.end(), steps.begin(), steps.end());
        return startProcess(argv, sway.environment());
    };
    const auto toolDone = [](pid_t tool) {
        int toolExit = -1;
        EXPECT_TRUE(waitForExit(tool, 5000, &toolExit));
        EXPECT_EQ(toolExit, 0);
    };
    const auto endsWithZero = [&](const char* what) {
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << what << " did not end it";
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    };
    // Each start waits for the clock before it to leave the screen, and
    // for the pointers to be placed: a surface mapped under a pointer gets
    // it where it is, from where its moves count. In the saver no seat's
    // cursor may stay over the clock.
    const auto startShown = [&](const std::vector<std::string>& arguments, const std::vector<std::string>& placed,
                                int errFd = -1) {
        for (const std::string& file : placed)
            ASSERT_TRUE(eventually(5000, [&] { return access(file.c_str(), F_OK) == 0; })) << "no pointer placed";
        ASSERT_TRUE(goneEventually(sway, "HEADLESS-1", frame));
        start(sway, arguments, frozenAt, errFd);
        EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", frame, "seats"));
    };
    const auto clear = [&] {
        unlink(go.c_str());
        unlink(end.c_str());
    };

    {
        SCOPED_TRACE("both seats' pointers move a little, then the second seat's left button");
        const pid_t first = pointerOn(false, {"at", "100", "100", "640", "480", "touch", folder + "/placed-a", "until",
                                              go, "at", "104", "103", "640", "480"});
        const pid_t second = pointerOn(true, {"at", "500", "300", "640", "480", "touch", folder + "/placed-b", "until",
                                              go, "at", "496", "304", "640", "480", "until", end, "button", "272"});
        ASSERT_NO_FATAL_FAILURE(startShown({}, {folder + "/placed-a", folder + "/placed-b"}));
        std::ofstream{go};
        toolDone(first);
        sleepMs(200);
        EXPECT_TRUE(running(pid)) << "a move of 4 pixels ended it: counted from the other seat's pointer";
        std::ofstream{end};
        endsWithZero("the second seat's button");
        toolDone(second);
    }
    clear();

    {
        SCOPED_TRACE("the second seat's pointer moves 11 pixels");
        const pid_t second = pointerOn(true, {"at", "300", "200", "640", "480", "touch", folder + "/placed-c", "until",
                                              go, "at", "311", "200", "640", "480"});
        ASSERT_NO_FATAL_FAILURE(startShown({}, {folder + "/placed-c"}));
        std::ofstream{go};
        toolDone(second);
        endsWithZero("the second seat's move");
    }
    clear();

    {
        SCOPED_TRACE("-window: the second seat's move, buttons and x, then its q");
        ASSERT_NO_FATAL_FAILURE(startShown({"-window"}, {}));
        toolDone(pointerOn(true, {"at", "300", "200", "640", "480", "sleep", "50", "at", "360", "260", "640", "480",
                                  "button", "272", "button", "273", "button", "274"}));
        ASSERT_EQ(runToEnd({"wtype", "-s", "300", "x"}, sway.environment(), 5000).exitCode, 0);
        sleepMs(200);
        EXPECT_TRUE(running(pid)) << "the second seat's pointer or x ended the window";
        ASSERT_EQ(runToEnd({"wtype", "-s", "300", "q"}, sway.environment(), 5000).exitCode, 0);
        endsWithZero("the second seat's q");
    }

    {
        SCOPED_TRACE("the second seat goes with its pointer; a seat comes, and its key");
        ErrFile err;
        const pid_t second = pointerOn(true, {"at", "300", "200", "640", "480", "touch", folder + "/placed-d", "until",
                                              end});
        ASSERT_NO_FATAL_FAILURE(startShown({}, {folder + "/placed-d"}, err.fd()));
        ASSERT_EQ(sway.swaymsg({"reload"}).exitCode, 0);
        EXPECT_EQ(sway.swaymsg({"-t", "get_seats"}).out.find("\"seat1\""), std::string::npos)
            << "the reload left the second seat";
        sleepMs(200);
        EXPECT_TRUE(running(pid)) << "the second seat's going ended it";
        std::ofstream{end};
        toolDone(second);
        ASSERT_TRUE(addSecondSeat());
        ASSERT_EQ(sway.swaymsg({"create_output"}).exitCode, 0);
        ASSERT_EQ(runToEnd({"wtype", "-s", "300", "x"}, sway.environment(), 5000).exitCode, 0);
        endsWithZero("the new seat's key");
        EXPECT_EQ(err.text(), "");
    }
}

TEST_F(WaylandHost, SwayidlesTimeoutStartsItAndItsResumeEndsItCleanly) {
    HeadlessSway sway({"output HEADLESS-1 mode 1024x768"});
    REQUIRE_SWAY(sway);
    const std::string folder = sway.runtimeDir();
    std::string frozen;
    for (const std::string& entry : frozenClock(frozenAt)) {
        const size_t equals = entry.find('=');
        frozen += entry.substr(0, equals + 1) + "'" + entry.substr(equals + 1) + "' ";
    }
    // As a user's configuration runs it, with its pid kept for the resume;
    // the shell waits for it and notes how it ended.
    const std::string timeout = "env " + frozen + "'" + program + "' & echo $! >" + folder + "/pid; wait $!; echo $? >" +
                                folder + "/status";
    const std::string resume = "kill $(cat " + folder + "/pid)";
    const pid_t idle = startProcess({"swayidle", "timeout", "1", timeout, "resume", resume}, sway.environment());
    EXPECT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(1024, 768, clockAt(10, 9, 36), true), "swayidle"));
    // Activity that reaches no client: only swayidle's resume can end it.
    ASSERT_EQ(sway.swaymsg({"seat", "-", "cursor", "move", "10", "10"}).exitCode, 0);
    EXPECT_TRUE(eventually(5000, [&] { return !readFile(folder + "/status").empty(); })) << "the resume did not end it";
    EXPECT_EQ(readFile(folder + "/status"), "0\n") << "SIGTERM did not end it with 0";
    kill(idle, SIGTERM);
    int code = 0;
    if (!waitForExit(idle, 3000, &code)) stopProcess(idle);
}

TEST_F(WaylandHost, TheCompositorGoingAwayEndsItWithOneAndOneLine) {
    HeadlessSway sway({"output HEADLESS-1 mode 640x480"});
    REQUIRE_SWAY(sway);
    char errName[] = "/tmp/orlivane-wayland-errXXXXXX";
    const int errFd = mkstemp(errName);
    start(sway, {}, frozenAt, errFd);
    ASSERT_TRUE(showsEventually(sway, "HEADLESS-1", expectedFrame(640, 480, clockAt(10, 9, 36), true), "before-end"));
    sway.stop();
    int exitCode = -1;
    EXPECT_TRUE(waitForExit(pid, 3000, &exitCode)) << "still running without its compositor";
    EXPECT_EQ(exitCode, 1);
    const std::string err = readFile(errName);
    EXPECT_EQ(err, "orlivane-wayland: lost the connection to the Wayland compositor\n");
    close(errFd);
    unlink(errName);
}

}  // namespace
