// The stored forms of window layouts: the layout and global records as XML trees, the project
// workspace record with its version rules, the binary forms and the migration of the layout file.
#include "WorkspaceTestSupport.h"

#include "archive/FBinArchive.h"
#include "archive/FXmlArchive.h"
#include "base/CmString.h"
#include "files/FMemoryStream.h"

#include <fstream>
#include <sstream>

namespace Quillmark::WindowTesting {
namespace {

// Writes to memory and copies exactly the written size, so the text does not depend on a
// terminating null. A failed save is reported with EXPECT, since ASSERT cannot be used in a
// function that returns a value.
std::string xmlOf(CmObject* object, const char8* root)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	EXPECT_TRUE(FXmlArchive::saveObject(stream.get(), root, object));
	return std::string(reinterpret_cast<const char*>(stream->getData()), size_t(stream->getSize()));
}

bool loadXml(const std::string& text, const char8* root, CmObject* object)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	stream->writeRaw(text.data(), int64(text.size()));
	// Writing leaves the position at the end, so without the seek the archive would find nothing
	// to read.
	stream->seek(0, 0);
	return FXmlArchive::loadObject(stream.get(), root, object);
}

// The state ends up with the tree State / Position / H, V, the same nesting as in the XML fixture
// below. It has no size, which is why the rectangle read from it later gets a default extent.
IPtr<UWindowState> stateWithPosition(const char8* id, int64 x, int64 y)
{
	auto state = owned(new UWindowState(id));
	auto tree = owned(new FAttributes);
	// Created without a smart pointer because the tree adopts it below. Wrapping it in owned as
	// well would release it twice.
	auto* position = new FAttributes;
	position->setInt64("H", x);
	position->setInt64("V", y);
	tree->setObject("Position", position, FAttributes::kAdopted);
	// Only through reading does a state take attributes from outside.
	auto record = owned(new FAttributes);
	record->setString8("Factory ID", id);
	// detach gives up the local reference, and the record adopts it. After this line tree is empty
	// and must not be used.
	record->setObject("State", tree.detach(), FAttributes::kAdopted);
	state->readAttributes(*record);
	return state;
}

// Builds on the workspace fixture for the manager and the temporary root folder, and adds a known
// layout and plain file access for the tests that compare stored text byte by byte.
class WindowLayoutFilesTest : public WorkspaceTest
{
protected:
	// The values here and those in kLayoutsFixture describe the same layout, so a change to one
	// needs the same change in the other. The GUID is fixed because a new layout gets one of its
	// own, which would make the text differ from run to run.
	IPtr<UWindowLayout> sampleLayout()
	{
		auto layout = owned(new UWindowLayout);
		layout->setName(String(u"Mixing"));
		// The arguments are the states, the z-order as indexes into them, and the screen width and
		// height. With a single state the order can only be {0}.
		layout->setRodarid({stateWithPosition("mixer", 10, 20)}, {0}, 1920, 1080);
		layout->setNumber(1);
		layout->setLocked(true);
		FUID id;
		id.fromString("00112233445566778899AABBCCDDEEFF");
		layout->setGUID(id);
		return layout;
	}
	std::string readFile(const std::string& path)
	{
		// Binary mode keeps the carriage returns as they are in the file. A missing file yields an
		// empty string and no failure here, so the comparison at the caller reports it.
		std::ifstream in(path, std::ios::binary);
		std::stringstream text;
		text << in.rdbuf();
		return text.str();
	}
	// Creates the folders above the file first, as the stream would not. The temporary stream
	// closes at the end of the statement, so the file is complete when the function returns.
	void writeFile(const std::string& path, const std::string& text)
	{
		std::filesystem::create_directories(std::filesystem::path(path).parent_path());
		std::ofstream(path, std::ios::binary) << text;
	}
};

