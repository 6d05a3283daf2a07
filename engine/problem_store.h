// The problem store: one problem and its tableau, at fixed capacities,
// allocated once per run. Every array is indexed from 1 (element 0 unused).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/numbers.h"
#include "common/short_text.h"
#include "format/equation_format.h"

namespace pv {

// The capacities of rows, variables and objectives are the format's limits.
inline constexpr int MaxLevels = MaxObjectives + 1;  // the Extra level and the objectives
inline constexpr int MaxColumns = 320;
inline constexpr int RecallLines = 10;
inline constexpr int64_t HeapReserve = 8192;

using TableauRow = std::array<Real, MaxColumns + 1>;
using TableauRows = std::array<TableauRow, MaxConstraints + 1>;
using LevelRows = std::array<TableauRow, MaxLevels + 1>;

// The four blocks of rows (Tableau, InitialTableau, ObjectiveRows,
// CriterionRows) are most of the store and a problem uses a corner of them:
// they are zero when the store comes from the heap (its own allocation asks
// the system for zeroed memory), not written by default-initialisation, and
// cleared between problems only where a problem was read before.
struct ProblemStore {
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);

    TableauRows Tableau;
    TableauRows InitialTableau;
    std::array<Real, MaxConstraints + 1> Rhs{};
    std::array<Real, MaxConstraints + 1> InitialRhs{};
    std::array<char, MaxConstraints + 1> Relations{};  // 'L' <, 'E' =, 'G' >
    std::array<ShortText, MaxConstraints + 1> ConstraintNames{};
    LevelRows ObjectiveRows;
    std::array<ShortText, MaxLevels + 1> ObjectiveNames{};
    LevelRows CriterionRows;
    std::array<Real, MaxLevels + 1> ObjectiveValues{};
    std::array<ShortText, MaxColumns + 1> ColumnNames{};
    std::array<ShortText, MaxColumns + 1> OriginalColumnNames{};
    std::array<int16_t, MaxConstraints + 1> Basis{};
    std::array<int16_t, MaxConstraints + 1> InitialBasis{};
    std::array<Real, MaxConstraints + 1> AccuracyColumn{};
    std::array<ShortText, RecallLines + 1> RowRecall{};

    int16_t ConstraintCount = 0;
    int16_t ColumnCount = 0;
    int16_t OriginalVariableCount = 0;
    int16_t SlackCount = 0;
    // Set-up adds the artificial ("Extra") columns last: they are the final
    // ArtificialCount columns.
    int16_t ArtificialCount = 0;
    int16_t LevelCount = 0;

    ShortText PageHeaderText;
    bool Minimize = false;
    bool NegativeRhs = false;
    // Rows that set-up multiplied by -1 to make their right-hand side positive;
    // their shadow prices are turned back to the rows as the user wrote them.
    std::array<bool, MaxConstraints + 1> RowNegated{};
    // The blocks of rows are all zero as allocated, and nothing wrote them
    // since: the first ClearProblem has nothing to do.
    bool RowsAsAllocated = false;
};

// Bytes the store needs, the blocks as they are held here plus HeapReserve.
int64_t StoreBytes();
// The store, or nothing when StoreBytes() is not strictly below `available`.
std::unique_ptr<ProblemStore> AllocateStore(int64_t available);
// Zeroes every tableau, objective and criterion row and the level values.
void ClearProblem(ProblemStore& store);
// Saves the initial tableau and right-hand sides the accuracy check and the
// ranges start from: the rows and columns in use.
void SaveInitialTableau(ProblemStore& store);

// What the iteration writes of a tableau (its rows, right-hand sides,
// criteria, objective values and basis), the corner in use only: kept aside
// while the store holds another tableau of the same problem.
struct TableauSnapshot {
    void Save(const ProblemStore& store);
    void Restore(ProblemStore& store) const;
    Real Criterion(int level, int column) const {
        return criteria[static_cast<std::size_t>(level - 1) * static_cast<std::size_t>(width) +
                        static_cast<std::size_t>(column)];
    }

    int rows = 0, width = 0, levels = 0;
    std::vector<Real> tableau, criteria;
    std::array<Real, MaxConstraints + 1> rhs{};
    std::array<Real, MaxLevels + 1> objectiveValues{};
    std::array<int16_t, MaxConstraints + 1> basis{};
};

// Whether column j is one of the artificial columns set-up added.
inline bool IsArtificialColumn(const ProblemStore& store, int column) {
    return column > store.ColumnCount - store.ArtificialCount;
}

}  // namespace pv
