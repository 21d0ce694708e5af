// The setup dialog's controller over a test "CustomViewSetup" template: the lists and the
// conditions with an owner that provides top and bottom lists, the buttons that act on the
// owner's lists first, the preset control, the title, the usage report through a test recorder,
// an owner that ends while the dialog is open, and the dialog opened from the context menu and
// the setup options menu.

#include "CustomSettingsControllerSupport.h"

#include "base/ClassFactory.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UPresetController.h"
#include "gui/customsettings/CustomSettingsSetupOptionsHandler.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationDialogController.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationMatrixDef.h"
#include "gui/lists/UMatrixView.h"
#include "gui/skin/UIDescription.h"
#include "gui/customsettings/dialog/CustomSettingsUsageRecorder.h"
#include "gui/window/UPopupWindow.h"

namespace Quillmark::CustomSettings {
namespace {

using Testing::templateItem;

// An owner with lists above and below: row counts per list, and what it was asked to do.
class ListOwner : public Testing::Owner, public IConfigurationProvider
{
public:
	// Asked first for the provider interface, then passed on to Testing::Owner. This answer is
	// what separates a ListOwner from a plain Owner: with the plain one both list conditions are
	// false.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// Checked before the macro, which would write the result through obj.
		if(!obj)
			return ResultNoInterface;
		SW_QUERY_INTERFACE(iid, obj, IConfigurationProvider)
		return Owner::queryInterface(iid, obj);
	}
	// Both bases share one count, so a reference taken through IConfigurationProvider keeps the
	// whole owner alive.
	uint32 addRef() override { return Owner::addRef(); }
	uint32 release() override { return Owner::release(); }

	// Reads the fields at each call, so a test can change top and bottom between cases. The own
	// list's id, like any other, gives 0 rows.
	int32 countItems(int32 listId) override { return listId == kTopList ? top : listId == kBottomList ? bottom : 0; }
	// The title ends in the row's digit, so row 0 is "owned 0" whichever list is asked. One
	// character is made from '0' + row, which is a digit for rows 0 to 9 only.
	ItemInfo getItemInfo(int32, int32 row) override
	{
		ItemInfo info;
		info.title = u"owned " + std::u16string(1, char16(u'0' + row));
		info.visible = true;
		return info;
	}
	void toggleItem(int32, int32) override {}
	// Only logs the call. ownAllVisible and ownDefault stay as the test set them, so a test that
	// needs another answer afterwards has to write the field itself.
	void showAll() override { log.push_back("owner show all"); }
	void resetAll() override { log.push_back("owner reset all"); }
	bool allVisible() override { return ownAllVisible; }
	bool isDefault() override { return ownDefault; }
	bool isReorderable() override { return false; }
	bool moveItem(int32, int32) override { return false; }

	int32 top = 0;
	int32 bottom = 0;
	// With both true the owner enables neither button, and their state depends on the model's own
	// items alone.
	bool ownAllVisible = true;
	bool ownDefault = true;

protected:
	// As the skin's controllers do when they go.
	~ListOwner() override { changed(kDestroyed); }
};

// Puts the provider's notices into the owner's log, so that their order shows.
class NoticeLog : public CmObject
{
public:
	// Keeps a reference and no copy, so the vector must outlive this object. Writing into the
	// owner's own log is what makes the order of owner calls and provider notices comparable.
	explicit NoticeLog(std::vector<std::string>& log) : log(log) {}
	using CmObject::update;
	// The sender is ignored: message 9753 becomes "own 9753" from whichever object this is a
	// dependent of.
	void update(CmObject*, int32 message) override { log.push_back("own " + std::to_string(message)); }

private:
	std::vector<std::string>& log;
};

// Logs what the dialog reports.
std::vector<std::string> usageLog;

// Keeps no state of its own. Attributes and details go straight to usageLog in the order of the
// calls, so the log also proves that order.
class TestUsageEvent : public CmObject, public IUsageEvent, public IUsageEventDetail
{
public:
	// openEvent hands out an IUsageEvent, so a caller gets at setDetail by asking here for
	// IUsageEventDetail.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IUsageEvent)
		SW_QUERY_INTERFACE(iid, obj, IUsageEventDetail)
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	void setIntAttribute(const char8* name, int32 value) override { usageLog.push_back(std::string(name) + "=" + std::to_string(value)); }
	void setDetail(int32 detail) override { usageLog.push_back("detail " + std::to_string(detail)); }
};

class TestUsageRecorder : public CmObject, public IUsageRecorder
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IUsageRecorder)
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	// The new event's reference goes to the caller. submitEvent below only logs and does not
	// release the event.
	IUsageEvent* openEvent(const char8* name) override
	{
		usageLog.push_back(std::string("open ") + name);
		return new TestUsageEvent;
	}
	void submitEvent(IUsageEvent*) override { usageLog.push_back("submit"); }
};

