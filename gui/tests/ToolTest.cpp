// The tools on a test viewer: their cursors, titles and options, the "ToolConfigure" notices, the
// select tool's answer to every kind of press, the drag modifiers, and a viewer letting its tool go.

#include "gui/tests/ManipulatorTestSupport.h"

#include "graphics/UCursor.h"
#include "gui/commands/GCommandManager.h"
#include "gui/edit/GDragModifierCallback.h"
#include "gui/edit/GDrawTool.h"
#include "gui/edit/GLineTool.h"
#include "gui/edit/GSelectTool.h"
#include "gui/edit/GSizeTool.h"
#include "gui/edit/GToolOption.h"
#include "gui/undo/GEditModifiers.h"

#include <gtest/gtest.h>

namespace Quillmark {
namespace {

using namespace ManipulatorTesting;

// A null cursor becomes the text "null", so a missing cursor fails a comparison with a readable
// message instead of crashing the test.
std::string cursorName(UCursor* cursor)
{
	return cursor ? cursor->getName() : "null";
}

// The bytes are copied into the returned string before the temporary String that owns them goes
// away.
std::string utf8(const String& text)
{
	return String(text).text8();
}

// Keeps the "ToolConfigure" notices it hears as "configure <tag>".
class ConfigureViewer : public RectViewer
{
public:
	ConfigureViewer() : RectViewer(Rect(0, 0, 100, 100)) {}
	// A "ToolConfigure" notice ends here with answer 1 and does not reach RectViewer; other
	// messages pass through to it.
	int32 notify(FMessage* message) override
	{
		if(message->nameEquals(GTool::kToolConfigure))
		{
			// An EXPECT rather than an ASSERT, so the tag is logged even when the tool is missing
			// from the notice.
			EXPECT_NE(message->getObject("Tool"), nullptr);
			log.push_back("configure " + std::to_string(message->getInt("OptionTag")));
			return 1;
		}
		return RectViewer::notify(message);
	}
};

// Keeps every "Interpret" it hears as "Category/Name" with the object attributes it carries.
class RecordingWindow : public UWindow
{
public:
	RecordingWindow() : UWindow(Rect(100, 100, 400, 300), 0, u"editor") {}
	// Swallows an "Interpret" that carries a GAction and returns the answer field for it. An
	// "Interpret" without an action, like other messages, goes on to UWindow.
	int32 notify(FMessage* message) override
	{
		if(message->nameEquals("Interpret"))
			if(auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute)))
			{
				std::string line = std::string(action->getCategory().text8()) + "/" + action->getName().text8();
				// The fixed key order makes the text predictable: the object attribute comes
				// before the clicked one, and a key whose value is no RectObject adds nothing. An
				// open on A alone reads "Edit/Open Object=A".
				for(const char* key : {"Object", "ClickedObject"})
					if(auto* object = castTo<RectObject>(action->getObject(key)))
						line += std::string(" ") + key + "=" + object->name;
				interprets.push_back(line);
				return answer;
			}
		return UWindow::notify(message);
	}
	// Grows until a test clears it, so a test that looks at the first entry has to empty it before
	// each press.
	std::vector<std::string> interprets;
	// What notify returns for a recorded action; 1 reports it as handled.
	int32 answer = 1;
};

