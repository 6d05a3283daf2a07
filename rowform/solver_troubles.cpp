// Checks of the converted names and rows against the equation format's rules,
// one named check per kind of trouble.
#include "rowform/solver_troubles.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "format/equation_format.h"
#include "rowform/equation_writer.h"

namespace pv {

namespace {

// Collects the warning lines, with a kind string beside each line. Add keeps only the first line
// of each kind, in the order the kinds first arrive. So the order of Checks decides the order in
// which the warnings are written.
class Troubles {
  public:
    // Only the first offender of each kind is told.
    void Add(std::string_view kind, std::string_view text) {
        // A second finding of a kind already held is dropped, even when its text differs. For
        // example, two rows without terms give one warning, naming the first row.
        for (const auto& finding : findings_) {
            if (finding.kind == kind) return;
        }
        // The kind is kept only for this test. Lines hands back only the texts, each one prefixed
        // "WARNING: " and passed through ScreenText.
        findings_.push_back({std::string(kind), "WARNING: " + ScreenText(text)});
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& finding : findings_)
            lines.push_back(finding.text);
        return lines;
    }

  private:
    struct Finding {
        std::string kind;  // which kind of trouble
        std::string text;  // the warning line
    };
    std::vector<Finding> findings_;
};

// Joins the solver's own message onto a warning. For example, SolverSays(OneColonMessage) gives ",
// PIVOTEER WILL SAY " followed by that message.
ShortText SolverSays(std::string_view message) {
    return ", PIVOTEER WILL SAY " + ShortText(message);
}

// The problem as the equation text will hold it: which terms are written.
template <class Store>
class Converted {
  public:
    // For each column, inConstraints is the OR over all constraint rows, and written adds the
    // objective rows to that. With zeroesIncluded, every column counts as standing in every row.
    // So every column is written, and stands in a constraint, as soon as there is one constraint
    // row.
    Converted(const Store& store, bool zeroesIncluded)
        : store(store), zeroesIncluded(zeroesIncluded) {
        for (int k = 0; k < store.columnCount; ++k) {
            for (int i = 0; i < store.constraintCount; ++i)
                inConstraints[k] |= InConstraint(i, k);
            written[k] = inConstraints[k];
            for (int l = 0; l < store.objectiveCount; ++l)
                written[k] |= InObjective(l, k);
        }
    }

    // These forward the run's zeroesIncluded, so every check sees the same terms as the writer
    // that CheckJoinedRows calls.
    bool InConstraint(int i, int k) const { return store.InConstraint(i, k, zeroesIncluded); }
    bool InObjective(int l, int k) const { return store.InObjective(l, k, zeroesIncluded); }
    // Returns true at the first column for which inRow says yes. With no columns it returns false.
    template <class InRow>
    bool HasTerms(const InRow& inRow) const {
        for (int k = 0; k < store.columnCount; ++k) {
            if (inRow(k)) return true;
        }
        return false;
    }

