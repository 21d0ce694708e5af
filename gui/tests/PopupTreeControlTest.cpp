// The popup tree control: a control's handle on its menu tree popup, the calls that open the
// popup for a menu, a value or a list of menus, and the same popup behind the popup selector
// interface.

#include "MenuTreeTestSupport.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/PopupTreeControl.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/TreeControlMenuSelectCallback.h"
#include "gui/menus/trees/UMenuTreePopupSelector.h"
#include "gui/menus/trees/UPopupMenuTreeController.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/window/UPopupWindow.h"

#include <memory>

namespace Quillmark {

using namespace MenuTrees;
using namespace MenuTreeTesting;

namespace {

class PopupMessageLog : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		names.push_back(message->getName());
		return 0;
	}
	std::vector<std::string> names;
};

class IdFilter : public CmObjectFilter
{
public:
	explicit IdFilter(int64 id) : id(id) {}
	bool matches(CmObject* object) override { return isPopupTreeWindow(objectCast<UWindow>(object), id); }
	int64 id;
};

UPopupMenuTreeController* treeOf(UWindow* window)
{
	return window ? dynamic_cast<UPopupMenuTreeController*>(window->getController()) : nullptr;
}

// The item's row selected, then chosen as Return would.
void choose(UWindow* window, UMenuItem* item)
{
	UMenuTreeInformer* informer = treeOf(window)->getMenuInformer();
	auto* viewer = dynamic_cast<GTreeViewerBase*>(informer->getViewer(0));
	ASSERT_TRUE(viewer);
	viewer->selectEntry(informer->getTree()->findEntry(item), false, true, true);
	informer->chooseSelected();
}

bool closing(UWindow* window)
{
	return window->hasWindowFlag(UWindow::kClosing) ||
	       FMessenger::instance()->hasMessages(window->asUnknown(), "closeWindow");
}

} // namespace

class PopupTreeControlTest : public TreeViewerTesting::TreeViewerBaseTest
{
protected:
	void SetUp() override
	{
		TreeViewerBaseTest::SetUp();
		config.position = {100, 100};
	}
	void TearDown() override
	{
		if(UDesktop* desktop = UDesktop::getInstance())
			while(UWindow* open = desktop->findWindow(anyPopup))
				open->closeAndRelease();
		UIWizard::deleteInstance();
		TreeViewerBaseTest::TearDown();
	}
	UPopupWindow* windowOf(int64 id)
	{
		IdFilter filter(id);
		UDesktop* desktop = UDesktop::getInstance();
		return desktop ? objectCast<UPopupWindow>(desktop->findWindow(filter)) : nullptr;
	}
	struct AnyPopup : CmObjectFilter
	{
		bool matches(CmObject* object) override
		{
			auto* window = objectCast<UPopupWindow>(object);
			return window && window->isWindowLive() && !window->hasWindowFlag(UWindow::kClosing);
		}
	} anyPopup;
	PopupTreeControlConfig config;
};

TEST_F(PopupTreeControlTest, ASecondPopupClosesTheFirstAndATakenChoiceForgetsIt)
{
	SoundMenu menu;
	PopupTreeControl control;
	std::vector<std::string> heard;
	bool agrees = false;
	int32 closed = 0;
	auto itemFunction = [&](UMenuItem* item) {
		heard.push_back(narrow(item->getTitle().text16()));
		return agrees;
	};
	control.popupMenu(menu.root, config, nullptr, itemFunction, [&] { closed++; });
	const int64 first = control.getId();
	ASSERT_GT(first, 0);
	IPtr<UPopupWindow> firstWindow(windowOf(first));
	ASSERT_TRUE(firstWindow);

	control.popupMenu(menu.root, config, nullptr, itemFunction, [&] { closed++; });
	EXPECT_EQ(control.getId(), first + 1) << "the next id";
	EXPECT_TRUE(firstWindow->hasWindowFlag(UWindow::kClosing));
	EXPECT_EQ(closed, 1);
	IPtr<UPopupWindow> second(windowOf(first + 1));
	ASSERT_TRUE(second);

	choose(second, menu.find(u"Wobble"));
	EXPECT_FALSE(closing(second)) << "a refused choice keeps the popup open";
	EXPECT_EQ(control.getId(), first + 1) << "and known to its control";
	agrees = true;
	choose(second, menu.find(u"Piano"));
	EXPECT_EQ(heard, (std::vector<std::string>{"Wobble", "Piano"})) << "the function stayed armed";
	EXPECT_EQ(control.getId(), 0);
	EXPECT_TRUE(closing(second));
	choose(second, menu.find(u"Drums"));
	EXPECT_EQ(heard.size(), 2u) << "a function succeeds once";

	// With the id at 0, closing touches nobody else's popup.
	PopupTreeControl other;
	other.popupMenu(menu.root, config, nullptr, nullptr, nullptr);
	control.close();
	ASSERT_TRUE(windowOf(other.getId()));
	EXPECT_FALSE(windowOf(other.getId())->hasWindowFlag(UWindow::kClosing));

	// Without an item function the caller's callback hears the choice.
	auto callback = Core::ReferencePtr<RecordingCallback>::adopt(new RecordingCallback);
	other.popupMenu(menu.root, config, callback.get(), nullptr, nullptr);
	choose(windowOf(other.getId()), menu.find(u"Organ"));
	EXPECT_EQ(callback->heard.size(), 1u);

	// No window: id -1 and no close function.
	other.popupMenu(nullptr, config, nullptr, nullptr, [&] { closed += 100; });
	EXPECT_EQ(other.getId(), -1);
	EXPECT_LT(closed, 100);
}

