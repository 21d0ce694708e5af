// The picture of a library line: found in a browseable container of the library, in a
// non-browseable one (looked for again when a browseable container arrives), in the icon
// container with its one-time alert, or the skin's default; pictures that do not decode are
// absent; and the container adapter opens its file only while it is used.

#include "MainWindowTestSupport.h"

#include "app/ContainerFileSystemAdapter.h"
#include "base/CmUID.h"
#include "graphics/ScaledBitmapProvider.h"
#include "graphics/UBitmap.h"
#include "gui/skin/UIDescription.h"
#include "library/RodaridPack.h"
#include "library/ZLibEngine.h"

#include <sys/wait.h>
#include <unistd.h>

namespace Quillmark::MainWindowTesting {

class ProductPictureTest : public MainWindowTest
{
protected:
	void SetUp() override
	{
		MainWindowTest::SetUp();
		ZLib::ZLibEngine::registerEngine();
		QuMedia::RodaridPack::registerTypes();
		picture = LibraryFixtures::readBytes(std::string(SHELFWRIGHT_SKIN_DIR) + "/bitmaps/IssueBadge.png");
		ASSERT_FALSE(picture.empty());
	}

	// A container file of the library's archive with the given entries; filed in the model.
	WQDKPXSound* addPictureContainer(const std::string& name, uint8 guid, const std::vector<LibraryFixtures::Entry>& entries,
	                                 const std::string& browseable, int32 family = 0, const std::string& library = "Strings",
	                                 uint8 setId = 50)
	{
		ReportModel::Spec spec;
		spec.library = library;
		spec.guid = ReportModel::reportGuid(guid);
		spec.setId = ReportModel::reportGuid(setId);
		spec.browseable = browseable;
		std::filesystem::create_directories(scratch->path() + "/content");
		spec.path = scratch->path() + "/content/" + name + ".kpxsound";
		LibraryFixtures::ContainerFixture fixture;
		fixture.info = ReportModel::infoOf(spec);
		fixture.entries = entries;
		EXPECT_TRUE(LibraryFixtures::writeContainer(spec.path, fixture));
		WQDKPXSound* container = ReportModel::addContainer(state(), spec);
		container->getLibrary()->setFamilyIndex(family);
		return container;
	}

	std::string pictureEntry(const char8* file = "Strings.png") const
	{
		return std::string(".AppData/Quillmark/") + WQDLibrary::getFamilyWord(0) + "/LibraryInfo/" + file;
	}

	UBitmap* defaultPicture() { return wizard.getDescription()->getBitmap(WQD::ProductPictures::kDefaultPicture); }

	std::string picture;
};

TEST_F(ProductPictureTest, ABrowseableContainerGivesTheFinalPicture)
{
	WQDKPXSound* container = addPictureContainer("one", 1, {{pictureEntry(), picture}}, "1");
	bool final = false;
	IPtr<UBitmap> found = owned(WQD::ProductPictures::findProductPicture(*container->getLibrary(), final));
	ASSERT_TRUE(found);
	EXPECT_NE(found.get(), defaultPicture());
	EXPECT_TRUE(final);
	EXPECT_EQ(found->getWidth(), 16);
}

// The scan reads every container's directory already: one it saw without a place for a picture
// is not read again while its file keeps the size the scan saw, and is read once that changed.
TEST_F(ProductPictureTest, AContainerTheScanSawWithoutPictureFoldersIsReadAgainOnlyOnceItsFileChanged)
{
	WQDKPXSound* container = addPictureContainer("seen", 1, {{pictureEntry(), picture}}, "1");
	const int64 size = int64(std::filesystem::file_size(container->getFileLocation().getFilePath()));
	container->setNoPictureFolders(true);
	for(const auto& [scanned, readAgain] : {std::pair{size, false}, std::pair{size - 1, true}})
	{
		container->setFileSize(scanned);
		bool final = false;
		IPtr<UBitmap> found = owned(WQD::ProductPictures::findProductPicture(*container->getLibrary(), final));
		ASSERT_TRUE(found);
		EXPECT_EQ(found.get() != defaultPicture(), readAgain) << scanned;
	}
}

TEST_F(ProductPictureTest, APictureOfAHiddenContainerIsLookedForAgainLater)
{
	WQDKPXSound* hidden = addPictureContainer("hidden", 1, {{pictureEntry(), picture}}, "0");
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row);
	UBitmap* first = row->getProductPicture();
	ASSERT_TRUE(first);
	EXPECT_NE(first, defaultPicture());
	EXPECT_FALSE(row->isPictureFinal());
	// A browseable container that arrives triggers a new lookup, which now is final.
	WQDKPXSound* browseable = addPictureContainer("open", 2, {{pictureEntry(), picture}}, "1");
	row->addKPXSound(browseable);
	EXPECT_TRUE(row->isPictureFinal());
	EXPECT_NE(row->getProductPicture(), first);
	(void)hidden;
}

