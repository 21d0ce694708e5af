// Feeds outside bytes to the sound-container reader as a container over a memory stream: opens
// it with its information, reads the hidden text entries, lists every folder with the hidden
// entries shown and reads every entry. Every entry listed has a path of its own: no folder is
// met twice, which would make the walk grow with each level.
#include "LibraryFuzzSetup.h"

#include "files/FMemoryStream.h"
#include "files/FPath.h"
#include "library/ContainerTextEntries.h"
#include "library/IConfigureInvisible.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

using namespace Quillmark;

namespace {

std::u16string pathText(FPath& path)
{
	String text;
	path.getPlatformPath(text);
	text.toWideString();
	return text.text16() ? std::u16string(text.text16()) : std::u16string();
}

void readEveryEntry(QuMedia::RodaridPack& pack, FPath* folder, int32 depth, std::set<std::u16string>& listed)
{
	FFileIterator* iterator = depth < 64 ? pack.createIterator(folder, false, false) : nullptr;
	if(!iterator)
		return;
	QuMedia::IConfigureInvisible* configure = nullptr;
	if(iterator->queryInterface(QuMedia::IConfigureInvisible::iid, reinterpret_cast<void**>(&configure)) == ResultOk)
	{
		configure->setShowInvisible(true);
		configure->release();
	}
	while(FPath* item = iterator->next())
	{
		auto* path = static_cast<FPath*>(item->clone());
		if(!listed.insert(pathText(*path) + (path->isFolder() ? u"/" : u"")).second)
		{
			fprintf(stderr, "%s listed twice\n", path->getText8().c_str());
			std::abort();
		}
		if(path->isFolder())
			readEveryEntry(pack, path, depth + 1, listed);
		else if(FStream* stream = pack.openFile(path, FFileSystem::kModeRead, nullptr))
		{
			uint8 buffer[4096];
			while(stream->readRaw(buffer, sizeof buffer) > 0)
			{
			}
			pack.getStreamSize(stream);
			stream->release();
		}
		path->release();
	}
	iterator->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	LibraryFuzzing::setUp();
	auto* stream = new FMemoryStream;
	stream->writeRaw(data, static_cast<int64>(size));
	auto* pack = new QuMedia::RodaridPack(static_cast<FStream*>(stream));
	stream->release();
	if(pack->open())
	{
		pack->getArchiveTypeName();
		pack->getInfo().isBrowseable();
		WQD::GUIDSet guids;
		WQD::readDependencies(pack, guids);
		WQD::readReplacements(pack, guids);
		String text;
		WQD::readLocationText(pack, text);
		WQD::readPermissionsText(pack, text);
		FPath root(u"/", FPath::kFolder);
		std::set<std::u16string> listed;
		readEveryEntry(*pack, &root, 0, listed);
	}
	pack->release();
	return 0;
}