// The popup outlives its control: the control closes it as it goes, and a choice made after
// reaches no control.
TEST_F(PopupTreeControlTest, AControlGoneWhileItsPopupIsOpenIsNotReachedByTheChoice)
{
	SoundMenu menu;
	std::vector<std::string> heard;
	for(bool list : {false, true})
	{
		SCOPED_TRACE(list);
		auto control = std::make_unique<PopupTreeControl>();
		if(list)
		{
			ASSERT_TRUE(UIWizard::getInstance()->parseDescription(
			    "<skin><templates><template name='MenuTreeSelectorDropDown' size='0,0,200,200'>"
			    "<view name='tree' size='0,0,200,200' attach='all'/></template></templates></skin>"));
			control->popupMenuList({menu.root}, 0, nullptr, config, nullptr, nullptr);
		}
		else
			control->popupMenu(menu.root, config, nullptr, [&](UMenuItem* item) {
				heard.push_back(narrow(item->getTitle().text16()));
				return true;
			}, nullptr);
		IPtr<UPopupWindow> window(windowOf(control->getId()));
		ASSERT_TRUE(window);
		control.reset();
		EXPECT_TRUE(closing(window));
		choose(window, menu.find(u"Wobble"));
	}
	EXPECT_EQ(heard, std::vector<std::string>{"Wobble"});
}

// popupValue always uses the default template and writes the tag in tag mode, else the flat index
// plus the minimum; the after-popup message follows a choice only.
TEST_F(PopupTreeControlTest, APopupOfAValueWritesTheChoiceBack)
{
	auto tagged = owned(new UMenu);
	tagged->addCommandItem(u"Low", 10);
	tagged->addCommandItem(u"Mid", 20);
	tagged->addCommandItem(u"High", 30);
	struct Case
	{
		const char* what;
		IPtr<Binding::Value> value;
		int32 expected;
	};
	const Case cases[] = {
	    {"plain integer", IPtr<Binding::Value>(owned(new Binding::IntValue(3, 10))), 4},
	    {"menu value", IPtr<Binding::Value>(owned(new UMenuValue(tagged, UMenuValue::kPopupMessages))), 1},
	    {"menu value in tag mode",
	     IPtr<Binding::Value>(owned(new UMenuValue(tagged, UMenuValue::kPopupMessages | UMenuValue::kTagMode))), 20},
	};
	config.templateName = "NoSuchTemplate";
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		auto log = owned(new PopupMessageLog);
		c.value->setListener(log, 0, false);
		PopupTreeControl control;
		control.popupValue(c.value, config, nullptr);
		UPopupWindow* window = windowOf(control.getId());
		ASSERT_TRUE(window) << "the template name is ignored";
		const bool menuValue = UMenuValue::fromValue(c.value) != nullptr;
		EXPECT_EQ(log->names.size(), menuValue ? 1u : 0u);
		choose(window, treeOf(window)->getRootMenu()->getItem(1));
		EXPECT_EQ(c.value->getValue(), c.expected);
		EXPECT_EQ(log->names.size(), menuValue ? 2u : 0u);
		if(menuValue)
			EXPECT_EQ(log->names.back(), "MenuValueAfterPopup");

		// Closed without a choice: no after-popup message.
		control.popupValue(c.value, config, nullptr);
		windowOf(control.getId())->closeAndRelease();
		EXPECT_EQ(log->names.size(), menuValue ? 3u : 0u);
		c.value->setListener(nullptr, 0, false);
	}
}