TEST_F(ProductPictureTest, ThePictureIsFoundInWhicheverContainerHoldsIt)
{
	// Behind containers that hold no picture (one of them nothing at all), in each place a
	// picture is taken from, with names of another case where the archive's look-up finds them.
	char8 packed[CmUID::kPackedLength + 1] = {};
	CmUID(ReportModel::reportGuid(53)).toPackedString(packed);
	const std::string word = WQDLibrary::getFamilyWord(0);
	const struct
	{
		std::string library;
		uint8 setId;
		std::string entry;
	} cases[] = {
	    {"Strings", 51, pictureEntry()},
	    {"Winds", 52, ".appdata/QUILLMARK/" + word + "/libraryinfo/Any Name.png"},
	    {"Brass", 53, std::string(".pictures/contentset/") + packed + ".png"},
	};
	uint8 guid = 1;
	for(const auto& c : cases)
	{
		addPictureContainer(c.library + " empty", guid++, {}, "1", 0, c.library, c.setId);
		addPictureContainer(c.library + " other", guid++, {{".AppData/Quillmark/readme.txt", "no picture"}}, "1", 0, c.library,
		                    c.setId);
		WQDKPXSound* holder = addPictureContainer(c.library + " picture", guid++, {{c.entry, picture}}, "1", 0, c.library, c.setId);
		ASSERT_EQ(holder->getLibrary()->getKPXSoundCount(), 3) << c.library;
		bool final = false;
		IPtr<UBitmap> found = owned(WQD::ProductPictures::findProductPicture(*holder->getLibrary(), final));
		ASSERT_TRUE(found) << c.library;
		EXPECT_NE(found.get(), defaultPicture()) << c.library;
		EXPECT_EQ(found->getWidth(), 16) << c.library;
		EXPECT_TRUE(final) << c.library;
	}
}

