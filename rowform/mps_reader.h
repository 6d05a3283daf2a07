// The converter's problem store and the reader that fills it from a
// free-field MPS text (sections NAME, ROWS, COLUMNS, RHS, ENDATA).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/short_text.h"
#include "common/text_files.h"
#include "format/equation_format.h"
#include "format/number_text.h"
#include "rowform/mps_store.h"

namespace pv {

class Console;
class TextReader;

inline constexpr std::size_t MpsNameLength = NameLength;
inline constexpr int MaxFields = 10;
// A line this long, after its comment is cut, cannot be split.
inline constexpr std::size_t MaxSplitLength = 247;

// Tests the free memory, then allocates the store once for the run. With too
// little memory: the bell and "OUT OF MEMORY", and no store.
std::unique_ptr<MpsStore> AllocateMpsStore(Console& console);
std::unique_ptr<ExactMpsStore> AllocateExactMpsStore(Console& console);
template <class Store>
void ReleaseMpsStore(std::unique_ptr<Store>& store) {
    store.reset();
}

struct MpsFields {
    std::array<std::string_view, MaxFields> field;
    int count = 0;
    bool passedEnd = false;  // the scan ran past the line: an internal failure
};

// What separates fields: the designed subset takes commas too; /m only blanks
// and tabs, since names may hold commas there.
enum class Separators { BlanksCommasTabs, BlanksTabs };

// Cuts a line into at most `maxCount` fields at the separators (character 255
// ends the line). False for a line of 248 characters or more, for anything
// after the last allowed field and, with `passedEnd`, when the scan itself
// went wrong.
bool SplitFields(std::string_view line, int maxCount, MpsFields& fields,
                 Separators separators = Separators::BlanksCommasTabs);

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
    // Under /m only:
    UnsupportedSection,
    UnsupportedBound,
    ValueBeyondFormat,  // a number the equation format cannot hold exactly
};

// The sections in the order they must come; each is optional. The designed
// subset knows NAME, ROWS, COLUMNS and RHS; /m the others too.
enum class MpsSection { None, Name, ObjectiveSense, Rows, Columns, Rhs, Ranges, Bounds };

// The field is the keyword, in any case.
bool IsKeyword(std::string_view field, std::string_view keyword);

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

// Takes one line of the text; the reading goes on while it says Accepted.
using MpsLineTaker = std::function<MpsLineResult(std::string_view line)>;

// Reads until ENDATA, the end of the text, the first refused line or a failed
// read, and tells which; writes nothing and ends nothing.
MpsReadOutcome ReadMpsLines(TextReader& input, const MpsLineTaker& take);
// The designed subset into the store.
MpsReadOutcome ReadMpsText(TextReader& input, MpsStore& store);

// Writes the messages of a reading that did not get the whole problem: the
// message and the line as read, or the read failure.
MpsReadEnding ReportMpsOutcome(Console& console, const ShortText& inputName,
                               const MpsReadOutcome& outcome);

// The designed subset into the store, until ENDATA or the end of the text.
// Every error writes its message and the line as read (the driver then closes
// the input and releases the store).
[[nodiscard]] MpsReadEnding ReadMpsFile(Console& console, TextReader& input,
                                        const ShortText& inputName, MpsStore& store);

}  // namespace pv
