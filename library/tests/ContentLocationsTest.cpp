// Where the maker's content belongs: the default installation folder, the test whether a path
// lies in one of the maker's folders, whether a move plan reaches a library, and the installed
// twins that a deletion of given content removes.

#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "library/ContentLocations.h"
#include "library/LibraryDeletion.h"
#include "library/RegistrationLayout.h"
#include "support/OperationsFixture.h"

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

LibraryFixtures::SoundContainer locatedContainer(uint8 guid, const std::string& library)
{
	LibraryFixtures::SoundContainer container;
	container.guid = guid;
	container.library = library;
	return container;
}

using ContentLocationsTest = OperationsModelRoot;

} // namespace

TEST_F(ContentLocationsTest, TheDefaultFolderAndTheMakersFolders)
{
	EXPECT_EQ(WQD::getDefaultRodaridPath(), rodarid);

	const std::string local = SystemFolders::getLocalApplicationSupport()->getText8();
	const std::string user = SystemFolders::getUserApplicationSupport()->getText8();
	const struct
	{
		std::string path;
		bool inside;
	} cases[] = {
	    {local + "/Quillmark", true},
	    {local + "/Quillmark/Rodarid/KPX Sound/a.kpxsound", true},
	    {user + "/Quillmark/Presets", true},
	    {local, false},                             // the support folder itself is no maker's folder
	    {local + "/QuillmarkOther/a.kpxsound", false}, // a name that only begins like the maker's
	    {local + "/Other/Quillmark", false},
	    {root + "/disk/a.kpxsound", false},
	};
	for(const auto& entry : cases)
		EXPECT_EQ(WQD::isInVendorFolder(FNPath(entry.path, FPath::kFile)), entry.inside) << entry.path;
}

TEST_F(ContentLocationsTest, APlanReachesALibraryThroughAnyOfItsContainers)
{
	std::string a = write("disk/a.kpxsound", locatedContainer(1, "Strings"));
	std::string b = write("disk/b.kpxsound", locatedContainer(2, "Strings"));
	std::string c = write("disk/c.kpxsound", locatedContainer(3, "Brass"));
	registerAndScan({a, b, c});
	WQDLibrary* strings = library("Strings");
	WQDLibrary* brass = library("Brass");
	ASSERT_TRUE(strings && brass);
	std::map<std::string, WQDKPXSound*> containers = containersOf(*strings);

	WQD::NewLocations plan;
	EXPECT_FALSE(WQD::contains(*strings, plan)) << "an empty plan reaches nothing";
	plan[containers["b.kpxsound"]] = Core::URI::fromPath(root + "/elsewhere/b.kpxsound");
	EXPECT_TRUE(WQD::contains(*strings, plan));
	EXPECT_FALSE(WQD::contains(*brass, plan));
}

TEST_F(ContentLocationsTest, TheDeletionFindsEachInstalledTwinOnce)
{
	std::string a = write("disk/installed/a.kpxsound", locatedContainer(1, "Strings"));
	std::string b = write("disk/installed/b.kpxsound", locatedContainer(2, "Strings"));
	registerAndScan({a, b});
	std::unique_ptr<WQDState> installed = std::move(model);

	// Two given copies of the first, and one that is installed nowhere.
	write("given/one.kpxsound", locatedContainer(1, "Strings"));
	write("given/again/one.kpxsound", locatedContainer(1, "Strings"));
	write("given/new.kpxsound", locatedContainer(9, "New"));
	WQDState given;
	std::string errors;
	given.scanPathLocked(Core::URI::fromPath(root + "/given"), false, nullptr, &errors);

	std::vector<WQDKPXSound*> twins = WQD::deleteRodarid(given, *installed);
	ASSERT_EQ(twins.size(), 1u);
	EXPECT_EQ(twins[0]->getFileLocation().getFilePath(), a);
	model = std::move(installed);
}
