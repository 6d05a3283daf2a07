// PIVOTEER's Linux command line: which arguments select it, and what the
// options parse to or are refused with.
#include "pivoteer/options.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace pv {
namespace {

// argv as getopt_long wants it: writable strings, the program name first.
struct Arguments {
    // The program name is put first and a char pointer into each string is kept. Nothing is added
    // to texts afterwards, so the pointers stay valid. The trailing null pointer makes argv[argc]
    // null, as getopt_long requires, and operands leaves out both the program name and that null.
    explicit Arguments(std::vector<std::string> given) : texts(std::move(given)) {
        texts.insert(texts.begin(), "pivoteer");
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(texts.size()); }
    char** argv() { return pointers.data(); }
    std::span<char* const> operands() { return {pointers.data() + 1, texts.size() - 1}; }

    std::vector<std::string> texts;
    std::vector<char*> pointers;
};

ParsedOptions Parse(std::vector<std::string> given) {
    Arguments arguments(std::move(given));
    return ParseOptions(arguments.argc(), arguments.argv());
}

// Per the cases, no arguments, "?", slash switches (even ones holding an absolute path),
// single-dash switches with attached values and an empty argument keep the interactive program. A
// plain or relative file name, "-", any "--" option, "-o" or "--" followed by a slash path select
// the Linux command line.
TEST(Options, DesignedSwitchesKeepTheInteractiveProgram) {
    const std::vector<std::vector<std::string>> designed = {
        {}, {"?"}, {"/h"}, {"/z0", "/c5"}, {"-f14"}, {"/idemo.equ"}, {"/i/home/u/demo.equ"}, {""},
    };
    for (const auto& given : designed) {
        Arguments arguments(given);
        // The failure is labelled with argc, because the first case has no arguments and front()
        // on it would be undefined.
        EXPECT_FALSE(SelectsLinuxCommandLine(arguments.operands())) << arguments.argc();
    }
    const std::vector<std::vector<std::string>> linux = {
        {"demo.equ"}, {"-"},       {"--help"},         {"/z0", "--version"},
        {"-o", "x"},  {"-ox.lis"}, {"--", "/abs.equ"}, {"dir/x.equ"},
    };
    for (const auto& given : linux) {
        Arguments arguments(given);
        EXPECT_TRUE(SelectsLinuxCommandLine(arguments.operands())) << given.front();
    }
}

// Every option is given in one call, with both the separate and the "=" forms of a value, and the
// problem file comes last.
TEST(Options, EveryOptionReachesItsSetting) {
    const ParsedOptions parsed = Parse({"--minimize", "-o", "out.lis", "--statistics", "--ranges",
                                        "--tableaux", "all", "--formfeed", "--zero-criterion",
                                        "1e-7", "--columns=5", "--json", "r.json", "prob.equ"});
    ASSERT_EQ(parsed.action, LineAction::Run) << parsed.error;
    const BatchOptions& o = parsed.options;
    EXPECT_EQ(o.problemPath, "prob.equ");
    EXPECT_EQ(o.minimize, true);
    EXPECT_EQ(o.outputPath, "out.lis");
    EXPECT_TRUE(o.statistics && o.ranges && o.formfeed);
    EXPECT_EQ(o.tableaux, TableauChoice::All);
    EXPECT_EQ(o.zeroCriterion, 1e-7);
    EXPECT_EQ(o.columnsPerRow, 5);
    EXPECT_EQ(o.jsonPath, "r.json");

    // The defaults: "-" is a problem path, the direction is left unset, no tableaux are printed,
    // the zero criterion is 5E-6, rows hold 3 columns and there is no output or JSON path.
    const ParsedOptions plain = Parse({"-"});
    ASSERT_EQ(plain.action, LineAction::Run);
    EXPECT_EQ(plain.options.problemPath, "-");
    EXPECT_FALSE(plain.options.minimize.has_value());
    EXPECT_EQ(plain.options.tableaux, TableauChoice::None);
    EXPECT_EQ(plain.options.zeroCriterion, 5E-6);
    EXPECT_EQ(plain.options.columnsPerRow, 3);
    EXPECT_TRUE(plain.options.outputPath.empty() && plain.options.jsonPath.empty());

    // The later direction wins; options may follow the operand.
    const ParsedOptions later = Parse({"p.equ", "--maximize", "--minimize", "--maximize"});
    EXPECT_EQ(later.options.minimize, false);
    EXPECT_EQ(Parse({"--tableaux=ends", "p.equ"}).options.tableaux, TableauChoice::FirstAndLast);
    // 0 is accepted even though it lies below the 5E-11 the range otherwise starts at.
    EXPECT_EQ(Parse({"--zero-criterion", "0", "p.equ"}).options.zeroCriterion, 0);
    // "--" ends the options, so the absolute path is taken as the operand and not as a slash
    // switch.
    EXPECT_EQ(Parse({"--", "/abs/p.equ"}).options.problemPath, "/abs/p.equ");
}

// --teach prints all the tableaux unless --tableaux names others, and takes
// --columns, when given, as its columns per block.
TEST(Options, TeachTakesAllTableauxAndTheColumnsGiven) {
    // Per the cases, --teach sets the tableaux to all only when --tableaux is not given, in
    // whatever order the two appear. The teaching columns stay 0 unless --columns comes with
    // --teach.
    struct Case {
        std::vector<std::string> given;
        TableauChoice tableaux;
        int16_t teachingColumns;
    };
    const Case cases[] = {
        {{"--teach", "p.equ"}, TableauChoice::All, 0},
        {{"--tableaux=ends", "--teach", "p.equ"}, TableauChoice::FirstAndLast, 0},
        {{"--teach", "--tableaux", "none", "p.equ"}, TableauChoice::None, 0},
        {{"--columns", "3", "--teach", "p.equ"}, TableauChoice::All, 3},
        {{"--columns", "5", "p.equ"}, TableauChoice::None, 0},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = Parse(c.given);
        ASSERT_EQ(parsed.action, LineAction::Run) << parsed.error;
        // The teach flag expected is simply whether "--teach" is among the arguments.
        const bool teach = std::find(c.given.begin(), c.given.end(), "--teach") != c.given.end();
        EXPECT_EQ(parsed.options.teach, teach);
        EXPECT_EQ(parsed.options.tableaux, c.tableaux);
        EXPECT_EQ(parsed.options.teachingColumns, c.teachingColumns);
    }
}

// --help still wins when an unknown option would otherwise be a usage error, and --version wins
// when it follows the operand.
TEST(Options, HelpAndVersionWinOverTheRest) {
    EXPECT_EQ(Parse({"--help", "--bogus"}).action, LineAction::Help);
    EXPECT_EQ(Parse({"p.equ", "--version"}).action, LineAction::Version);
}

// Each reason names the value as typed, quotes included. The zero criterion must be 0 or lie in
// 5E-11..1E-3, and the column count must be a whole number in 1..15. Empty names are refused, and
// so is sending the JSON result to standard output while the report also goes there.
TEST(Options, UsageErrorsNameTheirReason) {
    struct Case {
        std::vector<std::string> given;
        std::string reason;
    };
    const Case cases[] = {
        {{}, "no problem file given"},
        {{"--statistics"}, "no problem file given"},
        {{"a.equ", "b.equ"}, "one problem file at a time, not 'b.equ' too"},
        {{"--bogus", "p.equ"}, "unrecognized option '--bogus'"},
        {{"-x", "p.equ"}, "unrecognized option '-x'"},
        {{"p.equ", "--output"}, "option '--output' requires an argument"},
        {{"p.equ", "-o"}, "option '-o' requires an argument"},
        {{"--tableaux", "two", "p.equ"}, "--tableaux takes none, ends or all, not 'two'"},
        {{"--zero-criterion", "0.01", "p.equ"},
         "--zero-criterion takes 0 or a number from 5E-11 to 1E-3, not '0.01'"},
        {{"--zero-criterion", "-1e-6", "p.equ"},
         "--zero-criterion takes 0 or a number from 5E-11 to 1E-3, not '-1e-6'"},
        {{"--zero-criterion", "1e-6x", "p.equ"},
         "--zero-criterion takes 0 or a number from 5E-11 to 1E-3, not '1e-6x'"},
        {{"--zero-criterion", "nan", "p.equ"},
         "--zero-criterion takes 0 or a number from 5E-11 to 1E-3, not 'nan'"},
        {{"--columns", "16", "p.equ"}, "--columns takes a whole number from 1 to 15, not '16'"},
        {{"--columns", "2.5", "p.equ"}, "--columns takes a whole number from 1 to 15, not '2.5'"},
        {{"--columns", "", "p.equ"}, "--columns takes a whole number from 1 to 15, not ''"},
        {{"-o", "", "p.equ"}, "the output file name is empty"},
        {{"--json", "-", "p.equ"},
         "the report and the JSON result cannot both go to standard output"},
        {{""}, "the problem file name is empty"},
    };
    for (const Case& c : cases) {
        const ParsedOptions parsed = Parse(c.given);
        EXPECT_EQ(parsed.action, LineAction::UsageError) << c.reason;
        EXPECT_EQ(parsed.error, c.reason);
    }
    // JSON on standard output is fine while the report goes to a file.
    EXPECT_EQ(Parse({"--json", "-", "-o", "r.lis", "p.equ"}).action, LineAction::Run);
}

}  // namespace
}  // namespace pv
