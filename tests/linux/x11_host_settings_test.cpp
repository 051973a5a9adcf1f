// What the X11 host's command line, settings file and X resources set,
// and how it answers bad ones: the caption's density, cosmetic values, the
// standard hack options and -fps, the date line, the settings file under
// the command line, the resources between them, a font that is not
// installed; --version and --help, the Windows switches, no display or no
// such window, each with its exit code and one line.
#include "x11_host_support.h"

#include <X11/Xatom.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/cli/hack_options.h"

namespace {

// The caption of minute 7 grows with the screen's density: Xft.dpi from the
// resource database (RESOURCE_MANAGER, as xrdb sets it) first, else the
// size the server gives its screen, counted in Windows' scale steps. The
// root of a 1024 x 768 screen must show exactly the frame for the dpi that
// wins; the larger caption changes only the caption's band, and at 96 the
// frame is the one every other test expects.
TEST_F(X11Host, TheCaptionFollowsTheScreensDpi) {
    struct Case {
        const char* resources;  // nullptr: none
        const char* serverDpi;  // nullptr: Xvfb's own (100)
        int dpi;
    } cases[] = {
        {nullptr, nullptr, 96},
        {"Xft.dpi:\t144\n", nullptr, 144},
        {"Xft.antialias:\t1\nXft.dpi:\t120\n", "200", 120},  // the resource wins
        {nullptr, "150", 144},                                  // 150 dpi: the 144 step
        {"Xft.dpi:\tlarge\n", nullptr, 96},                    // not a number: the screen's 100
    };
    const ClockTime time = clockAt(10, 7, 30);
    const Picture standard = expectedFrame(1024, 768, false, time);
    const int bandRows = 100;  // below the largest band here (60 pixels)
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.resources ? c.resources : "no resources") << ", server dpi "
                                        << (c.serverDpi ? c.serverDpi : "default"));
        std::vector<std::string> arguments = {"-screen", "0", "1024x768x24"};
        if (c.serverDpi) arguments.insert(arguments.end(), {"-dpi", c.serverDpi});
        PrivateXServer server(arguments);
        ASSERT_TRUE(server.ready());
        const Window root = DefaultRootWindow(server.display);
        if (c.resources) {
            XChangeProperty(server.display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(c.resources),
                            static_cast<int>(std::strlen(c.resources)));
            XSync(server.display, False);
        }
        const Picture expected = expectedFrame(1024, 768, false, time, true, c.dpi);
        start(server, {"-root"}, {}, frozenInMinute7);
        EXPECT_TRUE(showsEventually(server.display, root, 0, 0, expected, "caption-dpi"));
        const Picture belowBand = cropped(expected, 0, bandRows, 1024, 768 - bandRows);
        EXPECT_EQ(belowBand.pixels, cropped(standard, 0, bandRows, 1024, 768 - bandRows).pixels)
            << "only the caption's band changes";
        const Picture band = cropped(expected, 0, 0, 1024, bandRows);
        const Picture standardBand = cropped(standard, 0, 0, 1024, bandRows);
        if (c.dpi == 96)
            EXPECT_EQ(band.pixels, standardBand.pixels);
        else
            EXPECT_GT(differingPixels(band, standardBand), 100) << "a larger caption";
        stopProcess(pid);
    }
}

