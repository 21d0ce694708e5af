#include "ListTestSupport.h"
#include "ManualTimers.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "gui/app/UController.h"
#include "gui/controls/UStringList.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/PopupTreeControl.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/UOptionMenu.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/menus/trees/UPopupMenuTreeController.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/window/UPopupWindow.h"
#include "gui/menus/UPopupSelectorWindow.h"
#include "gui/controls/UValueContainer.h"
#include "gui/skin/UIWizard.h"
#include "base/values/IntValue.h"
#include "gui/values/StringListValue.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IFactory.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace OptionMenuTesting {

using UI::Platform::Headless::HeadlessMenu;
using UI::Platform::Headless::HeadlessMenuFactory;

// A value that writes down its edit brackets and edits.
template <class Base>
class Recording : public Base
{
public:
	using Base::Base;
	void beginEdit() override
	{
		log.push_back("begin");
		Base::beginEdit();
	}
	void performEdit(int32 value) override
	{
		log.push_back("edit " + std::to_string(value));
		Base::performEdit(value);
	}
	void endEdit(bool confirmed) override
	{
		log.push_back("end");
		Base::endEdit(confirmed);
	}
	std::string joined() const
	{
		std::string text;
		for(const std::string& entry : log)
			text += (text.empty() ? "" : ", ") + entry;
		return text;
	}
	std::vector<std::string> log;
};
using RecordingInt = Recording<Binding::IntValue>;
using RecordingMenuValue = Recording<UMenuValue>;

// A menu of the titles with the tags.
IPtr<UMenu> makeMenu(std::initializer_list<std::pair<const char16*, int32>> items)
{
	IPtr<UMenu> menu = owned(new UMenu(u"Menu"));
	for(const auto& [title, tag] : items)
		menu->addCommandItem(title, tag);
	return menu;
}

} // namespace OptionMenuTesting

using namespace OptionMenuTesting;

// An option menu in a window at (100, 100); popups are answered by script.
class OptionMenuTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		host = owned(new UWindow(Rect(100, 100, 500, 400), 0, u"options"));
		host->open();
		UDesktop::getInstance()->setMainWindow(host);
		controller->flush();
	}
	void TearDown() override
	{
		UDesktop* desk = UDesktop::getInstance();
		if(UWindow* popup = desk->findWindowByType(UWindow::kPopupWindow))
			popup->closeAndRelease();
		desk->setMainWindow(nullptr);
		host->closeAndRelease();
		host.reset();
		settle();
		HeadlessTest::TearDown();
	}
	HeadlessMenuFactory& factory()
	{
		return *static_cast<HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	}
	// An option menu in the window (which holds it).
	UOptionMenu* add(uint32 style, Binding::Value* value, const Rect& rect = Rect(20, 20, 140, 40))
	{
		auto* menu = new UOptionMenu(rect, style, value, nullptr, 0);
		host->addView(menu);
		controller->flush();
		return menu;
	}
	// Takes the view out of the window; the reference it hands back goes.
	void drop(UView* view)
	{
		if(host->removeView(view))
			view->release();
	}
	void settle()
	{
		controller->processAll();
		if(FMessenger* messenger = FMessenger::instance())
			for(int round = 0; round < 3; round++)
				messenger->deliverMessages();
	}
	UPopupSelectorWindow* selectorWindow()
	{
		return objectCast<UPopupSelectorWindow>(UDesktop::getInstance()->findWindowByType(UWindow::kPopupWindow));
	}
	// The titles of the native popup and the checked one.
	static std::string describe(HeadlessMenu& native)
	{
		std::string text;
		for(const HeadlessMenu::Item& item : native.getItems())
		{
			text += text.empty() ? "" : " ";
			for(char16 unit : item.title)
				text += char(unit);
			if(item.isChecked())
				text += "*";
		}
		return text;
	}

	IPtr<UWindow> host;
};

