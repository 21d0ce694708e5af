// Feeds outside bytes to the model's opener as a found file: the first byte chooses a container
// or a bank file, the rest is the file. An opened file is filed into a model twice, once found
// directly and once through a link, as a scan would meet it; failures only add messages.
#include "LibraryFuzzSetup.h"

#include "library/WQDScanEntry.h"
#include "library/WQDState.h"

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using namespace Quillmark;

namespace {

const std::string& scratchFolder()
{
	static const std::string folder = [] {
		const char* base = std::getenv("TMPDIR");
		std::string pattern = std::string(base && *base ? base : "/tmp") + "/sw-fuzz-scan-XXXXXX";
		return std::string(::mkdtemp(pattern.data()) ? pattern.c_str() : "/tmp");
	}();
	return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	LibraryFuzzing::setUp();
	if(size < 1)
		return 0;
	bool bank = data[0] & 1;
	std::string path = scratchFolder() + (bank ? "/found.qzb" : "/found.kpxsound");
	int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY | O_CLOEXEC, 0644);
	if(fd < 0)
		return 0;
	bool written = ::write(fd, data + 1, size - 1) == ssize_t(size - 1);
	::close(fd);
	if(!written)
		return 0;

	WQDState state;
	WQDScanEntry entry(Core::URI(path), false);
	entry.isBankFile = bank;
	Core::String errors;
	if(state._openKPXSound(entry, &errors))
	{
		state._addKPXSound(entry, nullptr, false, nullptr);
		entry.isLink = true;
		entry.location = Core::URI(scratchFolder() + "/link.kpxsound");
		state._addKPXSound(entry, nullptr, true, nullptr);
	}
	else if(errors.empty() || errors.back() != '\n')
		std::abort();
	::unlink(path.c_str());
	return 0;
}
