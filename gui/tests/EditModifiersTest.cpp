/*
 * Checks the sets of action-to-modifier masks, the pool that holds them, the preference that
 * stores them and the page that edits them. A mask leaves a set as text through writeAttributes
 * and returns through readAttributes, which keeps a set as it was when the stored text would give
 * two actions one combination. The two fixtures defined here work on sets in the process's pool,
 * which outlive a test, so SetUp puts the masks back each time. In the page tests, held keys go
 * through gEventHandler, the assign button changes the set, and scripted alerts answer the
 * overwrite question.
 */
#include "ListTestSupport.h"
#include "ScriptedAlerts.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "components/FDefaultPool.h"
#include "TemporaryHome.h"
#include "core/System.h"
#include "core/tests/TemporaryBundle.h"
#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/tests/PreferenceTestSupport.h"
#include "gui/app/IEventHandler.h"
#include "gui/controls/UStringList.h"
#include "gui/skin/UIWizard.h"
#include "gui/undo/EditModifierPreferenceController.h"
#include "gui/undo/EditModifierViewController.h"
#include "gui/undo/EditModifiersPreference.h"
#include "gui/undo/GEditModifiers.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace Quillmark {

namespace EditModifiersTestDetail {

namespace fs = std::filesystem;

// An entry that is not there gives "(missing)", so the comparison fails with readable text;
// building a std::u16string from a null pointer would be undefined.
std::u16string storedText(FAttributes& tree, const char8* name)
{
	const char16* text = tree.getString16(name);
	return text ? std::u16string(text) : std::u16string(u"(missing)");
}

// setModifiers adds an action the set does not know yet, so the list defines both the action names
// and their starting masks. It accepts two equal masks too, which lets a test begin from any
// state.
IPtr<GEditModifiers> makeSet(const char8* name, std::initializer_list<std::pair<const char8*, int32>> actions)
{
	IPtr<GEditModifiers> set = owned(new GEditModifiers(name));
	for(const auto& [action, mask] : actions)
		set->setModifiers(action, mask);
	return set;
}

} // namespace EditModifiersTestDetail

using namespace EditModifiersTestDetail;

// Reading takes several spellings, writing uses one. Alt and Option both give 0x02, Ctrl and
// Command 0x04, Meta and Control 0x08. "Alt+Ctrl+Meta" is therefore 0x02 + 0x04 + 0x08 = 0x0E and
// is written as "Command+Option+Control", in the fixed order Shift, Command, Option, Control. An
// unknown word reads as no modifier.
TEST(EditModifiers, MasksAreStoredAsFixedModifierNames)
{
	struct Case
	{
		const char16* stored;
		int32 mask;
		const char16* writtenBack;
	};
	const Case cases[] = {
	    {u"none", 0, u"none"},
	    {u"Option+Shift", 0x03, u"Shift+Option"},
	    {u"Alt+Ctrl+Meta", 0x0E, u"Command+Option+Control"},
	    {u"Shift+Command", 0x05, u"Shift+Command"},
	    {u"whatever", 0, u"none"},
	};
	for(const Case& c : cases)
	{
		// The action starts at 0x08, a mask none of the cases expects, so a read that changed
		// nothing could not pass, not even for "none".
		IPtr<GEditModifiers> set = makeSet("Tools", {{"Copy", 0x08}});
		IPtr<FAttributes> stored = owned(new FAttributes);
		stored->setString16("Copy", c.stored);
		ASSERT_TRUE(set->readAttributes(*stored));
		EXPECT_EQ(set->getModifiers("Copy"), c.mask) << c.mask;
		IPtr<FAttributes> written = owned(new FAttributes);
		ASSERT_TRUE(set->writeAttributes(*written));
		EXPECT_EQ(storedText(*written, "Copy"), c.writtenBack) << c.mask;
	}
}