// A value 3..5 at 4 without a menu: a range menu of its three texts with the middle one checked,
// opening over the control. The first writes 3; the middle one writes only with "alwaysnotify"
// or "commandmenu", the brackets come anyway; dismissing sends nothing.
TEST_F(OptionMenuTest, TheRangeMenuOffersEveryIntegerOfTheValue)
{
	struct Case
	{
		const char* what;
		uint32 style;
		int32 choice; // -1 dismisses
		const char* shown;
		const char* log;
		int32 after;
	};
	const Case cases[] = {
	    {"the first", 0, 0, "3 4* 5", "begin, edit 3, end", 3},
	    {"the current", 0, 1, "3 4* 5", "begin, end", 4},
	    {"the current, always notified", UOptionMenu::kAlwaysNotify, 1, "3 4* 5", "begin, edit 4, end", 4},
	    {"a command menu", UOptionMenu::kCommandMenu, 1, "3 4 5", "begin, edit 4, end", 4},
	    {"dismissed", 0, -1, "3 4* 5", "", 4},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.what);
		IPtr<RecordingInt> value = owned(new RecordingInt(3, 5));
		value->setValue(4);
		UOptionMenu* menu = add(test.style, value);
		std::string shown;
		int32 positionTag = 0;
		factory().answerPopup([&](HeadlessMenu& native) {
			shown = describe(native);
			if(test.choice >= 0)
				native.choose(native.getItems()[size_t(test.choice)].tag);
		});
		const size_t before = factory().getPopups().size();
		EXPECT_TRUE(menu->onMouseDown(Point(0, 0)));
		ASSERT_EQ(factory().getPopups().size(), before + 1);
		positionTag = factory().getPopups().back().positionTag;
		EXPECT_EQ(shown, test.shown);
		EXPECT_EQ(value->joined(), test.log);
		EXPECT_EQ(value->getValue(), test.after);
		EXPECT_FALSE(menu->hasFlag(UOptionMenu::kPressed));
		EXPECT_EQ(positionTag != -1, !(test.style & UOptionMenu::kCommandMenu)) << "the current item is the default";
		// Unless a command menu, the menu opens over the control: at its top, not its bottom.
		Point top(0, 0);
		menu->localToScreen(top);
		Point windowTop = top;
		host->screenToLocal(windowTop);
		const int32 expectedY = test.style & UOptionMenu::kCommandMenu ? windowTop.y + menu->getClientRect().getHeight()
		                                                                 : windowTop.y;
		EXPECT_EQ(factory().getPopups().back().y, expectedY);
		drop(menu);
	}
}

// In tag mode the native popup opens at the item of the value's tag and writes the chosen tag;
// otherwise the flat index is written.
TEST_F(OptionMenuTest, AMenuValueInTagModeWritesTheChosenTag)
{
	IPtr<UMenu> items = makeMenu({{u"Ten", 10}, {u"Twenty", 20}, {u"Thirty", 30}});
	IPtr<RecordingMenuValue> value = owned(new RecordingMenuValue(items, UMenuValue::kTagMode));
	value->setValue(20);
	UOptionMenu* menu = add(0, value);
	EXPECT_EQ(menu->getMenu(), items.get());
	std::string shown;
	factory().answerPopup([&](HeadlessMenu& native) {
		shown = describe(native);
		native.choose(native.getItems()[2].tag);
	});
	menu->onMouseDown(Point(0, 0));
	EXPECT_EQ(shown, "Ten Twenty* Thirty");
	EXPECT_EQ(factory().getPopups().back().positionTag, items->getItem(1)->getId());
	EXPECT_EQ(value->joined(), "begin, edit 30, end");
	EXPECT_EQ(value->getValue(), 30);
	EXPECT_FALSE(items->getItem(1)->isChecked()) << "the check mark goes again";

	IPtr<RecordingMenuValue> indexed = owned(new RecordingMenuValue(makeMenu({{u"A", 7}, {u"B", 8}}), 0));
	UOptionMenu* plain = add(0, indexed, Rect(20, 60, 140, 80));
	factory().answerPopup([](HeadlessMenu& native) { native.choose(native.getItems()[1].tag); });
	plain->onMouseDown(Point(0, 0));
	EXPECT_EQ(indexed->getValue(), 1);
}

