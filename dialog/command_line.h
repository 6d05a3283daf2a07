// The solver's command line: colours, recall names, zero criterion, columns
// per row, the tableaux to teach from, and the help page.
#pragma once

#include <string_view>
#include <vector>

#include "common/numbers.h"
#include "common/short_text.h"

namespace pv {

class Console;
struct RunSettings;

// Reads the parameters in order into the run settings. Ends the program after
// the help page or an error message.
void ReadCommandLine(Console& console, RunSettings& run, const std::vector<ShortText>& parameters);

// The help page with the usage lines, on the standard streams.
void ShowHelpPage(Console& console, const RunSettings& run);

// The zero criteria a run may use: 0 (no rounding) or 5E-11 to 1E-3.
bool ZeroCriterionInRange(Real criterion);
inline constexpr int MinColumnsPerRow = 1;
inline constexpr int MaxColumnsPerRow = 15;

// A colour given by number or by name, as /f and /b read it: -1 when it is
// not a colour within `highest`.
int ColorValue(std::string_view value, int highest);

}  // namespace pv
