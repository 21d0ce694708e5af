// The start-up benchmark's baseline: the library layer's own scan of the content under
// SHELFWRIGHT_ROOT and HOME in a program that does nothing else, writing the same content list
// as the program's "-createlist": beside its place first, then renamed into it. It prints the
// number of containers it found as soon as the list is in place, so that the benchmark can tell
// a scan that found nothing from a fast one. Without a list path it only scans.
#include "files/FMemoryStream.h"
#include "library/InstalledContentReport.h"
#include "library/RodaridPack.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/WQDStateScanner.h"
#include "library/ZLibEngine.h"
#include "platform/host/HostMemory.h"

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

bool writeList(const std::string& path, const Quillmark::WQDState& model)
{
	Quillmark::FMemoryStream stream;
	Quillmark::WQD::logInstalledRodarid(&stream, model, 0);
	const std::string beside = path + ".writing";
	const int file = ::open(beside.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
	if(file < 0)
		return false;
	const size_t size = size_t(stream.getSize());
	const bool written = ::write(file, stream.getData(), size) == ssize_t(size);
	return ::close(file) == 0 && written && ::rename(beside.c_str(), path.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv)
{
	using namespace Quillmark;
	// Its heaps grow as the program's do.
	Host::growHeapsByTheMegabyte();
	ZLib::ZLibEngine::registerEngine();
	QuMedia::RodaridPack::registerTypes();
	WQDState model;
	{
		WQDStateScanner scanner(&model);
		if(!scanner.start())
			return 1;
		scanner.waitForEnd();
	}
	if(argc > 1 && !writeList(argv[1], model))
		return 1;
	long long containers = 0;
	for(const auto& [name, manufacturer] : model.getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
			containers += library->getKPXSoundCount();
	// Said the moment the list is in place: the benchmark's clock stops here, not at the exit.
	std::printf("%lld\n", containers);
	std::fflush(stdout);
	return 0;
}
