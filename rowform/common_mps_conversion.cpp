// Turning what /m read into rows and columns of the equation format.
#include "rowform/common_mps_conversion.h"

#include <algorithm>
#include <set>

#include "format/equation_format.h"

namespace pv {

namespace {

const Decimal& One() {
    static const Decimal one = *Decimal::Read("1");
    return one;
}

// Where a written row comes from.
enum class RowOrigin { Row, Range, LowerBound, UpperBound, FixedBound };

struct RowSource {
    RowOrigin origin = RowOrigin::Row;
    int from = 0;  // the row of a range, the column of a bound
};

// One line a kind, naming the first case; the count of the others follows.
class Warnings {
  public:
    // Only the first call of a kind keeps its case and text; each later call of that kind just
    // counts. For example, three renames give one line naming the first, with " (AND 2 MORE)".
    void Add(std::string_view kind, const ShortText& first, std::string_view text) {
        for (Kind& known : kinds_) {
            if (known.kind == kind) {
                ++known.more;
                return;
            }
        }
        kinds_.push_back({std::string(kind), first, std::string(text), 0});
    }
    // Lines come in the order each kind was first added. A text with no "@" is written as it
    // stands, so its first case and count are not shown.
    void AppendLines(std::vector<std::string>& lines) const {
        for (const Kind& known : kinds_) {
            std::string line = known.text;
            const std::size_t mark = line.find('@');
            if (mark != std::string::npos) {
                ShortText named = known.first;
                if (known.more > 0) named += " (AND " + IntText(known.more) + " MORE)";
                line.replace(mark, 1, named);
            }
            lines.push_back("WARNING: " + ScreenText(line));
        }
    }

  private:
    struct Kind {
        std::string kind;
        ShortText first;
        std::string text;  // "@" stands for the first case
        int more;
    };
    std::vector<Kind> kinds_;
};

// Names as the equation format takes them: capitals, at most NameLength
// characters, a letter first, then letters, digits and points, no reserved
// stem or end word, and no name twice (in capitals) among rows and columns.
class Namer {
  public:
    // Checks form only, not whether the name is still free. Keep adds that check.
    static bool Takes(const ShortText& upper) {
        if (upper.empty() || upper.size() > static_cast<std::size_t>(NameLength)) return false;
        if (!IsLetter(upper[0])) return false;
        const bool characters = std::all_of(upper.begin(), upper.end(), [](char c) {
            return IsLetter(c) || IsDigit(c) || c == '.';
        });
        return characters && !HoldsReservedStem(upper) && !IsEndWord(upper);
    }

    // The name in capitals when the format takes it and it is still free; empty otherwise.
    ShortText Keep(std::string_view name) {
        const ShortText upper = UpperCaseAccented(name);
        // A name is recorded as used only when the format takes it, so a refused name never blocks
        // a generated one.
        return Takes(upper) && used_.insert(upper).second ? upper : ShortText();
    }

    // `base` with `suffix` when that is a name to keep, else `stem` with it.
    ShortText Derive(const ShortText& base, std::string_view suffix, const ShortText& stem) {
        // The suffix can push a name past NameLength or make it clash. For example, "X" with "P"
        // gives "XP"; when that fails, "C.4P" is made unique instead.
        const ShortText derived = Keep(base + ShortText(suffix));
        return derived.empty() ? Unique(stem + ShortText(suffix)) : derived;
    }

    // The stem, or the stem with ".1", ".2", ... when it is taken.
    ShortText Unique(const ShortText& stem) {
        // The stem is tried first, then ".1", ".2", and so on. For example, with "R.3" taken the
        // result is "R.3.1". The format rules are not checked here, only uniqueness.
        for (int j = 0;; ++j) {
            const ShortText name = j == 0 ? stem : stem + "." + IntText(j);
            if (used_.insert(name).second) return name;
        }
    }

  private:
    std::set<ShortText> used_;
};

// Generated names tell where the row or column stood in the MPS text.
ShortText RowStem(int i) {
    // Positions count from 1, so read row 0 is named "R.1".
    return "R." + IntText(i + 1);
}
ShortText ColumnStem(int k) {
    return "C." + IntText(k + 1);
}

class Converter {
  public:
    Converter(ExactMpsStore& store, const CommonMpsModel& model, bool zeroesIncluded)
        : store_(store), model_(model), zeroesIncluded_(zeroesIncluded) {}

