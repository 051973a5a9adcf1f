// What ends the X11 host and what does not: keys, buttons, the focus and
// moves of more than ten pixels in its full-screen window, q, Escape and
// the window manager's close in its own resizable one, and another
// client's grab of the keyboard, which ends nothing.
#include "x11_host_support.h"

#include <string>
#include <vector>

namespace {

// What ends the full-screen saver, and what does not. Each case starts a
// fresh saver, waits for its first frame, then acts. A movement ends it
// when it goes more than 10 pixels from where the pointer last stayed for
// a second: a hand's movement in small steps does, a slow drift does not
// (two 6-pixel moves 1.2 s apart here: the minute of drift is the core
// test's).
TEST_F(X11Host, FullScreenEndsOnKeysButtonsFocusAndMovesOfMoreThanTenPixels) {
    PrivateXServer server({"-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.ready());
    // A hand moving the mouse 300 x 200 pixels in 0.8 s, reported as a
    // mouse does, in steps of 3 x 2 pixels: one xdotool run.
    std::vector<std::string> hand;
    for (int i = 0; i < 100; ++i) hand.insert(hand.end(), {"mousemove_relative", "3", "2", "sleep", "0.008"});
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> actions;  // xdotool words; "focus" moves the focus away
        bool ends;
    } cases[] = {
        {"a key", {{"key", "space"}}, true},
        {"the left button", {{"click", "1"}}, true},
        {"the right button", {{"click", "3"}}, true},
        {"11 pixels right", {{"mousemove_relative", "--", "11", "0"}}, true},
        {"11 pixels up", {{"mousemove_relative", "--", "0", "-11"}}, true},
        {"11 pixels left and down", {{"mousemove_relative", "--", "-11", "11"}}, true},
        {"the focus taken by another window", {{"focus"}}, true},
        {"10 pixels right", {{"mousemove_relative", "--", "10", "0"}}, false},
        {"10 pixels on both axes", {{"mousemove_relative", "--", "-10", "-10"}}, false},
        {"a hand: 300 x 200 pixels in 0.8 s in 3 x 2-pixel steps", {hand}, true},
        {"a slow drift: 6 pixels, 1.2 s later 6 more",
         {{"mousemove_relative", "--", "6", "0"}, {"sleep", "1.2"}, {"mousemove_relative", "--", "6", "0"}},
         false},
        {"the wheel", {{"click", "4"}, {"click", "5"}}, false},
    };
    const Picture frame = expectedFrame(800, 600, false, clockAt(10, 9, 36));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(server, {"-fullscreen"});
        const Window window = fullScreenWindow(server);
        ASSERT_NE(window, None) << "no full-screen window";
        ASSERT_TRUE(showsEventually(server.display, DefaultRootWindow(server.display), 0, 0, frame, "fullscreen"));
        for (const auto& action : c.actions) {
            if (action[0] == "focus") {
                XSetInputFocus(server.display, PointerRoot, RevertToPointerRoot, CurrentTime);
                XSync(server.display, False);
            } else {
                xdotool(server, action);
            }
            sleepMs(50);
        }
        int exitCode = -1;
        const bool ended = waitForExit(pid, c.ends ? 2000 : 600, &exitCode);
        EXPECT_EQ(ended, c.ends);
        if (ended) {
            EXPECT_EQ(exitCode, 0);
        } else {
            stopProcess(pid);
        }
    }
}

TEST_F(X11Host, ItsOwnWindowIsResizableAndClosesLikeAHack) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    for (const char* how : {"q", "Escape", "close"}) {
        SCOPED_TRACE(how);
        start(server, {});
        Window window = None;
        ASSERT_TRUE(eventually(5000, [&] { return (window = findProgramWindow(server.display)) != None; }));
        XWindowAttributes attributes;
        XGetWindowAttributes(server.display, window, &attributes);
        EXPECT_EQ(attributes.width, 800);
        EXPECT_EQ(attributes.height, 600);
        EXPECT_FALSE(attributes.override_redirect) << "a window the window manager may move and size";
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0, expectedFrame(800, 600, false, clockAt(10, 9, 36)),
                                    "own-window"));
        // Other keys and the mouse do not close it. Keys go to the window
        // under the pointer (the server's focus follows it).
        xdotool(server, {"mousemove", "--window", hex(window), "100", "100"});
        xdotool(server, {"click", "1"});
        xdotool(server, {"key", "space"});
        sleepMs(200);
        EXPECT_TRUE(running(pid));
        if (std::string(how) == "close") {
            XEvent close{};
            close.xclient.type = ClientMessage;
            close.xclient.window = window;
            close.xclient.message_type = XInternAtom(server.display, "WM_PROTOCOLS", False);
            close.xclient.format = 32;
            close.xclient.data.l[0] = static_cast<long>(XInternAtom(server.display, "WM_DELETE_WINDOW", False));
            XSendEvent(server.display, window, False, NoEventMask, &close);
            XSync(server.display, False);
        } else {
            runToEnd({"xdotool", "key", how}, withDisplay(server, {}), 5000);
        }
        int exitCode = -1;
        EXPECT_TRUE(waitForExit(pid, 2000, &exitCode));
        EXPECT_EQ(exitCode, 0);
        if (running(pid)) stopProcess(pid);
    }
}

// Another client that grabs the keyboard and lets it go (a hot-key
// daemon, a screenshot tool) moves the focus away and back with
// NotifyGrab and NotifyUngrab: no user did anything, so the saver runs
// on, and a key still ends it afterwards.
TEST_F(X11Host, FullScreenRunsOnWhileAnotherClientGrabsAndReleasesTheKeyboard) {
    PrivateXServer server({"-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.ready());
    start(server, {"-fullscreen"});
    ASSERT_NE(fullScreenWindow(server), None) << "no full-screen window";
    ASSERT_TRUE(showsEventually(server.display, DefaultRootWindow(server.display), 0, 0,
                                expectedFrame(800, 600, false, clockAt(10, 9, 36)), "before-grab"));
    // A client of its own, as the other program would be.
    Display* other = XOpenDisplay(server.name().c_str());
    ASSERT_NE(other, nullptr);
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime),
                  GrabSuccess);
        XSync(other, False);
        sleepMs(200);
        XUngrabKeyboard(other, CurrentTime);
        XSync(other, False);
        sleepMs(200);
    }
    XCloseDisplay(other);
    int exitCode = -1;
    EXPECT_FALSE(waitForExit(pid, 600, &exitCode)) << "the saver ended (exit code " << exitCode << ")";
    xdotool(server, {"key", "space"});
    EXPECT_TRUE(waitForExit(pid, 2000, &exitCode)) << "a key after the grab did not end it";
    EXPECT_EQ(exitCode, 0);
}

}  // namespace
