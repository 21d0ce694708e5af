#include "library/MediaHelpers.h"

#include <ctime>

namespace Quillmark::QuMedia {

String getUTCTimeText()
{
	char8 text[64] = {};
	std::timespec now{};
	std::tm parts{};
	if(clock_gettime(CLOCK_REALTIME, &now) != 0 || !gmtime_r(&now.tv_sec, &parts) ||
	   std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts) == 0)
		text[0] = 0;
	return String(text);
}

} // namespace Quillmark::QuMedia
