/*
 * Checks preset lists in memory, in attribute and binary form, as folders with one XML file per
 * preset, and gathered in a pool that is saved to a folder. The fixture points HOME at a fresh
 * temporary folder, sets the application folders up again, and undoes both afterwards. Start-up
 * loading fills the pool shared by the whole process, so the last test runs the child test in
 * separate processes instead. It passes the home folder and the expected result to them through
 * environment variables.
 */
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "base/CmString.h"
#include "components/FFilePresetList.h"
#include "components/FPresetPool.h"
#include "components/tests/ChildProcess.h"
#include "core/System.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Quillmark;
namespace fs = std::filesystem;

namespace {

// Returns a new string whose one reference must be handed on or released. The in-memory lists take
// it over in addPreset; the folder-backed test wraps it in an IPtr.
CmString* text(const char16* value)
{
	CmString* object = new CmString;
	object->assign(value);
	return object;
}

// Building a string from a null pointer is undefined, so a missing name becomes a text that can be
// compared and printed.
std::u16string nameOf(const char16* value)
{
	return value ? std::u16string(value) : std::u16string(u"<none>");
}

class PresetFiles : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Copied into a string at once, because the pointer from getenv may no longer be valid
		// after setenv has replaced HOME.
		const char* home = std::getenv("HOME");
		previousHome = home ? home : "";
		// The process ID and the test name keep tests apart that run at the same time; remove_all
		// clears what an earlier run with the same ID left.
		root = fs::temp_directory_path() / ("sw-presets-" + std::to_string(::getpid()) + "-" +
		                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
		fs::remove_all(root);
		fs::create_directories(root);
		setenv("HOME", root.c_str(), 1);
		// Must come after setenv, since the application folders are worked out from HOME.
		System::initAppFolders("Shelfwright");
	}
	void TearDown() override
	{
		// HOME is put back before the folders are worked out again, and the tree goes last, so no
		// later test is left with paths into a deleted folder.
		setenv("HOME", previousHome.c_str(), 1);
		System::initAppFolders("Shelfwright");
		fs::remove_all(root);
	}
	std::string previousHome;
	fs::path root;
};

} // namespace

TEST(FPresetList, IndexesCountOneKind)
{
	FPresetList list(u"Main");
	list.addPreset(text(u"a"), u"A", true, -1);
	FPresetList* sub = list.newSubList(u"L");
	// The array now holds A, L, B, but a preset index counts presets alone, so B is 1 and not 2.
	EXPECT_EQ(list.addPreset(text(u"b"), u"B", false, -1), 1);
	EXPECT_EQ(list.countPresets(false), 2);
	EXPECT_EQ(nameOf(list.getPresetName(1)), u"B");
	EXPECT_EQ(list.countSubLists(), 1);
	// With both flags set, presets and sub-lists are counted together, and index 1 is L.
	EXPECT_EQ(list.getPresetAt(1, true, true), sub);
	EXPECT_EQ(list.findSubList(u"L"), sub);
	// IDs are matched by case.
	EXPECT_EQ(list.findSubList(u"l"), nullptr);
	sub->addPreset(text(u"c"), u"C", true, -1);
	// Counting with true goes down into sub-lists: A, B and the C inside L. Without it the answer
	// stays 2.
	EXPECT_EQ(list.countPresets(true), 3);
	// Preset 1 is B, which was added with canModify false, so it can be neither renamed nor
	// removed.
	EXPECT_FALSE(list.renamePreset(1, u"Fixed"));
	EXPECT_FALSE(list.removePreset(1));
	EXPECT_EQ(nameOf(list.getPresetName(5)), u"<none>");
	EXPECT_EQ(list.getPresetObject(5), nullptr);

	FPresetList other(u"Other");
	other.newSubList(u"L");
	other.addPreset(text(u"a"), u"A", true, -1);
	// Inserted before the preset of index 0: array position 1.
	EXPECT_EQ(other.addPreset(text(u"z"), u"Z", true, 0), 0);
	EXPECT_EQ(nameOf(other.getPresetName(0)), u"Z");
	// The array reads L, Z, A: the sub-list keeps position 0 although Z has preset index 0.
	EXPECT_EQ(other.getPresetAt(0, true, true)->isList(), true);

	// Attribute form round trip, sub-lists included.
	IPtr<FAttributes> tree(new FAttributes, false);
	list.writeAttributes(*tree);
	FPresetList back;
	ASSERT_TRUE(back.readAttributes(*tree));
	EXPECT_STREQ(back.getID().text8(), "Main");
	EXPECT_EQ(back.countPresets(true), 3);
	EXPECT_FALSE(back.canModifyPreset(1));
	IPtr<FAttributes> empty(new FAttributes, false);
	EXPECT_FALSE(back.readAttributes(*empty));

	// The binary form keeps only the presets that may be modified.
	IPtr<FMemoryStream> stream(new FMemoryStream, false);
	{
		// The block destroys the writing archive before the stream is rewound, so anything it
		// still writes on destruction is there for the reader.
		FNewArchive archive(stream, true);
		ASSERT_TRUE(archive.writeObject(&list));
	}
	stream->rewind();
	FNewArchive reading(stream, false);
	IPtr<CmObject> read(reading.readObject("FPresetList"), false);
	ASSERT_NE(read.get(), nullptr);
	// Only A comes back. B is fixed, and the sub-list L is left out along with the modifiable C
	// inside it.
	EXPECT_EQ(static_cast<FPresetList*>(read.get())->countEntries(true, true, false), 1);
}

