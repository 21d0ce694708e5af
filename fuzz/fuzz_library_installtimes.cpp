// Feeds outside bytes to the install-times reader, writes what it read and reads that again:
// the second reading must give the same entries.
#include "library/InstallTimes.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	WQD::InstallTimes times;
	WQD::parseInstallTimes(std::string_view(reinterpret_cast<const char*>(data), size), times);
	WQD::InstallTimes again;
	WQD::parseInstallTimes(WQD::composeInstallTimes(times), again);
	if(again != times)
		std::abort();
	return 0;
}