// Which popup the style bits choose, for values with and without a menu.
TEST_F(OptionMenuTest, TheStyleBitsChooseThePopup)
{
	enum Path
	{
		kNative,
		kSelector,
		kTree
	};
	struct Case
	{
		bool withMenu;
		uint32 style;
		Path path;
	};
	const Case cases[] = {
	    {true, 0, kNative},
	    {true, UOptionMenu::kPopupSelect, kSelector},
	    {true, UOptionMenu::kPopupTree, kTree},
	    {true, UOptionMenu::kPopupTree | UOptionMenu::kPopupSelect, kTree},
	    {true, UOptionMenu::kPopupTree | UOptionMenu::kPopupSelect | UOptionMenu::kTestSelectable, kNative},
	    {false, 0, kNative},
	    {false, UOptionMenu::kPopupSelect, kSelector},
	    {false, UOptionMenu::kPopupTree | UOptionMenu::kPopupSelect, kTree},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(testing::Message() << test.withMenu << " " << std::hex << test.style);
		IPtr<Binding::Value> value = test.withMenu ? IPtr<Binding::Value>(owned(new UMenuValue(makeMenu({{u"A", 1}, {u"B", 2}}), 0)))
		                                           : IPtr<Binding::Value>(owned(new Binding::IntValue(0, 2)));
		UOptionMenu* menu = add(test.style, value);
		const size_t before = factory().getPopups().size();
		menu->onMouseDown(Point(0, 0));
		EXPECT_EQ(factory().getPopups().size() - before, test.path == kNative ? 1u : 0u);
		UPopupSelectorWindow* selector = selectorWindow();
		EXPECT_EQ(selector != nullptr, test.path == kSelector);
		// The tree popup is known to the control by its id; it leaves the pressed flag alone.
		EXPECT_EQ(menu->getPopupTreeControl().getId() > 0, test.path == kTree);
		EXPECT_EQ(menu->hasFlag(UOptionMenu::kPressed), test.path == kSelector);
		if(selector)
		{
			selector->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
			settle();
			EXPECT_FALSE(menu->hasFlag(UOptionMenu::kPressed));
		}
		drop(menu);
	}
}

// "popuptree" opens the menu as a tree popup; the chosen row is written as the native menu
// would write it, and removing the control closes a popup still open.
TEST_F(OptionMenuTest, APopupTreeOptionMenuOpensItsTreeAndWritesTheChoice)
{
	IPtr<UMenu> items = makeMenu({{u"Ten", 10}, {u"Twenty", 20}, {u"Thirty", 30}});
	IPtr<RecordingMenuValue> tagged = owned(new RecordingMenuValue(items, UMenuValue::kTagMode));
	IPtr<RecordingInt> range = owned(new RecordingInt(3, 5));
	struct Case
	{
		Binding::Value* value;
		const std::vector<std::string>& log;
		std::vector<std::string> written;
		// The menu's own item function forgets the popup once it took the choice; the value's
		// popup closes itself and stays known until the control closes it.
		bool forgotten;
	};
	for(const Case& c : {Case{tagged, tagged->log, {"begin", "edit 30", "end"}, true},
	                     Case{range, range->log, {"begin", "edit 5", "end"}, false}})
	{
		SCOPED_TRACE(c.written[1]);
		UOptionMenu* menu = add(UOptionMenu::kPopupTree, c.value);
		menu->onMouseDown(Point(0, 0));
		auto* popup = objectCast<UPopupWindow>(UDesktop::getInstance()->findWindowByType(UWindow::kPopupWindow));
		ASSERT_TRUE(popup && MenuTrees::isPopupTreeWindow(popup, menu->getPopupTreeControl().getId()));
		auto* tree = dynamic_cast<MenuTrees::UPopupMenuTreeController*>(popup->getController());
		ASSERT_TRUE(tree);
		MenuTrees::UMenuTreeInformer* informer = tree->getMenuInformer();
		auto* viewer = dynamic_cast<GTreeViewerBase*>(informer->getViewer(0));
		ASSERT_TRUE(viewer);
		viewer->selectEntry(informer->getTree()->findEntry(tree->getRootMenu()->getItem(2)), false, true, true);
		informer->chooseSelected();
		EXPECT_EQ(c.log, c.written);
		EXPECT_EQ(menu->getPopupTreeControl().getId() == 0, c.forgotten);
		settle();

		menu->onMouseDown(Point(0, 0));
		IPtr<UWindow> open(UDesktop::getInstance()->findWindowByType(UWindow::kPopupWindow));
		ASSERT_TRUE(open);
		drop(menu);
		settle();
		EXPECT_TRUE(open->hasWindowFlag(UWindow::kClosing));
	}
}