// The tree of "Window Layouts.xml", element by element.
constexpr const char* kLayoutsFixture = R"(<?xml version="1.0" encoding="UTF-8"?>
<Layouts>
   <list name="Layouts" type="list">
      <item>
         <string name="Name" value="Mixing" wide="true"/>
         <list name="Window States" type="list">
            <item>
               <string name="Factory ID" value="mixer"/>
               <member name="State">
                  <member name="Position">
                     <int name="H" value="10"/>
                     <int name="V" value="20"/>
                  </member>
               </member>
            </item>
         </list>
         <list name="Z-Order" type="int">
            <item value="0"/>
         </list>
         <int name="ScreenWidth" value="1920"/>
         <int name="ScreenHeight" value="1080"/>
         <int name="Locked" value="1"/>
         <int name="ID" value="1"/>
         <int name="BelongsToProject" value="0"/>
         <string name="GUID" value="00112233445566778899AABBCCDDEEFF"/>
      </item>
   </list>
   <int name="UseLayoutIDs" value="0"/>
</Layouts>
)";

// As the archive writes it: carriage returns end the lines.
std::string fixtureText()
{
	std::string text = kLayoutsFixture;
	// The raw string has newlines, and each becomes a carriage return, including the last one
	// after the closing tag.
	std::replace(text.begin(), text.end(), '\n', '\r');
	// Replaces only the first occurrence, the one in the XML declaration. Both spellings have five
	// characters.
	text.replace(text.find("UTF-8"), 5, "utf-8");
	return text;
}

TEST_F(WindowLayoutFilesTest, TheGlobalFileHoldsTheLayoutTree)
{
	manager->addGlobalWorkspace(sampleLayout());
	// Numbers the layouts before saving, so that the stored "ID" is 1 for the first global
	// workspace as the fixture expects.
	manager->renumber();
	EXPECT_EQ(xmlOf(manager, "Layouts"), fixtureText());

	// Read back: the same tree, the layout locked whatever "Locked" said.
	std::string unlocked = fixtureText();
	// The 30 is the length of the replaced element, from its opening bracket to its closing one. A
	// change of the searched text needs a new count.
	unlocked.replace(unlocked.find("<int name=\"Locked\" value=\"1\"/>"), 30, "<int name=\"Locked\" value=\"0\"/>");
	// Empties the manager, so the single workspace counted after loading can only come from the
	// text.
	manager->reset();
	ASSERT_TRUE(loadXml(unlocked, "Layouts", manager));
	ASSERT_EQ(manager->getGlobalCount(), 1);
	UWindowLayout* read = manager->getGlobalWorkspace(0);
	EXPECT_TRUE(read->isLocked());
	EXPECT_TRUE(read->isCaptured());
	EXPECT_EQ(read->getScreenWidth(), 1920);
	Rect rect;
	std::string id;
	ASSERT_TRUE(read->getStateRect(0, rect, &id));
	EXPECT_EQ(id, "mixer");
	// The stored state has a position but no size, so the rectangle becomes 10 by 10 at that
	// place: from (10, 20) to (10 + 10, 20 + 10).
	EXPECT_EQ(rect, Rect(10, 20, 20, 30));
	// Saving again gives "Locked" 1, although 0 was read, since the layout was locked on the way
	// in.
	EXPECT_EQ(xmlOf(manager, "Layouts"), fixtureText());
}

TEST_F(WindowLayoutFilesTest, ReadingALayoutRecord)
{
	IPtr<UWindowLayout> layout = sampleLayout();
	auto written = owned(new FAttributes);
	// A screen size of zero counts as unknown, and the key is left out of the record instead of
	// being written as 0.
	layout->setRodarid({}, {}, 0, 0);
	layout->writeAttributes(*written);
	EXPECT_FALSE(written->contains("ScreenWidth"));

	struct Case
	{
		const char* guid;  // null: no key
		// True when the layout still has the GUID it was created with after reading.
		bool keepsCreationGuid;
		// True when the layout has the GUID of the record, which is the one sampleLayout sets.
		bool takesStored;
	};
	// Without a key the layout keeps its own GUID. A string that does not parse replaces it with
	// something that is neither the old nor the stored one. The third string has the right length
	// of 32 characters but an X among the digits, so the length alone is not enough.
	const Case cases[] = {{nullptr, true, false}, {"not hex", false, false}, {"0011223344556677889XAABBCCDDEEFF", false, false},
	                      {"00112233445566778899AABBCCDDEEFF", false, true}};
	for(const Case& c : cases)
	{
		auto record = owned(new FAttributes);
		// The record holds a height and nothing else but the GUID. The missing width has to read
		// as 0 and the missing "Locked" as unlocked, so a layout read alone is not locked. Only
		// the reading of the global list above locks it.
		record->setInt64("ScreenHeight", 5);
		if(c.guid)
			record->setString8("GUID", c.guid);
		auto read = owned(new UWindowLayout);
		FUID created = read->getGUID();
		read->readAttributes(*record);
		EXPECT_EQ(read->getGUID() == created, c.keepsCreationGuid) << (c.guid ? c.guid : "none");
		EXPECT_EQ(read->getGUID() == layout->getGUID(), c.takesStored) << (c.guid ? c.guid : "none");
		EXPECT_EQ(read->getScreenWidth(), 0);
		EXPECT_EQ(read->getScreenHeight(), 5);
		EXPECT_FALSE(read->isLocked());
	}
}

