// Code page 437 texts: conversion to and from UTF-8, case, padding and hexadecimal.
#include "common/short_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace pv {
namespace {

// The glyphs of codes 128..255; codes below 128 are ASCII (127 is the house ⌂).
constexpr std::array<char16_t, 128> UpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 128
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 136
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 144
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 152
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 160
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // 168
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 176
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // 184
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 192
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // 200
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 208
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // 216
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 224
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // 232
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 240
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // 248
};
constexpr char32_t House = 0x2302;  // the glyph of code 127

// Encodes one code point in one to four bytes, lead byte first: 0xE9 gives C3 A9. There is no
// range check; every glyph passed from here is below 0x10000, so at most three bytes come out.
void AppendUtf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (u >> 18));
        out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

// It is above 0x10FFFF, so no character that DecodeUtf8 accepts can equal it.
constexpr char32_t Invalid = 0xFFFFFFFF;

// Decodes one character at `pos` and advances; Invalid (one byte taken) for a
// malformed, overlong or surrogate sequence.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    // The caller keeps pos below s.size().
    const auto lead = static_cast<unsigned char>(s[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int extra = 0;
    char32_t u = 0;
    char32_t minimum = 0;
    // The lead byte gives the number of continuation bytes and the smallest value that length may
    // carry; a stray continuation byte (0x80 to 0xBF) or a byte of 0xF8 and up falls to the else.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, u = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, u = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, u = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return Invalid;
    }
    // The last continuation byte would sit at pos + extra, so a sequence cut short by the end of
    // the text is refused.
    if (pos + extra >= s.size()) {
        ++pos;
        return Invalid;
    }
    for (int i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return Invalid;
        }
        u = (u << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 gives 0, below 0x80), values past 0x10FFFF (F4 90 80 80) and
    // surrogates (ED A0 80 gives 0xD800). Only the lead byte is taken, so each byte after it is
    // judged on its own.
    if (u < minimum || u > 0x10FFFF || (u >= 0xD800 && u <= 0xDFFF)) {
        ++pos;
        return Invalid;
    }
    pos += extra + 1;
    return u;
}

template <typename Map>
void MapBytesInPlace(ShortText& text, Map map) {
    // The byte goes in as unsigned, so codes 128 to 255 reach the map as themselves and not as
    // negative values.
    for (char& c : text)
        c = static_cast<char>(map(static_cast<unsigned char>(c)));
}

template <typename Map>
ShortText MapBytes(std::string_view text, Map map) {
    ShortText out(text);
    MapBytesInPlace(out, map);
    return out;
}

// Only ASCII letters change; accented bytes pass through unchanged.
constexpr unsigned char UpperAscii(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}
constexpr unsigned char LowerAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

}  // namespace

char32_t Cp437Glyph(unsigned char code) {
    if (code >= 128) return UpperHalf[code - 128];
    if (code == 127) return House;
    // Codes 0 to 126 map to themselves.
    return code;  // control characters stay control characters
}

char32_t ScreenGlyph(unsigned char code) {
    static constexpr std::array<char32_t, 32> Controls = {
        0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 0
        0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 8
        0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 16
        0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 24
    };
    // Codes 0 to 31 take their symbols; every other code goes to Cp437Glyph.
    return code < Controls.size() ? Controls[code] : Cp437Glyph(code);
}

std::string ScreenText(std::string_view cp437) {
    std::string out;
    out.reserve(cp437.size());
    auto at = cp437.begin();
    while (at != cp437.end()) {
        // Printable ASCII, the common case, goes over a run at a time.
        const auto run = std::find_if(at, cp437.end(), [](char c) {
            const auto code = static_cast<unsigned char>(c);
            return code < 32 || code >= 127;
        });
        out.append(at, run);
        if (run == cp437.end()) break;
        // One control or non-ASCII byte becomes the UTF-8 of its symbol (up to three bytes), and
        // the scan resumes after it.
        AppendUtf8(out, ScreenGlyph(static_cast<unsigned char>(*run)));
        at = run + 1;
    }
    return out;
}

int Cp437Code(char32_t character) {
    // Below 0x80, 127 and the control codes included, the code is the character itself; House also
    // gives 127.
    if (character < 0x80) return static_cast<int>(character);
    if (character == House) return 127;
    // A linear search of the upper half, where the first equal entry wins.
    for (std::size_t i = 0; i < UpperHalf.size(); ++i) {
        if (UpperHalf[i] == character) return static_cast<int>(128 + i);
    }
    return -1;
}