// The same 3..5 value in a list selector: three rows with the middle one selected, below the
// control and as wide as it plus a scroll bar; accepting row 0 writes 3.
TEST_F(OptionMenuTest, TheListSelectorShowsTheRangeAndWritesTheAcceptedRow)
{
	IPtr<RecordingInt> value = owned(new RecordingInt(3, 5));
	value->setValue(4);
	UOptionMenu* menu = add(UOptionMenu::kPopupSelect, value);
	menu->onMouseDown(Point(0, 0));
	UPopupSelectorWindow* selector = selectorWindow();
	ASSERT_NE(selector, nullptr);
	auto* list = objectCast<UStringList>(selector->getChild(0));
	ASSERT_NE(list, nullptr);
	ASSERT_EQ(list->getCount(), 3);
	EXPECT_EQ(std::u16string(list->getString(0).text16()), u"3");
	EXPECT_EQ(list->getFirstSelectedRow(), 1);
	Point corner(0, menu->getClientRect().getHeight());
	menu->localToScreen(corner);
	EXPECT_EQ(selector->getFrameRect().left, corner.x);
	EXPECT_EQ(selector->getFrameRect().top, corner.y);
	EXPECT_EQ(selector->getFrameRect().getWidth(), 120 + menu->getScheme()->getMetric(6));
	EXPECT_TRUE(menu->hasFlag(UOptionMenu::kPressed));
	selector->onKeyDown(UKeyCode(0, UKeyCode::kUpArrow, 0));
	selector->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
	settle();
	EXPECT_EQ(value->joined(), "begin, edit 3, end");
	EXPECT_EQ(value->getValue(), 3);
	EXPECT_FALSE(menu->hasFlag(UOptionMenu::kPressed));

	// A menu value in tag mode lists its items' titles and writes the accepted item's tag; the
	// popup size places and sizes the list.
	IPtr<RecordingMenuValue> tags = owned(new RecordingMenuValue(makeMenu({{u"Ten", 10}, {u"Twenty", 20}}), UMenuValue::kTagMode));
	tags->setValue(20);
	UOptionMenu* tagged = add(UOptionMenu::kPopupSelect, tags, Rect(20, 60, 140, 80));
	tagged->setPopupSize(Rect(5, 7, 5 + 200, 7 + 140));
	tagged->onMouseDown(Point(0, 0));
	selector = selectorWindow();
	ASSERT_NE(selector, nullptr);
	list = objectCast<UStringList>(selector->getChild(0));
	ASSERT_NE(list, nullptr);
	EXPECT_EQ(list->getFirstSelectedRow(), 1);
	EXPECT_EQ(std::u16string(list->getString(0).text16()), u"Ten");
	corner = Point(0, tagged->getClientRect().getHeight());
	tagged->localToScreen(corner);
	EXPECT_EQ(selector->getFrameRect().left, corner.x + 5);
	EXPECT_EQ(selector->getFrameRect().top, corner.y + 7);
	EXPECT_EQ(selector->getFrameRect().getWidth(), 200 + tagged->getScheme()->getMetric(6));
	selector->onKeyDown(UKeyCode(0, UKeyCode::kUpArrow, 0));
	selector->onKeyDown(UKeyCode(0, UKeyCode::kEnter, 0));
	settle();
	EXPECT_EQ(tags->getValue(), 10);
}

// A value over 0..2147483647 opens nothing on any path, sends no brackets and leaves its
// notifications on; popupValueMenu refuses it as well.
TEST_F(OptionMenuTest, AHugeRangeOpensNothing)
{
	for(uint32 style : {0u, uint32(UOptionMenu::kPopupSelect)})
	{
		IPtr<RecordingInt> value = owned(new RecordingInt(0, 2147483647));
		UOptionMenu* menu = add(style, value);
		const size_t before = factory().getPopups().size();
		menu->onMouseDown(Point(0, 0));
		EXPECT_EQ(factory().getPopups().size(), before);
		EXPECT_EQ(selectorWindow(), nullptr);
		EXPECT_FALSE(menu->hasFlag(UOptionMenu::kPressed));
		EXPECT_EQ(value->joined(), "");
		EXPECT_EQ(value->getFlags() & Binding::Value::kSilent, 0u);
		EXPECT_EQ(UOptionMenu::popupValueMenu(Point(10, 10), value, 0, false), -1);
		drop(menu);
	}
}

