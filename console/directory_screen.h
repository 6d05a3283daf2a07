// DirectoryScreen: listings of directories by wildcard pattern, offered when an
// input file is not found.
#pragma once

#include "common/numbers.h"
#include "common/short_text.h"
#include "console/screen.h"

namespace pv {

class Console;

void DirectoryScreen(Console& console, int pauseInterval, const ColorRoles& colors, int width,
                     Real programStartTime, ShortText& patternRecall);

}  // namespace pv
