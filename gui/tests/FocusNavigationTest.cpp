// Keyboard focus navigation: the key and command tables, Tab and the arrows through a window's
// focusables, the views it skips, scrolling on at the edge of a scroll view, a template
// controller that carries the focus out of its view, and the nearest provider deciding.

#include "gui/app/UBaseView.h"
#include "gui/tests/CommandTestSupport.h"
#include "gui/commands/GCommand.h"
#include "gui/controls/FocusNavigation.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/IController.h"
#include "gui/tests/ViewTestSupport.h"
#include "gui/view/DefaultFocusNavigationProvider.h"
#include "gui/view/UScrollView.h"
#include "ui/context/Focusable.h"
#include "ui/context/IFocusNavigationHandler.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace Quillmark {

namespace FocusNavigationTesting {

class NavView : public ViewTesting::PaintView
{
public:
	NavView(const Rect& frame, std::string label) : PaintView(frame, std::move(label))
	{
		own.setFocusEnabled(true);
		focusable = &own;
	}
	bool isEnabled() const override { return enabled && PaintView::isEnabled(); }
	bool enabled = true;
	UI::FocusableAdapter own;
};

// Binds keys to commands as the application's key table does.
class KeyTable : public NoCommandManager
{
public:
	void bind(const UKeyCode& key, const char8* category, const char8* name)
	{
		commands[key.getRaw()] = owned(new GKeyCommand(category, name, key));
	}
	GKeyCommand* findKeyCommand(const UKeyCode& key) override
	{
		auto found = commands.find(key.getRaw());
		return found != commands.end() ? found->second.get() : nullptr;
	}
	std::map<uint32, IPtr<GKeyCommand>> commands;
};

// A template controller that moves the focus itself when it would leave the view.
class PaneController : public FController, public UI::IFocusNavigationHandler
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, UI::IFocusNavigationHandler)
		return FController::queryInterface(iid, obj);
	}
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	tresult focusLeavingView(int32 side) override
	{
		sides.push_back(side);
		if(!moveTo)
			return ResultFalse;
		UDesktop::getInstance()->setDesktopFocusView(moveTo);
		return ResultOk;
	}
	std::vector<int32> sides;
	UView* moveTo = nullptr;
};

class CountingProvider : public Core::ReferenceImpl<UI::IFocusNavigationProvider>
{
public:
	UView* getNextFocusView(UView* start, int32, const ViewFilter&) override
	{
		asked++;
		return answer ? answer : start;
	}
	UView* getTargetView(UView*, int32, const ViewFilter&) override { return nullptr; }
	int32 asked = 0;
	UView* answer = nullptr;
};

class FocusNavigationTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		keys.bind(UKeyCode(0, UKeyCode::kTab, 0), "Focus", "Next");
		keys.bind(UKeyCode(0, UKeyCode::kTab, UKeyCode::kShift), "Focus", "Previous");
		keys.bind(UKeyCode(0, UKeyCode::kLeftArrow, 0), "Navigate", "Left");
		keys.bind(UKeyCode(0, UKeyCode::kRightArrow, 0), "Navigate", "Right");
		keys.bind(UKeyCode(0, UKeyCode::kUpArrow, 0), "Navigate", "Up");
		keys.bind(UKeyCode(0, UKeyCode::kDownArrow, 0), "Navigate", "Down");
		keys.bind(UKeyCode(0, UKeyCode::kPageDown, 0), "Navigate", "Page Down");
		keys.bind(UKeyCode(0, UKeyCode::kReturn, 0), "Focus", "Hit");
		setCommandManager(&keys);
		desktop->setActiveWindow(window);
	}
	void TearDown() override
	{
		setCommandManager(nullptr);
		desktop->releaseFocus();
		desktop->setActiveWindow(nullptr);
		ViewTest::TearDown();
	}
	NavView* nav(UView* parent, const Rect& frame, const char* label)
	{
		auto* view = new NavView(frame, label);
		parent->addView(view);
		return view;
	}
	std::string focusName() const
	{
		auto* view = dynamic_cast<ViewTesting::PaintView*>(desktop->getDesktopFocusView());
		return view ? view->label : std::string("none");
	}
	// The key as the focus view hears it.
	bool press(uint8 virtualKey, uint8 modifiers = 0)
	{
		IPtr<UView> focus(desktop->getDesktopFocusView());
		return focus && focus->onKeyDown(UKeyCode(0, virtualKey, modifiers));
	}
	KeyTable keys;
	CommandTesting::KeepInstalledCommandManager keepManager;
};

} // namespace FocusNavigationTesting

