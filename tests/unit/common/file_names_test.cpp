// File-name rules, device names, paths and the file probes.
#include "common/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/system.h"

namespace pv {
namespace {

// The transcript without the breaks of the 40-column wrap (complaints are one line each).
struct NameCase {
    // ShortText holds raw bytes, so cases can carry control codes and bytes above 127.
    ShortText name;
    const char* complaint;  // empty: accepted
};

// Only the part after the last "/" or "\" is measured, but a complaint quotes the whole name
// given. "PROBLEM.TEXT" has a seven-character name but a four-character extension.
// "LONGPROBLEM.TXT" has eleven characters before its point. "a;b,c" reports ";", the first refused
// character met.
TEST(FileNameComplaint, EveryRuleInItsOrder) {
    // The reserved names ".", ".." and CLOCK$ are refused only as the whole name, so "dir/.."
    // passes. Device names such as PRN and NUL pass here.
    const NameCase cases[] = {
        {"", "NO FILENAME"},
        {"C:\\DATA\\", "NO FILENAME"},
        {"C:", "NO FILENAME"},
        {"data/", "NO FILENAME"},
        {"/", "NO FILENAME"},
        {"MY FILE.TXT", "CHARACTER   NOT ALLOWED IN FILENAME MY FILE.TXT"},
        {"A*.EQU", "CHARACTER * NOT ALLOWED IN FILENAME A*.EQU"},
        {"what?", "CHARACTER ? NOT ALLOWED IN FILENAME what?"},
        {"a\"b", "CHARACTER \" NOT ALLOWED IN FILENAME a\"b"},
        {"a|b", "CHARACTER | NOT ALLOWED IN FILENAME a|b"},
        {"a+b", "CHARACTER + NOT ALLOWED IN FILENAME a+b"},
        {"x=1", "CHARACTER = NOT ALLOWED IN FILENAME x=1"},
        {"[a]", "CHARACTER [ NOT ALLOWED IN FILENAME [a]"},
        {"a^b", "CHARACTER ^ NOT ALLOWED IN FILENAME a^b"},
        {"a;b,c", "CHARACTER ; NOT ALLOWED IN FILENAME a;b,c"},
        {"<in", "CHARACTER < NOT ALLOWED IN FILENAME <in"},
        {ShortText("a\tb"), "CHARACTER \t NOT ALLOWED IN FILENAME a\tb"},
        {ShortText("a\x7F"
                   "b"),
         "CHARACTER \x7F NOT ALLOWED IN FILENAME a\x7F"
         "b"},
        {ShortText("a\xFF"
                   "b"),
         "CHARACTER \xFF NOT ALLOWED IN FILENAME a\xFF"
         "b"},
        {"PROBLEM.TEXT", "EXTENSION MUST NOT EXCEED THREE CHARACTERS"},
        {"LONGPROBLEM.TXT", "FILENAME LONGPROBLEM.TXT TOO LONG"},
        {"ABCDEFGHI", "FILENAME ABCDEFGHI TOO LONG"},
        {"ABCDEFGH.TXT", ""},
        {"ABCDEFGH", ""},
        {"C:\\MY.DIR\\FILE", ""},  // only points after the last separator count
        {"/home/my.dir/file", ""},
        {"/tmp/averylongdirectoryname/ok.equ", ""},
        {"sub/ABCDEFGHI.EQU", "FILENAME sub/ABCDEFGHI.EQU TOO LONG"},
        {"sub/x.long", "EXTENSION MUST NOT EXCEED THREE CHARACTERS"},
        {"a.b.c", ""},  // the last point starts the extension
        {"A.", ""},
        {".EQU", ""},
        {"..", "FILENAME .. ILLEGAL"},
        {".", "FILENAME . ILLEGAL"},
        {"Clock$", "FILENAME Clock$ ILLEGAL"},
        {"CLOCK$", "FILENAME CLOCK$ ILLEGAL"},
        {"dir/..", ""},
        {"PRN", ""},
        {"LPT1", ""},
        {"NUL", ""},
        {"con", ""},
        {ShortText("\x86\x84\x94.EQU"), ""},  // å ä ö
        {"!#$%&'(.)-@", ""},
        {"!#$%&'(", ""},
        {")-@_`{}~", ""},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(FileNameComplaint(c.name), c.complaint) << c.name;
}

// Covers all 256 byte values. Codes up to 32 and the listed characters, including 127 and 255, are
// refused, and every other byte is accepted. Wrapping each byte as "a" c "b" means it is never the
// whole name and never at an end.
TEST(FileNameComplaint, RefusesEveryControlCodeAndTheListedCharacters) {
    const std::string refused = std::string("\"*+,;<=>?[]^|") + '\x7F' + '\xFF' + ' ';
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const bool allowed = code > 32 && refused.find(c) == std::string::npos;
        const ShortText name = ShortText("a") + c + "b";
        EXPECT_EQ(
            FileNameComplaint(name),
            allowed ? "" : "CHARACTER " + std::string(1, c) + " NOT ALLOWED IN FILENAME " + name)
            << code;
    }
}

// Device names match only as the whole name, in any letter case. A colon, a directory, an
// extension, or a number outside 1 to 4 makes it an ordinary name. IsPrinterName accepts only PRN
// and LPT1 to LPT4, and IsConsoleName only CON.
TEST(DeviceNames, WholeNameInAnyCase) {
    for (const char* name : {"CON", "prn", "Nul", "lpt1", "LPT2", "LPT3", "LPT4", "COM1", "com2",
                             "COM3", "COM4", "AUX", "clock$"}) {
        EXPECT_TRUE(IsDeviceName(name)) << name;
    }
    for (const char* name :
         {"LPT1:", "LPT5", "COM5", "CONSOLE", "c:\\con", "/dev/null", "NUL.TXT", "", "CO"}) {
        EXPECT_FALSE(IsDeviceName(name)) << name;
    }
    for (const char* name : {"PRN", "prn", "LPT1", "lpt4"})
        EXPECT_TRUE(IsPrinterName(name));
    for (const char* name : {"LPT1:", "LPT0", "LPT5", "COM1", "CON", "NUL", "PRN.TXT"}) {
        EXPECT_FALSE(IsPrinterName(name)) << name;
    }
    EXPECT_TRUE(IsConsoleName("CON"));
    EXPECT_TRUE(IsConsoleName("con"));
    EXPECT_FALSE(IsConsoleName("con:"));
    EXPECT_FALSE(IsConsoleName("./con"));
}

// Device numbers shift down by one: LPT2 gives /dev/lp1 and COM4 gives /dev/ttyS3. PRN and AUX
// share the first device, while CON and CLOCK$ give an empty path. Other names only have
// backslashes turned into slashes, so "LPT1:" stays as typed.
TEST(SystemPath, DevicesMapToTheirFiles) {
    const std::pair<const char*, const char*> cases[] = {
        {"NUL", "/dev/null"},   {"prn", "/dev/lp0"},           {"LPT1", "/dev/lp0"},
        {"LPT2", "/dev/lp1"},   {"LPT4", "/dev/lp3"},          {"COM1", "/dev/ttyS0"},
        {"com4", "/dev/ttyS3"}, {"AUX", "/dev/ttyS0"},         {"CON", ""},
        {"CLOCK$", ""},         {"data\\x.equ", "data/x.equ"}, {"/abs/p.equ", "/abs/p.equ"},
        {"LPT1:", "LPT1:"},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(SystemPath(name), path) << name;
}

// Runs in a fresh directory that the test removes again.
class InTempDirectory : public ::testing::Test {
  protected:
    // mkdtemp replaces the XXXXXX and creates the directory. canonical resolves any link on the
    // way, so dir_ matches the current directory as the system reports it.
    void SetUp() override {
        old_ = std::filesystem::current_path();
        char pattern[] = "/tmp/pv_names_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = std::filesystem::canonical(pattern).string();
        std::filesystem::current_path(dir_);
    }
    // Changes back before removing, so the process does not remain in a directory that no longer
    // exists.
    void TearDown() override {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Creates or replaces the file. Binary mode keeps the bytes exactly as given.
    static void Make(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    std::filesystem::path old_;
    std::string dir_;
};

// Relative names are joined to the current directory and backslashes become slashes. ".", ".." and
// doubled slashes are folded without climbing above the root, while a trailing slash and letter
// case are kept. PRN is treated as an ordinary name.
TEST_F(InTempDirectory, FullPathFoldsAndKeepsCase) {
    EXPECT_EQ(FullPath("Demo.EQU"), dir_ + "/Demo.EQU");
    EXPECT_EQ(FullPath("./a/../B.equ"), dir_ + "/B.equ");
    EXPECT_EQ(FullPath("sub\\x.equ"), dir_ + "/sub/x.equ");
    EXPECT_EQ(FullPath("/a//b/./c/../d.txt"), "/a/b/d.txt");
    EXPECT_EQ(FullPath("/../../x"), "/x");
    EXPECT_EQ(FullPath("/"), "/");
    EXPECT_EQ(FullPath("/tmp/dir/"), "/tmp/dir/");
    EXPECT_EQ(FullPath("PRN"), dir_ + "/PRN");
}

// ".." after a link is the parent of where the link leads, as the system opens
// it; a path that does not exist has no links to follow.
TEST_F(InTempDirectory, DotDotAfterALinkIsTheParentOfItsTarget) {
    // sl links to other/deep, and m.mps exists both in other and here. A purely textual fold of
    // "sl/.." would reach the decoy, while following the link reaches other/m.mps.
    std::filesystem::create_directories("other/deep");
    Make("other/m.mps", "real");
    Make("m.mps", "decoy");
    ASSERT_EQ(symlink("other/deep", "sl"), 0);
    EXPECT_EQ(FullPath("sl/../m.mps"), dir_ + "/other/m.mps");
    // sl leads to other/deep, the first ".." gives other and the second gives the test directory,
    // so the decoy here is the right answer.
    EXPECT_EQ(FullPath("./sl/./../../m.mps"), dir_ + "/m.mps");
    // The same holds for an absolute path, and the part after the fold need not exist.
    EXPECT_EQ(FullPath(dir_ + "/sl/../deep/x"), dir_ + "/other/deep/x");
    EXPECT_EQ(FullPath("sl/x.mps"), dir_ + "/sl/x.mps");  // no ".." needs the link resolved
    // "none" does not exist, so its ".." is folded as text.
    EXPECT_EQ(FullPath("none/../m.mps"), dir_ + "/m.mps");
    // Both names resolve to other/m.mps, while the decoy is a different file.
    EXPECT_TRUE(SameFile("sl/../m.mps", "other/m.mps"));
    EXPECT_FALSE(SameFile("sl/../m.mps", "m.mps"));
}

// Names typed or read are code page 437; the file system holds them in UTF-8.
TEST_F(InTempDirectory, NonAsciiNamesReachTheirFilesBothWays) {
    // The library creates the directory and file with UTF-8 names, while the probes are given code
    // page 437 names. SystemPath converts to UTF-8, and FullPath converts the system's directory
    // back, which is why "Käy" appears as K\x84y.
    std::filesystem::create_directory("Käy");
    std::filesystem::current_path(dir_ + "/Käy");
    Make("räkna.equ", "12345");
    const ShortText name = "r\x84kna.equ";  // räkna.equ in code page 437
    EXPECT_EQ(SystemPath(name), "räkna.equ");
    EXPECT_TRUE(FileExists(name));
    EXPECT_EQ(FileSizeOf(name), 5);
    EXPECT_EQ(FullPath(name), dir_ + "/K\x84y/r\x84kna.equ");
    EXPECT_TRUE(SameFile(name, FullPath(name)));
}

// Backslashes become slashes, and the path splits at its last separator and then at the last point
// after it. The directory keeps its trailing slash and the extension its point, so "x." gives
// extension "." and "/a/b.c.d" gives name "b.c".
TEST(SplitPath, DirectoryNameAndExtension) {
    struct Case {
        const char *path, *directory, *name, *extension;
    };
    const Case cases[] = {
        {"/home/ivo/DEMO.EQU", "/home/ivo/", "DEMO", ".EQU"},
        {"/home/ivo/README", "/home/ivo/", "README", ""},
        {"/my.dir/file", "/my.dir/", "file", ""},
        {"/a/b.c.d", "/a/", "b.c", ".d"},
        {"/a/", "/a/", "", ""},
        {"x.", "", "x", "."},
        {"C:\\DIR\\F.TXT", "C:/DIR/", "F", ".TXT"},
    };
    for (const Case& c : cases) {
        const PathParts parts = SplitPath(c.path);
        EXPECT_EQ(parts.directory, c.directory) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.extension, c.extension) << c.path;
    }
}

TEST_F(InTempDirectory, ExistenceSizeAndSameFile) {
    Make("empty.txt", "");
    Make("five.txt", "12345");
    std::filesystem::create_directory("sub");
    // sub/hard.txt is a second name for five.txt's data, and soft.txt is a symbolic link to its
    // absolute path.
    ASSERT_EQ(link("five.txt", "sub/hard.txt"), 0);
    ASSERT_EQ(symlink((dir_ + "/five.txt").c_str(), "soft.txt"), 0);

    // Existing files count even when empty, and so does NUL through /dev/null. A directory, a
    // missing file or directory, and CLOCK$, which has no system path, do not.
    EXPECT_TRUE(FileExists("five.txt"));
    EXPECT_TRUE(FileExists("empty.txt"));
    EXPECT_FALSE(FileExists("missing.txt"));
    EXPECT_FALSE(FileExists("sub"));  // a directory is not a file
    EXPECT_FALSE(FileExists("nothere/x.txt"));
    EXPECT_TRUE(FileExists("NUL"));
    EXPECT_FALSE(FileExists("CLOCK$"));

    // The size is in bytes. -1 means no file or a directory, and backslashes are accepted.
    EXPECT_EQ(FileSizeOf("five.txt"), 5);
    EXPECT_EQ(FileSizeOf("empty.txt"), 0);
    EXPECT_EQ(FileSizeOf("missing.txt"), -1);
    EXPECT_EQ(FileSizeOf("sub"), -1);
    EXPECT_EQ(FileSizeOf("sub\\hard.txt"), 5);

    // Different routes to one file are the same: absolute against relative, through "..", a hard
    // link or a symbolic link. Two missing files are the same only when their paths fold alike,
    // and device names compare in any case.
    EXPECT_TRUE(SameFile("five.txt", dir_ + "/five.txt"));
    EXPECT_TRUE(SameFile("five.txt", "sub/../five.txt"));
    EXPECT_TRUE(SameFile("five.txt", "sub/hard.txt"));
    EXPECT_TRUE(SameFile("soft.txt", "five.txt"));
    EXPECT_TRUE(SameFile("new.txt", "./new.txt"));   // neither exists, same path
    EXPECT_FALSE(SameFile("five.txt", "FIVE.TXT"));  // case counts on Linux
    EXPECT_FALSE(SameFile("five.txt", "empty.txt"));
    EXPECT_FALSE(SameFile("missing.txt", "other.txt"));
    EXPECT_TRUE(SameFile("NUL", "nul"));
    EXPECT_TRUE(SameFile("CON", "con"));
}

TEST_F(InTempDirectory, PrinterReadiness) {
    Make("plain.txt", "keep");
    EXPECT_TRUE(PrinterReady("plain.txt"));  // not a printer: nothing written
    // Reading the file back shows PrinterReady left its content unchanged.
    std::ifstream in("plain.txt");
    std::string content;
    std::getline(in, content);
    EXPECT_EQ(content, "keep");
    EXPECT_TRUE(PrinterReady("NUL"));
    EXPECT_TRUE(PrinterDeviceReady("/dev/null"));
    EXPECT_FALSE(PrinterDeviceReady("/dev/full"));  // takes no output
    // A missing device path and an empty path both report not ready.
    EXPECT_FALSE(PrinterDeviceReady(dir_ + "/no/such/device"));
    EXPECT_FALSE(PrinterDeviceReady(""));
    // The PRN check runs only where /dev/lp0 is absent, because SystemPath maps PRN there.
    if (access("/dev/lp0", F_OK) != 0) {
        EXPECT_FALSE(PrinterReady("PRN"));  // no printer behind it
    }
}

}  // namespace
}  // namespace pv