TEST(EditModifiers, AStoredConflictIsRejectedWhole)
{
	// The stored Shift for Copy is 0x01, which Constrain already has. The whole input is dropped,
	// so Snap does not get its harmless Command either.
	IPtr<GEditModifiers> set = makeSet("Tools", {{"Copy", 0x02}, {"Constrain", 0x01}, {"Snap", 0}, {"Fine", 0}});
	EXPECT_FALSE(set->hasConflicts()); // several actions without modifiers are no conflict

	IPtr<FAttributes> stored = owned(new FAttributes);
	stored->setString16("Copy", u"Shift");
	stored->setString16("Snap", u"Command");
	stored->setString16("Unknown", u"Option");
	// Dropping a conflicting input is not reported as a failure: the result stays true and only
	// the masks tell that nothing was applied.
	ASSERT_TRUE(set->readAttributes(*stored));
	EXPECT_EQ(set->getModifiers("Copy"), 0x02);
	EXPECT_EQ(set->getModifiers("Snap"), 0);
	EXPECT_EQ(set->countActions(), 4);

	// Without the conflict the known names apply and the unknown one is ignored.
	stored->remove("Copy");
	ASSERT_TRUE(set->readAttributes(*stored));
	EXPECT_EQ(set->getModifiers("Snap"), 0x04);
	// An unknown action answers 0, the same as a known action without modifiers; the unchanged
	// count shows that reading did not add it.
	EXPECT_EQ(set->getModifiers("Unknown"), 0);
	EXPECT_EQ(set->countActions(), 4);

	// Entries are indexed by action name; out of range answers null and 0.
	EXPECT_STREQ(set->getActionName(0), "Constrain");
	// The order by name is Constrain, Copy, Fine, Snap, so index 3 is Snap with the 0x04 just
	// read, although Snap was given third.
	EXPECT_EQ(set->getModifiersAt(3), 0x04);
	EXPECT_EQ(set->getActionName(4), nullptr);
	EXPECT_EQ(set->getActionName(-1), nullptr);
	EXPECT_EQ(set->getModifiersAt(4), 0);
	EXPECT_FALSE(set->setModifiersAt(4, 1));
	// Setting by index does not refuse a conflict: Constrain gets the 0x02 that Copy has, and
	// hasConflicts reports it afterwards. A caller that must avoid duplicates has to check for
	// itself.
	EXPECT_TRUE(set->setModifiersAt(0, 0x02));
	EXPECT_TRUE(set->hasConflicts());
	EXPECT_TRUE(set->isTypeOf("CmObject", true));
}

TEST(EditModifiers, ThePoolFindsExactNamesAndStoresEverySet)
{
	IPtr<GEditModifierPool> pool = owned(new GEditModifierPool);
	IPtr<GEditModifiers> tools = makeSet("Tools", {{"Copy", 0x02}});
	IPtr<GEditModifiers> selections = makeSet("Selections", {{"Add", 0x01}, {"Toggle", 0x04}});
	// add takes over a reference, as its use with a bare new elsewhere shows. The sets here are
	// also held by an IPtr, so each call needs one more reference to hand over.
	tools->addRef();
	pool->add(tools);
	selections->addRef();
	pool->add(selections);
	// A set the pool already holds changes nothing.
	tools->addRef();
	pool->add(tools);
	ASSERT_EQ(pool->count(), 2);
	EXPECT_EQ(pool->at(0), tools.get());
	EXPECT_EQ(pool->at(2), nullptr);
	EXPECT_EQ(pool->at(-1), nullptr);
	EXPECT_EQ(pool->find("Selections"), selections.get());
	// find compares the full name and its case: neither a lower-case spelling nor a beginning of
	// the name is enough.
	EXPECT_EQ(pool->find("selections"), nullptr);
	EXPECT_EQ(pool->find("Select"), nullptr);

	IPtr<FAttributes> tree = owned(new FAttributes);
	ASSERT_TRUE(pool->writeAttributes(*tree));
	// Each set is written as a nested attribute object under its own name, with one text entry per
	// action.
	FAttributes* stored = tree->getAttributes("Selections");
	ASSERT_NE(stored, nullptr);
	EXPECT_EQ(storedText(*stored, "Add"), u"Shift");
	EXPECT_EQ(storedText(*stored, "Toggle"), u"Command");

	// A tree of the stored form: one set changed, one conflicting (kept), one unknown.
	IPtr<FAttributes> fixture = owned(new FAttributes);
	IPtr<FAttributes> toolState = owned(new FAttributes);
	// Ctrl is 0x04 and Alt 0x02, so Copy becomes 0x06.
	toolState->setString16("Copy", u"Ctrl+Alt");
	fixture->setObject("Tools", toolState, FAttributes::kShared);
	IPtr<FAttributes> selectionState = owned(new FAttributes);
	// Command is 0x04, which Toggle already has, so Selections keeps Add at 0x01. The conflict is
	// judged per set: Tools in the same tree still takes its change.
	selectionState->setString16("Add", u"Command");
	fixture->setObject("Selections", selectionState, FAttributes::kShared);
	fixture->setObject("Unknown", owned(new FAttributes), FAttributes::kShared);
	ASSERT_TRUE(pool->readAttributes(*fixture));
	EXPECT_EQ(tools->getModifiers("Copy"), 0x06);
	EXPECT_EQ(selections->getModifiers("Add"), 0x01);

	// The clone is a new pool over the same set objects, so a mask changed through one pool shows
	// in the other.
	IPtr<GEditModifierPool> copy = owned(static_cast<GEditModifierPool*>(pool->clone()));
	EXPECT_EQ(copy->at(1), selections.get());
}