TEST(FPresetList, OlderAttributeForm)
{
	IPtr<FAttributes> tree(new FAttributes, false);
	tree->setString16("ID", u"Old");
	FPresetList sub(u"Sub");
	// Saved before the preset but expected after it below: the reader decides the order, not the
	// sequence of saving.
	tree->saveObjectShared("SubLists", &sub, false);
	FPreset preset(text(u"x"), u"P");
	tree->saveObjectShared("Presets", &preset, false);
	FPresetList list;
	ASSERT_TRUE(list.readAttributes(*tree));
	// The tree holds no separate name, so the ID serves as the name too.
	EXPECT_EQ(std::u16string(list.getName().text16()), u"Old");
	ASSERT_EQ(list.countEntries(true, true, false), 2);
	EXPECT_FALSE(list.getPresetAt(0, true, true)->isList()) << "presets first, then sub-lists";
	EXPECT_TRUE(list.getPresetAt(1, true, true)->isList());
}

TEST(FPresetList, PresetsAndListsThatHoldThemselvesReadWithoutTheCycle)
{
	// A preset that is its own object, and a list holding a preset whose object is the list
	// (read from either end): read back as stored, each would hold itself and never be freed.
	auto* self = new FPreset(nullptr, u"Self");
	// Self needs two references: one that it holds on itself as its own object, and one for the
	// test to release at the end.
	self->addRef();
	self->setObject(self);
	auto* list = new FPresetList(u"L");
	auto* inList = new FPreset(list, u"P");
	inList->addRef();
	list->appendItem(inList);
	for(CmObject* stored : {static_cast<CmObject*>(self), static_cast<CmObject*>(inList), static_cast<CmObject*>(list)})
	{
		IPtr<FMemoryStream> stream(new FMemoryStream, false);
		{
			FNewArchive archive(stream, true);
			ASSERT_TRUE(archive.writeObject(stored));
		}
		stream->rewind();
		IPtr<CmObject> back;
		{
			// The reading archive ends before the count is checked, as it could still hold
			// references to what it read.
			FNewArchive reading(stream, false);
			back = IPtr<CmObject>(reading.readObject(stored->isA()), false);
		}
		ASSERT_TRUE(back) << stored->isA();
		// A count of 1 means that back is the sole holder; a cycle read back would add a reference
		// from inside the object.
		EXPECT_EQ(back->getRefCount(), 1) << stored->isA();
		if(auto* preset = castTo<FPreset>(back.get()))
		{
			// Read from inList, the preset may still have its list as object, but that list must
			// be empty, as its entry would be the preset itself.
			EXPECT_NE(preset->getObject(), back.get());
			if(auto* holder = preset->getObject() ? castTo<FPresetList>(preset->getObject()) : nullptr)
				EXPECT_EQ(holder->countEntries(true, true, false), 0);
		}
		else
		{
			auto* backList = static_cast<FPresetList*>(back.get());
			ASSERT_EQ(backList->countEntries(true, true, false), 1);
			// Read from the list, the preset is kept and its object is dropped, because that
			// object would be the list.
			EXPECT_EQ(backList->getPreset(0)->getObject(), nullptr);
		}
	}
	self->setObject(nullptr);
	self->release();
	// Breaks the cycle by hand: the preset lets go of the list, the list lets go of the preset,
	// and the last release frees it.
	inList->setObject(nullptr);
	inList->release();
}

