// The equation format's reserved words, relations, numbers and messages.
#include "format/equation_format.h"

#include <algorithm>
#include <cstdint>

namespace pv {

namespace {

// Up to this many digits a whole number is exact in a Real at every step of
// the designed reading (value * 10 + digit), so it may be read as an integer.
constexpr std::size_t ExactWholeDigits = 15;

ShortText KindWord(RowKind kind) {
    return kind == RowKind::Constraint ? "CONSTRAINT" : "OBJECTIVE";
}

ShortText OutOfMemory(int limit, std::string_view what) {
    return "OUT OF MEMORY: OVER " + IntText(limit) + " " + ShortText(what);
}

}  // namespace

bool HoldsReservedStem(std::string_view text) {
    return std::any_of(ReservedStems.begin(), ReservedStems.end(), [text](std::string_view stem) {
        return text.find(stem) != std::string_view::npos;
    });
}

std::size_t RelationPosition(std::string_view row) {
    for (const char relation : RelationMarks) {
        const std::size_t at = row.find(relation);
        if (at != std::string_view::npos) return at;
    }
    return std::string_view::npos;
}

char RelationCode(char relation) {
    return relation == '<' ? 'L' : relation == '=' ? 'E' : 'G';
}

ParsedNumber ParseNumber(std::string_view text) {
    // One look at each character checks the rule (an optional sign, digits
    // with at most one point, at least one digit, at most MaxIntegerDigits of
    // them before the point) and takes the digits before the point.
    const std::size_t start = !text.empty() && IsSign(text[0]) ? 1 : 0;
    std::size_t pos = start;
    std::uint64_t whole = 0;  // wraps past 19 digits, and is not used then
    for (; pos < text.size() && IsDigit(text[pos]); ++pos)
        whole = whole * 10 + static_cast<std::uint64_t>(text[pos] - '0');
    const std::size_t point = pos;
    const bool hasPoint = pos < text.size() && text[pos] == '.';
    if (hasPoint) {
        for (++pos; pos < text.size() && IsDigit(text[pos]);)
            ++pos;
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
    return {value, true};
}

ShortText LineTooLongMessage() {
    return "A ROW MUST NOT EXCEED " + IntText(MaxLineLength) +
           " CHARACTERS, APPLY CONTINUATION MARKS &";
}

ShortText CombinedRowMessage() {
    return "THE COMBINED ROW EXCEEDS " + IntText(MaxRowLength) + " CHARACTERS";
}

ShortText IllegalCharacterMessage(char c) {
    return "ILLEGAL CHARACTER " + ShortText(1, c);
}

ShortText NameMissingMessage(RowKind kind) {
    return KindWord(kind) + " NAME MISSING";
}

ShortText NameTooLongMessage(RowKind kind) {
    return KindWord(kind) + " NAME EXCEEDS " + IntText(NameLength) + " CHARACTERS";
}

ShortText ReservedWordMessage(std::string_view word) {
    return "String " + ShortText(word) + " is reserved";
}

ShortText IllegalValueMessage(std::string_view text) {
    return ShortText(IllegalValueWords) + " " + ShortText(text);
}

ShortText TermsOnRowMessage() {
    return OutOfMemory(MaxVariables, "VARIABLES ON A ROW");
}

ShortText VariableTooLongMessage(std::string_view variable) {
    return ShortText(variable) + " EXCEEDS " + IntText(NameLength) + " CHARACTERS";
}

ShortText DuplicateMessage(std::string_view variable) {
    return "DUPLICATE " + ShortText(variable);
}

ShortText UsedPreviouslyMessage(std::string_view name) {
    return ShortText(name) + " USED PREVIOUSLY";
}

ShortText UsedAsConstraintMessage(std::string_view name) {
    return UsedPreviouslyMessage(name) + " AS CONSTRAINT NAME";
}

ShortText UsedAsVariableMessage(std::string_view name) {
    return UsedPreviouslyMessage(name) + " AS VARIABLE NAME";
}

ShortText FirstOccurrenceMessage(std::string_view variable) {
    return "FIRST OCCURRENCE OF " + ShortText(variable);
}

ShortText TooManyVariablesMessage() {
    return OutOfMemory(MaxVariables, "VARIABLES IN THE PROBLEM");
}

ShortText TooManyConstraintsMessage() {
    return OutOfMemory(MaxConstraints, "CONSTRAINTS");
}

ShortText TooManyObjectivesMessage() {
    return OutOfMemory(MaxObjectives, "OBJECTIVES");
}

}  // namespace pv
