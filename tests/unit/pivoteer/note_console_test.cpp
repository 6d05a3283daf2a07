// The batch console: the lines it keeps are what the driver reads its notes
// from, bells left out, the line being written not among them yet.
#include "pivoteer/note_console.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace pv {
namespace {

TEST(NoteConsole, KeepsEachFinishedLineWithoutItsBells) {
    NoteConsole console;
    EXPECT_TRUE(console.Lines().empty());
    console.Write("CON01>");
    EXPECT_EQ(console.CurrentColumn(), 7);
    console.WriteLine("\aC1: X1 < 5\a");
    console.Write("INFORMATION: ");
    console.Write("NEGATIVE\a RHS");
    EXPECT_EQ(console.CurrentColumn(), 26);
    EXPECT_EQ(console.Lines(), (std::vector<std::string_view>{"CON01>C1: X1 < 5"}));
    console.WriteLineEnd();
    EXPECT_EQ(console.CurrentColumn(), 1);
    EXPECT_EQ(console.Lines().back(), "INFORMATION: NEGATIVE RHS");
    EXPECT_EQ(console.Lines().size(), 2u);
}

}  // namespace
}  // namespace pv
