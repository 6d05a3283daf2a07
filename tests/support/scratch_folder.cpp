// Scratch folders by mkdtemp under TMPDIR (or /tmp): the name is made unique
// by the system, not by a process id that another machine's run may share.
#include "tests/support/scratch_folder.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace pv::testing {

ScratchFolder::ScratchFolder(std::string_view stem) {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (base != nullptr && *base != '\0') ? base : "/tmp";
    pattern += "/";
    pattern += stem;
    pattern += "_XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror(("scratch folder " + pattern).c_str());
        std::abort();
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::File(std::string_view name) const {
    std::string path = path_;
    path += "/";
    path += name;
    return path;
}

}  // namespace pv::testing
