// The viewer base on the headless platform: its model, the tool change that replaces the
// selection, the order of a press with nested viewers, the cross-hair of nested viewers, the
// modifier keys, moves and resizes taking the mouse in and out, drops as "Edit" actions, the
// drop checks and auto-scrolling.

#include "gui/tests/ManipulatorTestSupport.h"

#include "base/CmString.h"
#include "gui/app/UDataConverter.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UDragPack.h"
#include "gui/edit/DefaultSelectionFactory.h"
#include "gui/edit/GEditController.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/edit/GLineManipulator.h"
#include "gui/edit/GSelectionList.h"
#include "gui/edit/GTool.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScrollView.h"

#include <gtest/gtest.h>

namespace Quillmark {
namespace {

using namespace ManipulatorTesting;

// Spells a point as "x,y", the form used by the expected log lines in these tests, such as "child
// 20,30".
std::string pointText(const Point& point)
{
	return ManipulatorTesting::text(point);
}

// ---- model ----

class CountedFactory : public ISelectionFactory
{
public:
	explicit CountedFactory(int32& deleted) : deleted(deleted) {}
	~CountedFactory() override { deleted++; }
	GSelection* createSelection() override { return new GSelectionList; }
	// Refers to a counter of the test. The destructor still writes to it, so the counter has to be
	// declared before whatever owns the factory.
	int32& deleted;
};

// Walks one model from untouched to used, then checks who owns the factory, and last a model whose
// options allow no selection. The order matters, since getSelection() makes the selection that the
// first checks need to be missing.
TEST(ViewerModelTest, TheSelectionIsMadeOnceAndTheFactoryIsTheModels)
{
	GViewerModel model;
	EXPECT_EQ(model.getOptions(), uint32(GViewerModel::kSelectionsAllowed));
	// Asking for the kind must not make a selection: 4 is the answer while there is none, and
	// hasSelection() still says no right after.
	EXPECT_EQ(model.getSelectionKind(), 4u) << "no selection yet";
	EXPECT_FALSE(model.hasSelection());
	GSelection* first = model.getSelection();
	ASSERT_TRUE(first);
	EXPECT_TRUE(first->isA("GSelectionList"));
	ISelectionFactory* installed = model.getSelectionFactory();
	EXPECT_NE(dynamic_cast<DefaultSelectionFactory*>(installed), nullptr);
	// Asking for the default factory again must not replace the installed one, as a replacement
	// would delete the factory that "installed" points to.
	model.useDefaultFactory();
	EXPECT_EQ(model.getSelectionFactory(), installed) << "installed once";
	EXPECT_EQ(model.getSelection(), first);
	EXPECT_EQ(model.getSelectionKind(), 1u);
	EXPECT_FALSE(model.hasSelectedItems());
	auto item = owned(new CmString("a"));
	first->add(item);
	EXPECT_TRUE(model.hasSelectedItems());
	// A selection made on request is the caller's.
	IPtr<GSelection> made = owned(model.createSelection());
	// createSelection() answers a new object and leaves the model's own selection where it was, so
	// the caller holds the reference and has to let it go.
	EXPECT_NE(made.get(), first);
	EXPECT_EQ(model.peekSelection(), first);

	// Counts factory deletions: the second setSelectionFactory() deletes the first factory (1),
	// and the end of the block deletes the second together with the model (2).
	int32 deleted = 0;
	IPtr<GSelection> kept;
	{
		GViewerModel owner;
		owner.setSelectionFactory(new CountedFactory(deleted));
		owner.setSelectionFactory(new CountedFactory(deleted));
		EXPECT_EQ(deleted, 1) << "a replaced factory is deleted";
		// This reference outlives the model, so the selection can still be asked about its
		// notifications after the model has gone.
		kept = owner.getSelection();
		EXPECT_TRUE(kept->isNotifying());
	}
	EXPECT_EQ(deleted, 2) << "the model deletes its factory";
	EXPECT_FALSE(kept->isNotifying()) << "the model silences its selection as it goes";

	// With no option set the model refuses selections altogether: both ways of getting one answer
	// null, and no default factory is installed on the way.
	GViewerModel closed;
	closed.setOptions(0);
	EXPECT_EQ(closed.getSelection(), nullptr);
	EXPECT_EQ(closed.createSelection(), nullptr);
	EXPECT_EQ(closed.getSelectionFactory(), nullptr);
}

// ---- the viewer ----

// A selection whose kind each case chooses.
class KindSelection : public GSelectionList
{
public:
	// The observer is handed on to the base, so changes of this selection reach the viewer and
	// appear in its log.
	KindSelection(ISelectionObserver* observer, uint32 kind) : GSelectionList(observer), kind(kind) {}
	uint32 getSelectionMode() const override { return kind; }
	uint32 kind;
};

// A tool that makes the manipulator the test gives and logs what it is told.
class ProbeTool : public GTool
{
public:
	explicit ProbeTool(std::vector<std::string>& log) : GTool(nullptr), log(log) {}
	// Logs the request before answering it, so a press is seen even when "make" is empty and the
	// answer is null. The point is in the coordinates of the viewer that asks.
	GManipulator* createManipulator(GViewer* viewer, const Point& where) override
	{
		log.push_back("create " + pointText(where));
		return make ? make(viewer, where) : nullptr;
	}
	void childManipulatorMade(GManipulator*) override { log.push_back("told of the child's"); }
	void finishManipulation(GManipulator*) override { log.push_back("tool finishes"); }
	// Writes "moved x,y mN" inside the viewer and "left x,y mN" outside, where N is the tool's
	// modifier sum at that moment. The tests rely on these first words to tell the two apart.
	void mouseMoved(const Point& where, bool inside) override
	{
		log.push_back(std::string(inside ? "moved " : "left ") + pointText(where) + " m" + std::to_string(getModifiers()));
	}
	const char16* getDefaultTitle() const override { return u"Probe"; }
	const char8* getName() const override { return "Probe"; }
	const char8* getIconName() const override { return "probe"; }

