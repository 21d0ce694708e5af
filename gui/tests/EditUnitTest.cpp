// Edit units with their viewers, frames and pin switch: which viewers take the unit's tool, the
// cross-hair kept in step across one unit's viewers, the frame that activates its unit, the
// stored "EditorLinkState" and the navigation command names.

#include "PreferenceTestSupport.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/values/Value.h"
#include "gui/app/UDesktop.h"
#include "gui/edit/GEditController.h"
#include "gui/edit/GEditFrame.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/edit/GDrawTool.h"
#include "gui/edit/GLineTool.h"
#include "gui/edit/GSelectTool.h"
#include "gui/trees/GViewer.h"
#include "gui/trees/GViewerModel.h"
#include "gui/views/UCrossHairCursor.h"
#include "gui/window/UWindow.h"
#include "ui/context/Focusable.h"
#include "ui/platform/IWindowPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Quillmark {
namespace {

// A viewer that writes "name:message" for each notification, then runs an optional callback and
// returns a fixed answer. The log is borrowed and may be null.
class LoggingViewer : public GViewer
{
public:
	// In the initialisers the parameters hide the members of the same name, so the move takes from
	// the argument and later code reads the member.
	LoggingViewer(const Rect& frame, uint32 modelFlags, std::string name, std::vector<std::string>* log = nullptr)
	: GViewer(frame), name(std::move(name)), log(log)
	{
		// The flags are added to the options the model already has, so its defaults stay in force.
		getModel()->setOptions(getModel()->getOptions() | modelFlags);
		// Lets a test make this viewer the focus view, which changes the order in which the unit
		// notifies.
		setFocusEnabled(true);
	}
	int32 notify(FMessage* message) override
	{
		// Logged before the callback runs, so the entry is there even when the callback changes
		// the view tree.
		if(log)
			log->push_back(name + ":" + message->getName());
		if(onNotify)
			onNotify();
		return answer;
	}
	std::string name;
	std::vector<std::string>* log;
	std::function<void()> onNotify;
	int32 answer = 0;
};

// Records each call of the hook with its value. A call made while the base is being constructed
// would not reach this override, so the list holds only what happens to a finished unit.
class CountingUnit : public GEditUnitController
{
public:
	void followSelectionChanged(bool follows) override { heard.push_back(follows); }
	std::vector<bool> heard;
};

class EditUnitTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		window = owned(new UWindow(Rect(100, 100, 500, 400), 0, u"editor"));
		window->open();
	}
	void TearDown() override
	{
		// A test may have closed the window itself; a second close is avoided.
		if(window && window->isWindowLive())
			window->closeAndRelease();
		// Dropped before the base tears down its part, and before the log that the viewers point
		// to is destroyed with the fixture.
		window.reset();
		HeadlessTest::TearDown();
	}
	// A frame for the unit in the window, with viewers added under it.
	GEditFrame* addFrame(GEditUnitController* unit, const Rect& rect)
	{
		// The constructor ties the frame to the unit; the window then takes the reference from
		// new. The returned pointer is borrowed.
		auto* frame = new GEditFrame(rect, unit);
		window->addView(frame);
		return frame;
	}
	LoggingViewer* addViewer(UView* parent, const Rect& rect, uint32 modelFlags, const char* name)
	{
		// Adding the viewer below a frame also enters it in that frame's unit. All viewers share
		// one log, so the order of entries shows the order of notification.
		auto* viewer = new LoggingViewer(rect, modelFlags, name, &log);
		parent->addView(viewer);
		return viewer;
	}

	IPtr<UWindow> window;
	std::vector<std::string> log;
};

TEST_F(EditUnitTest, NavigationNamesGiveTheirKeysCaseSensitively)
{
	struct Case
	{
		const char* name;
		bool known;
		int32 key;
		bool add;
	};
	// "Add " is a prefix for the arrow names: "Add Right" gives key 13 with add set. It is refused
	// for Top, and a lower-case or empty name is unknown.
	const Case cases[] = {{"Left", true, 11, false}, {"Add Right", true, 13, true}, {"Up", true, 12, false},
	                      {"Add Down", true, 14, true}, {"Top", true, 10, false},     {"Bottom", true, 9, false},
	                      {"down", false, 0, false},    {"Add Top", false, 0, false},  {"", false, 0, false}};
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.name);
		int32 key = 0;
		// Starts as true, so the unknown names prove that the parser sets it to false itself. The
		// key is compared for known names alone.
		bool add = true;
		EXPECT_EQ(GEditUnitController::parseNavigationCommand(String(test.name), key, add), test.known);
		EXPECT_EQ(add, test.add);
		if(test.known)
			EXPECT_EQ(key, test.key);
	}
}

