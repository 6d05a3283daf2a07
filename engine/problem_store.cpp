// The problem store: the memory test, its one allocation per run and the
// clearing of the numeric rows before each problem.
#include "engine/problem_store.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace pv {

namespace {

// The ten recall lines and the title keep room for a whole line from the start,
// so reading a problem never has to grow them; the requirement counts that room.
constexpr int64_t ReservedTexts = RecallLines + 1;
constexpr int64_t ReservedTextBytes = ReservedTexts * int64_t{ShortTextLimit + 1};

}  // namespace

int64_t StoreBytes() {
    return int64_t{sizeof(ProblemStore)} + ReservedTextBytes + HeapReserve;
}

// The system hands out a block this large as fresh pages, zero until written
// and taking no memory until then: the pages of rows a problem never reaches
// are never touched.
void* ProblemStore::operator new(std::size_t size) {
    void* memory = std::calloc(1, size);
    if (memory == nullptr) throw std::bad_alloc();
    return memory;
}

void ProblemStore::operator delete(void* memory) {
    std::free(memory);
}

// Memory the system cannot give after all is a run-time failure of the exit
// handler, not an answer of this test.
std::unique_ptr<ProblemStore> AllocateStore(int64_t available) {
    if (StoreBytes() >= available) return nullptr;
    // Default-initialised: the rows stay as the allocation zeroed them.
    auto store = std::make_unique_for_overwrite<ProblemStore>();
    store->RowsAsAllocated = true;
    for (int j = 1; j <= RecallLines; ++j)
        store->RowRecall[j].reserve(ShortTextLimit);
    store->PageHeaderText.reserve(ShortTextLimit);
    return store;
}

void ClearProblem(ProblemStore& store) {
    if (!store.RowsAsAllocated) {
        for (TableauRow& row : store.Tableau)
            row.fill(0);
        for (TableauRow& row : store.ObjectiveRows)
            row.fill(0);
        for (TableauRow& row : store.CriterionRows)
            row.fill(0);
    }
    // The problem about to be read writes them.
    store.RowsAsAllocated = false;
    store.ObjectiveValues.fill(0);
}

void SaveInitialTableau(ProblemStore& store) {
    const std::size_t width = sizeof(Real) * (static_cast<std::size_t>(store.ColumnCount) + 1);
    for (int i = 1; i <= store.ConstraintCount; ++i)
        std::memcpy(store.InitialTableau[i].data(), store.Tableau[i].data(), width);
    store.InitialRhs = store.Rhs;
}

void CopyNumbers(const ProblemStore& from, ProblemStore& to) {
    const int m = from.ConstraintCount;
    const std::size_t width = sizeof(Real) * (static_cast<std::size_t>(from.ColumnCount) + 1);
    for (int i = 1; i <= m; ++i) {
        std::memcpy(to.Tableau[i].data(), from.Tableau[i].data(), width);
        std::memcpy(to.InitialTableau[i].data(), from.InitialTableau[i].data(), width);
    }
    for (int l = 1; l <= from.LevelCount; ++l) {
        std::memcpy(to.ObjectiveRows[l].data(), from.ObjectiveRows[l].data(), width);
        std::memcpy(to.CriterionRows[l].data(), from.CriterionRows[l].data(), width);
    }
    to.Rhs = from.Rhs;
    to.InitialRhs = from.InitialRhs;
    to.Relations = from.Relations;
    to.ObjectiveValues = from.ObjectiveValues;
    to.Basis = from.Basis;
    to.InitialBasis = from.InitialBasis;
    to.RowNegated = from.RowNegated;
    to.ConstraintCount = from.ConstraintCount;
    to.ColumnCount = from.ColumnCount;
    to.OriginalVariableCount = from.OriginalVariableCount;
    to.SlackCount = from.SlackCount;
    to.ArtificialCount = from.ArtificialCount;
    to.LevelCount = from.LevelCount;
    to.Minimize = from.Minimize;
    to.NegativeRhs = from.NegativeRhs;
    to.RowsAsAllocated = false;
}

}  // namespace pv
