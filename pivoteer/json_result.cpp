// The batch run's JSON result, built with nlohmann::json.
#include "pivoteer/json_result.h"

#include <array>
#include <charconv>
#include <nlohmann/json.hpp>

#include "common/short_text.h"
#include "engine/accuracy.h"
#include "engine/problem_store.h"
#include "engine/ranges.h"
#include "engine/solve_state.h"
#include "reports/sensitivity.h"
#include "reports/solution_report.h"

namespace pv {
namespace {

using Json = nlohmann::ordered_json;

// The store holds names in code page 437; the JSON text is UTF-8, so every name passes through
// this conversion before it is written.
std::string Utf8(const ShortText& text) {
    return Cp437ToUtf8(text);
}

// A zero is written without its sign, as the reports print it.
Json Number(Real value) {
    // The comparison is also true for a negative zero, so -0.0 comes out as 0.0; Put writes that
    // double through std::to_chars as "0".
    return value == 0 ? Json(0.0) : Json(value);
}

// An open end of a range is null.
Json Bound(Real value) {
    // Either infinite end becomes null, since JSON has no number for infinity; a finite end goes
    // through Number, so a zero end also loses its sign.
    return value == Infinity || value == -Infinity ? Json(nullptr) : Number(value);
}

Json NamedValue(const ShortText& name, Real value) {
    return Json{{"name", Utf8(name)}, {"value", Number(value)}};
}

// Uses the same test as the batch run's exit status: an Optimal ending that is not feasible, and
// every ending other than Unbounded or Optimal, is "not feasible".
const char* EndingName(const SolveState& state) {
    if (state.Ending == SolveEnding::Unbounded) return "unbounded";
    if (state.Ending == SolveEnding::Optimal && state.Feasibility.feasible) return "optimum";
    return "not feasible";
}

// The levels as the OBJECTIVES list prints them: the Extra level first, a
// maximised objective in the user's sign.
Json Objectives(const ProblemStore& store) {
    // Level 1 is written as stored. From level 2 on, a maximised problem's stored value is negated
    // back, so a stored -12 at level 2 is written as 12.
    Json levels = Json::array();
    for (int l = 1; l <= store.LevelCount; ++l) {
        const Real value =
            (!store.Minimize && l >= 2) ? -store.ObjectiveValues[l] : store.ObjectiveValues[l];
        Json level = NamedValue(store.ObjectiveNames[l], value);
        level["level"] = l;
        levels.push_back(std::move(level));
    }
    return levels;
}

// Every decision variable, the basic ones with their values.
Json Variables(const ProblemStore& store) {
    // A variable's value is the right-hand side of the row whose basic column is j; a variable
    // basic in no row keeps 0.
    Json variables = Json::array();
    for (int j = 1; j <= store.OriginalVariableCount; ++j) {
        Real value = 0;
        for (int i = 1; i <= store.ConstraintCount; ++i) {
            if (store.Basis[i] == j) value = store.Rhs[i];
        }
        variables.push_back(NamedValue(store.OriginalColumnNames[j], value));
    }
    return variables;
}

// Every constraint's slack: the value of the basic column that carries the
// constraint's name, as the SLACKS list matches them, else 0.
Json Slacks(const ProblemStore& store) {
    // Indexed by row: only rows whose basic column lies past the original variables get a name,
    // upper-cased with accents so it compares with the constraint names; rows with an original
    // variable stay empty.
    std::array<ShortText, MaxConstraints + 1> basicNames{};
    for (int i = 1; i <= store.ConstraintCount; ++i) {
        if (store.Basis[i] > store.OriginalVariableCount) {
            basicNames[i] = UpperCaseAccented(store.ColumnNames[store.Basis[i]]);
        }
    }
    Json slacks = Json::array();
    for (int j = 1; j <= store.ConstraintCount; ++j) {
        Real value = 0;
        for (int i = 1; i <= store.ConstraintCount; ++i) {
            // The empty test keeps a row without a slack name from matching; each constraint is
            // compared with every row, so the work grows with the square of the constraint count.
            if (!basicNames[i].empty() && basicNames[i] == store.ConstraintNames[j]) {
                value = store.Rhs[i];
            }
        }
        slacks.push_back(NamedValue(store.ConstraintNames[j], value));
    }
    return slacks;
}

// One price per constraint, read by ShadowPrice from the solved store; ResultJson calls this only
// when LevelCount is 2.
Json ShadowPrices(const ProblemStore& store) {
    Json prices = Json::array();
    for (int i = 1; i <= store.ConstraintCount; ++i)
        prices.push_back(NamedValue(store.ConstraintNames[i], ShadowPrice(store, i)));
    return prices;
}

Json ReducedCosts(const ProblemStore& store) {
    Json costs = Json::array();
    for (int j = 1; j <= store.OriginalVariableCount; ++j)
        costs.push_back(NamedValue(store.OriginalColumnNames[j], ReducedCost(store, j)));
    return costs;
}

Json Range(const ShortText& name, const BoundRange& range) {
    return Json{{"name", Utf8(name)}, {"low", Bound(range.low)}, {"high", Bound(range.high)}};
}

// Coefficient ranges cover every column except the artificial ones, slack columns included;
// right-hand-side ranges cover each constraint. Both use the solve's zero criterion.
Json Ranges(const ProblemStore& store, Real zeroCriterion) {
    Json coefficients = Json::array();
    for (int j = 1; j <= store.ColumnCount; ++j) {
        if (IsArtificialColumn(store, j)) continue;
        coefficients.push_back(
            Range(store.ColumnNames[j], CoefficientRange(store, j, zeroCriterion).range));
    }
    Json rhs = Json::array();
    for (int i = 1; i <= store.ConstraintCount; ++i)
        rhs.push_back(Range(store.ConstraintNames[i], RhsRange(store, i, zeroCriterion).range));
    return Json{{"objectiveCoefficients", std::move(coefficients)},
                {"rightHandSides", std::move(rhs)}};
}

// The store is not const because CheckAccuracy works in its space. The "objectives" count leaves
// out one level, so a LevelCount of 2 gives 1.
Json Statistics(ProblemStore& store, const SolveState& state) {
    const AccuracyMeasures measures = CheckAccuracy(store);
    return Json{{"originalVariables", store.OriginalVariableCount},
                {"slackVariables", store.SlackCount},
                {"artificialVariables", store.ArtificialCount},
                {"allVariables", store.ColumnCount},
                {"constraints", store.ConstraintCount},
                {"objectives", store.LevelCount - 1},
                {"roundOffs", state.RoundOffCount},
                {"nonOptimality", Number(measures.NonOptimality)},
                {"inaccuracy", Number(measures.Inaccuracy)}};
}

// The library lays the text out; a double is written by std::to_chars, which
// gives the shortest decimals that read back to it (the library's own
// printing sometimes takes a digit more).
void Put(std::string& out, const Json& value, int depth) {
    // Each depth adds two spaces; the closing bracket stands at the parent's depth. An empty
    // object or array falls to dump() and stays on one line as {} or [].
    const std::string indent(static_cast<std::size_t>(2 * (depth + 1)), ' ');
    const std::string closing(static_cast<std::size_t>(2 * depth), ' ');
    if (value.is_object() && !value.empty()) {
        out += "{\n";
        bool first = true;
        for (const auto& [key, item] : value.items()) {
            if (!first) out += ",\n";
            first = false;
            // The key goes through a Json string's dump so that quotes and escapes in it are
            // written the way the library writes them.
            out += indent + Json(key).dump() + ": ";
            Put(out, item, depth + 1);
        }
        out += "\n" + closing + "}";
    } else if (value.is_array() && !value.empty()) {
        out += "[\n";
        bool first = true;
        for (const Json& item : value) {
            if (!first) out += ",\n";
            first = false;
            out += indent;
            Put(out, item, depth + 1);
        }
        out += "\n" + closing + "]";
    } else if (value.is_number_float()) {
        // Thirty-two characters hold any shortest round-trip double; whole numbers such as counts
        // and levels are not floats and go through dump().
        std::array<char, 32> digits{};
        const auto written =
            std::to_chars(digits.data(), digits.data() + digits.size(), value.get<double>());
        out.append(digits.data(), written.ptr);
    } else {
        out += value.dump();
    }
}

}  // namespace

// The ordered_json type keeps keys in the order they are set here. An unbounded ending writes only
// the first five keys. Ranges can appear without an optimum whenever SensitivityAvailable allows
// them.
std::string ResultJson(ProblemStore& store, const SolveState& state, const ResultChoices& choices) {
    Json result;
    result["problem"] = choices.problem;
    result["title"] = Utf8(store.PageHeaderText);
    result["direction"] = store.Minimize ? "minimize" : "maximize";
    result["ending"] = EndingName(state);
    result["tableau"] = state.TableauNumber;
    if (state.Ending != SolveEnding::Unbounded) {
        const bool optimum = state.Feasibility.feasible && state.Ending == SolveEnding::Optimal;
        result["multipleOptimum"] = state.MultipleOptimum;
        result["objectives"] = Objectives(store);
        if (optimum) {
            result["variables"] = Variables(store);
            result["slacks"] = Slacks(store);
            // Prices and costs are read off the one objective's level.
            if (store.LevelCount == 2) {
                result["shadowPrices"] = ShadowPrices(store);
                result["reducedCosts"] = ReducedCosts(store);
            }
        }
        if (choices.ranges && SensitivityAvailable(store, state)) {
            result["ranges"] = Ranges(store, choices.zeroCriterion);
        }
        if (choices.statistics) result["statistics"] = Statistics(store, state);
    }
    std::string text;
    Put(text, result, 0);
    text += '\n';
    return text;
}

}  // namespace pv
