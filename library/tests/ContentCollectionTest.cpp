// What there is to install from given files and folders, against the installed model: new and
// newer containers give records, as-new ones are counted as installed, replaced archives and
// unsupported old files give nothing.

#include "base/ToUtf8String.h"
#include "files/FNPath.h"
#include "library/ContentCollection.h"
#include "library/InstallTimes.h"
#include "library/RodaridInfo.h"
#include "library/WQDLibrary.h"
#include "library/WQDState.h"
#include "LibraryTestSupport.h"
#include "support/ContainerFixtures.h"

#include <map>
#include <set>

using namespace Quillmark;
using namespace Quillmark::LibraryTest;
using LibraryFixtures::SoundContainer;

namespace {

// Keeps the installed containers in a model of their own, filled by scanInstalled. Files that a
// test writes after the last scan are unknown to it, and this is what makes them candidates for
// installation.
class ContentCollectionTest : public TemporaryRoot
{
protected:
	// Creates the parent folder first, so tests can name nested paths directly. The full path
	// comes back for comparing with the records.
	std::string write(const std::string& relative, const SoundContainer& container)
	{
		std::string path = root + "/" + relative;
		HelperFileManager::createDirectory(path.substr(0, path.rfind('/')));
		EXPECT_TRUE(LibraryFixtures::writeSoundContainer(path, container)) << path;
		return path;
	}

	void scanInstalled(const std::string& folder)
	{
		std::string errors;
		installed.scanPathLocked(Core::URI::fromPath(root + "/" + folder), false, nullptr, &errors);
		EXPECT_EQ(errors, "");
	}

	WQDState installed;
};

// Containers with the same guid are versions of one another; the version and then the creation
// time decide which is newer. The payload follows the guid, 1007 for guid 7.
SoundContainer collected(uint8 guid, const std::string& version = "1.0", const std::string& created = "2024-01-01 10:00:00")
{
	SoundContainer container;
	container.guid = guid;
	container.version = version;
	container.created = created;
	container.payload = 1000 + guid;
	return container;
}

} // namespace

TEST_F(ContentCollectionTest, NewAndNewerGiveRecordsAsNewIsCounted)
{
	// Installed: 1 at 1.0, 2 at 2.0, 3 at 1.0 made at ten, 4 numeric; 5 replaced by 6.
	scanInstalled("");
	write("installed/a.kpxsound", collected(1));
	write("installed/b.kpxsound", collected(2, "2.0"));
	write("installed/c.kpxsound", collected(3));
	write("installed/d.kpxsound", collected(4, "1.0"));
	SoundContainer replacer = collected(6);
	replacer.replaces = {5};
	write("installed/e.kpxsound", replacer);
	// Has to come after all five writes, as the model knows what the scan found and nothing later.
	scanInstalled("installed");

	write("new/same.kpxsound", collected(1));                           // as new: counted
	write("new/older.kpxsound", collected(2, "1.5"));                   // installed is higher
	write("new/later.kpxsound", collected(3, "1.0", "2024-02-01 10:00:00")); // update
	write("new/odd.kpxsound", collected(4, "1.10"));                    // unreadable: installed
	write("new/replaced.kpxsound", collected(5));                       // declared obsolete
	std::string fresh = write("new/fresh.kpxsound", collected(7));
	std::string lateFile = root + "/new/later.kpxsound";

	// Takes in the given files, apart from the installed model they are compared with.
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records;
	// Not a possible count, so the 2 expected below shows that the function sets the number
	// itself.
	int32 already = -1;
	std::string errors;
	// The folder, and another whose link leads to one of its files: the file is found once.
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/alias").ok());
	ASSERT_EQ(::symlink(fresh.c_str(), (root + "/alias/fresh.kpxsound").c_str()), 0);
	std::vector<Core::URI> paths{Core::URI::fromPath(root + "/new"), Core::URI::fromPath(root + "/alias")};
	// Six files are given, and the link leads to one of them again. Later, odd and fresh give the
	// three records; same and older are the two already installed; the replaced one is in neither
	// number.
	EXPECT_EQ(WQD::collectRodaridToBeInstalled(temporary, records, already, paths, nullptr, installed, nullptr, &errors, 0), 3);
	EXPECT_EQ(already, 2);
	std::map<std::string, const WQD::RodaridInfo*> byFile;
	// The map points into the vector, so records must not change while it is used.
	for(const WQD::RodaridInfo& record : records)
		byFile[record.path->getText8()] = &record;
	ASSERT_EQ(byFile.size(), 3u);
	ASSERT_TRUE(byFile.count(fresh));
	EXPECT_EQ(byFile[fresh]->existing, nullptr);
	EXPECT_TRUE(byFile[fresh]->hasLocationWord);
	EXPECT_FALSE(byFile[fresh]->installTimesKey.empty());
	ASSERT_TRUE(byFile.count(lateFile));
	ASSERT_NE(byFile[lateFile]->existing, nullptr);
	// An update's record leads to the installed container it takes the place of, which is where
	// the size to subtract comes from.
	EXPECT_EQ(byFile[lateFile]->existing->getFileLocation().getFilePath(), root + "/installed/c.kpxsound");
	EXPECT_TRUE(byFile.count(root + "/new/odd.kpxsound"));

	// The size the installation adds: the new files, less what the update replaces.
	int64 expected = 0;
	// Worked out here from the files on disk. A new container counts in full, an update just by
	// its difference, so the sum can even be negative when updates are smaller.
	for(const WQD::RodaridInfo& record : records)
		expected += static_cast<int64>(WQD::getFileSize(*record.path)) - (record.existing ? record.existing->getFileSize() : 0);
	EXPECT_EQ(WQD::getInstallSize(records), expected);

	// The total of 5 is one new file, two updates and the two already installed. The replaced
	// archive is missing from it too.
	WQD::InstallStatistics statistics = WQD::computeInstallStatistics(paths, installed, nullptr, 0, nullptr);
	EXPECT_EQ(statistics.totalFiles, 5);
	EXPECT_EQ(statistics.newFiles, 1);
	EXPECT_EQ(statistics.updateFiles, 2);
	EXPECT_EQ(statistics.bytes, expected);

	// The alias folder leads to nothing but the fresh container, which has no installed
	// counterpart, so with updates alone wanted even the total is 0.
	WQD::InstallStatistics updates = WQD::computeInstallStatistics({Core::URI::fromPath(root + "/alias")}, installed, nullptr,
	                                                               WQD::kUpdateOnly, nullptr);
	EXPECT_EQ(updates.totalFiles, 0);
	EXPECT_EQ(updates.newFiles, 0);
}

