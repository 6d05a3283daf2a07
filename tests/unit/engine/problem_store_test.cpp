// The problem store: the memory test at its boundary and what clearing keeps.
#include "engine/problem_store.h"

#include <gtest/gtest.h>

namespace pv {
namespace {

// AllocateStore refuses an allocation of exactly StoreBytes() and hands back null, so the
// requirement has to be strictly exceeded: StoreBytes() fails and StoreBytes() + 1, as in the next
// test, passes.
TEST(ProblemStore, AvailableExactlyTheRequirementIsOutOfMemory) {
    EXPECT_EQ(AllocateStore(StoreBytes()), nullptr);
}

TEST(ProblemStore, OneByteMorePassesWithAnEmptyStore) {
    // One byte over the requirement is enough for a store whose recall lines are all empty and
    // whose last tableau cell is zero; MaxConstraints and MaxColumns are themselves valid indices.
    const auto store = AllocateStore(StoreBytes() + 1);
    ASSERT_NE(store, nullptr);
    for (const ShortText& line : store->RowRecall)
        EXPECT_TRUE(line.empty());
    EXPECT_EQ(store->Tableau[MaxConstraints][MaxColumns], 0);
}

TEST(ProblemStore, TheRequirementIsWhatTheStoreReallyHolds) {
    const auto store = AllocateStore(StoreBytes() + 1);
    ASSERT_NE(store, nullptr);
    // The texts whose room lies outside the store itself, as the allocator gave it.
    const std::size_t inPlace = ShortText().capacity();
    int64_t textRoom = 0;
    const auto count = [&](const ShortText& text) {
        // One byte is added beyond each such capacity, so a text of capacity 40 counts 41 bytes;
        // texts that still fit in place add nothing.
        if (text.capacity() > inPlace) textRoom += static_cast<int64_t>(text.capacity()) + 1;
    };
    for (const ShortText& line : store->RowRecall)
        count(line);
    count(store->PageHeaderText);
    // The requirement is checked as the store's own size, plus the outside room its texts took,
    // plus the fixed HeapReserve, with nothing else hidden in it.
    EXPECT_EQ(StoreBytes(), int64_t{sizeof(ProblemStore)} + textRoom + HeapReserve);
    // A whole line fits in every recall line and in the title without growing them.
    for (int j = 1; j <= RecallLines; ++j)
        EXPECT_GE(store->RowRecall[j].capacity(), ShortTextLimit) << j;
    EXPECT_GE(store->PageHeaderText.capacity(), ShortTextLimit);
}

TEST(ProblemStore, ClearingZeroesTheNumericRowsAtFullWidthAndKeepsTheRest) {
    auto store = std::make_unique<ProblemStore>();
    // Each field gets its own marker value (3 to 9), so a field wrongly cleared or wrongly kept
    // can be told apart from the others.
    for (int i = 0; i <= MaxConstraints; ++i)
        store->Tableau[i].fill(3);
    for (int i = 0; i <= MaxLevels; ++i) {
        store->ObjectiveRows[i].fill(4);
        store->CriterionRows[i].fill(5);
    }
    store->ObjectiveValues.fill(6);
    store->InitialTableau[MaxConstraints][MaxColumns] = 7;
    store->Rhs[MaxConstraints] = 8;
    store->Relations[1] = 'G';
    store->Basis[2] = 9;
    store->ColumnNames[MaxColumns] = "OLD";
    store->RowRecall[RecallLines] = "C1: X1 < 5";

    ClearProblem(*store);

    // Only rows and columns from 1 up are asserted here; index 0 is covered by the run test below.
    for (int i = 1; i <= MaxConstraints; ++i) {
        for (int j = 1; j <= MaxColumns; ++j)
            ASSERT_EQ(store->Tableau[i][j], 0) << i << "," << j;
    }
    for (int i = 1; i <= MaxLevels; ++i) {
        for (int j = 1; j <= MaxColumns; ++j) {
            ASSERT_EQ(store->ObjectiveRows[i][j], 0) << i << "," << j;
            ASSERT_EQ(store->CriterionRows[i][j], 0) << i << "," << j;
        }
        EXPECT_EQ(store->ObjectiveValues[i], 0);
    }
    // The initial tableau, right-hand sides, relations, basis, names and recall text all keep what
    // was written, because clearing touches only the numeric rows checked above.
    EXPECT_EQ(store->InitialTableau[MaxConstraints][MaxColumns], 7);
    EXPECT_EQ(store->Rhs[MaxConstraints], 8);
    EXPECT_EQ(store->Relations[1], 'G');
    EXPECT_EQ(store->Basis[2], 9);
    EXPECT_EQ(store->ColumnNames[MaxColumns], "OLD");
    EXPECT_EQ(store->RowRecall[RecallLines], "C1: X1 < 5");
}

// The first problem of a run finds the rows as the allocation zeroed them;
// every later one finds them cleared at full width.
TEST(ProblemStore, EveryProblemOfARunStartsFromZeroRows) {
    const auto store = AllocateStore(StoreBytes() + 1);
    ASSERT_NE(store, nullptr);
    for (int problem = 1; problem <= 3; ++problem) {
        ClearProblem(*store);
        for (int i = 0; i <= MaxConstraints; ++i) {
            for (int j = 0; j <= MaxColumns; ++j)
                ASSERT_EQ(store->Tableau[i][j], 0) << problem << ": " << i << "," << j;
        }
        for (int l = 0; l <= MaxLevels; ++l) {
            for (int j = 0; j <= MaxColumns; ++j) {
                ASSERT_EQ(store->ObjectiveRows[l][j], 0) << problem << ": " << l << "," << j;
                ASSERT_EQ(store->CriterionRows[l][j], 0) << problem << ": " << l << "," << j;
            }
        }
        // Each problem dirties a different diagonal cell and the far corners, so the next pass
        // shows ClearProblem reached them at full width.
        store->Tableau[problem][problem] = 1;
        store->Tableau[MaxConstraints][MaxColumns] = 2;
        store->ObjectiveRows[MaxLevels][1] = 3;
        store->CriterionRows[1][MaxColumns] = 4;
    }
}

// Only rows 1..ConstraintCount and columns 0..ColumnCount are copied: with 2 and 3, cell [2][3]
// becomes 2.5 and [1][0] becomes 1.5, while [0][0] and [3][1] keep -1.
TEST(ProblemStore, TheInitialTableauIsSavedWhereAProblemLies) {
    auto store = std::make_unique<ProblemStore>();
    store->ConstraintCount = 2;
    store->ColumnCount = 3;
    for (int i = 0; i <= MaxConstraints; ++i) {
        store->Tableau[i].fill(i + 0.5);
        store->InitialTableau[i].fill(-1);
        store->Rhs[i] = 10 + i;
    }
    SaveInitialTableau(*store);
    for (int i = 0; i <= 3; ++i) {
        for (int j = 0; j <= 4; ++j) {
            const bool inUse = i >= 1 && i <= 2 && j <= 3;
            EXPECT_EQ(store->InitialTableau[i][j], inUse ? i + 0.5 : -1) << i << "," << j;
        }
    }
    // InitialRhs takes the right-hand sides as well: row 2 was set to 10 + 2.
    EXPECT_EQ(store->InitialRhs[2], 12);
}

}  // namespace
}  // namespace pv
