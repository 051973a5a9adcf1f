// The hack's options as X users give them: every colour form XParseColor
// reads gives what XParseColor gives; the settings are resources of the
// hack in the display's resource database.
// GoogleTest before Xlib, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/cli/color_names.h"
#include "core/cli/hack_options.h"
#include "test_support.h"
#include "x11/resources_x11.h"

namespace {

// What XParseColor makes of a text, as a 24-bit visual keeps it (the high
// 8 bits of each channel), in COLORREF order.
bool xColor(Display* display, const std::string& text, uint32_t* colorref) {
    XColor color{};
    if (!XParseColor(display, DefaultColormap(display, DefaultScreen(display)), text.c_str(), &color)) return false;
    *colorref = uint32_t(color.red >> 8) | uint32_t(color.green >> 8) << 8 | uint32_t(color.blue >> 8) << 16;
    return true;
}

std::string hexDigits(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*x", digits, value);
    return text;
}

// Every '#' and rgb: form with 1 to 4 digits a channel, over a spread of
// values (each digit count's ends, its middle, values whose scaling rounds
// differently), and the texts around them that X refuses: the same texts
// read, to the same colour. Then the colour names: each one the server
// knows is the same colour (the table, from rgb.txt, knows a few more).
TEST(X11Options, EveryColourFormGivesWhatXParseColorGives) {
    PrivateXServer server({"-screen", "0", "64x64x24"});
    ASSERT_TRUE(server.ready());
    std::vector<std::string> forms;
    for (int digits = 1; digits <= 4; ++digits) {
        const unsigned top = (1u << (4 * digits)) - 1;
        std::vector<unsigned> values = {0, 1, top / 2, top / 2 + 1, top - 1, top};
        for (unsigned v = 3; v < top; v = v * 5 + 7) values.push_back(v);
        for (unsigned v : values) {
            const std::string a = hexDigits(v, digits), b = hexDigits(top - v, digits), c = hexDigits(v / 3, digits);
            forms.push_back("#" + a + b + c);
            forms.push_back("rgb:" + a + "/" + b + "/" + c);
        }
    }
    const char* const edges[] = {
        "#F00",          "#f0F",           "#AbCdEf",      "#",           "#1",          "#12",
        "#1234",         "#12345",         "#1234567",     "#1234567890", "#1234567890abc", "#F0G",
        "#F00 ",         " #F00",          "rgb:F/8/0",    "RGB:f/8/0",   "rGb:1/2/3",   "rgb:1/2/3/",
        "rgb:1/2/3/4",   "rgb:1/2/3//x",   "rgb:1/2/3 ",   "rgb:1/2",     "rgb:1//3",    "rgb:/2/3",
        "rgb:12345/0/0", "rgb:1/2/x",      "rgb:1/2/3x/4", "rgb: 1/2/3",  "rgb:+1/2/3",  "rgb:0x1/2/3",
        "rgb:",          "gold",           "Gold",         "light grey",  "LightGrey",   "navy blue",
        "goldd",
    };
    forms.insert(forms.end(), std::begin(edges), std::end(edges));
    for (const std::string& text : forms) {
        uint32_t fromX = 0, ours = 0x12345678;
        const bool xReads = xColor(server.display, text, &fromX);
        EXPECT_EQ(parseColor(text.c_str(), &ours), xReads) << "'" << text << "'";
        if (xReads) {
            EXPECT_EQ(ours, fromX) << "'" << text << "'";
        }
    }

    int known = 0;
    for (int i = 0; i < colorNameCount; ++i) {
        uint32_t fromX = 0, ours = 0x12345678;
        if (!xColor(server.display, colorNames[i].name, &fromX)) continue;
        ++known;
        EXPECT_TRUE(parseColor(colorNames[i].name, &ours));
        EXPECT_EQ(ours, fromX) << colorNames[i].name;
    }
    EXPECT_GT(known, colorNameCount - 20) << "the server knows the names of rgb.txt";
}

void setRootProperty(Display* display, Atom property, const char* text) {
    XChangeProperty(display, DefaultRootWindow(display), property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text), static_cast<int>(std::strlen(text)));
    XSync(display, False);
}

// Each setting is read as a resource of the hack, by its name or its
// class, tightly or loosely bound, from the server's resources with the
// screen's over them; another program's resources are not its own.
TEST(X11Options, TheSettingsAreResourcesOfTheHack) {
    PrivateXServer server({"-screen", "0", "64x64x24"});
    ASSERT_TRUE(server.ready());
    struct Case {
        const char* serverResources;  // null: no RESOURCE_MANAGER
        const char* screenResources;  // null: no SCREEN_RESOURCES
        std::vector<std::vector<std::string>> settings;  // label, name, value
    } cases[] = {
        {nullptr, nullptr, {}},
        {"Xft.dpi:\t144\nxscreensaver.text:\tNOT MINE\n", nullptr, {}},
        {"orlivane.markersColor:\tred\nOrlivane.Seconds:\toff\n*text:\tHELLO THERE\norlivane*logo: date\n"
         "xscreensaver.font:\tNot Mine\n",
         nullptr,
         {{"the resource orlivane.markersColor", "markers-color", "red"},
          {"the resource orlivane.seconds", "seconds", "off"},
          {"the resource orlivane.logo", "logo", "date"},
          {"the resource orlivane.text", "text", "HELLO THERE"}}},
        {"orlivane.markersColor:\tred\norlivane.font:\tDejaVu Sans\n",
         "orlivane.markersColor:\tgold\n",
         {{"the resource orlivane.markersColor", "markers-color", "gold"},
          {"the resource orlivane.font", "font", "DejaVu Sans"}}},
        {nullptr, "Orlivane.Text:\tSCREEN\n", {{"the resource orlivane.text", "text", "SCREEN"}}},
    };
    const Atom screenResources = XInternAtom(server.display, "SCREEN_RESOURCES", False);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.serverResources ? c.serverResources : "(none)") + " | " +
                     (c.screenResources ? c.screenResources : "(none)"));
        if (c.serverResources) {
            setRootProperty(server.display, XA_RESOURCE_MANAGER, c.serverResources);
        } else {
            XDeleteProperty(server.display, DefaultRootWindow(server.display), XA_RESOURCE_MANAGER);
        }
        if (c.screenResources) {
            setRootProperty(server.display, screenResources, c.screenResources);
        } else {
            XDeleteProperty(server.display, DefaultRootWindow(server.display), screenResources);
        }
        XSync(server.display, False);
        // A connection reads the server's resources when it opens.
        Display* client = XOpenDisplay(server.name().c_str());
        ASSERT_NE(client, nullptr);
        const std::vector<SettingText> settings = x11HackResources(client);
        XCloseDisplay(client);
        ASSERT_EQ(settings.size(), c.settings.size());
        for (size_t i = 0; i < settings.size(); ++i) {
            EXPECT_EQ(settings[i].label, c.settings[i][0]);
            EXPECT_EQ(settings[i].name, c.settings[i][1]);
            EXPECT_EQ(settings[i].value, c.settings[i][2]);
        }
    }
}


}  // namespace
