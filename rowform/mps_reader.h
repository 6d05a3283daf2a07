// The converter's problem store and the reader that fills it from a
// free-field MPS text (sections NAME, ROWS, COLUMNS, RHS, ENDATA).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/short_text.h"
#include "common/text_files.h"
#include "format/equation_format.h"
#include "format/number_text.h"

namespace pv {

class Console;
class TextReader;

// The store holds what the equation format can hold, and one N row more, so
// that the warnings can tell of a problem with too many objectives.
inline constexpr int MpsMaxConstraints = MaxConstraints;
inline constexpr int MaxObjectiveRows = MaxObjectives + 1;
inline constexpr int MpsMaxColumns = MaxVariables;
inline constexpr std::size_t MpsNameLength = NameLength;
inline constexpr int MaxFields = 10;
// A line this long, after its comment is cut, cannot be split.
inline constexpr std::size_t MaxSplitLength = 247;
inline constexpr std::size_t MpsHeapReserve = 8192;

struct MpsStore {
    std::array<char, MpsMaxConstraints> rowTypes{};  // 'L', 'E' or 'G'
    std::array<ShortText, MpsMaxConstraints> constraintNames;
    std::array<ShortText, MaxObjectiveRows> objectiveNames;
    std::array<ShortText, MpsMaxColumns> columnNames;
    std::array<std::array<MpsNumber, MpsMaxColumns>, MpsMaxConstraints> constraintCoefs;
    std::array<std::array<MpsNumber, MpsMaxColumns>, MaxObjectiveRows> objectiveCoefs;
    std::array<MpsNumber, MpsMaxConstraints> rhs;
    int constraintCount = 0;
    int objectiveCount = 0;
    int columnCount = 0;
    ShortText problemName;
};

// Tests the free memory, then allocates the store once for the run. With too
// little memory: the bell and "OUT OF MEMORY", and no store.
std::unique_ptr<MpsStore> AllocateMpsStore(Console& console);
// Counts, coefficients and right-hand sides back to zero.
void ClearMpsStore(MpsStore& store);
void ReleaseMpsStore(std::unique_ptr<MpsStore>& store);

struct MpsFields {
    std::array<std::string_view, MaxFields> field;
    int count = 0;
    bool passedEnd = false;  // the scan ran past the line: an internal failure
};

// Cuts a line into at most `maxCount` fields at blanks, commas and tabs
// (character 255 ends the line). False for a line of 248 characters or more,
// for anything after the last allowed field and, with `passedEnd`, when the
// scan itself went wrong.
bool SplitFields(std::string_view line, int maxCount, MpsFields& fields);

// Position (from 1) of the last character above the blank; 0 when there is none.
int LastNonBlank(std::string_view text);

enum class MpsLineResult {
    Accepted,
    EndOfData,
    SplitFailed,
    SplitterFailure,  // the splitter's internal failure: exit code 1
    OutOfSequence,
    SyntaxError,
    TooManyConstraints,
    TooManyObjectives,
    TooManyColumns,
};

// The sections in the order they must come; each is optional.
enum class MpsSection { None, Name, Rows, Columns, Rhs };

struct MpsReadState {
    MpsSection section = MpsSection::None;
    std::string work;    // the line with its comment cut; reserved once
    int rowHint = 0;     // where the next row name is looked up first
    int columnHint = 0;  // the same for column names
};

// Takes one line of the MPS text into the store.
MpsLineResult TakeMpsLine(MpsStore& store, MpsReadState& state, std::string_view line);

// The message line for a refused line (empty for Accepted and EndOfData).
ShortText MpsLineMessage(MpsLineResult result);

// The splitter's internal failure: its two lines; the program then ends with exit code 1.
void WriteSplitterFailure(Console& console);

// How the reading ended: the whole problem read, or its messages written and
// the program to end with exit code 0, or with 1 after the splitter's failure.
enum class MpsReadEnding { ProblemRead, ProgramEnds, ProgramFails };

// How a reading ended: EndOfData when the whole text was taken (ENDATA or its
// end), else the refused line with its number, or a read failure's DOS code.
struct MpsReadOutcome {
    MpsLineResult result = MpsLineResult::EndOfData;
    Dos::Error readError = Dos::None;
    ShortText line;  // the refused line as read
    int lineNumber = 0;
};

// Reads until ENDATA, the end of the text, the first refused line or a failed
// read, and tells which; writes nothing and ends nothing.
MpsReadOutcome ReadMpsText(TextReader& input, MpsStore& store);

// Reads until ENDATA or the end of the text. Every error writes its message and
// the line as read (the driver then closes the input and releases the store).
[[nodiscard]] MpsReadEnding ReadMpsFile(Console& console, TextReader& input,
                                        const ShortText& inputName, MpsStore& store);

}  // namespace pv
