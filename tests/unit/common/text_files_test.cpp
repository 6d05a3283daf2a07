// Text files: line ends, Ctrl-Z, long lines, UTF-8 lines and the DOS error codes.
#include "common/text_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

namespace pv {
namespace {

class TextFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pv_text_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    std::string Make(const std::string& name, const std::string& content) const {
        std::ofstream(Path(name), std::ios::binary) << content;
        return Path(name);
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Every line the reader gives, and whether it then reports the end.
    static std::vector<std::string> LinesOf(const std::string& path) {
        TextReader reader;
        EXPECT_EQ(reader.Open(path), 0);
        std::vector<std::string> lines;
        ShortText line;
        while (reader.ReadLine(line))
            lines.push_back(line);
        EXPECT_TRUE(reader.AtEnd());
        EXPECT_FALSE(reader.ReadLine(line));
        return lines;
    }
    std::string dir_;
};

using Lines = std::vector<std::string>;

TEST_F(TextFiles, LineEndsOfAllThreeKindsAndCtrlZ) {
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo\n", {"one", "two"}},
        {"one\rtwo\r", {"one", "two"}},
        {"a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},  // LF CR: two line ends
        {"\r\n", {""}},
        {"\n\n", {"", ""}},
        {"a\n\r\nb", {"a", "", "b"}},
        // Character 26 ends the text where only line ends (or more of it) follow.
        {"one\x1A", {"one"}},
        {"one\r\n\x1A", {"one"}},
        {"one\x1A\r\n\n\r\x1A\x1A\n", {"one"}},
        {"\x1A", {}},
        // Anywhere else it is a character of the text: nothing after it is lost.
        {"one\r\n\x1Atwo\r\n", {"one", "\x1Atwo"}},
        {"on\x1A"
         "e\r\ntwo",
         {"on\x1A"
          "e",
          "two"}},
        {"one\r\n\x1A\r\ntwo", {"one", "\x1A", "two"}},
        {"\x1A\x1A\nx", {"\x1A\x1A", "x"}},
        {std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}},  // NUL is a character
        {"tab\there \x01\x7F", {"tab\there \x01\x7F"}},
    };
    for (const auto& [content, lines] : cases) {
        EXPECT_EQ(LinesOf(Make("f.txt", content)), lines) << '"' << content << '"';
    }
}

TEST_F(TextFiles, LongLinesAreCutAndTheRestSkipped) {
    const std::string x255(255, 'x');
    const std::string y300(300, 'y');
    const std::string z100k(100000, 'z');
    const std::pair<std::string, Lines> cases[] = {
        {x255 + "\r\nnext", {x255, "next"}},
        {x255 + "!\r\nnext", {x255, "next"}},
        {y300 + "\nnext\n", {std::string(255, 'y'), "next"}},
        {z100k + "\rnext\r", {std::string(255, 'z'), "next"}},
        {z100k, {std::string(255, 'z')}},
        {std::string(5000, '\xE4') + "\nok", {std::string(255, '\xE4'), "ok"}},
    };
    for (const auto& [content, lines] : cases) {
        EXPECT_EQ(LinesOf(Make("long.txt", content)), lines) << content.size();
    }
}

// The file is read in blocks: a line, a CR LF pair or a Ctrl-Z and what
// follows it may straddle the edge of one, wherever it falls.
TEST_F(TextFiles, LineEndsAcrossTheBlocksOfTheFile) {
    const std::pair<std::string, Lines> tails[] = {
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\rcd\r", {"ab", "cd"}},
        {"ab\ncd", {"ab", "cd"}},
        {"ab\n\r\ncd", {"ab", "", "cd"}},
        {"ab\x1A"
         "cd",
         {"ab\x1A"
          "cd"}},
        {"ab\x1A\r\n\x1A", {"ab"}},
        {"abcdefgh", {"abcdefgh"}},
    };
    for (int offset = 2040; offset <= 2052; ++offset) {
        // Twenty lines of 99 characters and one that brings the text to `offset`.
        std::string filler;
        Lines lines(20, std::string(99, 'f'));
        for (const std::string& line : lines)
            filler += line + "\n";
        lines.push_back(std::string(static_cast<std::size_t>(offset) - filler.size() - 1, 'g'));
        filler += lines.back() + "\n";
        for (const auto& [tail, tailLines] : tails) {
            Lines expected = lines;
            expected.insert(expected.end(), tailLines.begin(), tailLines.end());
            EXPECT_EQ(LinesOf(Make("blocks.txt", filler + tail)), expected) << offset << tail;
        }
    }
}

TEST_F(TextFiles, Utf8LinesAreDecodedAndCodePage437LinesKept) {
    const std::string cp437 = "K\x84rn\x84 \x94";  // Kärnä ö in code page 437
    const std::pair<std::string, Lines> cases[] = {
        {"Kärnä ö\r\n" + cp437 + "\r\n", {cp437, cp437}},
        {"╔═╗\n", {"\xC9\xCD\xBB"}},
        {"price 5€\n", {"price 5?"}},  // valid UTF-8, no code page 437 form
        {"ab\xC3", {"ab\xC3"}},        // a cut sequence: not UTF-8, kept as bytes
        {std::string(300, 'a') + "ä" + "\n", {std::string(255, 'a')}},
        {std::string(254, 'a') + "ää\n", {std::string(254, 'a') + "\x84"}},
        {std::string(2000, '\xC3') + "\n", {std::string(255, '\xC3')}},
        // A byte-order mark opens the file, not the text; later it is a character.
        {"\xEF\xBB\xBF"
         "C1: X1 < 5\n\xEF\xBB\xBF"
         "END\n",
         {"C1: X1 < 5", "?END"}},
        {"\xEF\xBB\xBF\n", {""}},
    };
    for (const auto& [content, lines] : cases) {
        EXPECT_EQ(LinesOf(Make("utf.txt", content)), lines) << content.substr(0, 40);
    }
    // 255 two-byte characters and more: still 255 characters, the cut one dropped.
    std::string many;
    for (int i = 0; i < 600; ++i)
        many += "ö";
    EXPECT_EQ(LinesOf(Make("many.txt", many + "\nend")), (Lines{std::string(255, '\x94'), "end"}));
}

TEST_F(TextFiles, OpenFailuresGiveDosCodes) {
    TextReader reader;
    EXPECT_EQ(reader.Open(Path("missing.equ")), 2);
    EXPECT_EQ(reader.Open(Path("nodir/missing.equ")), 3);
    Make("plain", "x");
    EXPECT_EQ(reader.Open(Path("plain/below.equ")), 3);  // ENOTDIR
    EXPECT_EQ(reader.Open(dir_), 5);                     // a directory as a file
    EXPECT_EQ(reader.Open("CLOCK$"), 2);
    EXPECT_FALSE(reader.IsOpen());
    if (geteuid() != 0) {
        const std::string secret = Make("secret.equ", "x");
        chmod(secret.c_str(), 0);
        EXPECT_EQ(reader.Open(secret), 5);
    }
}

// Only a file is sure to end: a device, a named pipe or a socket is refused at
// once, a pipe without waiting for a writer that may never come.
TEST_F(TextFiles, OnlyAFileOpensAndNothingWaits) {
    const std::string fifo = Path("pipe.equ");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    auto opened = std::async(std::launch::async, [&] {
        TextReader reader;
        return reader.Open(fifo);
    });
    if (opened.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the open of a named pipe waits";
        close(open(fifo.c_str(), O_WRONLY | O_NONBLOCK));  // lets it go
    }
    EXPECT_EQ(opened.get(), 5);
    TextReader reader;
    for (const char* device : {"nul", "/dev/zero", "/dev/null"}) {
        EXPECT_EQ(reader.Open(device), 5) << device;
        EXPECT_FALSE(reader.IsOpen());
    }
}

// Whether text follows a Ctrl-Z is looked up ahead without losing the place.
TEST_F(TextFiles, WhatFollowsACtrlZFarAheadDecides) {
    const std::string ends(5000, '\n');
    EXPECT_EQ(LinesOf(Make("end.txt", "a\x1A" + ends)), Lines{"a"});
    Lines expected{"a\x1A"};
    expected.insert(expected.end(), ends.size() - 1, "");
    expected.push_back("b");
    EXPECT_EQ(LinesOf(Make("on.txt", "a\x1A" + ends + "b")), expected);
}

// A Linux path is the file it names: "nul" and "con" are plain files there,
// a backslash is a character, and bytes that are no code page 437 text stay.
TEST_F(TextFiles, LinuxPathsAreTakenAsTheyAre) {
    for (const std::string name : {"nul", "con", "a\\b.equ", "\xE6\x97\xA5.equ"}) {
        SCOPED_TRACE(name);
        TextWriter writer;
        ASSERT_EQ(writer.CreatePath(Path(name)), 0);
        writer.Write("C1: X < 1");
        writer.WriteLineEnd();
        writer.Write("END");
        ASSERT_EQ(writer.Close(), 0);
        EXPECT_EQ(Contents(Path(name)), "C1: X < 1\r\nEND");

        TextReader reader;
        ASSERT_EQ(reader.OpenPath(Path(name)), 0);
        ShortText line;
        EXPECT_EQ(reader.LinesRead(), 0);
        ASSERT_TRUE(reader.ReadLine(line));
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, "END");
        EXPECT_EQ(reader.LinesRead(), 2);
        EXPECT_FALSE(reader.ReadLine(line));
        EXPECT_EQ(reader.LinesRead(), 2);
    }
    TextReader reader;
    EXPECT_EQ(reader.OpenPath(Path("missing.equ")), 2);
    EXPECT_EQ(reader.OpenPath(Path("nodir/x.equ")), 3);
    EXPECT_EQ(reader.OpenPath(dir_), 5);
    TextWriter writer;
    EXPECT_EQ(writer.CreatePath(Path("nodir/x.lis")), 3);
}

