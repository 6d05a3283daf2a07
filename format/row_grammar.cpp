// Joining lines into rows, the row checks and the split into terms.
#include "format/row_grammar.h"

#include <algorithm>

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

bool NormaliseLine(std::string_view line, ShortText& text) {
    std::array<char, MaxLineLength> kept;  // longer lines were refused before
    const std::size_t length = std::min(line.size(), kept.size());
    const auto keptEnd = std::remove_copy_if(line.begin(), line.begin() + length, kept.begin(),
                                             [](char c) { return IsDropped(c); });
    // Capitals neither make nor hide a comment mark: the comment goes first,
    // and the rest is put in capitals in the room the text keeps.
    const auto comment =
        std::find_if(kept.begin(), keptEnd, [](char c) { return IsCommentMark(c); });
    if (comment == kept.begin()) return false;
    text.assign(kept.begin(), comment);
    MakeUpperCaseAccented(text);
    return true;
}

LineOutcome RowJoiner::Take(std::string_view line, Breach& breach) {
    ShortText& text = text_;
    if (!NormaliseLine(line, text)) return LineOutcome::NeedMore;
    if (IsEndWord(text)) {
        if (!continued_) return LineOutcome::EndSeen;
        breach = RowBreach(UnfinishedRowMessage);
        return LineOutcome::Refused;
    }
    if (text.empty()) return LineOutcome::NeedMore;

    // The first continuation mark of either kind.
    const auto mark =
        std::find_if(text.begin(), text.end(), [](char c) { return IsContinuationMark(c); });
    const bool hasMark = mark != text.end();
    if (hasMark) {
        continued_ = true;
        if (mark + 1 != text.end()) {
            breach = RowBreach(MisplacedMarkMessage);
            return LineOutcome::Refused;
        }
        if (text.size() == 1) return LineOutcome::NeedMore;
        text.pop_back();
    }
    if (length_ + text.size() > MaxRowLength) {
        breach = StopBreach(CombinedRowMessage());
        return LineOutcome::Refused;
    }
    text.copy(buffer_.data() + length_, text.size());
    length_ += text.size();
    return hasMark ? LineOutcome::NeedMore : LineOutcome::Row;
}

Breach CheckRowSyntax(RowKind kind, std::string_view row) {
    const bool isConstraint = kind == RowKind::Constraint;
    const CharacterSet& allowed = isConstraint ? ConstraintCharacters : ObjectiveCharacters;
    const auto illegal = std::find_if(row.begin(), row.end(), [&allowed](char c) {
        return !allowed[static_cast<unsigned char>(c)];
    });
    if (illegal != row.end()) return RowBreach(IllegalCharacterMessage(*illegal));
    const auto colons = std::count(row.begin(), row.end(), ':');
    const auto relations = std::count_if(row.begin(), row.end(), IsRelation);
    if (colons >= 2) return RowBreach(OneColonMessage);
    if (isConstraint && relations != 1) return RowBreach(OneRelationMessage);

    const std::size_t colon = row.find(':');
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
        const ParsedNumber rhs = ParseNumber(rhsText);
        if (!rhs.valid) return RowBreach(IllegalValueMessage(rhsText));
        parts.rhs = rhs.value;
        ReadTypedDecimal(rhsText, parts.rhsExact);
        end = relation;
    }

    for (int& count = parts.termCount;;) {
        if (count == MaxVariables) return RowBreach(TermsOnRowMessage());
        std::size_t separator = start + 1;
        while (separator < end && !IsSign(row[separator]))
            ++separator;
        std::size_t letter = start + 1;
        while (letter < separator && !IsLetter(row[letter]))
            ++letter;
        if (letter == separator) return RowBreach(MissingVariableMessage);

        // The coefficient is the term's sign and the digits up to the name, or 1.0.
        const bool hasSign = IsSign(row[start]);
        std::string_view coefficientText;
        if (letter > start + 1) {
            if (!Cut(row, start + 1, letter, coefficientText, breach)) return breach;
            if (hasSign) coefficientText = row.substr(start, letter - start);
        } else {
            coefficientText = !hasSign ? "1.0" : row[start] == '+' ? "+1.0" : "-1.0";
        }
        const ParsedNumber coefficient = ParseNumber(coefficientText);
        if (!coefficient.valid) return RowBreach(IllegalValueMessage(coefficientText));

        std::string_view variable;
        if (!Cut(row, letter, separator, variable, breach)) return breach;
        if (variable.size() > static_cast<std::size_t>(NameLength)) {
            return RowBreach(VariableTooLongMessage(variable));
        }
        ++count;
        terms.coefficients[count] = coefficient.value;
        if (!terms.exact.empty()) ReadTypedDecimal(coefficientText, terms.exact[count]);
        terms.names[count].assign(variable);
        if (separator == end) return {};
        start = separator;
    }
}

Breach CheckDuplicateTerms(std::string_view name, std::span<const ShortText> names, int count) {
    NameIndex<TermIndexSlots> seen;
    std::array<bool, MaxVariables + 1> twin{};
    for (int i = 1; i <= count; ++i) {
        const int earlier = seen.Find(names, names[i]);
        if (earlier == 0) {
            seen.Add(names, i);
        } else {
            twin[earlier] = twin[i] = true;
        }
    }
    for (int i = 1; i <= count; ++i) {
        if (twin[i] || names[i] == name) return RowBreach(DuplicateMessage(names[i]));
    }
    return {};
}

Breach CheckEndWords(std::string_view name, std::span<const ShortText> names, int count) {
    if (IsEndWord(name)) return RowBreach(ReservedWordMessage(name));
    for (int i = 1; i <= count; ++i) {
        if (IsEndWord(names[i])) return RowBreach(ReservedWordMessage(names[i]));
    }
    return {};
}

}  // namespace pv
