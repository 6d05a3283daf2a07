// The file-name check as the prompts use it: a refused name's complaint on the console.
#pragma once

#include "common/short_text.h"

namespace pv {

class Console;

// True when the name is acceptable; otherwise one complaint line is on the console.
bool CheckFileName(Console& console, const ShortText& name);

}  // namespace pv