TEST_F(PresetFiles, FolderBackedListsKeepOneFilePerPreset)
{
	// Folder-backed lists leave the object with the caller.
	auto addKept = [](FPresetList& list, const char16* value, const char16* name, bool canModify, int32 index) {
		IPtr<CmString> object(text(value), false);
		return list.addPreset(object, name, canModify, index);
	};
	fs::path folder = root / "Key Commands";
	// Made before the list is opened, so that it is found as the one sub-list counted below.
	fs::create_directories(folder / "Sub");
	FFilePresetList list(FNPath(folder.string(), FPath::kFolder));
	// The space in the folder name becomes an underscore in the tag.
	EXPECT_EQ(list.getTag(), "Key_Commands");
	EXPECT_EQ(addKept(list, u"second", u"Beta", true, -1), 0);
	// The wished-for index 7 has no effect. Presets are kept in name order, so Alpha goes to 0 and
	// Beta moves to 1.
	EXPECT_EQ(addKept(list, u"first", u"Alpha", true, 7), 0);
	EXPECT_EQ(addKept(list, u"again", u"Beta", true, -1), -1) << "the file exists";
	EXPECT_EQ(addKept(list, u"none", u"", true, -1), -1);
	EXPECT_TRUE(fs::exists(folder / "Alpha.xml"));
	EXPECT_EQ(list.countSubLists(), 1);
	// The returned reference belongs to the caller, and the IPtr takes it over without adding
	// another.
	IPtr<CmObject> stored(list.getPresetObject(1), false);
	ASSERT_NE(stored.get(), nullptr);
	EXPECT_EQ(std::u16string(static_cast<CmString*>(stored.get())->text16()), u"second");

	EXPECT_TRUE(list.renamePreset(0, u"Gamma"));
	EXPECT_FALSE(fs::exists(folder / "Alpha.xml"));
	EXPECT_TRUE(fs::exists(folder / "Gamma.xml"));
	// Beta sorts before Gamma, yet index 0 still means the renamed preset: renaming does not
	// reorder an open list, so indexes stay valid.
	EXPECT_TRUE(list.isPresetRenamed(0));
	EXPECT_TRUE(list.removePreset(0));
	EXPECT_FALSE(fs::exists(folder / "Gamma.xml"));

	// A file marked fixed is refused; files added later appear only in a new list.
	{
		FFilePresetList other(FNPath(folder.string(), FPath::kFolder));
		addKept(other, u"fixed", u"Fixed", false, -1);
	}
	EXPECT_EQ(list.countPresets(false), 1);
	FFilePresetList fresh(FNPath(folder.string(), FPath::kFolder));
	ASSERT_EQ(fresh.countPresets(false), 2);
	EXPECT_EQ(nameOf(fresh.getPresetName(1)), u"Fixed");
	// This list never saw the addPreset call, so the fixed mark must have come from the file.
	EXPECT_FALSE(fresh.canModifyPreset(1));
	EXPECT_FALSE(fresh.renamePreset(1, u"Other"));
	EXPECT_FALSE(fresh.removePreset(1));
	EXPECT_TRUE(fs::exists(folder / "Fixed.xml"));
}

