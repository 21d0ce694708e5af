// A value's menu tree in windows of a test skin on the headless platform: the parameters taken
// from the value, the parts the templates show for the flags, the edit bracket that opening the
// popup begins and its window's close ends, nothing opening without a template, a listener that
// goes first, and an option control's click opening the tree.

#include "ControlWindowTestSupport.h"
#include "GadgetLayout.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/app/UBaseView.h"
#include "gui/appui/controls/PopupBehaviorBase.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/panels/MenuTree.h"
#include "gui/appui/popups/OptionTreePopupHandler.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/PopupTreeFocusTraversalPolicy.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GTreeView.h"
#include "gui/values/ValueProxy.h"
#include "gui/views/UPanel.h"
#include "gui/window/UPopupWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Panels::MenuTree {
namespace MenuTreeTesting {

using Log = std::vector<std::string>;

std::string narrow(const String& text)
{
	std::string result;
	for(const char16* unit = text.text16(); unit && *unit; unit++)
		result += char(*unit);
	return result;
}

// The controller that owns the values: it hears their popup notices and may fill an empty menu.
class ValueOwner : public FController
{
public:
	int32 notify(FMessage* message) override
	{
		const bool before = message->nameEquals("MenuValueBeforePopup");
		if(!before && !message->nameEquals("MenuValueAfterPopup"))
			return FController::notify(message);
		log->push_back(before ? "before popup" : "after popup");
		if(auto* value = castTo<UMenuValue>(CmObject::fromUnknown(message->getObject("Value"))))
			if(before && fill && value->getMenu()->countItems() == 0)
				value->getMenu()->addCommandItem(u"Filled", 1);
		return 1;
	}
	Log* log = nullptr;
	bool fill = false;
};

class RecordingMenuValue : public UMenuValue
{
public:
	using UMenuValue::UMenuValue;
	~RecordingMenuValue() override
	{
		if(gone)
			*gone = true;
	}
	void beginEdit() override
	{
		log->push_back("begin");
		UMenuValue::beginEdit();
	}
	void endEdit(bool confirmed) override
	{
		log->push_back("end");
		UMenuValue::endEdit(confirmed);
	}
	void performEdit(int32 value) override
	{
		log->push_back("edit " + std::to_string(value));
		UMenuValue::performEdit(value);
	}
	Log* log = nullptr;
	bool* gone = nullptr;
};

class RecordingListener : public Listener
{
public:
	~RecordingListener() override
	{
		if(gone)
			*gone = true;
	}
	bool onItemChosen(UMenuItem* item, int32) override
	{
		log->push_back("chosen " + narrow(item->getTitle()));
		return true;
	}
	int32 onBeforeDropDown(UMenu* menu) override
	{
		log->push_back("drop-down of " + std::to_string(menu->countItems()));
		return menu->countItems();
	}
	Log* log = nullptr;
	bool* gone = nullptr;
};

// The popup shows the header and the footer only when the flags ask; the footer brings a second
// "filter"; "OtherHeader" stands for a template the params name.
constexpr const char8* kSkin =
    "<skin><templates>"
    "<template name='SurfaceMenuTreeSelectorPopup' size='0,0,200,240'>"
    "<variant condition='showHeader'><view name='header' size='0,0,200,30'/></variant>"
    "<view name='tree' size='0,30,200,210' attach='all'/>"
    "<variant condition='showFooter'><view name='footer' size='0,210,200,30'/></variant>"
    "</template>"
    "<template name='SurfaceMenuTreeSelectorPanel' size='0,0,220,260'>"
    "<view name='header' size='0,0,220,30'/><view name='tree' size='0,30,220,230'/>"
    "</template>"
    "<template name='SurfaceMenuTreeSelectorHeader' size='0,0,200,30'>"
    "<edit name='filter' size='4,4,120,24'/><label name='title' size='130,4,196,24'/>"
    "</template>"
    "<template name='SurfaceMenuTreeSelectorFooter' size='0,0,200,30'>"
    "<edit name='filter' size='8,6,150,26'/>"
    "</template>"
    "<template name='OtherHeader' size='0,0,200,30'><edit name='filter' size='2,2,60,22'/></template>"
    "</templates></skin>";

class PanelMenuTreeTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		UpdateHandler::instance(true);
		if(!FMessenger::instance())
			messenger = std::make_unique<FMessenger>();
		ASSERT_TRUE(UIWizard::getInstance()->parseDescription(kSkin));
		owner = owned(new ValueOwner);
		owner->log = &log;
		controlWindow = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"owner"));
		controlWindow->open();
		platform = platformOf(*controlWindow);
	}
	void TearDown() override
	{
		if(UPopupWindow* popup = findPopup())
			popup->closeAndRelease();
		controller->processAll();
		node.reset();
		owner.reset();
		UIWizard::deleteInstance();
		ControlWindowTest::TearDown();
		messenger.reset();
	}
	// Items Ten, Twenty and Thirty, tagged 10, 20 and 30; the current one Twenty.
	IPtr<RecordingMenuValue> makeValue(uint32 flags = UMenuValue::kTagMode | UMenuValue::kPopupMessages)
	{
		IPtr<RecordingMenuValue> value = owned(new RecordingMenuValue(nullptr, flags));
		for(auto [title, tag] : {std::pair{u"Ten", 10}, {u"Twenty", 20}, {u"Thirty", 30}})
			value->getMenu()->addCommandItem(title, tag);
		value->log = &log;
		value->setEditBracketed(true);
		value->setListener(static_cast<CmObject*>(owner.get()), 0, false);
		value->updateRange();
		value->setValue(flags & UMenuValue::kTagMode ? 20 : 1);
		return value;
	}
	// Posted closes, then the jobs of the closed windows.
	void settle()
	{
		controller->processAll();
		FMessenger::instance()->deliverMessages();
		controller->processAll();
	}
	UPopupWindow* findPopup() const { return castTo<UPopupWindow>(desktop->findWindowByType(UWindow::kPopupWindow)); }
	PanelMenuTreeController* treeOf(UWindow* window) const
	{
		return window ? castTo<PanelMenuTreeController>(CmObject::fromUnknown(window->getController())) : nullptr;
	}
	// The template root made inside the view from the template of that name, or null.
	static UBaseView* partFrom(UView* root, const char8* templateName)
	{
		for(int32 i = 0; root && i < root->getChildCount(); i++)
		{
			auto* part = castTo<UBaseView>(root->getChild(i));
			if(part && part->getTemplateName() == templateName)
				return part;
			if(UBaseView* deeper = partFrom(root->getChild(i), templateName))
				return deeper;
		}
		return nullptr;
	}

	std::unique_ptr<FMessenger> messenger;
	std::unique_ptr<FViewNode> node;
	IPtr<ValueOwner> owner;
	Log log;
};

