// Writes a demo content tree below the current roots ($SHELFWRIGHT_ROOT for the local domain,
// $HOME for the user's): a few makers' libraries of sound containers, some reached through
// links, one duplicate, for trying the program out. With "--given <folder>" it writes instead a
// few containers that are installed nowhere into that folder, to hand to the program (with
// "--given-more <folder>" others of their kind, for a second install beside them); with
// "--families" one library of each of the seven product families, so that every page shows;
// with "--japanese" one library with a Japanese name whose maker's name holds characters that
// no font has, so that the missing-glyph boxes show beside the name; with "--many N" N libraries
// of one container each, "Library 0000" on, the last with a name long enough to reach far into
// its line, so that a screenshot tells its line from the others.
// Answers 0 when every file was written, 2 for a wrong command line or roots that are the
// machine's own.
#include "components/Translator.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace {

constexpr const char* kDemoUsage = "usage: shelfwright_demo_content            the demo tree below $SHELFWRIGHT_ROOT and $HOME\n"
                                   "       shelfwright_demo_content --given FOLDER  containers installed nowhere, into FOLDER\n"
                                   "       shelfwright_demo_content --given-more FOLDER  others of their kind, into FOLDER\n"
                                   "       shelfwright_demo_content --icons FOLDER  the skin's icon containers, into FOLDER\n"
                                   "       shelfwright_demo_content --families      one library of each product family, below both roots\n"
                                   "       shelfwright_demo_content --japanese      one library with a Japanese name and a maker's name no font has\n"
                                   "       shelfwright_demo_content --many N        N libraries of one container, the last with a long name\n"
                                   "The demo tree needs a root of its own: SHELFWRIGHT_ROOT set to a folder other than /,\n"
                                   "and HOME to a folder other than the account's home (scripts/demo.sh makes both).\n";

std::string demoRealPath(const char* path)
{
	char resolved[PATH_MAX];
	return path && *path && ::realpath(path, resolved) ? std::string(resolved) : std::string(path ? path : "");
}