// Each call makes another recorder, but they all write to the one usageLog, so reports of several
// dialogs follow each other there. The cast picks the FUnknown that belongs to IUsageRecorder.
FUnknown* makeTestRecorder()
{
	return static_cast<IUsageRecorder*>(new TestUsageRecorder);
}

class CustomSettingsConfigurationDialogTest : public Testing::ControllerTest
{
protected:
	// The list owner is put in place first, so that it is already the fixture's owner while the
	// base sets up.
	void SetUp() override
	{
		owner = listOwner.get();
		ControllerTest::SetUp();
	}
	// A failed ASSERT leaves a test early, possibly with its setup window still open. The window
	// and the dialog go before the base's TearDown, because the dialog was made over the fixture's
	// settings.
	void TearDown() override
	{
		if(UWindow* open = setupWindow())
			open->close();
		dialog = nullptr;
		ControllerTest::TearDown();
	}
	// Three lists share the name itemMatrix: the outer two sit inside variants, so they exist only
	// when their condition holds, and the middle one is a direct child of the template. Its rect
	// is 120 high but its defaultHeight is 100, so a test can tell which of the two was used.
	const char* skinText() override
	{
		return "<skin><templates>"
		       "<template name='a' size='0,0,30,20'><view size='0,0,30,20'/></template>"
		       "<template name='CustomViewSetup' size='0,0,220,300'>"
		       "<view name='frameTitle' title='Items' size='0,0,220,20'/>"
		       "<variant condition='hasTopItems'><view name='itemMatrix' size='0,20,220,80'>"
		       "<property name='position' value='top'/></view></variant>"
		       "<view name='itemMatrix' size='0,80,220,200'><property name='defaultHeight' value='100'/></view>"
		       "<variant condition='hasBottomItems'><view name='itemMatrix' size='0,200,220,260'>"
		       "<property name='position' value='bottom'/></view></variant>"
		       "<button name='showAll' size='0,260,100,280'/>"
		       "<button name='resetAll' size='110,260,210,280'/>"
		       "<controller name='Preset'><view name='preset control' size='0,280,220,300'/></controller>"
		       "</template>"
		       "</templates></skin>";
	}
	// The assignment lets go of an earlier dialog only after the new one is made. If nothing else
	// holds the old one it ends there, and with a recorder registered it reports.
	void makeDialog() { dialog = owned(new ConfigurationDialogController(settings.get())); }
	// The open setup dialog of the model "Tools", or null.
	static UWindow* setupWindow()
	{
		// TearDown asks this after every test, also after those that open no window, so having no
		// desktop simply counts as having no dialog.
		UDesktop* desktop = UDesktop::getInstance();
		return desktop ? desktop->findWindowByDefaultIdAndModel("Tools", nullptr) : nullptr;
	}
	static ConfigurationDialogController* controllerOf(UWindow* window)
	{
		// The controller hangs on the window's first child, the root view made from the template,
		// and not on the window. A null window or a child of another kind gives null.
		auto* root = window ? castTo<UBaseView>(window->getChild(0)) : nullptr;
		return root ? castTo<ConfigurationDialogController>(CmObject::fromUnknown(root->getController())) : nullptr;
	}