TEST_F(ProductPictureTest, LeftoversBesideAContainerWithoutPictureAreSwept)
{
	// The container is not opened as an archive, but what a killed save of it left goes as its
	// opening would have removed it.
	WQDKPXSound* container = addPictureContainer("plain", 1, {{".AppData/Quillmark/readme.txt", "no picture"}}, "1");
	pid_t child = ::fork();
	if(child == 0)
		::_exit(0);
	::waitpid(child, nullptr, 0);
	const std::string stale = scratch->path() + "/content/~plain." + std::to_string(child) + ".kpxsound";
	ASSERT_TRUE(LibraryFixtures::writeBytes(stale, "half"));
	bool final = false;
	IPtr<UBitmap> found = owned(WQD::ProductPictures::findProductPicture(*container->getLibrary(), final));
	EXPECT_EQ(found.get(), defaultPicture());
	EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(ProductPictureTest, APictureLaterPutInTheUserFolderIsFoundByTheNextSearch)
{
	// One search looks at the user's folder once for all containers; the next looks again.
	WQDKPXSound* first = addPictureContainer("one", 1, {}, "1");
	addPictureContainer("two", 2, {}, "0");
	bool final = false;
	IPtr<UBitmap> before = owned(WQD::ProductPictures::findProductPicture(*first->getLibrary(), final));
	EXPECT_EQ(before.get(), defaultPicture());
	const std::string folder = WQD::ProductPictures::userLibraryInfoFolder(*first->getLibrary());
	ASSERT_FALSE(folder.empty());
	std::filesystem::create_directories(folder);
	// Files of the library's name that are no pictures the program reads lie beside it, listed
	// before or after it as the folder has them: they hide nothing.
	for(const char* other : {"svg", "jpg", "gif", "bmp", "tif", "webp", "txt", "xcf", "ico", "heic", "avif", "psd"})
		ASSERT_TRUE(LibraryFixtures::writeBytes(folder + "/Strings." + other, "<svg xmlns='http://www.w3.org/2000/svg'/>"));
	ASSERT_TRUE(LibraryFixtures::writeBytes(folder + "/Strings.png", picture));
	IPtr<UBitmap> after = owned(WQD::ProductPictures::findProductPicture(*first->getLibrary(), final));
	ASSERT_TRUE(after);
	EXPECT_NE(after.get(), defaultPicture());
	EXPECT_EQ(after->getWidth(), 16);
}

TEST_F(ProductPictureTest, PicturesThatDoNotDecodeAreAbsent)
{
	// A picture header that claims more than a side may hold, and bytes that are no picture.
	std::string huge = picture;
	// The width field of the PNG header (bytes 16 to 19).
	huge[16] = 0;
	huge[17] = 0;
	huge[18] = char(0x80);
	huge[19] = 0;
	WQDKPXSound* container = addPictureContainer(
	    "bad", 1, {{pictureEntry("Strings.png"), huge}, {pictureEntry("Zither.png"), "no picture at all"}}, "1");
	bool final = false;
	IPtr<UBitmap> found = owned(WQD::ProductPictures::findProductPicture(*container->getLibrary(), final));
	// Only the default picture of the skin is left.
	EXPECT_EQ(found.get(), defaultPicture());
	EXPECT_FALSE(final);
}

TEST_F(ProductPictureTest, TheMissingIconContainerIsReportedOnce)
{
	WindowAlerts alerts;
	WQD::ProductPictures::setIconContainerFolder(scratch->path() + "/icons");
	WQDKPXSound* first = addPictureContainer("plain", 1, {}, "1");
	bool final = false;
	IPtr<UBitmap> one = owned(WQD::ProductPictures::findProductPicture(*first->getLibrary(), final));
	IPtr<UBitmap> two = owned(WQD::ProductPictures::findProductPicture(*first->getLibrary(), final));
	ASSERT_EQ(alerts.shown.size(), 1u);
	EXPECT_EQ(alerts.shown[0].message, "At least one icon container doesn't exist");
	EXPECT_EQ(one.get(), defaultPicture());
	EXPECT_TRUE(WQD::ProductPictures::wasMissingIconAlertShown());

	// With the icon container in place, two libraries of the family share one provider.
	WQD::ProductPictures::resetProcessState();
	std::filesystem::create_directories(scratch->path() + "/icons");
	LibraryFixtures::ContainerFixture icons;
	icons.entries = {{pictureEntry("Strings Icon.png"), picture}};
	ASSERT_TRUE(LibraryFixtures::writeContainer(scratch->path() + "/icons/" + WQD::ProductPictures::kIconContainerFamily0, icons));
	WQD::ProductPictures::setIconContainerFolder(scratch->path() + "/icons");
	IPtr<UBitmap> fromIcons = owned(WQD::ProductPictures::findProductPicture(*first->getLibrary(), final));
	IPtr<UBitmap> again = owned(WQD::ProductPictures::findProductPicture(*first->getLibrary(), final));
	EXPECT_NE(fromIcons.get(), defaultPicture());
	EXPECT_EQ(fromIcons->getWidth(), 16);
	EXPECT_EQ(WQD::ProductPictures::countCachedIconContainers(), 1);
	EXPECT_EQ(alerts.shown.size(), 1u);
}

TEST_F(ProductPictureTest, TheAdapterOpensItsContainerOnlyWhileUsed)
{
	WQDKPXSound* container = addPictureContainer("adapter", 1, {{pictureEntry(), picture}}, "1");
	std::string path = container->getFileLocation().getFilePath();
	auto adapter = Core::ReferencePtr<WQD::ContainerFileSystemAdapter>::adopt(WQD::ContainerFileSystemAdapter::create(path));
	std::string entry = "/" + pictureEntry();
	EXPECT_TRUE(adapter->exists(entry.c_str()));
	EXPECT_FALSE(adapter->isContainerOpen());
	EXPECT_FALSE(adapter->exists("/.AppData/../../etc/passwd"));
	IBStream* first = adapter->openStream(entry.c_str());
	IBStream* second = adapter->openStream(entry.c_str());
	ASSERT_TRUE(first && second);
	EXPECT_EQ(adapter->getUseCount(), 2);
	adapter->closeStream(first);
	EXPECT_TRUE(adapter->isContainerOpen());
	adapter->closeStream(second);
	EXPECT_FALSE(adapter->isContainerOpen());
	EXPECT_EQ(adapter->getUseCount(), 0);
	// A missing entry gives back its use at once.
	EXPECT_EQ(adapter->openStream("/nothing.png"), nullptr);
	EXPECT_EQ(adapter->getUseCount(), 0);
	EXPECT_EQ(adapter->openStream("/../nothing.png"), nullptr);
	EXPECT_EQ(adapter->getUseCount(), 0);
}

} // namespace Quillmark::MainWindowTesting
