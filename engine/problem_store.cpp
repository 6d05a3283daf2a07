// The problem store: the memory test, its one allocation per run and the
// clearing of the numeric rows before each problem.
#include "engine/problem_store.h"

#include <new>

#include "common/exit_handler.h"
#include "common/numbers.h"
#include "common/system.h"
#include "console/console.h"

namespace pv {

namespace {

// The ten recall lines and the title keep room for a whole line from the start,
// so reading a problem never has to grow them; the requirement counts that room.
constexpr int64_t ReservedTexts = RecallLines + 1;
constexpr int64_t ReservedTextBytes = ReservedTexts * int64_t{ShortTextLimit + 1};

[[noreturn]] void OutOfMemory(Console& console) {
    Beep(console);
    console.WriteLine("OUT OF MEMORY");
    EndProgram(0);
}

}  // namespace

int64_t StoreBytes() {
    return int64_t{sizeof(ProblemStore)} + ReservedTextBytes + HeapReserve;
}

std::unique_ptr<ProblemStore> AllocateStore(Console& console) {
    return AllocateStore(console, AvailableMemory());
}

std::unique_ptr<ProblemStore> AllocateStore(Console& console, int64_t available) {
    const int64_t required = StoreBytes();
    console.WriteLine("HEAP AVAILABLE " + IntText(available) + ", REQUIRED " + IntText(required));
    if (required >= available) OutOfMemory(console);

    std::unique_ptr<ProblemStore> store;
    try {
        store = std::make_unique<ProblemStore>();
        for (int j = 1; j <= RecallLines; ++j)
            store->RowRecall[j].reserve(ShortTextLimit);
        store->PageHeaderText.reserve(ShortTextLimit);
    } catch (const std::bad_alloc&) {
        // The figure above was too hopeful: the store cannot be had after all.
        OutOfMemory(console);
    }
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
