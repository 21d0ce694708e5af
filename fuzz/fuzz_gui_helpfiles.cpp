// The readers of the help files: the first byte chooses the help map, a link collection or a
// documentation list; the rest is the file.
#include "files/FMemoryStream.h"
#include "gui/app/ULinkCollection.h"
#include "gui/app/UOnlineHelp.h"

#include <cstdint>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1)
		return 0;
	const uint8_t choice = data[0] % 3;
	const char8* text = reinterpret_cast<const char8*>(data + 1);
	const size_t length = size - 1;
	if(choice == 0)
	{
		IPtr<UOnlineHelp> help = owned(new UOnlineHelp);
		help->readHelpMap(text, length);
		for(const std::string& section : help->getSections())
			(void)help->findHelpEntry(section);
		return 0;
	}
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(const_cast<char8*>(text), int64(length)));
	if(choice == 1)
	{
		ULinkCollection collection;
		collection.load(stream.get(), "de");
		for(int32 i = 0; i < collection.count(); i++)
			(void)collection.findEntry(collection.getEntry(i)->getId().c_str());
		return 0;
	}
	IPtr<UOnlineHelp> help = owned(new UOnlineHelp);
	help->readDocumentationList(stream.get(), "/nonexistent", nullptr);
	(void)help->countDocumentationEntries();
	return 0;
}
