// What the design's decisions read of a tableau known exactly, however it is
// held: the whole tableau pivoted in exact arithmetic, or only a basis's
// exact factors with the entries worked out as they are asked for.
#pragma once

#include <cstdint>

#include "engine/fraction.h"

namespace pv {

class ExactView {
  public:
    virtual ~ExactView() = default;
    virtual int RowCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual int LevelCount() const = 0;
    virtual int16_t BasicColumn(int row) const = 0;
    // Entries of the constraint rows; column 0 is the right-hand side, the
    // basic value.
    virtual int Sign(int row, int column) const = 0;
    virtual Fraction Value(int row, int column) const = 0;
    // The criteria of a level; column 0 is the level's value.
    virtual int LevelSign(int level, int column) const = 0;
    virtual Fraction LevelValue(int level, int column) const = 0;
    // The order of two criteria of one level.
    virtual int CompareCriteria(int level, int a, int b) const = 0;
    // The ratio test's quotient: the basic value over a non-zero entry.
    virtual Fraction Quotient(int row, int column) const = 0;
    // The entries of `row` are about to be read across every column.
    virtual void ReadingRow(int /*row*/) const {}
};

}  // namespace pv
