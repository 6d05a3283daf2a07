// Test support for code that ends the program: runs it in a death-test child
// and hands back what the child's console showed before the end.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "tests/support/scratch_folder.h"
#include "tests/support/scripted_console.h"

namespace pv::testing {

inline std::string& TranscriptPath() {
    static std::string path;
    return path;
}

inline const ScriptedConsole*& DyingConsole() {
    static const ScriptedConsole* console = nullptr;
    return console;
}

inline void SaveDyingTranscript() {
    if (DyingConsole() == nullptr) return;
    std::ofstream(TranscriptPath(), std::ios::binary) << DyingConsole()->Transcript();
}

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs `body` on a scripted console fed with `keys`; the body must end the
// program with exit code 0. Returns the console transcript of that run.
inline std::string EndingTranscript(const std::function<void(ScriptedConsole&)>& body,
                                    const std::string& keys = {}) {
    const ScratchFolder scratch("pv_ending");
    TranscriptPath() = scratch.File("transcript.txt");
    EXPECT_EXIT(
        {
            ScriptedConsole console(keys);
            DyingConsole() = &console;
            std::atexit(SaveDyingTranscript);
            body(console);
        },
        ::testing::ExitedWithCode(0), "");
    return FileText(TranscriptPath());
}

}  // namespace pv::testing
