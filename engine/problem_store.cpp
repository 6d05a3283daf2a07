// The problem store: the memory test, its one allocation per run and the
// clearing of the numeric rows before each problem.
#include "engine/problem_store.h"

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

// Memory the system cannot give after all is a run-time failure of the exit
// handler, not an answer of this test.
std::unique_ptr<ProblemStore> AllocateStore(int64_t available) {
    if (StoreBytes() >= available) return nullptr;
    auto store = std::make_unique<ProblemStore>();
    for (int j = 1; j <= RecallLines; ++j)
        store->RowRecall[j].reserve(ShortTextLimit);
    store->PageHeaderText.reserve(ShortTextLimit);
    return store;
}

void ClearProblem(ProblemStore& store) {
    for (TableauRow& row : store.Tableau)
        row.fill(0);
    for (TableauRow& row : store.ObjectiveRows)
        row.fill(0);
    for (TableauRow& row : store.CriterionRows)
        row.fill(0);
    store.ObjectiveValues.fill(0);
}

}  // namespace pv
