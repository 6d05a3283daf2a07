// libFuzzer target over the equation reader: any bytes as an input file (or,
// after a first byte 1, as keys typed at the row prompts) must be read or
// refused with a designed message, never crash, hang or overrun the store.
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "common/exit_handler.h"
#include "common/text_files.h"
#include "dialog/equation_reader.h"
#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"

namespace {

const std::string& InputPath() {
    static const pv::testing::ScratchFolder scratch("pv_fuzz_reader");
    static const std::string path = scratch.File("input.equ");
    return path;
}

bool WriteInput(const uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(InputPath().c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

void CheckWithinCapacity(const pv::ProblemStore& store) {
    if (store.ConstraintCount < 0 || store.ConstraintCount > pv::MaxConstraints ||
        store.ColumnCount < 0 || store.ColumnCount > pv::MaxVariables || store.LevelCount < 0 ||
        store.LevelCount > pv::MaxObjectives) {
        __builtin_trap();
    }
}

bool IsReserved(const std::string& name) {
    return name == "END" || name == "LOPPU" || name.find("EXTRA") != std::string::npos ||
           name.find("SLACK") != std::string::npos || name.find("READY") != std::string::npos;
}

bool IsGoodName(const std::string& name) {
    return !name.empty() && name.size() <= static_cast<std::size_t>(pv::NameLength) &&
           !IsReserved(name);
}

// True when names[1..count] are good and all differ.
template <std::size_t N>
bool DistinctGoodNames(const std::array<std::string, N>& names, int count) {
    std::set<std::string> seen;
    for (int i = 1; i <= count; ++i) {
        if (!IsGoodName(names[i]) || !seen.insert(names[i]).second) return false;
    }
    return true;
}

// A problem that was read whole keeps every rule of the format.
void CheckReadProblem(const pv::ProblemStore& store) {
    const int m = store.ConstraintCount;
    const int n = store.ColumnCount;
    const int k = store.LevelCount;
    bool good = m >= 1 && n >= 1 && k >= 1 && DistinctGoodNames(store.ConstraintNames, m) &&
                DistinctGoodNames(store.ColumnNames, n) &&
                DistinctGoodNames(store.ObjectiveNames, k);
    for (int i = 1; i <= m && good; ++i) {
        const char relation = store.Relations[i];
        good = relation == 'L' || relation == 'E' || relation == 'G';
    }
    for (int j = 1; j <= n && good; ++j) {
        const unsigned char first = static_cast<unsigned char>(store.ColumnNames[j][0]);
        good = (first >= 'A' && first <= 'Z') || first == 142 || first == 143 || first == 153;
    }
    // An objective is named like no constraint and no variable.
    for (int l = 1; l <= k && good; ++l) {
        for (int i = 1; i <= m && good; ++i)
            good = store.ObjectiveNames[l] != store.ConstraintNames[i];
        for (int j = 1; j <= n && good; ++j)
            good = store.ObjectiveNames[l] != store.ColumnNames[j];
    }
    if (!good) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const auto store = std::make_unique<pv::ProblemStore>();
    const bool fromKeyboard = size > 0 && data[0] == 1;

    pv::TextReader file;
    std::string keys;
    if (fromKeyboard) {
        keys.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    } else {
        const bool opened = WriteInput(data, size) && file.Open(InputPath()) == 0;
        std::remove(InputPath().c_str());  // the open file stays readable
        if (!opened) return 0;
    }
    pv::ScriptedConsole console(keys);
    pv::RunSettings run;
    pv::EquationSource source{fromKeyboard ? nullptr : &file, InputPath()};
    pv::ClearProblem(*store);
    store->PageHeaderText.clear();
    try {
        if (pv::ReadConstraints(console, run, *store, source) == pv::ReadEnding::ProblemRead &&
            pv::ReadObjectives(console, run, *store, source) == pv::ReadEnding::ProblemRead) {
            CheckReadProblem(*store);
        }
    } catch (const pv::RunEnded&) {
        // Keys that ran out, or a confirmed abort: the user ended the run.
    }
    CheckWithinCapacity(*store);
    return 0;
}