// Ranges that end at the ends of int32, the value at either end of its range: the range menu
// and popupValueMenu list all four integers and write the chosen one, the range menu opening at
// the current one; the list selector shows them with the current row selected and writes it
// back.
TEST_F(OptionMenuTest, RangesAtTheEndsOfInt32ListEveryInteger)
{
	struct Case
	{
		int32 low;
		int32 high;
		int32 current;
		const char* shown;
	};
	const Case cases[] = {
	    {INT32_MIN, INT32_MIN + 3, INT32_MIN, "-2147483648* -2147483647 -2147483646 -2147483645"},
	    {INT32_MIN, INT32_MIN + 3, INT32_MIN + 3, "-2147483648 -2147483647 -2147483646 -2147483645*"},
	    {INT32_MAX - 3, INT32_MAX, INT32_MAX - 3, "2147483644* 2147483645 2147483646 2147483647"},
	    {INT32_MAX - 3, INT32_MAX, INT32_MAX, "2147483644 2147483645 2147483646 2147483647*"},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.shown);
		const int32 currentRow = test.current == test.low ? 0 : 3;
		// The other end of the range is chosen.
		const int32 choice = 3 - currentRow;
		const int32 chosen = choice == 0 ? test.low : test.high;
		IPtr<RecordingInt> value = owned(new RecordingInt(test.low, test.high));
		for(bool valueMenu : {false, true})
		{
			value->setValue(test.current);
			std::string shown;
			int32 currentTag = 0;
			factory().answerPopup([&](HeadlessMenu& native) {
				shown = describe(native);
				currentTag = native.getItems()[size_t(currentRow)].tag;
				native.choose(native.getItems()[size_t(choice)].tag);
			});
			if(valueMenu)
				EXPECT_EQ(UOptionMenu::popupValueMenu(Point(10, 10), value, 0, false), choice);
			else
			{
				UOptionMenu* menu = add(0, value);
				menu->onMouseDown(Point(0, 0));
				drop(menu);
			}
			EXPECT_EQ(shown, test.shown) << (valueMenu ? "value menu" : "range menu");
			if(!valueMenu)
				EXPECT_EQ(factory().getPopups().back().positionTag, currentTag) << "opens at the current integer";
			EXPECT_EQ(value->getValue(), chosen);
			EXPECT_EQ(value->getFlags() & Binding::Value::kSilent, 0u);
		}

		value->setValue(test.current);
		UOptionMenu* selecting = add(UOptionMenu::kPopupSelect, value);
		selecting->onMouseDown(Point(0, 0));
		UPopupSelectorWindow* selector = selectorWindow();
		ASSERT_NE(selector, nullptr);
		auto* list = objectCast<UStringList>(selector->getChild(0));
		ASSERT_NE(list, nullptr);
		ASSERT_EQ(list->getCount(), 4);
		EXPECT_EQ(list->getFirstSelectedRow(), currentRow);
		const std::string last = std::to_string(test.high);
		EXPECT_EQ(std::u16string(list->getString(3).text16()), std::u16string(last.begin(), last.end()));
		value->log.clear();
		selector->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
		settle();
		EXPECT_EQ(value->joined(), "begin, edit " + std::to_string(test.current) + ", end");
		drop(selecting);
	}
}

// popupValueMenu with a current item checks it while the menu shows; without one nothing is
// checked and the default tag is none.
TEST_F(OptionMenuTest, ThePopupOfAValuesMenuWithAndWithoutCurrentItem)
{
	IPtr<UMenu> items = makeMenu({{u"Ten", 10}, {u"Twenty", 20}, {u"Thirty", 30}});
	IPtr<RecordingMenuValue> value = owned(new RecordingMenuValue(items, UMenuValue::kTagMode));
	value->setValue(20);
	for(bool noCurrent : {false, true})
	{
		SCOPED_TRACE(noCurrent);
		std::string shown;
		factory().answerPopup([&](HeadlessMenu& native) {
			shown = describe(native);
			native.choose(native.getItems()[0].tag);
		});
		EXPECT_EQ(UOptionMenu::popupValueMenu(Point(30, 30), value, 0, noCurrent), 0);
		EXPECT_EQ(shown, noCurrent ? "Ten Twenty Thirty" : "Ten Twenty* Thirty");
		EXPECT_EQ(factory().getPopups().back().positionTag != -1, !noCurrent);
		EXPECT_EQ(value->getValue(), 10);
		value->setValue(20);
	}
}

