// ROWFORM's main sequence: command line, banner and help, the checks of both
// files, reading, writing and the closing lines.
#pragma once

#include <string>
#include <vector>

#include "common/numbers.h"
#include "common/short_text.h"

namespace pv {

class Console;
class TextWriter;

// "Covert" as the banner has always said it: not to be corrected.
inline constexpr const char* ConverterTitle = "Covert MPS to equation format";
inline constexpr const char* ConverterVersion = "1.3";
inline constexpr const char* ConverterDate = "17-Nov-93";

struct ConverterRun {
    ShortText mpsInputFileName;
    ShortText equOutputFileName = "con";
    bool zeroesIncluded = false;
    bool commonMps = false;  // /m: MPS as other tools write it
    bool narrowScreen = false;
    bool outputIsFile = false;
    Real programStartTime = 0;
};

void ShowUsage(Console& console, bool narrowScreen);
void ShowBanner(Console& console, bool narrowScreen, const ShortText& title,
                const ShortText& version, const ShortText& date);
void ShowHelp(Console& console, bool narrowScreen);

// A parameter that begins with "/" and holds no second "/"; an absolute path is a name.
bool IsSwitch(const ShortText& parameter);
// Sets zeroesIncluded (/z) and commonMps (/m); the help page, /s and invalid
// switches end the program.
void ParseSwitches(Console& console, const std::vector<ShortText>& parameters, bool narrowScreen,
                   bool& zeroesIncluded, bool& commonMps);
void TakeFileNames(const std::vector<ShortText>& parameters, ShortText& inputName,
                   ShortText& outputName);

// Both end the program on any failure; the names come back as full paths.
void CheckMpsInput(Console& console, bool narrowScreen, ShortText& inputName);
void CheckEquOutput(Console& console, const ShortText& inputName, ShortText& outputName,
                    bool& outputIsFile);

// 0 when the file opens for reading (it is closed again), else a DOS error code.
int FileOpens(const ShortText& name);
// True when the output could not be opened (its message has been written).
bool OpenEquOutput(Console& console, TextWriter& output, const ShortText& name, bool outputIsFile);
// Waits one second, then tests the printer behind PRN.
bool PrinterStatusReady();
void CloseReported(Console& console, TextWriter& output, const ShortText& name);
void ShowReady(Console& console, const ShortText& name, bool outputIsFile);
// Asks on the console and reads the answer as a line of standard input.
bool AskYesNoFromInput(Console& console, const ShortText& question, char defaultLetter);

// True when these parameters convert a file to the console (an input name
// and no output name, or CON); without an input or for the help page no
// equation text is written.
bool TextGoesToConsole(const std::vector<ShortText>& parameters);

// The whole run, from the parameters to the closing lines; never returns.
// `text` takes the equation text when it goes to the console; every other
// line goes to `console`.
[[noreturn]] void RunConverter(Console& console, Console& text,
                               const std::vector<ShortText>& parameters, Real programStartTime);

}  // namespace pv