	std::vector<std::string>& log;
	std::function<GManipulator*(GViewer*, const Point&)> make;
};

// Answers with the manipulator the test gives, in place of the tool's.
class NestedViewer : public RectViewer
{
public:
	using RectViewer::RectViewer;
	// An empty "child" falls back to the search of the base class. A "child" that answers null is
	// different: it ends the search with no manipulator, which leaves the press to the tool.
	GManipulator* findChildManipulator(GTool* tool, const Point& point) override
	{
		log.push_back("child " + pointText(point));
		return child ? child(point) : RectViewer::findChildManipulator(tool, point);
	}
	// This and the next override only log. The pair frames the replacement of a selection, so
	// whatever is logged between them happened during the change.
	void selectionKindChanging(uint32 oldKind, uint32 newKind) override
	{
		log.push_back("kind changing " + std::to_string(oldKind) + ">" + std::to_string(newKind));
	}
	void selectionKindChanged(uint32 oldKind, uint32 newKind) override
	{
		log.push_back("kind changed " + std::to_string(oldKind) + ">" + std::to_string(newKind));
	}
	std::function<GManipulator*(const Point&)> child;
};

class Interpreter : public GInterpreter
{
public:
	explicit Interpreter(std::vector<std::string>& log) : log(log) {}
	// Answering true claims the gesture, so neither the viewer's own interpretation nor the tool's
	// finish follows.
	bool interpret(GManipulator*) override
	{
		log.push_back("interpreter");
		return true;
	}
	std::vector<std::string>& log;
};

// A unit and its edit controller that log into the given list.
class LoggingUnit : public GEditUnitController
{
public:
	// Takes the list of another object, so calls to the unit, the editor and a viewer can be
	// compared as one sequence.
	explicit LoggingUnit(std::vector<std::string>& log) : log(log) {}
	void manipulatorCreated(GManipulator*) override { log.push_back("unit told"); }
	std::vector<std::string>& log;
};

class LoggingEditor : public GEditController
{
public:
	explicit LoggingEditor(std::vector<std::string>& log) : log(log) {}
	// "begins" is true as the gesture starts and false as it ends, giving one "editor on" and one
	// "editor off" for each announced gesture.
	void manipulationChanged(bool begins) override { log.push_back(begins ? "editor on" : "editor off"); }
	std::vector<std::string>& log;
};

// Adds a logging tool to the manipulator fixture. The tool is not set on a viewer here: each test
// does that itself, often after nesting viewers or choosing the selection kinds.
class ViewerTest : public ManipulatorTest
{
protected:
	void SetUp() override
	{
		ManipulatorTest::SetUp();
		tool = owned(new ProbeTool(toolLog));
	}
	void TearDown() override
	{
		// Tests that let the viewer go set the pointer to null, and then there is nothing to take
		// the tool from. Otherwise the tool comes off before the base fixture takes the viewer
		// down.
		if(viewer)
			viewer->setTool(nullptr);
		ManipulatorTest::TearDown();
	}
	// A viewer nested in the test viewer, at (50, 40) of it.
	NestedViewer* nest(const Rect& frame = Rect(50, 40, 150, 120))
	{
		// The parent holds the nested viewer, and the pointer is good while the parent lives. With
		// the default frame the point (70, 70) of the test viewer is (20, 30) here.
		auto* inner = new NestedViewer(frame);
		viewer->addView(inner);
		return inner;
	}

