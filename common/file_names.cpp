// File-name rules, device names and the Linux paths behind them.
#include "common/file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "common/system.h"

namespace pv {
namespace {

// A backslash, a drive colon or a slash each end a directory part, and FileNameComplaint checks
// only what follows the last one.
bool IsSeparator(char c) {
    return c == '\\' || c == ':' || c == '/';
}

bool IsAllowedInName(unsigned char c) {
    constexpr std::string_view Refused = "\"*+,;<=>?[]^|";
    // Space and control characters (32 and below), DEL and 255 are refused as well as the listed
    // punctuation.
    return c > 32 && c != 127 && c != 255 && Refused.find(static_cast<char>(c)) == Refused.npos;
}

struct Device {
    std::string_view name;
    std::string_view path;  // empty: no file behind it
};

// Matched without regard to case through FindDevice. An empty path makes SystemPath empty, so the
// probes below fail for that device, except CON, which reads standard input.
constexpr std::array<Device, 13> Devices = {{
    {"CON", ""},
    {"PRN", "/dev/lp0"},
    {"NUL", "/dev/null"},
    {"LPT1", "/dev/lp0"},
    {"LPT2", "/dev/lp1"},
    {"LPT3", "/dev/lp2"},
    {"LPT4", "/dev/lp3"},
    {"COM1", "/dev/ttyS0"},
    {"COM2", "/dev/ttyS1"},
    {"COM3", "/dev/ttyS2"},
    {"COM4", "/dev/ttyS3"},
    {"AUX", "/dev/ttyS0"},
    {"CLOCK$", ""},
}};

const Device* FindDevice(const ShortText& name) {
    const ShortText upper = UpperCaseText(name);
    for (const Device& device : Devices) {
        if (upper == device.name) return &device;
    }
    return nullptr;
}

// Opens for reading without waiting on a device that has nothing to give.
int OpenForProbe(const ShortText& name) {
    // A duplicate, so the close after the probe leaves standard input open.
    if (IsConsoleName(name)) return dup(STDIN_FILENO);
    const std::string path = SystemPath(name);
    if (path.empty()) return -1;
    // O_NONBLOCK keeps the open from waiting on a pipe with no writer or on a serial line.
    return open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

bool StatOf(const ShortText& name, struct stat& info) {
    const std::string path = SystemPath(name);
    return !path.empty() && stat(path.c_str(), &info) == 0;
}

}  // namespace

ShortText FileNameComplaint(const ShortText& name) {
    std::size_t separator = 0;  // 1-based position of the last separator, 0 for none
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (IsSeparator(name[i])) separator = i + 1;
    }
    // This also covers the empty name (size 0 equals separator 0) and any name that ends in a
    // separator.
    if (separator == name.size()) return "NO FILENAME";
    for (const char c : name) {
        if (!IsAllowedInName(static_cast<unsigned char>(c))) {
            return "CHARACTER " + ShortText(1, c) + " NOT ALLOWED IN FILENAME " + name;
        }
    }
    std::size_t point = 0;
    // Only a dot after the last separator counts, so a dot in a directory name is not read as the
    // extension.
    for (std::size_t i = separator; i < name.size(); ++i) {
        if (name[i] == '.') point = i + 1;
    }
    if (point != 0 && name.size() - point > 3) return "EXTENSION MUST NOT EXCEED THREE CHARACTERS";
    // For "A:\REPORT.LP", separator is 3 and point is 10, so the base length is 10 - 3 - 1 = 6 and
    // the extension length is 12 - 10 = 2.
    const std::size_t baseLength = point != 0 ? point - separator - 1 : name.size() - separator;
    if (baseLength > 8) return "FILENAME " + name + " TOO LONG";
    // This compares the whole name, so a name with a directory part in front does not match.
    if (name == "." || name == ".." || LowerCaseText(name) == "clock$") {
        return "FILENAME " + name + " ILLEGAL";
    }
    return {};
}

bool IsDeviceName(const ShortText& name) {
    return FindDevice(name) != nullptr;
}

bool IsPrinterName(const ShortText& name) {
    const ShortText upper = UpperCaseText(name);
    // Only PRN and LPT1 to LPT4, in any case.
    return upper == "PRN" || (upper.size() == 4 && upper.compare(0, 3, "LPT") == 0 &&
                              upper[3] >= '1' && upper[3] <= '4');
}

bool IsConsoleName(const ShortText& name) {
    return LowerCaseText(name) == "con";
}

bool PrinterReady(const ShortText& name) {
    // A name that is not a printer always counts as ready.
    return !IsPrinterName(name) || PrinterDeviceReady(SystemPath(name));
}

bool FileExists(const ShortText& name) {
    const int fd = OpenForProbe(name);
    if (fd < 0) return false;
    struct stat info {};
    // A directory does not count as an existing file, and a failed close makes the answer false.
    const bool readable = fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
    return close(fd) == 0 && readable;
}

bool IsSpecialFile(const ShortText& name) {
    struct stat info {};
    return StatOf(name, info) && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

int32_t FileSizeOf(const ShortText& name) {
    const int fd = OpenForProbe(name);
    if (fd < 0) return -1;
    struct stat info {};
    int64_t size = -1;
    if (fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode)) size = info.st_size;
    close(fd);
    // Gives -1 when the probe cannot open the name or finds a directory, and caps larger sizes at
    // INT32_MAX.
    return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
}

namespace {

ShortText WithSlashes(const ShortText& name) {
    ShortText path = name;
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    return path;
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 128) return false;
    }
    return true;
}

}  // namespace

