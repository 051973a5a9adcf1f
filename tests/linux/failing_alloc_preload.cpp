// A library preloaded into the program under test (LD_PRELOAD) that makes
// memory run out on purpose: ORLIVANE_TEST_FAIL_ALLOC="SIZE:COUNT" makes the
// first COUNT requests of exactly SIZE bytes from malloc fail, as they
// would on a machine out of memory; every other request is the C
// library's. Each failure adds a line to the file ORLIVANE_TEST_FAIL_ALLOC_SEEN
// names, so that a test can tell the failure really happened. Nothing here
// allocates: malloc itself must not.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>

extern "C" void* __libc_malloc(size_t size);

namespace {

std::atomic<long> failSize{-1};
std::atomic<long> failuresLeft{0};
std::atomic<bool> read{false};

// "SIZE:COUNT", read once; strtol allocates nothing.
void readSetting() {
    if (read.exchange(true)) return;
    const char* setting = std::getenv("ORLIVANE_TEST_FAIL_ALLOC");
    if (!setting) return;
    char* end = nullptr;
    const long size = std::strtol(setting, &end, 10);
    if (!end || *end != ':') return;
    failuresLeft = std::strtol(end + 1, nullptr, 10);
    failSize = size;
}

void noteFailure() {
    const char* seen = std::getenv("ORLIVANE_TEST_FAIL_ALLOC_SEEN");
    if (!seen) return;
    const int fd = open(seen, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) return;
    const char line[] = "failed\n";
    (void)!write(fd, line, sizeof line - 1);
    close(fd);
}

}  // namespace

extern "C" void* malloc(size_t size) {
    readSetting();
    if (static_cast<long>(size) == failSize.load() && failuresLeft.fetch_sub(1) > 0) {
        noteFailure();
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(size);
}