TEST_F(EditUnitTest, AStoredLinkStateOfOneFollowsAndAnyOtherPins)
{
	struct Case
	{
		int64 stored;
		bool follows;
	};
	// The first entry names the type, from which the compiler deduces the list; the braces after
	// it follow that type.
	for(const Case& test : {Case{1, true}, {0, false}, {2, false}, {-1, false}})
	{
		SCOPED_TRACE(test.stored);
		auto unit = owned(new CountingUnit);
		FAttributes stored;
		stored.setInt64("EditorLinkState", test.stored);
		unit->readAttributes(stored);
		EXPECT_EQ(unit->isFollowingSelection(), test.follows);
		// The hook is heard exactly once per read, even for 1, which leaves a new unit following
		// as it already was.
		EXPECT_EQ(unit->heard, std::vector<bool>{test.follows});
		FAttributes written;
		unit->writeAttributes(written);
		// Writing reduces the state to 1 or 0, so a stored 2 or -1 comes back as 0.
		EXPECT_EQ(written.getInt64Value("EditorLinkState"), test.follows ? 1 : 0);
	}
	// Nothing stored changes nothing, and an untouched switch writes nothing.
	auto unit = owned(new CountingUnit);
	FAttributes none;
	// Without the entry the switch does not count as set, so the write that follows adds no key.
	// In the loop above, a read was enough to make the unit write.
	unit->readAttributes(none);
	unit->writeAttributes(none);
	EXPECT_FALSE(none.contains("EditorLinkState"));

	// The preference reaches only the switches made afterwards.
	auto before = owned(new CountingUnit);
	EXPECT_TRUE(before->isFollowingSelection());
	// The default is static and shared by all units. It is copied when a unit is made, which is
	// why the earlier unit keeps following, and it is set back to true below for later tests.
	GEditFollowSelectionController::setFollowsSelectionByDefault(false);
	auto after = owned(new CountingUnit);
	EXPECT_FALSE(after->isFollowingSelection());
	EXPECT_TRUE(before->isFollowingSelection());
	GEditFollowSelectionController::setFollowsSelectionByDefault(true);
	Binding::Value* pin = after->getFollowSelection().getPinValue();
	EXPECT_EQ(after->getObject("isEditorPinned"), pin->asUnknown());
	// The pin value is the opposite of following: editing it to 0 unpins the unit, which then
	// reports true to the hook.
	pin->performEdit(0);
	EXPECT_EQ(after->heard, std::vector<bool>{true});
}

TEST_F(EditUnitTest, OnlyViewersThatTakeTheUnitsToolGetCopiesOfIt)
{
	auto unit = owned(new GEditUnitController);
	GEditFrame* frame = addFrame(unit.get(), Rect(0, 0, 300, 200));
	LoggingViewer* taking = addViewer(frame, Rect(0, 0, 100, 100), GViewerModel::kTakesUnitTool, "taking");
	LoggingViewer* keeping = addViewer(frame, Rect(100, 0, 200, 100), 0, "keeping");
	ASSERT_EQ(unit->countViewers(), 2);
	EXPECT_EQ(taking->getUnitController(), unit.get());
	// This viewer lacks the flag, so its line tool has to survive both the setting and the
	// clearing of the unit's tool.
	auto own = owned<GTool>(new GLineTool(nullptr));
	keeping->setTool(own.get());

	// Handed to the unit by addTool, so the test does not release it. It is the pattern from which
	// the viewers get their copies.
	auto* select = new GSelectTool(nullptr, false);
	unit->addTool(select);
	unit->setTool(select);
	ASSERT_TRUE(taking->getTool());
	EXPECT_NE(taking->getTool(), select);
	EXPECT_TRUE(castTo<GSelectTool>(taking->getTool()));
	// Each copy belongs to its own viewer, so two viewers never share the state of one tool.
	EXPECT_EQ(taking->getTool()->getOwner(), taking);
	EXPECT_EQ(keeping->getTool(), own.get());

	// A viewer that joins later gets its copy at once.
	LoggingViewer* late = addViewer(frame, Rect(0, 100, 100, 200), GViewerModel::kTakesUnitTool, "late");
	EXPECT_TRUE(castTo<GSelectTool>(late->getTool()));
	unit->setTool(nullptr);
	EXPECT_EQ(taking->getTool(), nullptr);
	EXPECT_EQ(late->getTool(), nullptr);
	EXPECT_EQ(keeping->getTool(), own.get());

	// Leaving the frame's tree leaves the unit.
	frame->removeView(late);
	// The frame hands its reference back.
	IPtr<UView> handedBack = owned<UView>(late);
	// The count falls from three to two. The viewer is still alive through handedBack, so it can
	// be asked for its unit, which must now be null.
	EXPECT_EQ(unit->countViewers(), 2);
	EXPECT_EQ(late->getUnitController(), nullptr);
}