// Names are held in code page 437; the file system's names are UTF-8.
std::string SystemPath(const ShortText& name) {
    if (const Device* device = FindDevice(name)) return std::string(device->path);
    const ShortText path = WithSlashes(name);
    // Converted only when some byte is 128 or above, because ASCII reads the same in both
    // encodings.
    return IsAscii(path) ? path : Cp437ToUtf8(path);
}

// The path with its symbolic links resolved, as the file system finds it; the
// path itself when it does not exist (then no part of it is a link).
std::string Physical(const std::string& path) {
    const std::string system = IsAscii(path) ? path : Cp437ToUtf8(path);
    std::array<char, PATH_MAX> resolved{};
    // If realpath fails, the path is handed back unchanged, in its own encoding.
    if (realpath(system.c_str(), resolved.data()) == nullptr) return path;
    const std::string found = resolved.data();
    return IsNonAsciiUtf8(found) ? Utf8ToCp437(found) : found;
}

ShortText FullPath(const ShortText& name) {
    std::string path = WithSlashes(name);
    // A device name skips the slash conversion, but it is still joined to the current directory
    // below.
    if (IsDeviceName(name)) path = name;
    if (path.empty() || path[0] != '/') {
        std::array<char, PATH_MAX> directory{};
        const char* cwd = getcwd(directory.data(), directory.size());
        std::string current = cwd != nullptr ? cwd : "/";
        if (IsNonAsciiUtf8(current)) current = Utf8ToCp437(current);
        path = current + "/" + path;
    }
    // Remembered here because the loop drops empty parts, which would lose the final slash.
    const bool trailing = path.back() == '/';
    // ".." is the parent of the directory the path has reached, which a link
    // there may put anywhere: the file system says where before it is taken.
    std::string full;
    std::size_t start = 0;
    // The <= also handles the part after the last slash. For "/a/b/../c", the ".." resolves "/a/b"
    // through Physical and cuts it at its last slash to "/a" when there are no links, and the
    // result is "/a/c".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view part = std::string_view(path).substr(start, end - start);
        if (part == "..") {
            full = Physical(full.empty() ? "/" : full);
            full.resize(full.rfind('/'));
        } else if (!part.empty() && part != ".") {
            full += "/";
            full += part;
        }
        start = end + 1;
    }
    // An empty result is the root "/".
    if (full.empty() || trailing) full += "/";
    return full;
}

PathParts SplitPath(const ShortText& fullPath) {
    PathParts parts;
    const std::size_t slash = fullPath.find_last_of("/\\");
    const std::size_t nameStart = slash == ShortText::npos ? 0 : slash + 1;
    parts.directory = fullPath.substr(0, nameStart);
    for (char& c : parts.directory) {
        if (c == '\\') c = '/';
    }
    const ShortText rest = fullPath.substr(nameStart);
    const std::size_t point = rest.rfind('.');
    // The last dot splits the name: "/d/x.tar.gz" gives name "x.tar" and extension ".gz" (the dot
    // included). With no dot, the whole rest is the name and the extension stays empty.
    parts.name = rest.substr(0, point);
    if (point != ShortText::npos) parts.extension = rest.substr(point);
    return parts;
}

bool SameFile(const ShortText& a, const ShortText& b) {
    // Equal full paths or two console names match first. Otherwise the same device and inode match
    // too (links), and a failed stat of either name means the files differ.
    if (FullPath(a) == FullPath(b) || (IsConsoleName(a) && IsConsoleName(b))) return true;
    struct stat first {
    }, second{};
    return StatOf(a, first) && StatOf(b, second) && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

}  // namespace pv
