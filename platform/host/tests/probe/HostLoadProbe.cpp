// Loads code the way the application does and says what happened, so that the tests can run it
// installed set-group-id, in the kernel's secure mode, as a user would.
//
//   host_load_probe library PATH    (a plain library by path)
//   host_load_probe bundle FOLDER   (the shared library of a bundle)
//   host_load_probe environment -   (drops what secure mode drops, names what is left)
//
// Prints "secure 0|1" and then "loaded" or "not loaded", or "kept NAME" for each variable of
// the secure mode's list still set; exit status 0, 2 for bad usage.

#include "platform/host/HostInfo.h"
#include "platform/host/HostLibrary.h"
#include "platform/host/HostSecureMode.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/auxv.h>

// The leak checker stops the world by tracing the process, which a set-group-id run forbids.
extern "C" int __lsan_is_turned_off()
{
	return ::getauxval(AT_SECURE) ? 1 : 0;
}

int main(int argc, char** argv)
{
	using namespace Quillmark;
	if(argc != 3)
		return 2;
	// Unbuffered, so that its lines and the library's messages on standard error keep their order.
	std::setvbuf(stdout, nullptr, _IONBF, 0);
	std::printf("secure %d\n", Host::isSecureExecution() ? 1 : 0);
	bool loaded = false;
	if(std::strcmp(argv[1], "environment") == 0)
	{
		Host::dropUnsafeEnvironment();
		for(std::string_view name : Host::unsafeEnvironmentNames())
			if(std::getenv(std::string(name).c_str()))
				std::printf("kept %s\n", std::string(name).c_str());
		return 0;
	}
	if(std::strcmp(argv[1], "library") == 0)
		loaded = Host::openLibrary(argv[2]) != nullptr;
	else if(std::strcmp(argv[1], "bundle") == 0)
	{
		Host::Bundle* bundle = Host::Bundle::open(argv[2]);
		loaded = bundle && bundle->loadExecutable();
		if(bundle)
			bundle->release();
	}
	else
		return 2;
	std::printf("%s\n", loaded ? "loaded" : "not loaded");
	return 0;
}