// The menu comes from a menu value (or the value behind a proxy) when it has items, also when
// its owner fills it at the before-popup notice; any other value gets a menu made for it (for an
// empty menu value its own again, for a plain value one item per integer).
// A menu value's two popup notices bracket the taking.
TEST_F(PanelMenuTreeTest, ParamsTakeAMenuValuesOwnMenuWhenItHasItems)
{
	struct Case
	{
		const char* name;
		// 0 the menu value, 1 a proxy of it, 2 an empty one its owner fills, 3 a plain value, 4 an
		// empty one left empty
		int32 kind;
		int32 items;
		bool own;
		Log log;
	};
	const Case cases[] = {
	    {"a menu value with items", 0, 3, true, {"before popup", "after popup"}},
	    {"a proxy of it", 1, 3, true, {"before popup", "after popup"}},
	    {"an empty menu value its owner fills", 2, 1, true, {"before popup", "after popup"}},
	    {"a plain value", 3, 4, false, {}},
	    {"an empty menu value gets the menu made for it, its own", 4, 0, true, {"before popup", "after popup"}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		log.clear();
		IPtr<RecordingMenuValue> menuValue = makeValue();
		if(c.kind == 2 || c.kind == 4)
			menuValue->getMenu()->removeAll();
		owner->fill = c.kind == 2;
		IPtr<Binding::Value> value = menuValue.get();
		if(c.kind == 1)
			value = owned<Binding::Value>(new Binding::ValueProxy(menuValue));
		if(c.kind == 3)
			value = owned<Binding::Value>(new Binding::IntValue(2, 5));
		Params params(value);
		owner->fill = false;
		EXPECT_EQ(params.value.get(), value.get());
		ASSERT_TRUE(params.menu);
		EXPECT_EQ(params.menu->countItems(), c.items);
		EXPECT_EQ(params.menu.get() == menuValue->getMenu(), c.own);
		EXPECT_EQ(params.flags, 0);
		EXPECT_FALSE(params.listener.get());
		EXPECT_EQ(log, c.log);
	}
}

// The parts of the popup for the flags: the header from the default template or the one named,
// the footer only with its flag, the first "filter" as the filter view holding the focus, and the
// focus policy between it and the tree. The popup hangs below the anchor in the owner window,
// titled, with the value's owner as "targetController" and the current item selected.
TEST_F(PanelMenuTreeTest, ThePopupShowsThePartsTheFlagsAskFor)
{
	struct Case
	{
		const char* name;
		uint8 flags;
		const char8* headerTemplate;
		const char8* header; // the template the header came from, null for none
		bool footer;
		Rect filter; // empty: no filter view
	};
	using F = Params::Flags;
	const Case cases[] = {
	    {"header from the default template", F::kNotCompact | F::kShowHeader, "", "SurfaceMenuTreeSelectorHeader", false,
	     Rect(4, 4, 124, 28)},
	    {"a named header and the footer's second filter", F::kShowHeader | F::kShowFooter, "OtherHeader", "OtherHeader",
	     true, Rect(2, 2, 62, 24)},
	    {"the footer alone brings its filter", F::kShowFooter, "", nullptr, true, Rect(8, 6, 158, 32)},
	    {"neither", 0, "", nullptr, false, Rect()},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		IPtr<RecordingMenuValue> value = makeValue();
		auto listener = Core::ReferencePtr<RecordingListener>::adopt(new RecordingListener);
		listener->log = &log;
		Params params(value);
		params.listener = listener.get();
		params.anchor = Rect(150, 120, 250, 140);
		params.window = controlWindow;
		params.title = "Pick";
		params.headerTemplate = c.headerTemplate;
		params.flags = c.flags;
		ASSERT_TRUE(openPopup(params));
		controller->processAll();

		UPopupWindow* popup = findPopup();
		ASSERT_TRUE(popup);
		PanelMenuTreeController* tree = treeOf(popup);
		ASSERT_TRUE(tree);
		EXPECT_TRUE(popup->hasWindowFlag(0x128000 | UWindow::kNoAttributes));
		EXPECT_TRUE(popup->hasWindowFlag(UWindow::kCanBecomeKey));
		EXPECT_TRUE(popup->hasStyle(UWindow::kStyleFocusNavigation));
		const auto& children = controlWindow->getChildWindows();
		EXPECT_NE(std::find(children.begin(), children.end(), IPtr<UWindow>(popup)), children.end());
		EXPECT_EQ(popup->getFrameRect().left, 150);
		EXPECT_EQ(popup->getFrameRect().top, 140);

		UView* root = popup;
		UBaseView* header = c.header ? partFrom(root, c.header) : nullptr;
		EXPECT_EQ(header != nullptr, c.header != nullptr);
		EXPECT_EQ(partFrom(root, "SurfaceMenuTreeSelectorHeader") != nullptr || partFrom(root, "OtherHeader") != nullptr,
		          c.header != nullptr);
		EXPECT_EQ(partFrom(root, "SurfaceMenuTreeSelectorFooter") != nullptr, c.footer);
		if(header)
			EXPECT_EQ(header->getFrameRect(), Rect(0, 0, 200, 30)) << "the header node's rect";
		EXPECT_EQ(tree->getFlag("showHeader"), (c.flags & F::kShowHeader) != 0);
		EXPECT_EQ(tree->getFlag("showFooter"), c.footer);
		UView* filter = tree->getFilterView();
		EXPECT_EQ(filter ? filter->getFrameRect() : Rect(), c.filter);

		auto* treeView = dynamic_cast<GTreeView*>(tree->getTreeView());
		ASSERT_TRUE(treeView);
		auto* policy = dynamic_cast<MenuTrees::PopupTreeFocusTraversalPolicy*>(popup->getFocusTraversalPolicy());
		ASSERT_TRUE(policy) << "installed before the popup opened";
		EXPECT_EQ(policy->getFilterView(), filter);
		EXPECT_EQ(policy->getTreeView(), treeView);
		if(filter)
			EXPECT_EQ(popup->getFocusView(), filter) << "typing goes to the filter field";

		auto* title = castTo<Binding::StringValue>(tree->getValue("title"));
		ASSERT_TRUE(title);
		EXPECT_EQ(narrow(title->getText()), "Pick");
		EXPECT_EQ(tree->getObject("targetController"), static_cast<FUnknown*>(static_cast<IController*>(owner.get())));
		CmLinkedList selected;
		tree->getInformer()->collectSelected(selected, 0, tree->getInformer()->getViewer(0));
		auto* entry = dynamic_cast<GTreeEntry*>(selected.at(0));
		ASSERT_TRUE(entry);
		EXPECT_EQ(entry->getData(), value->getMenu()->findItemByTag(20)) << "the current item by its tag";

		popup->closeAndRelease();
		controller->processAll();
	}
}

// The edit that opening begins is still open while the popup is up and ends when its window
// closes, after the caller's params and every other owner have let go of the value. An index-mode
// value's current item is found by its flat index.
TEST_F(PanelMenuTreeTest, ClosingThePopupEndsTheEditOpeningBegan)
{
	bool gone = false;
	auto listener = Core::ReferencePtr<RecordingListener>::adopt(new RecordingListener);
	listener->log = &log;
	{
		IPtr<RecordingMenuValue> value = makeValue(UMenuValue::kPopupMessages);
		value->gone = &gone;
		Params params(value);
		params.listener = listener.get();
		params.flags = Params::kNotCompact;
		log.clear();
		ASSERT_TRUE(openPopup(params));
		PanelMenuTreeController* tree = treeOf(findPopup());
		ASSERT_TRUE(tree);
		CmLinkedList selected;
		tree->getInformer()->collectSelected(selected, 0, tree->getInformer()->getViewer(0));
		auto* entry = dynamic_cast<GTreeEntry*>(selected.at(0));
		ASSERT_TRUE(entry);
		EXPECT_EQ(entry->getData(), value->getMenu()->getItem(1)) << "flat index 1";
	}
	controller->processAll();
	EXPECT_EQ(log, (Log{"begin", "drop-down of 3"}));
	EXPECT_FALSE(gone);
	findPopup()->closeAndRelease();
	controller->processAll();
	EXPECT_EQ(log, (Log{"begin", "drop-down of 3", "end", "after popup"}));
	EXPECT_TRUE(gone) << "the close handler let the value go";
}

// The close handler holds the value itself: it ends the edit after the params, the controller and
// every other owner are gone. A value that is no menu value gets no handler.
TEST_F(PanelMenuTreeTest, TheCloseHandlerHoldsItsOwnValue)
{
	bool gone = false;
	IPtr<UWindow> window = owned(new UWindow(Rect(0, 0, 50, 50), 0, u"closing"));
	ASSERT_TRUE(window->open());
	{
		IPtr<RecordingMenuValue> value = makeValue();
		value->gone = &gone;
		Params params(value);
		MenuTree::closeWindow(params, window);
		IPtr<Binding::IntValue> plain = owned(new Binding::IntValue(0, 3));
		Params plainParams(plain);
		MenuTree::closeWindow(plainParams, window);
		EXPECT_EQ(plain->getRefCount(), 2) << "no handler holds a plain value";
	}
	EXPECT_FALSE(gone);
	log.clear();
	window->closeAndRelease();
	controller->processAll();
	EXPECT_EQ(log, (Log{"end", "after popup"}));
	EXPECT_TRUE(gone);
}

// Turns every popup a view asks for into a panel.
class PanelInsteadOfPopup : public UWindow::IConfigurationHook
{
public:
	bool configureWindow(UWindow*) override { return false; }
	bool configureBaseViewState(UBaseView*, int32* state, int32*, int32*, void**) override
	{
		if(*state == UBaseView::kPopup)
			*state = UBaseView::kPanel;
		return false;
	}
};

// Without the template, or with a window that is no popup, nothing opens, and the edit that was
// begun ends at once with the after-popup notice; without a listener no edit begins.
TEST_F(PanelMenuTreeTest, AMissingTemplateEndsTheEditAtOnce)
{
	struct Case
	{
		const char* name;
		bool listener;
		const char8* windowTemplate;
		bool panelHook;
		Log log;
	};
	const Case cases[] = {
	    {"a missing template", true, "NoSuchTemplate", false, {"begin", "drop-down of 3", "end", "after popup"}},
	    {"a panel for the popup", true, "", true, {"begin", "drop-down of 3", "end", "after popup"}},
	    {"without a listener", false, "NoSuchTemplate", false, {}},
	};
	bool closed = false;
	PanelInsteadOfPopup hook;
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		auto listener = Core::ReferencePtr<RecordingListener>::adopt(new RecordingListener);
		listener->log = &log;
		IPtr<RecordingMenuValue> value = makeValue();
		Params params(value);
		if(c.listener)
			params.listener = listener.get();
		params.windowTemplate = c.windowTemplate;
		params.onClose = [&closed] { closed = true; };
		log.clear();
		if(c.panelHook)
			UWindow::addConfigurationHook(&hook);
		EXPECT_FALSE(openPopup(params));
		UWindow::removeConfigurationHook(&hook);
		controller->processAll();
		EXPECT_EQ(findPopup(), nullptr);
		EXPECT_EQ(desktop->findWindowByType(UWindow::kPanelWindow), nullptr);
		EXPECT_EQ(log, c.log);
		EXPECT_EQ(value->getRefCount(), 2) << "held by this test and the params alone";
	}
	EXPECT_FALSE(closed);
}