TEST_F(TextFiles, StandardInputLeavesTheRestForTheConsole) {
    const int saved = dup(STDIN_FILENO);
    const int script = open(Make("script.txt", "X1 < 3\r\nEND\nY\r\n").c_str(), O_RDONLY);
    ASSERT_EQ(dup2(script, STDIN_FILENO), STDIN_FILENO);
    close(script);
    {
        TextReader reader;
        ASSERT_EQ(reader.Open("CON"), 0);
        ShortText line;
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, "X1 < 3");
        ASSERT_TRUE(reader.ReadLine(line));
        EXPECT_EQ(line, "END");
    }
    std::string rest(16, '\0');
    rest.resize(std::max<ssize_t>(read(STDIN_FILENO, rest.data(), rest.size()), 0));
    dup2(saved, STDIN_FILENO);
    close(saved);
    EXPECT_EQ(rest, "Y\r\n");
}

// On standard input too a Ctrl-Z ends the text only where line ends alone
// follow it; looking ahead takes nothing but those line ends.
TEST_F(TextFiles, StandardInputReadsOnPastACtrlZBeforeText) {
    const int saved = dup(STDIN_FILENO);
    const std::pair<std::string, Lines> cases[] = {
        {"A\r\n\x1A\r\nB\r\n", {"A", "\x1A", "B"}},
        {"A\x1A"
         "B",
         {"A\x1A"
          "B"}},
        {"A\r\n\x1A\r\n\n", {"A"}},
    };
    for (const auto& [content, lines] : cases) {
        const int script = open(Make("script.txt", content).c_str(), O_RDONLY);
        ASSERT_EQ(dup2(script, STDIN_FILENO), STDIN_FILENO);
        close(script);
        TextReader reader;
        reader.OpenStandardInput();
        Lines read;
        ShortText line;
        while (reader.ReadLine(line))
            read.push_back(line);
        EXPECT_EQ(read, lines) << content;
        EXPECT_TRUE(reader.AtEnd());
    }
    dup2(saved, STDIN_FILENO);
    close(saved);
}