	// The template's lists from top to bottom: "list id:rows:height", "+" for the reorder flag.
	std::string listsOf(UView& made)
	{
		// With rows 20 high, two owner rows above, two own rows in a reorderable model and three
		// owner rows below give "0:2:40 1:2:40+ 2:3:60".
		std::string text;
		for(const IPtr<UView>& found : made.findViewsOfClass(UMatrixView::kClassName, true))
		{
			auto* list = static_cast<UMatrixView*>(found.get());
			// The search is by view class, so a matrix view with some other definition could turn
			// up too; it is left out of the text.
			auto* definition = castTo<ConfigurationMatrixDef>(list->getMatrixDef());
			if(!definition)
				continue;
			text += (text.empty() ? "" : " ") + std::to_string(definition->getListId()) + ":" +
			        std::to_string(list->getRowCount()) + ":" + std::to_string(list->getFrameRect().getHeight());
			if(list->hasStyle(ConfigurationMatrixDef::kReorderStyle))
				text += "+";
		}
		return text;
	}
	// The height the skin's node of the own list has now.
	int32 ownNodeHeight()
	{
		FTagNode* setup = wizard.getDescription()->getTemplate(ConfigurationDialogController::kTemplateName);
		// Looks at direct children only. The top and bottom lists are nested in variant nodes, so
		// the first itemMatrix found at this level is the own list.
		for(FTagNode* child : setup->getChildren())
			if(std::strcmp(child->getName(), "itemMatrix") == 0)
				return static_cast<FViewNode*>(child)->getRect().getHeight();
		return -1;
	}

	IPtr<ListOwner> listOwner = owned(new ListOwner);
	IPtr<ConfigurationDialogController> dialog;
};

