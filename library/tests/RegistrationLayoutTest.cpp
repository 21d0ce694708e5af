// Where containers are registered and how their links are made and removed, through the real
// helper: the folder layout per manufacturer, location word and kind of content, container
// texts that must not lead anywhere else, and what lies at a link location already.

#include "files/FNPath.h"
#include "files/SystemFolders.h"
#include "library/ApplicationLog.h"
#include "library/ArchiveInfo.h"
#include "library/RegistrationLayout.h"
#include "library/RodaridInfo.h"
#include "library/RodaridPack.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "LibraryTestSupport.h"
#include "support/ContainerFixtures.h"

#include <filesystem>
#include <sys/stat.h>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

QuMedia::ArchiveInfo layoutArchive(const std::string& manufacturer, const std::string& shortName = "Lib",
                                   const std::string& specification = "")
{
	QuMedia::ArchiveInfo info;
	info.set(QuMedia::ArchiveInfo::kManufacturer, String(manufacturer.c_str(), kCP_UTF8, -1, true));
	info.set(QuMedia::ArchiveInfo::kShortName, String(shortName.c_str(), kCP_UTF8, -1, true));
	info.set(QuMedia::ArchiveInfo::kSpecification, String(specification.c_str(), kCP_UTF8, -1, true));
	return info;
}

WQD::RodaridInfo layoutRecord(const std::string& path, const std::string& manufacturer, const std::string* word = nullptr)
{
	auto* file = new FNPath(path, FPath::kFile);
	WQD::RodaridInfo record(file, layoutArchive(manufacturer), false, word ? *word : "", word != nullptr, nullptr,
	                        false, false, "");
	file->release();
	return record;
}

