// Seeded random linear programs for the differential test and the benchmark,
// and their text in the CPLEX LP format that glpsol reads.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "tests/unit/engine/lp_fixture.h"

namespace pv::testing {

struct LpShape {
    int rows = 0;
    int columns = 0;
    Real density = 1;             // share of non-zero coefficients
    bool integral = true;         // small whole coefficients, else two decimals
    bool feasibleByPoint = true;  // right-hand sides from a known point
};

// The shape of problem `seed`: mostly small (degenerate and odd cases are
// common there), some medium, one in ten large, one in fifty at the capacity.
inline LpShape ShapeOf(uint64_t seed) {
    std::mt19937_64 random(seed * 7919 + 1);
    const auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    LpShape shape;
    switch (seed % 10) {
        case 7:
        case 8:
            shape.rows = pick(5, 30);
            shape.columns = pick(5, 40);
            break;
        case 9:
            // Every fifth of these fills the store to the capacity.
            shape.rows = seed % 50 == 49 ? MaxConstraints : pick(40, MaxConstraints);
            shape.columns = seed % 50 == 49 ? MaxVariables : pick(60, MaxVariables);
            break;
        default:
            shape.rows = pick(1, 8);
            shape.columns = pick(1, 10);
            break;
    }
    shape.density = std::uniform_real_distribution<Real>(0.3, 1.0)(random);
    shape.integral = pick(0, 2) != 0;
    shape.feasibleByPoint = pick(0, 1) == 0;
    return shape;
}

// A problem of the given shape: relations '<' half of the time, '>' and '='
// for the rest; maximised or minimised by the seed.
inline LpSpec RandomLp(uint64_t seed, const LpShape& shape) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<Real> unit(0, 1);
    const auto whole = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const auto coefficient = [&]() -> Real {
        if (unit(random) >= shape.density) return 0;
        if (shape.integral) return whole(-9, 9);
        return whole(-999, 999) / 100.0;
    };
    LpSpec lp;
    lp.minimize = whole(0, 1) == 1;
    for (int j = 1; j <= shape.columns; ++j)
        lp.variables.push_back("X" + std::to_string(j));
    std::vector<Real> point(static_cast<std::size_t>(shape.columns));
    for (Real& x : point)
        x = whole(0, 5);
    for (int i = 1; i <= shape.rows; ++i) {
        RowSpec row;
        row.name = "R" + std::to_string(i);
        Real atPoint = 0;
        for (int j = 0; j < shape.columns; ++j) {
            row.coefficients.push_back(coefficient());
            atPoint += row.coefficients.back() * point[static_cast<std::size_t>(j)];
        }
        const int kind = whole(0, 9);
        row.relation = kind < 5 ? 'L' : kind < 8 ? 'G' : 'E';
        if (shape.feasibleByPoint) {
            const Real room = whole(0, 5);
            row.rhs = row.relation == 'L'   ? atPoint + room
                      : row.relation == 'G' ? atPoint - room
                                            : atPoint;
        } else {
            row.rhs = whole(-20, 40);
        }
        lp.rows.push_back(row);
    }
    ObjectiveSpec objective{"Z", {}};
    for (int j = 0; j < shape.columns; ++j)
        objective.coefficients.push_back(coefficient());
    lp.objectives.push_back(objective);
    return lp;
}

inline LpSpec RandomLp(uint64_t seed) {
    return RandomLp(seed, ShapeOf(seed));
}

// The problem in the CPLEX LP format (every variable non-negative).
inline std::string CplexLpText(const LpSpec& lp) {
    std::ostringstream out;
    out.precision(17);
    const auto terms = [&out, &lp](const std::vector<Real>& coefficients) {
        bool any = false;
        for (std::size_t j = 0; j < coefficients.size(); ++j) {
            if (coefficients[j] == 0) continue;
            out << (coefficients[j] < 0 ? " - " : " + ") << std::abs(coefficients[j]) << ' '
                << lp.variables[j];
            any = true;
        }
        if (!any) out << " 0 " << lp.variables[0];
    };
    out << (lp.minimize ? "Minimize\n" : "Maximize\n") << " obj:";
    terms(lp.objectives[0].coefficients);
    out << "\nSubject To\n";
    for (const RowSpec& row : lp.rows) {
        out << ' ' << row.name << ':';
        terms(row.coefficients);
        out << (row.relation == 'L'   ? " <= "
                : row.relation == 'G' ? " >= "
                                      : " = ")
            << row.rhs << '\n';
    }
    out << "End\n";
    return out.str();
}

}  // namespace pv::testing
