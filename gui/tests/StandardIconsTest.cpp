// The standard icons: what the start takes from the factory (places, volumes by kind, folders),
// the cache of file-type icons asked for once, folders and volumes as locations, URLs by name,
// the drive icon of unlisted kinds, and the rules of the setters; with a factory that counts its
// calls and, for the all-null case, no factory.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/CmString.h"
#include "files/FFileType.h"
#include "files/FNFileSystem.h"
#include "files/FNPath.h"
#include "files/FUrl.h"
#include "gui/controls/UStandardIcons.h"
#include "platform/flatcanvas/IFactory.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "ui/platform/IFactory.h"
#include "ui/platform/PlatformServices.h"

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace StandardIconsDetail {

// Every answer is a new square bitmap one pixel wider than the last, so that icons tell where
// they came from by their width. Names it does not know give null.
class CountingIconFactory : public UI::Platform::IIconFactory
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	FUnknown* createIcon(const char8* name) override
	{
		names.push_back(name);
		return known.count(name) ? make(name) : nullptr;
	}
	FUnknown* createFileIcon(const char8* path) override
	{
		paths.push_back(path);
		return make(path);
	}
	FUnknown* make(const std::string& what)
	{
		Graphics::IFactory* graphics = UI::Platform::getFactory()->getGraphicsFactory();
		const int32 size = next++;
		widths[what] = size;
		return graphics->getBitmapService()->createBitmap(size, size);
	}
	int32 pathCalls(const std::string& path) const
	{
		int32 n = 0;
		for(const std::string& asked : paths)
			n += asked == path;
		return n;
	}

	std::map<std::string, int32> known{{"kIconDesktop", 1},
	                                   {"kIconMyComputer", 1},
	                                   {"kIconTrash", 1},
	                                   {"kIconGenericClosedFolder", 1},
	                                   {"kIconGenericOpenFolder", 1}};
	std::vector<std::string> names;
	std::vector<std::string> paths;
	std::map<std::string, int32> widths;
	int32 next = 10;
};

// An object handed over as a location, through its object face.
FUnknown* location(CmObject* object)
{
	return object;
}

int32 widthOf(const IPtr<UBitmap>& bitmap)
{
	return bitmap ? bitmap->getWidth() : -1;
}

} // namespace StandardIconsDetail

class StandardIconsTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		char pattern[] = "/tmp/sw-icons-XXXXXX";
		folder = mkdtemp(pattern) ? pattern : "";
		ASSERT_FALSE(folder.empty());
		for(const char* name : {"a.txt", "b.txt", "c.wav"})
			std::ofstream(folder + "/" + name) << "x";
	}
	void TearDown() override
	{
		std::system(("rm -rf '" + folder + "'").c_str());
		HeadlessTest::TearDown();
	}

	StandardIconsDetail::CountingIconFactory factory;
	std::string folder;
};

TEST_F(StandardIconsTest, TheStartTakesPlacesVolumesByKindAndFolders)
{
	using Volume = UStandardIcons::Volume;
	const std::vector<Volume> volumes = {{"/disk1", FNFileSystem::kDriveHardDisk},
	                                     {"/stick", FNFileSystem::kDriveRemovable},
	                                     {"/disk2", FNFileSystem::kDriveHardDisk},
	                                     {"/share", FNFileSystem::kDriveNetwork},
	                                     {"/odd", 16}};
	UStandardIcons icons(&factory, volumes);
	EXPECT_EQ(factory.names, (std::vector<std::string>{"kIconDesktop", "kIconMyComputer", "kIconTrash",
	                                                   "kIconGenericClosedFolder", "kIconGenericOpenFolder"}));
	// A kind without a name of its own asks nothing.
	EXPECT_EQ(factory.paths, (std::vector<std::string>{"/disk1", "/stick", "/disk2", "/share"}));
	// Three places and three volume kinds: the second hard disk replaced the first.
	EXPECT_EQ(icons.countEntries(), 6u);
	EXPECT_EQ(StandardIconsDetail::widthOf(icons.findNamedIcon("Harddisk")), factory.widths["/disk2"]);
	EXPECT_EQ(StandardIconsDetail::widthOf(icons.findNamedIcon("Desktop")), factory.widths["kIconDesktop"]);
	EXPECT_EQ(StandardIconsDetail::widthOf(icons.findNamedIcon("Recycle Bin")), factory.widths["kIconTrash"]);
	EXPECT_EQ(StandardIconsDetail::widthOf(icons.getDriveIcon(FNFileSystem::kDriveRemovable)), factory.widths["/stick"]);
	EXPECT_EQ(StandardIconsDetail::widthOf(icons.getDriveIcon(FNFileSystem::kDriveNetwork)), factory.widths["/share"]);
	// Unlisted kinds show the hard disk; a kind nobody mounted shows nothing.
	EXPECT_EQ(StandardIconsDetail::widthOf(icons.getDriveIcon(16)), factory.widths["/disk2"]);
	EXPECT_EQ(icons.getDriveIcon(FNFileSystem::kDriveCompactDisc), nullptr);
	EXPECT_EQ(StandardIconsDetail::widthOf(icons.getFolderIcon(false)), factory.widths["kIconGenericClosedFolder"]);
	EXPECT_EQ(StandardIconsDetail::widthOf(icons.getFolderIcon(true)), factory.widths["kIconGenericOpenFolder"]);

	// Without a factory every icon is missing.
	UStandardIcons none(nullptr, volumes);
	EXPECT_EQ(none.countEntries(), 0u);
	EXPECT_EQ(none.getFolderIcon(true), nullptr);
	IPtr<FNPath> file = owned(new FNPath(folder + "/a.txt", FPath::kFile));
	EXPECT_EQ(none.getIcon(StandardIconsDetail::location(file), false), nullptr);
}

