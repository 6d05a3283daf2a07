// The equation reader: row prompts, the file echo and the line recall, the
// joining of lines into logical rows, and the checks that fill the store.
#include "dialog/equation_reader.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "common/exit_handler.h"
#include "common/numbers.h"
#include "common/text_files.h"
#include "console/console.h"
#include "console/prompt.h"
#include "dialog/help_texts.h"
#include "dialog/run_settings.h"
#include "engine/name_index.h"
#include "engine/problem_store.h"

namespace pv {

namespace {

constexpr std::size_t MaxLineLength = 132;
constexpr std::size_t MaxRowLength = 4095;
// The name indexes stay under half full, so every search ends at an empty slot.
constexpr std::size_t ColumnSlots = 512;
constexpr std::size_t TermSlots = 256;
static_assert(std::size_t{2 * MaxVariables} < ColumnSlots &&
              std::size_t{2 * MaxVariables} < TermSlots);

constexpr std::array<const char*, 10> ConstraintHelp = {
    "Give one constraint. E.g.",
    "  COND3: -X1 +  X2 + 2X3 >  8",
    "  \xB3    \xB3             \xB3\xB3  \xB3  \xC0 RH Side",
    "  \xB3    \xC0 separator   \xB3\xB3  \xC0 type",
    "  \xC0 constraint name  \xB3\xC0 variable name",
    "         coefficient \xD9",
    "To continue a line use ampersand &",
    "  COND3: -X1 +  X2 &",
    "         + 2X3 >  8",
    "After the last constraint write END",
};

constexpr std::array<const char*, 10> ObjectiveHelp = {
    "Give an objective. E.g.",
    "  Z: 2X1 + 3X2",
    "  \xB3\xB3       \xB3\xC0 variable name",
    "  \xB3\xB3       \xC0 coefficient",
    "  \xB3\xC0 separator",
    "  \xC0 objective name",
    "To continue a line use ampersand &",
    "  Z: 2X1 &",
    "     + 3X2",
    "After the last objective write END",
};

// Everything one call of the reader works on. The logical row has a fixed
// home, so nothing grows while a problem is read.
struct Reader {
    Console& console;
    RunSettings& run;
    ProblemStore& store;
    EquationSource& source;
    std::array<char, MaxRowLength + 1> rowBuffer{};
    std::size_t rowLength = 0;
    NameIndex<ColumnSlots> columns{};  // the variables met so far, by name
    // The column of each term of the row last checked; 0 for a variable not met before.
    std::array<int, MaxVariables + 1> termColumns{};

