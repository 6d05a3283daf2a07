// Writes the converter's store as equation-format text: constraint rows, END,
// objective rows, END, every line within the format's MaxLineLength.
#pragma once

#include <functional>
#include <string_view>

#include "format/equation_format.h"
#include "rowform/mps_store.h"

namespace pv {

// Receives each finished line, without its line end.
using LineSink = std::function<void(std::string_view line)>;

// Terms on one line before a row is continued: 5, or 3 on a 40-column console.
int TermsPerLine(bool narrowScreen);

// For MpsStore and ExactMpsStore: the title, the comment lines, the rows.
template <class Store>
void WriteEquationText(const Store& store, bool zeroesIncluded, bool narrowScreen,
                       const LineSink& sink);

}  // namespace pv