// No cosmetic value stops the hack: each bad one gives one warning line,
// and the window shows the clock with the default or the nearest sound
// value in its place.
TEST_F(X11Host, ACosmeticValueWarnsOnceAndTheClockDrawsWithTheSoundValue) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    struct Case {
        std::vector<std::string> arguments;
        const char* warning;  // a part of the one warning; null: there is none
        void (*change)(SaverSettings&);
    } cases[] = {
        {{"-markers-color", "#12345"}, "-markers-color", [](SaverSettings&) {}},
        {{"-markers-color", "light goldenrod"}, nullptr, [](SaverSettings& s) { s.markersColor = 0x0082DDEE; }},
        {{"-markers-color", "rgb:0/8/f"}, nullptr, [](SaverSettings& s) { s.markersColor = 0x00FF8800; }},
        {{"-seconds", "sometimes"}, "'sometimes'", [](SaverSettings&) {}},
        {{"--logo", "picture", "--seconds", "off"}, "--logo", [](SaverSettings& s) { s.secondsMode = SecondsOff; }},
        {{"-text", "ABCDEFGHIJKLMNOPQRSTUVW"}, "20 characters",
         [](SaverSettings& s) { std::u16string(u"ABCDEFGHIJKLMNOPQRST").copy(s.logoText, 21); }},
        {{"-text", "Zeit \xC3\x28"}, "UTF-8", [](SaverSettings& s) { std::u16string(u"Zeit \uFFFD(").copy(s.logoText, 8); }},
        {{"-bogus", "-seconds", "fullback"}, "'-bogus'", [](SaverSettings& s) { s.secondsMode = SecondsFullBack; }},
        {{"-logo", "off", "-font"}, "-font", [](SaverSettings& s) { s.logoMode = LogoOff; }},
        // Control characters are shown as spaces: one line, no boxes.
        {{"-text", "TAB\tNL\nSOH\x01"}, "control characters",
         [](SaverSettings& s) { std::u16string(u"TAB NL SOH ").copy(s.logoText, 12); }},
    };
    const Window window = makeWindow(server.display, 400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments[0] + " " + (c.arguments.size() > 1 ? c.arguments[1] : ""));
        SaverSettings settings{};
        setDefaultSettings(settings);
        c.change(settings);
        std::vector<std::string> argv = {program, "-window-id", hex(window)};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        char errName[] = "/tmp/orlivane-test-warnXXXXXX";
        const int errFd = mkstemp(errName);
        pid = startProcess(argv, withDisplay(server, frozenClock(frozenAt)), -1, errFd);
        close(errFd);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrameWith(settings, 400, 300, true, clockAt(10, 9, 36)), "cosmetic"));
        EXPECT_TRUE(running(pid));
        stopProcess(pid);
        const std::string err = fileText(errName);
        unlink(errName);
        if (c.warning) {
            EXPECT_EQ(err.rfind("orlivane: ", 0), 0u) << err;
            EXPECT_NE(err.find(c.warning), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
        } else {
            EXPECT_EQ(err, "");
        }
    }
}

// The options every hack takes: -display instead of DISPLAY, -geometry for
// its own window, -sync, -install, -visual default, -delay and -mono
// change no pixel; -fps adds the overlay in the bottom-left corner only.
TEST_F(X11Host, TheStandardHackOptionsDrawTheSameClockAndFpsAddsItsOverlay) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    std::vector<std::string> argv = {program, "-display", server.name(), "-geometry", "500x400-24+16", "-sync",
                                     "-install", "-visual", "default", "-delay", "20000", "-mono", "-pair"};
    pid = startProcess(argv, frozenClock(frozenAt));  // no DISPLAY
    Window window = None;
    ASSERT_TRUE(eventually(5000, [&] { return (window = findProgramWindow(server.display)) != None; }));
    XWindowAttributes attributes;
    XGetWindowAttributes(server.display, window, &attributes);
    Window child = None;
    int x = 0, y = 0;
    XTranslateCoordinates(server.display, window, DefaultRootWindow(server.display), 0, 0, &x, &y, &child);
    EXPECT_EQ(attributes.width, 500);
    EXPECT_EQ(attributes.height, 400);
    EXPECT_EQ(x, 1024 - 500 - 24) << "24 pixels from the right edge";
    EXPECT_EQ(y, 16);
    const Picture plain = expectedFrame(500, 400, false, clockAt(10, 9, 36));
    EXPECT_TRUE(showsEventually(server.display, window, 0, 0, plain, "standard-options"));
    stopProcess(pid);

    start(server, {"-fps", "-geometry", "500x400+0+0"});
    ASSERT_TRUE(eventually(5000, [&] { return (window = findProgramWindow(server.display)) != None; }));
    // Above the overlay's corner the frame is untouched; the corner holds
    // the black box with white figures.
    EXPECT_TRUE(showsEventually(server.display, window, 0, 0, cropped(plain, 0, 0, 500, 300), "fps-above"));
    Picture corner;
    const bool overlay = eventually(5000, [&] {
        corner = windowPicture(server.display, window, 0, 330, 200, 70);
        int black = 0, white = 0;
        for (uint32_t p : corner.pixels) {
            black += p == 0;
            white += p == 0xFFFFFF;
        }
        return black > 2000 && white > 100;
    });
    if (!overlay) savePng(corner, "/tmp/orlivane-fps-corner.png");
    EXPECT_TRUE(overlay) << "no black box with white figures in the bottom-left corner (/tmp/orlivane-fps-corner.png)";
    EXPECT_TRUE(running(pid));
}

TEST(CommandLine, VersionAndHelpPrintToStandardOutputAndEndWithExitCode0) {
    const Finished version = runToEnd({program, "--root", "-version"}, {"DISPLAY"}, 5000);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string(hackVersionLine()) + "\n");
    EXPECT_EQ(version.out.rfind("Orlivane 2.", 0), 0u) << version.out;
    EXPECT_EQ(version.err, "");
    const Finished help = runToEnd({program, "-help"}, {"DISPLAY"}, 5000);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("-fps"), std::string::npos);
    EXPECT_EQ(help.err, "");
}

