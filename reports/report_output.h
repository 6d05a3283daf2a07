// The report output layer: the only code that writes a report line. It sends
// the report to the console or the report file, counts lines and pauses on the
// screen, opens report pages on files and printers, and stops on a failed write.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/numbers.h"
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

// `toConsole` is the design's ReportToConsole: callers pass !settings.OutputToFile.
void WriteMargin(ReportContext& report);
void WriteReportText(ReportContext& report, bool toConsole, std::string_view text);
void WriteReportLine(ReportContext& report, bool toConsole, std::string_view text,
                     int16_t& lineCount);
void WriteReportField(ReportContext& report, bool toConsole, int16_t fieldIndex,
                      std::string_view text, int16_t& lineCount);
void EndFieldRow(ReportContext& report, bool toConsole, int16_t lastFieldIndex, int16_t& lineCount);
void StartReportPage(ReportContext& report, const ShortText& headerText, bool formfeed);
ShortText StarNumberField(const ShortText& numberText, int width);
ShortText RightJustifyField(const ShortText& text, int width);
// A number in fixed point with NumberDecimals decimals in `width`, starred when too long.
ShortText NumberField(Real value, int width);
[[noreturn]] void HaltOnDeviceError(Console& console);

}  // namespace pv
