// The batch run against the interactive program and the engine: for a table
// of problems and options, the report equals the file the interactive run
// writes for the same answers (the date masked), every JSON value equals the
// report's printed value and the engine's own, and the exit status tells the
// ending.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/short_text.h"
#include "common/text_files.h"
#include "dialog/equation_reader.h"
#include "dialog/run_settings.h"
#include "engine/accuracy.h"
#include "engine/problem_store.h"
#include "engine/ranges.h"
#include "engine/solve_loop.h"
#include "engine/tableau_setup.h"
#include "reports/report_output.h"
#include "reports/sensitivity.h"
#include "reports/solution_report.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"

namespace pv {
namespace {

using Json = nlohmann::json;

// Reads the whole file in binary, so the report's CR LF line ends survive for the byte-for-byte
// comparisons; a file that cannot be opened gives an empty string, which the non-empty check on
// the batch report catches.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Binary mode writes the text byte for byte, so the CR LF ends of the problem texts reach the
// program unchanged; the temporary stream is flushed and closed at the end of the statement.
void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// `status` stays -1 when the child did not exit normally, for example when a signal ended it, so
// such a run never equals an expected status.
struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs a program in `folder` with `input` on its standard input.
Outcome RunProgram(const std::vector<std::string>& command, const std::string& folder,
                   const std::string& input) {
    // Standard input goes through a file in the case's folder, not a pipe, so the parent never has
    // to write while waiting and the child only opens `.stdin`; each call overwrites the file, and
    // `.stdout` and `.stderr` the same way.
    WriteFile(folder + "/.stdin", input);
    const pid_t child = fork();
    // In the child, 126 marks a failed change of folder or redirection and 127 a failed `execv`;
    // the parent sees both as ordinary exit statuses, which then differ from every status a case
    // expects.
    if (child == 0) {
        if (chdir(folder.c_str()) != 0) _exit(126);
        const int in = open(".stdin", O_RDONLY);
        const int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(".stderr", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // A fixed terminal type keeps the child's environment the same on every machine; turning
        // off leak detection stops AddressSanitizer from changing the exit status of an otherwise
        // good run.
        setenv("TERM", "dumb", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        // The argument pointers point into the strings of `command`, which stay alive in the child
        // until `execv` replaces it; `execv` does no search of PATH, so the first word must be a
        // path to the program.
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    // The capture files are read only after `waitpid` returns, when the child has finished writing
    // them.
    waitpid(child, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(folder + "/.stdout"),
            ReadFile(folder + "/.stderr")};
}

// The date and time of the page headers, which two runs never share.
std::string MaskDates(const std::string& report) {
    // Three letters with a capital first, two digits, a word, four digits and a time of day; both
    // reports are masked alike, so only the stamps themselves may differ.
    static const std::regex stamp(R"([A-Z][a-z]{2}-\d{2}-[A-Za-z]+-\d{4} \d{2}:\d{2}:\d{2})");
    return std::regex_replace(report, stamp, "<DATE>");
}

// One row of the table: a label for the failure trace, the problem, the options given to the batch
// run and the exit status it must end with.
struct Case {
    const char* what;
    std::string problem;  // the equation text, or an example's name
    std::vector<std::string> options;
    int status;  // 0 optimum, 10 not feasible, 11 unbounded
};

// Text holding a colon is taken as the equation text itself, since every constraint line has
// "name:"; "demo.equ" has none and is read from the examples folder.
std::string ProblemText(const Case& c) {
    if (c.problem.find(':') != std::string::npos) return c.problem;
    return ReadFile(std::string(PV_EXAMPLES) + "/" + c.problem);
}

// Matches whole words only, so "--tableaux" is found but its value "all" would also count if it
// were asked for.
bool Has(const Case& c, const std::string& option) {
    for (const std::string& given : c.options) {
        if (given == option) return true;
    }
    return false;
}

// Returns the word after the first occurrence of `option`; the bound `i + 1 < size` makes an
// option given last, with no value after it, fall back to `otherwise`, as an empty list does.
std::string ValueAfter(const Case& c, const std::string& option, const std::string& otherwise) {
    for (std::size_t i = 0; i + 1 < c.options.size(); ++i) {
        if (c.options[i] == option) return c.options[i + 1];
    }
    return otherwise;
}

// The interactive program's answers that match the options, one a line.
std::string Answers(const Case& c, int levels) {
    // The answers follow the dialog's order: a first yes and the input name, the direction, the
    // report name, form feeds, tableaux, then statistics and ranges, and a closing no.
    std::string keys = "y\nprob.equ\n";
    // With several levels, minimizing is assumed unless `--maximize` is given.
    const bool minimize = Has(c, "--minimize") || (levels > 1 && !Has(c, "--maximize"));
    // The direction answer flips with the level count: a single objective minimized answers "n",
    // while goal programming minimized answers "y"; for example, goals.equ with no direction
    // option gets "y".
    keys += levels == 1 ? (minimize ? "n\n" : "y\n") : (minimize ? "y\n" : "n\n");
    keys += "inter.lis\n";
    keys += Has(c, "--formfeed") ? "y\n" : "n\n";
    // --teach prints every tableau unless --tableaux says otherwise.
    const std::string tableaux = ValueAfter(c, "--tableaux", Has(c, "--teach") ? "all" : "none");
    // "all" answers "a" and then "y" to a follow-up, "ends" answers "t", anything else "n".
    keys += tableaux == "all" ? "a\ny\n" : tableaux == "ends" ? "t\n" : "n\n";
    // An unbounded ending (status 11) asks neither statistics nor ranges, so both answers are left
    // out to keep the ones after them in step; status 10 still answers both.
    if (c.status != 11) {
        keys += Has(c, "--statistics") ? "y\n" : "n\n";
        keys += Has(c, "--ranges") ? "y\n" : "n\n";
    }
    return keys + "n\n";
}

// The interactive switches for the options that have one.
std::vector<std::string> Switches(const Case& c) {
    // Only three options have a switch, each value appended directly: `--columns 5` gives "/c5"
    // and `--zero-criterion 0` gives "/z0".
    std::vector<std::string> switches;
    const std::string zero = ValueAfter(c, "--zero-criterion", "");
    if (!zero.empty()) switches.push_back("/z" + zero);
    const std::string columns = ValueAfter(c, "--columns", "");
    if (!columns.empty()) switches.push_back("/c" + columns);
    if (Has(c, "--teach")) switches.push_back("/t");
    return switches;
}

// The engine's own solve of the problem in the file.
struct EngineRun {
    // The store is held through a pointer, so returning an `EngineRun` from `SolveInProcess` moves
    // only the pointer.
    std::unique_ptr<ProblemStore> store = std::make_unique<ProblemStore>();
    SolveState state;
};

// Ignores every notice of the solve; `TableauComputed` answers true on each tableau.
struct QuietObserver : SolveObserver {
    bool TableauComputed(const ProblemStore&, const SolveState&) override { return true; }
    void CyclingPrevented() override {}
    void TableauRebuilt() override {}
};

// Repeats the program's path in process: read constraints and objectives, set the direction, build
// the tableau, keep the initial copy that `CheckAccuracy` later compares against, then solve. The
// non-fatal EXPECTs let a failed step still reach the solve.
EngineRun SolveInProcess(const std::string& path, bool minimize, Real zeroCriterion) {
    EngineRun run;
    TextReader input;
    EXPECT_EQ(input.OpenPath(path), Dos::None);
    ScriptedConsole console;
    RunSettings settings;
    EquationSource source{&input, path};
    ExactProblem exact;
    source.exact = &exact;
    EXPECT_EQ(ReadConstraints(console, settings, *run.store, source), ReadEnding::ProblemRead);
    EXPECT_EQ(ReadObjectives(console, settings, *run.store, source), ReadEnding::ProblemRead);
    run.store->Minimize = minimize;
    // A true result from `SetUpTableau` fails the case.
    EXPECT_FALSE(SetUpTableau(*run.store, zeroCriterion));
    SaveInitialTableau(*run.store);
    QuietObserver observer;
    Solve(*run.store, exact, run.state, zeroCriterion, observer);
    return run;
}

// The report's "NAME = value" lines of one list, by name.
std::map<std::string, std::string> PrintedList(const std::string& report,
                                               const std::string& title) {
    // Starts after the first line equal to the title and keeps lines with '=' at index 12: the
    // name is the first 12 characters less trailing spaces, the value everything from index 14. It
    // stops at the "If not in list" note or at the first line that does not fit.
    std::map<std::string, std::string> values;
    std::istringstream lines(report);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line == title) {
            inside = true;
            continue;
        }
        if (!inside) continue;
        if (line.rfind("If not in list", 0) == 0 || line.size() < 14 || line[12] != '=') break;
        std::string name = line.substr(0, 12);
        name.erase(name.find_last_not_of(' ') + 1);
        // The value keeps the leading spaces of its field, which is why it is compared with a full
        // `ReportFieldWidth` field.
        values[name] = line.substr(14);
    }
    return values;
}

// Every JSON entry of a list is printed with its value, or is zero and left out.
void ExpectListMatches(const Json& list, const std::string& report, const std::string& title) {
    // Each JSON name is turned into the report's code page and upper case before lookup; a name
    // the report leaves out must have exactly 0 as its value.
    const auto printed = PrintedList(report, title);
    for (const Json& entry : list) {
        const std::string name = UpperCaseAccented(Utf8ToCp437(entry["name"].get<std::string>()));
        const Real value = entry["value"].get<Real>();
        const auto found = printed.find(name);
        if (found == printed.end()) {
            EXPECT_EQ(value, 0) << title << " " << name;
        } else {
            EXPECT_EQ(found->second, NumberField(value, ReportFieldWidth)) << title << " " << name;
        }
    }
}

// A range line as the report writes it from the JSON's two ends.
std::string RangeLine(const std::string& label, const Json& range) {
    // A null end stands for an open side and is shown as the infinite bound. The line is the label
    // padded to 11, "FROM", the low end, " TO " and the high end, looked up with CR LF so that
    // only a whole line matches.
    auto bound = [](const Json& end, Real open) {
        return FormatBound(end.is_null() ? open : end.get<Real>(), 10, 2);
    };
    return PadRight(label, 11) + "FROM" + bound(range["low"], -Infinity) + " TO " +
           bound(range["high"], Infinity);
}

void ExpectJsonMatchesReport(const Json& json, const std::string& report) {
    if (json.contains("variables")) {
        ExpectListMatches(json["variables"], report, "VARIABLES:");
        ExpectListMatches(json["slacks"], report, "SLACKS:");
        ExpectListMatches(json["objectives"], report, "OBJECTIVES:");
    }
    if (json.contains("shadowPrices")) {
        ExpectListMatches(json["shadowPrices"], report, "SHADOW PRICES:");
        ExpectListMatches(json["reducedCosts"], report, "REDUCED COST:");
    }
    // Only the text "IN TABLEAU n" is looked for, anywhere in the report.
    const std::string tableau = "IN TABLEAU " + std::to_string(json["tableau"].get<int>());
    EXPECT_NE(report.find(tableau), std::string::npos) << tableau;
    if (json.contains("ranges")) {
        for (const Json& range : json["ranges"]["objectiveCoefficients"]) {
            const std::string label = "C(" + Utf8ToCp437(range["name"].get<std::string>()) + ")";
            EXPECT_NE(report.find(RangeLine(label, range) + "\r\n"), std::string::npos) << label;
        }
        for (const Json& range : json["ranges"]["rightHandSides"]) {
            const std::string label = Utf8ToCp437(range["name"].get<std::string>());
            EXPECT_NE(report.find(RangeLine(label, range) + "\r\n"), std::string::npos) << label;
        }
    }
    if (json.contains("statistics")) {
        const Json& s = json["statistics"];
        for (const auto& [label, key] : std::vector<std::pair<std::string, std::string>>{
                 {"ORIGINAL VARIABLES", "originalVariables"},
                 {"ALL VARIABLES", "allVariables"},
                 {"CONSTRAINTS", "constraints"},
                 {"ROUND-OFFS", "roundOffs"}}) {
            // The label, one or more spaces, the count and CR LF; for example, 2 constraints gives
            // the pattern "CONSTRAINTS +2\r\n". A '-' outside brackets is literal, so "ROUND-OFFS"
            // needs no escaping.
            const std::regex line(label + R"( +)" + std::to_string(s[key].get<long>()) + "\r\n");
            EXPECT_TRUE(std::regex_search(report, line)) << label;
        }
        for (const auto& [label, key] : std::vector<std::pair<std::string, std::string>>{
                 {"NON-OPTIMALITY", "nonOptimality"}, {"INACCURACY", "inaccuracy"}}) {
            // The label and the value are each looked for anywhere in the report, not on the same
            // line.
            const std::string shown = FormatScientific(s[key].get<Real>());
            EXPECT_NE(report.find(label), std::string::npos);
            EXPECT_NE(report.find(shown), std::string::npos) << label << " " << shown;
        }
    }
}

// The JSON holds the engine's doubles exactly: the shortest decimals read back.
void ExpectJsonMatchesEngine(const Json& json, EngineRun& engine, Real zeroCriterion) {
    const ProblemStore& s = *engine.store;
    EXPECT_EQ(json["tableau"].get<int>(), engine.state.TableauNumber);
    for (int l = 1; l <= s.LevelCount; ++l) {
        // When maximizing, the JSON gives levels 2 and up with the sign opposite to
        // `ObjectiveValues`, so those are negated here; level 1 is taken as stored.
        const Real value = (!s.Minimize && l >= 2) ? -s.ObjectiveValues[l] : s.ObjectiveValues[l];
        EXPECT_EQ(json["objectives"][l - 1]["value"].get<Real>(), value + 0.0) << l;
    }
    if (json.contains("variables")) {
        // A variable's value is the right-hand side of the row whose basis entry is that variable,
        // or 0 when it is not basic.
        for (int j = 1; j <= s.OriginalVariableCount; ++j) {
            Real value = 0;
            for (int i = 1; i <= s.ConstraintCount; ++i) {
                if (s.Basis[i] == j) value = s.Rhs[i];
            }
            EXPECT_EQ(json["variables"][j - 1]["value"].get<Real>(), value + 0.0) << j;
        }
    }
    if (json.contains("shadowPrices")) {
        for (int i = 1; i <= s.ConstraintCount; ++i) {
            EXPECT_EQ(json["shadowPrices"][i - 1]["value"].get<Real>(), ShadowPrice(s, i) + 0.0);
        }
    }
    if (json.contains("ranges")) {
        const Json& rhs = json["ranges"]["rightHandSides"];
        for (int i = 1; i <= s.ConstraintCount; ++i) {
            const BoundRange range = RhsRange(s, i, zeroCriterion).range;
            // Infinite ends are skipped because the JSON holds null there, which `get<Real>`
            // cannot read.
            if (range.low != -Infinity) {
                EXPECT_EQ(rhs[i - 1]["low"].get<Real>(), range.low + 0.0);
            }
            if (range.high != Infinity) {
                EXPECT_EQ(rhs[i - 1]["high"].get<Real>(), range.high + 0.0);
            }
        }
    }
    if (json.contains("statistics")) {
        // Runs the accuracy check again on the engine's final tableau, against the initial copy
        // saved in `SolveInProcess`.
        const AccuracyMeasures measures = CheckAccuracy(*engine.store);
        EXPECT_EQ(json["statistics"]["inaccuracy"].get<Real>(), measures.Inaccuracy + 0.0);
    }
}

// The second constraint has a negative right-hand side; CR LF line ends are used here as in the
// example files.
const std::string NegativeRhs = "C1: X + Y < 4\r\nC2: X - Y > -2\r\nEND\r\nZ: X + 2Y\r\nEND\r\n";
// Names as written, in UTF-8 in the file; a tie gives several optima.
const std::string AccentedTie =
    "!!T\xC3\x84SS\xC3\x85\r\nR\xC3\x85: \xC3\x85 + B < 3\r\nEND\r\n"
    "V\xC3\x84RDE: \xC3\x85 + B\r\nEND\r\n";

// Built once, on the first call; the instantiation asks it for the size, so every parameter index
// names a case.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"the demo as it stands", "demo.equ", {}, 0},
        {"every report, first and last tableau, form feeds",
         "demo.equ",
         {"--statistics", "--ranges", "--tableaux", "ends", "--formfeed"},
         0},
        {"minimized with all tableaux, five a row, no rounding",
         "demo.equ",
         {"--minimize", "--tableaux", "all", "--columns", "5", "--zero-criterion", "0",
          "--statistics"},
         0},
        {"goal programming", "goals.equ", {"--statistics", "--ranges"}, 0},
        {"the diet minimized", "diet.equ", {"--minimize", "--ranges", "--statistics"}, 0},
        {"the diet maximized is unbounded", "diet.equ", {"--tableaux", "ends"}, 11},
        {"every tableau to teach from", "demo.equ", {"--teach", "--statistics"}, 0},
        {"unbounded, first and last to teach from, four columns a block",
         "unbound.equ",
         {"--teach", "--tableaux", "ends", "--columns", "4"},
         11},
        {"no feasible solution", "infeas.equ", {"--statistics", "--ranges"}, 10},
        {"unbounded", "unbound.equ", {"--statistics"}, 11},
        {"a negative right-hand side", NegativeRhs, {"--ranges", "--statistics"}, 0},
        {"accented names and a tie", AccentedTie, {"--ranges"}, 0},
    };
    return cases;
}

class BatchRun : public ::testing::TestWithParam<std::size_t> {};

TEST_P(BatchRun, ReportJsonAndStatusAgreeWithTheInteractiveRunAndTheEngine) {
    const Case& c = Cases()[GetParam()];
    SCOPED_TRACE(c.what);
    // Both runs of a case share one folder, so batch.lis, inter.lis and result.json lie beside
    // prob.equ.
    const testing::ScratchFolder scratch("pv_batch");
    const std::string folder = scratch.Path();
    WriteFile(scratch.File("prob.equ"), ProblemText(c));

    std::vector<std::string> batch = {PV_PIVOTEER};
    batch.insert(batch.end(), c.options.begin(), c.options.end());
    // The input file comes last, after the report and JSON destinations; the batch run must write
    // nothing to standard output.
    for (const char* word : {"-o", "batch.lis", "--json", "result.json", "prob.equ"})
        batch.push_back(word);
    const Outcome fromBatch = RunProgram(batch, folder, "");
    EXPECT_EQ(fromBatch.status, c.status) << fromBatch.err;
    EXPECT_EQ(fromBatch.out, "");
    const Json json = Json::parse(ReadFile(scratch.File("result.json")));

    // The objectives entries minus one; for example, three entries give 2 levels. Without
    // objectives, 1 is assumed.
    const int levels =
        json.contains("objectives") ? static_cast<int>(json["objectives"].size()) - 1 : 1;
    std::vector<std::string> interactive = {PV_PIVOTEER};
    const std::vector<std::string> switches = Switches(c);
    interactive.insert(interactive.end(), switches.begin(), switches.end());
    const Outcome fromDialog = RunProgram(interactive, folder, Answers(c, levels));
    EXPECT_EQ(fromDialog.status, 0);
    const std::string report = ReadFile(scratch.File("batch.lis"));
    ASSERT_FALSE(report.empty());
    // The interactive run's screen output is shown on a mismatch, to show where the scripted
    // answers went astray.
    EXPECT_EQ(MaskDates(report), MaskDates(ReadFile(scratch.File("inter.lis")))) << fromDialog.out;

    const bool minimize = json["direction"] == "minimize";
    // The criterion of the in-process solve must match the batch run's, so without the option it
    // falls back to 5E-6.
    const Real zeroCriterion = std::stod(ValueAfter(c, "--zero-criterion", "5E-6"));
    EXPECT_EQ(json["ending"], c.status == 0    ? "optimum"
                              : c.status == 10 ? "not feasible"
                                               : "unbounded");
    ExpectJsonMatchesReport(json, report);
    EngineRun engine = SolveInProcess(scratch.File("prob.equ"), minimize, zeroCriterion);
    // Unbounded cases skip the engine comparison; their JSON has still been checked against the
    // report.
    if (c.status != 11) ExpectJsonMatchesEngine(json, engine, zeroCriterion);
}

INSTANTIATE_TEST_SUITE_P(Table, BatchRun, ::testing::Range<std::size_t>(0, Cases().size()));

TEST(BatchRunJson, NamesAsWrittenInUtf8AndNumbersAsShortestDecimals) {
    const testing::ScratchFolder scratch("pv_batch");
    WriteFile(scratch.File("prob.equ"), AccentedTie + "");
    // X < 1 with objective 0.1X gives the optimum 0.1 at X = 1, the value looked for in the JSON.
    WriteFile(scratch.File("third.equ"), "C: X < 1\r\nEND\r\nZ: 0.1X\r\nEND\r\n");
    const Outcome tie =
        RunProgram({PV_PIVOTEER, "--json", "tie.json", "prob.equ"}, scratch.Path(), "");
    ASSERT_EQ(tie.status, 0) << tie.err;
    const std::string text = ReadFile(scratch.File("tie.json"));
    EXPECT_NE(text.find("\"title\": \"TÄSSÅ\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"name\": \"VÄRDE\""), std::string::npos) << text;
    EXPECT_TRUE(Json::parse(text)["multipleOptimum"].get<bool>());

    // 0.1 stays 0.1, as std::to_chars writes it; the report's 0.100 and the
    // engine's double are both that number.
    const Outcome third =
        RunProgram({PV_PIVOTEER, "--json", "-", "-o", "r.lis", "third.equ"}, scratch.Path(), "");
    ASSERT_EQ(third.status, 0) << third.err;
    EXPECT_NE(third.out.find("\"value\": 0.1\n"), std::string::npos) << third.out;
}

// rowform x.mps | pivoteer - : the converter's text on a pipe is all the
// solver reads; its banner and closing lines go to standard error. (The
// example's objective is unbounded either way.)
TEST(BatchRunPipe, ConvertedTextReachesTheSolverThroughAPipe) {
    const testing::ScratchFolder scratch("pv_batch");
    const Outcome converted =
        RunProgram({PV_ROWFORM, std::string(PV_EXAMPLES) + "/demo.mps"}, scratch.Path(), "");
    ASSERT_EQ(converted.status, 0);
    EXPECT_NE(converted.err.find("Covert MPS to equation format"), std::string::npos);
    EXPECT_NE(converted.err.find(" DATE: "), std::string::npos);
    // The converter's text starts with its title line and ends lines with LF only, unlike the
    // example files.
    EXPECT_EQ(converted.out.rfind("!!DEMO\n", 0), 0u) << converted.out;

    const Outcome solved =
        RunProgram({PV_PIVOTEER, "--minimize", "-"}, scratch.Path(), converted.out);
    EXPECT_EQ(solved.status, 11) << solved.err;
    EXPECT_EQ(solved.err, "");
    // Standard output must be exactly the unbounded notice and READY with CR LF ends, and standard
    // error must be empty.
    EXPECT_EQ(solved.out, "*** UNBOUNDED MINIMUM (IN TABLEAU 2) ***\r\nREADY\r\n");
}

}  // namespace
}  // namespace pv