// Swaps the host window of the base fixture for a recording one and puts three objects in a row on
// a new viewer. Tests set up a selection with select and then play one complete mouse gesture with
// press.
class ToolTest : public ManipulatorTest
{
protected:
	void SetUp() override
	{
		// The base set-up comes first because it provides the host and controller that the lines
		// below replace or use.
		ManipulatorTest::SetUp();
		// Commands the select tool runs reach the active window through the manager.
		GCommandManager::instance();
		// The select tool sends its "Open" to the viewer's window: one that listens.
		host->closeAndRelease();
		// The plain pointer is kept for access to the recorded actions, while host holds the
		// reference. It is valid only as long as host keeps this window.
		window = new RecordingWindow;
		host = owned<UWindow>(window);
		viewer = new RectViewer(Rect(20, 30, 220, 180));
		host->addView(viewer);
		host->open();
		// Events are posted to a platform window, so this has to be fetched again once the new
		// host is open; the old one belonged to the closed window.
		platform = platformOf(*host);
		controller->flush();
		// The objects share the rows 10 to 30 and have gaps of 10 between them, so points such as
		// 20,20 and 70,20 hit exactly one, and anything below 30 is empty space.
		a = viewer->addObject(Rect(10, 10, 50, 30), "A");
		b = viewer->addObject(Rect(60, 10, 100, 30), "B");
		c = viewer->addObject(Rect(110, 10, 150, 30), "C");
	}

	// Replaces the selection with the given objects, in the given order. The order matters because
	// selectedNames is compared as text, "B A" being different from "A B".
	void select(std::initializer_list<RectObject*> objects)
	{
		GSelection* selection = viewer->getSelection();
		selection->removeAll();
		for(RectObject* object : objects)
			selection->add(object);
		// Cleared last, so that notices caused by building the selection are not counted as
		// results of the press that follows.
		viewer->log.clear();
	}

	enum Press
	{
		kClick,
		kDoubleClick,
		kDrag
	};
	// One press at the point with the modifiers held, followed by what makes it a click, a double
	// click or the start of a drag. Viewer coordinates.
	void press(const Point& where, int16 modifiers, Press kind)
	{
		// Moves the clock well past the previous press, so that two presses in consecutive cases
		// are not taken for a double click.
		controller->advanceTime(2000);
		// The modifiers are given twice, as the controller's current state and with each event, so
		// that code asking either source sees the same keys.
		UController::instance().setModifiers(uint32(modifiers));
		// A move without a button is processed first, so the mouse already is at the point when
		// the button goes down.
		post(Record::kMove, where, 0, modifiers);
		controller->processAll();
		// From here to the last release everything is queued before processAll runs, so the press
		// is handled with its moves and its release already waiting.
		post(Record::kDown, where, 1, modifiers);
		if(kind == kDoubleClick)
		{
			// No time is advanced between the two downs, and both are at the same point, which
			// makes them a double click.
			post(Record::kUp, where, 1, modifiers);
			post(Record::kDown, where, 1, modifiers);
		}
		// Follows the moves, so the release comes where the drag ended. From 20,20 the steps are
		// 60,50, then 100,80, then 140,110; a click is released where it began.
		Point end = where;
		if(kind == kDrag)
			// The double-click test may take the first move.
			for(int32 step = 1; step <= 3; ++step)
				post(Record::kMove, end = Point(where.x + 40 * step, where.y + 30 * step), 1, modifiers);
		post(Record::kUp, end, 1, modifiers);
		controller->processAll();
		// The controller is shared by the whole process, so modifiers left set would leak into the
		// next press or test.
		UController::instance().setModifiers(0);
	}

	// Borrowed from host; the objects below are likewise set anew by SetUp for every test.
	RecordingWindow* window = nullptr;
	RectObject* a = nullptr;
	RectObject* b = nullptr;
	RectObject* c = nullptr;
};