TEST_F(WindowLayoutFilesTest, OutsideRecordsAreReadNoFurtherThanTheirLimits)
{
	auto record = owned(new FAttributes);
	// Five states more than the limit. They have to be dropped without the whole record being
	// refused.
	for(int32 i = 0; i < UWindowLayout::kMaxStates + 5; i++)
	{
		auto* item = new FAttributes;
		item->setString8("Factory ID", "x");
		record->addToSubList("Window States", item);
	}
	// Entries 0 to 2999, of which as many are kept as there are states. A z-order longer than the
	// state list would hold indexes that lead nowhere.
	for(int32 i = 0; i < 3000; i++)
		record->addToIntList("Z-Order", i);
	auto layout = owned(new UWindowLayout);
	layout->readAttributes(*record);
	EXPECT_EQ(int32(layout->getStates().size()), UWindowLayout::kMaxStates);
	EXPECT_EQ(layout->getZOrder().size(), layout->getStates().size());

	auto few = owned(new FAttributes);
	auto* item = new FAttributes;
	// An item without a "Factory ID" still counts as a state, so this record has one state.
	few->addToSubList("Window States", item);
	for(int32 i = 0; i < 4; i++)
		few->addToIntList("Z-Order", i);
	// Reads into the layout that was filled above, so its former states and order have to be
	// replaced and not extended. Of the entries 0, 1, 2 and 3 only 0 names an existing state.
	layout->readAttributes(*few);
	EXPECT_EQ(layout->getZOrder(), std::vector<int32>{0});
}