TEST(TextReader, AReadFailureEndsTheTextAndSaysWhy) {
    TextReader reader;
    ASSERT_EQ(reader.Open("/proc/self/mem"), 0);  // unreadable at offset 0
    ShortText line;
    EXPECT_FALSE(reader.ReadLine(line));
    EXPECT_EQ(reader.ReadError(), 161);  // a failed read, never a write fault
    EXPECT_TRUE(reader.AtEnd());
    reader.Close();
    EXPECT_EQ(reader.ReadError(), 0);
}

TEST(DosErrorCode, MapsErrnoValues) {
    const std::pair<int, int> cases[] = {{0, 0},      {ENOTDIR, 3}, {EMFILE, 4},   {EACCES, 5},
                                         {EISDIR, 5}, {EPERM, 5},   {ENOSPC, 101}, {EROFS, 150},
                                         {EIO, 160},  {ENFILE, 4},  {EDQUOT, 101}};
    for (const auto& [error, code] : cases)
        EXPECT_EQ(DosErrorCode(error), code) << error;
    EXPECT_EQ(DosErrorCode(ENOENT, "/tmp/x.equ"), 2);
    EXPECT_EQ(DosErrorCode(ENOENT, "x.equ"), 2);
    EXPECT_EQ(DosErrorCode(ENOENT, "/no/such/dir/x.equ"), 3);
}

