#include "sway_support.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

constexpr uid_t nobody = 65534;

std::string madeFolder(const char* pattern) {
    std::string name = pattern;
    if (!mkdtemp(name.data())) return "";
    return name;
}

// The first entry of the folder whose name starts with prefix and is no
// lock file; empty when there is none yet.
std::string entryStartingWith(const std::string& folder, const std::string& prefix) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) return "";
    std::string found;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) == 0 && name.find(".lock") == std::string::npos) {
            found = name;
            break;
        }
    }
    closedir(dir);
    return found;
}

}  // namespace

HeadlessSway::HeadlessSway(const std::vector<std::string>& configLines) {
    if (access("/usr/bin/sway", X_OK) != 0) {
        problem_ = "sway is not installed";
        return;
    }
    home_ = madeFolder("/tmp/orlivane-sway-home-XXXXXX");
    runtime_ = madeFolder("/tmp/orlivane-sway-run-XXXXXX");
    if (home_.empty() || runtime_.empty()) {
        problem_ = "no temporary folders";
        return;
    }
    {
        std::ofstream config(home_ + "/config");
        for (const std::string& line : configLines) config << line << "\n";
    }
    // sway will not run as root: it runs as nobody then, in folders of
    // nobody's own (the runtime folder must be private to it).
    const bool root = geteuid() == 0;
    if (root) {
        chmod(home_.c_str(), 0755);
        chmod((home_ + "/config").c_str(), 0644);
        if (chown(runtime_.c_str(), nobody, nobody) != 0 || chown(home_.c_str(), nobody, nobody) != 0) {
            problem_ = "cannot hand the folders to nobody";
            return;
        }
    }
    chmod(runtime_.c_str(), 0700);
    std::vector<std::string> argv;
    if (root) argv = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    const std::vector<std::string> command = {"env", "-i", "PATH=/usr/bin:/bin", "HOME=" + home_,
                                              "XDG_RUNTIME_DIR=" + runtime_, "WLR_BACKENDS=headless",
                                              "WLR_LIBINPUT_NO_DEVICES=1", "WLR_RENDERER=pixman", "sway", "-c",
                                              home_ + "/config"};
    argv.insert(argv.end(), command.begin(), command.end());
    pid_ = startProcess(argv, {});
    const bool up = eventually(10000, [&] {
        socket_ = entryStartingWith(runtime_, "wayland-");
        swaySocket_ = entryStartingWith(runtime_, "sway-ipc.");
        return !running(pid_) || (!socket_.empty() && !swaySocket_.empty());
    });
    if (!up || !running(pid_)) {
        problem_ = "headless sway did not start";
        return;
    }
    swaySocket_ = runtime_ + "/" + swaySocket_;
    // Its outputs are up once it answers on its IPC socket.
    ready_ = eventually(5000, [&] {
        const Finished answer = swaymsg({"-t", "get_outputs"});
        return answer.ended && answer.exitCode == 0;
    });
    if (!ready_) problem_ = "headless sway does not answer swaymsg";
}

HeadlessSway::~HeadlessSway() {
    stop();
    std::error_code ignored;
    if (!home_.empty()) std::filesystem::remove_all(home_, ignored);
    if (!runtime_.empty()) std::filesystem::remove_all(runtime_, ignored);
}

void HeadlessSway::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int code = 0;
    if (!waitForExit(pid_, 3000, &code)) stopProcess(pid_);
    pid_ = -1;
}

std::vector<std::string> HeadlessSway::environment() const {
    return {"XDG_RUNTIME_DIR=" + runtime_, "WAYLAND_DISPLAY=" + socket_, "SWAYSOCK=" + swaySocket_};
}

Finished HeadlessSway::swaymsg(const std::vector<std::string>& words) const {
    std::vector<std::string> argv = {"swaymsg"};
    argv.insert(argv.end(), words.begin(), words.end());
    return runToEnd(argv, environment(), 5000);
}

Picture HeadlessSway::screenshot(const std::string& output) const {
    const std::string path = runtime_ + "/shot-" + output + ".ppm";
    const Finished grim = runToEnd({"grim", "-o", output, "-t", "ppm", path}, environment(), 5000);
    if (!grim.ended || grim.exitCode != 0) return Picture{};
    Picture picture = readPpm(path);
    unlink(path.c_str());
    return picture;
}

Picture readPpm(const std::string& path) {
    Picture picture;
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P6" || maximum != 255 || width <= 0 ||
        height <= 0 || width > 16384 || height > 16384)
        return picture;
    in.get();  // the one white space after the header
    std::vector<unsigned char> bytes(static_cast<size_t>(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return picture;
}
