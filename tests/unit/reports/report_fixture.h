// The report tests' harness: small named problems solved by the engine, with
// the screen and the report file captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dialog/report_questions.h"
#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "engine/solve_loop.h"
#include "engine/solve_state.h"
#include "engine/tableau_setup.h"
#include "reports/report_output.h"
#include "reports/solve_printout.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"
#include "tests/unit/engine/lp_fixture.h"

namespace pv::testing {

// A report that goes to a scripted console; the dialog's questions answer
// the pauses from its keys.
struct ScreenReport {
    ScriptedConsole console;
    ReportSettings settings;
    RunSettings run;
    ReportQuestions questions{console, run};
    ReportContext context{console, settings, questions};
};

// Captures what a report writes: the screen transcript, and the report file
// when `toFile` is set.
struct ReportHarness {
    explicit ReportHarness(bool toFile, std::string keys = {})
        : console(std::move(keys)), store(std::make_unique<ProblemStore>()) {
        settings.OutputToFile = toFile;
        settings.RunStamp = "Sat-20-November-1993 14:05:09";
        settings.InputName = "/work/prob.equ";
        if (toFile) {
            scratch.emplace("pv_report");
            path = scratch->File("report.txt");
            settings.OutputName = path;
            settings.ReportFile.Create(path);
        } else {
            settings.OutputName = "con";
        }
    }
    ReportHarness(const ReportHarness&) = delete;
    ReportHarness& operator=(const ReportHarness&) = delete;

    // Set-up with its notices, the copies the driver keeps for the accuracy
    // check and the shipped solve loop; false when the problem is unbounded.
    bool Solve(const LpSpec& problem) {
        FillStore(*store, problem);
        state = SetUpAndSolve(*store, settings.ZeroCriterion);
        WriteSetUpNotices(console, *store);
        return state.Ending == SolveEnding::Optimal || state.Ending == SolveEnding::NotFeasible;
    }
    std::string FileText() {
        settings.ReportFile.Close();
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ScriptedConsole console;
    std::unique_ptr<ProblemStore> store;
    ReportSettings settings;
    RunSettings run;
    ReportQuestions questions{console, run};
    ReportContext context{console, settings, questions};
    SolveState state;
    std::optional<ScratchFolder> scratch;  // only for a report file
    std::string path;
};

inline std::string ReadTestData(const std::string& name) {
    std::ifstream in(std::string(PV_TEST_DATA) + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The transcript's lines after `start` characters.
inline std::vector<std::string> Lines(const std::string& text, std::size_t start = 0) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t k = start; k < text.size(); ++k) {
        if (text[k] == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(text[k]);
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace pv::testing
