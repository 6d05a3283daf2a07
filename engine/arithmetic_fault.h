// A floating-point fault of the engine's arithmetic, handed back as a value:
// the engine never ends the program, the driver reports the run-time failure.
#pragma once

#include <cstdint>

#include "common/exit_handler.h"

namespace pv {

struct ArithmeticFault {
    uint16_t code = 0;  // 205 overflow, 207 invalid operation, 200 division by zero; 0 none
    explicit operator bool() const { return code != 0; }
};

// Forgets whatever was raised before a computation that is to be watched.
inline void WatchArithmetic() {
    ClearFloatingPoint();
}

// The fault raised since WatchArithmetic, if any; forgets it.
inline ArithmeticFault TakeArithmeticFault() {
    return {TakeFloatingPointFault()};
}

}  // namespace pv
