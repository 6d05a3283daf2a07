// Operating-system figures: free memory, drive space, printer readiness, width.
#include "common/system.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string_view>

namespace pv {
namespace {

int64_t MemAvailableBytes() {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    int64_t kilobytes = 0;
    std::string unit;
    while (meminfo >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:") return kilobytes * 1024;
    }
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    return pages > 0 ? static_cast<int64_t>(pages) * sysconf(_SC_PAGESIZE) : 0;
}

// Bytes of the process as the limits count them: field 0 of statm is the
// address space, field 5 the data segment, both in pages.
int64_t StatmBytes(int field) {
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    for (int i = 0; i <= field && statm >> pages; ++i) {
    }
    return statm ? pages * sysconf(_SC_PAGESIZE) : 0;
}

int64_t Headroom(int resource, int statmField) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return INT64_MAX;
    const int64_t used = StatmBytes(statmField);
    const auto cap = static_cast<int64_t>(limit.rlim_cur);
    return cap > used ? cap - used : 0;
}

}  // namespace

int64_t AvailableMemory() {
    return std::min({MemAvailableBytes(), Headroom(RLIMIT_AS, 0), Headroom(RLIMIT_DATA, 5)});
}

DriveSpace SpaceOf(const std::string& directory) {
    struct statvfs info {};
    if (statvfs(directory.c_str(), &info) != 0) return {};
    return {static_cast<int64_t>(info.f_bavail) * static_cast<int64_t>(info.f_frsize),
            static_cast<int64_t>(info.f_blocks) * static_cast<int64_t>(info.f_frsize)};
}

bool PrinterDeviceReady(const std::string& devicePath) {
    if (devicePath.empty()) return false;
    // Non-blocking, so a printer that is off or busy answers at once.
    const int fd = open(devicePath.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    constexpr std::string_view Probe = "    \r";  // moves the head, feeds no paper
    bool ready = true;
    for (int i = 0; i < 5 && ready; ++i) {
        ready = write(fd, Probe.data(), Probe.size()) == static_cast<ssize_t>(Probe.size());
    }
    return close(fd) == 0 && ready;
}

int StandardOutputColumns() {
    winsize size{};
    if (isatty(STDOUT_FILENO) && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

}  // namespace pv
