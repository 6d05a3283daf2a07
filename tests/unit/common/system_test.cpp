// Operating-system figures: memory within the process limits, drive space, width.
#include "common/system.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace pv {
namespace {

// The data segment as the data limit counts it.
int64_t DataBytes() {
    // Reads six fields of statm, keeping the last, which is data plus stack in pages, and converts
    // it to bytes.
    std::ifstream statm("/proc/self/statm");
    int64_t pages = 0;
    for (int field = 0; field < 6; ++field)
        statm >> pages;
    return pages * sysconf(_SC_PAGESIZE);
}

// In a child process, the data limit is lowered to current use plus 32 MiB. AvailableMemory must
// then be positive, at most that headroom and at most its earlier value, and exit 2 marks a limit
// that could not be set.
TEST(AvailableMemory, PositiveAndWithinTheDataLimit) {
    EXPECT_GT(AvailableMemory(), 0);
    EXPECT_EXIT(
        {
            constexpr int64_t Headroom = 32 * 1024 * 1024;
            const int64_t before = AvailableMemory();
            rlimit limit{};
            getrlimit(RLIMIT_DATA, &limit);
            limit.rlim_cur = DataBytes() + Headroom;
            if (setrlimit(RLIMIT_DATA, &limit) != 0) std::exit(2);
            const int64_t after = AvailableMemory();
            std::exit(after > 0 && after <= Headroom && after <= before ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(SpaceOf, ExistingAndMissingDirectories) {
    const DriveSpace here = SpaceOf("/tmp");
    EXPECT_GT(here.totalBytes, 0);
    EXPECT_GE(here.freeBytes, 0);
    EXPECT_LE(here.freeBytes, here.totalBytes);
    // A missing directory gives -1 for both figures.
    const DriveSpace none = SpaceOf("/no/such/directory/anywhere");
    EXPECT_EQ(none.totalBytes, -1);
    EXPECT_EQ(none.freeBytes, -1);
}

TEST(StandardOutputColumns, EightyWhenNotATerminal) {
    if (isatty(STDOUT_FILENO)) {
        EXPECT_GT(StandardOutputColumns(), 0);
    } else {
        EXPECT_EQ(StandardOutputColumns(), 80);
    }
}

}  // namespace
}  // namespace pv
