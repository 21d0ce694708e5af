// The Shelfwright program.
#include "app/AppMain.h"
#include "app/ProgramEntry.h"
#include "core/System.h"
#include "library/HelperGate.h"
#include "platform/host/HostSecureMode.h"

#include <cstdio>
#include <malloc.h>
#include <string>
#include <sys/auxv.h>

// The leak checker stops the world by tracing the process, which a set-group-id run forbids.
extern "C" int __lsan_is_turned_off()
{
	return ::getauxval(AT_SECURE) ? 1 : 0;
}

int main(int, char** argv)
{
	// Installed set-group-id, the program first forgets what would make it read a user's data
	// or code, then splits: the gate keeps the group, and this process gives it up and goes on
	// as the program's window image, without the bit, before it runs anything else. The limits
	// are raised before, so that the gate has them too.
	Quillmark::Host::dropUnsafeEnvironment();
	Quillmark::WQD::raiseProcessLimits();
	std::string error;
	if(!Quillmark::WQD::hasOpenFilesNeeded(error) || !Quillmark::WQD::HelperGate::splitProcess(error, argv, SHELFWRIGHT_WINDOW_IMAGE))
	{
		std::fprintf(stderr, "Shelfwright: %s\n", error.c_str());
		return 1;
	}
	// Every heap a thread makes starts with a megabyte to spare, and the main heap grows by one at
	// a time, instead of a page and 128 KiB. The first scan's threads fill theirs while the
	// drawing library is mapped beside them, and each growth of a heap takes the address-space
	// lock that the mapping holds: grown page by page, they queued behind it some eight hundred
	// times a run. Set before the first thread starts.
	::mallopt(M_TOP_PAD, 1 << 20);
	Quillmark::System::installCommandLine();
	return Quillmark::WQD::AppMain();
}