using namespace FocusNavigationTesting;

TEST(FocusNavigationCodes, KeysCommandsAndDirections)
{
	const struct
	{
		uint8 key;
		uint8 modifiers;
		UI::NavigationCodes codes;
	} keyCases[] = {
	    {UKeyCode::kTab, 0, {1}},
	    {UKeyCode::kTab, UKeyCode::kShift, {2}},
	    {UKeyCode::kTab, UKeyCode::kCommand, {}},
	    {UKeyCode::kTab, UKeyCode::kShift | UKeyCode::kControl, {}},
	    {UKeyCode::kReturn, 0, {3, 4}},
	    {UKeyCode::kReturn, UKeyCode::kShift, {}},
	    {UKeyCode::kSpace, 0, {3}},
	    {UKeyCode::kSpace, UKeyCode::kShift, {}},
	    {UKeyCode::kLeftArrow, 0, {7}},
	    {UKeyCode::kRightArrow, UKeyCode::kShift, {16}},
	    {UKeyCode::kUpArrow, 0, {9}},
	    {UKeyCode::kDownArrow, UKeyCode::kShift, {18}},
	    {UKeyCode::kPageUp, 0, {13}},
	    {UKeyCode::kPageDown, UKeyCode::kShift, {}},
	    {35, 0, {5}},  // Pad +
	    {37, 0, {6}},  // Pad -
	    {UKeyCode::kEscape, 0, {}},
	};
	for(const auto& entry : keyCases)
	{
		SCOPED_TRACE(std::to_string(entry.key) + "/" + std::to_string(entry.modifiers));
		EXPECT_EQ(UI::focusNavigationDirections(UKeyCode(0, entry.key, entry.modifiers), true), entry.codes);
	}
	EXPECT_TRUE(UI::focusNavigationDirections(UKeyCode(u'a', 0, 0), true).empty());
	// Without a key command bound there is nothing, whatever the built-in table says.
	EXPECT_TRUE(UI::focusNavigationDirections(UKeyCode(0, UKeyCode::kTab, 0), false).empty());

	EXPECT_EQ(UI::navigationCodesForCommand("Navigate", "Page Down"), UI::NavigationCodes{14});
	EXPECT_EQ(UI::navigationCodesForCommand("Focus", "Decrease"), UI::NavigationCodes{6});
	EXPECT_TRUE(UI::navigationCodesForCommand("navigate", "Left").empty()) << "case counts";
	EXPECT_TRUE(UI::navigationCodesForCommand("Focus", "Left").empty());
	EXPECT_TRUE(UI::navigationCodesForCommand(nullptr, "Left").empty());

	// Code → direction → side.
	const int32 directions[] = {16, 1, 0, 16, 16, 16, 16, 2, 3, 4, 5, 8, 9, 6, 7, 16};
	for(int32 code = 0; code <= 15; code++)
		EXPECT_EQ(UI::focusDirectionForCode(code), directions[code]) << code;
	EXPECT_EQ(UI::focusDirectionForCode(-1), 16);
	const int32 sides[] = {9, 9, 6, 2, 0, 4, 0, 4, 0, 4};
	for(int32 direction = 0; direction <= 9; direction++)
		EXPECT_EQ(UI::sideOfFocusDirection(direction), sides[direction]) << direction;
	EXPECT_EQ(UI::sideOfFocusDirection(16), 9);
}

