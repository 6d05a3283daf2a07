// libFuzzer target over ROWFORM's MPS readers: the first byte chooses the
// designed subset or /m (bit 0) and /z (bit 1), the rest is the MPS file. Any
// bytes must be read or refused with a designed message, never crash, hang or
// overrun the store; a converted text keeps its lines within the format's
// limit, and under /m a text without warnings is read whole by the solver's
// equation reader.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "common/exit_handler.h"
#include "common/text_files.h"
#include "dialog/equation_reader.h"
#include "dialog/run_settings.h"
#include "engine/problem_store.h"
#include "format/equation_format.h"
#include "rowform/common_mps_conversion.h"
#include "rowform/common_mps_reader.h"
#include "rowform/equation_writer.h"
#include "rowform/mps_reader.h"
#include "rowform/solver_troubles.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"

namespace {

const pv::testing::ScratchFolder& Scratch() {
    static const pv::testing::ScratchFolder scratch("pv_fuzz_mps");
    return scratch;
}

bool WriteFile(const std::string& path, const uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(data, 1, size, file) == size;
    return std::fclose(file) == 0 && written;
}

template <class Store>
void CheckWithinCapacity(const Store& store) {
    if (store.constraintCount < 0 || store.constraintCount > pv::MpsMaxConstraints ||
        store.objectiveCount < 0 || store.objectiveCount > pv::MaxObjectiveRows ||
        store.columnCount < 0 || store.columnCount > pv::MpsMaxColumns) {
        __builtin_trap();
    }
}

// Only the rows in use hold anything: rows past the counts stay zero, so
// clearing those in use is the whole clearing, at a fraction of its cost.
template <class Store>
void ClearUsed(Store& store) {
    using Number = typename Store::NumberType;
    for (int i = 0; i < store.constraintCount; ++i) {
        store.constraintCoefs[i].fill(Number{});
        store.rhs[i] = Number{};
        store.zeroTerms[i].reset();
    }
    for (int l = 0; l < store.objectiveCount; ++l) {
        store.objectiveCoefs[l].fill(Number{});
        store.objectiveZeroTerms[l].reset();
    }
    store.commentLines.clear();
    store.constraintCount = store.objectiveCount = store.columnCount = 0;
}

// Writes the text to the equation file; every line within the format's limit.
template <class Store>
bool WriteText(const Store& store, bool zeroes, const std::string& path) {
    pv::TextWriter out;
    if (out.Create(path) != 0) return false;
    pv::WriteEquationText(store, zeroes, false, [&out](std::string_view line) {
        if (line.size() > pv::MaxLineLength) __builtin_trap();
        out.Write(line);
        out.WriteLineEnd();
    });
    return out.Close() == 0;
}

// The solver's reader takes a converted text that drew no warning.
void CheckSolverReads(const std::string& path) {
    static const auto store = std::make_unique<pv::ProblemStore>();
    pv::TextReader input;
    if (input.Open(path) != 0) return;
    pv::ScriptedConsole console;
    pv::RunSettings run;
    pv::EquationSource source{&input, path};
    pv::ClearProblem(*store);
    store->PageHeaderText.clear();
    if (pv::ReadConstraints(console, run, *store, source) != pv::ReadEnding::ProblemRead ||
        pv::ReadObjectives(console, run, *store, source) != pv::ReadEnding::ProblemRead) {
        std::fputs(console.Transcript().c_str(), stderr);
        __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool common = (data[0] & 1) != 0;
    const bool zeroes = (data[0] & 2) != 0;
    const std::string mpsPath = Scratch().File("input.mps");
    const std::string equPath = Scratch().File("output.equ");
    pv::TextReader input;
    const bool opened = WriteFile(mpsPath, data + 1, size - 1) && input.Open(mpsPath) == 0;
    std::remove(mpsPath.c_str());  // the open file stays readable
    if (!opened) return 0;

    if (!common) {
        static const auto store = std::make_unique<pv::MpsStore>();
        ClearUsed(*store);
        const pv::MpsReadOutcome outcome = pv::ReadMpsText(input, *store);
        CheckWithinCapacity(*store);
        if (outcome.result != pv::MpsLineResult::EndOfData) return 0;
        pv::SolverTroubles(*store, zeroes);
        WriteText(*store, zeroes, equPath);
        // A file truncated in place is flushed to the disk first: each run makes its own.
        std::remove(equPath.c_str());
        return 0;
    }
    static const auto store = std::make_unique<pv::ExactMpsStore>();
    static const auto model = std::make_unique<pv::CommonMpsModel>();
    ClearUsed(*store);
    *model = pv::CommonMpsModel{};
    const pv::MpsReadOutcome outcome = pv::ReadCommonMpsText(input, *store, *model);
    CheckWithinCapacity(*store);
    if (outcome.result != pv::MpsLineResult::EndOfData) return 0;
    pv::ConvertCommonMps(*store, *model, zeroes);
    CheckWithinCapacity(*store);
    const bool quiet = pv::SolverTroubles(*store, zeroes).empty();
    if (WriteText(*store, zeroes, equPath) && quiet) CheckSolverReads(equPath);
    std::remove(equPath.c_str());
    return 0;
}