TEST_F(CustomSettingsConfigurationDialogTest, TheConditionsAskTheOwnersListsAndOtherNamesGetNothing)
{
	bind(makeModel({templateItem("a"), templateItem("b")}));
	struct Case
	{
		const char* label;
		int32 top;
		int32 bottom;
		bool implements;
		bool hasTop;
		bool hasBottom;
	} cases[] = {
	    {"rows above only", 2, 0, true, true, false},
	    {"rows below only", 0, 1, true, false, true},
	    {"an owner without the interface", 2, 1, false, false, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		listOwner->top = c.top;
		listOwner->bottom = c.bottom;
		IPtr<Testing::Owner> plain = owned(new Testing::Owner);
		// In the last case listOwner still has rows 2 and 1 but is not the owner, so both flags
		// must be false. The casts give both arms of the choice the same type.
		settings->setOwner(c.implements ? static_cast<IController*>(listOwner.get()) : static_cast<IController*>(plain.get()));
		makeDialog();
		EXPECT_EQ(dialog->getFlag("hasTopItems"), c.hasTop);
		EXPECT_EQ(dialog->getFlag("hasBottomItems"), c.hasBottom);
	}
	EXPECT_FALSE(dialog->getFlag("hastopitems"));
	// Names are matched with their case: "showall" and "preset" find nothing, while "showAll" and
	// "resetAll" below do.
	EXPECT_EQ(dialog->getValue("showall"), nullptr);
	EXPECT_EQ(dialog->getObject("preset"), nullptr);
	EXPECT_NE(dialog->getValue("showAll"), nullptr);
	EXPECT_NE(dialog->getValue("resetAll"), nullptr);
}

TEST_F(CustomSettingsConfigurationDialogTest, TheListsFollowTheOwnersRowsAndShrinkToTheirRows)
{
	// Twelve rows exceed the skin's defaultHeight of 100 as soon as a row is 9 pixels high, since
	// 12 * 9 = 108.
	std::vector<ItemPtr> many;
	for(const char* name : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"})
		many.push_back(templateItem(name));
	struct Case
	{
		const char* label;
		std::vector<ItemPtr> items;
		uint16 style;
		int32 top;
		int32 bottom;
		bool shrinks;
	} cases[] = {
	    {"no owner rows: the own list only", {templateItem("a"), templateItem("b")}, 0, 0, 0, true},
	    {"rows above and below", {templateItem("a"), templateItem("b")}, kModelReorder, 2, 3, true},
	    {"more rows than fit keep the default height", many, 0, 0, 1, false},
	};
	// The cases share one skin, and making the view writes the own list's height into its node.
	// The last case therefore also shows that a node shrunk by the cases before it does not limit
	// the list: it comes back to 100.
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		listOwner->top = c.top;
		listOwner->bottom = c.bottom;
		bind(makeModel(c.items, c.style));
		makeDialog();
		IPtr<UView> made = owned(wizard.createView(ConfigurationDialogController::kTemplateName, dialog, nullptr));
		ASSERT_NE(made, nullptr);
		auto lists = made->findViewsOfClass(UMatrixView::kClassName, true);
		ASSERT_FALSE(lists.empty());
		// Taken from a list just made, so the expected heights hold for whatever row height the
		// list uses.
		const int32 rowHeight = static_cast<UMatrixView*>(lists.front().get())->getRowHeight();
		const int32 own = static_cast<int32>(c.items.size());
		const int32 ownHeight = c.shrinks ? own * rowHeight : 100;
		std::string expected;
		if(c.top)
			expected += "0:" + std::to_string(c.top) + ":" + std::to_string(c.top * rowHeight) + " ";
		// The own list is expected in every case, and it is the only one to carry the reorder
		// mark, even when the owner's lists are shown beside it.
		expected += "1:" + std::to_string(own) + ":" + std::to_string(ownHeight) + (c.style & kModelReorder ? "+" : "");
		if(c.bottom)
			expected += " 2:" + std::to_string(c.bottom) + ":" + std::to_string(c.bottom * rowHeight);
		EXPECT_EQ(listsOf(*made), expected);
		EXPECT_EQ(ownNodeHeight(), ownHeight) << "the node takes the list's rect";
		// The bound view leaves its parent before the next case binds another model.
		view->getParent()->removeView(view.get());
	}
}

TEST_F(CustomSettingsConfigurationDialogTest, TheButtonsActOnTheOwnersListsFirstAndFollowBothProviders)
{
	listOwner->top = 1;
	// Hidden is b's default state. Show All therefore has something to do from the start while
	// Reset All has not, and a reset after Show All must hide b again.
	bind(makeModel({templateItem("a"), templateItem("b", kItemTemplate, kItemHidden)}));
	makeDialog();
	Binding::Value* showAll = dialog->getValue("showAll");
	Binding::Value* resetAll = dialog->getValue("resetAll");
	EXPECT_TRUE(showAll->isEnabled()) << "b is hidden";
	EXPECT_FALSE(resetAll->isEnabled()) << "both at their defaults";
	listOwner->ownDefault = false;
	// Writing the field sends no notice, so the dialog has to be told to ask the owner again.
	dialog->refreshButtonStates();
	EXPECT_TRUE(resetAll->isEnabled()) << "the owner's lists are changed";

	IPtr<NoticeLog> notices = owned(new NoticeLog(listOwner->log));
	dialog->getProvider()->addDependent(notices);
	listOwner->log.clear();
	showAll->performEdit(0);
	resetAll->performEdit(0);
	EXPECT_TRUE(listOwner->log.empty()) << "a change to 0 does nothing";

	showAll->performEdit(1);
	// The owner's entry must come before the provider's notice, which shows that the owner's lists
	// are handled before the model's own items.
	EXPECT_EQ(listOwner->log, (std::vector<std::string>{"owner show all", "own 9753"}));
	EXPECT_FALSE(settings->getModelImpl()->getRootItem()->getChild(1)->isHidden());
	// No refreshButtonStates here: the button follows the change by itself.
	EXPECT_FALSE(showAll->isEnabled()) << "everything shown now";

	listOwner->log.clear();
	resetAll->performEdit(1);
	EXPECT_EQ(listOwner->log, (std::vector<std::string>{"owner reset all", "own 9754"}));
	EXPECT_TRUE(settings->getModelImpl()->getRootItem()->getChild(1)->isHidden());
	// Taken off while notices still exists, as its last reference goes at the end of this test.
	dialog->getProvider()->removeDependent(notices);
}

TEST_F(CustomSettingsConfigurationDialogTest, ListsAndButtonValuesThatOutliveTheDialogKeepWorkingOrDoNothing)
{
	bind(makeModel({templateItem("a"), templateItem("b")}));
	makeDialog();
	IPtr<UView> made = owned(wizard.createView(ConfigurationDialogController::kTemplateName, dialog, nullptr));
	ASSERT_NE(made, nullptr);
	IPtr<UView> list = made->findViewsOfClass(UMatrixView::kClassName, true).front();
	// Made without owned, so it adds a reference of its own and the value can outlive the dialog
	// that gave it out.
	IPtr<Binding::Value> showAll(dialog->getValue("showAll"));
	// The window's root holds the dialog's last reference; the list and a control's value stay.
	MetaClass record("TestUsageRecorder", &makeTestRecorder, &kUsageRecorderClassId);
	// usageLog is a global that outlasts each test, so a test that reads it empties it first.
	usageLog.clear();
	dialog = nullptr;
	made = nullptr;
	// record is a local, so it must leave the factory before any way out of this test. The ASSERT
	// further down could return early, which is why this comes before it.
	ClassFactory::instance()->unregisterClass(&record);
	EXPECT_FALSE(usageLog.empty()) << "the dialog went with the root, reporting";

	auto* definition = castTo<ConfigurationMatrixDef>(static_cast<UMatrixView*>(list.get())->getMatrixDef());
	ASSERT_NE(definition, nullptr);
	definition->getProvider()->toggleItem(IConfigurationProvider::kOwnList, 0);
	Item* first = settings->getModelImpl()->getRootItem()->getChild(0);
	EXPECT_TRUE(first->isHidden()) << "the list's provider lives on";
	// Show All would make the first item visible again if it still reached a dialog, so the item
	// staying hidden is the proof.
	showAll->performEdit(1);
	EXPECT_TRUE(first->isHidden()) << "the button's value reaches no dialog";
}

TEST_F(CustomSettingsConfigurationDialogTest, ThePresetControlAndTheTitleFollowTheModel)
{
	struct Case
	{
		const char* label;
		uint16 style;
		const char16* title;
		bool preset;
		const char16* frameName;
	} cases[] = {
	    {"a titled model with presets", 0, u"Tool Bar", true, u"Tool Bar"},
	    {"no title keeps the skin's", 0, u"", true, u"Items"},
	    {"hidepresetcontrol", kModelHidePresetControl, u"", false, u"Items"},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		bind(makeModel({templateItem("a"), templateItem("b")}, c.style, c.title));
		makeDialog();
		EXPECT_EQ(dialog->getObject("Preset") != nullptr, c.preset);
		IPtr<UView> made = owned(wizard.createView(ConfigurationDialogController::kTemplateName, dialog, nullptr));
		ASSERT_NE(made, nullptr);
		EXPECT_EQ(made->findViewsOfClass(UPresetOptionMenu::kClassName, true).size(), c.preset ? 1u : 0u);
		// The skin's title='Items' is read back through getName(), so the frame view is found by
		// the text it shows: the model's title if it has one, otherwise the skin's.
		auto titled = made->collectViewsIf([&c](const UView* candidate) { return toUtf8String(candidate->getName()) == toUtf8String(String(c.frameName)); });
		EXPECT_EQ(titled.size(), 1u);
		view->getParent()->removeView(view.get());
	}
}

TEST_F(CustomSettingsConfigurationDialogTest, TheUsageReportListsTheAvailableRowsWhenARecorderIsRegistered)
{
	// Its condition does not hold, so c must be absent from the report, whereas b, which is merely
	// hidden, is listed with 0.
	ItemPtr conditioned = templateItem("c");
	conditioned->setCondition("neverTrue");
	bind(makeModel({templateItem("a"), templateItem("b", kItemTemplate, kItemHidden), conditioned}, 0, u"Tool Bar"));
	usageLog.clear();
	makeDialog();
	// The report is made when the dialog ends, so each dialog is let go before the log is looked
	// at.
	dialog = nullptr;
	EXPECT_TRUE(usageLog.empty()) << "no recorder registered";

	// Constructing the record is the only registering step; from here until unregisterClass a
	// dialog that ends finds the recorder.
	MetaClass record("TestUsageRecorder", &makeTestRecorder, &kUsageRecorderClassId);
	makeDialog();
	dialog = nullptr;
	// With an empty title the event's name loses the dash as well: "Custom Settings-Tool Bar"
	// becomes "Custom Settings".
	settings->getModelImpl()->title.clear();
	makeDialog();
	dialog = nullptr;
	ClassFactory::instance()->unregisterClass(&record);
	EXPECT_EQ(usageLog, (std::vector<std::string>{"open Custom Settings-Tool Bar", "a-visible=1", "b-visible=0", "detail 1",
	                                              "submit", "open Custom Settings", "a-visible=1", "b-visible=0", "detail 1",
	                                              "submit"}));
}

TEST_F(CustomSettingsConfigurationDialogTest, AnOwnerThatEndsWhileTheDialogIsOpenIsNeverAskedAgain)
{
	listOwner->top = 2;
	bind(makeModel({templateItem("a"), templateItem("b", kItemTemplate, kItemHidden)}));
	makeDialog();
	EXPECT_TRUE(dialog->getFlag("hasTopItems"));
	// The owner's last holders let go: it ends, announcing it from its destructor.
	settings->setOwner(nullptr);
	// The dialog's provider works through a controller that has an owner to clear too. Both must
	// let go, and then the fixture's two references, before the owner can end.
	dialog->getProvider()->getController()->setOwner(nullptr);
	owner = nullptr;
	listOwner = nullptr;
	EXPECT_EQ(dialog->getOwner(), nullptr);
	EXPECT_FALSE(dialog->getFlag("hasTopItems"));
	// Without an owner the button still acts on the model's own items, so b is shown.
	dialog->getValue("showAll")->performEdit(1);
	EXPECT_FALSE(settings->getModelImpl()->getRootItem()->getChild(1)->isHidden());
	dialog = nullptr;
}

TEST_F(CustomSettingsConfigurationDialogTest, TheContextMenuEntryAndSetupOpenOneDialogPerModel)
{
	// Popups come from the shared wizard, the one that holds the program's skin.
	ASSERT_TRUE(UIWizard::getInstance()->parseDescription(skinText()));
	bind(makeModel({templateItem("a"), templateItem("b")}, 0, u"Tool Bar"));
	// A message built by hand with the setup entry's tag stands for the user's choice in the
	// context menu.
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	select->setInt("Tag", ControllerImpl::kSetupTag);
	view->notify(select);
	drain();
	UWindow* first = setupWindow();
	ASSERT_NE(first, nullptr);
	EXPECT_NE(castTo<UPopupWindow>(first), nullptr);
	// Only the low 16 bits are compared, so other style bits of the window do not matter here.
	EXPECT_EQ(first->getStyle() & 0xFFFF, ConfigurationDialogController::kWindowStyle);
	ConfigurationDialogController* opened = controllerOf(first);
	ASSERT_NE(opened, nullptr);
	EXPECT_EQ(opened->getProvider()->countItems(IConfigurationProvider::kOwnList), 2);
	// Holds the first window past its closing. Without it isOpen() below could be called on a
	// window that is gone, and a new window at the same address could look like the first.
	IPtr<UWindow> keepFirst(first);

	EXPECT_TRUE(settings->getSetupOptionsHandler()->runMenuEntry(SetupOptionsHandlerImpl::kSetupTag));
	drain();
	UWindow* second = setupWindow();
	ASSERT_NE(second, nullptr);
	EXPECT_NE(second, first);
	EXPECT_FALSE(first->isOpen()) << "the dialog already open for the model went first";
	second->close();
	drain();
	// The shared wizard was given this test's skin, so it is deleted, once the last window is
	// closed, to keep that skin from later tests.
	UIWizard::deleteInstance();
}

} // namespace
} // namespace Quillmark::CustomSettings