    // The steps depend on their order. Empty rows are marked before range rows copy that mark.
    // Columns are split before bound rows are written, so those rows get the negative part's -1.
    // Rows are dropped before the objective columns are shown in row 0. Names are set before the
    // head's comment lines use them.
    std::vector<std::string> Run() {
        // These counts keep the sizes as read; the steps below append rows and columns to the
        // store past them.
        readRows_ = store_.constraintCount;
        readColumns_ = store_.columnCount;
        // A copy is needed because Name overwrites the store's names, while warnings and renames
        // must still cite the read ones.
        std::copy_n(store_.constraintNames.begin(), readRows_, readRowNames_.begin());
        std::copy_n(store_.columnNames.begin(), readColumns_, readColumnNames_.begin());
        readObjective_ = store_.objectiveCount > 0 ? store_.objectiveNames[0] : ShortText();

        FindEmptyRows();
        SplitColumns();
        AddRangeRows();
        AddBoundRows();
        DropRows();
        ShowObjectiveColumns();
        Name();
        WriteHead();
        return ConsoleLines();
    }

  private:
    bool HasEntries(int i) const {
        for (int k = 0; k < readColumns_; ++k) {
            if (!store_.constraintCoefs[i][k].IsZero()) return true;
        }
        return false;
    }

    // The row's left side is 0 here. An L row holds when 0 <= rhs and a G row when 0 >= rhs; any
    // other type holds only at rhs 0. For example, an L row with rhs -3 fails.
    static bool Holds(char type, const Decimal& rhs) {
        if (type == 'L') return !rhs.IsNegative();
        if (type == 'G') return rhs.IsNegative() || rhs.IsZero();
        return rhs.IsZero();
    }

    // A row with no entries is 0 on its left: held by its right-hand side and
    // range, or not.
    bool HoldsAtZero(int i) const {
        // For a ranged row, both its ranged type and its second row, if it has one, must hold at
        // 0.
        if (!model_.hasRange[i]) return Holds(store_.rowTypes[i], store_.rhs[i]);
        return Holds(model_.rangedType[i], store_.rhs[i]) &&
               (model_.secondType[i] == 0 || Holds(model_.secondType[i], model_.secondRhs[i]));
    }

    // Empty rows that hold are left out; one that cannot hold keeps a term
    // with 0, so that the solver reads it and finds no feasible solution.
    void FindEmptyRows() {
        for (int i = 0; i < readRows_; ++i) {
            if (HasEntries(i)) continue;
            if (HoldsAtZero(i)) {
                dropped_[i] = true;
                warnings_.Add("empty row held", readRowNames_[i],
                              "ROW @ HAS NO ENTRIES AND HOLDS AT ZERO, LEFT OUT");
            } else {
                // With no columns at all, no zero term can be kept, and the row is only warned
                // about.
                if (readColumns_ > 0) store_.zeroTerms[i][0] = true;
                warnings_.Add("empty row failing", readRowNames_[i],
                              "ROW @ HAS NO ENTRIES AND CANNOT HOLD, PIVOTEER WILL FIND NO "
                              "FEASIBLE SOLUTION");
            }
        }
    }

    // A column that may be negative gets its negative part: a column with
    // every coefficient negated.
    void SplitColumns() {
        // A value of -1 marks a column that is not split.
        negativePart_.fill(-1);
        for (int k = 0; k < readColumns_; ++k) {
            if (!RowsForBounds(model_.bounds[k]).split) continue;
            // The negative part is appended after all columns read. Column k itself becomes the
            // positive part.
            const int n = store_.columnCount++;
            negativePart_[k] = n;
            for (int i = 0; i < readRows_; ++i)
                store_.constraintCoefs[i][n] = store_.constraintCoefs[i][k].Negated();
            // The objective coefficient is negated too, so XP - XN contributes the same as the
            // original variable.
            store_.objectiveCoefs[0][n] = store_.objectiveCoefs[0][k].Negated();
            warnings_.Add("split", readColumnNames_[k],
                          "VARIABLE @ MAY BE NEGATIVE, WRITTEN AS A DIFFERENCE OF TWO (SEE THE "
                          "TOP OF THE EQUATION TEXT)");
        }
    }

    int AppendRow(RowSource source, char type, const Decimal& rhs) {
        const int r = store_.constraintCount++;
        source_[r] = source;
        store_.rowTypes[r] = type;
        store_.rhs[r] = rhs;
        return r;
    }

