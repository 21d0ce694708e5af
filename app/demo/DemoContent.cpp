// Writes a demo content tree below the current roots ($SHELFWRIGHT_ROOT for the local domain,
// $HOME for the user's): a few makers' libraries of sound containers, some reached through
// links, one duplicate, for trying the program out. Answers 0 when every file was written.
#include "components/Translator.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <cstdio>

int main()
{
	using namespace Quillmark;
	Translator::createInstance()->loadLanguage(true);
	ZLib::ZLibEngine::registerEngine();
	QuMedia::RodaridPack::registerTypes();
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
