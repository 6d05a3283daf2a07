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

void TableauSnapshot::Save(const ProblemStore& store) {
    rows = store.ConstraintCount;
    width = store.ColumnCount + 1;
    levels = store.LevelCount;
    const auto w = static_cast<std::size_t>(width);
    tableau.resize(static_cast<std::size_t>(rows) * w);
    criteria.resize(static_cast<std::size_t>(levels) * w);
    for (int i = 1; i <= rows; ++i)
        std::memcpy(&tableau[static_cast<std::size_t>(i - 1) * w], store.Tableau[i].data(),
                    w * sizeof(Real));
    for (int l = 1; l <= levels; ++l)
        std::memcpy(&criteria[static_cast<std::size_t>(l - 1) * w], store.CriterionRows[l].data(),
                    w * sizeof(Real));
    rhs = store.Rhs;
    objectiveValues = store.ObjectiveValues;
    basis = store.Basis;
}

void TableauSnapshot::Restore(ProblemStore& store) const {
    const auto w = static_cast<std::size_t>(width);
    for (int i = 1; i <= rows; ++i)
        std::memcpy(store.Tableau[i].data(), &tableau[static_cast<std::size_t>(i - 1) * w],
                    w * sizeof(Real));
    for (int l = 1; l <= levels; ++l)
        std::memcpy(store.CriterionRows[l].data(), &criteria[static_cast<std::size_t>(l - 1) * w],
                    w * sizeof(Real));
    store.Rhs = rhs;
    store.ObjectiveValues = objectiveValues;
    store.Basis = basis;
}

}  // namespace pv
