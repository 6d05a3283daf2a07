// The file-name check with its complaint on the console.
#include "console/file_name_check.h"

#include "common/file_names.h"
#include "console/console.h"

namespace pv {

bool CheckFileName(Console& console, const ShortText& name) {
    const ShortText complaint = FileNameComplaint(name);
    if (complaint.empty()) return true;
    console.WriteLine(complaint);
    return false;
}

}  // namespace pv
