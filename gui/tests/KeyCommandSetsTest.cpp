// Alternate key-command sets in a temporary settings folder: the factory copy, the menu, storing
// under a typed name (and the names that could reach another place), deleting and loading by
// the chosen name, and the toggle that loads the sets in turn.

#include "KeyCommandsDialogTestSupport.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "core/System.h"
#include "core/tests/TemporaryBundle.h"
#include "files/FMemoryStream.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace Quillmark::WindowTesting {

using namespace KeyCommandsDialogTesting;

namespace KeyCommandSetsTesting {

namespace fs = std::filesystem;

// Content for files whose names alone matter: the factory test checks which files arrive and never
// loads them.
constexpr const char8* kAnySet = "<KeyCommands/>";

// Holds the set folder's path and one prepared set, and drives the dialog's own controls. The
// tests then compare three views of the same state: the files on disk, the menu's titles and the
// keys in the manager.
class KeySetsTest : public DialogFixture
{
protected:
	void SetUp() override
	{
		DialogFixture::SetUp();
		// The position is handed out by reference from a static function and outlives a fixture,
		// so without this a test would start at the place where an earlier one left the turn.
		GCommandEditController::nextAlternateSetIndex() = 0;
		// Just the path is taken. The folder is not created here, because some tests start from
		// its absence and one checks that it stays absent.
		folder = GCommandEditController::getAlternateSetFolder();
		// A set in which File/Open has Ctrl+1 instead of its Ctrl+O.
		manager.unassignKey(CommandTesting::ctrl(u'o'));
		manager.assignKey("File", "Open", CommandTesting::ctrl(u'1'));
		oneSet = currentSet();
		// With the snapshot taken, File/Open goes back to Ctrl+O. The manager and oneSet now
		// differ in that command, so a load shows as the change from Ctrl+O to Ctrl+1.
		manager.unassignKey(CommandTesting::ctrl(u'1'));
		manager.assignKey("File", "Open", CommandTesting::ctrl(u'o'));
	}
	void TearDown() override
	{
		// A test that ends early can leave dialogs open. They go from the top of the stack down,
		// before the base fixture takes away what they stand on.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		DialogFixture::TearDown();
	}
	// The state of the manager as a set file.
	std::string currentSet()
	{
		IPtr<FAttributes> tree = owned(new FAttributes);
		manager.writeAttributes(*tree);
		FMemoryStream document;
		{
			// The inner block ends the archive's life before the size is asked for, so the bytes
			// are taken from a stream that nothing writes to any more.
			FXmlArchive archive(&document, FXmlArchive::kWrite);
			archive.writeAttributes("KeyCommands", *tree);
		}
		int64 size = 0;
		document.getStreamSize(&size);
		return std::string(reinterpret_cast<const char*>(document.getData()), size_t(size));
	}
	void writeSet(const std::string& name, const std::string& content)
	{
		fs::create_directories(folder);
		// An existing file of that name is replaced. The stream is a temporary, so the file is
		// flushed and closed at the end of this statement and can be read at once.
		std::ofstream(folder + "/" + name, std::ios::binary) << content;
	}
	std::vector<std::u16string> menuTitles(GCommandEditController& edit)
	{
		auto* menuValue = castTo<UMenuValue>(edit.getValue("kAltKeyMenu"));
		// beforePopup() fills the menu from the folder, so each call of menuTitles() shows the
		// files of that moment. A test that needs an outdated menu must not call it, or indexOf(),
		// after changing the files.
		menuValue->beforePopup();
		std::vector<std::u16string> titles;
		for(int32 index = 0; index < menuValue->getMenu()->countItems(); index++)
			titles.push_back(text16(menuValue->getMenu()->getItem(index)->getTitle()));
		return titles;
	}
	// The result is a place in the menu, where "None" is 0 and the separator is 1, so a set stands
	// at 2 or later. A missing title gives -1.
	int32 indexOf(GCommandEditController& edit, const std::u16string& title)
	{
		const std::vector<std::u16string> titles = menuTitles(edit);
		auto found = std::find(titles.begin(), titles.end(), title);
		return found == titles.end() ? -1 : int32(found - titles.begin());
	}
	// Types the name into the name dialog that the store opens, and confirms it.
	void storeAs(GCommandEditController& edit, std::u16string name)
	{
		// The job is queued before the edit, so that it is waiting when the dialog opens. It keeps
		// its own copy of the name. If there is no dialog or no text field, it ends without
		// typing, and the caller's checks on the files show it.
		controller->postJob([this, name] {
			const auto& stack = desktop->getModalStack();
			auto* modal = stack.empty() ? nullptr : castTo<UModalDialog>(stack.back());
			UView* found = nullptr;
			if(!modal || findChildViewOfClass(modal, ViewClassFilter{"UTextEdit"}, found))
				return;
			auto* field = castTo<UTextEdit>(found);
			field->beginEdit();
			field->getField()->setText(name.c_str(), uint32(name.size()));
			void* object = nullptr;
			// A successful query hands over a reference, which is released once the Return key has
			// been delivered.
			if(field->getField()->queryInterface(IPlugView::iid, &object) == ResultOk && object)
			{
				auto* plugView = static_cast<IPlugView*>(object);
				plugView->handleKeyDown(0, UKeyCode::kReturn, 0);
				plugView->release();
			}
			// stack refers to the live list, so it tells whether the first Return closed the
			// dialog. In that case modal may be gone, which is why it is compared with the top
			// entry before it is used.
			if(!stack.empty())
				if(auto* still = castTo<UModalDialog>(stack.back()); still == modal)
					modal->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
		});
		edit.getValue("storeAlternateSet")->performEdit(1);
		controller->processAll();
	}
	static std::vector<std::string> files(const std::string& where)
	{
		std::vector<std::string> names;
		// With the error code a missing folder gives an empty list instead of an exception.
		// Subfolders appear by name and are not entered.
		std::error_code error;
		for(const auto& entry : fs::directory_iterator(where, error))
			names.push_back(entry.path().filename().string());
		// Directory iteration has no defined order, so the names are sorted to compare with fixed
		// lists.
		std::sort(names.begin(), names.end());
		return names;
	}
	std::string folder;
	std::string oneSet;
};

} // namespace KeyCommandSetsTesting

