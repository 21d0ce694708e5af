// Writes a demo content tree below the current roots ($SHELFWRIGHT_ROOT for the local domain,
// $HOME for the user's): a few makers' libraries of sound containers, some reached through
// links, one duplicate, for trying the program out. With "--given <folder>" it writes instead a
// few containers that are installed nowhere into that folder, to hand to the program. Answers 0
// when every file was written.
#include "components/Translator.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
	using namespace Quillmark;
	Translator::createInstance()->loadLanguage(true);
	ZLib::ZLibEngine::registerEngine();
	QuMedia::RodaridPack::registerTypes();
	if(argc == 3 && std::strcmp(argv[1], "--given") == 0)
	{
		const std::string folder = argv[2];
		for(int i = 0; i < 3; i++)
		{
			LibraryFixtures::SoundContainer container;
			container.guid = uint8(0xA0 + i);
			container.manufacturer = "Northwind Sound";
			container.library = i < 2 ? "Given Strings" : "Given Winds";
			container.payload = 64 * 1024;
			if(!LibraryFixtures::writeSoundContainer(folder + "/given" + std::to_string(i) + ".kpxsound", container))
			{
				std::fputs("the given containers could not be written\n", stderr);
				return 1;
			}
		}
		return 0;
	}
	LibraryFixtures::ContentTreeOptions options;
	options.libraries = 6;
	options.containersPerLibrary = 3;
	options.absoluteLinks = 2;
	options.duplicates = 1;
	options.allTextEntries = true;
	LibraryFixtures::ContentTree tree;
	if(!LibraryFixtures::generateContentTree(options, tree))
	{
		std::fputs("the demo content could not be written\n", stderr);
		return 1;
	}
	std::printf("%zu containers below %s and %s\n", tree.containers.size(), tree.localRodarid.c_str(),
	            tree.userRodarid.c_str());
	return 0;
}
