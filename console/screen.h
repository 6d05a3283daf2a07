// The 40 x 25 screen: colour roles, title box rows 1-3, work window rows 4-24,
// status line row 25.
#pragma once

#include "common/short_text.h"

namespace pv {

class Console;

struct ColorRoles {
    int NormalText = 7;
    int NormalBackground = 1;
    int InverseText = 1;
    int InverseBackground = 15;
    int HelpText = 11;
    int EditKeysText = 3;
    int WarningText = 4;
    int StatusText = 7;
    int StatusBackground = 5;
};

void NormalColors(Console& console, const ColorRoles& colors);
void DrawTitleBox(Console& console, const ShortText& title, const ShortText& version,
                  const ShortText& date);
void DrawStatusLine(Console& console, const ColorRoles& colors);
// Columns 1-40 of rows 4-24.
void SetWorkWindow(Console& console);
void UseStandardStreams(Console& console);

}  // namespace pv