	// What the tool heard besides mouse moves.
	std::vector<std::string> toolCalls() const
	{
		std::vector<std::string> calls;
		// rfind() from position 0 can match only at the very start, so this drops the lines
		// beginning with "moved " and keeps the "left " ones.
		for(const std::string& line : toolLog)
			if(line.rfind("moved ", 0) != 0)
				calls.push_back(line);
		return calls;
	}

	// Declared before the tool, which keeps a reference to it: members are destroyed in reverse
	// order, so the list outlasts the fixture's hold on the tool.
	std::vector<std::string> toolLog;
	IPtr<ProbeTool> tool;
};

TEST_F(ViewerTest, TheViewerMakesItsModelOnceThroughItsOwnOperations)
{
	struct CountingViewer : public GViewer
	{
		explicit CountingViewer(int32& deleted) : GViewer(Rect(0, 0, 10, 10)), deleted(deleted) {}
		GViewerModel* createModel() override
		{
			made++;
			return new GViewerModel;
		}
		// Runs once after createModel() and is the place for a viewer to give its model a factory
		// before the first selection is made.
		void initModel(GViewerModel* model) override
		{
			initialised++;
			model->setSelectionFactory(new CountedFactory(deleted));
		}
		int32& deleted;
		int32 made = 0, initialised = 0;
	};
	// Has to outlive the viewer, because the factory adds to it while the viewer is being
	// destroyed.
	int32 deleted = 0;
	auto counting = owned(new CountingViewer(deleted));
	EXPECT_EQ(counting->made, 0) << "made on first use";
	// The first call makes and initialises the model and the second finds it ready, so both
	// counters below stay at 1.
	EXPECT_TRUE(counting->getSelection());
	EXPECT_TRUE(counting->getSelection());
	EXPECT_EQ(counting->made, 1);
	EXPECT_EQ(counting->initialised, 1);
	counting.reset();
	EXPECT_EQ(deleted, 1) << "the model and its factory go with the viewer";
}

// A tool's selection modes are a bit mask and a selection's kind is one bit of it. Setting a tool
// whose mask lacks the bit swaps the selection for a new one from the factory, while a mask that
// has the bit changes nothing.
TEST_F(ViewerTest, AToolWithoutTheSelectionsKindReplacesTheSelection)
{
	auto* inner = nest();
	struct KindFactory : public ISelectionFactory
	{
		explicit KindFactory(GViewer& viewer) : viewer(viewer) {}
		// Reads "kind" at the moment of the call, so a test sets it before the tool change that
		// will ask for a new selection.
		GSelection* createSelection() override { return new KindSelection(&viewer, kind); }
		GViewer& viewer;
		uint32 kind = 2;
	};
	auto* factory = new KindFactory(*inner);
	inner->getModel()->setSelectionFactory(factory);
	GSelection* old = inner->getSelection();
	// Holds the old selection past its replacement. It can then be inspected, and the new one
	// cannot turn up at the same address, which would spoil the comparison below.
	IPtr<GSelection> keep(old);
	old->add(viewer->addObject(Rect(0, 0, 5, 5), "a"));
	factory->kind = 1;
	// Adding the item was logged as well, so the list starts afresh for the tool change.
	inner->log.clear();

	// The selection is of kind 2 and the mask is 1, with no bit in common (2 & 1 = 0), so the tool
	// change must replace it.
	tool->setSelectionModes(1);
	inner->setTool(tool);
	// The selection's own notices fall between the two kind calls: the viewer hears of the change
	// first, then the old selection is emptied, and the new kind is reported last.
	EXPECT_EQ(inner->log, (std::vector<std::string>{"kind changing 2>1", "will", "changed1", "kind changed 2>1"}));
	EXPECT_TRUE(old->isEmpty());
	EXPECT_TRUE(old->getFlags() & GSelection::kMarked);
	ASSERT_NE(inner->getSelection(), old);
	EXPECT_EQ(inner->getSelection()->getSelectionMode(), 1u);
	EXPECT_EQ(tool->getOwner(), inner);

	// A tool that takes kind 2 turns kind 1 into 2; one that takes the kind keeps the selection.
	inner->log.clear();
	factory->kind = 2;
	auto other = owned(new ProbeTool(toolLog));
	// The mask 2 | 4 is 6, and the present kind 1 is not in it, so the selection is replaced
	// again, this time by one of kind 2.
	other->setSelectionModes(2 | 4);
	inner->setTool(other);
	EXPECT_EQ(inner->log, (std::vector<std::string>{"kind changing 1>2", "will", "changed1", "kind changed 1>2"}));
	inner->log.clear();
	GSelection* current = inner->getSelection();
	// The present kind is 2 and the tool now takes it, so the selection stays the same object and
	// nothing is logged.
	tool->setSelectionModes(2);
	inner->setTool(tool);
	EXPECT_TRUE(inner->log.empty());
	EXPECT_EQ(inner->getSelection(), current);
	EXPECT_EQ(other->getOwner(), nullptr);
	// TearDown() takes the tool only from the test viewer, so a nested viewer gives its tool back
	// here.
	inner->setTool(nullptr);
}

TEST_F(ViewerTest, APressRunsTheOutermostNestedViewersManipulatorToItsEnd)
{
	// Two viewers nested in the test viewer, one inside the other: the outer one is asked.
	auto* outer = nest();
	// The press at (70, 70) is (20, 30) in the outer viewer and (10, 20) in this one. It lies on
	// both, so the empty log of this viewer shows that the outer one alone is asked.
	auto* deepest = new NestedViewer(Rect(10, 10, 60, 60));
	outer->addView(deepest);
	viewer->setTool(tool);
	// The press is the viewer's: its unit hears of it, and the edit controller of the gesture.
	auto unit = owned(new LoggingUnit(outer->log));
	auto editor = owned(new LoggingEditor(outer->log));
	unit->setEditController(editor);
	unit->addViewer(viewer);
	EXPECT_EQ(deepest->getUnitController(), unit.get()) << "the nest follows";
	struct Case
	{
		// Each case gives the manipulator an interpreter or not, and lets the nested viewer's own
		// interpretation succeed or fail ("performs"). The two logs then show who took the
		// gesture.
		const char* name;
		bool interpreter;
		bool performs;
		std::vector<std::string> outerLog;
		std::vector<std::string> toolLog;
	};
	// A finished gesture is offered to the interpreter, then to the viewer, then to the tool, and
	// stops at the first that takes it. With an interpreter "interpret" is missing, and only the
	// third case reaches "tool finishes". The editor hears the end before any of them.
	const Case cases[] = {
	    {"interpreter", true, true, {"child 20,30", "unit told", "editor on", "editor off", "interpreter", "finished"},
	     {"told of the child's"}},
	    {"viewer", false, true, {"child 20,30", "unit told", "editor on", "editor off", "interpret", "finished"},
	     {"told of the child's"}},
	    {"tool", false, false, {"child 20,30", "unit told", "editor on", "editor off", "interpret", "finished"},
	     {"told of the child's", "tool finishes"}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		outer->log.clear();
		deepest->log.clear();
		toolLog.clear();
		Interpreter interpreter(outer->log);
		outer->interprets = c.performs;
		// Captures the interpreter and the case by reference, both of which last for one turn of
		// the loop. The next turn, or the assignment after the loop, replaces the function before
		// another press can call it.
		outer->child = [&](const Point& point) {
			auto* manipulator = new GManipulator(outer, point, nullptr);
			if(c.interpreter)
				manipulator->setInterpreter(&interpreter);
			return manipulator;
		};
		gesture({{70, 70}});
		EXPECT_EQ(outer->log, c.outerLog);
		EXPECT_TRUE(deepest->log.empty()) << "only the outermost nested viewer is asked";
		EXPECT_EQ(toolCalls(), c.toolLog) << "the tool is told and makes nothing when a nested viewer answers";
	}
	// Without a nested manipulator the tool makes one for the viewer.
	outer->child = [](const Point&) { return nullptr; };
	// Used for points outside the nested frame: (10, 10) is left of and above its corner at (50,
	// 40), so the tool's manipulator works on the test viewer itself.
	tool->make = [](GViewer* on, const Point& where) { return new GManipulator(on, where, nullptr); };
	toolLog.clear();
	viewer->log.clear();
	gesture({{10, 10}});
	EXPECT_EQ(toolCalls(), (std::vector<std::string>{"create 10,10", "tool finishes"}));
	EXPECT_EQ(viewer->last("finished"), "finished");
	// Without its announce flag the gesture leaves the edit controller alone.
	outer->log.clear();
	tool->make = [](GViewer* on, const Point& where) {
		auto* quiet = new GManipulator(on, where, nullptr);
		// Clearing all flags also clears the one that announces the gesture. The unit is still
		// told of the manipulator, but "editor on" and "editor off" do not appear.
		quiet->setFlags(0);
		return quiet;
	};
	gesture({{10, 10}});
	// There is no "child" line either, because the press misses the nested viewer.
	EXPECT_EQ(outer->log, (std::vector<std::string>{"unit told"}));
	// The unit logs into a list inside the nested viewer, so the two part here while both still
	// exist.
	unit->removeViewer(viewer);
}

TEST_F(ViewerTest, AUnitGoneWithoutLettingItsViewerGoLeavesNothingToCall)
{
	std::vector<std::string> log;
	auto unit = owned(new LoggingUnit(log));
	// Set by hand: the unit does not list the viewer, so it cannot clear it as it goes.
	viewer->setUnitController(unit);
	EXPECT_EQ(viewer->getUnitController(), unit.get());
	// Drops the last reference. The viewer's link does not keep the unit alive, and it must read
	// as null from now on, not as the old address.
	unit.reset();
	EXPECT_EQ(viewer->getUnitController(), nullptr);
	// Focus, cross-hair and a press are the steps that would pass through a unit controller. Each
	// has to cope with there being none.
	viewer->setFocusEnabled(true);
	UDesktop::getInstance()->setDesktopFocusView(viewer);
	viewer->showCrossHair(viewer, Point(5, 5), nullptr, false, false, false, true);
	viewer->hideCrossHair(viewer, false);
	tool->make = [](GViewer* on, const Point& where) { return new GManipulator(on, where, nullptr); };
	viewer->setTool(tool);
	gesture({{10, 10}});
	EXPECT_TRUE(log.empty());
	// removeView() hands the parent's reference back, and "taken" adopts it, so the viewer lives
	// until the end of the test. The pointer is set to null at the end so that TearDown() leaves
	// it alone.
	IPtr<UView> taken = owned<UView>(viewer);
	host->removeView(viewer);
	viewer->setTool(nullptr);
	viewer = nullptr;
}

TEST_F(ViewerTest, AWindowClosedDuringThePressKeepsViewerToolAndTargetUntilItsEnd)
{
	// The press goes to the viewer through its tool; the gesture's target is a nested viewer.
	auto* inner = nest();
	viewer->setTool(tool);
	// The gesture starts in the test viewer, but its manipulator works on the nested one, so the
	// press has to keep both viewers, and not just the one it was sent to.
	tool->make = [inner](GViewer*, const Point& where) { return new GLineManipulator(inner, where); };
	// A weak reference tells whether the viewer still exists without keeping it, which a counted
	// reference could not do here.
	Core::ReferencePtr<Core::WeakAddressRef> viewerAlive =
	    Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(viewer->UView::address()));
	// The job drops the last references to the window, its viewers and (through the viewer)
	// the tool: only the press holds them until it ends.
	gesture({{5, 5}, {30, 30}, Step([this] {
		         viewer->setTool(nullptr);
		         tool.reset();
		         host->closeAndRelease();
		         host.reset();
	         }),
	         {40, 40}});
	EXPECT_FALSE(viewerAlive->isAlive()) << "let go once the press ended";
	// The tool's last reference went in the middle of the press, yet its log belongs to the
	// fixture and can still be read. It ends with the creation, as the gesture lost its window.
	EXPECT_EQ(toolCalls(), (std::vector<std::string>{"create 5,5"})) << "the void gesture is not finished";
	viewer = nullptr;
}

// Viewers in one unit share the cross-hair, and within a nest it belongs to the outermost viewer.
// The test takes the mouse in, over the nested viewer and out, and looks at all three viewers.
TEST_F(ViewerTest, OnlyTheOutermostViewerShowsTheCrossHair)
{
	auto* inner = nest();
	// Another viewer of the same unit mirrors the cross-hair.
	auto* other = new RectViewer(Rect(230, 30, 290, 180));
	host->addView(other);
	std::vector<std::string> unitLog;
	auto unit = owned(new LoggingUnit(unitLog));
	unit->addViewer(viewer);
	unit->addViewer(other);
	tool->setCrossHair(true);
	inner->setTool(tool);
	viewer->setTool(tool);
	controller->advanceTime(2000);
	// The first move is outside the viewer and the second inside it, so an entry takes place.
	// Entering is what shows the cross-hair.
	post(Record::kMove, Point(250, 250), 0, 0);
	post(Record::kMove, Point(10, 10), 0, 0);
	controller->processAll();
	EXPECT_TRUE(viewer->hasCrossHair()) << "the mouse came into the outer viewer";
	EXPECT_TRUE(other->hasCrossHair()) << "mirrored in the unit's other viewer";
	post(Record::kMove, Point(60, 60), 0, 0);
	post(Record::kMove, Point(70, 70), 0, 0);
	controller->processAll();
	EXPECT_FALSE(inner->hasCrossHair()) << "the nested viewer leaves the entry to the outer one";
	inner->showCrossHair(inner, Point(5, 5), nullptr, false, true, false, true);
	EXPECT_FALSE(inner->hasCrossHair()) << "a nested viewer never shows its own";
	// The inner viewer's tracking goes to the outermost one, in its coordinates.
	inner->trackCrossHair(Point(10, 10));
	Point where;
	ASSERT_TRUE(viewer->getCrossHairPosition(where));
	EXPECT_EQ(pointText(where), "60,50");
	EXPECT_FALSE(inner->getCrossHairPosition(where));

	toolLog.clear();
	post(Record::kMove, Point(20, 20), 0, 0);
	post(Record::kMove, Point(250, 10), 0, 0);
	controller->processAll();
	EXPECT_FALSE(viewer->hasCrossHair()) << "leaving hides it";
	EXPECT_FALSE(other->hasCrossHair()) << "in the other viewer too";
	// Stops the test here when nothing was logged, since back() on an empty vector is undefined.
	ASSERT_FALSE(toolLog.empty());
	EXPECT_EQ(toolLog.back().substr(0, 5), "left ");
	inner->setTool(nullptr);
	unit->removeViewer(viewer);
	unit->removeViewer(other);
}

// The viewer turns a change of the modifier keys into a mouse move at the present place, so the
// tool can react while the mouse rests. A key that changes nothing must not produce one.
TEST_F(ViewerTest, ModifierKeysBecomeAMouseMoveForTheOwnTool)
{
	viewer->setTool(tool);
	UDesktop::getInstance()->setActiveWindow(host);
	controller->advanceTime(2000);
	// Puts the mouse inside the viewer first, and the line this logs is cleared before the keys
	// are tried.
	post(Record::kMove, Point(30, 40), 0, 0);
	controller->processAll();
	toolLog.clear();
	struct KeyCase
	{
		uint8 key;
		bool down;
		int32 modifiers;
		bool moved;
	};
	// Shift counts 1, Option 2 and Command 4, and each case builds on the one before. Down gives
	// 1, 1 + 4 = 5 and 5 + 2 = 7, and Option again changes nothing. Shift up leaves 7 - 1 = 6, a
	// second release changes nothing, and the last key does not count.
	const KeyCase cases[] = {
	    {UKeyCode::kShiftKey, true, 1, true},    {UKeyCode::kCommandKey, true, 5, true},
	    {UKeyCode::kOptionKey, true, 7, true},   {UKeyCode::kOptionKey, true, 7, false},
	    {UKeyCode::kShiftKey, false, 6, true},   {UKeyCode::kShiftKey, false, 6, false},
	    {UKeyCode::kSuperKey, true, 6, false},
	};
	for(const KeyCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.key) + (c.down ? " down" : " up"));
		toolLog.clear();
		// The platform's modifier state follows the keys, as the mouse move reads it.
		UController::instance().setModifiers(uint32(c.modifiers));
		const UKeyCode key(0, c.key, 0);
		if(c.down)
			viewer->onKeyDown(key);
		else
			viewer->onKeyUp(key);
		EXPECT_EQ(tool->getModifiers(), c.modifiers);
		EXPECT_EQ(toolLog.size(), c.moved ? 1u : 0u);
	}
	// A key with a character is no modifier key.
	viewer->onKeyDown(UKeyCode(u'a', UKeyCode::kShiftKey, 0));
	// The sum stays 6. Had the key been taken as Shift it would have become 7.
	EXPECT_EQ(tool->getModifiers(), 6);
}

