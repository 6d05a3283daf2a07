// The grammar of a row: lines joined into a logical row, the row's checks and
// its split into name, terms, relation and right-hand side. Pure: each rule
// broken comes back as a value with its message; what to do about it is the
// caller's.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "common/numbers.h"
#include "common/short_text.h"
#include "format/equation_format.h"
#include "format/typed_decimal.h"

namespace pv {

enum class BreachKind {
    None,
    Row,   // the row is refused: from a file the reading ends, at the keyboard it is asked again
    Stop,  // the reading ends, at the keyboard too
    Internal,  // a fault of the program rather than of the row
};

// The outcome of a check: no breach, or the kind and the designed message.
struct Breach {
    BreachKind kind = BreachKind::None;
    ShortText message;

    explicit operator bool() const { return kind != BreachKind::None; }
};

Breach RowBreach(std::string_view message);
Breach StopBreach(std::string_view message);

// A line longer than MaxLineLength is refused before anything else looks at it.
Breach CheckLineLength(std::string_view line);

// The line as the rules see it, written to `text`: no characters of code 32 or
// less, capitals, the comment cut off. Its length; 0 for a comment line or an
// empty one.
std::size_t NormaliseLine(std::string_view line, std::span<char, MaxLineLength> text);

enum class LineOutcome {
    NeedMore,  // a comment, an empty line or a continued line: the row goes on
    Row,       // the row is complete
    EndSeen,   // END or LOPPU before the row began
    Refused,   // see the breach
};

// Joins the lines of one row. The joined text has a fixed home, so nothing
// grows while a problem is read.
class RowJoiner {
  public:
    // Forgets what was joined, for a new row or a row asked again.
    void Start() {
        length_ = 0;
        continued_ = false;
    }
    // Takes one line (already within MaxLineLength).
    LineOutcome Take(std::string_view line, Breach& breach);
    // True once a continuation mark was met in the row.
    bool Continued() const { return continued_; }
    std::string_view Row() const { return {buffer_.data(), length_}; }

  private:
    // Each line is made ready where it will stand, after the row so far.
    std::array<char, MaxRowLength + MaxLineLength> buffer_{};
    std::size_t length_ = 0;
    bool continued_ = false;
};

// The checks of a joined row as a whole, in their order; the first failure counts.
Breach CheckRowSyntax(RowKind kind, std::string_view row);

// Where a row's terms go: entries 1..count, the way the solver's store holds them.
struct TermSlots {
    std::span<Real> coefficients;
    std::span<std::string_view> names;   // parts of the row split
    std::span<TypedDecimal> exact = {};  // the coefficients as typed, when wanted
};

struct RowParts {
    ShortText name;
    char relation = 0;      // 'L', 'E' or 'G'; constraints only
    Real rhs = 0;           // constraints only
    TypedDecimal rhsExact;  // the right-hand side as typed
    int termCount = 0;
};

// Splits a row that passed CheckRowSyntax into its parts.
Breach SplitRow(RowKind kind, std::string_view row, RowParts& parts, const TermSlots& terms);

// Refuses the first term whose variable is written twice in the row, or is the
// row's own name. The second form takes the NameHash of each name, for a caller
// that has them anyway.
Breach CheckDuplicateTerms(std::string_view name, std::span<const std::string_view> names,
                           int count);
Breach CheckDuplicateTerms(std::string_view name, std::span<const std::string_view> names,
                           std::span<const std::uint32_t> hashes, int count);

// Refuses an end word as the row's name or as one of its variables.
Breach CheckEndWords(std::string_view name, std::span<const std::string_view> names, int count);

}  // namespace pv
