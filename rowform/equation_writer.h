// Writes the converter's store as equation-format text: constraint rows, END,
// objective rows, END, every line short enough for the solver to read.
#pragma once

#include <functional>
#include <string_view>

#include "rowform/mps_reader.h"

namespace pv {

// The longest line the solver reads.
inline constexpr std::size_t MaxEquationLine = 132;

// Receives each finished line, without its line end.
using LineSink = std::function<void(std::string_view line)>;

// Terms on one line before a row is continued: 5, or 3 on a 40-column console.
int TermsPerLine(bool narrowScreen);

void WriteEquationText(const MpsStore& store, bool zeroesIncluded, bool narrowScreen,
                       const LineSink& sink);

}  // namespace pv