// The mouse stays at (150, 100) throughout and only the frame changes, so each entry and exit
// comes from the resize.
TEST_F(ViewerTest, AResizeTakesTheMouseOutAndBackIn)
{
	tool->setCrossHair(true);
	viewer->setTool(tool);
	UDesktop::getInstance()->setActiveWindow(host);
	controller->advanceTime(2000);
	post(Record::kMove, Point(250, 250), 0, 0);
	post(Record::kMove, Point(150, 100), 0, 0);
	controller->processAll();
	ASSERT_TRUE(viewer->hasCrossHair());
	// A resize that keeps the mouse inside shows the cross-hair again and records the place.
	viewer->setRect(Rect(20, 30, 230, 190), true);
	EXPECT_TRUE(viewer->hasCrossHair());
	// Gives the tool a modifier and a temporary cross-hair, so that the exit below has something
	// to clear.
	tool->setModifiers(4);
	tool->setTemporaryCrossHair(true);

	// The frame is now 100 by 80, too small to reach the mouse. Leaving also resets the tool's
	// modifiers and its temporary cross-hair.
	viewer->setRect(Rect(20, 30, 120, 110), true);
	EXPECT_FALSE(viewer->hasCrossHair()) << "the mouse is out now";
	EXPECT_EQ(tool->getModifiers(), 0);
	EXPECT_FALSE(tool->hasTemporaryCrossHair());

	viewer->setRect(Rect(20, 30, 220, 180), true);
	EXPECT_TRUE(viewer->hasCrossHair()) << "and in again";
}