TEST_F(ToolTest, CursorsFollowTheModeTheSizeEdgesAndTheTool)
{
	auto select = owned(new GSelectTool(nullptr, false));
	auto* wait = UCursor::getNamedCursor("wait");
	// The first option added becomes the current one, so its cursor is what the tool falls back to
	// when the mode names none.
	select->addOption(u"Pick", 1, "pickIcon", wait, "pick");
	const char* modes[] = {"wait", "size-horizontal", "size-vertical", "size-sw-ne", "size-nw-se", "pencil", "wait"};
	// Modes 1 to 5 have cursors of their own. Mode 0 and mode 6, which lies past the last of them,
	// both give the cursor of the current option, hence "wait" at either end of the list.
	for(int32 mode = 0; mode <= 6; ++mode)
	{
		select->setCursorMode(mode);
		EXPECT_EQ(cursorName(select->getCursor(Point(0, 0))), modes[mode]) << "mode " << mode;
	}
	select->setCursorMode(3);
	// No option has tag 99, so none is current afterwards. Mode 3 still has its own cursor, but
	// mode 0 then has nothing to fall back to and gives null.
	select->setCurrentOption(99);
	EXPECT_EQ(cursorName(select->getCursor(Point(0, 0))), "size-sw-ne");
	select->setCursorMode(0);
	EXPECT_EQ(select->getCursor(Point(0, 0)), nullptr);

	struct Case
	{
		// Modes made of 1 and 4 expect the horizontal cursor and modes made of 2 and 8 the
		// vertical one. Mode 15 has both directions and expects the arrow, as does 0; the extra
		// 0x100 changes nothing.
		int32 sizeMode;
		// The points lie on either side of A's middles, 15 and 45 around x 30, 12 and 28 around y
		// 20. The point 190,140 is inside the viewer but on no object.
		Point where;
		const char* cursor;
	};
	// A spans 10..50 × 10..30: middles 30 and 20.
	const Case cases[] = {
	    {5, Point(15, 20), "size-horizontal"}, {5, Point(45, 20), "size-horizontal"},
	    {1, Point(45, 20), "size-horizontal"}, {10, Point(15, 12), "size-vertical"},
	    {10, Point(15, 28), "size-vertical"},  {8 | 0x100, Point(15, 12), "size-vertical"},
	    {15, Point(15, 12), "arrow"},          {15, Point(45, 28), "arrow"},
	    {0, Point(15, 12), "arrow"},           {5, Point(190, 140), "arrow"},
	};
	for(const Case& test : cases)
	{
		// A new tool for each case starts without an owner, so it has no viewer to ask for the
		// object under the point and must show the arrow at first.
		auto size = owned(new GSizeTool(nullptr, test.sizeMode));
		EXPECT_EQ(cursorName(size->getCursor(test.where)), "arrow") << "without owner";
		// Setting the tool makes the viewer its owner and replaces the tool of the previous case.
		viewer->setTool(size);
		EXPECT_EQ(cursorName(size->getCursor(test.where)), test.cursor)
		    << "mode " << test.sizeMode << " at " << text(test.where);
	}

	auto draw = owned(new GDrawTool(nullptr));
	auto line = owned(new GLineTool(nullptr));
	// The draw and line tools keep their one cursor whatever the mode, unlike the select tool
	// above.
	for(int32 mode : {0, 1, 3})
	{
		draw->setCursorMode(mode);
		line->setCursorMode(mode);
		EXPECT_EQ(cursorName(draw->getCursor(Point(0, 0))), "pencil");
		EXPECT_EQ(cursorName(line->getCursor(Point(0, 0))), "cross");
	}
	viewer->setTool(nullptr);
}