TEST_F(StandardIconsTest, FileTypeIconsAreAskedForOnceAndFoldersShowTheFolderIcon)
{
	UStandardIcons icons(&factory, {});
	IPtr<FNPath> a = owned(new FNPath(folder + "/a.txt", FPath::kFile));
	IPtr<FNPath> b = owned(new FNPath(folder + "/b.txt", FPath::kFile));
	IPtr<FNPath> c = owned(new FNPath(folder + "/c.wav", FPath::kFile));
	IPtr<UBitmap> first = icons.getIcon(StandardIconsDetail::location(a), false);
	ASSERT_NE(first, nullptr);
	IPtr<UBitmap> second = icons.getIcon(StandardIconsDetail::location(b), false);
	EXPECT_EQ(second.get(), first.get()) << "the second file of the type gets the cached icon";
	EXPECT_EQ(factory.pathCalls(folder + "/a.txt") + factory.pathCalls(folder + "/b.txt"), 1);
	IPtr<UBitmap> other = icons.getIcon(StandardIconsDetail::location(c), false);
	EXPECT_NE(other.get(), first.get());
	EXPECT_EQ(factory.pathCalls(folder + "/c.wav"), 1);

	// A folder shows the folder icon of its flag; a volume root is not a plain folder.
	IPtr<FNPath> sub = owned(new FNPath(folder, FPath::kFolder));
	EXPECT_EQ(icons.getIcon(StandardIconsDetail::location(sub), true).get(), icons.getFolderIcon(true).get());
	EXPECT_EQ(icons.getIcon(StandardIconsDetail::location(sub), false).get(), icons.getFolderIcon(false).get());
	IPtr<FNPath> root = owned(new FNPath(std::string("/"), FPath::kFolder));
	IPtr<UBitmap> volume = icons.getIcon(StandardIconsDetail::location(root), false);
	EXPECT_EQ(factory.pathCalls("/"), 1);
	EXPECT_NE(volume.get(), icons.getFolderIcon(false).get());

	// Objects that are no location have no icon; getPathIcon falls back to the platform.
	IPtr<CmString> text = owned(new CmString("x"));
	EXPECT_EQ(icons.getIcon(StandardIconsDetail::location(text), false), nullptr);
}

TEST_F(StandardIconsTest, UrlsByNameAndTheSetters)
{
	UStandardIcons icons(&factory, {});
	// A URL finds the named icon of its text.
	IPtr<FUrl> named = owned(new FUrl(u"http://example.com/place"));
	String urlText;
	named->getText(urlText);
	urlText.toMultiByte(kCP_UTF8);
	IPtr<UBitmap> place = owned(UBitmap::create(3, 3, 1.0));
	icons.setNamedIcon(urlText.text8(), place);
	EXPECT_EQ(icons.getIcon(StandardIconsDetail::location(named), false).get(), place.get());

	// setNamedIcon ignores null; setFileTypeIcon with null empties the entry.
	const size_t before = icons.countEntries();
	icons.setNamedIcon("Extra", nullptr);
	EXPECT_EQ(icons.countEntries(), before);
	IPtr<UBitmap> picture = owned(UBitmap::create(4, 4, 1.0));
	icons.setNamedIcon("Extra", picture);
	EXPECT_EQ(icons.findNamedIcon("Extra").get(), picture.get());
	FFileType wav(u"Wave", 0, u"wav");
	icons.setFileTypeIcon(wav, picture);
	EXPECT_EQ(icons.findIcon(wav).get(), picture.get());
	icons.setFileTypeIcon(wav, nullptr);
	ASSERT_NE(icons.findEntry(wav), nullptr);
	EXPECT_EQ(icons.findIcon(wav), nullptr);
	// An emptied entry is filled again from the platform.
	IPtr<FNPath> c = owned(new FNPath(folder + "/c.wav", FPath::kFile));
	EXPECT_NE(icons.getIcon(StandardIconsDetail::location(c), false), nullptr);
	EXPECT_NE(icons.findIcon(wav), nullptr);

	// A null open folder icon makes the closed one serve for both.
	icons.setFolderIcons(picture, nullptr);
	EXPECT_EQ(icons.getFolderIcon(true).get(), picture.get());
}

} // namespace Quillmark::HeadlessTesting
