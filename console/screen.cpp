// The 40 x 25 screen layout: colour roles, the title box, the status line and
// the work window between them.
#include "console/screen.h"

#include <string>

#include "console/console.h"

namespace pv {

namespace {

constexpr int ScreenColumns = 40;
constexpr int StatusRow = 25;
constexpr int WorkTop = 4;
constexpr int WorkBottom = 24;
constexpr char DoubleLine = static_cast<char>(205);  // ═ in code page 437

// Shown for the whole run; exactly 35 characters.
constexpr std::string_view StatusText = " Ctrl-C: abort  ?: help  Up: recall";
static_assert(StatusText.size() == 35);

}  // namespace

void NormalColors(Console& console, const ColorRoles& colors) {
    console.SetTextColor(colors.NormalText);
    console.SetBackgroundColor(colors.NormalBackground);
}

void DrawTitleBox(Console& console, const ShortText& title, const ShortText& version,
                  const ShortText& date) {
    console.WriteLine(title + ", Ver " + version);
    const std::size_t gap = date.size() < 10 ? 10 - date.size() : 0;
    console.WriteLine("University of Halvu, Vestmar" + std::string(gap, ' ') + date);
    // The 40th character fills the row, so the cursor moves on by itself.
    console.Write(std::string(ScreenColumns, DoubleLine));
}

void DrawStatusLine(Console& console, const ColorRoles& colors) {
    console.SetWindow(1, StatusRow, ScreenColumns, StatusRow);
    console.SetTextColor(colors.StatusText);
    console.SetBackgroundColor(colors.StatusBackground);
    console.ClearWindow();
    console.Write(StatusText);
    NormalColors(console, colors);
}

void SetWorkWindow(Console& console) {
    console.SetWindow(1, WorkTop, ScreenColumns, WorkBottom);
}

void UseStandardStreams(Console& console) {
    console.UseStandardStreams();
}

}  // namespace pv