    void AddRangeRows() {
        for (int i = 0; i < readRows_; ++i) {
            // Every read row gets its source, ranged or not; Name relies on this later.
            source_[i] = {RowOrigin::Row, i};
            if (!model_.hasRange[i]) continue;
            // The read type gives way to the one the range computed. For example, an E row with a
            // negative range becomes L, and its second row is G.
            store_.rowTypes[i] = model_.rangedType[i];
            // A second type of 0 means the range needs no second row, as for an E row whose range
            // is zero.
            if (model_.secondType[i] == 0) continue;
            const int r =
                AppendRow({RowOrigin::Range, i}, model_.secondType[i], model_.secondRhs[i]);
            // The second row has the read row's left side, with the other relation and the shifted
            // right-hand side.
            store_.constraintCoefs[r] = store_.constraintCoefs[i];
            store_.zeroTerms[r] = store_.zeroTerms[i];
            // Copying the mark means a range row survives only when its read row does.
            dropped_[r] = dropped_[i];
        }
    }

    void AddBoundRow(RowOrigin origin, int k, char type, const Decimal& value) {
        const int r = AppendRow({origin, k}, type, value);
        store_.constraintCoefs[r][k] = One();
        // For a split column the bound applies to XP - XN. For example, a lower bound of -5 gives
        // XP - XN >= -5.
        if (negativePart_[k] >= 0) store_.constraintCoefs[r][negativePart_[k]] = One().Negated();
    }

    void AddBoundRows() {
        for (int k = 0; k < readColumns_; ++k) {
            const ColumnBounds& bounds = model_.bounds[k];
            const BoundRows rows = RowsForBounds(bounds);
            // The rows of one column stand together: fixed, then lower, then upper. RowsForBounds
            // never asks for a fixed row together with the other two.
            if (rows.fixedRow) AddBoundRow(RowOrigin::FixedBound, k, 'E', bounds.lower);
            if (rows.lowerRow) AddBoundRow(RowOrigin::LowerBound, k, 'G', bounds.lower);
            if (rows.upperRow) AddBoundRow(RowOrigin::UpperBound, k, 'L', bounds.upper);
        }
    }

    // Kept rows are moved down in place, so their order is unchanged.
    void DropRows() {
        int kept = 0;
        for (int r = 0; r < store_.constraintCount; ++r) {
            if (dropped_[r]) continue;
            if (kept != r) {
                store_.rowTypes[kept] = store_.rowTypes[r];
                store_.rhs[kept] = store_.rhs[r];
                store_.constraintCoefs[kept] = store_.constraintCoefs[r];
                store_.zeroTerms[kept] = store_.zeroTerms[r];
                source_[kept] = source_[r];
            }
            ++kept;
        }
        // The slots freed at the end are cleared so that no stale entries remain beyond the new
        // count.
        for (int r = kept; r < store_.constraintCount; ++r) {
            store_.constraintCoefs[r].fill(Decimal());
            store_.zeroTerms[r].reset();
        }
        store_.constraintCount = kept;
    }

    // An objective needs a term: one without keeps the first column with 0.
    // The solver meets its variables in the constraint rows: a variable of the
    // objective alone shows in the first row with 0.
    void ShowObjectiveColumns() {
        // The first check returns early when the zeroes are included.
        if (store_.objectiveCount == 0 || store_.columnCount == 0 || zeroesIncluded_) return;
        bool hasTerms = false;
        for (int k = 0; k < store_.columnCount && !hasTerms; ++k)
            hasTerms = !store_.objectiveCoefs[0][k].IsZero();
        if (!hasTerms) store_.objectiveZeroTerms[0][0] = true;
        if (store_.constraintCount == 0) return;
        // This runs after DropRows, so row 0 is a row that is actually written.
        for (int k = 0; k < store_.columnCount; ++k) {
            if (!store_.InObjective(0, k, false)) continue;
            bool inConstraint = false;
            for (int i = 0; i < store_.constraintCount && !inConstraint; ++i)
                inConstraint = store_.InConstraint(i, k, false);
            if (!inConstraint) store_.zeroTerms[0][k] = true;
        }
    }

    void ListRename(const ShortText& name, const ShortText& original) {
        renames_.push_back({name, original});
        warnings_.Add("names", original,
                      "NAME @ REPLACED, THE NEW NAMES ARE LISTED AT THE TOP OF THE EQUATION TEXT");
    }