    // Holds the store by reference, so a Converted must not outlive the store. SolverTroubles
    // keeps both within one call.
    const Store& store;
    const bool zeroesIncluded;
    std::array<bool, MpsMaxColumns> inConstraints{};  // the column stands in a constraint row
    std::array<bool, MpsMaxColumns> written{};        // the column stands in any row
};

// A character that the solver refuses, or reads as part of the row's syntax.
void CheckCharacters(Troubles& troubles, const ShortText& name, bool isColumn,
                     bool inConstraintRow) {
    // The test for a letter reads the upper-case copy at the same index as the name. So it relies
    // on UpperCaseAccented keeping each character at its position. The other tests look at the
    // character as written.
    const ShortText upper = UpperCaseAccented(name);
    for (std::size_t at = 0; at < name.size(); ++at) {
        const char c = name[at];
        const bool plainNamePart = IsLetter(upper[at]) || IsDigit(c) || c == '.';
        // Signs pass in row names, but never in column names, where a sign inside the name would
        // split the term in two.
        if (plainNamePart || (!isColumn && IsSign(c))) continue;
        const auto code = static_cast<unsigned char>(c);
        const std::string shown =
            IsDropped(c) ? "CHARACTER " + std::to_string(code) : "\"" + std::string(1, c) + "\"";
        // A column that stands only in objective rows is judged against the objective row's
        // character set.
        const RowKind kind = inConstraintRow ? RowKind::Constraint : RowKind::Objective;
        ShortText says;
        // The first test that matches gives the reason. For example, a comment mark is told as a
        // comment even if the row's set would refuse it as well.
        if (IsDropped(c)) {
            says = ", PIVOTEER WILL LEAVE IT OUT OF THE NAME";
        } else if (IsCommentMark(c)) {
            says = ", PIVOTEER WILL READ THE REST OF THE LINE AS A COMMENT";
        } else if (IsContinuationMark(c)) {
            says = SolverSays(MisplacedMarkMessage);
        } else if (!InRowCharacterSet(c, kind)) {
            says = SolverSays(IllegalCharacterMessage(c));
        } else if (c == ':') {
            says = SolverSays(OneColonMessage);
        } else if (IsRelation(c)) {
            says = SolverSays(OneRelationMessage);
        } else {
            says = ", PIVOTEER WILL READ IT AS TWO TERMS";
        }
        troubles.Add("character", "NAME " + name + " HOLDS " + shown + says);
        // Only the first bad character of a name is told.
        return;
    }
}

// Row names are always checked. Column names are checked only when the column is written, because
// an unwritten column never reaches the text.
template <class Store>
void CheckNameCharacters(Troubles& troubles, const Converted<Store>& problem) {
    const Store& store = problem.store;
    for (int i = 0; i < store.constraintCount; ++i)
        CheckCharacters(troubles, store.constraintNames[i], false, true);
    for (int l = 0; l < store.objectiveCount; ++l)
        CheckCharacters(troubles, store.objectiveNames[l], false, false);
    for (int k = 0; k < store.columnCount; ++k) {
        if (problem.written[k]) {
            CheckCharacters(troubles, store.columnNames[k], true, problem.inConstraints[k]);
        }
    }
}

// The solver reads what stands before a term's first letter as its coefficient.
template <class Store>
void CheckColumnStarts(Troubles& troubles, const Converted<Store>& problem) {
    const Store& store = problem.store;
    for (int k = 0; k < store.columnCount; ++k) {
        const ShortText& name = store.columnNames[k];
        // The test for an empty name guards the [0] index.
        if (problem.written[k] && !name.empty() && !IsLetter(UpperCaseAccented(name)[0])) {
            troubles.Add("start", "COLUMN " + name +
                                      " DOES NOT BEGIN WITH A LETTER, PIVOTEER WILL READ ITS "
                                      "FIRST CHARACTERS AS ITS COEFFICIENT");
        }
    }
}

// Both tests look at the upper-case form, so no mix of cases hides a reserved word. One name can
// give both warnings, since they are of different kinds.
void CheckWords(Troubles& troubles, const ShortText& name) {
    const ShortText upper = UpperCaseAccented(name);
    if (HoldsReservedStem(upper))
        troubles.Add("stem", "NAME " + name + SolverSays(ReservedStemsMessage));
    if (IsEndWord(upper))
        troubles.Add("word", "NAME " + name + SolverSays(ReservedWordMessage(upper)));
}

template <class Store>
void CheckReservedNames(Troubles& troubles, const Converted<Store>& problem) {
    const Store& store = problem.store;
    for (int i = 0; i < store.constraintCount; ++i)
        CheckWords(troubles, store.constraintNames[i]);
    for (int l = 0; l < store.objectiveCount; ++l)
        CheckWords(troubles, store.objectiveNames[l]);
    for (int k = 0; k < store.columnCount; ++k) {
        if (problem.written[k]) CheckWords(troubles, store.columnNames[k]);
    }
}

// A row may not carry the name of a variable of an earlier row or of its own.
template <class Store>
void CheckRowsNamedLikeColumns(Troubles& troubles, const Converted<Store>& problem) {
    // known marks the columns of the earlier constraint rows. It is updated only after row i is
    // checked. For example, if X stands in row 1, then row 2 named "x" without X gives the
    // used-as-variable warning, and with X in row 2 it gives the duplicate warning.
    const Store& store = problem.store;
    const int columns = store.columnCount;
    std::array<ShortText, MpsMaxColumns> upperColumns;
    for (int k = 0; k < columns; ++k)
        upperColumns[k] = UpperCaseAccented(store.columnNames[k]);
    std::array<bool, MpsMaxColumns> known{};
    const auto check = [&](const ShortText& rowName, const auto& inRow) {
        const ShortText upper = UpperCaseAccented(rowName);
        for (int k = 0; k < columns; ++k) {
            if (upperColumns[k] != upper) continue;
            const ShortText told = "ROW " + rowName + " IS NAMED LIKE A COLUMN";
            if (inRow(k)) {
                troubles.Add("row like column", told + SolverSays(DuplicateMessage(upper)));
            } else if (known[k]) {
                troubles.Add("row like column", told + SolverSays(UsedAsVariableMessage(upper)));
            }
        }
    };
    for (int i = 0; i < store.constraintCount; ++i) {
        check(store.constraintNames[i], [&](int k) { return problem.InConstraint(i, k); });
        for (int k = 0; k < columns; ++k)
            known[k] |= problem.InConstraint(i, k);
    }
    // Objectives are checked after every constraint row, with known complete. Their own terms
    // never enter known.
    for (int l = 0; l < store.objectiveCount; ++l)
        check(store.objectiveNames[l], [&](int k) { return problem.InObjective(l, k); });
}

// The names are compared in upper case, and each objective is compared with every constraint row.
template <class Store>
void CheckObjectivesNamedLikeConstraints(Troubles& troubles, const Converted<Store>& problem) {
    const Store& store = problem.store;
    for (int l = 0; l < store.objectiveCount; ++l) {
        const ShortText upper = UpperCaseAccented(store.objectiveNames[l]);
        for (int i = 0; i < store.constraintCount; ++i) {
            if (UpperCaseAccented(store.constraintNames[i]) == upper) {
                troubles.Add("objective like constraint",
                             "OBJECTIVE " + store.objectiveNames[l] +
                                 " IS NAMED LIKE A CONSTRAINT" +
                                 SolverSays(UsedAsConstraintMessage(upper)));
            }
        }
    }
}

// The solver meets its variables in the constraint rows.
template <class Store>
void CheckFirstOccurrences(Troubles& troubles, const Converted<Store>& problem) {
    // With zeroesIncluded and any constraint row, inConstraints is true for every column, so this
    // never fires.
    const Store& store = problem.store;
    for (int l = 0; l < store.objectiveCount; ++l) {
        for (int k = 0; k < store.columnCount; ++k) {
            if (problem.InObjective(l, k) && !problem.inConstraints[k]) {
                const ShortText& name = store.columnNames[k];
                troubles.Add("first occurrence",
                             "COLUMN " + name + " IS IN NO CONSTRAINT ROW" +
                                 SolverSays(FirstOccurrenceMessage(UpperCaseAccented(name))));
            }
        }
    }
}

// The right-hand side of each constraint is always checked, but a coefficient only when its term
// is written. Only the first value that is too long is told, with its count of integer digits.
template <class Store>
void CheckNumbers(Troubles& troubles, const Converted<Store>& problem) {
    const Store& store = problem.store;
    const auto check = [&](const typename Store::NumberType& number) {
        const int digits = IntegerDigits(number);
        if (digits > MaxIntegerDigits) {
            troubles.Add("number", "A VALUE OF " + IntText(digits) + " INTEGER DIGITS" +
                                       SolverSays(IllegalValueWords));
        }
    };
    for (int i = 0; i < store.constraintCount; ++i) {
        check(store.rhs[i]);
        for (int k = 0; k < store.columnCount; ++k) {
            if (problem.InConstraint(i, k)) check(store.constraintCoefs[i][k]);
        }
    }
    for (int l = 0; l < store.objectiveCount; ++l) {
        for (int k = 0; k < store.columnCount; ++k) {
            if (problem.InObjective(l, k)) check(store.objectiveCoefs[l][k]);
        }
    }
}

// With no term the solver finds the relation right after the colon, or an
// objective without any variable.
template <class Store>
void CheckEmptyRows(Troubles& troubles, const Converted<Store>& problem) {
    // With zeroesIncluded and at least one column, no row is empty. With no columns, every row is.
    const Store& store = problem.store;
    for (int i = 0; i < store.constraintCount; ++i) {
        if (!problem.HasTerms([&](int k) { return problem.InConstraint(i, k); })) {
            troubles.Add("empty constraint", "ROW " + store.constraintNames[i] + " HAS NO TERMS" +
                                                 SolverSays(LhsMissingMessage));
        }
    }
    // An objective named like a constraint gets no entries: its own warning tells
    // why. Without constraint rows the solver stops before the objectives.
    const auto namedLikeConstraint = [&](int l) {
        for (int i = 0; i < store.constraintCount; ++i) {
            if (store.constraintNames[i] == store.objectiveNames[l]) return true;
        }
        return false;
    };
    // When there are no constraint rows, the objectives are not checked here; CheckRowCounts tells
    // of that instead.
    for (int l = 0; l < store.objectiveCount && store.constraintCount > 0; ++l) {
        if (!namedLikeConstraint(l) &&
            !problem.HasTerms([&](int k) { return problem.InObjective(l, k); })) {
            troubles.Add("empty objective", "ROW " + store.objectiveNames[l] + " HAS NO TERMS" +
                                                SolverSays(MissingVariableMessage));
        }
    }
}

// At least as many characters as the number's text: a sign, the integer
// digits and the decimals with their point.
template <class Number>
std::size_t NumberTextBound(const Number& number) {
    // For example, 3 integer digits and 2 decimals give 1 + 3 + 1 + 2 = 7, as many characters as
    // "-123.45". With 0 decimals no point is counted.
    const int decimals = Decimals(number);
    return 1 + static_cast<std::size_t>(IntegerDigits(number)) +
           (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0);
}

// True when no row can reach the joined limit: each row is taken with its
// name and colon, a sign, number and name for every column, and its relation
// and right-hand side, which is at least what its text holds.
template <class Store>
bool RowsCertainlyFit(const Store& store) {
    // For example, columns "X" and "YY" give (1+1) + (1+2) = 5. Every column is counted, written
    // or not, and a coefficient is allowed whatever its value, so the result is an upper bound.
    // False means only that a row might be too long.
    std::size_t perRow = 0;  // the columns' names and signs
    for (int k = 0; k < store.columnCount; ++k)
        perRow += 1 + store.columnNames[k].size();
    const auto fits = [&](const ShortText& name, const auto& coefs, std::size_t tail) {
        std::size_t bound = name.size() + 1 + perRow + tail;
        for (int k = 0; k < store.columnCount; ++k)
            bound += NumberTextBound(coefs[k]);
        return bound <= MaxRowLength;
    };
    for (int i = 0; i < store.constraintCount; ++i) {
        // The tail of a constraint row is one character for the relation plus its right-hand side.
        // An objective row has no tail.
        if (!fits(store.constraintNames[i], store.constraintCoefs[i],
                  1 + NumberTextBound(store.rhs[i]))) {
            return false;
        }
    }
    for (int l = 0; l < store.objectiveCount; ++l) {
        if (!fits(store.objectiveNames[l], store.objectiveCoefs[l], 0)) return false;
    }
    return true;
}

// The solver joins a row's lines without their blanks and continuation marks,
// and the joined row has a limit of its own.
template <class Store>
void CheckJoinedRows(Troubles& troubles, const Converted<Store>& problem) {
    const Store& store = problem.store;
    // Writing the text to measure it costs as much as the conversion's output.
    if (RowsCertainlyFit(store)) return;
    // The title and the comment lines come first.
    std::size_t headLines = (store.problemName.empty() ? 0 : 1) + store.commentLines.size();
    std::size_t length = 0;
    std::string name;
    WriteEquationText(store, problem.zeroesIncluded, false, [&](std::string_view line) {
        if (headLines > 0) {
            --headLines;
            return;
        }
        // The name comes from a row's first line, up to its colon. On a line with no colon, find
        // gives npos and the whole line is taken.
        if (name.empty()) name.assign(line.substr(0, line.find(':')));
        // A line ending in " &" goes on to the next line. Its '&' is taken off the count, and
        // every other character counts unless IsDropped drops it. For example, two lines keeping
        // 150 and 120 characters give a row of 270.
        const bool continues = line.size() >= 2 && line.substr(line.size() - 2) == " &";
        length += static_cast<std::size_t>(std::count_if(line.begin(), line.end(),
                                                         [](char c) { return !IsDropped(c); })) -
                  (continues ? 1 : 0);
        if (continues) return;
        // At the row's last line the joined length is judged, and the length and name are reset
        // for the next row.
        if (length > MaxRowLength) {
            troubles.Add("joined row", "ROW " + name + " TAKES " + IntText(length) +
                                           " CHARACTERS JOINED" + SolverSays(CombinedRowMessage()));
        }
        length = 0;
        name.clear();
    });
}

template <class Store>
void CheckRowCounts(Troubles& troubles, const Converted<Store>& problem) {
    const Store& store = problem.store;
    // The store holds one N row more than the format allows, so this count can reach MaxObjectives
    // + 1.
    if (store.objectiveCount > MaxObjectives) {
        troubles.Add("objectives", IntText(store.objectiveCount) + " N ROWS" +
                                       SolverSays(TooManyObjectivesMessage()));
    }
    // The missing objectives are told only when constraint rows exist. Without them the solver
    // stops before the objectives.
    if (store.constraintCount == 0) {
        troubles.Add("no constraints", "NO CONSTRAINT ROWS" + SolverSays(NoConstraintsMessage));
    } else if (store.objectiveCount == 0) {
        troubles.Add("no objectives", "NO N ROWS" + SolverSays(NoObjectivesMessage));
    }
}

// The entries are listed in the order of their warnings, because Troubles keeps the order in which
// the kinds first arrive.
template <class Store>
using Check = void (*)(Troubles&, const Converted<Store>&);

// In the order their warnings are written.
template <class Store>
constexpr std::array<Check<Store>, 10> Checks = {
    CheckNameCharacters<Store>,
    CheckColumnStarts<Store>,
    CheckReservedNames<Store>,
    CheckRowsNamedLikeColumns<Store>,
    CheckObjectivesNamedLikeConstraints<Store>,
    CheckFirstOccurrences<Store>,
    CheckNumbers<Store>,
    CheckEmptyRows<Store>,
    CheckJoinedRows<Store>,
    CheckRowCounts<Store>,
};

}  // namespace

// Builds the written view once, runs every check in the order of Checks, and returns the lines.
// The result is empty when no check finds anything.
template <class Store>
std::vector<std::string> SolverTroubles(const Store& store, bool zeroesIncluded) {
    Troubles troubles;
    const Converted<Store> problem(store, zeroesIncluded);
    for (const Check<Store> check : Checks<Store>)
        check(troubles, problem);
    return troubles.Lines();
}

// These explicit instantiations let the template's definitions stay in this file for both kinds of
// store.
template std::vector<std::string> SolverTroubles(const MpsStore&, bool);
template std::vector<std::string> SolverTroubles(const ExactMpsStore&, bool);

}  // namespace pv