// Like every other fatal case, each says why in one line on stderr: the
// dialogs point to xscreensaver's settings, a preview that names no window
// repeats what it was given.
TEST(CommandLine, WindowsSwitchesWithoutADialogHereEndWithExitCode1) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;  // what the line holds
    } cases[] = {
        {{"/c"}, "xscreensaver-settings"},
        {{"/c:1234"}, "xscreensaver-settings"},
        {{"-c", "1234"}, "xscreensaver-settings"},
        {{"/a", "99"}, "xscreensaver-settings"},
        {{"/A:77"}, "xscreensaver-settings"},
        {{"/p"}, "orlivane: '/p' names no window"},
        {{"/p", "0x20"}, "orlivane: '/p 0x20' names no window"},
        {{"/p:1234"}, "orlivane: '/p:1234' names no window"},
        {{"-P", "0"}, "orlivane: '-P 0' names no window"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string trace;
        for (const std::string& w : c.arguments) trace += w + " ";
        SCOPED_TRACE(trace);
        const Finished done = runToEnd(argv, {"DISPLAY"}, 5000);
        ASSERT_TRUE(done.ended);
        EXPECT_EQ(done.exitCode, 1);
        EXPECT_NE(done.err.find(c.message), std::string::npos) << done.err;
        EXPECT_EQ(done.err.find('\n'), done.err.size() - 1) << "one line: " << done.err;
        EXPECT_EQ(done.out, "");
    }
}

TEST(CommandLine, NoDisplayOrNoSuchWindowEndWithExitCode1AndAMessage) {
    PrivateXServer server({"-screen", "0", "640x480x24"});
    ASSERT_TRUE(server.ready());
    // A display that cannot be opened: a screen the test's own server does
    // not have. (Another number would reach the server of some other test
    // running beside this one, or nothing, by chance.)
    const std::string missing = server.name() + ".99999";
    const Finished noDisplay = runToEnd({program, "-fullscreen"}, {"DISPLAY=" + missing}, 5000);
    EXPECT_EQ(noDisplay.exitCode, 1);
    EXPECT_NE(noDisplay.err.find("display"), std::string::npos) << noDisplay.err;

    // The Windows grammar reads the window number in decimal.
    for (const auto& number : {std::vector<std::string>{"-window-id", "0x1fffffff"},
                               std::vector<std::string>{"/p", "536870911"}}) {
        const Finished noWindow = runToEnd({program, number[0], number[1]}, {"DISPLAY=" + server.name()}, 5000);
        EXPECT_EQ(noWindow.exitCode, 1) << number[0];
        EXPECT_NE(noWindow.err.find("no window 0x1fffffff"), std::string::npos) << noWindow.err;
    }

    const Finished help = runToEnd({program, "--help"}, {"DISPLAY"}, 5000);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("usage: orlivane"), std::string::npos);

    // A -window-id that is no window number names no window either; the
    // warnings before it still come first.
    const Finished junk = runToEnd({program, "-seconds", "bad", "-window-id", "12ab"}, {"DISPLAY"}, 5000);
    EXPECT_EQ(junk.exitCode, 1);
    EXPECT_NE(junk.err.find("-window-id takes a window number"), std::string::npos) << junk.err;
    EXPECT_NE(junk.err.find("'12ab'"), std::string::npos) << junk.err;
    EXPECT_EQ(std::count(junk.err.begin(), junk.err.end(), '\n'), 2) << junk.err;

    // A display named with -display that is not there.
    const Finished named = runToEnd({program, "-display", missing}, {"DISPLAY=" + server.name()}, 5000);
    EXPECT_EQ(named.exitCode, 1);
    EXPECT_NE(named.err.find("'" + missing + "'"), std::string::npos) << named.err;
}

// -logo date: the date line of the program's local time, as the snapshot
// code draws it for that date. The frame of the month before differs, so
// the comparison sees the month.
TEST_F(X11Host, TheDateLineShowsTheLocalDate) {
    PrivateXServer server({"-screen", "0", "800x600x24"});
    ASSERT_TRUE(server.ready());
    SaverSettings withDate = defaultSettings();
    withDate.logoMode = LogoDate;
    const Picture frame = expectedFrameWith(withDate, 800, 600, false, clockAt(10, 9, 36), true);
    ClockTime monthBefore = clockAt(10, 9, 36);
    monthBefore.month = 2;
    monthBefore.dayOfWeek = 3;
    ASSERT_NE(frame.pixels, expectedFrameWith(withDate, 800, 600, false, monthBefore, true).pixels)
        << "the date line does not show the month";
    start(server, {"-fullscreen", "-logo", "date"}, {"LC_ALL=C"});
    EXPECT_TRUE(showsEventually(server.display, DefaultRootWindow(server.display), 0, 0, frame, "date-line"));
}