TEST_F(ToolTest, TitlesOptionsAndCopies)
{
	auto tool = owned(new GSelectTool(nullptr, true));
	// Compared as one number, so any flag added or dropped by the constructor shows up here.
	EXPECT_EQ(tool->getFlags(), 0x43Bu);
	EXPECT_EQ(tool->getSelectionModes(), 1);
	String title;
	EXPECT_TRUE(tool->getDisplayTitle(title));
	EXPECT_EQ(utf8(title), "Object Selection");
	// Without a current option the icon is the tool's own default.
	EXPECT_EQ(std::string(tool->getCurrentIconName()), "selectIcon") << "no options yet";

	EXPECT_TRUE(tool->addOption(u"Object Selection", 4, "same", nullptr, "same"));
	EXPECT_TRUE(tool->addOption(u"Range", 7, "range", nullptr, "range"));
	EXPECT_EQ(tool->getCurrentOptionTag(), 4) << "the first option is current, the second not";
	// The display title is the tool's title, then " / " and the title of the current option,
	// unless the two titles are equal.
	tool->getDisplayTitle(title);
	EXPECT_EQ(utf8(title), "Object Selection") << "an option of the tool's own title is not repeated";

	// A custom title changes what getTitle returns, but the display title below is still built
	// from the default one.
	tool->setTitle(u"Pick");
	EXPECT_EQ(String(tool->getTitle()).text8(), std::string("Pick"));
	EXPECT_TRUE(tool->selectOptionByKey("range", false));
	tool->getDisplayTitle(title);
	EXPECT_EQ(utf8(title), "Object Selection / Range") << "the default title, not the custom one";
	// With true the call just tells whether the key exists: it succeeds, yet the current option
	// stays at index 1, as checked below. With false, as above, it switches to the option.
	EXPECT_TRUE(tool->selectOptionByKey("same", true));
	EXPECT_FALSE(tool->selectOptionByKey("Range", false)) << "keys are compared byte for byte";
	EXPECT_EQ(tool->getCurrentOptionIndex(), 1);
	EXPECT_EQ(std::string(tool->getCurrentIconName()), "range");

	// Title and tag must both belong to the same option; tag 4 exists, but under another title.
	EXPECT_TRUE(tool->hasOption(u"Range", 7));
	EXPECT_FALSE(tool->hasOption(u"Range", 4));
	// The two setters treat bad input differently: an index out of range is ignored, while an
	// unknown tag leaves the tool without a current option, at index -1.
	tool->setCurrentOptionByIndex(5);
	EXPECT_EQ(tool->getCurrentOptionTag(), 7) << "an index out of range does nothing";
	tool->setCurrentOption(12);
	EXPECT_EQ(tool->getCurrentOptionIndex(), -1);
	tool->getDisplayTitle(title);
	EXPECT_EQ(utf8(title), "Object Selection");
	EXPECT_EQ(std::string(tool->getCurrentIconName()), "selectIcon");

	// These settings differ from those of a new tool, so the checks on the clone can tell a copied
	// value from a default.
	tool->setCurrentOption(7);
	tool->setCursorMode(2);
	tool->setCrossHair(true);
	tool->setHorizontalLine(false);
	tool->setModifiers(4);
	viewer->setTool(tool);
	IPtr<GSelectTool> copy = owned(castTo<GSelectTool>(tool->clone()));
	ASSERT_TRUE(copy);
	// Owner and modifiers belong to the tool in use and are not copied: the viewer owns the
	// original here and its modifiers are 4, yet the clone has neither.
	EXPECT_EQ(copy->getOwner(), nullptr);
	EXPECT_EQ(copy->getModifiers(), 0);
	EXPECT_EQ(copy->getFlags(), tool->getFlags());
	EXPECT_EQ(copy->countOptions(), 2);
	// The options are copied, not shared, so changing an option of the clone leaves the original
	// alone.
	EXPECT_NE(copy->getOption(0), tool->getOption(0));
	EXPECT_EQ(copy->getCurrentOptionTag(), 7);
	EXPECT_EQ(copy->getCursorMode(), 2);
	EXPECT_TRUE(copy->usesCrossHair());
	EXPECT_FALSE(copy->hasHorizontalLine());
	EXPECT_EQ(String(copy->getTitle()).text8(), std::string("Pick"));
	viewer->setTool(nullptr);

	auto size = owned(new GSizeTool(nullptr, 9));
	EXPECT_EQ(std::string(size->getName()), "Size Tool");
	EXPECT_EQ(size->getTypeName(), nullptr);
	// The temporary IPtr holds the clone until the whole expression ends, which is long enough to
	// read its mode and then frees it.
	EXPECT_EQ(IPtr<GSizeTool>(owned(castTo<GSizeTool>(size->clone()))).get()->getSizeMode(), 9);
	auto draw = owned(new GDrawTool(nullptr));
	EXPECT_TRUE(draw->usesCrossHair());
	EXPECT_EQ(std::string(draw->getName()), "Draw Tool");
	EXPECT_EQ(std::string(owned(new GLineTool(nullptr))->getName()), "Curve Tool");
}