TEST_F(EditUnitTest, TheFocusViewerHearsFirstAndAViewerThatLeavesMeanwhileIsSkipped)
{
	auto unit = owned(new GEditUnitController);
	GEditFrame* frame = addFrame(unit.get(), Rect(0, 0, 300, 200));
	LoggingViewer* first = addViewer(frame, Rect(0, 0, 100, 100), 0, "first");
	LoggingViewer* second = addViewer(frame, Rect(100, 0, 200, 100), 0, "second");
	LoggingViewer* third = addViewer(frame, Rect(200, 0, 300, 100), 0, "third");
	// Taking the focus moves the viewer to the front of the unit's list, so the order becomes
	// third, first, second.
	UDesktop::getInstance()->setDesktopFocusView(third);
	EXPECT_EQ(unit->getFocusViewer(), third);
	// The viewer that took the focus leads the list.
	EXPECT_EQ(unit->getViewer(0), third);
	// Declared outside the callback, so the removed viewer lives until the test ends and the unit
	// never meets a destroyed object.
	IPtr<UView> handedBack;
	// Runs while the unit is going through its viewers. The second one leaves before its turn and
	// must not be notified, so the log ends after two entries. Ownership is taken only if the
	// removal succeeds, so a repeated call could not take it twice.
	first->onNotify = [&] {
		if(frame->removeView(second))
			handedBack = owned<UView>(second);
	};
	IPtr<FMessage> message = owned(new FMessage("Custom"));
	EXPECT_EQ(unit->notify(message), 0);
	EXPECT_EQ((std::vector<std::string>{"third:Custom", "first:Custom"}), log);

	// "ContextMenu" and "Wheel" are the views' own, "Idle" ends in the unit.
	log.clear();
	// All three stop before the viewers, as the empty log shows, but the answers differ: only
	// "Idle" counts as handled.
	for(auto [name, answer] : {std::pair{"ContextMenu", 0}, {"Wheel", 0}, {"Idle", 1}})
		EXPECT_EQ(unit->notify(owned(new FMessage(name))), answer) << name;
	EXPECT_TRUE(log.empty());
}