// The wheel: the horizontal axis, tiny distances, a disabled value, "nowheel" and command menus
// change nothing; the direction follows "Inverted" and the value's type; "~-~" entries are
// passed over.
TEST_F(OptionMenuTest, TheWheelStepsTheValue)
{
	IPtr<UMenu> items = makeMenu({{u"A", 0}, {u"~-~", 0}, {u"B", 0}, {u"C", 0}});
	struct Case
	{
		const char* what;
		int64 axis;
		double distance;
		int64 inverted;
		int32 type;
		uint32 style;
		bool enabled;
		int32 start;
		int32 after;
	};
	const Case cases[] = {
	    {"down a step", 1, -1.0, 0, 0, 0, true, 2, 3},
	    {"up over the separator", 1, 1.0, 0, 0, 0, true, 2, 0},
	    {"inverted", 1, -1.0, 1, 0, 0, true, 2, 0},
	    {"type 4 turns it back", 1, -1.0, 1, 4, 0, true, 2, 3},
	    {"horizontal", 2, -1.0, 0, 0, 0, true, 2, 2},
	    {"too small", 1, -0.00005, 0, 0, 0, true, 2, 2},
	    {"nowheel", 1, -1.0, 0, 0, UOptionMenu::kNoWheel, true, 2, 2},
	    {"command menu", 1, -1.0, 0, 0, UOptionMenu::kCommandMenu, true, 2, 2},
	    {"disabled", 1, -1.0, 0, 0, 0, false, 2, 2},
	};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.what);
		IPtr<UMenuValue> value = owned(new UMenuValue(items, 0));
		value->setValue(test.start);
		value->setType(test.type);
		value->setEnabled(test.enabled);
		UOptionMenu* menu = add(test.style, value);
		IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
		wheel->setInt("Axis", test.axis);
		wheel->setFloat("Distance", test.distance);
		wheel->setInt("Inverted", test.inverted);
		EXPECT_EQ(menu->notify(wheel), 1);
		EXPECT_EQ(value->getValue(), test.after);
		drop(menu);
	}
}

// The focus actions: their set, "Increase" at the maximum and "Decrease" at the minimum write
// nothing, "Top" and "Bottom" jump, a disabled value takes none.
TEST_F(OptionMenuTest, FocusActionsStepAndJumpAndWriteOnlyChanges)
{
	IPtr<RecordingInt> value = owned(new RecordingInt(0, 4));
	value->setValue(4);
	UOptionMenu* menu = add(0, value);
	EXPECT_EQ(menu->getFocusActions().size(), 7u);
	struct Step
	{
		uint32 action;
		int32 after;
		bool writes;
	};
	const Step steps[] = {{UOptionMenu::kFocusIncrease, 4, false}, {UOptionMenu::kFocusDown, 4, false},
	                      {UOptionMenu::kFocusDecrease, 3, true},  {UOptionMenu::kFocusTop, 0, true},
	                      {UOptionMenu::kFocusUp, 0, false},       {UOptionMenu::kFocusBottom, 4, true}};
	for(const Step& step : steps)
	{
		SCOPED_TRACE(step.action);
		value->log.clear();
		EXPECT_EQ(menu->handleFocusAction(step.action), ResultOk);
		EXPECT_EQ(value->getValue(), step.after);
		EXPECT_EQ(value->log.size(), step.writes ? 1u : 0u);
	}
	EXPECT_EQ(menu->handleFocusAction(7), ResultFalse) << "Left is not handled";
	// "Hit" needs the focus mode.
	EXPECT_EQ(menu->handleFocusAction(UOptionMenu::kFocusHit), ResultFalse);

	IPtr<Binding::IntValue> command = owned(new Binding::IntValue(0, 2));
	UOptionMenu* commandMenu = add(UOptionMenu::kCommandMenu, command, Rect(20, 60, 140, 80));
	EXPECT_EQ(commandMenu->getFocusActions().size(), 1u);
	command->setEnabled(false);
	EXPECT_TRUE(commandMenu->getFocusActions().empty());
	EXPECT_EQ(commandMenu->handleFocusAction(UOptionMenu::kFocusTop), ResultFalse);
}