// --- the settings file ---------------------------------------------------------

// The settings file under XDG_CONFIG_HOME, else under HOME's .config,
// gives the clock's settings; the command line comes over it; a bad line
// is one warning naming the file and its line, and the default is drawn;
// a file that cannot be read is one warning and no more.
TEST_F(X11Host, TheSettingsFileSetsTheClockUnderTheCommandLine) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    SettingsFolder config;
    ASSERT_TRUE(config.ready());
    const std::string xdgFile =
        config.write("xdg", "# my clock\nseconds = off\n\nmarkers-color = gold\nlogo = sometimes\n");
    config.write("home/.config", "text = AT HOME\n");
    const std::string unreadable = config.write("unreadable", "");
    runToEnd({"rm", unreadable}, {}, 5000);
    runToEnd({"mkdir", unreadable}, {}, 5000);  // a folder where the file should be
    struct Case {
        std::vector<std::string> environment;
        std::vector<std::string> arguments;
        std::vector<std::string> warnings;
        void (*change)(SaverSettings&);
    } cases[] = {
        {{"XDG_CONFIG_HOME=" + config.folder + "/xdg"},
         {},
         {"orlivane: " + xdgFile + ":5: logo takes off, date or text, not 'sometimes'; the line of text stays text"},
         [](SaverSettings& s) {
             s.secondsMode = SecondsOff;
             s.markersColor = 0x0000D7FF;
         }},
        {{"XDG_CONFIG_HOME=" + config.folder + "/xdg"},
         {"-seconds", "fullback", "-logo", "off"},
         {"orlivane: " + xdgFile + ":5: logo takes off, date or text, not 'sometimes'; the line of text stays text"},
         [](SaverSettings& s) {
             s.secondsMode = SecondsFullBack;
             s.markersColor = 0x0000D7FF;
             s.logoMode = LogoOff;
         }},
        // An empty XDG_CONFIG_HOME counts as unset.
        {{"XDG_CONFIG_HOME=", "HOME=" + config.folder + "/home"},
         {},
         {},
         [](SaverSettings& s) { std::u16string(u"AT HOME").copy(s.logoText, 8); }},
        {{"XDG_CONFIG_HOME=" + config.folder + "/unreadable"},
         {},
         {"orlivane: " + unreadable + ": cannot be read (it is no regular file); ignoring it"},
         [](SaverSettings&) {}},
    };
    const Window window = makeWindow(server.display, 400, 300);
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& w : c.environment) trace += w + " ";
        for (const std::string& w : c.arguments) trace += w + " ";
        SCOPED_TRACE(trace);
        SaverSettings settings = defaultSettings();
        c.change(settings);
        std::vector<std::string> argv = {program, "-window-id", hex(window)};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> environment = frozenClock(frozenAt);
        environment.insert(environment.end(), c.environment.begin(), c.environment.end());
        char errName[] = "/tmp/orlivane-test-settingsXXXXXX";
        const int errFd = mkstemp(errName);
        XClearWindow(server.display, window);  // no frame of the run before
        XSync(server.display, False);
        pid = startProcess(argv, withDisplay(server, environment), -1, errFd);
        close(errFd);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrameWith(settings, 400, 300, true, clockAt(10, 9, 36)), "settings-file"));
        stopProcess(pid);
        std::string expectedErr;
        for (const std::string& w : c.warnings) expectedErr += w + "\n";
        EXPECT_EQ(fileText(errName), expectedErr);
        unlink(errName);
    }
}

