// The report output layer: field texts, rows of fields, pauses, page headers,
// margins and the stop on a failed write.
#include "reports/report_output.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "common/file_names.h"
#include "tests/support/scratch_folder.h"
#include "tests/unit/reports/report_fixture.h"

namespace pv {
namespace {

// StarNumberField keeps a text that fits its width and otherwise writes stars with the point in
// place: 13 characters at width 12 give "********.***". RightJustifyField pads on the left, turns
// an over-long name into stars only and caps a width above 255 at 255 characters. NumberField
// rounds to three decimals, drops the sign of -0.0 but keeps it for -1E-5 shown as -0.000, and
// stars out values whose 13-character text, as for 1E8 or -1E7, exceeds width 12.
TEST(ReportOutput, FieldTexts) {
    struct Case {
        const char* what;
        ShortText got;
        ShortText expected;
    };
    const Case cases[] = {
        {"12 characters fit", StarNumberField("12345678.123", 12), "12345678.123"},
        {"13 characters are starred", StarNumberField("-12345678.123", 12), "********.***"},
        {"wider field", StarNumberField("123456789012.000", 16), "123456789012.000"},
        {"name gets two blanks", RightJustifyField("ABCDEFGHIJ", 12), "  ABCDEFGHIJ"},
        {"short name", RightJustifyField("x", 4), "   x"},
        {"over-long name: stars only", RightJustifyField("ABCDEFGHIJKLM", 12), "************"},
        {"width above 255", RightJustifyField("A", 300), ShortText(254, ' ') + "A"},
        {"zero", NumberField(0.0, 12), "       0.000"},
        {"negated zero has no sign", NumberField(-0.0, 12), "       0.000"},
        {"small negative keeps its sign", NumberField(-1E-5, 12), "      -0.000"},
        {"rounded to three decimals", NumberField(2.0 / 3, 12), "       0.667"},
        {"largest that fits", NumberField(99999999.999, 12), "99999999.999"},
        {"too large", NumberField(1E8, 12), "********.***"},
        {"too negative", NumberField(-1E7, 12), "********.***"},
        {"report width", NumberField(-1E7, 16), "   -10000000.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.what;
    }
}

// The report functions advance lineCount through a reference, and report is only another name for
// the harness's context.
struct Layer : testing::ScreenReport {
    ReportContext& report = context;
    int16_t lineCount = 0;
};

// The keys answer the screen pauses, and "CON" is the console output name, which the margin test
// relies on.
struct ScreenLayer : Layer {
    explicit ScreenLayer(std::string keys = {}) {
        console.AddKeys(keys);
        settings.OutputName = "CON";
    }

    // Fields named by their index, in the given order, then the row's end.
    void Row(std::initializer_list<int> indices, int last) {
        // Each field carries its index, which decides where a row breaks, and EndFieldRow closes
        // the row using the last index.
        for (const int index : indices) {
            WriteReportField(report, true, static_cast<int16_t>(index), "[" + IntText(index) + "]",
                             lineCount);
        }
        EndFieldRow(report, true, static_cast<int16_t>(last), lineCount);
    }
};

// Per the cases, a line ends after a field whose index is a multiple of perRow, whether the
// indices rise or fall: with 3 per row, 4,3,2,1 gives "[4][3]" then "[2][1]". EndFieldRow adds an
// end only to an open line, so a full last row or zero fields get no extra blank line. The line
// count equals the line ends written.
TEST(ReportOutput, RowsBreakByFieldIndex) {
    struct Case {
        const char* what;
        int16_t perRow;
        std::initializer_list<int> indices;
        int last;
        const char* screen;
        int lines;
    };
    const Case cases[] = {
        {"ascending", 3, {1, 2, 3, 4, 5}, 5, "[1][2][3]\n[4][5]\n", 2},
        {"ascending, full last line", 3, {1, 2, 3}, 3, "[1][2][3]\n", 1},
        {"descending", 3, {4, 3, 2, 1}, 1, "[4][3]\n[2][1]\n", 2},
        {"descending, three levels", 3, {3, 2, 1}, 1, "[3]\n[2][1]\n", 2},
        {"one per row", 1, {1, 2, 3}, 3, "[1]\n[2]\n[3]\n", 3},
        {"zero fields", 3, {}, 0, "", 0},
        {"five per row", 5, {1, 2, 3, 4, 5, 6, 7}, 7, "[1][2][3][4][5]\n[6][7]\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScreenLayer layer;
        layer.settings.ColumnsPerRow = c.perRow;
        layer.Row(c.indices, c.last);
        EXPECT_EQ(layer.console.Transcript(), c.screen);
        EXPECT_EQ(layer.lineCount, c.lines);
    }
}

TEST(ReportOutput, ScreenPausesAfterEighteenCountedLines) {
    ScreenLayer layer("\r\r");
    WriteReportText(layer.report, true, "no count ");
    for (int k = 1; k <= 20; ++k) {
        WriteReportLine(layer.report, true, "LINE " + IntText(k), layer.lineCount);
        if (k == 17) {
            EXPECT_EQ(layer.console.Transcript().find("ENTER"), std::string::npos);
        }
    }
    const std::string& screen = layer.console.Transcript();
    const std::size_t prompt = screen.find("ENTER TO CONTINUE: ");
    ASSERT_NE(prompt, std::string::npos);
    EXPECT_EQ(screen.rfind("LINE 18\n", prompt), prompt - 8);
    EXPECT_EQ(screen.find("ENTER TO CONTINUE: ", prompt + 1), std::string::npos);
    EXPECT_EQ(screen.substr(0, 17), "no count LINE 1\nL");
    EXPECT_EQ(layer.lineCount, 2);
    EXPECT_EQ(layer.console.KeysLeft(), 1u);
}

// With margin 0 nothing is written; with margin 3 three blanks reach the console, because the
// output name is the console's.
TEST(ReportOutput, MarginGoesToTheConsoleOnlyForTheConsoleName) {
    ScreenLayer layer;
    WriteMargin(layer.report);
    layer.settings.LeftMargin = 3;
    WriteMargin(layer.report);
    EXPECT_EQ(layer.console.Transcript(), "   ");
}

// The file is read in binary mode, so the "\r\n" line ends written to the report are compared
// unchanged.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The report file lives in a scratch folder, and Create returns 0 on success. The run stamp and
// input name set here appear in the page header.
struct FileLayer : Layer {
    FileLayer() {
        path = scratch.File("report.txt");
        settings.OutputToFile = true;
        settings.OutputName = path;
        settings.RunStamp = "Sat-20-November-1993 14:05:09";
        settings.InputName = "/work/examples/demo.equ";
        EXPECT_EQ(settings.ReportFile.Create(path), 0);
    }
    std::string Text() {
        settings.ReportFile.Close();
        return ReadFile(path);
    }
    testing::ScratchFolder scratch{"pv_report"};
    std::string path;
};

// Per the cases, a page starts with two "\r\n" or, for a formfeed, "\f\r\n". Then come the program
// line with the run stamp and the input name in capitals, followed by the header text only when it
// is not empty, with the margin before every header line. Nothing goes to the console.
TEST(ReportOutput, PageStartsWithSeparationAndHeader) {
    struct Case {
        const char* what;
        bool formfeed;
        ShortText header;
        int16_t margin;
        const char* text;
    };
    const Case cases[] = {
        {"two blank lines, no header text", false, "", 0,
         "\r\n\r\nPIVOTEER for PC compatibles by Ivo Marten, Sat-20-November-1993 14:05:09\r\n"
         "/WORK/EXAMPLES/DEMO.EQU\r\n"},
        {"formfeed and header text", true, "Plant \x94 plan", 0,
         "\f\r\nPIVOTEER for PC compatibles by Ivo Marten, Sat-20-November-1993 14:05:09\r\n"
         "/WORK/EXAMPLES/DEMO.EQU\r\nPlant \x94 plan\r\n"},
        {"margin on every header line", false, "H", 2,
         "\r\n\r\n  PIVOTEER for PC compatibles by Ivo Marten, Sat-20-November-1993 "
         "14:05:09\r\n  /WORK/EXAMPLES/DEMO.EQU\r\n  H\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileLayer layer;
        layer.settings.LeftMargin = c.margin;
        StartReportPage(layer.report, c.header, c.formfeed);
        EXPECT_EQ(layer.Text(), c.text);
        EXPECT_EQ(layer.console.Transcript(), "");
    }
}

// On a file there is no pause, yet the counter still wraps: 19 lines leave it at 1. The three
// fields per row the settings start with wrap four fields as "FFF", then "F", and only the first
// of those lines gets the margin. The 18 and 33 are the byte lengths of the lines compared.
TEST(ReportOutput, FileLinesCountWithoutPausingAndWrappedRowsHaveNoMargin) {
    FileLayer layer;
    layer.settings.LeftMargin = 5;
    for (int k = 1; k <= 19; ++k) {
        WriteMargin(layer.report);
        WriteReportLine(layer.report, false, "L" + IntText(k), layer.lineCount);
    }
    EXPECT_EQ(layer.lineCount, 1);
    WriteMargin(layer.report);
    for (int16_t k = 1; k <= 4; ++k)
        WriteReportField(layer.report, false, k, "F", layer.lineCount);
    EndFieldRow(layer.report, false, 4, layer.lineCount);
    const std::string text = layer.Text();
    EXPECT_EQ(text.substr(0, 18), "     L1\r\n     L2\r\n");
    EXPECT_EQ(text.substr(text.size() - 33), "     L18\r\n     L19\r\n     FFF\r\nF\r\n");
    EXPECT_EQ(layer.console.Transcript(), "");
}

// Skipped when a printer answers on LPT1. The single Enter key gets past the first wait, and the
// end-of-input action throws the screen out of the second, so the wait text appears exactly twice
// and the file stays empty.
TEST(ReportOutput, PageWaitsForAPrinterThatIsNotReady) {
    if (PrinterReady("LPT1")) GTEST_SKIP() << "a printer answers on LPT1";
    FileLayer layer;
    layer.settings.OutputName = "LPT1";
    layer.console.AddKeys("\r");
    // The second wait finds no key: the test ends there and reads the screen.
    layer.console.SetEndOfInputAction([&layer] { throw layer.console.Transcript(); });
    try {
        StartReportPage(layer.report, "", false);
        FAIL() << "the page started without a printer";
    } catch (const std::string& screen) {
        const std::string wait = "\aPRINTER NOT READY\nTO CONTINUE: PRESS \xAE\xCD\xBC";
        EXPECT_EQ(screen, wait + "\n" + wait);
    }
    EXPECT_EQ(layer.Text(), "");
}

// /dev/full takes nothing: the first write that reaches it fails, and every
// write after it does nothing, on the file and on the screen.
TEST(ReportOutput, AFailedWriteStopsTheReport) {
    // Writes to /dev/full fail once buffered data reaches it, hence up to 100000 fields until the
    // report stops. After that, lines, console lines and a new page all leave the count and the
    // screen as they were.
    FileLayer layer;
    layer.settings.ReportFile.Create("/dev/full");
    int k = 0;
    for (; k < 100000 && !layer.report.Stopped(); ++k) {
        WriteReportField(layer.report, false, static_cast<int16_t>(k % 3 + 1), " 123456789.000",
                         layer.lineCount);
    }
    EXPECT_TRUE(layer.report.writeFailed);
    EXPECT_LT(k, 100000);
    const int16_t counted = layer.lineCount;
    WriteReportLine(layer.report, false, "MORE", layer.lineCount);
    WriteConsoleLine(layer.report, "FOUND A FEASIBLE MAXIMUM");
    StartReportPage(layer.report, "", false);
    EXPECT_EQ(layer.lineCount, counted);
    EXPECT_EQ(layer.console.Transcript(), "");
}

// The message begins with a bell character and ends with a line end.
TEST(ReportOutput, DeviceErrorMessage) {
    ScriptedConsole console;
    WriteDeviceError(console);
    EXPECT_EQ(console.Transcript(), "\aI/O error: Device not ready or is full\n");
}

}  // namespace
}  // namespace pv
