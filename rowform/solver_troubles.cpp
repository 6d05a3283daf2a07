// Checks of the converted names and rows against the equation format's rules.
#include "rowform/solver_troubles.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "rowform/equation_writer.h"

namespace pv {

namespace {

constexpr int SolverMaxObjectives = 10;
constexpr int SolverMaxIntegerDigits = 38;
constexpr std::size_t SolverMaxJoinedRow = 4095;

bool IsLetter(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == 143 || c == 142 || c == 153 ||
           c == 134 || c == 132 || c == 148;
}
bool IsDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}
bool IsRelation(unsigned char c) {
    return c == '<' || c == '=' || c == '>';
}
bool InRowSet(unsigned char c) {
    return IsLetter(c) || IsDigit(c) || c == '.' || c == '+' || c == '-' || c == ':' ||
           IsRelation(c);
}

struct Finding {
    std::string kind;  // which kind of trouble
    std::string text;  // the warning line
};

class Troubles {
  public:
    // Only the first offender of each kind is told.
    void Add(std::string_view kind, std::string text) {
        for (const auto& finding : findings_) {
            if (finding.kind == kind) return;
        }
        findings_.push_back({std::string(kind), "WARNING: " + ScreenText(text)});
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const auto& finding : findings_)
            lines.push_back(finding.text);
        return lines;
    }

  private:
    std::vector<Finding> findings_;
};

enum class Role { ConstraintRow, ObjectiveRow, Column };

// A character that the solver refuses, or reads as part of the row's syntax.
void CheckCharacters(Troubles& troubles, const ShortText& name, Role role, bool inConstraintRow) {
    for (unsigned char c : name) {
        const bool plainNamePart = IsLetter(c) || IsDigit(c) || c == '.';
        const bool rowNamePart = c == '+' || c == '-';
        if (plainNamePart || (role != Role::Column && rowNamePart)) continue;
        const std::string shown = c <= ' ' ? "CHARACTER " + std::to_string(c)
                                           : "\"" + std::string(1, static_cast<char>(c)) + "\"";
        std::string says;
        if (c <= ' ') {
            says = "PIVOTEER WILL LEAVE IT OUT OF THE NAME";
        } else if (c == '!') {
            says = "PIVOTEER WILL READ THE REST OF THE LINE AS A COMMENT";
        } else if (c == '&') {
            says = "PIVOTEER WILL SAY MISPLACED CONTINUATION MARK (& or *)";
        } else if (!InRowSet(c) || (IsRelation(c) && !inConstraintRow)) {
            says = "PIVOTEER WILL SAY ILLEGAL CHARACTER " + std::string(1, static_cast<char>(c));
        } else if (c == ':') {
            says = "PIVOTEER WILL SAY USE ONE COLON (:)";
        } else if (IsRelation(c)) {
            says = "PIVOTEER WILL SAY USE < OR = OR >";
        } else {
            says = "PIVOTEER WILL READ IT AS TWO TERMS";
        }
        troubles.Add("character", "NAME " + name + " HOLDS " + shown + ", " + says);
        return;
    }
}

void CheckWords(Troubles& troubles, const ShortText& name) {
    const ShortText upper = UpperCaseAccented(name);
    for (std::string_view stem : {"EXTRA", "SLACK", "READY"}) {
        if (upper.find(stem) != ShortText::npos) {
            troubles.Add("stem", "NAME " + name +
                                     ", PIVOTEER WILL SAY Strings EXTRA, SLACK, and READY are "
                                     "reserved");
        }
    }
    if (upper == "END" || upper == "LOPPU") {
        troubles.Add("word",
                     "NAME " + name + ", PIVOTEER WILL SAY String " + upper + " is reserved");
    }
}

