// Reading the MPS subset into the converter's store, line by line, with the
// first refused line ending the run.
#include "rowform/mps_reader.h"

#include <algorithm>

#include "common/system.h"
#include "common/text_files.h"
#include "console/console.h"

namespace pv {

namespace {

// SplitFields cuts a line at the first byte with this value and drops the rest.
constexpr unsigned char EndMark = 255;

// The separators of each kind, looked up for every character of a line.
using SeparatorSet = std::array<bool, 256>;
// Blanks and tabs always separate fields; a comma separates only under BlanksCommasTabs. The
// tables are built at compile time, so each character of a line costs one lookup.
constexpr SeparatorSet SeparatorsOf(Separators separators) {
    SeparatorSet set{};
    set[' '] = set['\t'] = true;
    set[','] = separators == Separators::BlanksCommasTabs;
    return set;
}
constexpr SeparatorSet WithCommas = SeparatorsOf(Separators::BlanksCommasTabs);
constexpr SeparatorSet WithoutCommas = SeparatorsOf(Separators::BlanksTabs);

// Only the ASCII letters a to z change; every other byte, code page 437 letters included, stays as
// it is.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Names are unique within a kind, so looking first where the last line's name
// pointed, and just after it, finds the same entry as a search from the top,
// only sooner: entries of one column stand together and its rows mostly come
// in ROWS order.
template <std::size_t N>
int FindName(const std::array<ShortText, N>& names, int count, std::string_view name, int& hint) {
    // A hint of -1, or one past the count, skips this test. Then the test below looks at entry 0,
    // or finds nothing there.
    if (hint >= 0 && hint < count && names[hint] == name) return hint;
    if (hint + 1 < count && names[hint + 1] == name) return ++hint;
    // The full scan runs only when both hinted places miss. On a miss the hint is left unchanged
    // and -1 comes back.
    for (int i = 0; i < count; ++i) {
        if (names[i] == name) {
            hint = i;
            return i;
        }
    }
    return -1;
}

// This overload has no hint to keep between lines. It is used for objective rows and for the
// duplicate checks of ROWS, where the order gives no help.
template <std::size_t N>
int FindName(const std::array<ShortText, N>& names, int count, std::string_view name) {
    int hint = -1;
    return FindName(names, count, name, hint);
}

// A ROWS line is exactly a type and a name, already in capitals. N rows go to the objectives and
// L, E and G rows to the constraints. One name may stand once in each kind, but twice in one kind
// is refused.
MpsLineResult TakeRowsLine(MpsStore& store, const MpsFields& fields) {
    if (fields.count != 2 || fields.field[1].size() > MpsNameLength) {
        return MpsLineResult::SyntaxError;
    }
    const std::string_view type = fields.field[0];
    const std::string_view name = fields.field[1];
    if (type == "N") {
        // Capacity is tested before duplicates, so a repeated name past the limit is reported as
        // too many rows.
        if (store.objectiveCount == MaxObjectiveRows) return MpsLineResult::TooManyObjectives;
        if (FindName(store.objectiveNames, store.objectiveCount, name) >= 0) {
            return MpsLineResult::SyntaxError;
        }
        store.objectiveNames[store.objectiveCount++].assign(name);
        return MpsLineResult::Accepted;
    }
    if (type != "L" && type != "E" && type != "G") return MpsLineResult::SyntaxError;
    if (store.constraintCount == MpsMaxConstraints) return MpsLineResult::TooManyConstraints;
    if (FindName(store.constraintNames, store.constraintCount, name) >= 0) {
        return MpsLineResult::SyntaxError;
    }
    // Only the first letter is kept. The writer turns L into <, G into > and anything else into =.
    store.rowTypes[store.constraintCount] = type[0];
    store.constraintNames[store.constraintCount++].assign(name);
    return MpsLineResult::Accepted;
}

// A COLUMNS line holds exactly column, row and value. A line with a second row and value pair has
// five fields and is refused as a syntax error.
MpsLineResult TakeColumnsLine(MpsStore& store, MpsReadState& state, const MpsFields& fields) {
    MpsNumber value;
    if (fields.count != 3 || fields.field[0].size() > MpsNameLength ||
        fields.field[1].size() > MpsNameLength || !ReadMpsNumber(fields.field[2], value)) {
        return MpsLineResult::SyntaxError;
    }
    // The column is met before the row: a new column past the capacity is
    // told as such even when its row is unknown too.
    int column = FindName(store.columnNames, store.columnCount, fields.field[0], state.columnHint);
    if (column < 0 && store.columnCount == MpsMaxColumns) return MpsLineResult::TooManyColumns;
    // A name given to both an N row and a constraint row means the constraint.
    const int constraint =
        FindName(store.constraintNames, store.constraintCount, fields.field[1], state.rowHint);
    // The objectives are searched only when no constraint has the name, which gives the constraint
    // its priority.
    const int objective =
        constraint >= 0 ? -1
                        : FindName(store.objectiveNames, store.objectiveCount, fields.field[1]);
    if (constraint < 0 && objective < 0) return MpsLineResult::SyntaxError;
    // FindName has set the hint to the row just found, so stepping it makes the next line test the
    // following row first. Example: a hit at row 4 makes the next line test rows 5 and 6 before
    // any scan.
    if (constraint >= 0) ++state.rowHint;
    // A new column is added only once its row is known, so a refused line leaves no empty column
    // behind.
    if (column < 0) {
        column = store.columnCount++;
        store.columnNames[column].assign(fields.field[0]);
    }
    if (constraint >= 0) {
        // A second entry for the same row and column replaces the first.
        store.constraintCoefs[constraint][column] = value;
    } else {
        store.objectiveCoefs[objective][column] = value;
    }
    return MpsLineResult::Accepted;
}

// The RHS set name in the first field is neither checked nor kept. Only constraint rows take a
// right-hand side, so a name known only as an N row is a syntax error.
MpsLineResult TakeRhsLine(MpsStore& store, MpsReadState& state, const MpsFields& fields) {
    MpsNumber value;
    if (fields.count != 3 || fields.field[1].size() > MpsNameLength ||
        !ReadMpsNumber(fields.field[2], value)) {
        return MpsLineResult::SyntaxError;
    }
    const int row =
        FindName(store.constraintNames, store.constraintCount, fields.field[1], state.rowHint);
    if (row < 0) return MpsLineResult::SyntaxError;
    ++state.rowHint;
    // A repeated entry for a row replaces the earlier value.
    store.rhs[row] = value;
    return MpsLineResult::Accepted;
}

}  // namespace

namespace {

template <class Store>
std::unique_ptr<Store> AllocateStore(Console& console) {
    // The store itself plus a fixed reserve must fit strictly below the available memory.
    // Otherwise the result is null, and the caller has to test for it.
    const int64_t requirement = static_cast<int64_t>(MpsHeapReserve + sizeof(Store));
    if (requirement >= AvailableMemory()) {
        Beep(console);
        console.WriteLine("OUT OF MEMORY");
        return nullptr;
    }
    auto store = std::make_unique<Store>();
    // Room for the longest name up front: reading allocates nothing.
    store->problemName.reserve(ShortTextLimit);
    return store;
}

}  // namespace

std::unique_ptr<MpsStore> AllocateMpsStore(Console& console) {
    return AllocateStore<MpsStore>(console);
}

std::unique_ptr<ExactMpsStore> AllocateExactMpsStore(Console& console) {
    return AllocateStore<ExactMpsStore>(console);
}

// The fields are views into `line`, so its text must stay in place while they are used. The split
// fails when the line is longer than MaxSplitLength or holds more than maxCount fields. Example:
// "A,B" gives A and B with commas as separators, and the single field "A,B" without them.
bool SplitFields(std::string_view line, int maxCount, MpsFields& fields, Separators separators) {
    fields.count = 0;
    fields.passedEnd = false;
    if (line.size() > MaxSplitLength) return false;
    // Character 255 ends the line wherever it stands, as the end mark would.
    const std::size_t mark = line.find(static_cast<char>(EndMark));
    if (mark != std::string_view::npos) line = line.substr(0, mark);
    const SeparatorSet& separator =
        separators == Separators::BlanksCommasTabs ? WithCommas : WithoutCommas;
    const auto isSeparator = [&separator](char c) {
        return separator[static_cast<unsigned char>(c)];
    };
    std::size_t position = 0;
    for (;;) {
        if (fields.count == maxCount) return false;
        while (position < line.size() && isSeparator(line[position]))
            ++position;
        // A line of separators only, or an empty one, succeeds with no fields.
        if (position == line.size()) return true;
        const std::size_t start = position;
        while (position < line.size() && !isSeparator(line[position]))
            ++position;
        fields.field[fields.count++] = line.substr(start, position - start);
        if (position == line.size()) return true;
        if (position > line.size()) {
            fields.passedEnd = true;
            return false;
        }
    }
}

// Only the field is raised to capitals, so the keyword must be given in capitals. Example: "rows"
// matches "ROWS".
bool IsKeyword(std::string_view field, std::string_view keyword) {
    return field.size() == keyword.size() &&
           std::equal(field.begin(), field.end(), keyword.begin(),
                      [](char a, char b) { return Upper(a) == b; });
}

// Gives the length up to and including the last character above a blank, or 0 when the text is
// empty or holds only blanks and control characters.
int LastNonBlank(std::string_view text) {
    for (std::size_t i = text.size(); i > 0; --i) {
        if (static_cast<unsigned char>(text[i - 1]) > ' ') return static_cast<int>(i);
    }
    return 0;
}

MpsLineResult TakeMpsLine(MpsStore& store, MpsReadState& state, std::string_view line) {
    std::string& work = state.work;
    // Everything from the first asterisk on is a comment. Without one, the whole line is copied
    // into the reused buffer.
    work.assign(line.substr(0, line.find('*')));
    if (LastNonBlank(work) == 0) return MpsLineResult::Accepted;
    MpsFields fields;
    if (!SplitFields(work, MaxFields, fields)) {
        return fields.passedEnd ? MpsLineResult::SplitterFailure : MpsLineResult::SplitFailed;
    }

    const std::string_view keyword = fields.field[0];
    // ENDATA ends the reading in any section, before any order check.
    if (IsKeyword(keyword, "ENDATA")) return MpsLineResult::EndOfData;
    if (IsKeyword(keyword, "NAME")) {
        // NAME is taken only before every other section. Its fields are joined with single blanks
        // and keep their case, because the capitals come later.
        if (state.section >= MpsSection::Name) return MpsLineResult::OutOfSequence;
        state.section = MpsSection::Name;
        store.problemName.clear();
        for (int i = 1; i < fields.count; ++i) {
            if (i > 1) store.problemName.push_back(' ');
            store.problemName.append(fields.field[i]);
        }
        return MpsLineResult::Accepted;
    }
    // The sections must come in this order, each at most once. A section may be skipped: COLUMNS
    // right after NAME is accepted, but its lines then find no rows.
    static constexpr std::array<std::pair<std::string_view, MpsSection>, 3> Sections = {{
        {"ROWS", MpsSection::Rows},
        {"COLUMNS", MpsSection::Columns},
        {"RHS", MpsSection::Rhs},
    }};
    for (const auto& [word, section] : Sections) {
        if (IsKeyword(keyword, word)) {
            if (state.section >= section) return MpsLineResult::OutOfSequence;
            state.section = section;
            return MpsLineResult::Accepted;
        }
    }

    // Before ROWS, lines that are not keywords are passed over.
    if (state.section < MpsSection::Rows) return MpsLineResult::Accepted;
    // Names are kept in capitals; the fields look into `work`, so they follow.
    std::transform(work.begin(), work.end(), work.begin(), Upper);
    switch (state.section) {
        case MpsSection::Rows:
            return TakeRowsLine(store, fields);
        case MpsSection::Columns:
            return TakeColumnsLine(store, state, fields);
        // Only Rhs can reach this branch, since the section is at least Rows here.
        default:
            return TakeRhsLine(store, state, fields);
    }
}

// Accepted, EndOfData and SplitterFailure give empty text. Messages ending in "ON ROW" are
// followed by the refused line.
ShortText MpsLineMessage(MpsLineResult result) {
    const auto outOfMemory = [](int limit, std::string_view what) {
        return "OUT OF MEMORY: OVER " + IntText(limit) + " " + ShortText(what);
    };
    switch (result) {
        case MpsLineResult::SplitFailed:
            return "ERROR ON ROW";
        case MpsLineResult::OutOfSequence:
            return "ROW OUT OF SEQUENCE";
        case MpsLineResult::SyntaxError:
            return "SYNTAX ERROR OR UNACCEPTABLE IDENTIFIER ON ROW";
        case MpsLineResult::TooManyConstraints:
            return outOfMemory(MpsMaxConstraints, "CONSTRAINT ROWS");
        case MpsLineResult::TooManyObjectives:
            return outOfMemory(MaxObjectiveRows, "OBJECTIVE ROWS");
        case MpsLineResult::TooManyColumns:
            return outOfMemory(MpsMaxColumns, "COLUMNS");
        case MpsLineResult::UnsupportedSection:
            return "UNSUPPORTED SECTION ON ROW";
        case MpsLineResult::UnsupportedBound:
            return "UNSUPPORTED BOUND TYPE ON ROW";
        case MpsLineResult::ValueBeyondFormat:
            return "VALUE OUTSIDE THE EQUATION FORMAT ON ROW";
        default:
            return {};
    }
}

void WriteSplitterFailure(Console& console) {
    // The splitter's old name stands in the designed text.
    console.WriteLine("PROGRAM FAILURE IN PROCEDURE PURASANA");
    console.WriteLine("PLEASE DOCUMENT THE DETAILS AND NOTIFY THE AUTHOR, #7");
}

namespace {

// A line that cannot be read ends the run with its own message.
MpsReadEnding ReadingFailed(Console& console, const ShortText& inputName) {
    // The message names the input file, then the console beeps.
    console.WriteLine("ERROR IN READING " + inputName);
    Beep(console);
    return MpsReadEnding::ProgramEnds;
}

}  // namespace

MpsReadOutcome ReadMpsLines(TextReader& input, const MpsLineTaker& take) {
    MpsReadOutcome outcome;
    ShortText& line = outcome.line;
    line.reserve(ShortTextLimit + 1);
    while (input.ReadLine(line)) {
        outcome.lineNumber = input.LinesRead();
        outcome.result = take(line);
        if (outcome.result != MpsLineResult::Accepted) return outcome;
    }
    outcome.readError = input.ReadError();
    outcome.result = MpsLineResult::EndOfData;
    line.clear();
    return outcome;
}

// Each read starts with a fresh state. The problem name is cleared, so a file without NAME leaves
// it empty and no title line is written.
MpsReadOutcome ReadMpsText(TextReader& input, MpsStore& store) {
    MpsReadState state;
    state.work.reserve(ShortTextLimit + 1);
    store.problemName.clear();
    return ReadMpsLines(input,
                        [&](std::string_view line) { return TakeMpsLine(store, state, line); });
}

MpsReadEnding ReportMpsOutcome(Console& console, const ShortText& inputName,
                               const MpsReadOutcome& outcome) {
    // A read error is reported ahead of any line result.
    if (outcome.readError != 0) return ReadingFailed(console, inputName);
    const MpsLineResult result = outcome.result;
    // Both ENDATA and the plain end of the input count as a problem read.
    if (result == MpsLineResult::EndOfData) return MpsReadEnding::ProblemRead;
    if (result == MpsLineResult::SplitterFailure) {
        WriteSplitterFailure(console);
        return MpsReadEnding::ProgramFails;
    }
    // The splitter's refusal rings after its message; the others before.
    if (result != MpsLineResult::SplitFailed) Beep(console);
    console.WriteLine(MpsLineMessage(result));
    // The refused line is shown as it was read, before any change to capitals or removal of a
    // comment.
    console.WriteLine(outcome.line);
    if (result == MpsLineResult::SplitFailed) Beep(console);
    return MpsReadEnding::ProgramEnds;
}

// Reads the whole input into the store and turns the outcome into the console messages and the
// ending the caller acts on.
MpsReadEnding ReadMpsFile(Console& console, TextReader& input, const ShortText& inputName,
                          MpsStore& store) {
    return ReportMpsOutcome(console, inputName, ReadMpsText(input, store));
}

}  // namespace pv
