// The quick rebuild of a basis's tableau against the exact one rounded to
// Real, entry for entry, on bases real solves pass through; and its refusal
// where the basis leaves too few digits.
#include "engine/basis_rebuild.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "engine/exact_tableau.h"
#include "lp_fixture.h"
#include "tests/differential/random_lp.h"

namespace pv::testing {
namespace {

// How many Reals lie between two of the same sign (0 for equal ones).
uint64_t UlpsApart(Real a, Real b) {
    const auto x = std::bit_cast<uint64_t>(a), y = std::bit_cast<uint64_t>(b);
    return x > y ? x - y : y - x;
}

// The entry is the exact one rounded, give or take its last bit, and zero
// exactly where the exact one is.
void ExpectSameEntry(Real quick, Real exact, const std::string& where) {
    SCOPED_TRACE(where);
    if (exact == 0) {
        EXPECT_EQ(quick, 0);
        return;
    }
    ASSERT_NE(quick, 0);
    ASSERT_EQ(std::signbit(quick), std::signbit(exact)) << quick << " " << exact;
    EXPECT_LE(UlpsApart(quick, exact), 1u) << quick << " " << exact;
}

void ExpectSameTableau(const ProblemStore& quick, const ProblemStore& exact) {
    for (int i = 1; i <= exact.ConstraintCount; ++i) {
        EXPECT_EQ(quick.Basis[i], exact.Basis[i]);
        ExpectSameEntry(quick.Rhs[i], exact.Rhs[i], "value " + std::to_string(i));
        for (int j = 1; j <= exact.ColumnCount; ++j) {
            ExpectSameEntry(quick.Tableau[i][j], exact.Tableau[i][j],
                            "entry " + std::to_string(i) + "," + std::to_string(j));
        }
    }
    for (int l = 1; l <= exact.LevelCount; ++l) {
        ExpectSameEntry(quick.ObjectiveValues[l], exact.ObjectiveValues[l],
                        "level value " + std::to_string(l));
        for (int j = 1; j <= exact.ColumnCount; ++j) {
            ExpectSameEntry(quick.CriterionRows[l][j], exact.CriterionRows[l][j],
                            "criterion " + std::to_string(l) + "," + std::to_string(j));
        }
    }
}

// The problem solved without verification up to `tableaux` pivots (all of
// them for 0); the quick and the exact tableau of the basis it stands on.
void CompareAtBasis(const LpSpec& lp, Real zeroCriterion, int tableaux) {
    const ExactProblem exact = TypedNumbers(*MakeStore(lp));
    auto solved = MakeStore(lp);
    StopAfter observer(tableaux == 0 ? 1 << 30 : tableaux);
    SetUpAndSolve(*solved, zeroCriterion, observer, {.verify = false});

    auto fromExact = std::make_unique<ProblemStore>(*solved);
    ExactTableau tableau;
    tableau.SetUp(exact, *fromExact);
    ASSERT_TRUE(tableau.MoveToBasis(
        {solved->Basis.data(), static_cast<std::size_t>(solved->ConstraintCount + 1)}));
    tableau.CopyTo(*fromExact);

    auto quick = std::make_unique<ProblemStore>(*solved);
    ASSERT_TRUE(RebuildTableau(
        exact, *quick,
        {solved->Basis.data(), static_cast<std::size_t>(solved->ConstraintCount + 1)}));
    ExpectSameTableau(*quick, *fromExact);
}

TEST(BasisRebuild, EqualsTheExactTableauRoundedOnBasesOfRealSolves) {
    struct Case {
        std::string what;
        LpSpec lp;
        Real zeroCriterion;
    };
    std::vector<Case> cases;
    // Small and odd shapes, medium ones and one at the capacity (seed 49).
    for (const uint64_t seed : {3u, 11u, 17u, 27u, 38u, 49u, 59u})
        cases.push_back({"random " + std::to_string(seed), RandomLp(seed), 5E-6});
    // Decimal coefficients over seven orders, degenerate vertices, equations.
    for (const uint64_t seed : {2u, 5u, 9u, 14u})
        cases.push_back({"hard " + std::to_string(seed), HardLp(seed), 5E-11});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int tableaux : {0, 2, 7}) {
            SCOPED_TRACE("after tableau " + std::to_string(tableaux));
            CompareAtBasis(c.lp, c.zeroCriterion, tableaux);
        }
    }
}

// Two columns a hair from dependent: too few digits are left to vouch for
// the tableau, so the quick rebuild declines and leaves the basis as it was.
TEST(BasisRebuild, DeclinesANearlySingularBasis) {
    const LpSpec lp{{"X1", "X2"},
                    {{"C1", {1, 1}, 'E', 1}, {"C2", {1, 1.0000000000001}, 'E', 2}},
                    {{"Z", {1, 1}}},
                    true};
    const ExactProblem exact = TypedNumbers(*MakeStore(lp));
    auto store = MakeStore(lp);
    bool faulted = false;
    SetUpProblem(*store, 5E-6, faulted);
    ASSERT_FALSE(faulted);
    const std::array<int16_t, 3> structural{0, 1, 2};
    const auto before = store->Basis;
    EXPECT_FALSE(RebuildTableau(exact, *store, structural));
    EXPECT_EQ(store->Basis, before);
    // The exact tableau of that basis exists all the same.
    ExactTableau tableau;
    tableau.SetUp(exact, *store);
    EXPECT_TRUE(tableau.MoveToBasis(structural));
}

}  // namespace
}  // namespace pv::testing
