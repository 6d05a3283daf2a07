// Texts as the programs hold them: code page 437 bytes, at most 255 of them,
// with the case conversions, padding and hexadecimal the dialogues need.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace pv {

// Code page 437 bytes, at most ShortTextLimit of them (callers cut with Short()).
using ShortText = std::string;
inline constexpr std::size_t ShortTextLimit = 255;

// The text cut to ShortTextLimit bytes.
ShortText Short(std::string_view text);

// Code page 437 <-> UTF-8. Every code page 437 byte has a UTF-8 form; a UTF-8
// character outside code page 437 becomes '?'.
std::string Cp437ToUtf8(std::string_view cp437);
std::string Utf8ToCp437(std::string_view utf8);
// The Unicode character a code page 437 byte shows (control codes stay themselves).
// What the text screen shows for a code: the control codes 1 to 31 as their
// symbols (a file's ESC must not reach the user's terminal), NUL as a blank.
char32_t ScreenGlyph(unsigned char code);
// UTF-8 of the screen's symbols for a code page 437 text.
std::string ScreenText(std::string_view cp437);
char32_t Cp437Glyph(unsigned char code);
// The code page 437 byte of a Unicode character; -1 when it has none.
int Cp437Code(char32_t character);
// True when the bytes are valid UTF-8 and hold at least one non-ASCII character.
bool IsNonAsciiUtf8(std::string_view bytes);

// å ä ö and Å Ä Ö.
inline constexpr std::array<std::array<unsigned char, 2>, 3> AccentedPairs = {
    {{134, 143}, {132, 142}, {148, 153}}};

// The capital of one byte: a to z and å, ä, ö. Every row of a problem passes
// here: written without a loop or a branch, so that a whole text converts a
// vector at a time.
constexpr unsigned char UpperCaseAccentedByte(unsigned char c) {
    static_assert(AccentedPairs.size() == 3);
    // The ASCII capital as arithmetic (one unsigned comparison), which the
    // compiler makes no branch of wherever the loop around it stands.
    unsigned char mapped =
        c - 32 * static_cast<unsigned char>(static_cast<unsigned>(c - 'a') < 26u);
    mapped = c == AccentedPairs[0][0] ? AccentedPairs[0][1] : mapped;
    mapped = c == AccentedPairs[1][0] ? AccentedPairs[1][1] : mapped;
    mapped = c == AccentedPairs[2][0] ? AccentedPairs[2][1] : mapped;
    return mapped;
}

ShortText UpperCaseText(std::string_view text);
ShortText LowerCaseText(std::string_view text);
ShortText UpperCaseAccented(std::string_view text);
// The same in place, in the room the text has.
void MakeUpperCaseAccented(ShortText& text);
ShortText LowerCaseAccented(std::string_view text);

ShortText PadLeft(std::string_view text, int width);
ShortText PadRight(std::string_view text, int width);
int16_t MinInt(int16_t a, int16_t b);
ShortText HexWord(uint16_t value);

// "Ivo Marten".
ShortText AuthorName();
// The author's e-mail address of the failure report.
ShortText AuthorEmail();

}  // namespace pv