// The solver joins a row's lines without their blanks and continuation marks,
// and the joined row has a limit of its own.
void CheckJoinedRows(Troubles& troubles, const MpsStore& store, bool zeroesIncluded) {
    bool title = !store.problemName.empty();
    std::size_t length = 0;
    std::string name;
    WriteEquationText(store, zeroesIncluded, false, [&](std::string_view line) {
        if (title) {
            title = false;
            return;
        }
        if (name.empty()) name.assign(line.substr(0, line.find(':')));
        const bool continues = line.size() >= 2 && line.substr(line.size() - 2) == " &";
        length += static_cast<std::size_t>(
                      std::count_if(line.begin(), line.end(),
                                    [](char c) { return static_cast<unsigned char>(c) > ' '; })) -
                  (continues ? 1 : 0);
        if (continues) return;
        if (length > SolverMaxJoinedRow) {
            troubles.Add("joined row", "ROW " + name + " TAKES " + std::to_string(length) +
                                           " CHARACTERS JOINED, PIVOTEER WILL SAY THE COMBINED "
                                           "ROW EXCEEDS 4095 CHARACTERS");
        }
        length = 0;
        name.clear();
    });
}

}  // namespace

std::vector<std::string> SolverTroubles(const MpsStore& store, bool zeroesIncluded) {
    Troubles troubles;
    const int columns = store.columnCount;
    const auto inConstraint = [&](int i, int k) {
        return zeroesIncluded || !store.constraintCoefs[i][k].zero;
    };
    const auto inObjective = [&](int l, int k) {
        return zeroesIncluded || !store.objectiveCoefs[l][k].zero;
    };
    std::array<bool, MpsMaxColumns> inConstraints{}, written{};
    for (int k = 0; k < columns; ++k) {
        for (int i = 0; i < store.constraintCount; ++i)
            inConstraints[k] |= inConstraint(i, k);
        written[k] = inConstraints[k];
        for (int l = 0; l < store.objectiveCount; ++l)
            written[k] |= inObjective(l, k);
    }

    for (int i = 0; i < store.constraintCount; ++i) {
        CheckCharacters(troubles, store.constraintNames[i], Role::ConstraintRow, true);
    }
    for (int l = 0; l < store.objectiveCount; ++l) {
        CheckCharacters(troubles, store.objectiveNames[l], Role::ObjectiveRow, false);
    }
    for (int k = 0; k < columns; ++k) {
        if (written[k]) {
            CheckCharacters(troubles, store.columnNames[k], Role::Column, inConstraints[k]);
        }
    }

    for (int k = 0; k < columns; ++k) {
        const ShortText& name = store.columnNames[k];
        if (written[k] && !name.empty() && !IsLetter(static_cast<unsigned char>(name[0]))) {
            troubles.Add("start", "COLUMN " + name +
                                      " DOES NOT BEGIN WITH A LETTER, PIVOTEER WILL READ ITS "
                                      "FIRST CHARACTERS AS ITS COEFFICIENT");
        }
    }

    for (int i = 0; i < store.constraintCount; ++i)
        CheckWords(troubles, store.constraintNames[i]);
    for (int l = 0; l < store.objectiveCount; ++l)
        CheckWords(troubles, store.objectiveNames[l]);
    for (int k = 0; k < columns; ++k) {
        if (written[k]) CheckWords(troubles, store.columnNames[k]);
    }

    // A row may not carry the name of a variable of an earlier row or of its own.
    std::array<ShortText, MpsMaxColumns> upperColumns;
    for (int k = 0; k < columns; ++k)
        upperColumns[k] = UpperCaseAccented(store.columnNames[k]);
    std::array<bool, MpsMaxColumns> known{};
    const auto rowNamedLikeColumn = [&](const ShortText& rowName, const auto& inRow) {
        const ShortText upper = UpperCaseAccented(rowName);
        for (int k = 0; k < columns; ++k) {
            if (upperColumns[k] != upper) continue;
            if (inRow(k)) {
                troubles.Add("row like column", "ROW " + rowName +
                                                    " IS NAMED LIKE A COLUMN, PIVOTEER WILL SAY "
                                                    "DUPLICATE " +
                                                    upper);
            } else if (known[k]) {
                troubles.Add("row like column", "ROW " + rowName +
                                                    " IS NAMED LIKE A COLUMN, PIVOTEER WILL SAY " +
                                                    upper + " USED PREVIOUSLY AS VARIABLE NAME");
            }
        }
    };
    for (int i = 0; i < store.constraintCount; ++i) {
        rowNamedLikeColumn(store.constraintNames[i], [&](int k) { return inConstraint(i, k); });
        for (int k = 0; k < columns; ++k)
            known[k] |= inConstraint(i, k);
    }
    for (int l = 0; l < store.objectiveCount; ++l) {
        rowNamedLikeColumn(store.objectiveNames[l], [&](int k) { return inObjective(l, k); });
    }

    for (int l = 0; l < store.objectiveCount; ++l) {
        const ShortText upper = UpperCaseAccented(store.objectiveNames[l]);
        for (int i = 0; i < store.constraintCount; ++i) {
            if (UpperCaseAccented(store.constraintNames[i]) == upper) {
                troubles.Add("objective like constraint",
                             "OBJECTIVE " + store.objectiveNames[l] +
                                 " IS NAMED LIKE A CONSTRAINT, PIVOTEER WILL SAY " + upper +
                                 " USED PREVIOUSLY AS CONSTRAINT NAME");
            }
        }
    }

    for (int l = 0; l < store.objectiveCount; ++l) {
        for (int k = 0; k < columns; ++k) {
            if (inObjective(l, k) && !inConstraints[k]) {
                troubles.Add("first occurrence",
                             "COLUMN " + store.columnNames[k] +
                                 " IS IN NO CONSTRAINT ROW, PIVOTEER WILL SAY FIRST OCCURRENCE "
                                 "OF " +
                                 UpperCaseAccented(store.columnNames[k]));
            }
        }
    }

    const auto checkNumber = [&](const MpsNumber& number) {
        if (IntegerDigits(number) > SolverMaxIntegerDigits) {
            troubles.Add("number", "A VALUE OF " + std::to_string(IntegerDigits(number)) +
                                       " INTEGER DIGITS, PIVOTEER WILL SAY ILLEGAL REAL VALUE");
        }
    };
    for (int i = 0; i < store.constraintCount; ++i) {
        checkNumber(store.rhs[i]);
        for (int k = 0; k < columns; ++k) {
            if (inConstraint(i, k)) checkNumber(store.constraintCoefs[i][k]);
        }
    }
    for (int l = 0; l < store.objectiveCount; ++l) {
        for (int k = 0; k < columns; ++k) {
            if (inObjective(l, k)) checkNumber(store.objectiveCoefs[l][k]);
        }
    }

    // With no term the solver finds the relation right after the colon, or an
    // objective without any variable.
    const auto hasTerms = [&](const auto& inRow) {
        for (int k = 0; k < columns; ++k) {
            if (inRow(k)) return true;
        }
        return false;
    };
    for (int i = 0; i < store.constraintCount; ++i) {
        if (!hasTerms([&](int k) { return inConstraint(i, k); })) {
            troubles.Add("empty constraint", "ROW " + store.constraintNames[i] +
                                                 " HAS NO TERMS, PIVOTEER WILL SAY LEFT-HAND "
                                                 "SIDE MISSING");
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
    for (int l = 0; l < store.objectiveCount && store.constraintCount > 0; ++l) {
        if (!namedLikeConstraint(l) && !hasTerms([&](int k) { return inObjective(l, k); })) {
            troubles.Add("empty objective", "ROW " + store.objectiveNames[l] +
                                                " HAS NO TERMS, PIVOTEER WILL SAY MISSING "
                                                "VARIABLE NAME");
        }
    }
    CheckJoinedRows(troubles, store, zeroesIncluded);

    if (store.objectiveCount > SolverMaxObjectives) {
        troubles.Add("objectives", std::to_string(store.objectiveCount) +
                                       " N ROWS, PIVOTEER WILL SAY OUT OF MEMORY: OVER 10 "
                                       "OBJECTIVES");
    }
    if (store.constraintCount == 0) {
        troubles.Add("no constraints", "NO CONSTRAINT ROWS, PIVOTEER WILL SAY NO CONSTRAINTS");
    } else if (store.objectiveCount == 0) {
        troubles.Add("no objectives", "NO N ROWS, PIVOTEER WILL SAY NO OBJECTIVES");
    }
    return troubles.Lines();
}

}  // namespace pv
