// The equation reader: row prompts, the file echo and the line recall, and
// the checks against what the problem holds so far; the rules of a row
// itself are the format's (format/row_grammar.h).
#include "dialog/equation_reader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/exit_handler.h"
#include "common/numbers.h"
#include "common/text_files.h"
#include "console/console.h"
#include "console/prompt.h"
#include "dialog/help_texts.h"
#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "format/equation_format.h"
#include "format/name_index.h"
#include "format/row_grammar.h"

namespace pv {

namespace {

// The name index stays under half full, so every search ends at an empty slot.
constexpr std::size_t ColumnSlots = 512;
static_assert(std::size_t{2 * MaxVariables} < ColumnSlots);
constexpr std::size_t ConstraintSlots = 256;
static_assert(std::size_t{2 * MaxConstraints} < ConstraintSlots);
constexpr std::size_t ObjectiveSlots = 32;
static_assert(std::size_t{2 * MaxObjectives} < ObjectiveSlots);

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

// Everything one call of the reader works on.
struct Reader {
    Console& console;
    RunSettings& run;
    ProblemStore& store;
    EquationSource& source;
    RowJoiner joiner{};
    RowParts parts{};                  // of the row last split; keeps its room
    NameIndex<ColumnSlots> columns{};  // the variables met so far, by name
    // The rows taken so far, by name.
    NameIndex<ConstraintSlots> constraints{};
    NameIndex<ObjectiveSlots> objectives{};
    // The terms of the row last split: their coefficients, their names (in the
    // joiner's row) and the coefficients as typed (when the source wants them).
    std::array<Real, MaxVariables + 1> termCoefficients{};
    std::array<std::string_view, MaxVariables + 1> termNames{};
    std::array<TypedDecimal, MaxVariables + 1> termExact{};
    std::array<std::uint32_t, MaxVariables + 1> termHashes{};  // NameHash of each name
    // The column of each term of the row last checked; 0 for a variable not met before.
    std::array<int, MaxVariables + 1> termColumns{};

