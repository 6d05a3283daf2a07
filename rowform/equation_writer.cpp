// The equation text of a converted problem: row layout, terms, continuation
// lines and the two END lines.
#include "rowform/equation_writer.h"

#include <string>

namespace pv {

namespace {

constexpr std::string_view Continuation = " &";

// Builds the lines of one row; a row goes on to a new line with " &" and an
// indent that puts the continued terms below the first one.
class RowLines {
  public:
    RowLines(const LineSink& sink, std::string& line) : sink_(sink), line_(line) {}

    void Start(std::string_view name) {
        indent_ = name.size() + 1;
        termsOnLine_ = 0;
        line_.assign(name);
        line_.append(": ");
        lineStart_ = line_.size();
    }

    bool Fits(std::size_t length) const { return line_.size() + length <= MaxLineLength; }

    void Continue() {
        line_.append(Continuation);
        sink_(line_);
        line_.assign(indent_, ' ');
        lineStart_ = line_.size();
        termsOnLine_ = 0;
    }

    int TermsOnLine() const { return termsOnLine_; }
    void CountTerm() { ++termsOnLine_; }

    // Appends a piece, leaving room for `reserve` more characters. A piece too
    // long for any line is cut: the solver joins continued lines without blanks.
    void Append(std::string_view piece, std::size_t reserve) {
        while (!Fits(piece.size() + reserve)) {
            if (line_.size() > lineStart_) {
                Continue();
                continue;
            }
            const std::size_t room = MaxLineLength - Continuation.size() - line_.size();
            line_.append(piece.substr(0, room));
            piece.remove_prefix(room);
            Continue();
        }
        line_.append(piece);
    }

    void Finish() { sink_(line_); }

  private:
    const LineSink& sink_;
    std::string& line_;
    std::size_t indent_ = 0;
    std::size_t lineStart_ = 0;
    int termsOnLine_ = 0;
};

template <class Number>
struct RowText {
    std::string_view name;
    const std::array<Number, MpsMaxColumns>* coefs;
    const std::bitset<MpsMaxColumns>* zeroTerms;  // shown although 0
    bool abbreviateUnits;                         // constraint rows write X1 and -X1 for 1 and -1
    std::string_view tail;                        // relation and right-hand side, or nothing
};

template <class Store, class Number>
void WriteRow(const Store& store, const RowText<Number>& row, bool zeroesIncluded, int termsPerLine,
              RowLines& lines, std::string& term) {
    lines.Start(row.name);
    const auto& coefs = *row.coefs;
    const auto written = [&](int k) {
        return zeroesIncluded || !IsZero(coefs[k]) ||
               (row.zeroTerms != nullptr && (*row.zeroTerms)[k]);
    };
    int next = 0;
    while (next < store.columnCount && !written(next))
        ++next;
    int j = 0;  // terms of the row so far
    while (next < store.columnCount) {
        const int k = next;
        ++next;
        while (next < store.columnCount && !written(next))
            ++next;
        const bool last = next == store.columnCount;

        const Number& coef = coefs[k];
        term.clear();
        if (j > 0) term.append(IsNegative(coef) ? " " : " +");
        if (row.abbreviateUnits && !zeroesIncluded && IsUnit(coef)) {
            if (IsNegative(coef)) term.push_back('-');
        } else {
            AppendNumberText(term, coef);
        }
        term.append(store.columnNames[k]);

        // A line holds TermsPerLine terms; one that would run past the limit
        // starts a new line early, and the count starts again there.
        if (j > 0) {
            const std::size_t after = last ? row.tail.size() : Continuation.size();
            if (lines.TermsOnLine() == termsPerLine || !lines.Fits(term.size() + after)) {
                lines.Continue();
            }
        }
        ++j;
        lines.CountTerm();
        if (last && lines.Fits(term.size() + row.tail.size())) {
            lines.Append(term, 0);
            lines.Append(row.tail, 0);
            lines.Finish();
            return;
        }
        lines.Append(term, Continuation.size());
    }
    lines.Append(row.tail, 0);
    lines.Finish();
}

}  // namespace

int TermsPerLine(bool narrowScreen) {
    return narrowScreen ? 3 : 5;
}

template <class Store>
void WriteEquationText(const Store& store, bool zeroesIncluded, bool narrowScreen,
                       const LineSink& sink) {
    const int termsPerLine = TermsPerLine(narrowScreen);
    std::string line, term, tail;
    line.reserve(2 * MaxLineLength);
    term.reserve(2 * ShortTextLimit);
    tail.reserve(2 * ShortTextLimit);
    RowLines lines(sink, line);

    if (!store.problemName.empty()) {
        line.assign(TitleMark);
        line.append(store.problemName);
        if (line.size() > MaxLineLength) line.resize(MaxLineLength);
        sink(line);
    }
    for (const ShortText& comment : store.commentLines)
        sink(comment);
    for (int i = 0; i < store.constraintCount; ++i) {
        const char type = store.rowTypes[i];
        tail.assign(type == 'L' ? " < " : type == 'G' ? " > " : " = ");
        AppendNumberText(tail, store.rhs[i]);
        WriteRow(
            store,
            RowText<typename Store::NumberType>{store.constraintNames[i], &store.constraintCoefs[i],
                                                &store.zeroTerms[i], true, std::string_view(tail)},
            zeroesIncluded, termsPerLine, lines, term);
    }
    sink(EndWord);
    for (int l = 0; l < store.objectiveCount; ++l) {
        WriteRow(store,
                 RowText<typename Store::NumberType>{
                     store.objectiveNames[l], &store.objectiveCoefs[l],
                     &store.objectiveZeroTerms[l], false, std::string_view()},
                 zeroesIncluded, termsPerLine, lines, term);
    }
    sink(EndWord);
}

template void WriteEquationText(const MpsStore&, bool, bool, const LineSink&);
template void WriteEquationText(const ExactMpsStore&, bool, bool, const LineSink&);

}  // namespace pv
