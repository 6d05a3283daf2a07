// Code page 437 texts: UTF-8 conversion, case, padding, hexadecimal, bell.
#include "common/short_text.h"

#include <gtest/gtest.h>

#include <string>

namespace pv {
namespace {

// Builds a byte string from integer codes, so cases can name zero and bytes above 127 without
// escapes.
std::string Bytes(std::initializer_list<int> codes) {
    std::string out;
    for (const int c : codes)
        out += static_cast<char>(c);
    return out;
}

// Each code converts to its glyph, and the glyph converts back to the same single byte. 255 maps
// to a no-break space, kept apart from the plain space.
TEST(Cp437, GlyphsOfTheUpperHalfAndTheBoxCharacters) {
    const std::pair<int, const char*> cases[] = {
        {134, "å"},      {132, "ä"}, {148, "ö"}, {143, "Å"}, {142, "Ä"}, {153, "Ö"},
        {201, "╔"},      {187, "╗"}, {200, "╚"}, {188, "╝"}, {205, "═"}, {186, "║"},
        {174, "«"},      {175, "»"}, {128, "Ç"}, {225, "ß"}, {227, "π"}, {254, "■"},
        {255, "\u00A0"}, {127, "⌂"}, {158, "₧"}, {176, "░"}, {219, "█"}, {236, "∞"},
    };
    for (const auto& [code, utf8] : cases) {
        EXPECT_EQ(Cp437ToUtf8(Bytes({code})), utf8) << code;
        EXPECT_EQ(Utf8ToCp437(utf8), Bytes({code})) << code;
    }
}

// The round trip over all 256 bytes, controls included, shows the two conversions undo each other.
// Cp437Glyph and Cp437Code do the same for one character, and Cp437Code gives -1 outside the code
// page.
TEST(Cp437, EveryCodeSurvivesTheRoundTrip) {
    std::string all;
    for (int c = 0; c < 256; ++c)
        all += static_cast<char>(c);
    EXPECT_EQ(Utf8ToCp437(Cp437ToUtf8(all)), all);
    // The single characters the terminal console draws and reads agree with the texts.
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(Cp437Code(Cp437Glyph(static_cast<unsigned char>(c))), c) << c;
    EXPECT_EQ(Cp437Glyph(205), U'═');
    EXPECT_EQ(Cp437Code(U'€'), -1);
    EXPECT_EQ(Cp437Code(U'😀'), -1);
}

// Unlike ScreenText, Cp437ToUtf8 passes control codes through as the bytes they are.
TEST(Cp437, ControlCharactersStayControlCharacters) {
    const std::string controls = Bytes({0, 7, 9, 10, 12, 13, 26, 27, 31});
    EXPECT_EQ(Cp437ToUtf8(controls), controls);
    EXPECT_EQ(Cp437ToUtf8("Plain ASCII ~"), "Plain ASCII ~");
}

// Each byte that is not part of a valid sequence for a code page character becomes one question
// mark. The overlong pair gives two and the surrogate's three bytes give three.
TEST(Cp437, CharactersOutsideTheCodePageAndBrokenUtf8BecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp437("a€b"), "a?b");
    EXPECT_EQ(Utf8ToCp437("😀"), "?");
    EXPECT_EQ(Utf8ToCp437("\xC3"), "?");            // cut sequence
    EXPECT_EQ(Utf8ToCp437("\xC0\xAF"), "??");       // overlong "/"
    EXPECT_EQ(Utf8ToCp437("\xED\xA0\x80"), "???");  // surrogate
    EXPECT_EQ(Utf8ToCp437("x\xFFy"), "x?y");
}

// True only when the whole text is valid UTF-8 and holds at least one non-ASCII character. A
// single broken sequence anywhere makes it false.
TEST(Cp437, NonAsciiUtf8Test) {
    EXPECT_TRUE(IsNonAsciiUtf8("Kärnä"));
    EXPECT_FALSE(IsNonAsciiUtf8("plain"));
    EXPECT_FALSE(IsNonAsciiUtf8(""));
    EXPECT_FALSE(IsNonAsciiUtf8(Bytes({'K', 132, 'r'})));  // code page 437 bytes
    EXPECT_FALSE(IsNonAsciiUtf8("ok \xE2\x82"));           // cut at the end
    EXPECT_FALSE(IsNonAsciiUtf8("\xF4\x90\x80\x80"));      // beyond U+10FFFF
    EXPECT_FALSE(IsNonAsciiUtf8("ab \xC3\xA4 \xFF"));      // broken after a good one
}

// What the screen shows: printable ASCII as it is, wherever the other codes fall.
TEST(Cp437, ScreenTextShowsSymbolsForControlCodes) {
    // Control codes show as glyphs, except 0, which shows as a space. ESC becomes an arrow, so
    // "[2J" after it appears as plain text.
    const std::pair<std::string, const char*> cases[] = {
        {"", ""},
        {"X1 + 2X2 < 13", "X1 + 2X2 < 13"},
        {Bytes({1}), "☺"},
        {Bytes({0, 'a', 'b'}), " ab"},
        {Bytes({'a', 27, '[', '2', 'J', 'b'}), "a←[2Jb"},
        {Bytes({'K', 132, 'r', 127}), "Kär⌂"},
        {Bytes({'e', 'n', 'd', 31}), "end▼"},
        {Bytes({201, 205, 187}), "╔═╗"},
    };
    for (const auto& [cp437, screen] : cases) {
        EXPECT_EQ(ScreenText(cp437), screen) << cp437;
    }
}

// The Accented functions also map code page letters, such as 132 to 142. The Text functions change
// only ASCII letters and leave the neighbours "@[`{" alone.
TEST(CaseConversion, PlainAndAccented) {
    const std::string pAeAe = Bytes({112, 132, 132});
    EXPECT_EQ(UpperCaseAccented(pAeAe), Bytes({80, 142, 142}));
    EXPECT_EQ(UpperCaseText(pAeAe), Bytes({80, 132, 132}));
    const std::string small = Bytes({'a', 'z', 134, 132, 148, '{', 129});
    const std::string capital = Bytes({'A', 'Z', 143, 142, 153, '{', 129});
    EXPECT_EQ(UpperCaseAccented(small), capital);
    EXPECT_EQ(LowerCaseAccented(capital), small);
    EXPECT_EQ(LowerCaseText(capital), Bytes({'a', 'z', 143, 142, 153, '{', 129}));
    EXPECT_EQ(UpperCaseText("a@[`z{"), "A@[`Z{");
    EXPECT_EQ(LowerCaseText("A@[`Z{"), "a@[`z{");
}

// A width at or below the text's length, or a negative one, returns the text unchanged.
TEST(Padding, NeverShortens) {
    EXPECT_EQ(PadLeft("abc", 5), "  abc");
    EXPECT_EQ(PadLeft("abc", 2), "abc");
    EXPECT_EQ(PadRight("abc", 5), "abc  ");
    EXPECT_EQ(PadRight("abc", -3), "abc");
    EXPECT_EQ(PadLeft("", 0), "");
}

// HexWord always gives four uppercase digits with leading zeros, and Short cuts a longer text to
// ShortTextLimit.
TEST(SmallHelpers, MinIntHexWordShortAuthor) {
    EXPECT_EQ(MinInt(3, -4), -4);
    EXPECT_EQ(MinInt(-32768, 32767), -32768);
    EXPECT_EQ(HexWord(4660), "1234");
    EXPECT_EQ(HexWord(65535), "FFFF");
    EXPECT_EQ(HexWord(0), "0000");
    EXPECT_EQ(HexWord(0x0A1F), "0A1F");
    EXPECT_EQ(Short(std::string(300, 'x')).size(), ShortTextLimit);
    EXPECT_EQ(Short("abc"), "abc");
    EXPECT_EQ(AuthorName(), "Ivo Marten");
    EXPECT_EQ(AuthorName().size(), 10u);
    const ShortText email = AuthorEmail();
    EXPECT_NE(email.find("@example."), ShortText::npos);
}

}  // namespace
}  // namespace pv
