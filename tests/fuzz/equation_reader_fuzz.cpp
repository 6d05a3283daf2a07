// libFuzzer target over the equation reader: any bytes as an input file (or,
// after a first byte 1, as keys typed at the row prompts) must be read or
// refused with a designed message, never crash, hang or overrun the store.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "common/text_files.h"
#include "console/scripted_console.h"
#include "solver/equation_reader.h"
#include "solver/problem_store.h"
#include "solver/run_settings.h"

namespace {

struct ProgramEnded {};

const std::string& InputPath() {
    static const std::string path = "/tmp/pv_fuzz_reader_" + std::to_string(getpid()) + ".equ";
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

}  // namespace

// The build links every call of pv::EndProgram(int) here (-Wl,--wrap): each
// designed refusal ends one input instead of the fuzzing process.
extern "C" [[noreturn]] void __wrap__ZN2pv10EndProgramEi(int) {
    throw ProgramEnded{};
}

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
        pv::ReadConstraints(console, run, *store, source);
        pv::ReadObjectives(console, run, *store, source);
    } catch (const ProgramEnded&) {
    }
    CheckWithinCapacity(*store);
    return 0;
}