using KeyCommandSetsTesting::KeySetsTest;
using KeyCommandSetsTesting::kAnySet;

TEST_F(KeySetsTest, TheFactorySetsAreCopiedOnlyWhileTheUserHasNoSetFolder)
{
	const Testing::TemporaryBundle bundle;
	const std::string factory = GCommandEditController::getFactorySetFolder();
	std::filesystem::create_directories(factory + "/Deeper");
	std::ofstream(factory + "/Factory.xml") << kAnySet;
	std::ofstream(factory + "/Deeper/Inner.xml") << kAnySet;
	EXPECT_TRUE(GCommandEditController::installAlternateSets());
	EXPECT_EQ(files(folder), (std::vector<std::string>{"Deeper", "Factory.xml"}));
	EXPECT_EQ(files(folder + "/Deeper"), std::vector<std::string>{"Inner.xml"});

	// The contents go but the folder itself stays. Its existence is what stops the second call
	// from copying, so sets that a user deleted do not come back.
	std::filesystem::remove(folder + "/Factory.xml");
	std::filesystem::remove_all(folder + "/Deeper");
	EXPECT_TRUE(GCommandEditController::installAlternateSets());
	EXPECT_TRUE(files(folder).empty());
}

TEST_F(KeySetsTest, TheMenuListsNoneASeparatorAndTheSetFilesOnly)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	EXPECT_EQ(menuTitles(*edit), (std::vector<std::u16string>{u"None", u"~-~"}));
	writeSet("Live.xml", oneSet);
	writeSet("notes.txt", "no set");
	// A directory with the right ending must not pass for a set, just as notes.txt must not for
	// its ending.
	std::filesystem::create_directories(folder + "/Folder.xml");
	EXPECT_EQ(menuTitles(*edit), (std::vector<std::u16string>{u"None", u"~-~", u"Live"}));
	// The index counts sets, not menu places: it is the place less the two fixed entries. "None"
	// at place 0 gives -2, and the first set at place 2 gives 0.
	EXPECT_EQ(edit->getAlternateSetIndex(), -2);
}

TEST_F(KeySetsTest, StoringReplacesASetOfTheSameNameWhichTheMenuListsOnce)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	storeAs(*edit, u"Mine");
	ASSERT_EQ(files(folder), std::vector<std::string>{"Mine.xml"});
	// The extra key makes the second set differ from the first. Without it, a store that left the
	// old file alone would pass the comparison below.
	manager.assignKey("Edit", "Copy", CommandTesting::ctrl(u'c'));
	storeAs(*edit, u"Mine.xml");
	EXPECT_EQ(files(folder), std::vector<std::string>{"Mine.xml"});
	EXPECT_EQ(Testing::TemporaryHome::contents(folder + "/Mine.xml"), currentSet());
	EXPECT_EQ(menuTitles(*edit), (std::vector<std::u16string>{u"None", u"~-~", u"Mine"}));
	EXPECT_EQ(edit->getAlternateSetIndex(), 0) << "the stored set is the chosen one";
}

TEST_F(KeySetsTest, ANameThatCouldNameAnotherPlaceStoresNothing)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	for(const std::u16string name : {u"../Escaped", u"a/b", u"..", u".", u"", u"tab\tname"})
		storeAs(*edit, name);
	EXPECT_FALSE(std::filesystem::exists(folder)) << "not even the set folder was made";
	// From the set folder, "../Escaped" would lead to this path.
	EXPECT_FALSE(std::filesystem::exists(std::string(System::getAppName().preferencesFolder) + "/Escaped.xml"));
	EXPECT_FALSE(GCommandEditController::isUsableSetName(String("../x")));
	EXPECT_TRUE(GCommandEditController::isUsableSetName(String("Studio A")));
}