    bool FromFile() const { return source.file != nullptr; }
};

enum class RowOutcome {
    Row,      // a row is joined
    EndSeen,  // END or LOPPU
    Again,    // the row is asked again from its first line
    Ended,    // the reading ends
};

// Keeps what ended the reading for a driver that tells it in its own way; true.
bool NoteEnding(Reader& reader, std::string_view message) {
    reader.source.EndingMessage = message;
    reader.source.EndingLine = reader.FromFile() ? reader.source.file->LinesRead() : 0;
    return true;
}

// Writes the message of a broken rule and tells whether the reading ends:
// from a file it does, at the keyboard the row is asked again unless the rule
// is one that stops.
bool ReadingEnds(Reader& reader, const Breach& breach) {
    Console& console = reader.console;
    if (breach.kind == BreachKind::Internal) {
        Beep(console);
        console.WriteLine(breach.message);
        return NoteEnding(reader, breach.message);
    }
    console.WriteLine(breach.message);
    // The first error of a problem rings the bell.
    if (!reader.source.ErrorReported) Beep(console);
    if (reader.FromFile()) {
        reader.source.ErrorReported = true;
        console.WriteLine("ABORT: ERROR IN " + reader.source.name);
        return NoteEnding(reader, breach.message);
    }
    return breach.kind == BreachKind::Stop && NoteEnding(reader, breach.message);
}

ShortText PromptText(RowKind kind, int number) {
    ShortText text = kind == RowKind::Constraint ? "CON" : "OBJ";
    if (number < 10) text += '0';
    return text + IntText(number);
}

void ShowRowHelp(Reader& reader, RowKind kind) {
    const ColorRoles& colors = reader.run.Colors;
    reader.console.SetTextColor(colors.HelpText);
    for (const char* line : kind == RowKind::Constraint ? ConstraintHelp : ObjectiveHelp) {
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

// Reads the lines of one attempt at a row, from its first line until the row
// is joined, END is seen or a line rule is broken.
RowOutcome ReadAttempt(Reader& reader, RowKind kind, int number, ShortText& line) {
    ProblemStore& store = reader.store;
    const ShortText rowPrompt = PromptText(kind, number);
    const ShortText firstPrompt = rowPrompt + ">";
    const ShortText nextPrompt = ShortText(rowPrompt.size(), ' ') + ">";
    reader.joiner.Start();
    int lineNumber = 0;
    for (;;) {
        const ShortText& prompt = reader.joiner.Continued() ? nextPrompt : firstPrompt;
        if (lineNumber < RecallLines) ++lineNumber;
        if (reader.FromFile()) {
            reader.console.Write(prompt);
            if (reader.source.file->AtEnd() || !reader.source.file->ReadLine(line)) {
                // A file that cannot be read is a run-time failure, not its end.
                if (const Dos::Error failure = reader.source.file->ReadError()) {
                    RunTimeFailure(failure);
                }
                reader.console.WriteLineEnd();
                ReadingEnds(reader, StopBreach("PREMATURE END OF FILE " + reader.source.name));
                return RowOutcome::Ended;
            }
        } else {
            line = AskRowLine(reader, prompt, store.RowRecall[lineNumber]);
            if (line == "?") {
                ShowRowHelp(reader, kind);
                return RowOutcome::Again;
            }
        }
        store.RowRecall[lineNumber] = line;
        Breach breach = CheckLineLength(line);
        if (breach) return ReadingEnds(reader, breach) ? RowOutcome::Ended : RowOutcome::Again;
        if (reader.FromFile()) reader.console.WriteLine(line);
        if (kind == RowKind::Constraint && number == 1 && line.starts_with(TitleMark) &&
            store.PageHeaderText.empty()) {
            store.PageHeaderText.assign(line, TitleMark.size());  // keeps the room reserved for it
        }
        switch (reader.joiner.Take(line, breach)) {
            case LineOutcome::NeedMore:
                continue;
            case LineOutcome::Row:
                return RowOutcome::Row;
            case LineOutcome::EndSeen:
                return RowOutcome::EndSeen;
            case LineOutcome::Refused:
                return ReadingEnds(reader, breach) ? RowOutcome::Ended : RowOutcome::Again;
        }
    }
}

// Reads lines until a logical row is joined (left in the reader's joiner), END
// is seen or the reading ends. A row that breaks a line rule starts again from
// its first line, which only happens at the keyboard.
RowOutcome ReadRow(Reader& reader, RowKind kind, int number) {
    ShortText line;  // keeps its room from line to line
    for (;;) {
        const RowOutcome outcome = ReadAttempt(reader, kind, number, line);
        if (outcome != RowOutcome::Again) return outcome;
    }
}

// The names of the rows of one kind, indexed from 1.
std::span<ShortText> RowNames(ProblemStore& store, RowKind kind) {
    return kind == RowKind::Constraint ? std::span<ShortText>(store.ConstraintNames)
                                       : std::span<ShortText>(store.ObjectiveNames);
}

// A row name must be new among the rows of its kind, for an objective also
// among the constraints, and among the variables met so far.
Breach CheckRowName(Reader& reader, RowKind kind) {
    ProblemStore& store = reader.store;
    const ShortText& name = reader.parts.name;
    const std::uint32_t hash = NameHash(name);
    // The indexes hold the rows taken before this one, numbered 1 to number - 1.
    const bool usedBefore = kind == RowKind::Constraint
                                ? reader.constraints.Find(store.ConstraintNames, name, hash) != 0
                                : reader.objectives.Find(store.ObjectiveNames, name, hash) != 0;
    if (usedBefore) return RowBreach(UsedPreviouslyMessage(name));
    if (kind == RowKind::Objective &&
        reader.constraints.Find(store.ConstraintNames, name, hash) != 0) {
        return RowBreach(UsedAsConstraintMessage(name));
    }
    if (reader.columns.Find(store.ColumnNames, name, hash) != 0) {
        return RowBreach(UsedAsVariableMessage(name));
    }
    return CheckEndWords(name, reader.termNames, reader.parts.termCount);
}

// Checks and splits the row just joined into reader.parts and the store's row
// terms, looks up the terms' columns and stores its name as row `number` of its kind.
Breach AcceptRow(Reader& reader, RowKind kind, int number) {
    ProblemStore& store = reader.store;
    const std::string_view row = reader.joiner.Row();
    RowParts& parts = reader.parts;
    if (Breach breach = CheckRowSyntax(kind, row)) return breach;
    if (Breach breach =
            SplitRow(kind, row, parts,
                     {reader.termCoefficients, reader.termNames,
                      reader.source.exact != nullptr ? std::span<TypedDecimal>(reader.termExact)
                                                     : std::span<TypedDecimal>()})) {
        return breach;
    }
    // Each name is hashed once, for the duplicates and for its column.
    for (int i = 1; i <= parts.termCount; ++i)
        reader.termHashes[i] = NameHash(reader.termNames[i]);
    if (Breach breach =
            CheckDuplicateTerms(parts.name, reader.termNames, reader.termHashes, parts.termCount)) {
        return breach;
    }
    for (int i = 1; i <= parts.termCount; ++i) {
        reader.termColumns[i] =
            reader.columns.Find(store.ColumnNames, reader.termNames[i], reader.termHashes[i]);
    }
    RowNames(store, kind)[number] = parts.name;
    return CheckRowName(reader, kind);
}

// Enters the terms of constraint `row`, numbering new variables by first occurrence.
Breach RegisterTerms(Reader& reader, int row) {
    ProblemStore& store = reader.store;
    for (int i = 1; i <= reader.parts.termCount; ++i) {
        int column = reader.termColumns[i];
        if (column == 0) {
            if (store.ColumnCount == MaxVariables) return StopBreach(TooManyVariablesMessage());
            column = ++store.ColumnCount;
            store.ColumnNames[column] = reader.termNames[i];
            reader.columns.Add(column, reader.termHashes[i]);
        }
        store.Tableau[row][column] = reader.termCoefficients[i];
        reader.termColumns[i] = column;
    }
    if (reader.source.exact != nullptr) {
        const auto count = static_cast<std::size_t>(reader.parts.termCount);
        reader.source.exact->SetRow(row, {reader.termColumns.data() + 1, count},
                                    {reader.termExact.data() + 1, count});
    }
    return {};
}

}  // namespace

ReadEnding ReadConstraints(Console& console, RunSettings& run, ProblemStore& store,
                           EquationSource& source) {
    Reader reader{console, run, store, source};
    if (source.exact != nullptr) source.exact->Clear();
    store.ConstraintCount = 0;
    store.ColumnCount = 0;
    store.LevelCount = 0;
    for (;;) {
        const int row = store.ConstraintCount + 1;
        const RowOutcome outcome = ReadRow(reader, RowKind::Constraint, row);
        if (outcome == RowOutcome::Ended) return ReadEnding::ProgramEnds;
        if (outcome == RowOutcome::EndSeen) {
            if (row > 1) return ReadEnding::ProblemRead;
            console.WriteLine(NoConstraintsMessage);
            NoteEnding(reader, NoConstraintsMessage);
            return ReadEnding::ProgramEnds;
        }
        if (row > MaxConstraints) {
            ReadingEnds(reader, StopBreach(TooManyConstraintsMessage()));
            return ReadEnding::ProgramEnds;
        }
        if (Breach breach = AcceptRow(reader, RowKind::Constraint, row)) {
            if (ReadingEnds(reader, breach)) return ReadEnding::ProgramEnds;
            continue;
        }
        store.Relations[row] = reader.parts.relation;
        store.Rhs[row] = reader.parts.rhs;
        if (source.exact != nullptr) source.exact->SetRhs(row, reader.parts.rhsExact);
        if (Breach stop = RegisterTerms(reader, row)) {
            ReadingEnds(reader, stop);
            return ReadEnding::ProgramEnds;
        }
        store.ConstraintCount = static_cast<int16_t>(row);
        reader.constraints.Add(store.ConstraintNames, row);
    }
}

ReadEnding ReadObjectives(Console& console, RunSettings& run, ProblemStore& store,
                          EquationSource& source) {
    Reader reader{console, run, store, source};
    for (int column = 1; column <= store.ColumnCount; ++column) {
        reader.columns.Add(store.ColumnNames, column);
    }
    for (int row = 1; row <= store.ConstraintCount; ++row) {
        reader.constraints.Add(store.ConstraintNames, row);
    }
    store.LevelCount = 0;
    for (;;) {
        const int level = store.LevelCount + 1;
        const RowOutcome outcome = ReadRow(reader, RowKind::Objective, level);
        if (outcome == RowOutcome::Ended) return ReadEnding::ProgramEnds;
        if (outcome == RowOutcome::EndSeen) {
            if (level > 1) return ReadEnding::ProblemRead;
            ReadingEnds(reader, StopBreach(NoObjectivesMessage));
            return ReadEnding::ProgramEnds;
        }
        if (level > MaxObjectives) {
            ReadingEnds(reader, StopBreach(TooManyObjectivesMessage()));
            return ReadEnding::ProgramEnds;
        }
        Breach breach = AcceptRow(reader, RowKind::Objective, level);
        // Every variable of an objective must stand in a constraint.
        for (int i = 1; i <= reader.parts.termCount && !breach; ++i) {
            if (reader.termColumns[i] == 0) {
                breach = RowBreach(FirstOccurrenceMessage(reader.termNames[i]));
            }
        }
        if (breach) {
            if (ReadingEnds(reader, breach)) return ReadEnding::ProgramEnds;
            continue;
        }
        for (int i = 1; i <= reader.parts.termCount; ++i) {
            store.ObjectiveRows[level][reader.termColumns[i]] = reader.termCoefficients[i];
            if (source.exact != nullptr) {
                source.exact->SetObjectiveCoefficient(level, reader.termColumns[i],
                                                      reader.termExact[i]);
            }
        }
        store.LevelCount = static_cast<int16_t>(level);
        reader.objectives.Add(store.ObjectiveNames, level);
    }
}

}  // namespace pv