    // Every original name in capitals where the format takes it, first come
    // first served; then generated and derived names for the rest.
    void Name() {
        const int rows = store_.constraintCount;
        // Names are indexed by written row, after DropRows. Rows that are not of origin Row stay
        // empty until the last pass.
        std::array<ShortText, MpsMaxConstraints> rowNames;
        // Originals are claimed in a fixed order: the objective first, then read rows in written
        // order, then columns. So a row named like the objective is the one that gets replaced.
        ShortText objective = store_.objectiveCount > 0 ? namer_.Keep(readObjective_) : "";
        for (int r = 0; r < rows; ++r) {
            if (source_[r].origin == RowOrigin::Row) {
                rowNames[r] = namer_.Keep(readRowNames_[source_[r].from]);
            }
        }
        std::array<ShortText, MpsMaxColumns> columnNames;
        for (int k = 0; k < readColumns_; ++k)
            columnNames[k] = namer_.Keep(readColumnNames_[k]);

        // A generated name is made only after every original has had its chance, so it cannot take
        // a name that an original could have kept.
        if (store_.objectiveCount > 0 && objective.empty()) {
            objective = namer_.Unique("OBJ");
            ListRename(objective, readObjective_);
        }
        for (int r = 0; r < rows; ++r) {
            if (source_[r].origin != RowOrigin::Row || !rowNames[r].empty()) continue;
            rowNames[r] = namer_.Unique(RowStem(source_[r].from));
            ListRename(rowNames[r], readRowNames_[source_[r].from]);
        }
        for (int k = 0; k < readColumns_; ++k) {
            if (!columnNames[k].empty()) continue;
            columnNames[k] = namer_.Unique(ColumnStem(k));
            ListRename(columnNames[k], readColumnNames_[k]);
        }
        // A split column's name stays for the original; its parts are XP and XN.
        std::array<ShortText, MpsMaxColumns> baseNames = columnNames;
        for (int k = 0; k < readColumns_; ++k) {
            const int n = negativePart_[k];
            if (n < 0) continue;
            // For example, a split column "X" gives "XP" and "XN", noted in the head as "X = XP -
            // XN".
            columnNames[k] = namer_.Derive(baseNames[k], "P", ColumnStem(k));
            columnNames[n] = namer_.Derive(baseNames[k], "N", ColumnStem(k));
            splits_.push_back({baseNames[k], columnNames[k], columnNames[n]});
        }
        for (int r = 0; r < rows; ++r) {
            const RowSource& source = source_[r];
            switch (source.origin) {
                case RowOrigin::Row:
                    break;
                case RowOrigin::Range:
                    // The range row takes the name its read row ended with, plus ".R". For
                    // example, "SUPPLY" gives "SUPPLY.R".
                    rowNames[r] = namer_.Derive(RangedName(rowNames, source.from), ".R",
                                                RowStem(source.from));
                    break;
                case RowOrigin::LowerBound:
                    // Bound rows are named after the column's name, not its split parts. For
                    // example, "X.LO", or "C.2.LO" when that name fails.
                    rowNames[r] =
                        namer_.Derive(baseNames[source.from], ".LO", ColumnStem(source.from));
                    break;
                case RowOrigin::UpperBound:
                    rowNames[r] =
                        namer_.Derive(baseNames[source.from], ".UP", ColumnStem(source.from));
                    break;
                case RowOrigin::FixedBound:
                    rowNames[r] =
                        namer_.Derive(baseNames[source.from], ".FX", ColumnStem(source.from));
                    break;
            }
        }
        for (int r = 0; r < rows; ++r)
            store_.constraintNames[r] = rowNames[r];
        // This loop goes up to columnCount, so the negative parts appended by SplitColumns are
        // named too.
        for (int k = 0; k < store_.columnCount; ++k)
            store_.columnNames[k] = columnNames[k];
        if (store_.objectiveCount > 0) store_.objectiveNames[0] = objective;
    }

    // The written name of the row that read row `from` became.
    ShortText RangedName(const std::array<ShortText, MpsMaxConstraints>& rowNames, int from) const {
        // The first written row that came from read row `from` is returned.
        for (int r = 0; r < store_.constraintCount; ++r) {
            if (source_[r].origin == RowOrigin::Row && source_[r].from == from) return rowNames[r];
        }
        return {};
    }

    // Comment lines of at most MaxLineLength characters; a long text goes on
    // to further lines below its start.
    void Comment(std::string_view lead, std::string_view text) {
        // Every continuation line starts with "!" and blanks as wide as the lead, so wrapped text
        // stands under its start. An empty text still gives one line holding the lead.
        ShortText line = "!" + ShortText(lead);
        const std::size_t indent = line.size();
        for (;;) {
            // Each line takes as much of the text as fits after what it already holds.
            const std::size_t room = MaxLineLength - line.size();
            line.append(text.substr(0, room));
            store_.commentLines.push_back(line);
            if (text.size() <= room) return;
            text.remove_prefix(room);
            line.assign(indent, ' ');
            line[0] = '!';
        }
    }

