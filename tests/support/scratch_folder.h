// A folder of its own for a test's scratch files, made under the temporary
// folder with a unique name and removed with everything in it at the end, so
// two test runs at once never meet in the same file.
#pragma once

#include <string>
#include <string_view>

namespace pv::testing {

class ScratchFolder {
  public:
    // The folder's name starts with `stem` (letters, digits, underscores).
    explicit ScratchFolder(std::string_view stem = "pv");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // The folder's full path, without a trailing slash.
    const std::string& Path() const { return path_; }
    // The path of `name` inside the folder.
    std::string File(std::string_view name) const;

  private:
    std::string path_;
};

}  // namespace pv::testing