TEST_F(WindowLayoutFilesTest, TheProjectRecordChoosesTheActiveWorkspaceByVersion)
{
	// Both global workspaces are named G, so the cases below can tell that a global one became
	// active, but not which of them.
	for(int32 i = 0; i < 2; i++)
	{
		auto layout = owned(new UWindowLayout);
		layout->setName(String(u"G"));
		manager->addGlobalWorkspace(layout);
	}
	auto p1 = owned(new UWindowLayout);
	p1->setName(String(u"P1"));
	auto p2 = owned(new UWindowLayout);
	p2->setName(String(u"P2"));
	auto none = owned(new UWindowLayout);
	none->setName(String(u"None"));
	// The "None" workspace stands first in the project list. It is stored in a list of its own,
	// which is why the saved record has two entries under "Layouts" and one under "None
	// Workspace".
	UWindowManager::LayoutList list{none, p1, p2};
	manager->setProjectWorkspaces(&list);
	// P2 is made active before saving, so the record remembers it. The version 3 case below relies
	// on this.
	manager->activateWorkspace(p2, false);
	auto saved = owned(new FAttributes);
	ASSERT_TRUE(manager->save(*saved));
	EXPECT_EQ(saved->getInt64Value("Version"), 3);
	FAttributes* workspaces = saved->getAttributes("Workspaces");
	ASSERT_NE(workspaces, nullptr);
	EXPECT_EQ(workspaces->countListItems("Layouts"), 2);
	EXPECT_EQ(workspaces->countListItems("None Workspace"), 1);

	struct Case
	{
		int32 version;  // -1: no "Version"
		// What the index counts depends on the version. Up to version 1 it counts the stored
		// project workspaces without None, so 0 is P1. In version 2 it runs through the global
		// ones and then the project list: 0 and 1 are G, 2 is None, 3 is P1 and 4 is P2. In both
		// an index out of range, such as 9, selects None.
		int32 index;
		const char16* active;
	};
	// Two global workspaces G; projects None, P1, P2.
	const Case cases[] = {{-1, 0, u"P1"}, {1, 0, u"P1"}, {1, -1, u"None"}, {1, 2, u"None"},
	                      {2, 1, u"G"},   {2, 2, u"None"}, {2, 4, u"P2"},  {2, 9, u"None"},
	                      {3, 0, u"P2"}};
	// The version 3 case has index 0 and still expects P2, since there the active workspace is not
	// taken from the index.
	for(const Case& c : cases)
	{
		// Each case starts from its own copy of the saved record, because the version and the
		// index are changed in place.
		auto record = owned(static_cast<FAttributes*>(saved->clone()));
		record->remove("Version");
		if(c.version >= 0)
			record->setInt64("Version", c.version);
		// getAttributes gives the subtree itself and not a copy, so the index is changed in the
		// record that is loaded next.
		record->getAttributes("Workspaces")->setInt64("Active Workspace Index", c.index);
		ASSERT_TRUE(manager->load(*record));
		ASSERT_NE(manager->getActiveWorkspace(), nullptr);
		EXPECT_EQ(layoutText(manager->getActiveWorkspace()->getName()), layoutText(c.active))
		    << "version " << c.version << " index " << c.index;
		// After loading, None stays unlocked while a stored project workspace is locked.
		EXPECT_FALSE(manager->getProjectWorkspace(0)->isLocked());
		EXPECT_TRUE(manager->getProjectWorkspace(1)->isLocked());
		EXPECT_TRUE(manager->getProjectWorkspace(2)->belongsToProject());
	}
	auto empty = owned(new FAttributes);
	EXPECT_FALSE(manager->load(*empty));
	// A record without the workspaces is refused before the project list is touched, so None, P1
	// and P2 of the last case are still there.
	EXPECT_EQ(manager->getProjectCount(), 3);
}

// The binary layout of a version, with the given counts.
IPtr<FMemoryStream> binaryLayout(int32 version, int32 states, int32 zEntries, int32 zValue = 0)
{
	// Writes the fields in the order in which they are read: version, name, states, z-order,
	// flags, then the screen size from version 5 and the GUID from version 6. The counts go out as
	// given, even when they are invalid, so that the reader has to check them.
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	stream->writeInt32(version);
	// In this form version 3 alone has two more bytes between the version and the name. Left out,
	// they would shift all that follows.
	if(version == 3)
		stream->writeInt16(0);
	writeStringToStream(String("Old"), stream.get());
	stream->writeInt32(states);
	// The number of states written is capped at 2000 while the count before them is not, so a very
	// large count would not make a very large stream.
	for(int32 i = 0; i < states && i < 2000; i++)
	{
		// Version 3 stores a state as its id, a byte count and that many raw bytes. Later versions
		// store an attribute tree with the id inside it.
		if(version == 3)
		{
			writeStringToStream(String("legacy"), stream.get());
			stream->writeInt32(3);
			stream->writeRaw("abc", 3);
		}
		else
		{
			auto tree = owned(new FAttributes);
			tree->setString8("Factory ID", "mixer");
			// The archive writes straight into the stream at the current position, so the trees
			// follow one another with no length between them.
			FBinArchive archive(stream.get(), FBinArchive::kWrite);
			archive.writeAttributes(*tree);
		}
	}
	stream->writeInt32(zEntries);
	for(int32 i = 0; i < zEntries; i++)
		stream->writeInt32(zValue);
	stream->writeInt16(UWindowLayout::kCaptured | UWindowLayout::kLocked);
	// Versions 3 and 4 end after the flags. A layout read from them has a screen width of 0.
	if(version >= 5)
	{
		stream->writeInt32(800);
		stream->writeInt32(600);
	}
	if(version >= 6)
		stream->writeString8("00112233445566778899AABBCCDDEEFF", true);
	stream->seek(0, 0);
	return stream;
}