TEST_F(ContentCollectionTest, OldBankFilesOnlyWhenAllowed)
{
	scanInstalled("");
	std::string bank = root + "/new/old.qzb";
	HelperFileManager::createDirectory(root + "/new");
	// The registry form has 38 characters, 32 digits with four hyphens and two braces, so with its
	// terminator it fits into 40.
	char8 braced[40];
	LibraryFixtures::seedGUID(0x31).toRegistryString(braced);
	ASSERT_TRUE(LibraryFixtures::writeBankFile(
	    bank, LibraryFixtures::bankDescription({{"FriendlyName", "Bank Program"}, {"ShortName", "Bank"}, {"GUID", braced},
	                                            {"Manufacturer", "Quillmark"}})));
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records;
	int32 already = 0;
	std::string errors;
	std::vector<Core::URI> paths{Core::URI::fromPath(root + "/new")};
	// Without the flag the bank file gives no record but is not passed over in silence: the caller
	// gets one line that names it.
	EXPECT_EQ(WQD::collectRodaridToBeInstalled(temporary, records, already, paths, nullptr, installed, nullptr, &errors, 0), 0);
	EXPECT_EQ(errors, "'" + bank + "' is an unsupported old style file.\n");

	// A second state, so that nothing the first call left in its own can influence this one.
	WQDState again;
	errors.clear();
	EXPECT_EQ(WQD::collectRodaridToBeInstalled(again, records, already, paths, nullptr, installed, nullptr, &errors,
	                                           WQD::kAllowLegacy), 1);
	ASSERT_EQ(records.size(), 1u);
	EXPECT_TRUE(records[0].isLegacyBankFile);
}

TEST(ContentCollection, ContainerFilesByTheirExtension)
{
	EXPECT_TRUE(WQD::isContainerFile(FNPath("/a/b.kpxsound", FPath::kFile)));
	EXPECT_TRUE(WQD::isContainerFile(FNPath("/a/b.c.kpxsound", FPath::kFile)));
	EXPECT_FALSE(WQD::isContainerFile(FNPath("/a/b.KPXSOUND", FPath::kFile)));
	EXPECT_FALSE(WQD::isContainerFile(FNPath("/a/b.kpxsound.bak", FPath::kFile)));
	EXPECT_FALSE(WQD::isContainerFile(FNPath("/a/kpxsound", FPath::kFile)));
	FNPath typed("/a/b.dat", FPath::kFile);
	typed.setFileType(FFileType(u"Container", 0, u"kpxsound", u"kpxsound", nullptr, u"com.quillmark.kpxsound"));
	EXPECT_TRUE(WQD::isContainerFile(typed));
}

