// What the solver would refuse or misread in a converted problem, found while
// converting so that the user hears of it at once.
#pragma once

#include <string>
#include <vector>

#include "rowform/mps_store.h"

namespace pv {

// One warning line per kind of trouble, naming the first offender and what
// the solver will say; empty when the solver takes the text as it is.
// For MpsStore and ExactMpsStore.
template <class Store>
std::vector<std::string> SolverTroubles(const Store& store, bool zeroesIncluded);

}  // namespace pv
