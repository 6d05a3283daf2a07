// ROWFORM's output means what the MPS text meant: seeded random problems are
// written as MPS, converted, read by the solver's equation reader and solved;
// glpsol solves the MPS text itself, and the two must agree.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/text_files.h"
#include "dialog/equation_reader.h"
#include "dialog/run_settings.h"
#include "rowform/equation_writer.h"
#include "rowform/mps_reader.h"
#include "tests/differential/glpsol.h"
#include "tests/differential/random_lp.h"
#include "tests/rowform_roundtrip/roundtrip_support.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"

namespace pv::testing {
namespace {

// A value as an MPS field: whole numbers plain, others with two decimals,
// and some with trailing zeros or a leading sign so that every form is read.
std::string ValueText(Real value, std::mt19937& random) {
    char text[64];
    const bool whole = value == std::round(value);
    switch (random() % 4) {
        case 0:
            std::snprintf(text, sizeof text, whole ? "%.0f" : "%.2f", value);
            break;
        case 1:
            std::snprintf(text, sizeof text, "%.4f", value);
            break;
        case 2:
            std::snprintf(text, sizeof text, whole ? "%+.0f." : "%+.2f", value);
            break;
        default:
            std::snprintf(text, sizeof text, "%.2f", value);
    }
    return text;
}

// The problem as MPS text. The varied form, for ROWFORM, writes names in any
// case and splits fields with blanks, commas or tabs; the plain form, for
// glpsol, keeps capitals and blanks. Both carry the same value texts.
std::string MpsText(const LpSpec& lp, uint64_t seed, bool varied) {
    std::mt19937 random(static_cast<unsigned>(seed));
    std::ostringstream out;
    out << "NAME ROUNDTRIP " << seed << "\nROWS\n N " << lp.objectives[0].name << "\n";
    for (const RowSpec& row : lp.rows)
        out << ' ' << row.relation << ' ' << row.name << "\n";
    out << "COLUMNS\n";
    for (std::size_t j = 0; j < lp.variables.size(); ++j) {
        const auto entry = [&](const std::string& row, Real value) {
            if (value == 0) return;
            std::string column = lp.variables[j];
            const unsigned pick = random();
            const bool small = pick % 3 == 0;
            const char* separator = pick % 5 == 0 ? "," : pick % 5 == 1 ? "\t" : "  ";
            if (!varied) separator = " ";
            if (varied && small) column[0] = static_cast<char>(std::tolower(column[0]));
            out << ' ' << column << separator << row << separator << ValueText(value, random)
                << "\n";
        };
        entry(lp.objectives[0].name, lp.objectives[0].coefficients[j]);
        for (const RowSpec& row : lp.rows)
            entry(row.name, row.coefficients[j]);
    }
    out << "RHS\n";
    for (const RowSpec& row : lp.rows) {
        if (row.rhs != 0) out << " B " << row.name << ' ' << ValueText(row.rhs, random) << "\n";
    }
    out << "ENDATA\n";
    return out.str();
}

// The converter's own steps: the MPS text into its store, the store out as
// equation text with zeroes included, so that the solver numbers the
// variables in MPS column order.
void Convert(const std::string& mps, const std::string& equPath) {
    auto store = std::make_unique<MpsStore>();
    MpsReadState state;
    std::istringstream lines(mps);
    for (std::string line; std::getline(lines, line);) {
        const MpsLineResult result = TakeMpsLine(*store, state, line);
        ASSERT_TRUE(result == MpsLineResult::Accepted || result == MpsLineResult::EndOfData)
            << line;
    }
    WriteEquationFile(*store, true, equPath);
}

TEST(RowformRoundTrip, SolverAgreesWithGlpsolOnTheMpsText) {
    constexpr uint64_t Problems = 150;
    const ScratchFolder scratch("pv_roundtrip");
    const std::string stem = scratch.File("case");
    const std::string mpsPath = stem + ".mps";
    const std::string equPath = stem + ".equ";
    for (uint64_t seed = 1; seed <= Problems; ++seed) {
        const LpSpec lp = RandomLp(seed + 1000, ShapeOf(seed + 1000));
        std::ofstream(mpsPath) << MpsText(lp, seed, false);
        const Outcome peer = GlpsolOnMps(mpsPath, lp.minimize, stem, {});
        ASSERT_NE(peer.status, Status::Unknown) << "glpsol gave no verdict on seed " << seed;
        Convert(MpsText(lp, seed, true), equPath);
        const Outcome ours = SolverOnEquationText(equPath, lp.minimize);
        EXPECT_EQ(static_cast<int>(ours.status), static_cast<int>(peer.status)) << "seed " << seed;
        if (ours.status == Status::Optimal && peer.status == Status::Optimal) {
            const Real scale =
                std::max({1.0, std::fabs(ours.objective), std::fabs(peer.objective)});
            EXPECT_LE(std::fabs(ours.objective - peer.objective), 1E-6 * scale)
                << "seed " << seed << ": " << ours.objective << " against " << peer.objective;
        }
    }
}

}  // namespace
}  // namespace pv::testing