TEST(ContentCollection, RecordsKeepWhatTheyHoldAsTheirListChanges)
{
	// A list that grows moves its records, one that drops some moves the rest down, and a copy
	// is a record of its own: each keeps its file, information and key.
	std::vector<WQD::RodaridInfo> records;
	for(int i = 0; i < 40; i++)
	{
		QuMedia::ArchiveInfo info;
		info.set(QuMedia::ArchiveInfo::kLongName, String(("Long " + std::to_string(i)).c_str()));
		IPtr<FNPath> file = owned(new FNPath("/given/c" + std::to_string(i) + ".kpxsound", FPath::kFile));
		records.emplace_back(file, info, false, "Word", true, nullptr, false, false, "key " + std::to_string(i));
	}
	// Looks at the last character of the key. The codes of the digits are even for even digits
	// ('0' is 48), so this drops 0, 2, 4 and so on and keeps 20 of 40.
	std::erase_if(records, [](const WQD::RodaridInfo& record) { return record.installTimesKey.back() % 2 == 0; });
	std::vector<WQD::RodaridInfo> copies = records;
	// If the copy shared its information with the source, the check of records[0] below would see
	// this change.
	copies.front().archiveInfo.set(QuMedia::ArchiveInfo::kLongName, String("changed"));
	ASSERT_EQ(records.size(), 20u);
	for(size_t i = 0; i < records.size(); i++)
	{
		// The odd numbers are left, in their order: index 0 holds 1 and index 19 holds 39.
		const std::string number = std::to_string(2 * i + 1);
		for(const WQD::RodaridInfo* record : {&records[i], &copies[i]})
		{
			ASSERT_TRUE(record->path);
			EXPECT_EQ(record->path->getText8(), "/given/c" + number + ".kpxsound");
			EXPECT_EQ(record->installTimesKey, "key " + number);
			EXPECT_EQ(record->locationWord, "Word");
			if(record != &copies.front())
				EXPECT_EQ(toUtf8String(record->archiveInfo.get(QuMedia::ArchiveInfo::kLongName)), "Long " + number);
		}
	}
	EXPECT_EQ(toUtf8String(copies.front().archiveInfo.get(QuMedia::ArchiveInfo::kLongName)), "changed");
}

// A trash inside a given folder (a volume's or a home's, as a copied volume or home brings it)
// holds what its user threw away: nothing in it is installed. Folders that only look like a
// trash hold content, and so does a trashed folder that is itself given.
TEST_F(ContentCollectionTest, TrashFoldersInsideTheGivenFoldersAreLeftOut)
{
	scanInstalled("");
	// Guids 2, 3 and 4 lie in trashes and must be missing. The others come close: "Trash" without
	// .local/share above it, a suffix that is no number, and .Trash without a numbered folder
	// inside. Each file has a guid of its own, so none is dropped as a double of another.
	const std::map<std::string, uint8> files = {
	    {"given/kept.kpxsound", 1},
	    {"given/.Trash-1000/files/Old/a.kpxsound", 2},
	    {"given/sub/.Trash/1000/files/b.kpxsound", 3},
	    {"given/home/.local/share/Trash/files/c.kpxsound", 4},
	    {"given/Trash/d.kpxsound", 5},
	    {"given/.Trash-x1/files/e.kpxsound", 6},
	    {"given/.Trash/files/f.kpxsound", 7},
	    {"given/share/Trash/g.kpxsound", 8},
	    {"bin/.Trash-1000/files/Restored/h.kpxsound", 9},
	};
	for(const auto& [file, guid] : files)
		write(file, collected(guid));
	WQDState temporary;
	std::vector<WQD::RodaridInfo> records;
	int32 already = 0;
	std::string errors;
	// The second path lies within a trash but is given by itself, so just what is below a given
	// folder is tested for being a trash.
	std::vector<Core::URI> paths{Core::URI::fromPath(root + "/given"), Core::URI::fromPath(root + "/bin/.Trash-1000/files/Restored")};
	WQD::collectRodaridToBeInstalled(temporary, records, already, paths, nullptr, installed, nullptr, &errors, 0);
	std::set<std::string> collectedFiles;
	// Cuts off the root and its slash, which leaves paths as they are written in the table above.
	for(const WQD::RodaridInfo& record : records)
		collectedFiles.insert(record.path->getText8().substr(root.size() + 1));
	EXPECT_EQ(collectedFiles, (std::set<std::string>{"given/kept.kpxsound", "given/Trash/d.kpxsound", "given/.Trash-x1/files/e.kpxsound",
	                                                 "given/.Trash/files/f.kpxsound", "given/share/Trash/g.kpxsound",
	                                                 "bin/.Trash-1000/files/Restored/h.kpxsound"}));
	// Leaving out a trash is no error, so nothing is reported for the three files in it.
	EXPECT_EQ(errors, "");
}
