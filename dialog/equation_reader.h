// The equation reader: reads a problem in the equation format from a text file
// or the keyboard into the problem store, row by row, checking every rule.
#pragma once

#include "common/short_text.h"
#include "engine/exact_problem.h"

namespace pv {

class Console;
class TextReader;
struct ProblemStore;
struct RunSettings;

// Where the rows of one problem come from.
struct EquationSource {
    // The open input file, or null for rows typed at the keyboard.
    TextReader* file = nullptr;
    // The input path, shown after "PREMATURE END OF FILE " and "ABORT: ERROR IN ".
    ShortText name;
    // The first error of a problem rings the bell; the driver sets this false
    // before each problem.
    bool ErrorReported = false;
    // Set when the reading ends the program: the message that ended it, and
    // the number of the file's line it was read up to (0 at the keyboard).
    ShortText EndingMessage{};
    int EndingLine = 0;
    // Where the problem's numbers go exactly as typed, when wanted.
    ExactProblem* exact = nullptr;
};

// Whether the reading got the whole problem, or ended it with its messages
// written; then the caller closes the input and ends the program.
enum class ReadEnding { ProblemRead, ProgramEnds };

// Use, once per problem after ClearProblem and with PageHeaderText emptied:
//
//     EquationSource source{inputFromFile ? &inputFile : nullptr, run.InputName};
//     if (ReadConstraints(console, run, store, source) == ReadEnding::ProgramEnds ||
//         ReadObjectives(console, run, store, source) == ReadEnding::ProgramEnds) {
//         inputFile.Close();
//         EndProgram(0);
//     }
//     inputFile.Close();
//
// A broken rule in a file writes its message and "ABORT: ERROR IN " + the name
// and ends the reading; at the keyboard the same row is asked again. The stops
// (capacities, NO CONSTRAINTS, NO OBJECTIVES, the combined-row limit) end the
// reading in either case. Keyboard rows use the line editor with the recall
// lines of store.RowRecall; Ctrl-C runs the abort confirmation with
// run.ProgramStartTime; "?" shows the row help in
// run.Colors.

// Fills ConstraintNames, Relations, Rhs, Tableau columns 1..ColumnCount,
// ColumnNames 1..ColumnCount and PageHeaderText (a "!!" line of the first row);
// sets ConstraintCount and ColumnCount, and LevelCount to 0.
[[nodiscard]] ReadEnding ReadConstraints(Console& console, RunSettings& run, ProblemStore& store,
                                         EquationSource& source);

// Fills ObjectiveNames 1..k and ObjectiveRows 1..k and sets LevelCount to k.
[[nodiscard]] ReadEnding ReadObjectives(Console& console, RunSettings& run, ProblemStore& store,
                                        EquationSource& source);

}  // namespace pv