TEST_F(ToolTest, OwnersHearToolConfigureUnlessTheTagIsMinusOne)
{
	auto owner = owned(new ConfigureViewer);
	auto tool = owned(new GLineTool(nullptr));
	tool->addOption(u"Straight", 3, "", nullptr, "");
	// Makes the current tag -1 while there is nobody to tell, so that setTool below meets exactly
	// that tag.
	tool->setCurrentOption(-1);
	EXPECT_TRUE(owner->log.empty()) << "no owner yet";
	owner->setTool(tool);
	EXPECT_TRUE(owner->log.empty()) << "tag -1 sends nothing on setOwner";
	// The exception for -1 holds for gaining an owner. An explicit call sends the notice even with
	// -1, and even though the option does not change.
	tool->setCurrentOption(-1);
	EXPECT_EQ(owner->last("configure"), "configure -1");
	tool->setCurrentOption(3);
	EXPECT_EQ(owner->last("configure"), "configure 3");
	owner->setTool(nullptr);
	EXPECT_EQ(tool->getOwner(), nullptr) << "a viewer that lets its tool go leaves it without owner";
	// Emptied so that any notice sent to the former owner would be visible.
	owner->log.clear();
	tool->setCurrentOption(3);
	EXPECT_TRUE(owner->log.empty());
}

TEST_F(ToolTest, AViewerGoneWhileAButtonHoldsItsToolLeavesNoOwnerBehind)
{
	auto tool = owned(new GSizeTool(nullptr, 5));
	{
		// This is the last reference to the viewer, so it is destroyed at the closing brace while
		// the tool lives on outside the block.
		auto alone = owned(new RectViewer(Rect(0, 0, 100, 100)));
		// Covers the point 10,10 used below. With a live owner, mode 5 over an object gives a size
		// cursor, so the arrow shows that no viewer is consulted.
		alone->addObject(Rect(0, 0, 50, 50), "X");
		alone->setTool(tool);
		EXPECT_EQ(tool->getOwner(), alone.get());
	}
	EXPECT_EQ(tool->getOwner(), nullptr);
	EXPECT_EQ(cursorName(tool->getCursor(Point(10, 10))), "arrow");
}