    void WriteHead() {
        const ShortText direction =
            model_.sense == ObjectiveSense::Maximize ? "MAXIMIZE" : "MINIMIZE";
        // The title keeps its direction however long the problem's name is.
        const std::size_t room = MaxLineLength - TitleMark.size() - direction.size() - 3;
        ShortText title = store_.problemName.substr(0, room);
        // Without a NAME text the title is just the direction. For example, "DIET" gives "DIET -
        // MINIMIZE".
        store_.problemName = title.empty() ? direction : title + " - " + direction;

        if (!renames_.empty()) {
            Comment(" ", "Names the equation format does not take, and the names used for them:");
            for (const auto& [name, original] : renames_)
                Comment("   " + PadRight(name, NameLength) + " = ", original);
        }
        if (!splits_.empty()) {
            Comment(" ", "Variables that may be negative are each written as two that may not:");
            Comment(" ", "the report gives XP and XN, and the variable's value is XP - XN.");
            for (const Split& split : splits_) {
                Comment("   ", split.original + " = " + split.positive + " - " + split.negative);
            }
        }
        // The constant appears both as a comment in the file and as a warning on the console.
        if (model_.hasConstant && store_.objectiveCount > 0) {
            Comment(" ", "The objective " + store_.objectiveNames[0] +
                             " has a constant term, its right-hand side in the MPS text, left "
                             "out: " +
                             model_.constant.Text());
            warnings_.Add("constant", readObjective_,
                          "RIGHT-HAND SIDE " + model_.constant.Text() +
                              " OF THE OBJECTIVE @ IS A CONSTANT TERM, LEFT OUT");
        }
        if (model_.integersDropped) {
            Comment(" ", "Integer variables of the MPS text are read as continuous ones.");
            warnings_.Add("integers", "", "INTEGER VARIABLES ARE READ AS CONTINUOUS ONES");
        }
        // Each free row adds to one warning kind, so only the first is named, with a count of the
        // others.
        for (int f = 0; f < model_.freeRowCount; ++f) {
            warnings_.Add("free rows", model_.freeRows[f],
                          "FREE ROW @ LEFT OUT: ONLY THE FIRST N ROW IS THE OBJECTIVE");
        }
    }

    std::vector<std::string> ConsoleLines() const {
        std::vector<std::string> lines;
        if (store_.objectiveCount > 0) {
            const bool maximize = model_.sense == ObjectiveSense::Maximize;
            // The direction comes first because it is the answer to the solver's question about
            // maximizing.
            lines.push_back(ScreenText("THE OBJECTIVE " + store_.objectiveNames[0] + " IS TO BE " +
                                       (maximize ? "MAXIMIZED: ANSWER Y" : "MINIMIZED: ANSWER N") +
                                       " WHEN PIVOTEER ASKS MAXIMIZE"));
        }
        warnings_.AppendLines(lines);
        return lines;
    }

    struct Split {
        ShortText original;
        ShortText positive;
        ShortText negative;
    };

    ExactMpsStore& store_;
    const CommonMpsModel& model_;
    // When this is true, ShowObjectiveColumns adds no zero terms.
    const bool zeroesIncluded_;
    int readRows_ = 0;
    int readColumns_ = 0;
    // These hold the names as read, indexed by read row and column.
    std::array<ShortText, MpsMaxConstraints> readRowNames_;
    std::array<ShortText, MpsMaxColumns> readColumnNames_;
    ShortText readObjective_;
    // This is indexed by written row. Its values stay valid through DropRows because they are
    // moved along with their rows.
    std::array<RowSource, MpsMaxConstraints> source_{};
    // This is indexed by row before DropRows compacts the rows.
    std::array<bool, MpsMaxConstraints> dropped_{};
    std::array<int, MpsMaxColumns> negativePart_{};
    Namer namer_;
    // Each pair holds the name used and the name it replaced, in the order they were assigned.
    std::vector<std::pair<ShortText, ShortText>> renames_;
    std::vector<Split> splits_;
    Warnings warnings_;
};

}  // namespace

// A fresh Converter is made for each call. It holds references, so the store and the model must
// outlive this call.
std::vector<std::string> ConvertCommonMps(ExactMpsStore& store, const CommonMpsModel& model,
                                          bool zeroesIncluded) {
    return Converter(store, model, zeroesIncluded).Run();
}

}  // namespace pv
