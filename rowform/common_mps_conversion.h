// ROWFORM /m: what was read turned into rows and columns the equation format
// holds. Free and negative variables are split (X = XP - XN), bounds and
// ranges become rows, empty rows are left out or kept so that they fail,
// names the format would refuse or change are replaced, and what the format
// has no place for (the direction, a constant term, integrality) goes into
// comment lines at the top.
#pragma once

#include <string>
#include <vector>

#include "rowform/common_mps_reader.h"
#include "rowform/mps_store.h"

namespace pv {

// Converts the store in place. Gives the lines for the console, in order: the
// objective's direction, then one warning a kind.
std::vector<std::string> ConvertCommonMps(ExactMpsStore& store, const CommonMpsModel& model,
                                          bool zeroesIncluded);

}  // namespace pv