TEST_F(EditUnitTest, TheCrossHairFollowsInTheSameUnitsViewersOnly)
{
	auto editor = owned(new GEditController);
	auto* one = new GEditUnitController;
	auto* other = new GEditUnitController;
	// The editor takes over the units. Both frames lie in one window, so what keeps the stranger
	// out is its unit and not its window.
	editor->addUnit(one);
	editor->addUnit(other);
	GEditFrame* frameOne = addFrame(one, Rect(0, 0, 400, 100));
	GEditFrame* frameOther = addFrame(other, Rect(0, 100, 400, 200));
	LoggingViewer* source = addViewer(frameOne, Rect(0, 0, 200, 100), 0, "source");
	LoggingViewer* sibling = addViewer(frameOne, Rect(200, 0, 400, 100), 0, "sibling");
	LoggingViewer* stranger = addViewer(frameOther, Rect(0, 0, 200, 100), 0, "stranger");

	source->showCrossHair(nullptr, Point(50, 40), nullptr, false, false, false, true);
	ASSERT_TRUE(sibling->hasCrossHair());
	EXPECT_FALSE(stranger->hasCrossHair());
	source->moveCrossHair(nullptr, Point(60, 45), nullptr, false, true);
	Point expected(60, 45);
	// Converts in place. Cross-hair positions are kept in window coordinates, so the sibling has
	// the very same point; in its own coordinates x would be 60 - 200 = -140.
	source->localToWindow(expected);
	EXPECT_EQ(sibling->getCrossHair()->getPosition(), expected);
	EXPECT_FALSE(stranger->hasCrossHair());
	// Only the source's cross-hair shows its horizontal line.
	EXPECT_EQ(sibling->getCrossHair()->getHideFlags(), int32(UCrossHairCursor::kNoHorizontalLine));
	EXPECT_EQ(source->getCrossHair()->getHideFlags() & UCrossHairCursor::kNoVerticalLine, 0);
	source->hideCrossHair(nullptr, false);
	EXPECT_FALSE(sibling->hasCrossHair());
}

TEST_F(EditUnitTest, APressIntoAFrameActivatesItsUnitAndAGoneUnitIsForgotten)
{
	auto editor = owned(new GEditController);
	auto* first = new GEditUnitController;
	auto* second = new GEditUnitController;
	editor->addUnit(first);
	editor->addUnit(second);
	GEditFrame* frame = addFrame(second, Rect(0, 0, 100, 100));
	// The unit added first becomes the active one, so the press below has something to change.
	ASSERT_EQ(editor->getActiveUnit(), first);
	frame->onMouseDown(Point(5, 5));
	EXPECT_EQ(editor->getActiveUnit(), second);
	EXPECT_EQ(frame->getEditController(), editor.get());

	// A copy refers to the same unit; going, it leaves the unit's frame alone.
	{
		// The clone refers to the unit without becoming its frame. When it is destroyed at the end
		// of the scope, it must not clear the unit's link to the original.
		auto copy = owned(static_cast<GEditFrame*>(frame->clone()));
		EXPECT_EQ(copy->getUnit(), second);
	}
	EXPECT_EQ(second->getFrame(), frame);

	// The unit goes before its frame is clicked.
	editor->removeUnit(second);
	// The frame does not keep its unit alive; its reference turns null when the unit goes. A press
	// then finds no unit and leaves the active one as it is. The pointer to the second unit must
	// not be used from here on.
	EXPECT_EQ(frame->getUnit(), nullptr);
	frame->onMouseDown(Point(5, 5));
	EXPECT_EQ(editor->getActiveUnit(), first);

	// The frame goes before its unit.
	IPtr<GEditUnitController> unit = owned(new GEditUnitController);
	{
		auto other = owned(new GEditFrame(Rect(0, 0, 10, 10), unit.get()));
		EXPECT_EQ(unit->getFrame(), other.get());
	}
	// The link is cleared from the other side as well: a destroyed frame takes itself out of its
	// unit.
	EXPECT_EQ(unit->getFrame(), nullptr);
}