TEST_F(ToolTest, SelectToolPresses)
{
	// These are bits, so Shift with Option is 3. They are passed to press as they stand.
	constexpr int16 kShift = 1, kOption = 2, kCommand = 4;
	struct Case
	{
		const char* name;
		// The selection before the press, in order. The pointers come from SetUp, so the table has
		// to be built inside the test body.
		std::initializer_list<RectObject*> before;
		Point where;
		int16 modifiers;
		Press kind;
		// The names in selection order: Shift-clicking A while B is selected appends it and gives
		// "B A".
		const char* selected;
		const char* interpret; // what the window heard, "" for nothing
	};
	// The first two lie inside A and B, the third well below the row of objects. A drag from onA
	// ends at 140,110, so a Shift drag bands from A across B into C.
	const Point onA(20, 20), onB(70, 20), empty(100, 120);
	const Case cases[] = {
	    {"empty space empties", {a, b}, empty, 0, kClick, "", ""},
	    {"empty space with Shift keeps", {a, b}, empty, kShift, kClick, "A B", ""},
	    {"empty space with Command keeps", {a}, empty, kCommand, kClick, "A", ""},
	    {"empty space with Option empties", {a}, empty, kOption, kClick, "", ""},
	    {"plain click selects", {b}, onA, 0, kClick, "A", ""},
	    {"plain click on one of several selects it alone", {a, b, c}, onB, 0, kClick, "B", ""},
	    {"double click opens the only object", {}, onA, 0, kDoubleClick, "A", "Edit/Open Object=A"},
	    {"double click on one of several", {a, b}, onB, 0, kDoubleClick, "A B", "Edit/Open ClickedObject=B"},
	    {"Shift toggles off", {a, b}, onA, kShift, kClick, "B", ""},
	    {"Shift toggles on", {b}, onA, kShift, kClick, "B A", ""},
	    {"Shift double click selects alone", {b}, onA, kShift, kDoubleClick, "A", "Edit/Select Equal Vertical"},
	    {"Shift drag bands", {b}, onA, kShift, kDrag, "B A C", ""},
	    {"Command toggles", {a, b}, onB, kCommand, kClick, "A", ""},
	    {"Command toggles on", {a}, onB, kCommand, kClick, "A B", ""},
	    {"Shift Option selects alone", {a, b}, onB, kShift | kOption, kClick, "B", ""},
	    {"Option on an unselected object", {a}, onB, kOption, kClick, "B", ""},
	    {"plain drag of a selected object drags the selection", {a, b}, onA, 0, kDrag, "A B", ""},
	    {"plain drag of an unselected object", {b}, onA, 0, kDrag, "A", ""},
	    {"Command drag keeps a selected object's selection", {a, b}, onA, kCommand, kDrag, "A B", ""},
	    {"Command drag of an unselected object", {b}, onA, kCommand, kDrag, "A", ""},
	    {"Option drag", {b, c}, onA, kOption, kDrag, "A", ""},
	};
	// One tool serves every case, so it also has to come out of each gesture without state that
	// would affect the next.
	auto tool = owned(new GSelectTool(nullptr, false));
	viewer->setTool(tool);
	for(const Case& test : cases)
	{
		SCOPED_TRACE(test.name);
		select(test.before);
		// Together with the log cleared in select, this makes each case start with nothing heard.
		window->interprets.clear();
		// A plain click on one of several objects leaves it alone selected, but a double click on
		// one of several keeps them all. Narrowing the selection therefore cannot simply happen on
		// the first button down.
		press(test.where, test.modifiers, test.kind);
		EXPECT_EQ(viewer->selectedNames(), test.selected);
		// The first action heard is the one compared; silence becomes the empty text that the
		// table uses for nothing.
		const std::string heard = window->interprets.empty() ? "" : window->interprets.front();
		EXPECT_EQ(heard, test.interpret);
		// The tool tells the viewer of every press, also of one on empty space.
		EXPECT_EQ(viewer->count("clicked"), 1);
	}
	viewer->setTool(nullptr);
}

