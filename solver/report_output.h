// The report output layer: the only code that writes a report line. It sends
// the report to the console or the report file, counts lines and pauses on the
// screen, opens report pages on files and printers, and stops on a failed write.
#pragma once

#include <cstdint>

#include "common/short_text.h"
#include "common/text_files.h"

namespace pv {

class Console;
struct RunSettings;

inline constexpr int ScreenPageLines = 17;
inline constexpr int TableauFieldWidth = 12;
inline constexpr int NumberDecimals = 3;
inline constexpr int ReportFieldWidth = 16;

struct ReportSettings {
    bool OutputToFile = false;
    ShortText OutputName;
    TextWriter ReportFile;
    bool FormfeedPages = false;
    int16_t LeftMargin = 0;
    int16_t ColumnsPerRow = 3;
    ShortText RunStamp;
    ShortText InputName;
};

// Everything a report section writes through; built by the driver per solve.
struct ReportContext {
    Console& console;
    ReportSettings& settings;
    RunSettings& run;  // colours, start time and abort flag for the pauses
};

}  // namespace pv