using EditModifiersPage = Preferences::PreferenceManagerFixture;

// Adding a set to the pool is what makes the preference appear under its path. The second set must
// find it there and leave the same object in place, hence the comparison of pointers.
TEST_F(EditModifiersPage, TheFirstSetRegistersIt)
{
	Preferences::Path path;
	path.setCategory(std::u16string_view(u"Key Commands"))
	    .setPage(std::u16string_view(u"Modifiers"))
	    .setName(std::u16string_view(u"Modifiers"));
	IPtr<GEditModifierPool> pool = owned(new GEditModifierPool);
	pool->add(new GEditModifiers("One"));
	Preferences::IPreference* page = manager->findPreference(path);
	ASSERT_NE(page, nullptr);
	EXPECT_EQ(page->getName(), u"Modifiers");
	pool->add(new GEditModifiers("Two"));
	EXPECT_EQ(manager->findPreference(path), page);
}

TEST(EditModifiers, WithoutAPoolEveryClientSkips)
{
	// Called before the pool is taken away, so that an instance with the "Controls" set is there
	// to come back when the scope ends.
	UControl::registerEditModifiers();
	{
		GEditModifierPool::ScopedUninstall uninstall;
		EXPECT_EQ(GEditModifierPool::instance(), nullptr);
		// A modifier is held while the question is asked, so the false answer comes from the
		// absent pool and not from idle keys.
		UController::instance().setModifiers(4);
		EXPECT_FALSE(UControl::isResetToDefaultModifier());
		// Registering without a pool still answers true; having nowhere to put the set does not
		// count as an error.
		EXPECT_TRUE(UControl::registerEditModifiers());

		IPtr<EditModifierPreferenceController> controller = owned(new EditModifierPreferenceController);
		EditModifiersPreference* preference = new EditModifiersPreference(controller);
		IPtr<FDefaultPool> settings = owned(new FDefaultPool);
		// With no pool there is nothing to store: the write leaves no entry at all, not an empty
		// one, and the read reports false.
		preference->writeDefaults(*settings);
		EXPECT_EQ(settings->getObject(EditModifiersPreference::kGroup, EditModifiersPreference::kEntry), nullptr);
		EXPECT_FALSE(preference->readDefaults(*settings));
		// The preference is held by a bare pointer here, so the reference from new has to be given
		// back by hand.
		preference->release();
		// The controller is one instance for the process, so a modifier left set would reach the
		// tests that follow.
		UController::instance().setModifiers(0);
	}
	ASSERT_NE(GEditModifierPool::instance(), nullptr);
	EXPECT_NE(GEditModifierPool::instance()->find("Controls"), nullptr);
}