TEST_F(FocusNavigationTest, TabWalksInTreeOrderSkippingWhatCannotTakeTheFocus)
{
	// a, c (c1, c2), d, e: c is no focusable, d is disabled, c2 closed.
	NavView* a = nav(window, Rect(0, 0, 40, 40), "a");
	UView* c = add(window, Rect(50, 0, 150, 100), "c");
	nav(c, Rect(0, 0, 40, 40), "c1");
	NavView* c2 = nav(c, Rect(50, 0, 90, 40), "c2");
	NavView* d = nav(window, Rect(160, 0, 200, 40), "d");
	nav(window, Rect(210, 0, 250, 40), "e");
	d->enabled = false;
	c2->setFlag(UView::kOpen, false);
	desktop->setDesktopFocusView(a);

	const struct
	{
		uint8 modifiers;
		const char* expected;
	} steps[] = {{0, "c1"}, {0, "e"}, {0, "a"}, {UKeyCode::kShift, "e"}, {UKeyCode::kShift, "c1"}};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(step.expected);
		EXPECT_TRUE(press(UKeyCode::kTab, step.modifiers));
		EXPECT_EQ(focusName(), step.expected);
	}

	// Control+Tab is bound to nothing: the focus stays.
	EXPECT_FALSE(press(UKeyCode::kTab, UKeyCode::kControl));
	EXPECT_EQ(focusName(), "c1");
	// Return stands for codes that move nothing.
	EXPECT_FALSE(press(UKeyCode::kReturn));
	EXPECT_FALSE(UI::handleFocusNavigation(desktop->getDesktopFocusView(), {3, 4}, nullptr));
	EXPECT_EQ(focusName(), "c1");

	// The extra filter narrows the choice further.
	EXPECT_TRUE(UI::navigateFocus(a, 1, [](const UView* view) {
		auto* paint = dynamic_cast<const ViewTesting::PaintView*>(view);
		return paint && paint->label == "e";
	}));
	EXPECT_EQ(focusName(), "e");
	// The only focusable left: the focus stays, handled.
	c2->setFlag(UView::kOpen, true);
	EXPECT_TRUE(UI::navigateFocus(c2, 1, [c2](const UView* view) { return view == c2; }));
	EXPECT_FALSE(UI::navigateFocus(a, 16, nullptr));
	EXPECT_FALSE(UI::navigateFocus(nullptr, 1, nullptr));
}

TEST_F(FocusNavigationTest, ArrowsPickTheNearestViewThatWayAndPageKeysTheFarthest)
{
	// Three columns of two rows, and one view far below off to the right.
	//   g00 g10 g20
	//   g01 g11 g21
	//             far
	std::map<std::string, NavView*> grid;
	for(int32 column = 0; column < 3; column++)
		for(int32 row = 0; row < 2; row++)
		{
			const std::string name = "g" + std::to_string(column) + std::to_string(row);
			grid[name] = nav(window, Rect(column * 60, row * 40, column * 60 + 40, row * 40 + 30), name.c_str());
		}
	grid["far"] = nav(window, Rect(150, 160, 190, 190), "far");

	const struct
	{
		const char* from;
		uint8 key;
		const char* expected;
	} steps[] = {
	    {"g00", UKeyCode::kRightArrow, "g10"}, {"g10", UKeyCode::kDownArrow, "g11"},
	    {"g11", UKeyCode::kLeftArrow, "g01"},  {"g01", UKeyCode::kUpArrow, "g00"},
	    {"g00", UKeyCode::kLeftArrow, "g00"},  {"g21", UKeyCode::kDownArrow, "far"},
	    {"g00", UKeyCode::kPageDown, "far"},   {"far", UKeyCode::kPageDown, "far"},
	    {"far", UKeyCode::kUpArrow, "g21"},
	};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(std::string(step.from) + " key " + std::to_string(step.key));
		desktop->setDesktopFocusView(grid[step.from]);
		EXPECT_TRUE(press(step.key)) << "handled, also where the focus stays";
		EXPECT_EQ(focusName(), step.expected);
	}

	// Top and bottom go as far as they can; a tie along the way goes to the better aligned
	// view, then to the earlier one.
	const struct
	{
		const char* from;
		int32 direction;
		const char* expected;
	} jumps[] = {{"far", 8, "g20"}, {"g00", 9, "far"}, {"g11", 8, "g10"}, {"g20", 6, "g20"}};
	for(const auto& jump : jumps)
	{
		SCOPED_TRACE(std::string(jump.from) + " direction " + std::to_string(jump.direction));
		desktop->setDesktopFocusView(grid[jump.from]);
		EXPECT_TRUE(UI::navigateFocus(grid[jump.from], jump.direction, nullptr));
		EXPECT_EQ(focusName(), jump.expected);
	}
}

