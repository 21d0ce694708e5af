// Outside text as the stored recent documents (an attribute tree read from XML) and as the
// display settings' files "HiDPISetting" and "ScaleSetting". The first byte chooses the reader.
// Whatever the text holds, the list keeps only paths and times, the readers answer a value or
// nothing, and the scale table gives a usable factor.
#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "gui/GRecentDocumentPaths.h"
#include "gui/app/DisplaySettings.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	const uint8_t mode = data[0] % 3;
	std::vector<uint8_t> copy(data + 1, data + size);
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(copy.data(), int64(copy.size())));
	switch(mode)
	{
	case 0:
	{
		IPtr<FAttributes> tree = owned(new FAttributes);
		bool read = false;
		{
			FXmlArchive archive(stream, FXmlArchive::kRead);
			read = archive.readAttributes("GRecentDocumentPaths", *tree);
		}
		GRecentDocumentPaths list(3);
		if(read)
			list.readAttributes(*tree);
		for(const GRecentDocumentPaths::Entry& entry : list.getEntries())
			if(!entry.time)
				std::abort();
		// What was restored stores and restores again, in its order.
		IPtr<FAttributes> stored = owned(new FAttributes);
		list.writeAttributes(*stored);
		GRecentDocumentPaths again;
		again.readAttributes(*stored);
		size_t withPath = 0;
		for(const GRecentDocumentPaths::Entry& entry : list.getEntries())
			withPath += entry.path ? 1 : 0;
		if(again.getEntries().size() != withPath)
			std::abort();
		break;
	}
	case 1:
		HiDPI::Setting::readEnabled(stream);
		break;
	default:
		if(std::optional<int32> value = CustomScaleSetting::readLegacyScaling(stream))
		{
			const double factor = CustomScaleSetting::factorOf(*value);
			if(!std::isfinite(factor) || factor <= 0)
				std::abort();
		}
		break;
	}
	return 0;
}
