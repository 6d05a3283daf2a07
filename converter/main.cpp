// ROWFORM: the MPS to equation-format converter.
#include "common/exit_handler.h"

int main() {
    pv::InstallExitHandler();
    pv::EndProgram(0);
}