// The preference and its page controller over the process's pool, in a HOME of the test's own.
class EditModifiersStorage : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The home has to be in place before anything asks for the preferences folder, because the
		// tests write and delete files there.
		home.emplace("Shelfwright", true);

		GEditModifierPool* pool = GEditModifierPool::instance();
		ASSERT_NE(pool, nullptr);
		set = pool->find(kSetName);
		if(!set)
		{
			// The pool keeps this set after the test, so it is created once and found again later.
			// The member is a borrowed pointer and must not be released.
			set = new GEditModifiers(kSetName);
			pool->add(set);
		}
		// These stand for the built-in masks. They are set before the controller is made, and 0x02
		// is what restoreInitialValue has to bring back for Copy.
		set->setModifiers("Copy", 0x02);
		set->setModifiers("Move", 0);
		controller = owned(new EditModifierPreferenceController);
		preference = owned(new EditModifiersPreference(controller));
	}
	void TearDown() override { home.reset(); }

	// The older document as the program wrote it, moved to the path.
	static void writeFile(const std::string& path, int32 copyMask)
	{
		// A pool of its own keeps the set for the file apart from the set of the same name in the
		// process's pool, whose masks the tests compare.
		IPtr<GEditModifierPool> pool = owned(new GEditModifierPool);
		GEditModifiers* old = new GEditModifiers(kSetName);
		old->setModifiers("Copy", copyMask);
		pool->add(old);
		// A failed assertion leaves only this helper; the calling test goes on and fails at its
		// next check.
		ASSERT_TRUE(FXmlArchive::saveToFile(u"Edit Modifiers", "EditModifiers", pool));
		const std::string written = std::string(System::getAppName().preferencesFolder) + "/Edit Modifiers.xml";
		if(path == written)
			return;
		// The archive chooses its own folder, so a file wanted elsewhere is copied and the first
		// one removed. copy_file fails when the target already exists, so each path can be written
		// once.
		fs::copy_file(written, path);
		fs::remove(written);
	}

	static constexpr const char8* kSetName = "Edit Modifiers Test";
	GEditModifiers* set = nullptr;
	IPtr<EditModifierPreferenceController> controller;
	IPtr<EditModifiersPreference> preference;
	std::optional<Testing::TemporaryHome> home;
};

TEST_F(EditModifiersStorage, StoreRestoreRevertAndReset)
{
	IPtr<FDefaultPool> settings = owned(new FDefaultPool);
	set->setModifiers("Copy", 0x01);
	preference->writeDefaults(*settings);
	ASSERT_NE(settings->getObject("EditModifiers", "EditModifiers", "FAttributes"), nullptr);

	// The next start: built-in masks, then the stored ones.
	set->setModifiers("Copy", 0x02);
	ASSERT_TRUE(preference->readDefaults(*settings));
	EXPECT_EQ(set->getModifiers("Copy"), 0x01);

	// Takes the snapshot that restoreSavedValue returns to. Copy is 0x01 now, so reverting gives
	// 0x01 while restoreInitialValue gives the built-in 0x02.
	controller->saveValue(); // the page opens
	set->setModifiers("Copy", 0x08);
	controller->restoreSavedValue();
	EXPECT_EQ(set->getModifiers("Copy"), 0x01);
	controller->restoreInitialValue();
	EXPECT_EQ(set->getModifiers("Copy"), 0x02);
	EXPECT_TRUE(controller->isValid());
	controller->finish();
	// Closed, the page has no opening state to revert to.
	set->setModifiers("Copy", 0x04);
	controller->restoreSavedValue();
	EXPECT_EQ(set->getModifiers("Copy"), 0x04);
}

TEST_F(EditModifiersStorage, TheOlderFileIsAppliedOnceAndOnlyTheSettingsCopyGoes)
{
	const Testing::TemporaryBundle bundle;
	const std::string settingsFile = std::string(System::getAppName().preferencesFolder) + "/Edit Modifiers.xml";
	IPtr<FDefaultPool> settings = owned(new FDefaultPool);

	writeFile(settingsFile, 0x05);
	// The settings hold no entry, so the read falls back to the file. It applies 0x05 and deletes
	// the file; the next read finds neither source, answers false and leaves the masks alone.
	ASSERT_TRUE(preference->readDefaults(*settings));
	EXPECT_EQ(set->getModifiers("Copy"), 0x05);
	EXPECT_FALSE(fs::exists(settingsFile));
	set->setModifiers("Copy", 0x02);
	EXPECT_FALSE(preference->readDefaults(*settings));
	EXPECT_EQ(set->getModifiers("Copy"), 0x02);

	const std::string shipped = bundle.contentsFolder() + "/Edit Modifiers.xml";
	writeFile(shipped, 0x08);
	// A file inside the bundle is applied in the same way but has to stay where it is.
	EXPECT_TRUE(preference->readDefaults(*settings));
	EXPECT_EQ(set->getModifiers("Copy"), 0x08);
	EXPECT_TRUE(fs::exists(shipped));
}

} // namespace Quillmark