TEST_F(PresetFiles, PoolListsAndFiles)
{
	FPresetPool pool;
	FPresetList* plain = pool.getPresetList(u"X", FPresetList::kPlain);
	EXPECT_EQ(pool.getPresetList(u"X", FPresetList::kPlain), plain);
	// An existing list is returned even when another kind is asked for. The kind matters only when
	// a list is made, which lets the check after loading ask for kPlain and still find kOwnFile.
	EXPECT_EQ(pool.getPresetList(u"X", FPresetList::kOwnFile), plain);
	plain->addPreset(text(u"one"), u"One", true, -1);
	FPresetList* own = pool.getPresetList(u"Mine", FPresetList::kOwnFile);
	own->addPreset(text(u"two"), u"Two", true, -1);

	std::string folder = (root / "Saved").string();
	FPresetPool empty;
	EXPECT_TRUE(empty.saveToFolder(folder));
	EXPECT_FALSE(fs::exists(folder)) << "a pool without lists writes nothing";
	ASSERT_TRUE(pool.saveToFolder(folder));
	// Plain lists share this one file, while a list of kind kOwnFile gets a file named after its
	// ID.
	EXPECT_TRUE(fs::exists(folder + "/RAMPresets.xml"));
	EXPECT_TRUE(fs::exists(folder + "/Mine.pxml"));

	FPresetPool loaded;
	ASSERT_TRUE(loaded.loadFromFolder(folder));
	EXPECT_TRUE(loaded.hasList(u"X"));
	EXPECT_EQ(loaded.getPresetList(u"Mine", FPresetList::kPlain)->getKind(), FPresetList::kOwnFile);
	EXPECT_EQ(nameOf(loaded.getPresetList(u"X", FPresetList::kPlain)->getPresetName(0)), u"One");

	// A list arriving in the pool file and in a list file of the same ID becomes one list.
	{
		// One pool cannot hold two lists with the ID A, so the clash is put together from the
		// saved folders of two pools.
		FPresetPool mixed;
		mixed.getPresetList(u"A", FPresetList::kPlain)->addPreset(text(u"p"), u"FromPool", true, -1);
		mixed.saveToFolder(folder + "2");
		FPresetPool ownA;
		ownA.getPresetList(u"A", FPresetList::kOwnFile)->addPreset(text(u"f"), u"FromFile", true, -1);
		ownA.saveToFolder(folder + "3");
		fs::copy_file(folder + "3/A.pxml", folder + "2/A.pxml");
	}
	FPresetPool merged;
	ASSERT_TRUE(merged.loadFromFolder(folder + "2"));
	FPresetList* a = merged.getPresetList(u"A", FPresetList::kPlain);
	ASSERT_EQ(a->countPresets(false), 2);
	// The pool file is taken first and the list file is appended to it: FromPool is 0, FromFile is
	// 1.
	EXPECT_EQ(nameOf(a->getPresetName(1)), u"FromFile");
}

