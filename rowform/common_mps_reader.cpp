// Reading MPS texts as other tools write them, line by line.
#include "rowform/common_mps_reader.h"

#include <algorithm>

namespace pv {

namespace {

// Beyond this a bound means no bound, as the tools that write it intend.
const Decimal& InfiniteBound() {
    static const Decimal bound = *Decimal::Read("1E30");
    return bound;
}

constexpr std::array<std::pair<std::string_view, MpsSection>, 8> Sections = {{
    {"NAME", MpsSection::Name},
    {"OBJSENSE", MpsSection::ObjectiveSense},
    {"ROWS", MpsSection::Rows},
    {"COLUMNS", MpsSection::Columns},
    {"RHS", MpsSection::Rhs},
    {"RANGES", MpsSection::Ranges},
    {"BOUNDS", MpsSection::Bounds},
    {"ENDATA", MpsSection::None},
}};

// Sections of other problem kinds, refused by name.
constexpr std::array<std::string_view, 13> OtherSections = {
    "SOS",      "QUADOBJ",  "QMATRIX", "QSECTION", "QCMATRIX", "CSECTION", "INDICATORS",
    "LAZYCONS", "USERCUTS", "OBJNAME", "PWLOBJ",   "GENCONS",  "BRANCH",
};

enum class MpsRow { Constraint, Objective, Free, Unknown };

struct FoundRow {
    MpsRow kind = MpsRow::Unknown;
    int index = -1;
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// The row of that name, whatever its kind (row names are unique across kinds).
FoundRow FindRow(const ExactMpsStore& store, const CommonMpsModel& model, CommonMpsReadState& state,
                 std::string_view name) {
    const int count = store.constraintCount;
    if (state.rowHint < count && store.constraintNames[state.rowHint] == name) {
        return {MpsRow::Constraint, state.rowHint++};
    }
    for (int i = 0; i < count; ++i) {
        if (store.constraintNames[i] == name) {
            state.rowHint = i + 1;
            return {MpsRow::Constraint, i};
        }
    }
    if (store.objectiveCount > 0 && store.objectiveNames[0] == name) return {MpsRow::Objective, 0};
    for (int i = 0; i < model.freeRowCount; ++i) {
        if (model.freeRows[i] == name) return {MpsRow::Free, i};
    }
    return {};
}

int FindColumn(const ExactMpsStore& store, CommonMpsReadState& state, std::string_view name) {
    if (state.columnHint < store.columnCount && store.columnNames[state.columnHint] == name) {
        return state.columnHint;
    }
    for (int k = 0; k < store.columnCount; ++k) {
        if (store.columnNames[k] == name) return state.columnHint = k;
    }
    return -1;
}

MpsLineResult ReadValue(std::string_view text, Decimal& value) {
    bool outOfRange = false;
    const std::optional<Decimal> read = Decimal::Read(text, &outOfRange);
    if (!read) return outOfRange ? MpsLineResult::ValueBeyondFormat : MpsLineResult::SyntaxError;
    value = *read;
    return MpsLineResult::Accepted;
}

bool Accepted(MpsLineResult result) {
    return result == MpsLineResult::Accepted;
}

int ConstraintRowsInUse(const ExactMpsStore& store, const CommonMpsModel& model) {
    return store.constraintCount + model.addedRows;
}

int ColumnsInUse(const ExactMpsStore& store, const CommonMpsModel& model) {
    return store.columnCount + model.addedColumns;
}

MpsLineResult TakeSenseWord(CommonMpsModel& model, std::string_view word) {
    if (IsKeyword(word, "MAX") || IsKeyword(word, "MAXIMIZE")) {
        model.sense = ObjectiveSense::Maximize;
    } else if (IsKeyword(word, "MIN") || IsKeyword(word, "MINIMIZE")) {
        model.sense = ObjectiveSense::Minimize;
    } else {
        return MpsLineResult::SyntaxError;
    }
    return MpsLineResult::Accepted;
}

MpsLineResult TakeRowsLine(ExactMpsStore& store, CommonMpsModel& model, CommonMpsReadState& state,
                           const MpsFields& fields) {
    if (fields.count != 2) return MpsLineResult::SyntaxError;
    const std::string_view type = fields.field[0];
    const std::string_view name = fields.field[1];
    if (FindRow(store, model, state, name).kind != MpsRow::Unknown) {
        return MpsLineResult::SyntaxError;
    }
    if (IsKeyword(type, "N")) {
        if (store.objectiveCount == 0) {
            store.objectiveNames[store.objectiveCount++].assign(name);
        } else if (model.freeRowCount == MaxObjectiveRows - 1) {
            return MpsLineResult::TooManyObjectives;
        } else {
            model.freeRows[model.freeRowCount++].assign(name);
        }
        return MpsLineResult::Accepted;
    }
    char letter = 0;
    for (const char relation : {'L', 'E', 'G'}) {
        if (IsKeyword(type, std::string_view(&relation, 1))) letter = relation;
    }
    if (letter == 0) return MpsLineResult::SyntaxError;
    if (ConstraintRowsInUse(store, model) == MpsMaxConstraints) {
        return MpsLineResult::TooManyConstraints;
    }
    store.rowTypes[store.constraintCount] = letter;
    store.constraintNames[store.constraintCount++].assign(name);
    return MpsLineResult::Accepted;
}

// An integer section begins or ends; integrality is not kept.
MpsLineResult TakeMarkerLine(CommonMpsModel& model, const MpsFields& fields) {
    if (IsKeyword(fields.field[2], "'INTORG'")) {
        model.integersDropped = true;
    } else if (!IsKeyword(fields.field[2], "'INTEND'")) {
        return MpsLineResult::SyntaxError;
    }
    return MpsLineResult::Accepted;
}

// One or two (row, value) pairs, from field `first` on.
struct Entries {
    std::array<FoundRow, 2> rows;
    std::array<Decimal, 2> values;
    int count = 0;
};

MpsLineResult ReadEntries(const ExactMpsStore& store, const CommonMpsModel& model,
                          CommonMpsReadState& state, const MpsFields& fields, int first,
                          Entries& entries) {
    const int pairs = (fields.count - first) / 2;
    if (pairs < 1 || pairs > 2 || first + 2 * pairs != fields.count) {
        return MpsLineResult::SyntaxError;
    }
    for (int p = 0; p < pairs; ++p) {
        entries.rows[p] = FindRow(store, model, state, fields.field[first + 2 * p]);
        if (entries.rows[p].kind == MpsRow::Unknown) return MpsLineResult::SyntaxError;
        const MpsLineResult value = ReadValue(fields.field[first + 2 * p + 1], entries.values[p]);
        if (!Accepted(value)) return value;
    }
    entries.count = pairs;
    return MpsLineResult::Accepted;
}

MpsLineResult TakeColumnsLine(ExactMpsStore& store, CommonMpsModel& model,
                              CommonMpsReadState& state, const MpsFields& fields) {
    if (fields.count == 3 && IsKeyword(fields.field[1], "'MARKER'")) {
        return TakeMarkerLine(model, fields);
    }
    // Without its name the line goes on with the column before, as the fixed
    // layout's blank name field means; the first line must name its column.
    const bool named = fields.count % 2 == 1;
    if (!named && state.lastColumn < 0) return MpsLineResult::SyntaxError;
    // The column is met before its rows: a new column past the capacity is told
    // as such even when a row is unknown too.
    int column = named ? FindColumn(store, state, fields.field[0]) : state.lastColumn;
    if (column < 0 && ColumnsInUse(store, model) == MpsMaxColumns) {
        return MpsLineResult::TooManyColumns;
    }
    Entries entries;
    if (const MpsLineResult read = ReadEntries(store, model, state, fields, named ? 1 : 0, entries);
        !Accepted(read)) {
        return read;
    }
    if (column < 0) {
        column = state.columnHint = store.columnCount++;
        store.columnNames[column].assign(fields.field[0]);
    }
    state.lastColumn = column;
    for (int p = 0; p < entries.count; ++p) {
        const FoundRow& row = entries.rows[p];
        if (row.kind == MpsRow::Constraint) {
            store.constraintCoefs[row.index][column] = entries.values[p];
        } else if (row.kind == MpsRow::Objective) {
            store.objectiveCoefs[0][column] = entries.values[p];
        }
    }
    return MpsLineResult::Accepted;
}

MpsLineResult TakeRhsLine(ExactMpsStore& store, CommonMpsModel& model, CommonMpsReadState& state,
                          const MpsFields& fields) {
    Entries entries;
    // An odd count of fields begins with the vector's name, which is not used.
    if (const MpsLineResult read =
            ReadEntries(store, model, state, fields, fields.count % 2, entries);
        !Accepted(read)) {
        return read;
    }
    for (int p = 0; p < entries.count; ++p) {
        const FoundRow& row = entries.rows[p];
        if (row.kind == MpsRow::Constraint) {
            store.rhs[row.index] = entries.values[p];
        } else if (row.kind == MpsRow::Objective) {
            model.hasConstant = true;
            model.constant = entries.values[p];
        }
    }
    return MpsLineResult::Accepted;
}

// The row's own type and its second row under the range: false when the
// second row's right-hand side is beyond what the format can hold.
bool ApplyRange(CommonMpsModel& model, int i, char type, const Decimal& rhs, const Decimal& range) {
    char rangedType = type, secondType = 0;
    std::optional<Decimal> secondRhs = rhs;
    if (type == 'L') {
        secondType = 'G';
        secondRhs = Decimal::Sum(rhs, range.Magnitude().Negated());
    } else if (type == 'G') {
        secondType = 'L';
        secondRhs = Decimal::Sum(rhs, range.Magnitude());
    } else if (!range.IsZero()) {
        rangedType = range.IsNegative() ? 'L' : 'G';
        secondType = range.IsNegative() ? 'G' : 'L';
        secondRhs = Decimal::Sum(rhs, range);
    }
    if (!secondRhs) return false;
    model.hasRange[i] = true;
    model.ranges[i] = range;
    model.rangedType[i] = rangedType;
    model.secondType[i] = secondType;
    model.secondRhs[i] = *secondRhs;
    return true;
}

MpsLineResult TakeRangesLine(ExactMpsStore& store, CommonMpsModel& model, CommonMpsReadState& state,
                             const MpsFields& fields) {
    Entries entries;
    if (const MpsLineResult read =
            ReadEntries(store, model, state, fields, fields.count % 2, entries);
        !Accepted(read)) {
        return read;
    }
    for (int p = 0; p < entries.count; ++p) {
        if (entries.rows[p].kind != MpsRow::Constraint) return MpsLineResult::SyntaxError;
    }
    for (int p = 0; p < entries.count; ++p) {
        const int i = entries.rows[p].index;
        const int before = model.hasRange[i] && model.secondType[i] != 0 ? 1 : 0;
        if (!ApplyRange(model, i, store.rowTypes[i], store.rhs[i], entries.values[p])) {
            return MpsLineResult::ValueBeyondFormat;
        }
        const int added = (model.secondType[i] != 0 ? 1 : 0) - before;
        if (ConstraintRowsInUse(store, model) + added > MpsMaxConstraints) {
            return MpsLineResult::TooManyConstraints;
        }
        model.addedRows += added;
    }
    return MpsLineResult::Accepted;
}

enum class BoundValue { Needed, None, Optional };

struct BoundType {
    std::string_view word;
    BoundValue value;
};

constexpr std::array<BoundType, 9> BoundTypes = {{
    {"UP", BoundValue::Needed},
    {"LO", BoundValue::Needed},
    {"FX", BoundValue::Needed},
    {"LI", BoundValue::Needed},
    {"UI", BoundValue::Needed},
    {"MI", BoundValue::None},
    {"PL", BoundValue::None},
    {"FR", BoundValue::None},
    {"BV", BoundValue::Optional},
}};

// The bounds after one BOUNDS entry of type `word`.
void ApplyBound(ColumnBounds& bounds, CommonMpsModel& model, std::string_view word,
                const Decimal& value) {
    const auto setLower = [&] {
        bounds.lowerInfinite = Decimal::Compare(value, InfiniteBound().Negated()) <= 0;
        bounds.lower = bounds.lowerInfinite ? Decimal() : value;
    };
    const auto setUpper = [&] {
        bounds.upperFinite = Decimal::Compare(value, InfiniteBound()) < 0;
        bounds.upper = bounds.upperFinite ? value : Decimal();
    };
    if (IsKeyword(word, "LI") || IsKeyword(word, "UI") || IsKeyword(word, "BV")) {
        model.integersDropped = true;
    }
    if (IsKeyword(word, "UP") || IsKeyword(word, "UI")) {
        setUpper();
    } else if (IsKeyword(word, "LO") || IsKeyword(word, "LI")) {
        setLower();
    } else if (IsKeyword(word, "FX")) {
        bounds.lowerInfinite = false;
        bounds.lower = value;
        bounds.upperFinite = true;
        bounds.upper = value;
    } else if (IsKeyword(word, "MI")) {
        bounds.lowerInfinite = true;
    } else if (IsKeyword(word, "PL")) {
        bounds.upperFinite = false;
    } else if (IsKeyword(word, "FR")) {
        bounds.lowerInfinite = true;
        bounds.upperFinite = false;
    } else {  // BV
        bounds.lowerInfinite = false;
        bounds.lower = Decimal();
        bounds.upperFinite = true;
        bounds.upper = *Decimal::Read("1");
    }
}

MpsLineResult TakeBoundsLine(ExactMpsStore& store, CommonMpsModel& model, CommonMpsReadState& state,
                             const MpsFields& fields) {
    if (fields.count < 2 || fields.count > 4) return MpsLineResult::SyntaxError;
    const std::string_view word = fields.field[0];
    const auto type = std::find_if(BoundTypes.begin(), BoundTypes.end(),
                                   [word](const BoundType& t) { return IsKeyword(word, t.word); });
    if (type == BoundTypes.end()) return MpsLineResult::UnsupportedBound;

    // Which fields hold the column and the value: the vector's name may be
    // left blank, and the line then has one field fewer.
    int columnField = 0, valueField = 0;
    switch (type->value) {
        case BoundValue::Needed:
            if (fields.count < 3) return MpsLineResult::SyntaxError;
            columnField = fields.count - 2;
            valueField = fields.count - 1;
            break;
        case BoundValue::None:
            columnField = std::min(fields.count - 1, 2);
            break;
        case BoundValue::Optional:
            if (fields.count == 4 ||
                (fields.count == 3 && FindColumn(store, state, fields.field[1]) >= 0 &&
                 FindColumn(store, state, fields.field[2]) < 0)) {
                columnField = fields.count - 2;
                valueField = fields.count - 1;
            } else {
                columnField = fields.count - 1;
            }
            break;
    }
    const int column = FindColumn(store, state, fields.field[columnField]);
    if (column < 0) return MpsLineResult::SyntaxError;
    Decimal value;
    if (valueField > 0) {
        if (const MpsLineResult read = ReadValue(fields.field[valueField], value);
            !Accepted(read)) {
            return read;
        }
    }

    ColumnBounds bounds = model.bounds[column];
    ApplyBound(bounds, model, word, value);
    const BoundRows before = RowsForBounds(model.bounds[column]);
    const BoundRows after = RowsForBounds(bounds);
    const int rows = after.Rows() - before.Rows();
    const int columns = after.Columns() - before.Columns();
    if (ConstraintRowsInUse(store, model) + rows > MpsMaxConstraints) {
        return MpsLineResult::TooManyConstraints;
    }
    if (ColumnsInUse(store, model) + columns > MpsMaxColumns) {
        return MpsLineResult::TooManyColumns;
    }
    model.addedRows += rows;
    model.addedColumns += columns;
    model.bounds[column] = bounds;
    return MpsLineResult::Accepted;
}

// A section keyword stands at the start of its line; a data line begins with a
// blank, or with a word that is no keyword. A keyword alone on its line is
// one wherever it stands: no data line has a single field that is a keyword.
MpsLineResult TakeKeywordLine(ExactMpsStore& store, CommonMpsModel& model,
                              CommonMpsReadState& state, std::string_view line,
                              const MpsFields& fields, bool& taken) {
    taken = false;
    if ((line.empty() || IsBlank(line[0])) && fields.count > 1) return MpsLineResult::Accepted;
    const std::string_view keyword = fields.field[0];
    for (const std::string_view other : OtherSections) {
        if (IsKeyword(keyword, other)) {
            taken = true;
            return MpsLineResult::UnsupportedSection;
        }
    }
    for (const auto& [word, section] : Sections) {
        if (!IsKeyword(keyword, word)) continue;
        taken = true;
        if (word == "ENDATA") return MpsLineResult::EndOfData;
        if (state.section >= section) return MpsLineResult::OutOfSequence;
        state.section = section;
        if (section == MpsSection::Name) {
            // The rest of the line, blanks inside kept.
            const std::size_t after = keyword.data() - line.data() + keyword.size();
            const std::string_view name = line.substr(after);
            const std::size_t first = name.find_first_not_of(" \t");
            const std::size_t last = name.find_last_not_of(" \t");
            store.problemName.assign(first == std::string_view::npos
                                         ? std::string_view()
                                         : name.substr(first, last - first + 1));
        } else if (section == MpsSection::ObjectiveSense && fields.count > 1) {
            // The free form: OBJSENSE and its word on one line.
            if (fields.count > 2) return MpsLineResult::SyntaxError;
            return TakeSenseWord(model, fields.field[1]);
        }
        // Any further fields of another keyword line are not used.
        return MpsLineResult::Accepted;
    }
    return MpsLineResult::Accepted;
}

// A field that begins with "$" where the third or fifth field of the fixed
// layout may stand starts a comment, to the end of the line. Which of the
// split fields those are depends on the section and on a blank name field
// before them; a "$" in the first name field is part of the name, and so is
// one that begins the name of a row (a column in BOUNDS) read before, as
// some tools write such names: the entry is kept, not taken for a comment.
bool CutDollarComment(const ExactMpsStore& store, const CommonMpsModel& model,
                      CommonMpsReadState& state, MpsFields& fields) {
    int first = 0, last = -1;
    switch (state.section) {
        case MpsSection::Rows:
            first = last = 2;
            break;
        case MpsSection::Columns:
        case MpsSection::Rhs:
        case MpsSection::Ranges:
            first = 1;
            last = 3;
            break;
        case MpsSection::Bounds:
            first = 2;
            last = 4;
            break;
        default:
            break;
    }
    const auto isName = [&](std::string_view field) {
        switch (state.section) {
            case MpsSection::Rows:
                return false;
            case MpsSection::Bounds:
                return FindColumn(store, state, field) >= 0;
            default:
                return FindRow(store, model, state, field).kind != MpsRow::Unknown;
        }
    };
    for (int i = first; i <= last && i < fields.count; ++i) {
        if (fields.field[i].front() == '$' && !isName(fields.field[i])) {
            fields.count = i;
            return true;
        }
    }
    return false;
}

}  // namespace

BoundRows RowsForBounds(const ColumnBounds& bounds) {
    BoundRows rows;
    rows.split = bounds.lowerInfinite || bounds.lower.IsNegative();
    rows.fixedRow = !bounds.lowerInfinite && bounds.upperFinite &&
                    Decimal::Compare(bounds.lower, bounds.upper) == 0 && !bounds.lower.IsZero();
    rows.lowerRow = !rows.fixedRow && !bounds.lowerInfinite && !bounds.lower.IsZero();
    rows.upperRow = !rows.fixedRow && bounds.upperFinite;
    return rows;
}

MpsLineResult TakeCommonMpsLine(ExactMpsStore& store, CommonMpsModel& model,
                                CommonMpsReadState& state, std::string_view line) {
    if (!line.empty() && line[0] == '*') return MpsLineResult::Accepted;
    if (LastNonBlank(line) == 0) return MpsLineResult::Accepted;
    MpsFields fields;
    const bool split = SplitFields(line, MaxFields, fields, Separators::BlanksTabs);
    if (fields.passedEnd) return MpsLineResult::SplitterFailure;
    if (fields.count == 0) return split ? MpsLineResult::Accepted : MpsLineResult::SplitFailed;

    bool taken = false;
    const MpsLineResult keyword = TakeKeywordLine(store, model, state, line, fields, taken);
    if (taken) return split ? keyword : MpsLineResult::SplitFailed;

    // Only the words of a "$" comment may run past the fields a line may have.
    if (!CutDollarComment(store, model, state, fields) && !split) {
        return MpsLineResult::SplitFailed;
    }
    switch (state.section) {
        case MpsSection::ObjectiveSense:
            if (fields.count != 1) return MpsLineResult::SyntaxError;
            return TakeSenseWord(model, fields.field[0]);
        case MpsSection::Rows:
            return TakeRowsLine(store, model, state, fields);
        case MpsSection::Columns:
            return TakeColumnsLine(store, model, state, fields);
        case MpsSection::Rhs:
            return TakeRhsLine(store, model, state, fields);
        case MpsSection::Ranges:
            return TakeRangesLine(store, model, state, fields);
        case MpsSection::Bounds:
            return TakeBoundsLine(store, model, state, fields);
        default:
            // Text before the first section, or after NAME, is passed over.
            return MpsLineResult::Accepted;
    }
}

MpsReadOutcome ReadCommonMpsText(TextReader& input, ExactMpsStore& store, CommonMpsModel& model) {
    CommonMpsReadState state;
    store.problemName.clear();
    return ReadMpsLines(
        input, [&](std::string_view line) { return TakeCommonMpsLine(store, model, state, line); });
}

}  // namespace pv
