// ROWFORM's Linux face: --help, --version, usage errors and a conversion run
// that asks nothing, reports on standard error and tells its ending by the
// exit status.
#pragma once

#include "rowform/options.h"

namespace pv {

// Handles the whole command line of the Linux face; gives the exit status.
int RunLinuxConversion(int argc, char** argv);

// Reads the MPS text, writes the equation text; gives the exit status.
int RunConversion(const ConversionOptions& options);

}  // namespace pv
