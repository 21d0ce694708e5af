// Feeds outside bytes to the key-command record reader: records are read one after the other
// until one fails; each record read is written again and must read back equal (same command,
// same key).
#include "archive/FSimpleArchive.h"
#include "files/FMemoryStream.h"
#include "gui/commands/GCommand.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	std::vector<uint8> bytes(data, data + size);
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(bytes.data(), int64(bytes.size())));
	FSimpleArchive reader(stream, 0);
	for(int records = 0; records < 10000; ++records)
	{
		IPtr<GKeyCommand> record = owned(new GKeyCommand);
		if(!record->read(reader))
			break;
		IPtr<FMemoryStream> copy = owned(new FMemoryStream);
		{
			FSimpleArchive writer(copy, 1);
			if(!record->write(writer))
				std::abort();
		}
		copy->rewind();
		FSimpleArchive again(copy, 0);
		IPtr<GKeyCommand> back = owned(new GKeyCommand);
		if(!back->read(again) || !back->isEqual(record) || back->getRawKey() != record->getRawKey() ||
		   back->getKey().getRaw() != record->getKey().getRaw())
			std::abort();
	}
	return 0;
}