TEST_F(WindowLayoutFilesTest, BinaryLayoutsOfEveryVersion)
{
	struct Case
	{
		// Refused are version 2, which is too old, 1001 states, which is too many, and a z-order
		// longer than the state list, as in two entries for one state. A shorter z-order is
		// accepted: version 5 has one state and no entry.
		int32 version, states, zEntries;
		bool ok;
		int32 width;
	};
	const Case cases[] = {{2, 0, 0, false, 0},  {3, 2, 1, true, 0},   {4, 1, 1, true, 0},  {5, 1, 0, true, 800},
	                      {6, 2, 2, true, 800}, {6, 1001, 0, false, 0}, {6, 1, 2, false, 0}, {3, 1, 2, false, 0}};
	for(const Case& c : cases)
	{
		IPtr<FMemoryStream> stream = binaryLayout(c.version, c.states, c.zEntries);
		auto layout = owned(new UWindowLayout);
		EXPECT_EQ(layout->readFrom(*stream), c.ok) << "version " << c.version << " states " << c.states;
		// What a layout holds after a failed read is not checked, so callers should not count on
		// it.
		if(!c.ok)
			continue;
		EXPECT_EQ(int32(layout->getStates().size()), c.states);
		EXPECT_EQ(layout->getScreenWidth(), c.width);
		EXPECT_TRUE(layout->isLocked());
		EXPECT_EQ(layoutText(layout->getName()), layoutText("Old"));
		if(c.version == 3)
		{
			EXPECT_EQ(layout->getStates()[0]->getFactoryId(), "legacy");
			// The raw bytes of version 3 are not interpreted on reading. The state keeps them as
			// they are, here the three bytes of "abc".
			EXPECT_EQ(layout->getStates()[0]->getOldStream().getSize(), 3);
		}
		else
			EXPECT_EQ(layout->getStates()[0]->getFactoryId(), "mixer");
		// Room for 32 hexadecimal digits and the terminating null.
		char8 text[33];
		layout->getGUID().toString(text);
		// Before version 6 the stream has no GUID, and the layout keeps one of its own, so the
		// text must differ.
		EXPECT_EQ(std::string(text) == "00112233445566778899AABBCCDDEEFF", c.version >= 6);
	}

	// An old state stream of a mebibyte is refused before anything is read for it.
	IPtr<FMemoryStream> huge = owned(new FMemoryStream);
	huge->writeInt32(3);
	huge->writeInt16(0);
	writeStringToStream(String("Old"), huge.get());
	huge->writeInt32(1);
	writeStringToStream(String("legacy"), huge.get());
	// The length equals the limit itself, so the largest length a state may have is one byte less.
	// No state data follows it.
	huge->writeInt32(UWindowState::kMaxOldStateBytes);
	huge->seek(0, 0);
	auto layout = owned(new UWindowLayout);
	EXPECT_FALSE(layout->readFrom(*huge));
}

TEST_F(WindowLayoutFilesTest, TheBinaryManagerFormRoundTripsAndSkipsOtherVersions)
{
	manager->addGlobalWorkspace(sampleLayout());
	manager->addGlobalWorkspace(sampleLayout());
	// Sets three switches, of which only kUseLayoutIds may come back. The changed mark describes
	// the running manager and not the stored data.
	manager->setSwitch(UWindowManager::kUseLayoutIds | UWindowManager::kChanged | 0x20, true);
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	ASSERT_TRUE(manager->writeTo(*stream));
	manager->reset();
	stream->seek(0, 0);
	ASSERT_TRUE(manager->readFrom(*stream));
	EXPECT_EQ(manager->getGlobalCount(), 2);
	EXPECT_EQ(manager->getSwitches(), UWindowManager::kUseLayoutIds);
	// Looks at the second layout, which can be right only if the reader stopped exactly at the end
	// of the first.
	EXPECT_EQ(xmlOf(manager->getGlobalWorkspace(1), "Layout").find("Mixing") != std::string::npos, true);

	IPtr<FMemoryStream> old = owned(new FMemoryStream);
	// The stream starts with a version that is not the current one. Reading reports success but
	// takes nothing over, neither the layouts nor the 0x10.
	old->writeInt32(2);
	old->writeInt16(0x10);
	old->writeInt32(0);
	old->seek(0, 0);
	manager->reset();
	EXPECT_TRUE(manager->readFrom(*old));
	EXPECT_EQ(manager->getGlobalCount(), 0);
	EXPECT_EQ(manager->getSwitches(), 0);

	// A list keeps the layouts read before the first that fails.
	IPtr<FMemoryStream> list = owned(new FMemoryStream);
	list->writeInt32(0);
	list->writeInt32(3);
	// One whole layout, followed by a lone 2. As the start of the next layout that is a version
	// which is refused, so reading ends there with one layout in the list.
	sampleLayout()->writeTo(*list);
	list->writeInt32(2);
	list->seek(0, 0);
	UWindowManager::LayoutList read;
	UWindowManager::readLayoutList(*list, read);
	EXPECT_EQ(read.size(), 1u);
}