TEST_F(FocusNavigationTest, DownInTheLastVisibleRowScrollsOneStep)
{
	// Five rows of 20 pixels behind a 60-pixel scroll view: rows 3 and 4 lie below its edge.
	UView* rows = new UView(Rect(0, 0, 100, 100), nullptr);
	std::vector<NavView*> row;
	for(int32 index = 0; index < 5; index++)
		row.push_back(nav(rows, Rect(0, index * 20, 80, index * 20 + 20), ("r" + std::to_string(index)).c_str()));
	auto* scroller = new UScrollView(Rect(0, 0, 100, 60), rows, UScrollView::kVScroll, 0);
	window->addView(scroller);
	desktop->setDesktopFocusView(row[2]);
	ASSERT_EQ(scroller->getVScrollPosition(), 0);

	EXPECT_TRUE(press(UKeyCode::kDownArrow));
	EXPECT_GT(scroller->getVScrollPosition(), 0) << "scrolled instead of leaving";
	EXPECT_EQ(focusName(), "r3");
	EXPECT_TRUE(press(UKeyCode::kUpArrow));
	EXPECT_EQ(focusName(), "r2");
}

TEST_F(FocusNavigationTest, ATemplateControllerCarriesTheFocusOutOfItsView)
{
	auto* left = new UBaseView(Rect(0, 0, 100, 100));
	auto* right = new UBaseView(Rect(150, 0, 250, 100));
	window->addView(left);
	window->addView(right);
	IPtr<PaneController> controller = owned(new PaneController);
	left->setController(controller.get());
	NavView* inside = nav(left, Rect(10, 10, 50, 50), "inside");
	NavView* other = nav(right, Rect(10, 60, 50, 90), "other");
	// Only the left pane's views take part.
	auto leftOnly = [left](const UView* view) { return view && left->isParentOf(view); };
	desktop->setDesktopFocusView(inside);

	// The controller leaves the focus where it is: handled, nothing moves.
	EXPECT_TRUE(UI::navigateFocus(inside, 3, leftOnly));
	EXPECT_EQ(controller->sides, std::vector<int32>{2});
	EXPECT_EQ(focusName(), "inside");

	// It moves the focus on itself.
	controller->moveTo = other;
	EXPECT_TRUE(UI::navigateFocus(inside, 5, leftOnly));
	EXPECT_EQ(controller->sides, (std::vector<int32>{2, 4}));
	EXPECT_EQ(focusName(), "other");
	left->setController(nullptr);
}

TEST_F(FocusNavigationTest, TheNearestProviderDecidesAndTargetsGoByIndex)
{
	UView* group = add(window, Rect(0, 0, 200, 100), "group");
	NavView* first = nav(group, Rect(0, 0, 40, 40), "first");
	NavView* second = nav(group, Rect(50, 0, 90, 40), "second");
	NavView* outside = nav(window, Rect(0, 120, 40, 160), "outside");
	ASSERT_EQ(window->getFocusNavigationProvider(), &DefaultFocusNavigationProvider::instance());

	auto* provider = new CountingProvider;
	group->setFocusNavigationProvider(provider);
	provider->answer = second;
	desktop->setDesktopFocusView(first);
	EXPECT_TRUE(press(UKeyCode::kDownArrow));
	EXPECT_EQ(focusName(), "second");
	EXPECT_EQ(provider->asked, 1);
	// Outside the group the window's own provider answers.
	desktop->setDesktopFocusView(outside);
	EXPECT_TRUE(press(UKeyCode::kUpArrow));
	EXPECT_EQ(focusName(), "first");
	EXPECT_EQ(provider->asked, 1);
	provider->release();

	// Targets count the focusable views of the tree from 0.
	EXPECT_TRUE(UI::navigateFocusTo(outside, 2));
	EXPECT_EQ(focusName(), "outside");
	EXPECT_TRUE(UI::navigateFocusTo(outside, 0));
	EXPECT_EQ(focusName(), "first");
	EXPECT_FALSE(UI::navigateFocusTo(outside, 3));
	EXPECT_FALSE(UI::navigateFocusTo(outside, -1));

	// A tree in no window has no provider.
	IPtr<UView> loose = owned(new UView(Rect(0, 0, 50, 50), nullptr));
	auto* child = new NavView(Rect(0, 0, 10, 10), "child");
	loose->addView(child);
	EXPECT_FALSE(UI::navigateFocus(child, 1, nullptr));
}

} // namespace Quillmark
