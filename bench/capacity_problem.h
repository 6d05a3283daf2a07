// The seeded dense capacity problem of the speed comparisons, in process.
#pragma once

#include <cstdio>
#include <vector>

#include "tests/unit/engine/lp_fixture.h"

namespace pv::testing {

// The problem bench/capacity_problem.sh writes for the same seed (and with
// "mixed", its hard case): the same Park-Miller sequence, drawn in the same
// order.
inline LpSpec CapacityProblem(long long seed, int rows, int columns, bool mixed = false) {
    long long state = seed % 2147483646 + 1;
    const auto next = [&state](int low, int high) {
        state = (state * 16807) % 2147483647;
        return static_cast<Real>(low + state % (high - low + 1));
    };
    LpSpec lp;
    lp.minimize = false;
    ObjectiveSpec profit{"PROFIT", {}};
    for (int j = 1; j <= columns; ++j) {
        char name[16];
        std::snprintf(name, sizeof name, "X%03d", j);
        lp.variables.push_back(name);
        profit.coefficients.push_back(next(10, 60));
    }
    std::vector<Real> point;
    for (int j = 1; mixed && j <= columns; ++j)
        point.push_back(next(0, 3));
    for (int i = 1; i <= rows; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "CAP%02d", i);
        RowSpec row{name, {}, 'L', 0};
        Real used = 0;
        for (int j = 1; j <= columns; ++j) {
            row.coefficients.push_back(next(1, 20));
            if (mixed) used += row.coefficients.back() * point[j - 1];
        }
        if (!mixed) {
            row.rhs = next(2000, 9000);
        } else if (i % 3 == 2) {
            row.relation = 'G';
            row.rhs = used - next(0, 1000);
        } else if (i % 3 == 0) {
            row.relation = 'E';
            row.rhs = used;
        } else {
            row.rhs = used + next(0, 2000);
        }
        lp.rows.push_back(row);
    }
    lp.objectives.push_back(profit);
    return lp;
}

}  // namespace pv::testing
