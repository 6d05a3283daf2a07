// Joining lines into rows, the row checks and the split into terms.
#include "format/row_grammar.h"

#include <algorithm>
#include <cstdint>

#include "format/name_index.h"

namespace pv {

namespace {

// The name index stays under half full, so every search ends at an empty slot.
constexpr std::size_t TermIndexSlots = 256;
static_assert(std::size_t{2 * MaxVariables} < TermIndexSlots);

// The characters a row of each kind may hold, looked up for every character.
using CharacterSet = std::array<bool, 256>;
constexpr CharacterSet RowCharacters(RowKind kind) {
    CharacterSet allowed{};
    for (int code = 0; code < 256; ++code)
        allowed[code] = InRowCharacterSet(static_cast<char>(code), kind);
    return allowed;
}
constexpr CharacterSet ConstraintCharacters = RowCharacters(RowKind::Constraint);
constexpr CharacterSet ObjectiveCharacters = RowCharacters(RowKind::Objective);

Breach InternalBreach(std::string_view message) {
    return {BreachKind::Internal, ShortText(message)};
}

// A line's characters as the rules see them: 0 for one left out, the capital
// of a letter, any other character itself.
constexpr std::array<char, 256> LineCharacters = [] {
    std::array<char, 256> kept{};
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<char>(code);
        kept[code] = IsDropped(c) ? '\0' : static_cast<char>(UpperCaseAccentedByte(code));
    }
    return kept;
}();

// What splits a row's terms, looked up for every character: the signs, and
// the letters that begin a name.
enum class TermMark : std::uint8_t { None, Letter, Sign };
constexpr std::array<TermMark, 256> TermMarks = [] {
    std::array<TermMark, 256> marks{};
    for (int code = 0; code < 256; ++code) {
        const auto c = static_cast<char>(code);
        marks[code] = IsSign(c) ? TermMark::Sign : IsLetter(c) ? TermMark::Letter : TermMark::None;
    }
    return marks;
}();
TermMark TermMarkOf(char c) {
    return TermMarks[static_cast<unsigned char>(c)];
}

// True when the row holds one relation, no more.
bool HoldsOneRelation(std::string_view row) {
    int kinds = 0;
    for (const char relation : RelationMarks) {
        const std::size_t at = row.find(relation);
        if (at == std::string_view::npos) continue;
        if (++kinds > 1 || row.find(relation, at + 1) != std::string_view::npos) return false;
    }
    return kinds == 1;
}

// A part of the row; an empty range or one past the row is a program fault.
bool Cut(std::string_view row, std::size_t from, std::size_t to, std::string_view& part,
         Breach& breach) {
    if (from >= to || to > row.size()) {
        // The designed text names the routine by its old name.
        breach = InternalBreach("Program error in OSARVIFN");
        return false;
    }
    part = row.substr(from, to - from);
    return true;
}

// Splits the terms of row[start, end), from the colon or the sign before the
// first; `termCount` is how many were taken.
Breach SplitTerms(std::string_view row, std::size_t start, std::size_t end, const TermSlots& terms,
                  int& termCount) {
    // Kept here and given back at every ending, so that the stores of the terms
    // need not keep it up to date.
    int count = 0;
    Real* const coefficients = terms.coefficients.data();
    std::string_view* const names = terms.names.data();
    TypedDecimal* const exact = terms.exact.empty() ? nullptr : terms.exact.data();
    const auto ending = [&](Breach breach) {
        termCount = count;
        return breach;
    };
    for (;;) {
        if (count == MaxVariables) return ending(RowBreach(TermsOnRowMessage()));
        // The coefficient runs up to the name's first letter, the name up to the next sign.
        std::size_t letter = start + 1;
        while (letter < end && TermMarkOf(row[letter]) == TermMark::None)
            ++letter;
        if (letter == end || TermMarkOf(row[letter]) == TermMark::Sign) {
            return ending(RowBreach(MissingVariableMessage));
        }
        std::size_t separator = letter + 1;
        while (separator < end && TermMarkOf(row[separator]) != TermMark::Sign)
            ++separator;

        // The coefficient is the term's sign and the digits up to the name, or 1.0.
        const bool hasSign = IsSign(row[start]);
        std::string_view coefficientText;
        if (letter > start + 1) {
            const std::size_t from = hasSign ? start : start + 1;
            coefficientText = {row.data() + from, letter - from};
        } else {
            coefficientText = !hasSign ? "1.0" : row[start] == '+' ? "+1.0" : "-1.0";
        }
        const ParsedNumber coefficient =
            ParseNumber(coefficientText, exact != nullptr ? &exact[count + 1] : nullptr);
        if (!coefficient.valid) return ending(RowBreach(IllegalValueMessage(coefficientText)));

        const std::string_view variable(row.data() + letter, separator - letter);
        if (variable.size() > static_cast<std::size_t>(NameLength)) {
            return ending(RowBreach(VariableTooLongMessage(variable)));
        }
        ++count;
        coefficients[count] = coefficient.value;
        names[count] = variable;
        if (separator == end) return ending({});
        start = separator;
    }
}

}  // namespace

Breach RowBreach(std::string_view message) {
    return {BreachKind::Row, ShortText(message)};
}

Breach StopBreach(std::string_view message) {
    return {BreachKind::Stop, ShortText(message)};
}

Breach CheckLineLength(std::string_view line) {
    if (line.size() > MaxLineLength) return RowBreach(LineTooLongMessage());
    return {};
}

