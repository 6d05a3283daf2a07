// The directory screen: listings by wildcard pattern, offered when an input
// file is not found, until the user enters 0.
#include "console/directory_screen.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/file_names.h"
#include "common/system.h"
#include "console/console.h"
#include "console/prompt.h"

namespace pv {

namespace {

constexpr std::size_t LongestPattern = 79;
constexpr int NameField = 13;
constexpr int NamesPerLine = 3;

// File names on disk are UTF-8; the screen and the typed pattern are code page 437.
std::string DiskName(std::string_view cp437) {
    return Cp437ToUtf8(cp437);
}

ShortText ScreenName(const std::string& diskName) {
    return IsNonAsciiUtf8(diskName) ? Utf8ToCp437(diskName) : ShortText(diskName);
}

bool IsDirectory(const ShortText& path) {
    struct stat status {};
    return !path.empty() && ::stat(DiskName(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// `*` any run of characters, `?` any one; letters match in either case, since
// the user's pattern may not share the case of the names on disk.
bool WildcardMatch(std::string_view mask, std::string_view name) {
    std::size_t m = 0, n = 0;
    std::size_t starMask = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*')
        ++m;
    return m == mask.size();
}

bool MaskMatches(const ShortText& mask, const ShortText& name) {
    const ShortText upperMask = UpperCaseAccented(mask);
    const ShortText upperName = UpperCaseAccented(name);
    if (WildcardMatch(upperMask, upperName)) return true;
    // As on the old file system, a closing ".*" also takes names without an extension.
    return upperMask.size() >= 2 && upperMask.ends_with(".*") &&
           WildcardMatch(std::string_view(upperMask).substr(0, upperMask.size() - 2), upperName);
}

// The pattern prompt; the answer without blanks and control characters.
ShortText ReadPattern(Console& console, const ColorRoles& colors, int width, Real programStartTime,
                      ShortText& patternRecall) {
    console.Write("Enter e.g. *.* (");
    console.SetTextColor(colors.InverseText);
    console.SetBackgroundColor(colors.InverseBackground);
    console.Write("Enter 0 ");
    NormalColors(console, colors);
    console.WriteLine("to return)");

    const ShortText answer =
        AskAnswer(console, programStartTime,
                  {.prompt = "? ", .recall = patternRecall, .width = width, .limit = PathLimit});
    if (!answer.empty() && answer != "0") patternRecall = answer;

    // The letters keep their case: the directory part is a Linux path, where
    // case counts, and the mask matches names in either case anyway.
    ShortText pattern;
    for (const char c : answer) {
        if (static_cast<unsigned char>(c) > ' ') pattern.push_back(c);
    }
    return pattern;
}

struct SearchPath {
    ShortText directory;  // ends in "/"
    ShortText mask;
};

SearchPath SplitPattern(ShortText pattern) {
    if (pattern.empty()) pattern = "*.*";
    if (pattern.size() > LongestPattern) pattern.resize(LongestPattern);
    const PathParts parts = SplitPath(FullPath(pattern));
    SearchPath search{parts.directory, parts.name + parts.extension};
    if (search.directory.empty() || search.directory.back() != '/') search.directory += '/';
    if (search.mask.empty()) search.mask = "*.*";
    if (IsDirectory(search.directory + search.mask)) {
        search.mask += search.mask.back() == '/' ? "*.*" : "/*.*";
    }
    return search;
}

// The root of the file system that holds `directory`: where the device changes
// on the way up.
ShortText MountPointOf(const ShortText& directory) {
    std::string path = DiskName(directory);
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return "/";
    const dev_t device = status.st_dev;
    while (path.size() > 1) {
        const std::size_t slash = path.find_last_of('/');
        const std::string parent = slash == 0 ? "/" : path.substr(0, slash);
        if (::stat(parent.c_str(), &status) != 0 || status.st_dev != device) break;
        path = parent;
    }
    return ScreenName(path);
}

bool IsDirectoryEntry(const std::string& directory, const dirent& entry) {
    if (entry.d_type == DT_DIR) return true;
    if (entry.d_type != DT_UNKNOWN && entry.d_type != DT_LNK) return false;
    struct stat status {};
    return ::stat((directory + entry.d_name).c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

void ListDirectory(Console& console, int pauseInterval, const SearchPath& search) {
    // The mask may still hold a subdirectory ("docs/*.*"): search where it points.
    const PathParts target = SplitPath(search.directory + search.mask);
    const ShortText mask = target.name + target.extension;
    const std::string directory = DiskName(target.directory);

    std::int32_t files = 0, directories = 0, shown = 0;
    if (DIR* stream = ::opendir(directory.c_str())) {
        while (const dirent* entry = ::readdir(stream)) {
            ShortText name = ScreenName(entry->d_name);
            if (!MaskMatches(mask, name)) continue;
            if (IsDirectoryEntry(directory, *entry)) {
                ++directories;
                name += '\\';
            } else {
                ++files;
            }
            console.Write(PadRight(name, NameField));
            ++shown;
            if (shown % NamesPerLine == 0) console.WriteLineEnd();
            if (pauseInterval > 0 && shown % pauseInterval == 0) {
                console.Write("Return to continue ");
                std::string line;
                // Input that has ended ends the run here, as at any other wait for a key.
                if (!console.ReadStandardLine(line)) console.ReadKey();
            }
        }
        ::closedir(stream);
    }
    if (shown % NamesPerLine != 0) console.WriteLineEnd();

    console.WriteLine(" " + IntText(files) + " files, " + IntText(directories) + " directories");
    const DriveSpace space = SpaceOf(directory);
    if (space.freeBytes != -1 && space.totalBytes != -1) {
        // No drive letters here: the file system is named by its mount point.
        console.Write(" " + IntText(space.freeBytes) + " bytes free of " +
                      IntText(space.totalBytes) + " on " + MountPointOf(target.directory) + ":");
    }
    console.WriteLineEnd();
}

}  // namespace

void DirectoryScreen(Console& console, int pauseInterval, const ColorRoles& colors, int width,
                     Real programStartTime, ShortText& patternRecall) {
    for (;;) {
        const ShortText pattern =
            ReadPattern(console, colors, width, programStartTime, patternRecall);
        if (pattern == "0") return;
        const SearchPath search = SplitPattern(pattern);
        console.WriteLine("Directory " + search.directory + search.mask);
        ListDirectory(console, pauseInterval, search);
    }
}

}  // namespace pv