TEST_F(KeySetsTest, AFailingWriteKeepsTheOldSet)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	writeSet("Kept.xml", "earlier");
	rlimit saved{};
	getrlimit(RLIMIT_FSIZE, &saved);
	// By default SIGXFSZ ends the process when a write passes the limit. Ignored, it lets the
	// write fail with an error that the store can handle.
	auto previousHandler = signal(SIGXFSZ, SIG_IGN);
	rlimit tiny = saved;
	// The soft limit alone is lowered, so it may be raised again without privileges. It applies to
	// the whole process and is therefore restored before the checks, whose output could go to a
	// file too.
	tiny.rlim_cur = 16;
	setrlimit(RLIMIT_FSIZE, &tiny);
	storeAs(*edit, u"Kept");
	setrlimit(RLIMIT_FSIZE, &saved);
	signal(SIGXFSZ, previousHandler);
	EXPECT_EQ(Testing::TemporaryHome::contents(folder + "/Kept.xml"), "earlier");
	// A temporary file left behind by the failed store would show up here.
	EXPECT_EQ(files(folder), std::vector<std::string>{"Kept.xml"});
}

TEST_F(KeySetsTest, LoadingAndDeletingTakeTheSetByItsNameNotByItsPlace)
{
	GCommandEditController* edit = open();
	ASSERT_NE(edit, nullptr);
	writeSet("A.xml", oneSet);
	writeSet("B.xml", oneSet);
	auto* menuValue = castTo<UMenuValue>(edit->getValue("kAltKeyMenu"));
	// This also fills the menu for the last time in the test. The removal of "A" below therefore
	// leaves "B" at a menu place that no longer matches its place in the folder.
	const int32 b = indexOf(*edit, u"B");
	ASSERT_GE(b, 2);
	// "None" and the separator load nothing.
	for(int32 index : {0, 1})
		menuValue->performEdit(index);
	EXPECT_EQ(keysOf("File", "Open"), std::vector<UKeyCode>{CommandTesting::ctrl(u'o')});
	menuValue->performEdit(b);
	controller->flush();
	EXPECT_EQ(keysOf("File", "Open"), std::vector<UKeyCode>{CommandTesting::ctrl(u'1')});

	// "A" goes outside the dialog after the menu was filled: deleting removes "B" still.
	std::filesystem::remove(folder + "/A.xml");
	alerts.answers = {1};
	edit->getValue("deleteAlternateSet")->performEdit(1);
	EXPECT_EQ(alerts.asked.back(), u"Do you want to remove this key command set?");
	EXPECT_TRUE(files(folder).empty());
	// The choice falls back to "None", so the second deletion has no set to ask about and the
	// count of alerts stays at one.
	EXPECT_EQ(menuValue->getValue(), 0);
	// Nothing chosen: nothing to delete.
	edit->getValue("deleteAlternateSet")->performEdit(1);
	EXPECT_EQ(alerts.asked.size(), 1u);
}

TEST_F(KeySetsTest, TheToggleLoadsTheSetsInTurnAndStartsOverWhenFilesGo)
{
	EXPECT_FALSE(GCommandEditController::loadNextAlternateSet()) << "no set folder";
	writeSet("A.xml", oneSet);
	writeSet("C.xml", oneSet);
	EXPECT_TRUE(GCommandEditController::loadNextAlternateSet());
	EXPECT_EQ(keysOf("File", "Open"), std::vector<UKeyCode>{CommandTesting::ctrl(u'1')});
	// With two files the position goes from 0 to 1, and after the second load from 1 back to 0.
	EXPECT_EQ(GCommandEditController::nextAlternateSetIndex(), 1);
	EXPECT_TRUE(GCommandEditController::loadNextAlternateSet());
	EXPECT_EQ(GCommandEditController::nextAlternateSetIndex(), 0) << "after the last, the first again";

	// After files went, a position beyond them starts over at the first set.
	GCommandEditController::nextAlternateSetIndex() = 5;
	EXPECT_TRUE(GCommandEditController::loadNextAlternateSet());
	// Position 5 lies beyond the two files, so the first set was loaded and the next turn is 1.
	EXPECT_EQ(GCommandEditController::nextAlternateSetIndex(), 1);

	// A set that does not read is found but neither loads nor moves the turn on.
	std::filesystem::remove(folder + "/A.xml");
	std::filesystem::remove(folder + "/C.xml");
	writeSet("Damaged.xml", "<KeyCommands><list name=\"Categories\">");
	// The manager is emptied first, so that any key taken from the damaged file would be seen at
	// the end.
	manager.clearKeyCommands();
	GCommandEditController::nextAlternateSetIndex() = 0;
	EXPECT_TRUE(GCommandEditController::loadNextAlternateSet());
	EXPECT_EQ(GCommandEditController::nextAlternateSetIndex(), 0);
	EXPECT_TRUE(manager.getKeyCommands().empty());
}

} // namespace Quillmark::WindowTesting