TEST_F(TextFiles, WriterWritesCrLfAndCodePage437Bytes) {
    TextWriter writer;
    ASSERT_EQ(writer.Create(Path("out.txt")), 0);
    EXPECT_TRUE(writer.IsOpen());
    EXPECT_TRUE(writer.Write("K\x84rn\x84"));
    EXPECT_TRUE(writer.WriteLineEnd());
    EXPECT_TRUE(writer.WriteLineEnd());
    EXPECT_TRUE(writer.Write(std::string("a\0b", 3)));
    EXPECT_EQ(writer.TakeError(), 0);
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(Contents(Path("out.txt")), std::string("K\x84rn\x84\r\n\r\na\0b", 12));

    // Create truncates.
    ASSERT_EQ(writer.Create(Path("out.txt")), 0);
    EXPECT_TRUE(writer.Write("new"));
    EXPECT_EQ(writer.Close(), 0);
    EXPECT_EQ(Contents(Path("out.txt")), "new");
}

TEST_F(TextFiles, WriterFailuresGiveDosCodes) {
    TextWriter writer;
    EXPECT_EQ(writer.Create(Path("nodir/out.txt")), 3);
    EXPECT_EQ(writer.Create(dir_), 5);
    EXPECT_EQ(writer.Create("CLOCK$"), 5);
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Write("x"));  // not open
    EXPECT_EQ(writer.TakeError(), 103);
    EXPECT_EQ(writer.TakeError(), 0);

    // A full device fails when the buffer reaches it: on close at the latest.
    ASSERT_EQ(writer.Create("/dev/full"), 0);
    writer.Write("a few bytes");
    writer.WriteLineEnd();
    EXPECT_EQ(writer.Close(), 101);

    ASSERT_EQ(writer.Create("/dev/full"), 0);
    bool failed = false;
    for (int i = 0; i < 10000 && !failed; ++i)
        failed = !writer.Write(std::string(100, 'x'));
    EXPECT_TRUE(failed);  // the buffer filled and the write through it failed
    EXPECT_EQ(writer.TakeError(), 101);
    writer.Close();

    if (geteuid() != 0) {
        const std::string locked = Make("locked.txt", "");
        chmod(locked.c_str(), 0444);
        EXPECT_EQ(writer.Create(locked), 5);
    }
    EXPECT_EQ(writer.Create("NUL"), 0);
    EXPECT_TRUE(writer.Write("gone"));
    EXPECT_EQ(writer.Close(), 0);
}

}  // namespace
}  // namespace pv