std::size_t NormaliseLine(std::string_view line, std::span<char, MaxLineLength> text) {
    // No dropped character is a comment mark and capitals neither make nor hide
    // one, so the comment goes first; what is left takes one look a character.
    line = line.substr(0, std::min(line.find(CommentMark), text.size()));
    std::size_t length = 0;
    for (const char c : line) {
        const char kept = LineCharacters[static_cast<unsigned char>(c)];
        text[length] = kept;
        length += kept != 0;
    }
    return length;
}

LineOutcome RowJoiner::Take(std::string_view line, Breach& breach) {
    char* const piece = buffer_.data() + length_;
    const std::size_t size =
        NormaliseLine(line, std::span<char, MaxLineLength>(piece, MaxLineLength));
    if (size == 0) return LineOutcome::NeedMore;
    const std::string_view text(piece, size);
    if (IsEndWord(text)) {
        if (!continued_) return LineOutcome::EndSeen;
        breach = RowBreach(UnfinishedRowMessage);
        return LineOutcome::Refused;
    }

    // The first continuation mark of either kind.
    const std::size_t mark =
        std::min(text.find(ContinuationMarks[0]), text.find(ContinuationMarks[1]));
    const bool hasMark = mark != std::string_view::npos;
    std::size_t kept = size;
    if (hasMark) {
        continued_ = true;
        if (mark + 1 != size) {
            breach = RowBreach(MisplacedMarkMessage);
            return LineOutcome::Refused;
        }
        if (size == 1) return LineOutcome::NeedMore;
        --kept;
    }
    if (length_ + kept > MaxRowLength) {
        breach = StopBreach(CombinedRowMessage());
        return LineOutcome::Refused;
    }
    length_ += kept;
    return hasMark ? LineOutcome::NeedMore : LineOutcome::Row;
}

Breach CheckRowSyntax(RowKind kind, std::string_view row) {
    const bool isConstraint = kind == RowKind::Constraint;
    const CharacterSet& allowed = isConstraint ? ConstraintCharacters : ObjectiveCharacters;
    const auto illegal = std::find_if(row.begin(), row.end(), [&allowed](char c) {
        return !allowed[static_cast<unsigned char>(c)];
    });
    if (illegal != row.end()) return RowBreach(IllegalCharacterMessage(*illegal));
    const std::size_t colon = row.find(':');
    if (colon != std::string_view::npos && row.find(':', colon + 1) != std::string_view::npos) {
        return RowBreach(OneColonMessage);
    }
    if (isConstraint && !HoldsOneRelation(row)) return RowBreach(OneRelationMessage);

    if (colon == std::string_view::npos || colon == 0) return RowBreach(NameMissingMessage(kind));
    if (colon > static_cast<std::size_t>(NameLength)) return RowBreach(NameTooLongMessage(kind));
    if (isConstraint) {
        const std::size_t relation = RelationPosition(row);
        if (relation + 1 == row.size()) return RowBreach(RhsMissingMessage);
        if (relation == colon + 1) return RowBreach(LhsMissingMessage);
        if (colon > relation) return RowBreach(DisorderMessage);
    }
    if (HoldsReservedStem(row)) return RowBreach(ReservedStemsMessage);
    return {};
}

Breach SplitRow(RowKind kind, std::string_view row, RowParts& parts, const TermSlots& terms) {
    Breach breach;
    parts.termCount = 0;
    const std::size_t colon = row.find(':');
    std::string_view name;
    if (!Cut(row, 0, colon, name, breach)) return breach;
    parts.name.assign(name);
    std::size_t start = colon;  // the colon or the sign of the term
    if (start + 1 < row.size() && IsSign(row[start + 1])) ++start;

    std::size_t end = row.size();
    if (kind == RowKind::Constraint) {
        const std::size_t relation = RelationPosition(row);
        parts.relation = RelationCode(row[relation]);
        std::string_view rhsText;
        if (!Cut(row, relation + 1, row.size(), rhsText, breach)) return breach;
        const ParsedNumber rhs = ParseNumber(rhsText, &parts.rhsExact);
        if (!rhs.valid) return RowBreach(IllegalValueMessage(rhsText));
        parts.rhs = rhs.value;
        end = relation;
    }

    return SplitTerms(row, start, end, terms, parts.termCount);
}

Breach CheckDuplicateTerms(std::string_view name, std::span<const std::string_view> names,
                           int count) {
    std::array<std::uint32_t, MaxVariables + 1> hashes{};
    for (int i = 1; i <= count; ++i)
        hashes[i] = NameHash(names[i]);
    return CheckDuplicateTerms(name, names, hashes, count);
}

Breach CheckDuplicateTerms(std::string_view name, std::span<const std::string_view> names,
                           std::span<const std::uint32_t> hashes, int count) {
    NameIndex<TermIndexSlots> seen;
    std::array<bool, MaxVariables + 1> twin{};
    for (int i = 1; i <= count; ++i) {
        const int earlier = seen.Find(names, names[i], hashes[i]);
        if (earlier == 0) {
            seen.Add(i, hashes[i]);
        } else {
            twin[earlier] = twin[i] = true;
        }
    }
    for (int i = 1; i <= count; ++i) {
        if (twin[i] || names[i] == name) return RowBreach(DuplicateMessage(names[i]));
    }
    return {};
}

Breach CheckEndWords(std::string_view name, std::span<const std::string_view> names, int count) {
    if (IsEndWord(name)) return RowBreach(ReservedWordMessage(name));
    for (int i = 1; i <= count; ++i) {
        if (IsEndWord(names[i])) return RowBreach(ReservedWordMessage(names[i]));
    }
    return {};
}

}  // namespace pv