// An option toggle steps forward and wraps to its minimum, steps back with "decrement" and
// wraps to its maximum; a value of type 1 jumps to its maximum.
TEST_F(OptionMenuTest, TheOptionToggleStepsAndWraps)
{
	struct Case
	{
		uint32 style;
		int32 type;
		int32 start;
		int32 after;
	};
	const Case cases[] = {{0, 0, 1, 2}, {0, 0, 3, 0}, {UOptionToggle::kDecrement, 0, 1, 0},
	                      {UOptionToggle::kDecrement, 0, 0, 3}, {0, 1, 1, 3}, {0, 1, 3, 0}};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(testing::Message() << test.style << " " << test.type << " " << test.start);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 3));
		value->setValue(test.start);
		value->setType(test.type);
		auto* toggle = new UOptionToggle(Rect(20, 20, 120, 40), test.style, value, nullptr, 0);
		host->addView(toggle);
		EXPECT_TRUE(toggle->onMouseDown(Point(0, 0)));
		EXPECT_EQ(value->getValue(), test.after);
		drop(toggle);
	}
}

// The skin's "optmenu" takes the option-menu keywords on top of the text ones and its
// "popup-size"; "opttoggle" takes "decrement"; both bind the controller's value by name.
TEST_F(OptionMenuTest, TheSkinBuildsOptionMenusAndToggles)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='options' size='0,0,300,100'>"
	                                    "<optmenu name='mode' size='10,10,120,20' style='border popupselect hidefirst'"
	                                    " popup-size='4,6,150,90'/>"
	                                    "<optmenu name='mode' size='10,40,120,20' style='rollover nodropdown immediate'/>"
	                                    "<opttoggle name='mode' size='150,10,80,20' style='decrement'/>"
	                                    "</template></templates></skin>"));
	IPtr<UValueContainer> container = owned(new UValueContainer);
	container->addIntValue(0, 3, nullptr, 1, "mode")->setValue(0);
	IPtr<UView> view = owned(wizard.createView("options", container, nullptr));
	ASSERT_NE(view, nullptr);
	ASSERT_EQ(view->getChildCount(), 3);
	auto* framed = objectCast<UOptionMenu>(view->getChild(0));
	auto* rollover = objectCast<UOptionMenu>(view->getChild(1));
	auto* toggle = objectCast<UOptionToggle>(view->getChild(2));
	ASSERT_TRUE(framed && rollover && toggle);
	EXPECT_EQ(framed->getStyle(), UTextDisplay::kFramed | UOptionMenu::kPopupSelect | UOptionMenu::kHideFirst);
	EXPECT_EQ(framed->getPopupSize(), Rect(4, 6, 154, 96));
	EXPECT_EQ(framed->getValue(), container->getValue("mode"));
	// "immediate" belongs to the edit fields, not to option menus.
	EXPECT_EQ(rollover->getStyle(), UOptionMenu::kRollover | UOptionMenu::kNoDropDown);
	EXPECT_EQ(rollover->getPopupSize(), Rect());
	EXPECT_EQ(toggle->getStyle(), UOptionToggle::kDecrement);
	toggle->onMouseDown(Point(0, 0));
	EXPECT_EQ(container->getNamedValue("mode"), 3);
}

