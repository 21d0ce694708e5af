// Feeds outside bytes to the bank-file reader twice: as the description entry to its parser,
// and as a whole bank file over a memory stream.
#include "LibraryFuzzSetup.h"

#include "files/FMemoryStream.h"
#include "library/ArchiveInfo.h"
#include "library/ArchiveInfoParser.h"
#include "library/QZBArchive.h"

#include <cstdint>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	LibraryFuzzing::setUp();
	auto* description = new FMemoryStream(const_cast<uint8_t*>(data), static_cast<int64>(size));
	{
		ArchiveInfoParser parser(description, nullptr);
		parser.parse(nullptr);
		parser.getTarget()->isValid();
	}
	description->release();

	auto* file = new FMemoryStream;
	file->writeRaw(data, static_cast<int64>(size));
	auto* bank = new QZBArchive(static_cast<FStream*>(file));
	file->release();
	if(bank->open())
		bank->getArchiveTypeName();
	bank->release();
	return 0;
}
