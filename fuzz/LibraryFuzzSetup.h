#pragma once
// What the library's fuzz targets need before the first input, as the program has it at start:
// the zlib engine and the container types registered, the archive error alerts off.

#include "files/FCompressionStream.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"

namespace Quillmark::LibraryFuzzing {

inline void setUp()
{
	static const bool done = [] {
		FCompressionStream::setCompressionAlerts(false);
		ZLib::ZLibEngine::registerEngine();
		QuMedia::RodaridPack::registerTypes();
		return true;
	}();
	(void)done;
}

} // namespace Quillmark::LibraryFuzzing
