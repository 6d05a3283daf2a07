// Tableau set-up: columns, levels, direction, negative right-hand sides, the
// initial basis and the first criteria.
#include "engine/tableau_setup.h"

#include <gtest/gtest.h>

#include "lp_fixture.h"

namespace pv::testing {
namespace {

std::vector<std::string> Names(const ProblemStore& s) {
    std::vector<std::string> names;
    for (int j = 1; j <= s.ColumnCount; ++j)
        names.push_back(s.ColumnNames[j]);
    return names;
}

std::vector<Real> Row(const TableauRow& row, int n) {
    return std::vector<Real>(row.begin() + 1, row.begin() + 1 + n);
}

TEST(TableauSetup, BuildsSlacksLevelsBasisAndCriteria) {
    auto s = MakeStore(HelpTextExample());
    ASSERT_FALSE(SetUpTableau(*s, 5E-6));

    EXPECT_EQ(Names(*s),
              (std::vector<std::string>{"X1", "X2", "X3", "cond1", "cond3", "Extra2", "Extra3"}));
    EXPECT_EQ(s->OriginalVariableCount, 3);
    EXPECT_EQ(s->SlackCount, 2);
    EXPECT_EQ(s->ArtificialCount, 2);
    EXPECT_EQ(s->OriginalColumnNames[3], "X3");
    EXPECT_EQ(s->OriginalColumnNames[4], "");
    EXPECT_EQ(Row(s->Tableau[3], 7), (std::vector<Real>{-1, 1, 2, 0, -1, 0, 1}));

    ASSERT_EQ(s->LevelCount, 2);
    EXPECT_EQ(s->ObjectiveNames[1], "Extra");
    EXPECT_EQ(s->ObjectiveNames[2], "Z");
    EXPECT_EQ(Row(s->ObjectiveRows[1], 7), (std::vector<Real>{0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(Row(s->ObjectiveRows[2], 7), (std::vector<Real>{-2, -3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Row(s->CriterionRows[1], 7), (std::vector<Real>{-1, 1, 3, 0, -1, 0, 0}));
    EXPECT_EQ(Row(s->CriterionRows[2], 7), (std::vector<Real>{2, 3, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s->ObjectiveValues[1], 13);
    EXPECT_EQ(s->ObjectiveValues[2], 0);

    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(s->Basis[i], s->InitialBasis[i]);
    EXPECT_EQ(s->Basis[1], 4);
    EXPECT_EQ(s->Basis[2], 6);
    EXPECT_EQ(s->Basis[3], 7);
    EXPECT_FALSE(s->NegativeRhs);
    // The artificial columns are known by their place, the last ones.
    for (int j = 1; j <= 7; ++j)
        EXPECT_EQ(IsArtificialColumn(*s, j), j >= 6) << j;
}

TEST(TableauSetup, NegativeRightHandSidesFlipTheirRows) {
    // Row A (<, -4) gets slack -1 and so an artificial; row B (>, -6) gets
    // slack +1, which then serves as its basic column.
    LpSpec lp{{"X", "Y"},
              {{"A", {1, 1}, 'L', -4}, {"B", {2, -1}, 'G', -6}, {"C", {1, 0}, 'L', 9}},
              {{"Z", {1, 1}}},
              true};
    auto s = MakeStore(lp);
    ASSERT_FALSE(SetUpTableau(*s, 5E-6));

    EXPECT_TRUE(s->NegativeRhs);
    EXPECT_EQ(Names(*s), (std::vector<std::string>{"X", "Y", "a", "b", "c", "Extra1"}));
    EXPECT_EQ(Row(s->Tableau[1], 6), (std::vector<Real>{-1, -1, -1, 0, 0, 1}));
    EXPECT_EQ(Row(s->Tableau[2], 6), (std::vector<Real>{-2, 1, 0, 1, 0, 0}));
    EXPECT_EQ(s->Rhs[1], 4);
    EXPECT_EQ(s->Rhs[2], 6);
    EXPECT_EQ(s->Rhs[3], 9);
    EXPECT_EQ(s->Relations[1], 'L');
    EXPECT_EQ(s->Basis[1], 6);
    EXPECT_EQ(s->Basis[2], 4);
    EXPECT_EQ(s->Basis[3], 5);
    // Minimising: the user's coefficients stay as written.
    EXPECT_EQ(Row(s->ObjectiveRows[2], 2), (std::vector<Real>{1, 1}));
}

// A decision variable that forms a unit column in row R: taken as basic only
// with a zero cost, or when there are several objectives.
TEST(TableauSetup, UnitColumnRuleLooksAtTheCostOnlyWithOneObjective) {
    struct Case {
        const char* what;
        std::vector<ObjectiveSpec> objectives;
        int basisOfR;
    };
    const Case cases[] = {
        {"costed, one objective", {{"Z", {3, 1}}}, 3},
        {"free, one objective", {{"Z", {0, 1}}}, 1},
        {"costed, two objectives", {{"Z", {3, 1}}, {"W", {1, 1}}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LpSpec lp{{"U", "V"}, {{"R", {1, 2}, 'E', 4}}, c.objectives, false};
        auto s = MakeStore(lp);
        ASSERT_FALSE(SetUpTableau(*s, 5E-6));
        EXPECT_EQ(s->Basis[1], c.basisOfR);
        EXPECT_EQ(s->ArtificialCount, c.basisOfR == 3 ? 1 : 0);
    }
}

TEST(TableauSetup, EqualityRowsGetNumberedArtificialColumns) {
    LpSpec lp;
    lp.variables = {"X", "Y"};
    for (int i = 1; i <= MaxConstraints; ++i)
        lp.rows.push_back({"E" + std::to_string(i), {1, Real(i)}, 'E', 1});
    lp.objectives = {{"Z", {1, 1}}};
    auto s = MakeStore(lp);
    ASSERT_FALSE(SetUpTableau(*s, 5E-6));
    EXPECT_EQ(s->SlackCount, 0);
    EXPECT_EQ(s->ArtificialCount, MaxConstraints);
    EXPECT_EQ(s->ColumnNames[3], "Extra1");
    EXPECT_EQ(s->ColumnNames[14], "Extra12");
    EXPECT_EQ(s->ColumnNames[82], "Extra80");
    EXPECT_EQ(s->Basis[12], 14);
    EXPECT_EQ(s->Basis[80], 82);
    EXPECT_EQ(s->ObjectiveRows[1][14], 1);
    EXPECT_EQ(s->ObjectiveRows[2][14], 0);
    // The Extra level starts as the sum of the artificial values, one per row.
    EXPECT_EQ(s->ObjectiveValues[1], MaxConstraints);
}

TEST(TableauSetup, LevelsFollowTheExtraLevelInTheOrderRead) {
    for (const bool minimize : {false, true}) {
        SCOPED_TRACE(minimize ? "minimize" : "maximize");
        LpSpec lp{{"X"}, {{"R", {1}, 'L', 1}}, {{"P", {1}}, {"Q", {-2}}, {"S", {4}}}, minimize};
        auto s = MakeStore(lp);
        ASSERT_FALSE(SetUpTableau(*s, 5E-6));
        ASSERT_EQ(s->LevelCount, 4);
        const Real sign = minimize ? 1 : -1;
        const char* names[] = {"Extra", "P", "Q", "S"};
        const Real costs[] = {0, sign * 1, sign * -2, sign * 4};
        for (int l = 1; l <= 4; ++l) {
            EXPECT_EQ(s->ObjectiveNames[l], names[l - 1]);
            EXPECT_EQ(s->ObjectiveRows[l][1], costs[l - 1]);
        }
    }
}

TEST(TableauSetup, SmallCriteriaAreZeroedButLevelValuesAreNot) {
    // Y is a unit column and there are two objectives, so it is basic: the
    // first objective's value is 3E-6, and X's criterion -3E-6 + 2 * 3E-6.
    LpSpec lp{{"X", "Y"}, {{"R", {2, 1}, 'E', 1}}, {{"P", {3E-6, 3E-6}}, {"Q", {1, 1}}}, true};
    for (const Real zero : {5E-6, 0.0}) {
        auto s = MakeStore(lp);
        ASSERT_FALSE(SetUpTableau(*s, zero));
        EXPECT_EQ(s->Basis[1], 2);
        EXPECT_EQ(s->ObjectiveValues[2], 3E-6);
        EXPECT_EQ(s->CriterionRows[2][1], zero == 0 ? 3E-6 : 0.0);
    }
}

TEST(TableauSetup, SlackNamesAreLowerCasedWithTheAccentedLetters) {
    LpSpec lp{{"X"}, {{"\x8F\x8E\x99-ROW", {1}, 'L', 1}}, {{"Z", {1}}}, false};
    auto s = MakeStore(lp);
    ASSERT_FALSE(SetUpTableau(*s, 5E-6));
    EXPECT_EQ(s->ColumnNames[2], "\x86\x84\x94-row");
}

}  // namespace
}  // namespace pv::testing
