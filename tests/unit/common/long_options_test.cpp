// What the Linux command lines of both programs share: which arguments ask
// for them, and how a run-time failure ends such a run.
#include "common/long_options.h"

#include <gtest/gtest.h>

#include "common/exit_handler.h"

namespace pv {
namespace {

TEST(LongOptions, ArgumentsThatAskForTheLinuxCommandLine) {
    struct Case {
        const char* argument;
        bool withOperands;  // a plain file name counts too
        bool linux;
    };
    const Case cases[] = {
        {"--help", false, true},     {"--", false, true},        {"-", false, true},
        {"-o", false, true},         {"-oout.equ", false, true}, {"x.mps", false, false},
        {"x.mps", true, true},       {"sub/x.equ", true, true},  {"/z", true, false},
        {"/abs/x.equ", true, false}, {"-f14", true, false},      {"?", true, false},
        {"", true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsLinuxArgument(c.argument, c.withOperands), c.linux)
            << "'" << c.argument << "' " << c.withOperands;
    }
}

// The designed programs end with 0 after a run-time failure; a run that
// tells its ending by its exit status must not, and its report must leave
// standard output (the result) alone.
TEST(LongOptionsDeathTest, RunTimeFailureEndsWithFourAndReportsOnStandardError) {
    EXPECT_EXIT(
        {
            InstallLinuxExitHandler();
            RunTimeFailure(205);
        },
        ::testing::ExitedWithCode(4), "A runtime error number 205 has occurred\nFloating point");
}

}  // namespace
}  // namespace pv