TEST_F(EditUnitTest, AToolsNewOptionReachesTheViewersCopiesAndWithLinkedToolsEveryViewerHearsIt)
{
	auto editor = owned(new GEditController);
	auto* unit = new GEditUnitController;
	editor->addUnit(unit);
	GEditFrame* frame = addFrame(unit, Rect(0, 0, 300, 200));
	LoggingViewer* taking = addViewer(frame, Rect(0, 0, 100, 100), GViewerModel::kTakesUnitTool, "taking");
	addViewer(frame, Rect(100, 0, 200, 100), 0, "plain");
	auto* select = new GSelectTool(nullptr, false);
	auto* draw = new GDrawTool(nullptr);
	for(int32 tag : {0, 10, 20})
		draw->addOption(u"option", tag, "", nullptr, std::to_string(tag));
	unit->addTool(select);
	unit->addTool(draw);
	editor->resetTools();
	// The viewer with the flag gets its copy of the draw tool here; the plain viewer gets none.
	unit->setTool(draw);
	ASSERT_TRUE(taking->getTool());
	// Packs two counts into one number: the ones are for "taking" and the tens for "plain". So 1
	// means the first alone and 11 one message each. It reads correctly while each count stays
	// below ten.
	auto configured = [&] { return std::count(log.begin(), log.end(), "taking:ToolConfigure") + 10 * std::count(log.begin(), log.end(), "plain:ToolConfigure"); };

	// The viewer's copy takes the option (and, as its owner, hears of it from its copy).
	log.clear();
	draw->setCurrentOption(20);
	// Carries the new option from the unit's tool to the copy, which is a separate object with an
	// option of its own.
	editor->toolChanged(draw);
	EXPECT_EQ(taking->getTool()->getCurrentOptionTag(), 20);
	EXPECT_EQ(configured(), 1);

	// With the linked select tools active and the tool the second of them, every viewer hears.
	editor->setLinkedSelectTools("Select Tool", "Draw Tool", nullptr);
	editor->setLinkActive(true);
	ASSERT_TRUE(editor->isLinkActive());
	// The link selects its first tool, so the viewer's copy is no draw tool any more.
	ASSERT_TRUE(castTo<GSelectTool>(taking->getTool()));
	log.clear();
	draw->setCurrentOption(10);
	editor->toolChanged(draw);
	EXPECT_EQ(configured(), 11);
	// Tag -1 configures nobody.
	log.clear();
	draw->setCurrentOption(-1);
	editor->toolChanged(draw);
	EXPECT_EQ(configured(), 0);
}


TEST_F(EditUnitTest, TheToolCursorComesFromTheViewerUnderTheMouse)
{
	auto editor = owned(new GEditController);
	auto* unit = new GEditUnitController;
	editor->addUnit(unit);
	GEditFrame* frame = addFrame(unit, Rect(0, 0, 300, 200));
	LoggingViewer* left = addViewer(frame, Rect(0, 0, 100, 100), 0, "left");
	LoggingViewer* right = addViewer(frame, Rect(100, 0, 200, 100), 0, "right");
	// Each viewer gets its own tool, so the two cursor modes can change independently. The viewer
	// keeps the tool after the local reference ends.
	for(LoggingViewer* viewer : {left, right})
	{
		auto tool = owned<GTool>(new GSelectTool(nullptr, false));
		tool->setCursorMode(2);
		viewer->setTool(tool.get());
	}
	// In frame coordinates x = 150 lies between 100 and 200, inside the right viewer. The mouse
	// event needs the point in window coordinates.
	Point where(150, 50);
	frame->localToWindow(where);
	controller->postMouse(platformOf(*window), UI::Platform::MouseEventRecord::kMove, where.x, where.y, 0, 0);
	// The move has to be processed first, since updateToolCursor goes by where the mouse is at
	// that moment.
	controller->processAll();
	editor->updateToolCursor();
	// The select tool under the mouse goes back to its plain cursor; the other keeps its mode.
	EXPECT_EQ(right->getTool()->getCursorMode(), 0);
	EXPECT_EQ(left->getTool()->getCursorMode(), 2);
}

class LinkEditorsPreferenceTest : public Preferences::PreferenceManagerFixture
{
};

TEST_F(LinkEditorsPreferenceTest, ThePreferenceDecidesWhetherNewPinSwitchesFollow)
{
	ASSERT_TRUE(GEditFollowSelectionController::registerPreference());
	Preferences::Path path;
	path.setCategory(std::u16string_view(u"Editing")).setPage(std::u16string_view(u"General"));
	path.setName(std::u16string_view(u"Editor Rodarid Follows Event Selection"));
	ASSERT_TRUE(manager->findPreference(path));
	// A freshly registered preference reads as true, in line with the default of a unit made
	// without it.
	EXPECT_EQ(manager->getValue(path), Preferences::Value(true));
	ASSERT_TRUE(manager->setValue(path, Preferences::Value(false)));
	// Setting the preference reaches the static default directly, and the next new unit starts
	// with it.
	EXPECT_FALSE(GEditFollowSelectionController::followsSelectionByDefault());
	EXPECT_FALSE(owned(new GEditUnitController)->isFollowingSelection());
	// Put back to true because the static default outlives this fixture and its manager.
	manager->setValue(path, Preferences::Value(true));
	EXPECT_TRUE(owned(new GEditUnitController)->isFollowingSelection());
}

} // namespace
} // namespace Quillmark