namespace Quillmark::HeadlessTesting {

// The page on a test skin in a headless window, over two sets of the process's pool.
class EditModifiersPageTest : public MatrixTest
{
protected:
	void SetUp() override
	{
		MatrixTest::SetUp();
		// The record is borrowed: the fixture owns the alerts, so they have to live as long as the
		// registry can hand them out.
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
		GEditModifierPool* pool = GEditModifierPool::instance();
		for(const char8* name : {"Page Tools", "Page Selections"})
			if(!pool->find(name))
				pool->add(new GEditModifiers(name));
		tools = pool->find("Page Tools");
		tools->setModifiers("Copy", 0x02);
		tools->setModifiers("Constrain", 0x01);
		tools->setModifiers("Snap", 0);
		pool->find("Page Selections")->setModifiers("Toggle", 0x04);
		page = owned(new EditModifierPreferenceController);
		// The snapshot is taken after the masks are set, so Revert leads back to Copy 0x02,
		// Constrain 0x01 and Snap 0.
		page->saveValue();
		wizard = owned(new UIWizard);
		// The names tie the views to the page. "currentModifiers" and "assign" are also the names
		// under which the tests ask the view controller for values, so they must agree.
		ASSERT_TRUE(wizard->parseDescription(
		    "<skin><templates><template name='Page'>"
		    "<view name='categoryList' size='0,0,150,200'/>"
		    "<view name='actionMatrix' size='160,0,400,200'/>"
		    "<text name='currentModifiers' size='0,210,150,230'/>"
		    "<button name='assign' title='Assign' size='160,210,240,230'/>"
		    "</template></templates></skin>"));
		UView* view = wizard->createView("Page", static_cast<IController*>(page.get()), nullptr);
		ASSERT_NE(view, nullptr);
		openWith(view, new UWindow(Rect(100, 100, 520, 360), 0, u"page"));
		// Both pointers are borrowed from the page's view controller, which finish() takes away;
		// they must not be used after that.
		categories = page->getViewController()->getCategoryList();
		ASSERT_NE(categories, nullptr);
		table = page->getViewController()->getTableModel();
		ASSERT_NE(table, nullptr);
	}
	void TearDown() override
	{
		// A test may have closed and dropped the window already. Otherwise it goes first, while
		// the page and the wizard behind its views still exist.
		if(window)
			window->closeAndRelease();
		window.reset();
		page = nullptr;
		wizard = nullptr;
		UController::instance().setModifiers(0);
		MatrixTest::TearDown();
		Alert::getDialog(true);
	}
	std::vector<std::string> shownCategories()
	{
		std::vector<std::string> names;
		for(int32 index = 0; index < categories->getCount(); index++)
		{
			String name(categories->getString(index));
			names.push_back(name.text8());
		}
		return names;
	}
	void showCategory(const char8* name)
	{
		for(int32 index = 0; index < categories->getCount(); index++)
			if(std::string(String(categories->getString(index)).text8()) == name)
				categories->setSelection(index);
		// Selecting the row must bring the matching set into the table. A name that is not listed
		// selects nothing, and this check then catches the wrong set.
		ASSERT_EQ(table->getModifiers(), GEditModifierPool::instance()->find(name));
	}
	// Holds the modifiers as a key press does, and releases nothing.
	void holdModifiers(uint8 modifiers)
	{
		// The state is set in the controller and also sent as a key event, since the page is told
		// of a change through the handler.
		UController::instance().setModifiers(modifiers);
		ASSERT_NE(gEventHandler, nullptr);
		gEventHandler->onKeyDown(UKeyCode(0, 0, modifiers));
	}
	void assign(int32 row)
	{
		// Clears the earlier selection so that the assignment has this one row as its target.
		table->getMatrixView()->deselectAll();
		table->getMatrixView()->selectRow(row);
		Binding::Value* button = page->getViewController()->getValue("assign");
		// Back to 0 first, so that the edit to 1 is a change on every call and not just on the
		// first.
		button->setValue(0);
		button->performEdit(1);
	}

