// The problem's numbers exactly as typed.
#include "engine/exact_problem.h"

#include <gmpxx.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/problem_store.h"

namespace pv {

// The capacities plus one, so rows, right-hand sides and objectives are indexed from 1 as read and
// slot 0 stays unused.
ExactProblem::ExactProblem()
    : rows_(MaxConstraints + 1), rhs_(MaxConstraints + 1), objectives_(MaxObjectives + 1) {}

// Keeps the outer vectors' sizes. Emptying longDigits_ restarts longNumber indices at 0.
void ExactProblem::Clear() {
    for (auto& row : rows_)
        row.clear();
    for (auto& number : rhs_)
        number = {};
    for (auto& objective : objectives_)
        objective.clear();
    longDigits_.clear();
}

void ExactProblem::Hold(const TypedDecimal& value, ExactNumber& number) {
    if (!value.IsShort()) {
        number = HeldLong(value);
        return;
    }
    number.digits = value.digits;
    number.decimals = static_cast<int16_t>(value.decimals);
    number.negative = value.negative;
    // A double holds every integer up to 2^53 exactly, so `whole` marks a value with no decimals
    // that converts without rounding.
    number.whole = number.decimals == 0 && number.digits < (uint64_t{1} << 53);
}

ExactNumber ExactProblem::Held(const TypedDecimal& value) {
    ExactNumber number;
    Hold(value, number);
    return number;
}

ExactNumber ExactProblem::HeldLong(const TypedDecimal& value) {
    ExactNumber number;
    number.negative = value.negative;
    number.decimals = static_cast<int16_t>(value.decimals);
    // digits stays 0 and longNumber is non-negative, so IsZero is false for any long number.
    number.longNumber = static_cast<int16_t>(longDigits_.size());
    longDigits_.push_back(value.longDigits);
    return number;
}

void ExactProblem::Put(std::vector<ExactEntry>& entries, int column, const ExactNumber& number) {
    // Zeros are never stored, so entries list only non-zero numbers; a column put twice gets two
    // entries.
    if (number.IsZero()) return;
    ExactEntry& entry = entries.emplace_back();
    static_cast<ExactNumber&>(entry) = number;
    entry.column = static_cast<int16_t>(column);
}

mpz_class ExactProblem::Digits(const ExactNumber& number) const {
    if (number.longNumber >= 0) {
        return mpz_class(longDigits_[static_cast<std::size_t>(number.longNumber)], 10);
    }
    mpz_class digits;
    // The import reads one word of sizeof(uint64_t) bytes in native byte order with no nail bits,
    // so the 64-bit value comes in whole even where unsigned long is narrower.
    mpz_import(digits.get_mpz_t(), 1, 1, sizeof number.digits, 0, 0, &number.digits);
    return digits;
}

void ExactProblem::SetCoefficient(int row, int column, const TypedDecimal& value) {
    Put(rows_[row], column, Held(value));
}

// numbers[i] is read for each i below columns.size(), so numbers must be at least as long as
// columns. Each number gets a fresh entry, as Hold requires a default-made number.
void ExactProblem::SetRow(int row, RowColumns columns, RowNumbers numbers) {
    std::vector<ExactEntry>& entries = rows_[row];
    entries.reserve(entries.size() + columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        ExactEntry entry;
        Hold(numbers[i], entry);
        if (entry.IsZero()) continue;
        entry.column = static_cast<int16_t>(columns[i]);
        entries.push_back(entry);
    }
}

void ExactProblem::SetRhs(int row, const TypedDecimal& value) {
    rhs_[row] = Held(value);
}

void ExactProblem::SetObjectiveCoefficient(int objective, int column, const TypedDecimal& value) {
    Put(objectives_[objective], column, Held(value));
}

ExactProblem ExactProblem::FromStore(const ProblemStore& store, Reading reading) {
    const auto decimal = reading == Reading::ShortestDecimal ? ShortestDecimal : ExactDecimalOf;
    ExactProblem exact;
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        for (int j = 1; j <= store.ColumnCount; ++j) {
            if (store.Tableau[i][j] != 0) exact.SetCoefficient(i, j, decimal(store.Tableau[i][j]));
        }
        // The right-hand side is set even when it is zero.
        exact.SetRhs(i, decimal(store.Rhs[i]));
    }
    for (int l = 1; l <= store.LevelCount; ++l) {
        for (int j = 1; j <= store.ColumnCount; ++j) {
            const Real c = store.ObjectiveRows[l][j];
            if (c != 0) exact.SetObjectiveCoefficient(l, j, decimal(c));
        }
    }
    return exact;
}

// Scientific to_chars without a precision writes the fewest digits that read back as the same
// double.
TypedDecimal ShortestDecimal(double value) {
    if (value == 0) return {};
    char text[64];
    const auto written =
        std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    const std::string_view scientific(text, static_cast<std::size_t>(written.ptr - text));
    // d.ddddde±x: the digits, then the exponent.
    const std::size_t e = scientific.find('e');
    bool negative = false;
    std::string digits;
    std::size_t k = 0;
    if (scientific[0] == '-') {
        negative = true;
        k = 1;
    }
    for (; k < e; ++k) {
        if (scientific[k] != '.') digits.push_back(scientific[k]);
    }
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());
    // The value is 0.digits... times 10^(exponent + 1).
    const int decimals = static_cast<int>(digits.size()) - 1 - exponent;
    // For 1500, written 1.5e+03: digits are 15 and decimals = 2 - 1 - 3 = -2, so two zeros are
    // appended, giving 1500 with 0 decimals. For 0.125, written 1.25e-01, decimals = 3 - 1 + 1 =
    // 3.
    if (decimals < 0) digits.append(static_cast<std::size_t>(-decimals), '0');
    return TypedDecimalOf(negative, digits, std::max(decimals, 0));
}

TypedDecimal ExactDecimalOf(double value) {
    if (value == 0) return {};
    int exponent = 0;
    // value = mantissa * 2^(exponent - 53), the mantissa a whole number.
    const double fraction = std::frexp(std::fabs(value), &exponent);
    // The fraction lies in [0.5, 1) with at most 53 significant bits, so times 2^53 it is whole
    // and converts exactly.
    mpz_class mantissa(std::ldexp(fraction, 53));
    exponent -= 53;
    int decimals = 0;
    if (exponent >= 0) {
        mantissa <<= static_cast<mp_bitcnt_t>(exponent);
    } else {
        // m / 2^k = m * 5^k / 10^k.
        mpz_class five;
        // For 3.0: fraction 0.75, exponent 2, mantissa 3*2^51, exponent -51; times 5^51 gives
        // 3*10^51 with 51 decimals, which is exact though not shortest.
        mpz_ui_pow_ui(five.get_mpz_t(), 5, static_cast<unsigned long>(-exponent));
        mantissa *= five;
        decimals = -exponent;
    }
    return TypedDecimalOf(value < 0, mantissa.get_str(), decimals);
}

}  // namespace pv