// The hack's X resources come between the settings file and the command
// line, as xscreensaver's hacks read theirs; a bad one is warned about
// under its name and leaves the value beneath it.
TEST_F(X11Host, TheResourcesComeOverTheSettingsFileAndUnderTheCommandLine) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    SettingsFolder config;
    ASSERT_TRUE(config.ready());
    config.write("xdg", "markers-color = gold\nseconds = off\nlogo = off\n");
    struct Case {
        const char* resources;
        std::vector<std::string> arguments;
        const char* warning;  // the one line; null: none
        void (*change)(SaverSettings&);
    } cases[] = {
        {"orlivane.markersColor:\tred\n*seconds:\tfullback\n", {}, nullptr,
         [](SaverSettings& s) {
             s.markersColor = 0x000000FF;
             s.secondsMode = SecondsFullBack;
             s.logoMode = LogoOff;
         }},
        {"orlivane.markersColor:\tred\n*seconds:\tfullback\n", {"-markers-color", "white", "--logo", "text"}, nullptr,
         [](SaverSettings& s) {
             s.markersColor = 0x00FFFFFF;
             s.secondsMode = SecondsFullBack;
         }},
        {"Orlivane.Logo:\tsometimes\n", {},
         "orlivane: the resource orlivane.logo takes off, date or text, not 'sometimes'; the line of text stays off\n",
         [](SaverSettings& s) {
             s.markersColor = 0x0000D7FF;
             s.secondsMode = SecondsOff;
             s.logoMode = LogoOff;
         }},
    };
    const Window window = makeWindow(server.display, 400, 300);
    for (const Case& c : cases) {
        std::string trace = c.resources;
        for (const std::string& w : c.arguments) trace += w + " ";
        SCOPED_TRACE(trace);
        XChangeProperty(server.display, DefaultRootWindow(server.display), XA_RESOURCE_MANAGER, XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(c.resources),
                        static_cast<int>(std::strlen(c.resources)));
        XClearWindow(server.display, window);
        XSync(server.display, False);
        SaverSettings settings = defaultSettings();
        c.change(settings);
        std::vector<std::string> argv = {program, "-window-id", hex(window)};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> environment = frozenClock(frozenAt);
        environment.push_back("XDG_CONFIG_HOME=" + config.folder + "/xdg");
        char errName[] = "/tmp/orlivane-test-resourcesXXXXXX";
        const int errFd = mkstemp(errName);
        pid = startProcess(argv, withDisplay(server, environment), -1, errFd);
        close(errFd);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrameWith(settings, 400, 300, true, clockAt(10, 9, 36)), "resources"));
        stopProcess(pid);
        EXPECT_EQ(fileText(errName), c.warning ? c.warning : "");
        unlink(errName);
    }
}

// A font the user names that fontconfig does not have is one warning,
// naming the family drawn in its place (fc-match's), and the clock draws
// on; an installed one, and the default, which most systems lack, are
// not warned about.
TEST_F(X11Host, AFontThatIsNotInstalledIsOneWarningNamingTheFamilyDrawnInstead) {
    PrivateXServer server({"-screen", "0", "1024x768x24"});
    ASSERT_TRUE(server.ready());
    SettingsFolder config;
    ASSERT_TRUE(config.ready());
    config.write("xdg", "font = Nope Sans\n");
    const auto substitute = [](const std::string& family) {
        const Finished match = runToEnd({"fc-match", "-f", "%{family[0]}", family}, {}, 5000);
        return match.out;
    };
    const std::string drawn = substitute("No Such Family");
    ASSERT_FALSE(drawn.empty()) << "fc-match gives no family";
    struct Case {
        std::vector<std::string> arguments;
        bool withFile;
        std::string family;  // the settings' font
        std::string err;
    } cases[] = {
        {{"-font", "No Such Family"}, false, "No Such Family",
         "orlivane: the font 'No Such Family' is not installed; the clock draws with '" + drawn + "' instead\n"},
        {{}, true, "Nope Sans",
         "orlivane: the font 'Nope Sans' is not installed; the clock draws with '" + substitute("Nope Sans") +
             "' instead\n"},
        {{"-font", "DejaVu Sans"}, true, "DejaVu Sans", ""},
        {{}, false, "Goodfish", ""},
    };
    const Window window = makeWindow(server.display, 400, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        SaverSettings settings = defaultSettings();
        std::u16string family(c.family.begin(), c.family.end());
        family.copy(settings.fontName, family.size());
        settings.fontName[family.size()] = 0;
        std::vector<std::string> argv = {program, "-window-id", hex(window)};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::vector<std::string> environment = frozenClock(frozenAt);
        if (c.withFile) environment.push_back("XDG_CONFIG_HOME=" + config.folder + "/xdg");
        char errName[] = "/tmp/orlivane-test-fontXXXXXX";
        const int errFd = mkstemp(errName);
        XClearWindow(server.display, window);
        XSync(server.display, False);
        pid = startProcess(argv, withDisplay(server, environment), -1, errFd);
        close(errFd);
        EXPECT_TRUE(showsEventually(server.display, window, 0, 0,
                                    expectedFrameWith(settings, 400, 300, true, clockAt(10, 9, 36)), "font"));
        stopProcess(pid);
        EXPECT_EQ(fileText(errName), c.err);
        unlink(errName);
    }
}

}  // namespace