// The listener goes while the popup is up: the choice, the tree's value look-ups and the close
// no longer reach it, and the choice is still taken.
TEST_F(PanelMenuTreeTest, TheListenerMayGoBeforeTheTree)
{
	bool gone = false;
	auto* listener = new RecordingListener;
	listener->log = &log;
	listener->gone = &gone;
	IPtr<RecordingMenuValue> value = makeValue();
	{
		Params params(value);
		params.listener = listener;
		ASSERT_TRUE(openPopup(params));
	}
	listener->release();
	ASSERT_TRUE(gone);
	log.clear();
	UPopupWindow* popup = findPopup();
	PanelMenuTreeController* tree = treeOf(popup);
	ASSERT_TRUE(tree);
	EXPECT_EQ(tree->getValue("someName"), nullptr);
	auto* informer = dynamic_cast<MenuTrees::UMenuTreeInformer*>(tree->getInformer());
	ASSERT_TRUE(informer);
	informer->selectObject(value->getMenu()->findItemByTag(30));
	informer->chooseSelected();
	EXPECT_EQ(informer->getChosenItem(), value->getMenu()->findItemByTag(30));
	settle();
	EXPECT_EQ(findPopup(), nullptr) << "the choice closed the popup";
	EXPECT_EQ(log, (Log{"end", "after popup"}));
}

