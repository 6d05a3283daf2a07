// The report output layer: every report line goes through here, to the screen
// or to the report file, with line counting, pauses, pages and write checks.
#include "reports/report_output.h"

#include <algorithm>

#include "common/file_names.h"
#include "console/console.h"

namespace pv {

namespace {

// A failed write to the report file stops the report at once; the console
// reports no failures of its own.
void CheckReportWrite(ReportContext& report) {
    // Only the report file is asked for an error, even after a console write. Any error sets
    // writeFailed, and Stopped() is then true for every later write.
    if (const Dos::Error error = report.settings.ReportFile.TakeError(); error != Dos::None) {
        report.writeFailed = true;
        report.writeError = error;
    }
}

void WriteTo(ReportContext& report, bool toConsole, std::string_view text) {
    // Checking Stopped first means nothing at all is written after the first failed write or
    // arithmetic fault.
    if (report.Stopped()) return;
    if (toConsole) {
        report.console.Write(text);
    } else {
        report.settings.ReportFile.Write(text);
    }
    CheckReportWrite(report);
}

void LineEndTo(ReportContext& report, bool toConsole) {
    if (report.Stopped()) return;
    if (toConsole) {
        report.console.WriteLineEnd();
    } else {
        report.settings.ReportFile.WriteLineEnd();
    }
    CheckReportWrite(report);
}

void CountLine(ReportContext& report, int16_t& lineCount) {
    if (report.Stopped()) return;
    // With ScreenPageLines 17, the eighteenth line makes the count 18. PauseReport then resets it
    // to 0 and, on the screen, asks to continue.
    ++lineCount;
    if (lineCount > ScreenPageLines) PauseReport(report, lineCount);
}

bool EndsRow(const ReportContext& report, int16_t fieldIndex) {
    // Taking at least 1 avoids a modulo by zero when ColumnsPerRow is 0 or negative. With 3 per
    // row, fields 3, 6 and 9 end rows.
    const int16_t perRow = std::max<int16_t>(report.settings.ColumnsPerRow, 1);
    return fieldIndex % perRow == 0;
}

void WaitForPrinter(ReportContext& report) {
    Console& console = report.console;
    // Each round beeps, shows the notice and waits once. Non-printer output names never enter the
    // loop.
    while (IsPrinterName(report.settings.OutputName) && !PrinterReady(report.settings.OutputName)) {
        Beep(console);
        console.WriteLine("PRINTER NOT READY");
        report.prompts.AwaitPrinter();
    }
}

}  // namespace

void WriteMargin(ReportContext& report) {
    const int16_t margin = report.settings.LeftMargin;
    // A margin of 0 or less writes nothing.
    if (margin <= 0) return;
    // The margin's target follows OutputName, not the caller's toConsole.
    WriteTo(report, IsConsoleName(report.settings.OutputName),
            ShortText(static_cast<std::size_t>(margin), ' '));
}

void WriteReportText(ReportContext& report, bool toConsole, std::string_view text) {
    WriteTo(report, toConsole, text);
}

void WriteReportLine(ReportContext& report, bool toConsole, std::string_view text,
                     int16_t& lineCount) {
    WriteTo(report, toConsole, text);
    LineEndTo(report, toConsole);
    CountLine(report, lineCount);
}

void WriteReportField(ReportContext& report, bool toConsole, int16_t fieldIndex,
                      std::string_view text, int16_t& lineCount) {
    WriteTo(report, toConsole, text);
    if (EndsRow(report, fieldIndex)) {
        LineEndTo(report, toConsole);
        CountLine(report, lineCount);
    }
}

// This line always goes to the report file and leaves lineCount alone, so it never causes a pause.
void WriteUncountedFileLine(ReportContext& report, std::string_view text) {
    if (report.Stopped()) return;
    TextWriter& file = report.settings.ReportFile;
    file.Write(text);
    file.WriteLineEnd();
    CheckReportWrite(report);
}

void EndFieldRow(ReportContext& report, bool toConsole, int16_t lastFieldIndex,
                 int16_t& lineCount) {
    // This closes a partly filled row. With 3 per row, field 6 already ended its line in
    // WriteReportField, so nothing is written; after field 7 a line end follows.
    if (EndsRow(report, lastFieldIndex)) return;
    LineEndTo(report, toConsole);
    CountLine(report, lineCount);
}

void StartReportPage(ReportContext& report, const ShortText& headerText, bool formfeed) {
    if (report.Stopped()) return;
    WaitForPrinter(report);
    TextWriter& file = report.settings.ReportFile;
    // A form feed and a line end start the page; without one, two blank lines do.
    if (formfeed) {
        file.Write("\f");
        file.WriteLineEnd();
    } else {
        file.WriteLineEnd();
        file.WriteLineEnd();
    }
    // A margin checks the file's writes so far: a failure there ends the page.
    WriteMargin(report);
    if (report.Stopped()) return;
    file.Write("PIVOTEER for PC compatibles by ");
    file.Write(AuthorName());
    file.Write(", ");
    file.Write(report.settings.RunStamp);
    file.WriteLineEnd();
    WriteMargin(report);
    if (report.Stopped()) return;
    file.Write(UpperCaseText(report.settings.InputName));
    file.WriteLineEnd();
    if (!headerText.empty()) {
        WriteMargin(report);
        if (report.Stopped()) return;
        file.Write(headerText);
        file.WriteLineEnd();
    }
    // This catches failures of the file writes made after the last margin.
    CheckReportWrite(report);
}

ShortText StarNumberField(const ShortText& numberText, int width) {
    // A number that fits is returned unchanged. Otherwise `width` stars are returned with a point
    // where the decimals begin: width 12 gives point 9, "********.***". At width 3, point is 0 and
    // the result is all stars.
    if (static_cast<int>(numberText.size()) <= width) return numberText;
    ShortText stars(static_cast<std::size_t>(std::max(width, 0)), '*');
    const int point = width - NumberDecimals;  // counted from 1
    if (point >= 1) stars[static_cast<std::size_t>(point - 1)] = '.';
    return stars;
}

ShortText RightJustifyField(const ShortText& text, int width) {
    // The width is held to 0..ShortTextLimit. Text longer than the width becomes all stars;
    // otherwise it is padded on the left.
    const int limit = std::clamp(width, 0, static_cast<int>(ShortTextLimit));
    const int length = static_cast<int>(text.size());
    if (length > limit) return ShortText(static_cast<std::size_t>(limit), '*');
    return ShortText(static_cast<std::size_t>(limit - length), ' ') + text;
}

ShortText NumberField(Real value, int width) {
    return StarNumberField(FormatFixed(value, width, NumberDecimals), width);
}

void WriteConsoleLine(ReportContext& report, std::string_view text) {
    if (!report.Stopped()) report.console.WriteLine(text);
}

void PauseReport(ReportContext& report, int16_t& lineCount) {
    lineCount = 0;
    // The count restarts on files as well, but only the screen asks the user to continue.
    if (!report.settings.OutputToFile && !report.Stopped()) report.prompts.ContinuePause();
}

void WriteDeviceError(Console& console) {
    Beep(console);
    console.WriteLine("I/O error: Device not ready or is full");
}

}  // namespace pv