// A matrix cell that edits a string-list value gets a borderless rollover option menu over the
// cell, bound to the value.
TEST_F(OptionMenuTest, AMatrixCellEditsAStringListWithAnOptionMenu)
{
	IPtr<GridDef> definition = owned(new GridDef);
	definition->addRef();
	auto* list = new UMatrixView(Rect(0, 0, 200, 100), UMatrixView::kSelectable, definition.get(), makeColumns({200}), 0);
	list->setRowHeight(20);
	list->setRowCount(3);
	host->addView(list);
	controller->flush();
	static const char16* const kChoices[] = {u"Red", u"Green", u"Blue", nullptr};
	IPtr<Binding::StringListValue> value = owned(new Binding::StringListValue(kChoices));
	definition->beginValueEdit(value, 7, 1, Rect(0, 20, 200, 40), nullptr);
	auto* editor = objectCast<UOptionMenu>(list->getClient()->getEditControl());
	ASSERT_NE(editor, nullptr);
	EXPECT_EQ(editor->getStyle(), 0x1080002);
	EXPECT_EQ(editor->getValue(), value.get());
	EXPECT_EQ(value->getValue(), 1);
	String text;
	editor->getText(text);
	EXPECT_EQ(std::u16string(text.text16()), u"Green");
	factory().answerPopup([](HeadlessMenu& native) { native.choose(native.getItems()[2].tag); });
	editor->onMouseDown(Point(0, 0));
	EXPECT_EQ(value->getValue(), 2);
}

// Drawn at chosen pixels: the frame of "border", the arrow box with its arrow in the label
// colour (dimmed while disabled, the pressed box while a popup is open), no arrow with
// "nodropdown", and the rollover frame only while the mouse is inside.
TEST_F(OptionMenuTest, TheDrawingFollowsTheStyle)
{
	HeadlessWindow* platform = platformOf(*host);
	ASSERT_NE(platform, nullptr);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 3));
	value->setValue(1);
	UOptionMenu* framed = add(UTextDisplay::kFramed, value, Rect(20, 20, 140, 40));
	UOptionMenu* plain = add(UOptionMenu::kNoDropDown | UTextDisplay::kFramed, value, Rect(20, 60, 140, 80));
	UOptionMenu* rollover = add(UOptionMenu::kRollover, value, Rect(20, 100, 140, 120));
	host->invalid();
	controller->flush();
	savePicture(platform, "option-menus.png");
	UScheme* scheme = framed->getScheme();
	const uint32 face = scheme->getColor(12).getColor().toARGB();
	const uint32 label = scheme->getColor(20).getColor().toARGB();
	// The client of the framed menu is its frame less the border and the 15 of the arrow box.
	const Rect client = framed->getClientRect();
	EXPECT_EQ(client.right, 120 - scheme->getMetric(5) - 15);
	auto anyPixelOf = [&](const Rect& area, uint32 colour) {
		for(int32 y = area.top; y < area.bottom; y++)
			for(int32 x = area.left; x < area.right; x++)
				if(platform->pixelAt(x, y) == colour)
					return true;
		return false;
	};
	// The arrow box right of the client, in window coordinates.
	const Rect arrowBox(20 + client.right + 3, 20 + client.top, 20 + client.right + 15, 20 + client.bottom);
	EXPECT_TRUE(anyPixelOf(arrowBox, label)) << "the arrow";
	EXPECT_EQ(platform->pixelAt(20 + client.left + 1, 20 + client.top + 1), face) << "the field";
	const Rect plainBox(20 + plain->getClientRect().right - 12, 60 + 3, 20 + plain->getClientRect().right, 60 + 17);
	EXPECT_FALSE(anyPixelOf(plainBox, label)) << "no arrow with nodropdown";

	value->setEnabled(false);
	host->invalid();
	controller->flush();
	const uint32 inactive = scheme->getColor(21).getColor().toARGB();
	EXPECT_TRUE(anyPixelOf(arrowBox, inactive));
	EXPECT_FALSE(anyPixelOf(arrowBox, label));
	value->setEnabled(true);

	// Rollover: nothing of the frame until the mouse comes in.
	const Rect rolloverArrow(140 - 13, 100 + 2, 140 - 1, 120 - 1);
	host->invalid();
	controller->flush();
	EXPECT_FALSE(anyPixelOf(rolloverArrow, label));
	rollover->onMouseEnter(Point(5, 5));
	host->invalid();
	controller->flush();
	savePicture(platform, "option-menus-rollover.png");
	EXPECT_TRUE(anyPixelOf(rolloverArrow, label));
	rollover->onMouseExit(Point(-5, -5));
	host->invalid();
	controller->flush();
	EXPECT_FALSE(anyPixelOf(rolloverArrow, label));
}

} // namespace Quillmark::HeadlessTesting