// The panel form opens a panel that the owner window adopts, with the tree and the header.
TEST_F(PanelMenuTreeTest, APanelOpensAsAChildOfTheOwner)
{
	IPtr<RecordingMenuValue> value = makeValue();
	Params params(value);
	params.window = controlWindow;
	ASSERT_TRUE(openPanel(params));
	controller->processAll();
	UWindow* panel = desktop->findWindowByType(UWindow::kPanelWindow);
	ASSERT_TRUE(castTo<UPanel>(panel));
	PanelMenuTreeController* tree = treeOf(panel);
	ASSERT_TRUE(tree);
	EXPECT_TRUE(dynamic_cast<GTreeView*>(tree->getTreeView()));
	EXPECT_TRUE(partFrom(panel, "SurfaceMenuTreeSelectorHeader"));
	EXPECT_TRUE(panel->hasStyle(UWindow::kStyleFocusNavigation));
	const auto& children = controlWindow->getChildWindows();
	EXPECT_NE(std::find(children.begin(), children.end(), IPtr<UWindow>(panel)), children.end());
	panel->closeAndRelease();
	controller->processAll();

	params.windowTemplate = "NoSuchTemplate";
	EXPECT_FALSE(openPanel(params));
}

// A click on a focused option-tree control's gadget opens the tree below the gadget with the header and
// no footer (no filter text); choosing an item writes its tag inside the control's edit bracket
// and the close ends the edit the popup began.
TEST_F(PanelMenuTreeTest, AnOptionTreeControlsClickOpensTheTree)
{
	using namespace Controls::ControlTesting;
	IPtr<RecordingMenuValue> value = makeValue();
	closeWindow();
	auto* control = new Controls::UniControl(value);
	control->setRect(Rect(10, 10, 110, 50), true);
	control->createDefaults();
	control->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
	control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(Renderers::kGadgetPart)));
	control->setPartRect(Renderers::kGadgetPart, Rect(10, 10, 90, 30));
	node = std::make_unique<FViewNode>();
	node->setData("option-tree");
	control->setup(CreatorParams(node.get(), nullptr));
	control->setBehavior(Core::ReferencePtr<Controls::Behaviors::BehaviorCommon>::adopt(new Controls::Behaviors::OptionTree));
	control->setStateDirect(kStateBuilding, false);
	openInWindow(control, 200, 100);
	control->takeFocus();

	log.clear();
	press(30, 25);
	mouse(Record::kUp, 30, 25, 0);
	UPopupWindow* popup = findPopup();
	ASSERT_TRUE(popup) << "the click opened the tree";
	PanelMenuTreeController* tree = treeOf(popup);
	ASSERT_TRUE(tree);
	EXPECT_EQ(popup->getFrameRect().top, 100 + 10 + 30) << "below the gadget";
	EXPECT_TRUE(partFrom(popup, "SurfaceMenuTreeSelectorHeader"));
	EXPECT_FALSE(tree->getFlag("showFooter"));
	EXPECT_EQ(log, (Log{"before popup", "after popup", "begin"})) << "the notices of taking the menu, then the edit";

	auto* informer = dynamic_cast<MenuTrees::UMenuTreeInformer*>(tree->getInformer());
	ASSERT_TRUE(informer);
	informer->selectObject(value->getMenu()->findItemByTag(30));
	informer->chooseSelected();
	settle();
	EXPECT_EQ(findPopup(), nullptr);
	EXPECT_EQ(value->getValue(), 30);
	EXPECT_EQ(log, (Log{"before popup", "after popup", "begin", "begin", "edit 30", "end", "end", "after popup"}));
	EXPECT_EQ(Popups::OptionTreePopupHandler::instance().getValue(), nullptr) << "the closed popup let its value go";
}

} // namespace MenuTreeTesting
} // namespace Quillmark::AppUI::Panels::MenuTree
