// The Shelfwright program.
#include "app/entry/ApplicationModule.h"
#include "app/entry/ListOnlyRun.h"
#include "app/entry/ProgramEntry.h"
#include "core/System.h"
#include "library/HelperGate.h"
#include "platform/host/HostMemory.h"
#include "platform/host/HostSecureMode.h"

#include <cstdio>
#include <string>
#include <sys/auxv.h>
#include <vector>

// The leak checker stops the world by tracing the process, which a set-group-id run forbids.
extern "C" int __lsan_is_turned_off()
{
	return ::getauxval(AT_SECURE) ? 1 : 0;
}

int main(int argc, char** argv)
{
	Quillmark::Host::growHeapsByTheMegabyte();
	// Installed set-group-id, the program first forgets what would make it read a user's data
	// or code, then splits: the gate keeps the group, and this process gives it up and goes on
	// as the program's window image, without the bit, before it runs anything else. The limits
	// are raised before, so that the gate has them too.
	Quillmark::Host::dropUnsafeEnvironment();
	Quillmark::WQD::raiseProcessLimits();
	std::string error;
	if(!Quillmark::WQD::hasOpenFilesNeeded(error))
	{
		std::fprintf(stderr, "Shelfwright: %s\n", error.c_str());
		return 1;
	}
	// A run that writes nothing but its lists speaks to no helper: it needs no gate and gives the
	// group up for good at once.
	if(const auto lists = Quillmark::WQD::readListOnlyRequest(std::vector<std::string>(argv, argv + argc)))
	{
		if(Quillmark::Host::holdsForeignGroup() && !Quillmark::Host::dropGroupForGood(error))
		{
			std::fprintf(stderr, "Shelfwright: %s\n", error.c_str());
			return 1;
		}
		Quillmark::System::installCommandLine();
		return Quillmark::WQD::runListsOnly(*lists);
	}
	if(!Quillmark::WQD::HelperGate::splitProcess(error, argv, SHELFWRIGHT_WINDOW_IMAGE))
	{
		std::fprintf(stderr, "Shelfwright: %s\n", error.c_str());
		return 1;
	}
	Quillmark::System::installCommandLine();
	return Quillmark::WQD::runApplicationModule();
}
