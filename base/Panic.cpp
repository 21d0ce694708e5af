#include "base/Panic.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace Quillmark::Base::Thread {

void defaultPanic(int32 code)
{
	// A system that offers a reporting abort gets the report through it.
	using ReportFunction = void (*)(const char*, ...);
	if(auto report = reinterpret_cast<ReportFunction>(dlsym(RTLD_DEFAULT, "abort_report_np")))
		report("Base Panic %d\n", int(code));
	std::fprintf(stderr, "Base Panic %d\n", int(code));
	std::fflush(stderr);
	std::abort();
}

PanicFunction panicHook = defaultPanic;

} // namespace Quillmark::Base::Thread
