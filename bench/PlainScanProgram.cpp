// The start-up benchmark's baseline: the library layer's own scan of the content under
// SHELFWRIGHT_ROOT and HOME in a program that does nothing else. It prints the number of
// containers it found as soon as the scan has ended, so that the benchmark can tell a scan that
// found nothing from a fast one.
#include "library/RodaridPack.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "library/ZLibEngine.h"

#include <cstdio>

int main()
{
	using namespace Quillmark;
	ZLib::ZLibEngine::registerEngine();
	QuMedia::RodaridPack::registerTypes();
	WQDState model;
	{
		WQDStateScanner scanner(&model);
		if(!scanner.start())
			return 1;
		scanner.waitForEnd();
	}
	long long containers = 0;
	for(const auto& [name, manufacturer] : model.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
			containers += library->getKPXSoundCount();
	// Said the moment the scan has ended: the benchmark's clock stops here, not at the exit.
	std::printf("%lld\n", containers);
	std::fflush(stdout);
	return 0;
}
