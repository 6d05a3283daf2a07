// File names and device names: the name check, the DOS device names and the
// Linux files behind them, full paths, existence and size.
#pragma once

#include <cstdint>
#include <string>

#include "common/short_text.h"

namespace pv {

// The longest path the system opens (PATH_MAX less its terminating NUL).
inline constexpr int PathLimit = 4095;

// Empty when the name is acceptable; otherwise the one line that says why not.
ShortText FileNameComplaint(const ShortText& name);
bool IsDeviceName(const ShortText& name);
bool IsPrinterName(const ShortText& name);
bool IsConsoleName(const ShortText& name);
// True for a name that is not a printer, or a printer that took the test output.
bool PrinterReady(const ShortText& name);
bool FileExists(const ShortText& name);
// A device, a named pipe or a socket stands under the name: as input it could
// wait for ever or never end.
bool IsSpecialFile(const ShortText& name);
int32_t FileSizeOf(const ShortText& name);

// The Linux path a name opens: a device name maps to its device file
// (NUL -> /dev/null, PRN/LPT1 -> /dev/lp0, COM1/AUX -> /dev/ttyS0, ...),
// CON to an empty path (the console itself); "\" is read as "/".
std::string SystemPath(const ShortText& name);

// Absolute path from the current directory, case kept, "." folded and ".."
// taken where the file system puts it: after a link, the parent of its target.
ShortText FullPath(const ShortText& name);

struct PathParts {
    ShortText directory;  // ends in "/"
    ShortText name;
    ShortText extension;  // with its point, or empty
};
PathParts SplitPath(const ShortText& fullPath);

// Same full path, or both exist and are the same file (device and inode).
bool SameFile(const ShortText& a, const ShortText& b);

}  // namespace pv
