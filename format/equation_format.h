// The equation format's rules in one place: its limits, the characters a row
// may hold, its reserved words, its numbers and the message each broken rule
// gives. The solver's reader and ROWFORM's writer and warnings all ask here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/numbers.h"
#include "common/short_text.h"
#include "format/typed_decimal.h"

namespace pv {

// Limits of the format, which are also the solver's capacities.
inline constexpr std::size_t MaxLineLength = 132;
inline constexpr std::size_t MaxRowLength = 4095;  // a row with its lines joined
inline constexpr int NameLength = 10;
inline constexpr int MaxIntegerDigits = 38;
inline constexpr int MaxConstraints = 80;
inline constexpr int MaxVariables = 120;
inline constexpr int MaxObjectives = 10;

enum class RowKind { Constraint, Objective };

// Character classes, for text already in capitals: the letters are A to Z and
// the code page 437 capitals Å, Ä and Ö.
constexpr bool IsLetter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code >= 'A' && code <= 'Z') || code == 143 || code == 142 || code == 153;
}
constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// In the order in which one wins over the next when a row holds more.
inline constexpr std::array<char, 3> RelationMarks = {'<', '=', '>'};
constexpr bool IsRelation(char c) {
    return c == RelationMarks[0] || c == RelationMarks[1] || c == RelationMarks[2];
}
constexpr bool IsSign(char c) {
    return c == '+' || c == '-';
}
// A line's characters of code 32 and below are left out before any rule looks.
constexpr bool IsDropped(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
// The rest of a line after this mark is a comment.
inline constexpr char CommentMark = '!';
constexpr bool IsCommentMark(char c) {
    return c == CommentMark;
}
inline constexpr std::array<char, 2> ContinuationMarks = {'&', '*'};
constexpr bool IsContinuationMark(char c) {
    return c == ContinuationMarks[0] || c == ContinuationMarks[1];
}
// The characters a row of the kind may hold (relations only in a constraint).
constexpr bool InRowCharacterSet(char c, RowKind kind) {
    return IsLetter(c) || IsDigit(c) || IsSign(c) || c == '.' || c == ':' ||
           (kind == RowKind::Constraint && IsRelation(c));
}

// Reserved: no row may hold these stems anywhere, and the end words may name
// nothing.
inline constexpr std::array<std::string_view, 3> ReservedStems = {"EXTRA", "SLACK", "READY"};
bool HoldsReservedStem(std::string_view text);
// END, or LOPPU, ends the rows of a kind.
inline constexpr std::string_view EndWord = "END";
constexpr bool IsEndWord(std::string_view text) {
    return text == EndWord || text == "LOPPU";
}
// A first line that begins so gives the problem's title.
inline constexpr std::string_view TitleMark = "!!";

// "<" wins over "=" and "=" over ">", whatever their order in the row; npos
// when the row has none.
std::size_t RelationPosition(std::string_view row);
// 'L', 'E' or 'G' for "<", "=" or ">".
char RelationCode(char relation);

struct ParsedNumber {
    Real value = 0;
    bool valid = false;
};

// Up to this many digits a whole number is exact in a Real at every step of
// the designed reading (value * 10 + digit), so it may be read as an integer.
inline constexpr std::size_t ExactWholeDigits = 15;

// 10^k for the digits of a number as typed in the short form.
inline constexpr std::array<std::uint64_t, TypedDecimal::ShortDigits + 1> TypedPowersOfTen = [] {
    std::array<std::uint64_t, TypedDecimal::ShortDigits + 1> powers{};
    std::uint64_t p = 1;
    for (std::uint64_t& power : powers) {
        power = p;
        p *= 10;
    }
    return powers;
}();

// The number as typed of a valid text from its whole part [start, point)
// and its fraction's digits as read (the short form), or as ReadTypedDecimal
// reads it where they are too many.
inline void TakeTyped(std::string_view text, std::size_t start, std::size_t point,
                      std::uint64_t whole, std::uint64_t fraction, std::size_t fractionDigits,
                      TypedDecimal& typed) {
    constexpr auto Short = static_cast<std::size_t>(TypedDecimal::ShortDigits);
    if (point - start > Short || fractionDigits > Short) {
        ReadTypedDecimal(text, typed);
        return;
    }
    std::uint64_t digits = fraction;
    std::size_t count = 0;
    if (whole != 0) {
        // Zeros before the first digit that counts are no digits typed.
        std::size_t first = start;
        while (text[first] == '0')
            ++first;
        count = point - first + fractionDigits;
        if (count > Short) {
            ReadTypedDecimal(text, typed);
            return;
        }
        digits = fractionDigits == 0 ? whole : whole * TypedPowersOfTen[fractionDigits] + fraction;
    } else if (fraction != 0) {
        count = 1;
        while (count < Short && fraction >= TypedPowersOfTen[count])
            ++count;
    }
    auto decimals = static_cast<std::int32_t>(fractionDigits);
    while (decimals > 0 && count > 0 && digits % 10 == 0) {
        digits /= 10;
        --decimals;
        --count;
    }
    typed.longDigits.clear();
    typed.negative = count > 0 && text[0] == '-';
    typed.decimals = count > 0 ? decimals : 0;
    typed.digitCount = static_cast<std::int32_t>(count);
    typed.digits = digits;
}

// A number: an optional sign, digits with at most one point, at most
// MaxIntegerDigits digits before it. Not valid (and 0) otherwise. Where
// `typed` is given, also the number exactly as typed, in the same look at the
// text. Every term of a problem is read here: inline, in the reader's loop.
inline ParsedNumber ParseNumber(std::string_view text, TypedDecimal* typed) {
    // One look at each character checks the rule (an optional sign, digits
    // with at most one point, at least one digit, at most MaxIntegerDigits of
    // them before the point) and takes the digits before the point (and,
    // for the typed number, those after it).
    const std::size_t start = !text.empty() && IsSign(text[0]) ? 1 : 0;
    std::size_t pos = start;
    std::uint64_t whole = 0;  // wraps past 19 digits, and is not used then
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        whole = whole * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    const std::size_t point = pos;
    const bool hasPoint = pos < text.size() && text[pos] == '.';
    std::uint64_t fraction = 0;  // as whole, and for the typed number only
    if (hasPoint) {
        for (++pos; pos < text.size() && IsDigit(text[pos]); ++pos)
            fraction = fraction * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    }
    const std::size_t wholeDigits = point - start;
    if (pos != text.size() || pos - start == (hasPoint ? 1u : 0u) ||
        wholeDigits > static_cast<std::size_t>(MaxIntegerDigits)) {
        return {};
    }

    // The designed reading: the whole part left to right, value * 10 + digit.
    Real value = 0;
    if (wholeDigits <= ExactWholeDigits) {
        value = static_cast<Real>(static_cast<std::int64_t>(whole));
    } else {
        for (std::size_t i = start; i < point; ++i)
            value = value * 10 + (text[i] - '0');
    }
    if (hasPoint) {
        Real fraction = 0;
        for (std::size_t i = text.size() - 1; i > point; --i) {
            fraction = fraction / 10 + static_cast<Real>(text[i] - '0') / 10;
        }
        value = value + fraction;
    }
    if (text[0] == '-') value = -value;
    if (typed != nullptr) {
        TakeTyped(text, start, point, whole, fraction, hasPoint ? text.size() - point - 1 : 0,
                  *typed);
    }
    return {value, true};
}

inline ParsedNumber ParseNumber(std::string_view text) {
    return ParseNumber(text, nullptr);
}

// The messages of the broken rules, as the solver writes them.
ShortText LineTooLongMessage();
inline constexpr std::string_view UnfinishedRowMessage = "UNFINISHED ROW";
inline constexpr std::string_view MisplacedMarkMessage = "MISPLACED CONTINUATION MARK (& or *)";
ShortText CombinedRowMessage();
ShortText IllegalCharacterMessage(char c);
inline constexpr std::string_view OneColonMessage = "USE ONE COLON (:)";
inline constexpr std::string_view OneRelationMessage = "USE < OR = OR >";
ShortText NameMissingMessage(RowKind kind);
ShortText NameTooLongMessage(RowKind kind);
inline constexpr std::string_view RhsMissingMessage = "RIGHT-HAND SIDE MISSING";
inline constexpr std::string_view LhsMissingMessage = "LEFT-HAND SIDE MISSING";
inline constexpr std::string_view DisorderMessage = "DISORDER (: APPEARS TOO LATE)";
inline constexpr std::string_view ReservedStemsMessage =
    "Strings EXTRA, SLACK, and READY are reserved";
ShortText ReservedWordMessage(std::string_view word);
// Without a value: the words the message begins with.
inline constexpr std::string_view IllegalValueWords = "ILLEGAL REAL VALUE";
ShortText IllegalValueMessage(std::string_view text);
ShortText TermsOnRowMessage();
inline constexpr std::string_view MissingVariableMessage = "MISSING VARIABLE NAME";
ShortText VariableTooLongMessage(std::string_view variable);
ShortText DuplicateMessage(std::string_view variable);
ShortText UsedPreviouslyMessage(std::string_view name);
ShortText UsedAsConstraintMessage(std::string_view name);
ShortText UsedAsVariableMessage(std::string_view name);
ShortText FirstOccurrenceMessage(std::string_view variable);
ShortText TooManyVariablesMessage();
ShortText TooManyConstraintsMessage();
ShortText TooManyObjectivesMessage();
inline constexpr std::string_view NoConstraintsMessage = "NO CONSTRAINTS";
inline constexpr std::string_view NoObjectivesMessage = "NO OBJECTIVES";

}  // namespace pv
