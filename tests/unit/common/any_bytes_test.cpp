// Seeded random bytes through every text entry point: nothing crashes or hangs,
// and each result keeps its promise.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "common/file_names.h"
#include "common/numbers.h"
#include "common/short_text.h"
#include "common/text_files.h"
#include "tests/support/scratch_folder.h"

namespace pv {
namespace {

// Random texts drawn mostly from the characters that matter to the parsers.
class AnyBytes : public ::testing::Test {
  protected:
    // Each text is 0 to maxLength bytes long, and each byte has a one-in-four chance of being any
    // value from 0 to 255; otherwise it is taken from Interesting.
    std::string Text(std::size_t maxLength) {
        static const std::string Interesting = "0123456789+-.eE \\/:*?\"<>|$CLOKPRNUT\r\n\x1A";
        std::uniform_int_distribution<std::size_t> length(0, maxLength);
        std::uniform_int_distribution<int> pick(0, 3);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<std::size_t> from(0, Interesting.size() - 1);
        std::string text(length(random_), '\0');
        for (char& c : text) {
            c = pick(random_) == 0 ? static_cast<char>(byte(random_)) : Interesting[from(random_)];
        }
        return text;
    }
    // A fixed seed makes every run draw the same texts, so a failing input comes back on the next
    // run.
    std::mt19937 random_{20260101};
};

// Only the complaint is checked; the other calls pass if they return at all, without crashing or
// hanging, and their results are dropped.
TEST_F(AnyBytes, FileNameComplaintIsOneOfTheDesignedLines) {
    for (int i = 0; i < 5000; ++i) {
        const std::string name = Text(30);
        const ShortText complaint = FileNameComplaint(name);
        EXPECT_TRUE(complaint.empty() || complaint == "NO FILENAME" ||
                    complaint.starts_with("CHARACTER ") || complaint.starts_with("EXTENSION ") ||
                    complaint.starts_with("FILENAME "))
            << name;
        SplitPath(FullPath(name));
        IsDeviceName(name);
        SystemPath(name);
    }
}

TEST_F(AnyBytes, CodePageConversionsStayInBounds) {
    for (int i = 0; i < 5000; ++i) {
        const std::string text = Text(60);
        // Three promises: the converted text is never longer, going to UTF-8 and back gives every
        // byte unchanged, and any text holding non-ASCII UTF-8 must shrink.
        const std::string cp437 = Utf8ToCp437(text);
        EXPECT_LE(cp437.size(), text.size());
        EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(text)), text);  // every byte has a glyph
        EXPECT_TRUE(!IsNonAsciiUtf8(text) || cp437.size() < text.size()) << text;
    }
}

TEST_F(AnyBytes, FormattersTakeAnyDouble) {
    // Random 64-bit patterns copied into a double reach NaN, infinities, subnormals and huge
    // exponents; the width and decimal counts include negative values as well.
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_int_distribution<int> width(-5, 30), decimals(-2, 12);
    for (int i = 0; i < 5000; ++i) {
        const uint64_t pattern = bits(random_);
        double value = 0;
        static_assert(sizeof value == sizeof pattern);
        std::memcpy(&value, &pattern, sizeof value);
        const ShortText fixed = FormatFixed(value, width(random_), decimals(random_));
        EXPECT_FALSE(fixed.empty());
        EXPECT_LE(fixed.size(), ShortTextLimit);
        const ShortText scientific = FormatScientific(value);
        // Size and first character are checked only for finite values.
        if (std::isfinite(value)) {
            // Two exponent digits within the range the problems use, three beyond it.
            EXPECT_TRUE(scientific.size() == 17 || scientific.size() == 18) << value;
            EXPECT_TRUE(scientific[0] == ' ' || scientific[0] == '-') << value;
        }
    }
}

TEST_F(AnyBytes, TextReaderLinesNeverExceed255) {
    const testing::ScratchFolder scratch("pv_any");
    const std::string path = scratch.File("any.equ");
    for (int i = 0; i < 200; ++i) {
        std::string content = Text(3000);
        // Every tenth file gets 1000 bytes of 0xC3 in a row with no line break, so the reader must
        // cut a long line.
        if (i % 10 == 0) content += std::string(1000, '\xC3');
        // Binary mode writes the bytes exactly, with no newline translation.
        std::ofstream(path, std::ios::binary) << content;
        TextReader reader;
        ASSERT_EQ(reader.Open(path), 0);
        ShortText line;
        std::size_t lines = 0;
        while (reader.ReadLine(line)) {
            EXPECT_LE(line.size(), ShortTextLimit);
            // A file cannot hold more lines than bytes plus one, so a reader that stops advancing
            // fails here instead of looping forever.
            ASSERT_LE(++lines, content.size() + 1);
        }
    }
}

}  // namespace
}  // namespace pv