// The tree is written below both roots: never into the machine's own content folders or the
// account's own home, where it would mix with (and could overwrite) real content.
const char* demoRootsRefusal()
{
	const char* root = std::getenv("SHELFWRIGHT_ROOT");
	if(!root || !*root)
		return "SHELFWRIGHT_ROOT is not set";
	if(demoRealPath(root) == "/")
		return "SHELFWRIGHT_ROOT is the machine's own root /";
	const char* home = std::getenv("HOME");
	if(!home || !*home)
		return "HOME is not set";
	std::string resolvedHome = demoRealPath(home);
	if(resolvedHome == "/")
		return "HOME is /";
	if(const passwd* account = ::getpwuid(::getuid()); account && account->pw_dir &&
	                                                   resolvedHome == demoRealPath(account->pw_dir))
		return "HOME is the account's own home folder";
	return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
	using namespace Quillmark;
	if(argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
	{
		std::fputs(kDemoUsage, stdout);
		return 0;
	}
	const bool given = argc == 3 && (std::strcmp(argv[1], "--given") == 0 || std::strcmp(argv[1], "--given-more") == 0);
	bool intoFolder = given || (argc == 3 && std::strcmp(argv[1], "--icons") == 0);
	const bool families = argc == 2 && std::strcmp(argv[1], "--families") == 0;
	const bool japanese = argc == 2 && std::strcmp(argv[1], "--japanese") == 0;
	const int many = argc == 3 && std::strcmp(argv[1], "--many") == 0 ? std::atoi(argv[2]) : 0;
	if(argc != 1 && !intoFolder && !families && !japanese && !(many > 0 && many <= 100000))
	{
		std::fputs(kDemoUsage, stderr);
		return 2;
	}
	if(!intoFolder)
		if(const char* refusal = demoRootsRefusal())
		{
			std::fprintf(stderr, "shelfwright_demo_content: %s; nothing was written.\n%s", refusal, kDemoUsage);
			return 2;
		}
	Translator::createInstance()->loadLanguage(true);
	ZLib::ZLibEngine::registerEngine();
	QuMedia::RodaridPack::registerTypes();
	if(argc == 3 && std::strcmp(argv[1], "--icons") == 0)
	{
		// The skin's icon containers: found beside the skin folder, with no picture of their own
		// for these libraries (the skin's default picture shows).
		const std::string folder = argv[2];
		const char* names[] = {"Instrument Icons.kpxsound", "Expansion Icons.kpxsound"};
		for(int i = 0; i < 2; i++)
		{
			LibraryFixtures::SoundContainer container;
			container.guid = uint8(0xE0 + i);
			container.manufacturer = "Quillmark";
			container.library = i == 0 ? "Instrument Icons" : "Expansion Icons";
			container.payload = 64;
			if(!LibraryFixtures::writeSoundContainer(folder + "/" + names[i], container))
				return 1;
		}
		return 0;
	}
	if(given)
	{
		const std::string folder = argv[2];
		const bool more = std::strcmp(argv[1], "--given-more") == 0;
		for(int i = 0; i < 3; i++)
		{
			LibraryFixtures::SoundContainer container;
			container.guid = uint8((more ? 0xB0 : 0xA0) + i);
			container.manufacturer = "Northwind Sound";
			container.library = more ? "Given Brass" : i < 2 ? "Given Strings" : "Given Winds";
			container.payload = 64 * 1024;
			if(!LibraryFixtures::writeSoundContainer(folder + "/given" + std::to_string(i) + ".kpxsound", container))
			{
				std::fputs("the given containers could not be written\n", stderr);
				return 1;
			}
		}
		return 0;
	}
	if(families)
	{
		// Named so that the product-family rules give each its own family, 0 to 6.
		const char* names[] = {"Carvel Keys", "Tessel Studio Drums", "Open Strings", "Brindle Pads",
		                       "Deep Quarry", "Soft Lattice", "Warm Fennel"};
		// A tree without libraries makes the scan roots and names them.
		LibraryFixtures::ContentTreeOptions empty;
		empty.libraries = 0;
		LibraryFixtures::ContentTree tree;
		bool written = LibraryFixtures::generateContentTree(empty, tree);
		for(int i = 0; i < 7 && written; i++)
		{
			LibraryFixtures::SoundContainer container;
			container.guid = uint8(0xC0 + i);
			container.manufacturer = "Family Maker";
			container.library = names[i];
			const std::string folder = tree.localRodarid + "/KPX Sound/" + names[i];
			std::error_code error;
			std::filesystem::create_directories(folder, error);
			written = LibraryFixtures::writeSoundContainer(folder + "/" + names[i] + ".kpxsound", container);
		}
		if(!written)
			std::fputs("the family libraries could not be written\n", stderr);
		return written ? 0 : 1;
	}
	if(japanese)
	{
		// The names go into the container's record as UTF-8, which its format keeps in any script.
		// U+0378 is assigned to no character: no font has a glyph for it.
		LibraryFixtures::ContentTreeOptions empty;
		empty.libraries = 0;
		LibraryFixtures::ContentTree tree;
		LibraryFixtures::SoundContainer container;
		container.guid = 0xD0;
		container.manufacturer = "\u0378\u0378\u0378";
		container.library = "\u6771\u4EAC\u30B9\u30C8\u30EA\u30F3\u30B0\u30B9"; // Tokyo Strings
		bool written = LibraryFixtures::generateContentTree(empty, tree);
		const std::string folder = tree.localRodarid + "/KPX Sound/Tokyo Strings";
		std::error_code error;
		std::filesystem::create_directories(folder, error);
		written = written && LibraryFixtures::writeSoundContainer(folder + "/Tokyo Strings.kpxsound", container);
		if(!written)
			std::fputs("the Japanese library could not be written\n", stderr);
		return written ? 0 : 1;
	}
	if(many > 0)
	{
		LibraryFixtures::ContentTreeOptions empty;
		empty.libraries = 0;
		LibraryFixtures::ContentTree tree;
		bool written = LibraryFixtures::generateContentTree(empty, tree);
		for(int i = 0; i < many && written; i++)
		{
			char name[32];
			std::snprintf(name, sizeof name, "Library %04d", i);
			LibraryFixtures::SoundContainer container;
			container.guid = 0x70;
			container.serial = uint32(i + 1);
			container.manufacturer = i % 2 ? "Maker B" : "Maker A";
			container.library = i + 1 < many ? std::string(name) : std::string(name) + " and the last, with a name that runs on";
			container.payload = 64;
			const std::string folder = tree.localRodarid + "/KPX Sound/" + container.library;
			std::error_code error;
			std::filesystem::create_directories(folder, error);
			written = LibraryFixtures::writeSoundContainer(folder + "/" + container.library + ".kpxsound", container);
		}
		if(!written)
			std::fputs("the libraries could not be written\n", stderr);
		return written ? 0 : 1;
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
