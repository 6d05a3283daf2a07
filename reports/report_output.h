// The report output layer: the only code that writes a report line. It sends
// the report to the console or the report file, counts lines and pauses on the
// screen, opens report pages on files and printers, and stops writing at the
// first failed write, which the driver then reports.
#pragma once

#include <cstdint>
#include <string_view>

#include "common/numbers.h"
#include "common/short_text.h"
#include "common/text_files.h"
#include "engine/arithmetic_fault.h"

namespace pv {

class Console;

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
    Real ZeroCriterion = 5E-6;  // of the run, as the solve used it
    // /t: the tableaux as a textbook prints them, each with its step.
    bool TeachingTableaux = false;
    // Columns per block of those tableaux in a file; 0: as many as fit the line.
    int16_t TeachingColumns = 0;
};

// What the reports ask of the user on the screen; the dialog answers.
class ReportPrompts {
  public:
    virtual ~ReportPrompts() = default;
    // "ENTER TO CONTINUE: " between two screen pages of a report.
    virtual void ContinuePause() = 0;
    // Waits once for the user while the printer is not ready.
    virtual void AwaitPrinter() = 0;
    // STATISTICS, default yes; "?" shows its help and asks again.
    virtual bool AskStatistics() = 0;
    // SENSITIVITY ANALYSIS, default no.
    virtual bool AskSensitivityAnalysis() = 0;
};

// Everything a report section writes through; built by the driver per solve.
struct ReportContext {
    ReportContext(Console& console, ReportSettings& settings, ReportPrompts& prompts)
        : console(console), settings(settings), prompts(prompts) {}

    Console& console;
    ReportSettings& settings;
    ReportPrompts& prompts;
    // The first failure stops the report: nothing is written after it, and
    // the driver ends the program with its message.
    bool writeFailed = false;           // the report file took no more
    Dos::Error writeError = Dos::None;  // why
    ArithmeticFault fault;              // a figure of the report went beyond the range of Real
    bool Stopped() const { return writeFailed || static_cast<bool>(fault); }
};

// `toConsole` is the design's ReportToConsole: callers pass !settings.OutputToFile.
// Every write does nothing once the report has stopped.
void WriteMargin(ReportContext& report);
void WriteReportText(ReportContext& report, bool toConsole, std::string_view text);
void WriteReportLine(ReportContext& report, bool toConsole, std::string_view text,
                     int16_t& lineCount);
void WriteReportField(ReportContext& report, bool toConsole, int16_t fieldIndex,
                      std::string_view text, int16_t& lineCount);
// Text and line end on the report file, without counting the line.
void WriteUncountedFileLine(ReportContext& report, std::string_view text);
void EndFieldRow(ReportContext& report, bool toConsole, int16_t lastFieldIndex, int16_t& lineCount);
void StartReportPage(ReportContext& report, const ShortText& headerText, bool formfeed);
// A line on the console that belongs to the report (a notice, a FOUND line);
// left out once the report has stopped.
void WriteConsoleLine(ReportContext& report, std::string_view text);
// Sets lineCount to 0; on the screen asks to continue.
void PauseReport(ReportContext& report, int16_t& lineCount);
ShortText StarNumberField(const ShortText& numberText, int width);
ShortText RightJustifyField(const ShortText& text, int width);
// A number in fixed point with NumberDecimals decimals in `width`, starred when too long.
ShortText NumberField(Real value, int width);
// Bell and "I/O error: Device not ready or is full": the report could not be
// written. The driver ends the program after it.
void WriteDeviceError(Console& console);

}  // namespace pv
