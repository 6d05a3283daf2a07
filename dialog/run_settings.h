// Settings that live for the whole run of the solver: set by the command line,
// carried from problem to problem.
#pragma once

#include <cstdint>

#include "common/numbers.h"
#include "common/short_text.h"
#include "console/screen.h"

namespace pv {

struct RunSettings {
    ShortText ProgramTitle = "PIVOTeer 40";
    ShortText ProgramVersion = "1.0";
    ShortText ProgramDate = "20-Nov-93";
    Real ProgramStartTime = 0;
    Real ZeroCriterion = 5E-6;
    int16_t ColumnsPerRow = 3;
    bool ColumnsPerRowGiven = false;  // by /c
    bool TeachingTableaux = false;    // /t
    ColorRoles Colors;
    bool InputFromFile = true;
    ShortText InputName;
    ShortText InputRecallName, OutputRecallName, InputDefaultName, OutputDefaultName;
    ShortText IntegerRecall;
};

}  // namespace pv
