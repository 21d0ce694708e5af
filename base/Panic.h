#pragma once
// The last resort of the threading toolbox when it meets misuse or a failing system call.

#include "base/Types.h"

namespace Quillmark::Base::Thread {

using PanicFunction = void (*)(int32 code);

// The process-wide panic report. Its default writes "Base Panic <code>" to the standard error
// and ends the process.
extern PanicFunction panicHook;

void defaultPanic(int32 code);

} // namespace Quillmark::Base::Thread
