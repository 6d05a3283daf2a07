// PIVOTEER's Linux face: --help, --version, usage errors and the batch run,
// which reads one problem, solves it and writes the report without a question.
#pragma once

#include "pivoteer/options.h"

namespace pv {

// Handles the whole command line of the Linux face; gives the exit status.
int RunLinuxCommandLine(int argc, char** argv);

// One problem from the file to the report (and the JSON result); gives the
// exit status of its ending or of the error that stopped it.
int RunBatch(const BatchOptions& options);

}  // namespace pv
