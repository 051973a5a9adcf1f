/*
 * Loads the server's and the screen's resource strings into one Xrm database, looks up each hack
 * setting in it by name and class, and returns those that have a value.
 */
#include "x11/resources_x11.h"

#include <X11/Xresource.h>

#include <cstring>

std::vector<SettingText> x11HackResources(Display* display) {
    std::vector<SettingText> settings;
    XrmInitialize();
    XrmDatabase database = nullptr;
    if (const char* server = XResourceManagerString(display)) database = XrmGetStringDatabase(server);
    if (char* screen = XScreenResourceString(DefaultScreenOfDisplay(display))) {
        // Merged into the server's, the screen's entries replace its own.
        XrmDatabase own = XrmGetStringDatabase(screen);
        XFree(screen);
        // The merge destroys own, or makes it the database when the server gave none, so only
        // database is left to destroy.
        XrmMergeDatabases(own, &database);
    }
    if (!database) return settings;
    for (const HackSettingName& name : hackSettingNames()) {
        char* type = nullptr;
        XrmValue value{};
        if (!XrmGetResource(database, name.resource.c_str(), name.resourceClass.c_str(), &type, &value) ||
            !value.addr)
            continue;
        // The size of a string value counts its terminating null; strnlen stops before it.
        settings.push_back(SettingText{"the resource " + name.resource, name.option,
                                       std::string(value.addr, strnlen(value.addr, value.size))});
    }
    XrmDestroyDatabase(database);
    return settings;
}