// ---- drops ----

class ViewerDropTest : public ViewerTest
{
protected:
	// A drag from the viewer, pressed at the point of the viewer, carried to the other point and
	// dropped with the modifiers; answers the drop's answer.
	int32 dropWithin(const Point& from, const Point& to, int32 modifiers, int16 flags = 0, UView* source = nullptr)
	{
		Point start = from;
		viewer->localToScreen(start);
		// The mouse is placed before the pack is made, because the pack stands for a drag that
		// began at this point. Screen coordinates are needed here, while the drop steps below take
		// those of the window.
		controller->setMousePosition({double(start.x), double(start.y)});
		UDragPack pack(item, source ? source : viewer, flags);
		Point where = to;
		viewer->localToWindow(where);
		UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), host, where.x, where.y);
		// The second step holds the drag to its axis.
		UDragPack::dragOver(host, modifiers, false, where.x, where.y);
		UDragPack::dragOver(host, modifiers, false, where.x, where.y);
		// The answer is 2 for a copy, 1 for a move and 0 when nothing was done with the drop.
		return UDragPack::dragDropped(host, modifiers, where.x, where.y);
	}

	IPtr<CmString> item = owned(new CmString("dragged"));
};

TEST_F(ViewerDropTest, ADropInsideTheViewerBecomesAnEditAction)
{
	struct DropCase
	{
		const char* name;
		int32 modifiers;
		int16 flags;
		const char* action;
		int32 answer;
		int64 lightCopy;
	};
	// Shift 1, Option 2, Command 4; the default edit modifiers: copy Option, shared copy
	// Shift + Option, constraint Command.
	const DropCase cases[] = {
	    {"shared copy", 1 | 2, 0, "Edit/Duplicate", 2, 1},
	    {"copy", 2, 0, "Edit/Duplicate", 2, 0},
	    {"copy with the constraint", 2 | 4, 0, "Edit/Duplicate", 2, 0},
	    {"command alone", 4, 0, "Edit/Move", 1, 0},
	    {"no modifier", 0, 0, "Edit/Move", 1, 0},
	    {"shift alone", 1, 0, "Edit/Move", 1, 0},
	};
	for(const DropCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		viewer->actions.clear();
		IPtr<GAction> seen;
		std::string origin, destination;
		// The positions are on the action only while it is being handled, so they are read here.
		// The reference in "seen" keeps the action for the checks after the drop.
		viewer->onAction = [&](GAction* action) {
			seen = action;
			origin = pointText(*castTo<CmPoint>(action->getObject("Origin")));
			destination = pointText(*castTo<CmPoint>(action->getObject("Destination")));
			EXPECT_TRUE(castTo<CmPoint>(action->getObject("Pack Size")));
		};
		EXPECT_EQ(dropWithin(Point(30, 40), Point(80, 90), c.modifiers, c.flags), c.answer);
		ASSERT_EQ(viewer->actions.size(), 1u);
		EXPECT_EQ(viewer->actions[0], c.action);
		// An action without the attribute counts as 0, so one column covers both the plain and the
		// shared copy.
		EXPECT_EQ(seen->hasAttribute("LightCopy") ? seen->getInt("LightCopy") : 0, c.lightCopy);
		EXPECT_FALSE(seen->hasAttribute("Origin") || seen->hasAttribute("Destination") ||
		             seen->hasAttribute("Pack Size"))
		    << "the positions are taken out again";
	}
}

