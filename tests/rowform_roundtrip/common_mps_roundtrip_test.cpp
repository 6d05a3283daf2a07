// ROWFORM /m against the tools that write MPS: seeded problems with bounds of
// every type, ranges, free variables, MAX and MIN are written by glpsol (fixed
// and free MPS) and by lp_solve (fixed and free), converted by /m, read and
// solved by the solver, and the optimum compared with glpsol's on the model
// itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>

#include "common/text_files.h"
#include "rowform/common_mps_conversion.h"
#include "rowform/common_mps_reader.h"
#include "rowform/equation_writer.h"
#include "rowform/solver_troubles.h"
#include "tests/rowform_roundtrip/roundtrip_support.h"
#include "tests/support/scratch_folder.h"

namespace pv::testing {
namespace {

// A value with a text that every tool reads as written, and the value.
std::string ValueText(std::mt19937& random, double& value) {
    char text[32];
    switch (random() % 6) {
        case 0:
            value = static_cast<int>(random() % 2001) / 100.0 - 10;
            std::snprintf(text, sizeof text, "%.2f", value);
            break;
        case 1:  // small, with an exponent
            value = (static_cast<int>(random() % 19) - 9) / 1000.0;
            std::snprintf(text, sizeof text, "%de-3", static_cast<int>(std::lround(value * 1000)));
            break;
        default:
            value = static_cast<int>(random() % 19) - 9;
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    }
    return text;
}

int Between(std::mt19937& random, int low, int high) {
    return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
}

// Names of several kinds: plain, small letters, long, odd characters, a
// digit first, and pairs equal in capitals. The first eight characters stay
// unique, since one of the writers cuts fixed-layout names there.
std::string NameOf(char kind, int index, std::mt19937& random) {
    const std::string number = std::to_string(index);
    switch (random() % 7) {
        case 0:
            return std::string(1, static_cast<char>(std::tolower(kind))) + number;
        case 1:
            return std::string(1, kind) + number + "_with_a_long_name";
        case 2:
            return std::string(1, kind) + "[" + number + "]";
        case 3:
            return number + std::string(1, kind);
        case 4:
            return std::string(1, kind) + "x" + number;
        default:
            return std::string(1, kind) + number;
    }
}

// A column's BOUNDS lines, the rows they add, and a value within them.
struct ColumnBoundLines {
    std::vector<std::string> lines;
    int rows = 0;
    int point = 0;
};

ColumnBoundLines RandomBounds(const std::string& column, std::mt19937& random) {
    const auto line = [&column](const char* type, int value) {
        return std::string(" ") + type + " BND " + column + " " + std::to_string(value);
    };
    const auto bare = [&column](const char* type) {
        return std::string(" ") + type + " BND " + column;
    };
    const int low = Between(random, 1, 20);
    const int high = Between(random, 20, 40);
    switch (random() % 13) {
        case 0:
            return {{line("UP", high)}, 1, Between(random, 0, high)};
        case 1:
            return {{line("LO", low)}, 1, Between(random, low, low + 10)};
        case 2:
            return {{line("LO", -low)}, 1, Between(random, -low, 10)};
        case 3:
            return {{line("LO", -low), line("UP", high)}, 2, Between(random, -low, high)};
        case 4: {
            const int value = random() % 2 ? low : -low;
            return {{line("FX", value)}, 1, value};
        }
        case 5:
            return {{bare("MI")}, 0, Between(random, -10, 10)};
        case 6:
            return {{bare("MI"), line("UP", high)}, 1, Between(random, -10, high)};
        case 7:
            return {{bare("FR")}, 0, Between(random, -10, 10)};
        case 8:
            return {{bare("PL")}, 0, Between(random, 0, 10)};
        case 9:
            return {{bare("BV")}, 1, Between(random, 0, 1)};
        case 10:
            return {{line("LI", low), line("UI", high)}, 2, Between(random, low, high)};
        default:
            return {{}, 0, Between(random, 0, 10)};
    }
}

struct Model {
    bool minimize = true;
    std::string text;  // free MPS, without a direction
};

// Half of the models have their right-hand sides from a point within the
// bounds, so that they are feasible; the others take them at random.
Model RandomModel(uint64_t seed) {
    std::mt19937 random(static_cast<unsigned>(seed));
    const int rows = Between(random, 1, seed % 5 == 0 ? 20 : 6);
    const int columns = Between(random, 1, seed % 5 == 0 ? 20 : 7);
    const bool feasible = seed % 2 == 0;
    Model model;
    model.minimize = random() % 2 == 0;

    std::vector<std::string> rowNames, columnNames;
    std::vector<char> types;
    for (int i = 0; i < rows; ++i) {
        rowNames.push_back(NameOf('R', i + 1, random));
        types.push_back("LGEL"[random() % 4]);
    }
    std::vector<ColumnBoundLines> bounds;
    for (int k = 0; k < columns; ++k) {
        columnNames.push_back(NameOf('C', k + 1, random));
        bounds.push_back(RandomBounds(columnNames[k], random));
    }

    std::ostringstream out;
    out << "NAME RT" << seed << "\nROWS\n N cost\n";
    for (int i = 0; i < rows; ++i)
        out << ' ' << types[i] << ' ' << rowNames[i] << "\n";
    out << "COLUMNS\n";
    std::vector<double> activity(rows, 0.0);
    for (int k = 0; k < columns; ++k) {
        std::vector<std::pair<std::string, std::string>> entries;
        double value = 0;
        entries.push_back({"cost", ValueText(random, value)});
        for (int i = 0; i < rows; ++i) {
            if (random() % 3 == 0) continue;
            entries.push_back({rowNames[i], ValueText(random, value)});
            activity[i] += value * bounds[k].point;
        }
        for (std::size_t e = 0; e < entries.size(); e += 2) {
            out << ' ' << columnNames[k] << ' ' << entries[e].first << ' ' << entries[e].second;
            if (e + 1 < entries.size()) {
                out << ' ' << entries[e + 1].first << ' ' << entries[e + 1].second;
            }
            out << "\n";
        }
    }
    out << "RHS\n";
    std::vector<double> rhs(rows);
    for (int i = 0; i < rows; ++i) {
        const double slack = Between(random, 0, 5);
        const double at = std::round(activity[i] * 1000) / 1000;
        rhs[i] = !feasible         ? Between(random, -5, 40)
                 : types[i] == 'L' ? std::ceil(at) + slack
                 : types[i] == 'G' ? std::floor(at) - slack
                                   : at;
        char text[32];
        std::snprintf(text, sizeof text, "%.3f", rhs[i]);
        out << " RHS " << rowNames[i] << ' ' << text << "\n";
    }
    out << "RANGES\n";
    int added = 0;
    for (int i = 0; i < rows; ++i) {
        if (random() % 3 != 0) continue;
        // Wide enough to hold the point.
        const double room = std::ceil(std::fabs(rhs[i] - activity[i])) + Between(random, 1, 9);
        const bool negative = types[i] == 'E' && random() % 2 == 0;
        char text[32];
        std::snprintf(text, sizeof text, "%.0f", negative ? -room : room);
        out << " RNG " << rowNames[i] << ' ' << text << "\n";
        ++added;
    }
    out << "BOUNDS\n";
    for (const ColumnBoundLines& column : bounds) {
        for (const std::string& line : column.lines)
            out << line << "\n";
        added += column.rows;
    }
    out << "ENDATA\n";
    model.text = out.str();
    EXPECT_LE(rows + added, MpsMaxConstraints);
    return model;
}

// How a tool writes the direction: glpsol writes none, so its files minimize;
// lp_solve's fixed layout minimizes the negated objective of a maximization,
// its free layout keeps the direction in OBJSENSE.
enum class DirectionKept { Never, ByNegation, InObjsense };

struct Writer {
    const char* name;
    std::vector<std::string> (*arguments)(const std::string& in, const std::string& out,
                                          bool minimize);
    DirectionKept direction;
};

const Writer Writers[] = {
    {"glpsol --wmps",
     [](const std::string& in, const std::string& out, bool) {
         return std::vector<std::string>{"glpsol", "--freemps", in, "--check", "--wmps", out};
     },
     DirectionKept::Never},
    {"glpsol --wfreemps",
     [](const std::string& in, const std::string& out, bool) {
         return std::vector<std::string>{"glpsol", "--freemps", in, "--check", "--wfreemps", out};
     },
     DirectionKept::Never},
    {"lp_solve -wmps",
     [](const std::string& in, const std::string& out, bool minimize) {
         return std::vector<std::string>{
             "lp_solve", "-fmps",       in,      minimize ? "-min" : "-max",
             "-S1",      "-parse_only", "-wmps", out};
     },
     DirectionKept::ByNegation},
    {"lp_solve -wfmps",
     [](const std::string& in, const std::string& out, bool minimize) {
         return std::vector<std::string>{
             "lp_solve", "-fmps",       in,       minimize ? "-min" : "-max",
             "-S1",      "-parse_only", "-wfmps", out};
     },
     DirectionKept::InObjsense},
};

// What the solver must find on a tool's file: glpsol's verdict on the model in
// the direction the file carries.
Outcome Expected(const Writer& writer, bool minimize, const Outcome& onMin, const Outcome& onMax) {
    if (minimize || writer.direction == DirectionKept::Never) return onMin;
    if (writer.direction == DirectionKept::InObjsense) return onMax;
    Outcome negated = onMax;
    negated.objective = -onMax.objective;
    return negated;
}

// `rowform /m` on the file, in this process: how the reading ended, and when
// it read the whole text, the equation text and whether the title says to
// minimize. Fails when the conversion warns of anything the solver would refuse.
MpsLineResult ConvertWithM(const std::string& mpsPath, const std::string& equPath, bool& minimize) {
    auto store = std::make_unique<ExactMpsStore>();
    auto model = std::make_unique<CommonMpsModel>();
    TextReader input;
    EXPECT_EQ(input.Open(mpsPath), 0);
    const MpsReadOutcome outcome = ReadCommonMpsText(input, *store, *model);
    input.Close();
    if (outcome.result != MpsLineResult::EndOfData) return outcome.result;
    ConvertCommonMps(*store, *model, false);
    const std::vector<std::string> troubles = SolverTroubles(*store, false);
    EXPECT_TRUE(troubles.empty()) << troubles.front();
    minimize = store->problemName.ends_with("MINIMIZE");
    WriteEquationFile(*store, false, equPath);
    return outcome.result;
}

bool Agree(const Outcome& ours, const Outcome& peer, Real tolerance = 1E-6) {
    if (ours.status != peer.status) return false;
    if (ours.status != Status::Optimal) return true;
    const Real scale = std::max({1.0, std::fabs(ours.objective), std::fabs(peer.objective)});
    return std::fabs(ours.objective - peer.objective) <= tolerance * scale;
}

TEST(CommonMpsRoundTrip, WhatTheToolsWriteSolvesToGlpsolsOptimum) {
    constexpr uint64_t Problems = 150;
    const ScratchFolder scratch("pv_common_roundtrip");
    const std::string stem = scratch.File("case");
    const std::string modelPath = stem + ".mps";
    const std::string writtenPath = stem + "_written.mps";
    const std::string equPath = stem + ".equ";
    int compared = 0, agreed = 0, skipped = 0;
    std::array<int, 4> byStatus{};
    for (uint64_t seed = 1; seed <= Problems; ++seed) {
        const Model model = RandomModel(seed);
        std::ofstream(modelPath) << model.text;
        // The integer restrictions are left out by /m: the relaxation is compared.
        const Outcome onMin = GlpsolOnMps(modelPath, true, stem, {"--nomip"});
        const Outcome onMax = GlpsolOnMps(modelPath, false, stem, {"--nomip"});
        if (onMin.status == Status::Unknown || onMax.status == Status::Unknown) {
            ++skipped;
            continue;
        }
        for (const Writer& writer : Writers) {
            SCOPED_TRACE(std::string(writer.name) + ", seed " + std::to_string(seed));
            std::remove(writtenPath.c_str());
            const std::vector<std::string> command =
                writer.arguments(modelPath, writtenPath, model.minimize);
            ASSERT_EQ(RunPeer(command[0], {command.begin() + 1, command.end()}), 0);
            bool minimize = true;
            const MpsLineResult read = ConvertWithM(writtenPath, equPath, minimize);
            EXPECT_EQ(read, MpsLineResult::EndOfData);
            if (read != MpsLineResult::EndOfData) continue;
            const Outcome peer = Expected(writer, model.minimize, onMin, onMax);
            const Outcome ours = SolverOnEquationText(equPath, minimize);
            ++compared;
            if (Agree(ours, peer)) {
                ++agreed;
                ++byStatus[static_cast<int>(peer.status)];
            } else {
                ADD_FAILURE() << "ours " << static_cast<int>(ours.status) << " " << ours.objective
                              << ", glpsol " << static_cast<int>(peer.status) << " "
                              << peer.objective << "\n"
                              << model.text;
            }
        }
    }
    std::cout << "round trips: " << agreed << " of " << compared << " agree (" << byStatus[0]
              << " optimal, " << byStatus[1] << " not feasible, " << byStatus[2] << " unbounded); "
              << skipped << " models without a glpsol verdict\n";
}

// Where glpk-utils keeps its sample models; documentation may be left off a
// minimal installation.
const std::filesystem::path SampleFolder = "/usr/share/doc/glpk-utils/examples";

// /m's equation text of the file solves, minimized and maximized, to glpsol's
// verdict on the file itself, to 1E-9; the integer restrictions that /m
// leaves out are left out of glpsol's solve too.
void ExpectGlpsolsOptimum(const std::filesystem::path& mpsPath, MpsLayout layout,
                          const ScratchFolder& scratch) {
    SCOPED_TRACE(mpsPath.string());
    const std::string stem = scratch.File("sample");
    bool minimize = true;
    const MpsLineResult read = ConvertWithM(mpsPath, stem + ".equ", minimize);
    ASSERT_EQ(read, MpsLineResult::EndOfData);
    for (const bool min : {true, false}) {
        const Outcome peer = GlpsolOnMps(mpsPath, min, stem, {"--nomip"}, layout);
        const Outcome ours = SolverOnEquationText(stem + ".equ", min);
        EXPECT_NE(peer.status, Status::Unknown);
        EXPECT_TRUE(Agree(ours, peer, 1E-9))
            << (min ? "minimized: " : "maximized: ") << "ours " << static_cast<int>(ours.status)
            << " " << ours.objective << ", glpsol " << static_cast<int>(peer.status) << " "
            << peer.objective;
    }
}

std::vector<std::filesystem::path> MpsFilesIn(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".mps") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Files in the fixed layout of published models: "$" comments, a column's name
// left blank on the lines that go on with it.
TEST(CommonMpsRoundTrip, FixedLayoutFixturesSolveToGlpsolsOptimum) {
    const ScratchFolder scratch("pv_common_fixtures");
    const std::vector<std::filesystem::path> files =
        MpsFilesIn(std::filesystem::path(PV_TEST_DATA) / "common_mps");
    ASSERT_FALSE(files.empty());
    for (const std::filesystem::path& file : files)
        ExpectGlpsolsOptimum(file, MpsLayout::Fixed, scratch);
}

TEST(CommonMpsRoundTrip, PublishedSamplesSolveToGlpsolsOptimum) {
    if (!std::filesystem::is_directory(SampleFolder)) GTEST_SKIP() << "no " << SampleFolder;
    const ScratchFolder scratch("pv_common_samples");
    for (const std::filesystem::path& file : MpsFilesIn(SampleFolder))
        ExpectGlpsolsOptimum(file, MpsLayout::Fixed, scratch);
}

// The linear programs among the sample models, written by glpsol in both
// layouts: those within the capacity solve to glpsol's optimum on the file,
// the others are refused with the capacity's message, no equation text.
TEST(CommonMpsRoundTrip, SampleModelsWrittenByGlpsolSolveOrPassTheCapacity) {
    if (!std::filesystem::is_directory(SampleFolder)) GTEST_SKIP() << "no " << SampleFolder;
    const ScratchFolder scratch("pv_common_models");
    const char* const within[] = {"assign",  "cf12a",   "cf12b",  "cflsq", "cpp",
                                  "diet",    "maxflow", "plan",   "qfit",  "spp",
                                  "stigler", "transp",  "xyacfs", "yacfs"};
    const char* const beyond[] = {"dist", "egypt", "food", "powplant", "prod", "train"};
    const auto write = [&scratch](const std::string& model, MpsLayout layout) {
        const std::string path =
            scratch.File(model + (layout == MpsLayout::Free ? "_free.mps" : ".mps"));
        const std::string source = (SampleFolder / (model + ".mod")).string();
        EXPECT_EQ(RunGlpsol({"--check", "--model", source,
                             layout == MpsLayout::Free ? "--wfreemps" : "--wmps", path}),
                  0)
            << model;
        return path;
    };
    for (const MpsLayout layout : {MpsLayout::Fixed, MpsLayout::Free}) {
        for (const char* model : within) {
            if (!std::filesystem::exists(SampleFolder / (std::string(model) + ".mod"))) continue;
            ExpectGlpsolsOptimum(write(model, layout), layout, scratch);
        }
        for (const char* model : beyond) {
            if (!std::filesystem::exists(SampleFolder / (std::string(model) + ".mod"))) continue;
            const std::string equPath = scratch.File(std::string(model) + ".equ");
            bool minimize = true;
            EXPECT_EQ(ConvertWithM(write(model, layout), equPath, minimize),
                      MpsLineResult::TooManyConstraints)
                << model;
            EXPECT_FALSE(std::filesystem::exists(equPath)) << model;
        }
    }
}

}  // namespace
}  // namespace pv::testing