TEST_F(PresetFiles, FolderBackedListsAreSharedWhileHeld)
{
	FPresetPool& pool = FPresetPool::instance();
	FPresetList* first = pool.getPresetList(u"KeyCommands", FPresetList::kFolder);
	FPresetList* second = pool.getPresetList(u"KeyCommands", FPresetList::kFolder);
	EXPECT_EQ(first, second);
	// Each getPresetList call for a folder-backed list adds a reference that one releaseList must
	// give back.
	EXPECT_EQ(first->getRefCount(), 2);
	EXPECT_TRUE(pool.hasPresetList(u"KeyCommands", FPresetList::kFolder));
	second->releaseList();
	first->releaseList();
	// The pool keeps no reference of its own, so the list goes with its last user and the next
	// request opens it anew.
	EXPECT_FALSE(pool.hasPresetList(u"KeyCommands", FPresetList::kFolder));
	FPresetList* third = pool.getPresetList(u"KeyCommands", FPresetList::kFolder);
	ASSERT_NE(third, nullptr);
	EXPECT_EQ(third->getKind(), FPresetList::kFolder);
	third->releaseList();
}

// Run only as the child of StartupLoadsFactoryPresetsAndTheOlderFileOnce.
TEST(PresetStartup, Child)
{
	const char* home = std::getenv("SW_PRESETS_HOME");
	// Without the variable this is an ordinary run of all tests, and there is nothing to check.
	if(!home)
		GTEST_SKIP();
	setenv("HOME", home, 1);
	System::initAppFolders("Shelfwright");
	FPresetPool::loadPresetPool();
	FPresetPool& pool = FPresetPool::instance();
	// SW_PRESETS_EXPECT must be set whenever SW_PRESETS_HOME is, because a null result could not
	// be compared with a string.
	EXPECT_TRUE(pool.hasList(std::getenv("SW_PRESETS_EXPECT") == std::string("factory") ? u"Factory" : u"Older"));
}

TEST_F(PresetFiles, StartupLoadsFactoryPresetsAndTheOlderFileOnce)
{
	fs::path contents = root / "Shelfwright.app" / "Rodarids";
	fs::create_directories(contents / "MacOS");
	// The child looks for its presets in the folder above the one that holds its program, so where
	// the program is placed decides what it finds.
	fs::path program = contents / "MacOS" / "components_tests";
	ASSERT_TRUE(ChildProcess::placeOwnProgram(program.string()));
	fs::path user = root / "home" / "Library" / "Preferences" / "Shelfwright" / "Presets";

	// The older binary pool file, read when no folder holds presets.
	{
		IPtr<FMemoryStream> stream(new FMemoryStream, false);
		{
			FNewArchive archive(stream, true);
			// Both numbers go straight to the stream, after the archive is made and before the
			// list is written; this order is part of the file's form.
			stream->writeInt16(1);
			stream->writeInt32(1);
			FPresetList older(u"Older");
			older.addPreset(text(u"x"), u"Kept", true, -1);
			ASSERT_TRUE(archive.writeObject(&older));
		}
		// The unnamed stream is destroyed at the end of the statement, so the file is closed
		// before the child opens it.
		std::ofstream(contents / "Presets2.bin", std::ios::binary)
		    .write(reinterpret_cast<const char*>(stream->getData()), stream->getSize());
	}
	EXPECT_EQ(ChildProcess::run(program.string(), "PresetStartup.Child",
	                            {{"SW_PRESETS_HOME", (root / "home").string()}, {"SW_PRESETS_EXPECT", "older"}}),
	          0);
	EXPECT_FALSE(fs::exists(contents / "Presets2.bin")) << "read once, then deleted";

	// Factory presets are copied into a missing user folder and loaded from there.
	{
		FPresetPool factory;
		factory.getPresetList(u"Factory", FPresetList::kPlain)->addPreset(text(u"f"), u"Shipped", false, -1);
		ASSERT_TRUE(factory.saveToFolder((contents / "Presets").string()));
	}
	// The first child may have created this folder, and the factory presets are copied only when
	// it is missing.
	fs::remove_all(user);
	EXPECT_EQ(ChildProcess::run(program.string(), "PresetStartup.Child",
	                            {{"SW_PRESETS_HOME", (root / "home").string()}, {"SW_PRESETS_EXPECT", "factory"}}),
	          0);
	EXPECT_TRUE(fs::exists(user / "RAMPresets.xml"));
}