TEST_F(ViewerDropTest, UnhandledForeignAndConstrainedDrops)
{
	// Nobody handles the "Interpret": nothing, and no attribute stays behind.
	IPtr<GAction> seen;
	viewer->onAction = [&](GAction* action) { seen = action; };
	struct Refusing : public RectViewer
	{
		using RectViewer::RectViewer;
		// Goes straight to the GViewer handling and past that of RectViewer, so the "Interpret"
		// finds no taker. The action is held to be examined after the drop has failed.
		int32 notify(FMessage* message) override
		{
			if(message->nameEquals("Interpret"))
				if(auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute)))
					held = action;
			return GViewer::notify(message);
		}
		IPtr<GAction> held;
	};
	// Covers the area from (0, 0) to (200, 150), so the drop at (80, 90) lands on this viewer and
	// not on the one around it.
	auto* refusing = new Refusing(Rect(0, 0, 200, 150));
	viewer->addView(refusing);
	Point start(30, 40);
	refusing->localToScreen(start);
	controller->setMousePosition({double(start.x), double(start.y)});
	{
		UDragPack pack(item, refusing, 0);
		Point where(80, 90);
		refusing->localToWindow(where);
		UDragPack::dragEntered(new UDataConverter(pack.getData(), UDataConverter::kIncoming), host, where.x, where.y);
		UDragPack::dragOver(host, 0, false, where.x, where.y);
		EXPECT_EQ(UDragPack::dragDropped(host, 0, where.x, where.y), 0);
	}
	// Shows that the drop did get as far as asking, so the answer 0 comes from the refusal and not
	// from an earlier stop.
	ASSERT_TRUE(refusing->held);
	EXPECT_FALSE(refusing->held->hasAttribute("Origin") || refusing->held->hasAttribute("Destination"));
	IPtr<UView> gone = owned<UView>(refusing);
	viewer->removeView(refusing);

	// A drag from another view: the base drops nothing there.
	auto* other = new UView(Rect(250, 10, 290, 50), nullptr);
	host->addView(other);
	EXPECT_EQ(viewer->onDrop(nullptr), 0);
	{
		UDragPack pack(item, other, 0);
		// The pack's source is another view, so the viewer leaves it alone just as it does a null
		// pack, and no action is sent.
		EXPECT_EQ(viewer->onDrop(&pack), 0);
	}
	EXPECT_TRUE(viewer->actions.empty());

	// Held to the vertical: the destination keeps the origin's x.
	std::string origin, destination;
	viewer->onAction = [&](GAction* action) {
		origin = pointText(*castTo<CmPoint>(action->getObject("Origin")));
		destination = pointText(*castTo<CmPoint>(action->getObject("Destination")));
	};
	// The drag goes 50 to the right and 50 down. Held to the vertical, only the way down counts,
	// and the answer is still that of a move.
	EXPECT_EQ(dropWithin(Point(30, 40), Point(80, 90), 4, UDragPack::kConstrainToVertical | UDragPack::kConstrainAlways), 1);
	// Compares the text before the comma, which is the x. The next check makes sure that the y did
	// change.
	EXPECT_EQ(origin.substr(0, origin.find(',')), destination.substr(0, destination.find(',')));
	EXPECT_NE(origin, destination);
}

