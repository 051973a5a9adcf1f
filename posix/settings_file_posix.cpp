#include "posix/settings_file_posix.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

namespace {

SettingsFile unread(const std::string& path, const std::string& why) {
    SettingsFile file;
    file.warnings.push_back(settingsFileWarning(path, 0, "cannot be read (" + why + "); ignoring it"));
    return file;
}

}  // namespace

SettingsFile loadSettingsFile(const char* xdgConfigHome, const char* home) {
    const std::string path = settingsFilePath(xdgConfigHome, home);
    if (path.empty()) return SettingsFile{};
    // Not blocking on a FIFO or a device someone put there: only a regular
    // file is read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return SettingsFile{};
        return unread(path, std::strerror(errno));
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return unread(path, "it is no regular file");
    }
    std::string contents;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            return unread(path, std::strerror(error));
        }
        if (n == 0) break;
        contents.append(buffer, static_cast<size_t>(n));
        if (contents.size() > settingsFileLimit) {
            close(fd);
            return unread(path, "it is larger than " + std::to_string(settingsFileLimit / 1024) + " KiB");
        }
    }
    close(fd);
    return readSettingsFile(path, contents);
}
