// Seeded random linear programs for the differential test and the benchmark,
// and their text in the CPLEX LP format that glpsol reads.
#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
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
    // In hundredths, so that the right-hand sides made from the point are the
    // exact decimals the point meets.
    const auto hundredths = [&]() -> int64_t {
        if (unit(random) >= shape.density) return 0;
        if (shape.integral) return whole(-9, 9) * 100;
        return whole(-999, 999);
    };
    const auto coefficient = [&]() -> Real { return static_cast<Real>(hundredths()) / 100.0; };
    LpSpec lp;
    lp.minimize = whole(0, 1) == 1;
    for (int j = 1; j <= shape.columns; ++j)
        lp.variables.push_back("X" + std::to_string(j));
    std::vector<int> point(static_cast<std::size_t>(shape.columns));
    for (int& x : point)
        x = whole(0, 5);
    for (int i = 1; i <= shape.rows; ++i) {
        RowSpec row;
        row.name = "R" + std::to_string(i);
        int64_t atPoint = 0;
        for (int j = 0; j < shape.columns; ++j) {
            const int64_t a = hundredths();
            row.coefficients.push_back(static_cast<Real>(a) / 100.0);
            atPoint += a * point[static_cast<std::size_t>(j)];
        }
        const int kind = whole(0, 9);
        row.relation = kind < 5 ? 'L' : kind < 8 ? 'G' : 'E';
        if (shape.feasibleByPoint) {
            const int64_t room = whole(0, 5) * 100;
            const int64_t rhs = row.relation == 'L'   ? atPoint + room
                                : row.relation == 'G' ? atPoint - room
                                                      : atPoint;
            row.rhs = static_cast<Real>(rhs) / 100.0;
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

// The shortest decimal that reads back as `value`: the number the engine
// takes as typed, so that glpsol's exact simplex solves the same problem.
inline std::string ShortestText(Real value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end.ptr);
}

// A problem of the harder kind: decimal coefficients of 1 to 4 significant
// digits from 0.001 to 10 000, many zero right-hand sides (degenerate
// vertices), equality rows; one in ten dense at the capacity, feasible at a
// point with many zeros, where several hundred pivots are the rule. Every
// number is a whole number of millionths, so that the right-hand sides made
// from the point are exact decimals too.
inline LpSpec HardLp(uint64_t seed) {
    std::mt19937_64 random(seed * 104729 + 17);
    const auto whole = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    std::uniform_real_distribution<Real> unit(0, 1);
    constexpr Real Millionths = 1E6;
    int rows = 0, columns = 0;
    Real density = 1;
    bool byPoint = whole(0, 1) == 0;
    switch (seed % 10) {
        case 9:
            rows = MaxConstraints;
            columns = MaxVariables;
            byPoint = true;
            break;
        case 7:
        case 8:
            rows = whole(10, 40);
            columns = whole(10, 60);
            density = 0.3 + 0.7 * unit(random);
            break;
        default:
            rows = whole(2, 10);
            columns = whole(2, 12);
            density = 0.4 + 0.6 * unit(random);
            break;
    }
    // digits significant digits, the leading one at 10^power, in millionths.
    const auto decimal = [&]() -> int64_t {
        const int digits = whole(1, 4);
        const int power = whole(-3, 3);
        int64_t mantissa = whole(1, 9);
        for (int d = 1; d < digits; ++d)
            mantissa = mantissa * 10 + whole(0, 9);
        for (int e = power - (digits - 1) + 6; e > 0; --e)
            mantissa *= 10;
        return whole(0, 3) == 0 ? -mantissa : mantissa;
    };
    std::vector<int> point(static_cast<std::size_t>(columns));
    for (int& x : point)
        x = whole(0, 1) == 0 ? 0 : whole(1, 3);
    LpSpec lp;
    lp.minimize = whole(0, 1) == 1;
    for (int j = 1; j <= columns; ++j)
        lp.variables.push_back("X" + std::to_string(j));
    for (int i = 1; i <= rows; ++i) {
        RowSpec row{"R" + std::to_string(i), {}, 'L', 0};
        int64_t atPoint = 0;
        for (int j = 0; j < columns; ++j) {
            const int64_t a = unit(random) < density ? decimal() : 0;
            row.coefficients.push_back(static_cast<Real>(a) / Millionths);
            atPoint += a * point[static_cast<std::size_t>(j)];
        }
        const int kind = whole(0, 9);
        row.relation = kind < 4 ? 'L' : kind < 7 ? 'G' : 'E';
        int64_t rhs = whole(0, 9) < 4 ? 0 : decimal();
        if (byPoint) {
            const int64_t room = row.relation == 'E' || whole(0, 9) < 4 ? 0 : std::abs(decimal());
            rhs = row.relation == 'G' ? atPoint - room : atPoint + room;
        }
        row.rhs = static_cast<Real>(rhs) / Millionths;
        lp.rows.push_back(row);
    }
    ObjectiveSpec objective{"Z", {}};
    for (int j = 0; j < columns; ++j) {
        objective.coefficients.push_back(
            unit(random) < density ? static_cast<Real>(decimal()) / Millionths : 0);
    }
    lp.objectives.push_back(objective);
    return lp;
}

// The problem in the CPLEX LP format (every variable non-negative).
inline std::string CplexLpText(const LpSpec& lp) {
    std::ostringstream out;
    const auto terms = [&out, &lp](const std::vector<Real>& coefficients) {
        bool any = false;
        for (std::size_t j = 0; j < coefficients.size(); ++j) {
            if (coefficients[j] == 0) continue;
            out << (coefficients[j] < 0 ? " - " : " + ") << ShortestText(std::abs(coefficients[j]))
                << ' ' << lp.variables[j];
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
            << ShortestText(row.rhs) << '\n';
    }
    out << "End\n";
    return out.str();
}

}  // namespace pv::testing
