// The operating-system figures the programs ask for: free memory, drive space,
// printer readiness and the console width.
#pragma once

#include <cstdint>
#include <string>

namespace pv {

// What this process can still obtain: the smaller of MemAvailable and what
// ulimit -v / -d leave.
int64_t AvailableMemory();

struct DriveSpace {
    int64_t freeBytes = -1;
    int64_t totalBytes = -1;  // -1: no such file system
};
DriveSpace SpaceOf(const std::string& directory);

// The device opens for writing without blocking and takes five times four
// blanks and a carriage return.
bool PrinterDeviceReady(const std::string& devicePath);

// Columns of the terminal on standard output, or 80 when it is not a terminal.
int StandardOutputColumns();

}  // namespace pv