    bool FromFile() const { return source.file != nullptr; }
    std::string_view Row() const { return {rowBuffer.data(), rowLength}; }
};

enum class RowOutcome { Row, EndSeen };

[[noreturn]] void CloseAndEnd(Reader& reader) {
    if (reader.source.file != nullptr && reader.source.file->IsOpen()) reader.source.file->Close();
    EndProgram(0);
}

// Every broken rule ends here: from a file it ends the program, at the
// keyboard it returns and the row is asked again.
void ErrorRoutine(Reader& reader) {
    if (!reader.source.ErrorReported) Beep(reader.console);
    if (!reader.FromFile()) return;
    reader.source.ErrorReported = true;
    reader.console.WriteLine("ABORT: ERROR IN " + reader.source.name);
    CloseAndEnd(reader);
}

// Writes the message of a broken rule; always false, for the callers' returns.
bool Fail(Reader& reader, std::string_view message) {
    reader.console.WriteLine(message);
    ErrorRoutine(reader);
    return false;
}

// The rules whose breach ends the program at the keyboard too.
[[noreturn]] void FailAndStop(Reader& reader, std::string_view message) {
    Fail(reader, message);
    CloseAndEnd(reader);
}

// A fault of this program rather than of the row.
[[noreturn]] void InternalFailure(Reader& reader, std::string_view message) {
    Beep(reader.console);
    reader.console.WriteLine(message);
    CloseAndEnd(reader);
}

constexpr bool IsLetter(char c) {
    const auto code = static_cast<unsigned char>(c);
    return (code >= 'A' && code <= 'Z') || code == 143 || code == 142 || code == 153;
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool IsRelation(char c) {
    return c == '<' || c == '=' || c == '>';
}
constexpr bool IsSign(char c) {
    return c == '+' || c == '-';
}

constexpr bool InRowCharacterSet(char c) {
    return IsLetter(c) || IsDigit(c) || IsRelation(c) || IsSign(c) || c == '.' || c == ':';
}

// The characters a row of each kind may hold, looked up for every character.
using CharacterSet = std::array<bool, 256>;
constexpr CharacterSet RowCharacters(bool isConstraint) {
    CharacterSet allowed{};
    for (int code = 0; code < 256; ++code) {
        const char c = static_cast<char>(code);
        allowed[code] = InRowCharacterSet(c) && (isConstraint || !IsRelation(c));
    }
    return allowed;
}
constexpr CharacterSet ConstraintCharacters = RowCharacters(true);
constexpr CharacterSet ObjectiveCharacters = RowCharacters(false);

bool IsEndWord(std::string_view text) {
    return text == "END" || text == "LOPPU";
}

// "<" wins over "=" and "=" over ">", whatever their order in the row.
std::size_t RelationPosition(std::string_view row) {
    for (const char relation : {'<', '=', '>'}) {
        const std::size_t at = row.find(relation);
        if (at != std::string_view::npos) return at;
    }
    return std::string_view::npos;
}

char RelationCode(char relation) {
    return relation == '<' ? 'L' : relation == '=' ? 'E' : 'G';
}

// Index 1..count of `name` in a list indexed from 1, or 0.
int FindName(std::span<const ShortText> names, int count, std::string_view name) {
    for (int i = 1; i <= count; ++i) {
        if (names[i] == name) return i;
    }
    return 0;
}

// A part of the row; an empty range or one past the row is a program fault.
std::string_view Cut(Reader& reader, std::string_view row, std::size_t from, std::size_t to) {
    if (from >= to || to > row.size()) InternalFailure(reader, "Program error in OSARVIFN");
    return row.substr(from, to - from);
}

ShortText PromptText(bool isConstraint, int number) {
    ShortText text = isConstraint ? "CON" : "OBJ";
    if (number < 10) text += '0';
    return text + IntText(number);
}

void ShowRowHelp(Reader& reader, bool isConstraint) {
    const ColorRoles& colors = reader.run.Colors;
    reader.console.SetTextColor(colors.HelpText);
    for (const char* line : isConstraint ? ConstraintHelp : ObjectiveHelp) {
        reader.console.WriteLine(line);
    }
    WriteEditKeysLine(reader.console, colors);
    reader.console.SetTextColor(colors.NormalText);
}

// One line typed at the keyboard; Ctrl-C asks for confirmation and, when the
// user goes on, the same line is asked again.
ShortText AskRowLine(Reader& reader, const ShortText& prompt, const ShortText& recall) {
    return AskAnswer(reader.console, reader.run.ProgramStartTime,
                     {.prompt = prompt, .recall = recall});
}

// The line as the rules see it: no characters of code 32 or less, capitals,
// the comment cut off. False for a comment line.
bool NormaliseLine(const ShortText& line, ShortText& text) {
    std::array<char, MaxLineLength> kept;  // longer lines were refused before
    const std::size_t length = std::min(line.size(), kept.size());
    const auto keptEnd = std::copy_if(line.begin(), line.begin() + length, kept.begin(),
                                      [](char c) { return static_cast<unsigned char>(c) > ' '; });
    text = UpperCaseAccented({kept.data(), static_cast<std::size_t>(keptEnd - kept.begin())});
    const std::size_t bang = text.find('!');
    if (bang == 0) return false;
    if (bang != ShortText::npos) text.resize(bang);
    return true;
}

// Reads lines until a logical row is complete (left in the reader's buffer)
// or END is seen. A row that breaks a line rule starts again from its first
// line, which only happens at the keyboard.
RowOutcome ReadRow(Reader& reader, bool isConstraint, int number) {
    ProblemStore& store = reader.store;
    const ShortText rowPrompt = PromptText(isConstraint, number);
    const ShortText firstPrompt = rowPrompt + ">";
    const ShortText nextPrompt = ShortText(rowPrompt.size(), ' ') + ">";
    ShortText line;  // keeps its room from line to line
    for (;;) {
        reader.rowLength = 0;  // only the part written is ever read
        bool continued = false;
        int lineNumber = 0;
        for (;;) {
            const ShortText& prompt = continued ? nextPrompt : firstPrompt;
            if (lineNumber < RecallLines) ++lineNumber;
            if (reader.FromFile()) {
                reader.console.Write(prompt);
                if (reader.source.file->AtEnd() || !reader.source.file->ReadLine(line)) {
                    // A file that cannot be read is a run-time failure, not its end.
                    if (const Dos::Error failure = reader.source.file->ReadError()) {
                        RunTimeFailure(failure);
                    }
                    reader.console.WriteLineEnd();
                    FailAndStop(reader, "PREMATURE END OF FILE " + reader.source.name);
                }
            } else {
                line = AskRowLine(reader, prompt, store.RowRecall[lineNumber]);
                if (line == "?") {
                    ShowRowHelp(reader, isConstraint);
                    break;
                }
            }
            store.RowRecall[lineNumber] = line;
            if (line.size() > MaxLineLength) {
                Fail(reader, "A ROW MUST NOT EXCEED " + IntText(MaxLineLength) +
                                 " CHARACTERS, APPLY CONTINUATION MARKS &");
                break;
            }
            if (reader.FromFile()) reader.console.WriteLine(line);
            if (isConstraint && number == 1 && line.starts_with("!!") &&
                store.PageHeaderText.empty()) {
                store.PageHeaderText.assign(line, 2);  // keeps the room reserved for it
            }

            ShortText text;
            if (!NormaliseLine(line, text)) continue;
            if (IsEndWord(text)) {
                if (!continued) return RowOutcome::EndSeen;
                Fail(reader, "UNFINISHED ROW");
                break;
            }
            if (text.empty()) continue;

            // The first continuation mark of either kind.
            const std::size_t mark = std::min(text.find('&'), text.find('*'));
            const bool hasMark = mark != ShortText::npos;
            if (hasMark) {
                continued = true;
                if (mark + 1 != text.size()) {
                    Fail(reader, "MISPLACED CONTINUATION MARK (& or *)");
                    break;
                }
                if (text.size() == 1) continue;
                text.pop_back();
            }
            if (reader.rowLength + text.size() > MaxRowLength) {
                FailAndStop(reader,
                            "THE COMBINED ROW EXCEEDS " + IntText(MaxRowLength) + " CHARACTERS");
            }
            text.copy(reader.rowBuffer.data() + reader.rowLength, text.size());
            reader.rowLength += text.size();
            if (!hasMark) return RowOutcome::Row;
        }
    }
}

// The checks of the row as a whole, in their order; the first failure counts.
bool CheckRowSyntax(Reader& reader, bool isConstraint, std::string_view row) {
    const CharacterSet& allowed = isConstraint ? ConstraintCharacters : ObjectiveCharacters;
    const auto illegal = std::find_if(row.begin(), row.end(), [&allowed](char c) {
        return !allowed[static_cast<unsigned char>(c)];
    });
    if (illegal != row.end()) return Fail(reader, "ILLEGAL CHARACTER " + ShortText(1, *illegal));
    const auto colons = std::count(row.begin(), row.end(), ':');
    const auto relations = std::count_if(row.begin(), row.end(), IsRelation);
    if (colons >= 2) return Fail(reader, "USE ONE COLON (:)");
    if (isConstraint && relations != 1) return Fail(reader, "USE < OR = OR >");

    const std::size_t colon = row.find(':');
    const ShortText kind = isConstraint ? "CONSTRAINT" : "OBJECTIVE";
    if (colon == std::string_view::npos || colon == 0) return Fail(reader, kind + " NAME MISSING");
    if (colon > NameLength) {
        return Fail(reader, kind + " NAME EXCEEDS " + IntText(NameLength) + " CHARACTERS");
    }
    if (isConstraint) {
        const std::size_t relation = RelationPosition(row);
        if (relation + 1 == row.size()) return Fail(reader, "RIGHT-HAND SIDE MISSING");
        if (relation == colon + 1) return Fail(reader, "LEFT-HAND SIDE MISSING");
        if (colon > relation) return Fail(reader, "DISORDER (: APPEARS TOO LATE)");
    }
    for (const std::string_view word : {"EXTRA", "SLACK", "READY"}) {
        if (row.find(word) != std::string_view::npos) {
            return Fail(reader, "Strings EXTRA, SLACK, and READY are reserved");
        }
    }
    return true;
}

// Splits a row that passed CheckRowSyntax into its name and terms; a
// constraint's relation and right-hand side go into the store at once.
bool ParseTerms(Reader& reader, bool isConstraint, int number, std::string_view row,
                ShortText& name, int& termCount) {
    ProblemStore& store = reader.store;
    termCount = 0;
    const std::size_t colon = row.find(':');
    name.assign(Cut(reader, row, 0, colon));
    std::size_t start = colon;  // the colon or the sign of the term
    if (start + 1 < row.size() && IsSign(row[start + 1])) ++start;

    std::size_t end = row.size();
    if (isConstraint) {
        const std::size_t relation = RelationPosition(row);
        store.Relations[number] = RelationCode(row[relation]);
        const std::string_view rhsText = Cut(reader, row, relation + 1, row.size());
        const ParsedNumber rhs = ParseNumber(rhsText);
        if (!rhs.valid) return Fail(reader, "ILLEGAL REAL VALUE " + ShortText(rhsText));
        store.Rhs[number] = rhs.value;
        end = relation;
    }

    for (;;) {
        if (termCount == MaxVariables) {
            return Fail(reader,
                        "OUT OF MEMORY: OVER " + IntText(MaxVariables) + " VARIABLES ON A ROW");
        }
        std::size_t separator = start + 1;
        while (separator < end && !IsSign(row[separator]))
            ++separator;
        std::size_t letter = start + 1;
        while (letter < separator && !IsLetter(row[letter]))
            ++letter;
        if (letter == separator) return Fail(reader, "MISSING VARIABLE NAME");

        // The coefficient is the term's sign and the digits up to the name, or 1.0.
        const bool hasSign = IsSign(row[start]);
        std::string_view coefficientText;
        if (letter > start + 1) {
            coefficientText = Cut(reader, row, start + 1, letter);
            if (hasSign) coefficientText = row.substr(start, letter - start);
        } else {
            coefficientText = !hasSign ? "1.0" : row[start] == '+' ? "+1.0" : "-1.0";
        }
        const ParsedNumber coefficient = ParseNumber(coefficientText);
        if (!coefficient.valid) {
            return Fail(reader, "ILLEGAL REAL VALUE " + ShortText(coefficientText));
        }

        const std::string_view variable = Cut(reader, row, letter, separator);
        if (variable.size() > NameLength) {
            return Fail(reader,
                        ShortText(variable) + " EXCEEDS " + IntText(NameLength) + " CHARACTERS");
        }
        ++termCount;
        store.RowCoefficients[termCount] = coefficient.value;
        store.RowVariableNames[termCount].assign(variable);
        if (separator == end) return true;
        start = separator;
    }
}

// Refuses the first term whose variable is written twice in the row, or is the
// row's own name; the indexes only spare comparing every pair, not the order.
// Looks up the terms' columns on the way (termColumns), for the callers.
bool CheckDuplicates(Reader& reader, const ShortText& name, int termCount) {
    const ProblemStore& store = reader.store;
    const auto& variables = store.RowVariableNames;
    // A variable met before is known by its column, a new one by its name.
    std::array<int, MaxVariables + 1> firstOfColumn{};
    NameIndex<TermSlots> seen;
    std::array<bool, MaxVariables + 1> twin{};
    for (int i = 1; i <= termCount; ++i) {
        const int column = reader.columns.Find(store.ColumnNames, variables[i]);
        reader.termColumns[i] = column;
        int earlier = 0;
        if (column != 0) {
            earlier = firstOfColumn[column];
            if (earlier == 0) firstOfColumn[column] = i;
        } else {
            earlier = seen.Find(variables, variables[i]);
            if (earlier == 0) seen.Add(variables, i);
        }
        if (earlier != 0) twin[earlier] = twin[i] = true;
    }
    for (int i = 1; i <= termCount; ++i) {
        if (twin[i] || variables[i] == name) return Fail(reader, "DUPLICATE " + variables[i]);
    }
    return true;
}

bool CheckEndWords(Reader& reader, const ShortText& name, int termCount) {
    if (IsEndWord(name)) return Fail(reader, "String " + name + " is reserved");
    for (int i = 1; i <= termCount; ++i) {
        const ShortText& variable = reader.store.RowVariableNames[i];
        if (IsEndWord(variable)) return Fail(reader, "String " + variable + " is reserved");
    }
    return true;
}

// The names of the rows of one kind, indexed from 1.
std::span<ShortText> RowNames(ProblemStore& store, bool isConstraint) {
    return isConstraint ? std::span<ShortText>(store.ConstraintNames)
                        : std::span<ShortText>(store.ObjectiveNames);
}

// A row name must be new among the rows of its kind, for an objective also
// among the constraints, and among the variables met so far.
bool CheckRowName(Reader& reader, bool isConstraint, int number, const ShortText& name,
                  int termCount) {
    ProblemStore& store = reader.store;
    if (FindName(RowNames(store, isConstraint), number - 1, name) != 0) {
        return Fail(reader, name + " USED PREVIOUSLY");
    }
    if (!isConstraint && FindName(store.ConstraintNames, store.ConstraintCount, name) != 0) {
        return Fail(reader, name + " USED PREVIOUSLY AS CONSTRAINT NAME");
    }
    if (reader.columns.Find(store.ColumnNames, name) != 0) {
        return Fail(reader, name + " USED PREVIOUSLY AS VARIABLE NAME");
    }
    return CheckEndWords(reader, name, termCount);
}

// Checks and splits the row just read and stores its name as row `number` of
// its kind; false when it broke a rule (at the keyboard).
bool AcceptRow(Reader& reader, bool isConstraint, int number, int& termCount) {
    const std::string_view row = reader.Row();
    ShortText name;
    if (!CheckRowSyntax(reader, isConstraint, row) ||
        !ParseTerms(reader, isConstraint, number, row, name, termCount) ||
        !CheckDuplicates(reader, name, termCount)) {
        return false;
    }
    RowNames(reader.store, isConstraint)[number] = name;
    return CheckRowName(reader, isConstraint, number, name, termCount);
}

// Enters the terms of constraint `row`, numbering new variables by first occurrence.
void RegisterTerms(Reader& reader, int row, int termCount) {
    ProblemStore& store = reader.store;
    for (int i = 1; i <= termCount; ++i) {
        const ShortText& variable = store.RowVariableNames[i];
        int column = reader.termColumns[i];
        if (column == 0) {
            if (store.ColumnCount == MaxVariables) {
                FailAndStop(reader, "OUT OF MEMORY: OVER " + IntText(MaxVariables) +
                                        " VARIABLES IN THE PROBLEM");
            }
            column = ++store.ColumnCount;
            store.ColumnNames[column] = variable;
            reader.columns.Add(store.ColumnNames, column);
        }
        store.Tableau[row][column] = store.RowCoefficients[i];
    }
}

}  // namespace

void ReadConstraints(Console& console, RunSettings& run, ProblemStore& store,
                     EquationSource& source) {
    Reader reader{console, run, store, source};
    store.ConstraintCount = 0;
    store.ColumnCount = 0;
    store.LevelCount = 0;
    for (;;) {
        const int row = store.ConstraintCount + 1;
        if (ReadRow(reader, true, row) == RowOutcome::EndSeen) {
            if (row > 1) return;
            console.WriteLine("NO CONSTRAINTS");
            CloseAndEnd(reader);
        }
        if (row > MaxConstraints) {
            FailAndStop(reader, "OUT OF MEMORY: OVER " + IntText(MaxConstraints) + " CONSTRAINTS");
        }
        int termCount = 0;
        if (!AcceptRow(reader, true, row, termCount)) continue;
        RegisterTerms(reader, row, termCount);
        store.ConstraintCount = static_cast<int16_t>(row);
    }
}

void ReadObjectives(Console& console, RunSettings& run, ProblemStore& store,
                    EquationSource& source) {
    Reader reader{console, run, store, source};
    for (int column = 1; column <= store.ColumnCount; ++column) {
        reader.columns.Add(store.ColumnNames, column);
    }
    store.LevelCount = 0;
    for (;;) {
        const int level = store.LevelCount + 1;
        if (ReadRow(reader, false, level) == RowOutcome::EndSeen) {
            if (level > 1) return;
            FailAndStop(reader, "NO OBJECTIVES");
        }
        if (level > MaxObjectives) {
            FailAndStop(reader, "OUT OF MEMORY: OVER " + IntText(MaxObjectives) + " OBJECTIVES");
        }
        int termCount = 0;
        if (!AcceptRow(reader, false, level, termCount)) continue;

        std::array<int, MaxVariables + 1> columns{};
        bool allKnown = true;
        for (int i = 1; i <= termCount && allKnown; ++i) {
            const ShortText& variable = store.RowVariableNames[i];
            columns[i] = reader.termColumns[i];
            if (columns[i] == 0) allKnown = Fail(reader, "FIRST OCCURRENCE OF " + variable);
        }
        if (!allKnown) continue;
        for (int i = 1; i <= termCount; ++i) {
            store.ObjectiveRows[level][columns[i]] = store.RowCoefficients[i];
        }
        store.LevelCount = static_cast<int16_t>(level);
    }
}

}  // namespace pv