ShortText Short(std::string_view text) {
    // Cuts by bytes; code page 437 has one byte per character, so no character is split.
    return ShortText(text.substr(0, std::min(text.size(), ShortTextLimit)));
}

std::string Cp437ToUtf8(std::string_view cp437) {
    std::string out;
    // Every glyph is below 0x10000, so each byte needs at most three UTF-8 bytes.
    out.reserve(cp437.size() * 3);
    for (const char c : cp437)
        AppendUtf8(out, Cp437Glyph(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t u = DecodeUtf8(utf8, pos);
        // A malformed sequence and a character with no code page 437 byte both give '?'; a
        // malformed stretch gives one '?' for each byte DecodeUtf8 takes.
        const int code = u == Invalid ? -1 : Cp437Code(u);
        out += code < 0 ? '?' : static_cast<char>(code);
    }
    return out;
}

bool IsNonAsciiUtf8(std::string_view bytes) {
    // Every line of a problem file is asked: eight bytes are looked at a time
    // until one has its high bit set.
    constexpr std::uint64_t HighBits = 0x8080808080808080u;
    std::size_t pos = 0;
    // memcpy reads the word without needing alignment; the loop stops at the first word with a
    // high bit set, or when fewer than eight bytes are left.
    for (std::uint64_t word; pos + sizeof word <= bytes.size(); pos += sizeof word) {
        std::memcpy(&word, bytes.data() + pos, sizeof word);
        if ((word & HighBits) != 0) break;
    }
    // Finds the exact high byte inside that word, or walks the tail of fewer than eight bytes.
    while (pos < bytes.size() && static_cast<unsigned char>(bytes[pos]) < 0x80)
        ++pos;
    // Pure ASCII, the empty text included, gives false.
    if (pos == bytes.size()) return false;
    bool nonAscii = false;
    // From the first high byte on, every remaining character must decode; a single malformed
    // sequence makes the whole text false.
    while (pos < bytes.size()) {
        const char32_t u = DecodeUtf8(bytes, pos);
        if (u == Invalid) return false;
        if (u >= 0x80) nonAscii = true;
    }
    return nonAscii;
}

ShortText UpperCaseText(std::string_view text) {
    return MapBytes(text, UpperAscii);
}

ShortText LowerCaseText(std::string_view text) {
    return MapBytes(text, LowerAscii);
}

void MakeUpperCaseAccented(ShortText& text) {
    // Uses the branch-free byte map from the header, so the length never changes.
    MapBytesInPlace(text, UpperCaseAccentedByte);
}

ShortText UpperCaseAccented(std::string_view text) {
    ShortText out(text);
    MakeUpperCaseAccented(out);
    return out;
}

ShortText LowerCaseAccented(std::string_view text) {
    return MapBytes(text, [](unsigned char c) {
        // A capital of one of the three pairs gives its small letter (143 gives 134); otherwise
        // only A to Z change.
        for (const auto& [small, capital] : AccentedPairs) {
            if (c == capital) return small;
        }
        return LowerAscii(c);
    });
}

ShortText PadLeft(std::string_view text, int width) {
    const auto size = static_cast<int>(text.size());
    // Never cuts: a text as wide as width or wider, or a width of zero or less, comes back
    // unchanged; "7" at width 3 gives "  7".
    return size < width ? ShortText(width - size, ' ') + ShortText(text) : ShortText(text);
}

ShortText PadRight(std::string_view text, int width) {
    const auto size = static_cast<int>(text.size());
    // The blanks go after the text, under the same rule of never cutting.
    return size < width ? ShortText(text) + ShortText(width - size, ' ') : ShortText(text);
}

int16_t MinInt(int16_t a, int16_t b) {
    return a < b ? a : b;
}

ShortText HexWord(uint16_t value) {
    constexpr std::string_view Digits = "0123456789ABCDEF";
    ShortText out(4, '0');
    // Fills from the last digit leftwards, four bits at a time: 0x1A2F gives "1A2F" and 255 gives
    // "00FF".
    for (int i = 3; i >= 0; --i, value >>= 4)
        out[i] = Digits[value & 0xF];
    return out;
}

ShortText AuthorName() {
    return "Ivo Marten";
}

ShortText AuthorEmail() {
    return "ivo.marten@example.org";
}

}  // namespace pv
