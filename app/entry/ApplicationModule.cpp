#include "app/entry/ApplicationModule.h"

#include "app/entry/ProgramEntry.h"
#include "library/ApplicationLog.h"
#include "platform/host/HostLibrary.h"

#include <dlfcn.h>
#include <string>

namespace Quillmark::WQD {

int runApplicationModule()
{
	const std::string program = Host::runningProgramPath();
	const std::string path = (program.empty() ? std::string(".") : Host::folderOf(program)) + "/" + kApplicationModuleName;
	// The module runs with everything the program holds: in secure mode only from where no user
	// but root can change it.
	if(!Host::mayLoadCodeFrom(path))
	{
		reportRunFailure("The application module is not loaded: users other than root can change " + logText(path));
		return 1;
	}
	// Its symbols are the program's from now on: the GTK platform's module finds the toolkit in
	// it. Bound as they are first called, as the program's own are.
	void* module = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
	using Run = int (*)();
	Run run = module ? reinterpret_cast<Run>(::dlsym(module, kApplicationModuleEntry)) : nullptr;
	if(!run)
	{
		const char* error = ::dlerror();
		reportRunFailure("The application module could not be loaded: " + logText(error ? error : path));
		return 1;
	}
	return run();
}

} // namespace Quillmark::WQD
