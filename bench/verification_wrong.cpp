// How many generated problems end wrong, not a test: the differential test's
// two generators, each problem solved at the three zero criteria without and
// with the verification of its endings, against glpsol (its exact simplex
// where its floating one does not confirm the verified answer). Wrong is a
// status other than the reference's or an optimum off it by more than a
// relative 1E-9. The seeds still wrong with the verification are listed.
//
//   verification_wrong [SMALL [HARD]]   (the first 400 and 100 seeds by default)
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "tests/differential/glpsol_comparison.h"

namespace pv::testing {
namespace {

void Count(const char* what, uint64_t problems, const std::function<LpSpec(uint64_t)>& generate) {
    const ScratchFolder scratch("pv_verification_wrong");
    Tally tally;
    std::vector<uint64_t> stillWrong;
    for (uint64_t seed = 1; seed <= problems; ++seed) {
        const Comparison c = CompareProblem(generate(seed), scratch);
        if (c.reference.status == Status::Unknown) {
            std::printf("  seed %llu: glpsol gave no verdict\n",
                        static_cast<unsigned long long>(seed));
            continue;
        }
        tally.Add(c);
        for (const Outcome& after : c.after) {
            if (!Agree(after, c.reference)) {
                stillWrong.push_back(seed);
                break;
            }
        }
    }
    tally.Print(what, problems);
    for (const uint64_t seed : stillWrong)
        std::printf("  still wrong with the verification: seed %llu\n",
                    static_cast<unsigned long long>(seed));
    std::fflush(stdout);
}

}  // namespace
}  // namespace pv::testing

int main(int argc, char** argv) {
    using namespace pv::testing;
    const uint64_t small = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 400;
    const uint64_t hard = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 100;
    Count("small whole and two-decimal coefficients", small,
          [](uint64_t seed) { return RandomLp(seed); });
    Count("decimals from 0.001 to 10 000, degenerate, dense at the capacity", hard,
          [](uint64_t seed) { return HardLp(seed); });
    return 0;
}
