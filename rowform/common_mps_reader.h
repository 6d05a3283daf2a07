// ROWFORM /m: MPS texts as the common tools write them (free or fixed layout,
// two entries on a line, exponents, OBJSENSE, RANGES, BOUNDS, MARKER lines),
// read into the exact store, with what the equation format has no place for
// kept beside it until the conversion (common_mps_conversion.h).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "common/short_text.h"
#include "format/decimal_number.h"
#include "rowform/mps_reader.h"
#include "rowform/mps_store.h"

namespace pv {

enum class ObjectiveSense { Minimize, Maximize };

// A column's bounds: 0 and none above it unless the BOUNDS section says otherwise.
struct ColumnBounds {
    bool lowerInfinite = false;
    Decimal lower;
    bool upperFinite = false;
    Decimal upper;
};

// What the bounds of one column add to the written problem. The solver's
// variables are non-negative: a column that may be negative is split in two
// (X = XP - XN); a positive lower bound, a negative one of a split column and
// an upper bound each become a row, and a lower bound equal to the upper one a
// single row with "=".
struct BoundRows {
    bool split = false;
    bool lowerRow = false;
    bool upperRow = false;
    bool fixedRow = false;

    int Rows() const { return lowerRow + upperRow + fixedRow; }
    int Columns() const { return split; }
};
BoundRows RowsForBounds(const ColumnBounds& bounds);

// The parts of the MPS text that the store has no place for. The counts of
// added rows and columns always match the ranges and bounds read so far, so
// that the capacities are checked at the line that would pass them.
struct CommonMpsModel {
    ObjectiveSense sense = ObjectiveSense::Minimize;
    // N rows after the first: free rows, read and left out.
    std::array<ShortText, MaxObjectiveRows - 1> freeRows;
    int freeRowCount = 0;
    // The objective row's right-hand side: a constant term, left out.
    bool hasConstant = false;
    Decimal constant;
    // A range R makes of a row b two: [b - |R|, b] for L, [b, b + |R|] for G,
    // and for E [b, b + R] or [b + R, b] by the sign of R. The row itself
    // takes `rangedType` and the second row `secondType` and `secondRhs`.
    std::array<bool, MpsMaxConstraints> hasRange{};
    std::array<Decimal, MpsMaxConstraints> ranges{};
    std::array<char, MpsMaxConstraints> rangedType{};
    std::array<char, MpsMaxConstraints> secondType{};  // 0: no second row (R = 0 on E)
    std::array<Decimal, MpsMaxConstraints> secondRhs{};
    std::array<ColumnBounds, MpsMaxColumns> bounds{};
    bool integersDropped = false;  // MARKER lines, BV, LI or UI bounds were met
    int addedRows = 0;
    int addedColumns = 0;
};

struct CommonMpsReadState {
    MpsSection section = MpsSection::None;
    bool senseAwaited = false;  // OBJSENSE stood alone: its word is on the next line
    int rowHint = 0;            // where the next constraint row is looked up first
    int columnHint = 0;         // the same for columns
    int lastColumn = -1;        // the column of the last COLUMNS line of entries
};

// Takes one line of the text into the store and the model. Names keep their
// case, and the fields are split at blanks and tabs only. A field that begins
// with "$" where the third or fifth field of the fixed layout stands starts a
// comment; a COLUMNS line without the column's name (an even count of fields)
// goes on with the column of the line before.
MpsLineResult TakeCommonMpsLine(ExactMpsStore& store, CommonMpsModel& model,
                                CommonMpsReadState& state, std::string_view line);

// Reads the whole text (see ReadMpsLines); writes nothing and ends nothing.
MpsReadOutcome ReadCommonMpsText(TextReader& input, ExactMpsStore& store, CommonMpsModel& model);

}  // namespace pv