TEST_F(PopupTreeControlTest, AListPopupWritesTheTagOfItsChoice)
{
	ASSERT_TRUE(UIWizard::getInstance()->parseDescription(
	    "<skin><templates><template name='MenuTreeSelectorDropDown' size='0,0,200,200'>"
	    "<view name='tree' size='0,0,200,200' attach='all'/></template></templates></skin>"));
	SoundMenu first;
	SoundMenu second;
	auto value = owned(new UMenuValue(first.root, UMenuValue::kTagMode | UMenuValue::kPopupMessages));
	auto log = owned(new PopupMessageLog);
	value->setListener(log, 0, false);

	// Not modal: the choice is written as the window closes, and the hook forgets the popup.
	PopupTreeControl control;
	control.popupMenuList({first.root, second.root}, 1, value, config, nullptr, nullptr);
	IPtr<UPopupWindow> window(windowOf(control.getId()));
	ASSERT_TRUE(window);
	choose(window, second.find(u"Organ"));
	EXPECT_EQ(control.getId(), 0);
	window->closeAndRelease();
	EXPECT_EQ(value->getValue(), 6);
	EXPECT_EQ(log->names, (std::vector<std::string>{"MenuValueBeforePopup", "MenuValueAfterPopup"}));

	// Modal: the index of the menu shown last comes back with the choice.
	int32 shown = -1;
	UPopupWindow* modal = nullptr;
	controller->postJob([&] {
		ASSERT_TRUE(treeOf(modal));
		treeOf(modal)->findValue(UMenuTreeController::kDropDown)->performEdit(0);
		choose(modal, first.find(u"Drums"));
	});
	EXPECT_TRUE(popupTreeControl_byMenuList({100, 100}, value, {first.root, second.root}, 1, &shown, nullptr,
	                                        nullptr, true, true, modal, 0, false, nullptr));
	EXPECT_EQ(shown, 0);
	EXPECT_EQ(value->getValue(), 7);
	value->setListener(nullptr, 0, false);
}

class MenuTreePopupSelectorTest : public PopupTreeControlTest
{
protected:
	static void heardClose(IPopupSelector*, int32 report) { reports.push_back(report); }
	static inline std::vector<int32> reports;
};

TEST_F(MenuTreePopupSelectorTest, OpensCentredStepsAndWritesTheFocusRowWhenClosed)
{
	controller->setMonitors({{{{0, 0}, {1000, 1000}}, {{0, 0}, {1000, 960}}}});
	reports.clear();
	SoundMenu menu;
	auto value = owned(new UMenuValue(menu.root, UMenuValue::kTagMode));
	auto selector = owned(new UMenuTreePopupSelector(value, nullptr, 0));
	EXPECT_EQ(selector->step(1), 4) << "nothing open";
	ASSERT_EQ(selector->open(), 0);
	UWindow* window = selector->getWindow();
	ASSERT_TRUE(window && window->isWindowLive());
	const Rect frame = window->getFrameRect();
	EXPECT_EQ(frame.left + frame.right, 1000) << "centred across";
	EXPECT_EQ(frame.top + frame.bottom, 960) << "centred on the work area";
	EXPECT_LE(frame.getHeight(), 640);
	EXPECT_TRUE(window->hasWindowFlag(0x10));
	EXPECT_TRUE(value->isEditing()) << "the edit bracket opens with the popup";

	EXPECT_EQ(selector->step(0), 2);
	ASSERT_EQ(selector->step(1), 0);
	auto* focused = dynamic_cast<UMenuItem*>(selector->getFocusObject());
	ASSERT_TRUE(focused);
	// The most negative step is capped at the rows: it ends on the first row, quickly.
	EXPECT_EQ(selector->step(INT32_MIN), 0);
	EXPECT_EQ(selector->step(INT32_MAX), 0);
	EXPECT_EQ(selector->step(2), 0) << "no step past the last row";
	ASSERT_EQ(selector->step(-1), 0);
	focused = dynamic_cast<UMenuItem*>(selector->getFocusObject());
	ASSERT_TRUE(focused && !focused->getSubMenu()) << "the last but one row is a leaf";
	EXPECT_TRUE(selector->openFocusEntry());

	selector->setCloseTarget(&heardClose);
	EXPECT_EQ(selector->close(false), 0);
	EXPECT_EQ(value->getValue(), focused->getTag());
	EXPECT_FALSE(value->isEditing());
	EXPECT_EQ(reports, std::vector<int32>{0});
	EXPECT_TRUE(closing(window));
	EXPECT_EQ(selector->close(false), 4) << "closed already";
	EXPECT_EQ(selector->open(), 4) << "the value went with the close";
}

TEST_F(MenuTreePopupSelectorTest, AWindowClosedUnderItReportsTheChoiceAndTheClosing)
{
	reports.clear();
	SoundMenu menu;
	auto value = owned(new Binding::IntValue(5, 20));
	auto selector = owned(new UMenuTreePopupSelector(value, nullptr, 0));
	ASSERT_EQ(selector->open(), 0);
	selector->setCloseTarget(&heardClose);
	IPtr<UWindow> window(selector->getWindow());
	UMenu* made = selector->getController()->getRootMenu();
	choose(window, made->getItem(3));
	window->closeAndRelease();
	EXPECT_EQ(reports, std::vector<int32>{1 | 2});
	EXPECT_EQ(value->getValue(), 8) << "flat index plus minimum";
	EXPECT_EQ(selector->getController(), nullptr);
}

} // namespace Quillmark