	Testing::ScriptedAlerts alerts;
	IPtr<EditModifierPreferenceController> page;
	IPtr<UIWizard> wizard;
	UStringList* categories = nullptr;
	EditModifierMatrixDef* table = nullptr;
	GEditModifiers* tools = nullptr;
};

TEST_F(EditModifiersPageTest, ASearchKeepsCategoriesThroughTheirActions)
{
	auto shows = [this](const char* name) {
		const auto names = shownCategories();
		return std::find(names.begin(), names.end(), name) != names.end();
	};
	EXPECT_TRUE(shows("Page Tools"));
	// Page Tools stays because one of its actions matches, though its own name does not. Page
	// Selections has only Toggle and drops out. The result tells whether anything matched.
	EXPECT_TRUE(page->setSearchText(u"Constrain"));
	EXPECT_TRUE(shows("Page Tools"));
	EXPECT_FALSE(shows("Page Selections"));
	EXPECT_FALSE(page->setSearchText(u"Qxzqxzqxz"));
	page->clearSearchText();
	EXPECT_TRUE(shows("Page Selections"));
}

TEST_F(EditModifiersPageTest, HeldModifiersAreShownAndAssigned)
{
	showCategory("Page Tools");
	// Rows in action order: Constrain, Copy, Snap.
	String cell;
	// The column comes before the row: (0, 1) is the name in the second row and (1, 1) the
	// modifiers of that action.
	ASSERT_TRUE(table->getCellText(0, 1, cell));
	EXPECT_STREQ(String(cell).text8(), "Copy");

	holdModifiers(0x05);
	String shown;
	page->getViewController()->getValue("currentModifiers")->toString(shown);
	// The expected text comes from the same formatter, so no spelling is fixed here. The
	// std::u16string wrappers make the check compare text and not pointers.
	EXPECT_EQ(std::u16string(shown.text16()), std::u16string(UKeyCode(0, 0, 0x05).makeDisplayString(true, true).text16()));

	// No modifier held: "(none)" without a question.
	holdModifiers(0);
	assign(1);
	EXPECT_EQ(tools->getModifiers("Copy"), 0);
	ASSERT_TRUE(table->getCellText(1, 1, cell));
	EXPECT_STREQ(String(cell).text8(), "(none)");
	EXPECT_TRUE(alerts.asked.empty());

	// A combination another action has: Cancel keeps both, Overwrite moves it.
	holdModifiers(0x01);
	// The answers are button numbers: 2 is Cancel and 1 is Overwrite. Overwriting takes the
	// combination from Constrain, which ends at 0, so the set never holds it twice.
	alerts.answers = {2};
	assign(2);
	EXPECT_EQ(tools->getModifiers("Constrain"), 0x01);
	EXPECT_EQ(tools->getModifiers("Snap"), 0);
	alerts.answers = {1};
	assign(2);
	EXPECT_EQ(tools->getModifiers("Constrain"), 0);
	EXPECT_EQ(tools->getModifiers("Snap"), 0x01);
	ASSERT_EQ(alerts.asked.size(), 2u);
	EXPECT_EQ(alerts.asked[0], u"This modifier combination is used by Constrain. Do you want to overwrite it?");

	// The target's own combination still asks, naming the target.
	alerts.answers = {1};
	assign(2);
	ASSERT_EQ(alerts.asked.size(), 3u);
	EXPECT_EQ(alerts.asked[2], u"This modifier combination is used by Snap. Do you want to overwrite it?");
	EXPECT_EQ(tools->getModifiers("Snap"), 0x01);

	// Revert puts back the state the page opened with.
	page->restoreSavedValue();
	EXPECT_EQ(tools->getModifiers("Copy"), 0x02);
	EXPECT_EQ(tools->getModifiers("Snap"), 0);
}

TEST_F(EditModifiersPageTest, ThePageClosedWithItsListShownLeavesNoHandler)
{
	ASSERT_NE(gEventHandler, nullptr);
	page->finish();
	EXPECT_EQ(page->getViewController(), nullptr);
	// Keys and the list's end reach nothing that went.
	UController::instance().setModifiers(0x02);
	// There may be no handler left, or another one. Either way a key press after finish() must not
	// reach the page that has gone.
	if(gEventHandler)
		gEventHandler->onKeyDown(UKeyCode(0, 0, 0x02));
	window->closeAndRelease();
	window.reset();
	// "Copy" is an action in Page Tools and would match on an open page; without its view
	// controller the page answers false.
	EXPECT_FALSE(page->setSearchText(u"Copy"));
}

} // namespace Quillmark::HeadlessTesting
