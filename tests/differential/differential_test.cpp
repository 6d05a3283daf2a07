// The engine against glpsol on seeded random problems, at the default, the
// finest and the exact zero criterion: the same status (optimal, infeasible,
// unbounded) and the same optimum to a relative 1E-9 on every problem. Where
// glpsol's floating simplex and its exact one (glpsol --exact) differ, the
// exact one is the reference. Each run also tells how many problems the
// floating iteration alone gets wrong, without the verification of its endings.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "glpsol_comparison.h"

namespace pv::testing {
namespace {

// Every problem of a generator at the three criteria.
void CompareWithGlpsol(const char* what, uint64_t problems,
                       const std::function<LpSpec(uint64_t)>& generate) {
    const ScratchFolder scratch("pv_differential");
    Tally tally;
    for (uint64_t seed = 1; seed <= problems; ++seed) {
        const Comparison c = CompareProblem(generate(seed), scratch);
        const Outcome& reference = c.reference;
        ASSERT_NE(reference.status, Status::Unknown) << "glpsol gave no verdict on seed " << seed;
        tally.Add(c);
        for (std::size_t k = 0; k < Criteria.size(); ++k) {
            const Real zero = Criteria[k];
            const Outcome& after = c.after[k];
            EXPECT_EQ(std::string(StatusName(after.status)), StatusName(reference.status))
                << what << " seed " << seed << ", zero criterion " << zero;
            if (after.status == Status::Optimal && reference.status == Status::Optimal) {
                EXPECT_TRUE(Agree(after, reference))
                    << what << " seed " << seed << ", zero criterion " << zero << ": "
                    << after.objective << " against " << reference.objective;
            }
        }
    }
    tally.Print(what, problems);
    // The mix must really exercise every ending.
    for (int count : {tally.statuses[0], tally.statuses[1], tally.statuses[2]})
        EXPECT_GT(count, static_cast<int>(problems / 20)) << what;
}

TEST(Differential, EngineAgreesWithGlpsol) {
    CompareWithGlpsol("small whole and two-decimal coefficients", 400,
                      [](uint64_t seed) { return RandomLp(seed); });
}

TEST(Differential, HarderProblemsAgreeWithGlpsol) {
    CompareWithGlpsol("decimals from 0.001 to 10 000, degenerate, dense at the capacity", 100,
                      [](uint64_t seed) { return HardLp(seed); });
}

}  // namespace
}  // namespace pv::testing
