// The converter's problem store: the rows and columns of an MPS text at the
// equation format's capacities, its values as the text wrote them. The
// designed subset holds them as MpsNumber; /m exactly, as Decimal.
#pragma once

#include <array>
#include <bitset>
#include <string>
#include <vector>

#include "common/short_text.h"
#include "format/decimal_number.h"
#include "format/equation_format.h"
#include "format/number_text.h"

namespace pv {

// The store holds what the equation format can hold, and one N row more, so
// that the warnings can tell of a problem with too many objectives.
inline constexpr int MpsMaxConstraints = MaxConstraints;
inline constexpr int MaxObjectiveRows = MaxObjectives + 1;
inline constexpr int MpsMaxColumns = MaxVariables;
inline constexpr std::size_t MpsHeapReserve = 8192;

template <class Number>
struct BasicMpsStore {
    using NumberType = Number;

    std::array<char, MpsMaxConstraints> rowTypes{};  // 'L', 'E' or 'G'
    std::array<ShortText, MpsMaxConstraints> constraintNames;
    std::array<ShortText, MaxObjectiveRows> objectiveNames;
    std::array<ShortText, MpsMaxColumns> columnNames;
    std::array<std::array<Number, MpsMaxColumns>, MpsMaxConstraints> constraintCoefs;
    std::array<std::array<Number, MpsMaxColumns>, MaxObjectiveRows> objectiveCoefs;
    std::array<Number, MpsMaxConstraints> rhs;
    int constraintCount = 0;
    int objectiveCount = 0;
    int columnCount = 0;
    ShortText problemName;
    // Written after the title line, each beginning with "!".
    std::vector<ShortText> commentLines;
    // Terms a row shows although their coefficient is 0, so that the solver
    // meets a variable, or a row keeps a term.
    std::array<std::bitset<MpsMaxColumns>, MpsMaxConstraints> zeroTerms{};
    std::array<std::bitset<MpsMaxColumns>, MaxObjectiveRows> objectiveZeroTerms{};

    // Column k stands in constraint row i of the written text.
    bool InConstraint(int i, int k, bool zeroesIncluded) const {
        return zeroesIncluded || !IsZero(constraintCoefs[i][k]) || zeroTerms[i][k];
    }
    bool InObjective(int l, int k, bool zeroesIncluded) const {
        return zeroesIncluded || !IsZero(objectiveCoefs[l][k]) || objectiveZeroTerms[l][k];
    }
};

using MpsStore = BasicMpsStore<MpsNumber>;
using ExactMpsStore = BasicMpsStore<Decimal>;

// Counts, coefficients, right-hand sides, comments and zero terms back to nothing.
template <class Number>
void ClearMpsStore(BasicMpsStore<Number>& store) {
    store.constraintCount = 0;
    store.objectiveCount = 0;
    store.columnCount = 0;
    for (auto& row : store.constraintCoefs)
        row.fill(Number{});
    for (auto& row : store.objectiveCoefs)
        row.fill(Number{});
    store.rhs.fill(Number{});
    store.commentLines.clear();
    for (auto& terms : store.zeroTerms)
        terms.reset();
    for (auto& terms : store.objectiveZeroTerms)
        terms.reset();
}

}  // namespace pv
