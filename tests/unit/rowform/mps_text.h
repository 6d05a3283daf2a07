// Builds a converter store from MPS text for the converter's unit tests.
#pragma once

#include <memory>
#include <string_view>

#include "rowform/mps_reader.h"

namespace pv {

struct MpsTextResult {
    std::unique_ptr<MpsStore> store = std::make_unique<MpsStore>();
    MpsLineResult last = MpsLineResult::Accepted;  // of the line that ended the reading
    int lines = 0;                                 // lines taken
};

// Takes the lines of `text` until the first one that is not simply accepted.
inline MpsTextResult ReadMpsText(std::string_view text) {
    MpsTextResult result;
    MpsReadState state;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++result.lines;
        result.last = TakeMpsLine(*result.store, state, line);
        if (result.last != MpsLineResult::Accepted) break;
    }
    return result;
}

inline constexpr std::string_view DemoMps =
    "NAME DEMO\n"
    "ROWS\n"
    " N COST\n"
    " L LIM1\n"
    " G LIM2\n"
    "COLUMNS\n"
    " X1 COST 1\n"
    " X1 LIM1 1\n"
    " X1 LIM2 2.50\n"
    " X2 COST -2\n"
    " X2 LIM1 -1\n"
    " X3 COST 0.5\n"
    " X3 LIM2 3\n"
    "RHS\n"
    " B LIM1 4\n"
    " B LIM2 1.0\n"
    "ENDATA\n";

}  // namespace pv