TEST_F(ToolTest, DragModifiersComeFromThePoolOrFallBack)
{
	{
		// Takes the pool away for this block, so the getters give their built-in values and
		// registering a modifier fails. Leaving the block puts the pool back.
		GEditModifierPool::ScopedUninstall noPool;
		EXPECT_EQ(GSelectTool::getCopyModifier(), 2);
		EXPECT_EQ(GSelectTool::getSharedCopyModifier(), 3);
		EXPECT_EQ(GSelectTool::getConstraintModifier(), 4);
		EXPECT_FALSE(GSelectTool::registerModifier("Toggle", 4));
		EXPECT_FALSE(GSelectTool::isModifierPressed("Toggle"));
	}
	GEditModifierPool* pool = GEditModifierPool::instance();
	ASSERT_TRUE(pool);
	// The set may already have been registered in this process, so it is added only when missing.
	// For the same reason the checks compare with the set's own entries and not with 8, 9 and 1.
	if(!pool->find("Drag & Drop"))
		GSelectTool::registerDragModifiers(8, 9, 1);
	GEditModifiers* set = pool->find("Drag & Drop");
	ASSERT_TRUE(set);
	EXPECT_EQ(GSelectTool::getCopyModifier(), set->getModifiers("Copy"));
	EXPECT_EQ(GSelectTool::getConstraintModifier(), set->getModifiers("Constraint Direction"));

	EXPECT_TRUE(GSelectTool::registerModifier("Unused Entry", 0));
	EXPECT_TRUE(GSelectTool::registerModifier("Toggle Test", 6));
	// With no keys held, a plain comparison would find 0 equal to the entry's 0; such an entry
	// must still count as not pressed.
	UController::instance().setModifiers(0);
	EXPECT_FALSE(GSelectTool::isModifierPressed("Unused Entry")) << "an entry of 0 is never pressed";
	UController::instance().setModifiers(6);
	EXPECT_TRUE(GSelectTool::isModifierPressed("Toggle Test"));
	// 7 is 6 with one more bit, and the extra key is enough to refuse the match.
	UController::instance().setModifiers(7);
	EXPECT_FALSE(GSelectTool::isModifierPressed("Toggle Test")) << "exactly the entry's keys";
	UController::instance().setModifiers(0);

	// Unlike isModifierPressed, the callback tests for contained bits: 7 contains the copy keys 2
	// and 5 contains the constraint key 4, while 1 and 3 lack them.
	GDragModifierCallback callback(2, 3, 4);
	EXPECT_TRUE(callback.isCopy(2, nullptr));
	EXPECT_TRUE(callback.isCopy(7, nullptr));
	EXPECT_FALSE(callback.isCopy(1, nullptr));
	EXPECT_TRUE(callback.isConstrain(5));
	EXPECT_FALSE(callback.isConstrain(3));
	// Every number contains the bits of 0, so an entry of 0 needs its own test or it would count
	// as held all the time.
	GDragModifierCallback none(0, 0, 0);
	EXPECT_FALSE(none.isCopy(0, nullptr)) << "an unassigned entry is never held";
	EXPECT_FALSE(none.isConstrain(15));
}

TEST_F(ToolTest, TheViewerPassesPressesAndMovesToItsTool)
{
	auto line = owned(new GLineTool(nullptr));
	viewer->setTool(line);
	// The first point becomes Start and the last one End; the point between them does not appear
	// in the action.
	gesture({{20, 100}, {60, 110}, {90, 120}});
	ASSERT_EQ(viewer->actions.size(), 1u);
	EXPECT_EQ(viewer->actions[0], "Edit/LineManipulation Start=20,100 End=90,120");
	viewer->log.clear();

	auto size = owned(new GSizeTool(nullptr, 1));
	viewer->setTool(size);
	EXPECT_EQ(line->getOwner(), nullptr);
	// Keeps the next press from pairing with the gesture above as a double click.
	controller->advanceTime(2000);
	// The point is right of C, which ends at 150, and below the row, so no object is hit.
	post(Record::kMove, Point(170, 120), 0, 0);
	post(Record::kDown, Point(170, 120), 1, 0);
	post(Record::kUp, Point(170, 120), 1, 0);
	controller->processAll();
	EXPECT_EQ(viewer->count("track"), 0) << "the size tool makes nothing on empty space";

	auto draw = owned(new GDrawTool(nullptr));
	viewer->setTool(draw);
	// The viewer is 200 wide, so x 250 is outside it. Going out first makes the move to 40,60 an
	// entry, which is when the tool's wish for a cross-hair is looked at.
	post(Record::kMove, Point(250, 60), 0, 0);
	post(Record::kMove, Point(40, 60), 0, 0);
	controller->processAll();
	EXPECT_TRUE(viewer->hasCrossHair()) << "the draw tool wants the cross-hair when the mouse comes in";
	draw->setTemporaryCrossHair(true);
	// The same outside point now makes the mouse leave, and that drops the temporary cross-hair.
	post(Record::kMove, Point(250, 60), 0, 0);
	controller->processAll();
	EXPECT_FALSE(draw->hasTemporaryCrossHair()) << "cleared when the mouse leaves";
	viewer->setTool(nullptr);
}

} // namespace
} // namespace Quillmark