TEST_F(ViewerDropTest, AutoScrollGoesTwentyPixelsPastTheEdge)
{
	// The viewer as the client of a scroll view with room to scroll.
	struct PositionedViewer : public RectViewer
	{
		using RectViewer::RectViewer;
		// Puts the position under the test's control, including the case where there is none, so
		// no real drag is needed to reach the edge.
		bool getDragPosition(UDragPack*, Point& point) override
		{
			point = position;
			return known;
		}
		Point position;
		bool known = true;
	};
	// The client is 400 by 400 in a scroll view 100 by 100, which leaves room to scroll in both
	// directions from the starting value of 100.
	auto* client = new PositionedViewer(Rect(0, 0, 400, 400));
	auto* scroller = new UScrollView(Rect(10, 10, 110, 110), client, UScrollView::kHScroll | UScrollView::kVScroll, 0);
	host->addView(scroller);
	ASSERT_TRUE(scroller->getHScrollValue() && scroller->getVScrollValue());
	scroller->getHScrollValue()->setValue(100);
	scroller->getVScrollValue()->setValue(100);
	// Scroll changes may be waiting as deferred updates. They are carried out before the visible
	// part is read, since the expected values are worked out from it.
	UpdateHandler::instance()->triggerDeferredUpdates();
	const Rect visible = client->getVisibleClientRect();
	ASSERT_FALSE(visible.isEmpty());

	UDragPack pack(item, client, 0);
	client->position = Point(visible.left + 10, visible.top + 10);
	EXPECT_TRUE(client->autoScroll(&pack, true, true));
	EXPECT_EQ(scroller->getHScrollValue()->getValue(), 100) << "inside nothing moves";

	client->position = Point(visible.left - 5, visible.top + 10);
	EXPECT_TRUE(client->autoScroll(&pack, true, true));
	// The position is 5 left of the visible part and the scroll goes 20 further. From a left edge
	// of 100 that gives 100 - 5 - 20 = 75. The vertical value stays, as the point is inside in
	// that direction.
	EXPECT_EQ(scroller->getHScrollValue()->getValue(), visible.left - 5 - 20);
	EXPECT_EQ(scroller->getVScrollValue()->getValue(), 100);

	client->known = false;
	EXPECT_TRUE(client->autoScroll(&pack, true, true)) << "true without a position";
}

} // namespace
} // namespace Quillmark