TEST_F(WindowLayoutFilesTest, TheLegacyFileMovesToTheCurrentPlaceOnlyWhenItHoldsLayouts)
{
	// The file contents are made by the manager itself, once with one layout and once with none,
	// so both are valid files and differ only in whether they hold layouts.
	manager->addGlobalWorkspace(sampleLayout());
	const std::string withLayouts = xmlOf(manager, "Layouts");
	manager->reset();
	const std::string empty = xmlOf(manager, "Layouts");
	std::string current = UWindowManager::currentFilePath();
	std::string legacy = UWindowManager::legacyFilePath();

	// An empty legacy file goes and leaves the current one.
	writeFile(current, withLayouts);
	writeFile(legacy, empty);
	manager->loadFileFrom(current, legacy, "");
	EXPECT_FALSE(std::filesystem::exists(legacy));
	EXPECT_EQ(readFile(current), withLayouts);
	EXPECT_EQ(manager->getGlobalCount(), 1);

	// One with layouts replaces it.
	manager->reset();
	std::string renamed = withLayouts;
	// Both names have six letters. The new one tells afterwards which of the two files was loaded,
	// as they are otherwise equal.
	renamed.replace(renamed.find("Mixing"), 6, "Legacy");
	writeFile(legacy, renamed);
	manager->loadFileFrom(current, legacy, "");
	EXPECT_FALSE(std::filesystem::exists(legacy));
	EXPECT_EQ(readFile(current), renamed);
	ASSERT_EQ(manager->getGlobalCount(), 1);
	EXPECT_EQ(layoutText(manager->getGlobalWorkspace(0)->getName()), layoutText("Legacy"));

	// A copy that cannot be made keeps both files.
	manager->reset();
	// A plain file stands where a folder would be needed, so nothing can be created below it and
	// the copy has to fail. The legacy file may go only after a copy that worked, or the layouts
	// would be lost.
	std::string blocked = (root / "blocked").string();
	writeFile(blocked, "a file where the folder should be");
	writeFile(legacy, renamed);
	manager->loadFileFrom(blocked + "/Window Layouts.xml", legacy, "");
	EXPECT_TRUE(std::filesystem::exists(legacy));
	EXPECT_EQ(readFile(blocked), "a file where the folder should be");

	// Without a current file the factory copy is put in place.
	manager->reset();
	std::filesystem::remove(current);
	// The legacy file survived the failed copy above. Left in place, it would be moved again and
	// the factory copy would never be used.
	std::filesystem::remove(legacy);
	std::string factory = (root / "factory.xml").string();
	writeFile(factory, withLayouts);
	manager->loadFileFrom(current, legacy, factory);
	EXPECT_EQ(readFile(current), withLayouts);
	EXPECT_EQ(manager->getGlobalCount(), 1);
}

TEST_F(WindowLayoutFilesTest, OnlyTheInstalledManagerTouchesItsFile)
{
	manager->addGlobalWorkspace(sampleLayout());
	// Without install this manager does not own the file, so saving writes nothing. Otherwise
	// managers made for other purposes would overwrite the layouts of the user.
	manager->saveFile();
	EXPECT_FALSE(std::filesystem::exists(UWindowManager::currentFilePath()));
	manager->install();
	manager->saveFile();
	EXPECT_EQ(readFile(UWindowManager::currentFilePath()), xmlOf(manager, "Layouts"));
	// Empties the manager, so the one layout counted at the end was read from the file.
	manager->reset();
	manager->install();
	manager->loadFile();
	EXPECT_EQ(manager->getGlobalCount(), 1);
}

} // namespace
} // namespace Quillmark::WindowTesting
