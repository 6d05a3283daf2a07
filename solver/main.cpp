// PIVOTEER: start-up and the problem cycle.
#include "common/exit_handler.h"

int main() {
    pv::InstallExitHandler();
    pv::EndProgram(0);
}