bool isSymbolicLink(const std::string& path)
{
	struct stat info;
	return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

class RegistrationLayoutTest : public OperationsRoot
{
protected:
	void SetUp() override
	{
		OperationsRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		SystemFolders::resetCaches();
		rodarid = root + "/Library/Application Support/Quillmark/Rodarid";
		ASSERT_TRUE(HelperFileManager::createDirectory(root + "/disk").ok());
	}

	void TearDown() override
	{
		SystemFolders::resetCaches();
		OperationsRoot::TearDown();
	}

	// Every item below the root's "Library" folder, as paths relative to the root.
	std::string container(const std::string& name)
	{
		std::string path = root + "/disk/" + name;
		writeFile(path, "container");
		return path;
	}

	std::string appLog() { return readFile(WQD::logFilePath()); }

	// The items below the root with the name, outside the folder.
	std::vector<std::string> itemsNamedOutside(const std::string& name, const std::string& folder) const
	{
		std::vector<std::string> found;
		std::error_code error;
		for(std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
		{
			const std::string path = it->path().string();
			if(it->path().filename() == name && path.compare(0, folder.size() + 1, folder + "/") != 0)
				found.push_back(path);
		}
		return found;
	}

	std::string rodarid;
};

} // namespace

TEST(RegistrationNames, FolderNamesAndUpdateContainers)
{
	EXPECT_EQ(WQD::makeRegistrationFolderName("Acme Audio"), "KPX Sound - Acme Audio");
	EXPECT_EQ(WQD::makeRegistrationFolderName("Quillmark Media"), "");
	EXPECT_EQ(WQD::makeRegistrationFolderName("quillmark media"), "KPX Sound - quillmark media");

	const struct
	{
		const char* manufacturer;
		const char* shortName;
		const char* specification;
		bool update;
	} cases[] = {
	    {"QUILLMARK MEDIA GmbH", "Rodarid Set Patches", "", true},
	    {"Quillmark Media", "Rodarid Set Pictures", "", true},
	    {"Quillmark Media", "rodarid set patches", "", false},
	    {"Quillmark Media", "Piano", "updates_2", true},
	    {"Quillmark Media", "Piano", "Updates_2", false},
	    {"Acme", "Piano", "updates_2", false},
	    {"Quillmark", "Rodarid Set Patches", "", false},
	};
	for(const auto& c : cases)
		EXPECT_EQ(WQD::isUpdateContainer(layoutArchive(c.manufacturer, c.shortName, c.specification)), c.update)
		    << c.manufacturer << " / " << c.shortName << " / " << c.specification;
}

TEST_F(RegistrationLayoutTest, FoldersFollowTheLayoutAndUnsafeTextsCreateNothing)
{
	std::string carvel = "Carvel";
	std::string climbingWord = "%2e%2e%2F%2e%2e%2Fescaped";
	const struct
	{
		const char* name;
		std::string manufacturer;
		const std::string* word;
		bool update;
		std::string expected; // below "Rodarid"; empty: refused
	} cases[] = {
	    {"the maker's own", "Quillmark Media", nullptr, false, "/KPX Sound"},
	    {"another manufacturer", "Acme Audio", nullptr, false, "/KPX Sound/KPX Sound - Acme Audio"},
	    {"location word", "Acme Audio", &carvel, false, "/Carvel/KPX Sound/KPX Sound - Acme Audio"},
	    {"maker with location word", "Quillmark Media", &carvel, false, "/Carvel/KPX Sound"},
	    {"update", "Acme Audio", nullptr, true, "/KPX Sound/KPX Sound Updates"},
	    {"slash nests", "A/B Audio", nullptr, false, "/KPX Sound/KPX Sound - A/B Audio"},
	    {"climbing out", "../../x", nullptr, false, ""},
	    {"climbing back", "a/../..", nullptr, false, ""},
	    {"empty manufacturer", "", nullptr, false, "/KPX Sound/KPX Sound - "},
	    {"256-byte component", "a/" + std::string(256, 'm'), nullptr, false, ""},
	    {"joined name too long", std::string(250, 'm'), nullptr, false, ""},
	    {"control character", "Acme\nAudio", nullptr, false, ""},
	    {"percent forms are characters", "Acme%2F..%2F..%2F..%2F..%2Fescaped", nullptr, false,
	     "/KPX Sound/KPX Sound - Acme%2F..%2F..%2F..%2F..%2Fescaped"},
	    {"location word with percent forms", "Acme Audio", &climbingWord, false,
	     "/%2e%2e%2F%2e%2e%2Fescaped/KPX Sound/KPX Sound - Acme Audio"},
	};
	std::string dots = "../../../..";
	for(const auto& c : cases)
	{
		std::vector<std::string> failed;
		IPtr<FNPath> folder = WQD::getRegistrationFolder(c.word, c.manufacturer, &failed, true, c.update);
		if(c.expected.empty())
		{
			EXPECT_FALSE(folder) << c.name;
			EXPECT_EQ(failed.size(), 1u) << c.name;
		}
		else
		{
			ASSERT_TRUE(folder) << c.name;
			EXPECT_EQ(folder->getText8(), rodarid + c.expected) << c.name;
			EXPECT_TRUE(failed.empty()) << c.name;
			struct stat info;
			EXPECT_EQ(::stat((rodarid + c.expected).c_str(), &info), 0) << c.name;
		}
	}
	std::vector<std::string> failed;
	EXPECT_FALSE(WQD::getRegistrationFolder(&dots, "Acme", &failed, true, false)) << "location word climbing out";

	// Nothing outside the layout was made: the root holds only what the fixture made.
	struct stat info;
	EXPECT_NE(::stat((root + "/x").c_str(), &info), 0);
	EXPECT_NE(::stat((root + "/Library/Application Support/x").c_str(), &info), 0);
	EXPECT_NE(::stat((root + "/Library/Application Support/Quillmark/x").c_str(), &info), 0);
	EXPECT_NE(::stat((rodarid + "/KPX Sound/a").c_str(), &info), 0);
	EXPECT_NE(::stat((rodarid + "/KPX Sound/KPX Sound - a").c_str(), &info), 0);
	EXPECT_EQ(itemsNamedOutside("escaped", rodarid), std::vector<std::string>());
}

// A maker word with percent forms in a container's information names one folder of its own,
// which holds the container's link; nothing is made above the registration folders.
TEST_F(RegistrationLayoutTest, PercentFormsInAMakerWordStayInTheirFolder)
{
	const std::string maker = "Acme%2F..%2F..%2F..%2F..%2Fescaped";
	const std::string file = container("Odd%2F..%2Fname.kpxsound");
	std::vector<std::string> failedFolders, failedLinks;
	Core::URI location;
	ASSERT_TRUE(WQD::createKPXSoundLink(layoutRecord(file, maker), &failedFolders, failedLinks, location)) << appLog();
	const std::string link = rodarid + "/KPX Sound/KPX Sound - " + maker + "/Odd%2F..%2Fname.kpxsound";
	EXPECT_TRUE(isSymbolicLink(link)) << appLog();
	EXPECT_EQ(WQD::getRealPath(link), file);
	EXPECT_EQ(location.getFilePath(), link);
	EXPECT_EQ(itemsNamedOutside("escaped", rodarid), std::vector<std::string>());
}

TEST_F(RegistrationLayoutTest, LinksAreMadeReplacedAndNeverTakeTheirPlaceFromData)
{
	std::string file = container("Strings.kpxsound");
	std::string folder = rodarid + "/KPX Sound/KPX Sound - Acme";
	std::string link = folder + "/Strings.kpxsound";
	std::vector<std::string> failedFolders;
	std::vector<std::string> failedLinks;
	Core::URI location;

	// An older link of that name gives way.
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
	ASSERT_EQ(::symlink((root + "/disk/old.kpxsound").c_str(), link.c_str()), 0);
	EXPECT_TRUE(WQD::createKPXSoundLink(layoutRecord(file, "Acme"), &failedFolders, failedLinks, location));
	EXPECT_EQ(WQD::getRealPath(link), file);
	EXPECT_EQ(location.getFilePath(), link);
	EXPECT_NE(appLog().find("  create link ok : " + link + " -> " + file + "\n"), std::string::npos) << appLog();

	// A real file at the link location is kept, and the link takes the first name with a number.
	std::string other = container("Keys.kpxsound");
	std::string occupied = folder + "/Keys.kpxsound";
	writeFile(occupied, "somebody's data");
	EXPECT_TRUE(WQD::createKPXSoundLink(layoutRecord(other, "Acme"), &failedFolders, failedLinks, location));
	EXPECT_EQ(readFile(occupied), "somebody's data");
	EXPECT_EQ(WQD::getRealPath(folder + "/Keys-01.kpxsound"), other);
	EXPECT_EQ(location.getFilePath(), folder + "/Keys-01.kpxsound");
	EXPECT_TRUE(failedLinks.empty());

	// A container in its own registration folder needs nothing, and nothing is logged.
	std::string inPlace = folder + "/Here.kpxsound";
	writeFile(inPlace, "container");
	std::string before = appLog();
	Core::URI untouched = Core::URI::fromPath("/unchanged");
	EXPECT_TRUE(WQD::createKPXSoundLink(layoutRecord(inPlace, "Acme"), &failedFolders, failedLinks, untouched));
	EXPECT_EQ(untouched.getFilePath(), "/unchanged");
	EXPECT_EQ(appLog(), before);
	EXPECT_TRUE(failedFolders.empty());

	// A container without a manufacturer text registers in "KPX Sound - ".
	std::string nameless = container("Nameless.kpxsound");
	std::string namelessLink = rodarid + "/KPX Sound/KPX Sound - /Nameless.kpxsound";
	EXPECT_TRUE(WQD::createKPXSoundLink(layoutRecord(nameless, ""), &failedFolders, failedLinks, location));
	EXPECT_EQ(WQD::getRealPath(namelessLink), nameless);
	EXPECT_EQ(location.getFilePath(), namelessLink);
	EXPECT_TRUE(failedFolders.empty());
}

// An earlier link at the place gives way only to its own container: when it names nothing, the
// container's file where it moves from or another copy of its archive; one that names the file
// where it lies registers it already and is kept. Past
// another container's link the new one takes the next free name with a number, and a container
// that moves out of its registration folder may take the place its own file leaves.
TEST_F(RegistrationLayoutTest, AnEarlierLinkGivesWayOnlyToItsOwnContainer)
{
	const std::string folder = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
	auto sound = [&](const std::string& path, uint8 guid) {
		LibraryFixtures::SoundContainer made;
		made.guid = guid;
		EXPECT_TRUE(HelperFileManager::createDirectory(path.substr(0, path.rfind('/'))).ok());
		EXPECT_TRUE(LibraryFixtures::writeSoundContainer(path, made)) << path;
		return path;
	};
	const std::string file = sound(root + "/disk/Strings.kpxsound", 5);
	const std::string copy = sound(root + "/disk/copy/Strings.kpxsound", 5);
	const std::string another = sound(root + "/disk/another/Strings.kpxsound", 6);
	auto* pack = new QuMedia::RodaridPack(file);
	QuMedia::ArchiveInfo info;
	ASSERT_TRUE(pack->open() && pack->getArchiveInfo(&info));
	pack->release();
	const std::string moved = root + "/disk/moved/Strings.kpxsound";
	const std::string place = folder + "/Strings.kpxsound", first = folder + "/Strings-01.kpxsound";
	const struct
	{
		const char* name;
		std::vector<std::pair<std::string, std::string>> links; // place, target
		bool moves;                                              // the record is the move of the file at the place
		std::string expected;
		bool replaces;
		WQD::KPXSoundLinkPlan::Kind kind = WQD::KPXSoundLinkPlan::kMakeLink;
	} cases[] = {
	    {"nothing there", {}, false, place, false},
	    {"a link that names nothing", {{place, root + "/disk/gone.kpxsound"}}, false, place, true},
	    {"the container's own link, which registers it already", {{place, file}}, false, place, false, WQD::KPXSoundLinkPlan::kLinked},
	    {"its own link under a number",
	     {{place, another}, {folder + "/Strings-02.kpxsound", file}},
	     false,
	     folder + "/Strings-02.kpxsound",
	     false,
	     WQD::KPXSoundLinkPlan::kLinked},
	    {"a link to another copy of its archive", {{place, copy}}, false, place, true},
	    {"another container's link", {{place, another}}, false, first, false},
	    {"another container's links", {{place, another}, {first, another}}, false, folder + "/Strings-02.kpxsound", false},
	    {"a numbered link that names nothing",
	     {{place, another}, {first, root + "/disk/gone.kpxsound"}},
	     false,
	     first,
	     true},
	    {"the place its file moves from", {}, true, place, false},
	};
	for(const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		for(const std::string& leftover : {place, first, folder + "/Strings-02.kpxsound"})
			::unlink(leftover.c_str());
		for(const auto& [at, target] : c.links)
			ASSERT_EQ(::symlink(target.c_str(), at.c_str()), 0) << at;
		std::string from = place;
		if(c.moves)
			ASSERT_TRUE(LibraryFixtures::writeBytes(place, LibraryFixtures::readBytes(file)));
		IPtr<FNPath> path = owned(new FNPath(c.moves ? moved : file, FPath::kFile));
		WQD::RodaridInfo record(path, info, false, "", true, nullptr, false, false, "");
		WQD::KPXSoundLinkPlan plan = WQD::planKPXSoundLink(record, nullptr, nullptr, c.moves ? &from : nullptr);
		EXPECT_EQ(plan.kind, c.kind);
		EXPECT_EQ(plan.linkText, c.expected);
		EXPECT_EQ(plan.replaceEarlierLink, c.replaces);
	}
	// A file at the place that is not the one that moves is somebody's data: it stays, and the
	// link takes a name with a number.
	std::string elsewhere = another;
	IPtr<FNPath> path = owned(new FNPath(moved, FPath::kFile));
	WQD::RodaridInfo record(path, info, false, "", true, nullptr, false, false, "");
	WQD::KPXSoundLinkPlan plan = WQD::planKPXSoundLink(record, nullptr, nullptr, &elsewhere);
	EXPECT_EQ(plan.kind, WQD::KPXSoundLinkPlan::kMakeLink);
	EXPECT_EQ(plan.linkText, first);
	EXPECT_FALSE(plan.replaceEarlierLink);
}

// Nothing at a container's names keeps it from being registered: past a planted file, folder and
// link at the plain name and at every number up to well beyond two digits, its link takes the
// next free number, and what was planted stays as it was. Another user's link is that user's
// registration: a user's link passes over it, where root's would replace one that names nothing.
TEST_F(RegistrationLayoutTest, NoNamesTakenBeforehandKeepAContainerFromBeingRegistered)
{
	const std::string folder = rodarid + "/KPX Sound/KPX Sound - Acme Audio";
	ASSERT_TRUE(HelperFileManager::createDirectory(folder + "/Strings.kpxsound").ok());
	LibraryFixtures::SoundContainer made;
	made.guid = 5;
	const std::string file = root + "/disk/Strings.kpxsound";
	ASSERT_TRUE(LibraryFixtures::writeSoundContainer(file, made));
	made.guid = 6;
	const std::string another = root + "/disk/Another.kpxsound";
	ASSERT_TRUE(LibraryFixtures::writeSoundContainer(another, made));
	auto* pack = new QuMedia::RodaridPack(file);
	QuMedia::ArchiveInfo info;
	ASSERT_TRUE(pack->open() && pack->getArchiveInfo(&info));
	pack->release();
	IPtr<FNPath> path = owned(new FNPath(file, FPath::kFile));
	WQD::RodaridInfo record(path, info, false, "", true, nullptr, false, false, "");
	auto numbered = [&](int number) {
		char name[64];
		std::snprintf(name, sizeof name, "/Strings-%02d.kpxsound", number);
		return folder + name;
	};
	for(int number = 1; number <= 120; number++)
	{
		const std::string place = numbered(number);
		if(number % 3 == 0)
			ASSERT_TRUE(HelperFileManager::createDirectory(place).ok());
		else if(number % 3 == 1)
			writeFile(place, "planted");
		else
			ASSERT_EQ(::symlink(another.c_str(), place.c_str()), 0);
	}
	// Names that only look numbered take nothing.
	writeFile(folder + "/Strings-121x.kpxsound", "planted");
	writeFile(folder + "/Strings-0121.kpxsound", "planted");

	std::vector<std::string> failedLinks;
	Core::URI link;
	EXPECT_TRUE(WQD::createKPXSoundLink(record, nullptr, failedLinks, link));
	EXPECT_EQ(link.getFilePath(), numbered(121));
	EXPECT_EQ(WQD::getRealPath(numbered(121)), file);
	EXPECT_TRUE(failedLinks.empty());
	EXPECT_EQ(readFile(numbered(1)), "planted");
	EXPECT_EQ(WQD::getRealPath(numbered(2)), another);
	struct stat info3;
	EXPECT_TRUE(::lstat(numbered(3).c_str(), &info3) == 0 && S_ISDIR(info3.st_mode));
	EXPECT_TRUE(::lstat((folder + "/Strings.kpxsound").c_str(), &info3) == 0 && S_ISDIR(info3.st_mode));

	// Another user's link that names nothing, at a name of its own.
	const std::string theirs = rodarid + "/KPX Sound/KPX Sound - Acme Audio/Keys.kpxsound";
	ASSERT_EQ(::symlink((root + "/disk/gone.kpxsound").c_str(), theirs.c_str()), 0);
	ASSERT_EQ(::lchown(theirs.c_str(), HelperTest::kOtherUserId, HelperTest::kOtherUserId), 0);
	const std::string keys = root + "/disk/Keys.kpxsound";
	ASSERT_TRUE(LibraryFixtures::writeBytes(keys, LibraryFixtures::readBytes(file)));
	IPtr<FNPath> keysPath = owned(new FNPath(keys, FPath::kFile));
	WQD::RodaridInfo keysRecord(keysPath, info, false, "", true, nullptr, false, false, "");
	WQD::KPXSoundLinkPlan asRoot = WQD::planKPXSoundLink(keysRecord, nullptr);
	EXPECT_EQ(asRoot.linkText, theirs);
	EXPECT_TRUE(asRoot.replaceEarlierLink);
	const int asUser = runUnprivileged([&] {
		WQD::KPXSoundLinkPlan plan = WQD::planKPXSoundLink(keysRecord, nullptr);
		return plan.kind == WQD::KPXSoundLinkPlan::kMakeLink && !plan.replaceEarlierLink &&
		               plan.linkText == rodarid + "/KPX Sound/KPX Sound - Acme Audio/Keys-01.kpxsound"
		           ? 0
		           : 1;
	});
	EXPECT_EQ(asUser, 0) << "a user's link took another user's place";
}

// Containers whose names have 240 to 255 bytes, their plain link name taken: each is registered
// under a numbered name that fits the system's 255 bytes, cut before the number (never inside a
// UTF-8 character), and a second one of that name under the next number. A maker's name that
// makes its registration folder's name longer than 255 bytes registers nothing and says so.
TEST_F(RegistrationLayoutTest, LongNamesTakeNumberedLinkNamesThatFitAndAnOverlongFolderSaysWhy)
{
	const std::string folder = rodarid + "/KPX Sound/KPX Sound - Acme";
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
	const std::string accent = "\xc3\xa9";
	const struct
	{
		std::string stem;
		std::string numberedStem; // the stem of the numbered names
	} cases[] = {
	    {std::string(231, 'a'), std::string(231, 'a')},                                   // 240 bytes
	    {std::string(243, 'b'), std::string(243, 'b')},                                   // 252
	    {std::string(244, 'c'), std::string(243, 'c')},                                   // 253
	    {std::string(246, 'd'), std::string(243, 'd')},                                   // 255
	    {std::string(242, 'e') + accent + "ee", std::string(242, 'e')},                   // 255, the cut inside "é"
	};
	for(const auto& c : cases)
	{
		const std::string name = c.stem + ".kpxsound";
		SCOPED_TRACE(std::to_string(name.size()) + " bytes");
		writeFile(folder + "/" + name, "planted");
		for(const char* number : {"-01", "-02"})
		{
			const std::string place = root + "/disk/" + c.stem.substr(0, 1) + number;
			ASSERT_TRUE(HelperFileManager::createDirectory(place).ok());
			const std::string file = place + "/" + name;
			writeFile(file, "container");
			std::vector<std::string> failedLinks;
			Core::URI link;
			EXPECT_TRUE(WQD::createKPXSoundLink(layoutRecord(file, "Acme"), nullptr, failedLinks, link));
			EXPECT_EQ(link.getFilePath(), folder + "/" + c.numberedStem + number + ".kpxsound");
			EXPECT_EQ(WQD::getRealPath(link.getFilePath()), file);
		}
	}

	// "KPX Sound - " and 243 bytes is the longest folder name there is.
	for(size_t length : {size_t(243), size_t(244), size_t(250)})
	{
		const std::string maker(length, 'm');
		const WQD::KPXSoundLinkPlan plan = WQD::planKPXSoundLink(layoutRecord(container("Maker.kpxsound"), maker), nullptr);
		if(length == 243)
		{
			EXPECT_EQ(plan.kind, WQD::KPXSoundLinkPlan::kMakeLink);
			continue;
		}
		EXPECT_EQ(plan.kind, WQD::KPXSoundLinkPlan::kFailed);
		EXPECT_EQ(plan.failure, "its registration folder cannot be made: its name 'KPX Sound - " + maker + "' would have " +
		                            std::to_string(length + 12) + " bytes, more than the system's 255");
	}
}

TEST_F(RegistrationLayoutTest, AFolderThatCannotBeMadeIsListedOnce)
{
	// A file where the content folder belongs stops every folder below it.
	ASSERT_TRUE(HelperFileManager::createDirectory(rodarid).ok());
	writeFile(rodarid + "/KPX Sound", "in the way");
	std::vector<std::string> failedFolders;
	std::vector<std::string> failedLinks;
	Core::URI location;
	for(const char* name : {"One.kpxsound", "Two.kpxsound"})
		EXPECT_FALSE(WQD::createKPXSoundLink(layoutRecord(container(name), "Acme"), &failedFolders, failedLinks, location));
	EXPECT_EQ(failedFolders, std::vector<std::string>{"KPX Sound - Acme"});
	EXPECT_EQ(failedLinks, (std::vector<std::string>{"One", "Two"}));
	EXPECT_NE(appLog().find("  create link FAILED : '!!unresolved!!' -> One: its registration folder cannot be made\n"),
	          std::string::npos)
	    << appLog();
	EXPECT_TRUE(location.isEmpty());
}

TEST_F(RegistrationLayoutTest, RemovingLinksTakesOnlyLinksAndEmptiesTheList)
{
	std::string file = container("Strings.kpxsound");
	std::string folder = rodarid + "/KPX Sound/KPX Sound - Acme";
	ASSERT_TRUE(HelperFileManager::createDirectory(folder).ok());
	std::string link = folder + "/Strings.kpxsound";
	ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
	std::string replaced = folder + "/Replaced.kpxsound";
	writeFile(replaced, "a file that took the link's place");

	WQDKPXSound sound;
	sound.setFileLocation(Core::URI::fromPath(file));
	sound.addLink(Core::URI::fromPath(link), false);
	sound.addLink(Core::URI::fromPath(replaced), false);
	WQD::removeKPXSoundLink(sound, true);

	EXPECT_FALSE(isSymbolicLink(link));
	EXPECT_EQ(readFile(replaced), "a file that took the link's place");
	EXPECT_EQ(readFile(file), "container");
	EXPECT_TRUE(sound.getLinkLocations().empty());
	std::string log = appLog();
	EXPECT_NE(log.find("  removeKPXSoundLink  ok:" + link), std::string::npos) << log;
	EXPECT_NE(log.find("  removeKPXSoundLink  FAILED:" + replaced), std::string::npos) << log;
	EXPECT_LT(log.find(replaced), log.find("ok:" + link)) << "the last location goes first";
}

TEST_F(RegistrationLayoutTest, AModelContainersFolderAndFactoryContentThatNeedsNoLink)
{
	WQDState state;
	WQDManufacturer* acme = state.findOrAddManufacturer("Acme Audio");
	auto owned = std::make_unique<WQDLibrary>(acme, "Strings", "Strings", CmUID(), 2, "");
	WQDLibrary* strings = owned.get();
	acme->getLibraries()["Strings"] = std::move(owned);
	auto sound = std::make_unique<WQDKPXSound>();
	sound->setFileLocation(Core::URI::fromPath(root + "/disk/s.kpxsound"));
	sound->setLocationWord("Carvel");
	sound->setArchiveInfo(layoutArchive("Acme Audio"));
	WQDKPXSound* container = sound.get();
	strings->addKPXSound(std::move(sound));

	std::string expected = rodarid + "/Carvel/KPX Sound/KPX Sound - Acme Audio";
	IPtr<FNPath> folder = WQD::getRegistrationFolderForKPXSound(*container, nullptr);
	ASSERT_TRUE(folder);
	EXPECT_EQ(folder->getText8(), expected);
	struct stat info;
	EXPECT_NE(::stat(expected.c_str(), &info), 0) << "made without being asked to";
	std::vector<std::string> failed;
	EXPECT_TRUE(WQD::getRegistrationFolderForKPXSound(*container, &failed));
	EXPECT_EQ(::stat(expected.c_str(), &info), 0);

	// Content in the user's factory folders is registered where it lies.
	std::string factory = root + "/home/Library/Application Support/Quillmark/Rodarid/KPX Sound/Carvel";
	ASSERT_TRUE(HelperFileManager::createDirectory(factory).ok());
	writeFile(factory + "/f.kpxsound", "container");
	std::vector<std::string> failedLinks;
	Core::URI link;
	EXPECT_TRUE(WQD::createKPXSoundLink(layoutRecord(factory + "/f.kpxsound", "Acme Audio"), &failed, failedLinks, link));
	EXPECT_TRUE(link.isEmpty());
	EXPECT_FALSE(isSymbolicLink(rodarid + "/KPX Sound/KPX Sound - Acme Audio/f.kpxsound"));
}
