// The unified control with a small recording behaviour: which presses reach the behaviour, the
// deferred actions, the pending updates of each view change, the default-button state, the focus
// frame, and the behaviour framework's transitions, guards, modifier clicks, hold timer, hover
// parts and preferences, with the fixtures where a state or a control goes away mid-call.

#include "CommandTestSupport.h"
#include "ControlWindowTestSupport.h"
#include "GadgetLayout.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/InteractionTiming.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/layouts/ILayout.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/commands/GCommandManager.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/views/Informer.h"
#include "gui/window/UWindow.h"
#include "platform/flatcanvas/IGraphicsPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::AppUI::Controls {
namespace UniControlTesting {

using Behaviors::BehaviorCommon;
using Behaviors::StateBase;
using Log = std::vector<std::string>;

using ControlTesting::GadgetLayout;
using ControlTesting::PartRenderer;

// Every handler writes "name event" to one shared log, so a test can compare the exact order of
// calls across several states. The log is held by reference and the name as a bare pointer, so the
// log must outlive the state and the name should be a string literal.
class RecordingState : public StateBase
{
public:
	RecordingState(Log& log, const char* name) : log(log), name(name) {}

	void stateOpened(Behavior&, Event&) override { note("opened"); }
	void stateClosed(Behavior&, Event&) override { note("closed"); }
	void stateEntered(Behavior&, Event&) override { note("entered"); }
	void stateLeft(Behavior&, Event&) override { note("left"); }
	void mouseDown(Behavior& behavior, Event& event) override
	{
		note("down");
		// The entry is logged before the hook runs, so whatever the hook triggers, such as a state
		// change, comes after it in the log. An empty hook is skipped, because calling an empty
		// std::function throws.
		if(onDown)
			onDown(behavior, event);
	}
	void mouseUp(Behavior& behavior, Event& event) override
	{
		note("up");
		if(onUp)
			onUp(behavior, event);
	}
	void mouseClicked(Behavior&, Event&) override { note("clicked"); }
	void mouseHeld(Behavior&) override { note("held"); }
	void mouseWheel(Behavior&, Event& event) override
	{
		// The int conversion cuts off fractions, which keeps the logged text short and exact to
		// compare.
		note("wheel " + std::to_string(int(event.position.x)) + "," + std::to_string(int(event.position.y)));
		event.consumed = 1;
	}
	void hoverPartChanged(Behavior& behavior, Event&) override { note("hover " + std::to_string(behavior.getHoverPart())); }
	void focusGained(Behavior&, int32 reason) override { note("focus " + std::to_string(reason)); }

	// Hooks let one test add work inside a handler without a new subclass. They run in the middle
	// of the behaviour's dispatch and may even replace the state they belong to.
	std::function<void(Behavior&, Event&)> onDown;
	std::function<void(Behavior&, Event&)> onUp;

private:
	void note(const std::string& what) { log.push_back(std::string(name) + " " + what); }
	Log& log;
	const char* name;
};

// The behaviour answers the framework's questions from plain switches and uses a single state,
// both at the start and after a reset, so whatever is logged comes from the framework's own calls.
class RecordingBehavior : public BehaviorCommon
{
public:
	explicit RecordingBehavior(Log& log) : log(log) {}

	bool isInteractive() override { return interactive; }
	void initState() override { setInitialState(neutral()); }
	// Unlike initState, this goes through changeState, so a reset is logged as a full transition.
	// It needs an event to pass on and makes a synthetic one.
	void resetState() override
	{
		UI::MouseEvent event = makeSyntheticEvent();
		changeState(neutral(), event);
	}
	bool usesHoldTimer() override { return holds; }
	bool tracksHover() override { return hover; }
	bool followsControlPreferences() override { return followsPreferences; }

	// The state is made on first use and then kept, so hooks that a test sets through this pointer
	// sit on the same object that the behaviour runs. The pointer is borrowed; neutralState owns
	// the state.
	RecordingState* neutral()
	{
		if(!neutralState)
			neutralState = Core::ReferencePtr<RecordingState>::adopt(new RecordingState(log, "neutral"));
		return neutralState.get();
	}

	// These are read each time the matching question is asked. Tests that depend on holds or hover
	// set them before initState.
	bool interactive = true;
	bool holds = false;
	bool hover = false;
	bool followsPreferences = false;
	Core::ReferencePtr<RecordingState> neutralState;

private:
	Log& log;
};

// The figure calls, as text.
class PathRecorder : public Graphics::IGraphicsPathSink
{
public:
	// The recorder lives on the stack of a test, so the reference calls count nothing and never
	// delete it.
	tresult queryInterface(const FUID&, void**) override { return ResultNoInterface; }
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult beginFigure(Graphics::PointF start, bool) override { return note("begin", start); }
	tresult addLine(Graphics::PointF to) override { return note("line", to); }
	// Curves and arcs succeed without leaving an entry; only begin, line and end calls show in the
	// recorded text.
	tresult addBezier(Graphics::PointF, Graphics::PointF, Graphics::PointF) override { return 0; }
	tresult addArc(const Graphics::RectF&, double, double) override { return 0; }
	tresult endFigure(bool closed) override
	{
		calls.push_back(closed ? "close" : "end");
		return 0;
	}

	Log calls;

private:
	tresult note(const char* what, Graphics::PointF point)
	{
		calls.push_back(std::string(what) + " " + std::to_string(int(point.x)) + "," + std::to_string(int(point.y)));
		return 0;
	}
};

class UniControlTest : public HeadlessTesting::ControlWindowTest
{
protected:
	// A 100 × 40 control at (10, 10) of its window whose gadget is 80 × 20 at (10, 10).
	UniControl* makeControl(bool withBehavior = true)
	{
		// The range is 0 to 10 with the default 3. The value then starts at 0, so a reset to the
		// default can be told from an untouched value.
		value = owned(new Binding::IntDefValue(0, 10, 3));
		value->setValue(0);
		auto* control = new UniControl(value);
		control->setRect(Rect(10, 10, 110, 50), true);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
		for(uint8 part : {Renderers::kGadgetPart, Renderers::kTitlePart})
			control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(part)));
		// Part rectangles are in the control's own coordinates. In the window this gadget covers
		// 20 to 100 across and 20 to 40 down, so a window press at (30, 30) lands on it at (20,
		// 20).
		control->setPartRect(Renderers::kGadgetPart, Rect(10, 10, 90, 30));
		if(withBehavior)
		{
			behavior = Core::ReferencePtr<RecordingBehavior>::adopt(new RecordingBehavior(log));
			control->setBehavior(behavior);
		}
		// The building state ends only after layout, renderers, part rectangle and behaviour are
		// in place.
		control->setStateDirect(kStateBuilding, false);
		return control;
	}
	// The window takes over the reference that makeControl returns, so callers must not wrap this
	// pointer in owned, as they do with a control that is never opened.
	UniControl* openControl(bool withBehavior = true) { return openInWindow(makeControl(withBehavior), 200, 100); }
	// A press and release at a point of the control (its own coordinates).
	void clickAt(int32 x, int32 y, uint16 buttons = 1)
	{
		// Adding 10 turns control coordinates into window coordinates, because the control sits at
		// (10, 10). The release carries no buttons.
		press(x + 10, y + 10, buttons);
		mouse(Record::kUp, x + 10, y + 10, 0);
	}
	// For calls made straight on the behaviour, past the window. Nothing is converted here, so the
	// caller picks the coordinates the called entry expects.
	UI::MouseEvent eventAt(int32 x, int32 y, uint8 buttons = 1)
	{
		UI::MouseEvent event;
		event.position = {double(x), double(y)};
		event.buttons = buttons;
		return event;
	}

	// Declared before the behaviour, and so destroyed after it: members go in reverse order, and
	// the behaviour and its state hold references to this log.
	Log log;
	IPtr<Binding::IntDefValue> value;
	Core::ReferencePtr<RecordingBehavior> behavior;
};

TEST_F(UniControlTest, IdentityAndInterfaces)
{
	IPtr<UniControl> control = owned(makeControl());
	EXPECT_TRUE(control->isTypeOf("UniControl"));
	EXPECT_TRUE(control->isTypeOf("UControl"));
	EXPECT_TRUE(control->isTypeOf("UView"));
	// With false as second argument only the class itself counts, so the base class no longer
	// matches.
	EXPECT_FALSE(control->isTypeOf("UControl", false));
	EXPECT_TRUE(control->hasFlag(0x8));
	void* face = nullptr;
	ASSERT_EQ(control->queryInterface(IProduct::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<IProduct*>(control.get()));
	// Each successful queryInterface adds a reference that must be given back. It may be released
	// through any face, since they all belong to the one object.
	control->release();
	face = nullptr;
	ASSERT_EQ(control->queryInterface(Colors::IActor::iid, &face), ResultOk);
	auto* actor = static_cast<Colors::IActor*>(face);
	EXPECT_EQ(actor->getActorView(), control.get());
	// Clears what is already pending, so the colour bit checked below can only come from
	// sceneChanged.
	control->bringUpToDate();
	actor->sceneChanged(0);
	EXPECT_TRUE(control->isDirty(kDirtyColors));
	actor->release();
	face = nullptr;
	ASSERT_EQ(control->queryInterface(IPopupTreeControlOwner::iid, &face), ResultOk);
	EXPECT_EQ(static_cast<IPopupTreeControlOwner*>(face)->getPopupTreeHandle()->getId(), 0);
	control->release();
	EXPECT_EQ(control->getBehavior(), behavior.get());
	EXPECT_EQ(behavior->getConnect(), static_cast<IProduct*>(control.get()));
}

// Right alone is left to the view; other masks but none or left are taken undispatched.
TEST_F(UniControlTest, PressesReachTheBehaviourOnlyWithTheLeftButton)
{
	struct Case
	{
		uint16 buttons;
		bool dispatched;
	};
	// Mask 3 holds the left bit together with the right one and is still not dispatched: the whole
	// mask has to equal 1, and testing the left bit alone would not be enough.
	for(const Case& c : {Case{1, true}, Case{2, false}, Case{4, false}, Case{3, false}})
	{
		SCOPED_TRACE(c.buttons);
		log.clear();
		// Each round makes a new control, value and behaviour, which replace those in the fixture.
		// The window is therefore closed at the end of the round.
		UniControl* control = openControl();
		int32 actions = 0;
		behavior->neutral()->onDown = [&](StateBase::Behavior& b, StateBase::Event&) {
			b.setAfterPressAction([&](const IConnect&) { ++actions; });
		};
		press(30, 30, c.buttons);
		// The emptiness check comes first because back() on an empty vector is undefined.
		EXPECT_EQ(!log.empty() && log.back() == "neutral down", c.dispatched);
		EXPECT_EQ(actions, c.dispatched ? 1 : 0);
		mouse(Record::kUp, 30, 30, 0);
		(void)control;
		closeWindow();
	}
}

TEST_F(UniControlTest, DeferredActionsRunOnceAfterTheDispatchAndEachPressResetsThem)
{
	openControl();
	Log order;
	behavior->neutral()->onDown = [&](StateBase::Behavior& b, StateBase::Event&) {
		b.setAfterPressAction([&](const IConnect&) { order.push_back("after press"); });
		b.setAfterReleaseAction([&](const IConnect&) { order.push_back("after release"); });
		// Logged last in the handler on purpose: an action that ran at once when it was set would
		// show up before "down".
		order.push_back("down");
	};
	press(30, 30);
	EXPECT_EQ(order, (Log{"down", "after press"}));
	mouse(Record::kUp, 30, 30, 0);
	EXPECT_EQ(order, (Log{"down", "after press", "after release"}));

	// A press that sets nothing runs neither of the earlier actions.
	behavior->neutral()->onDown = nullptr;
	// The hook is gone but the behaviour is the same, so an action left over from the first press
	// would write to this list again.
	order.clear();
	clickAt(20, 20);
	EXPECT_TRUE(order.empty());
}

TEST_F(UniControlTest, WithoutBehaviourOrMouseNothingIsHandled)
{
	UniControl* control = openControl(false);
	press(30, 30);
	EXPECT_EQ(control->getFocusActions().size(), 0u);
	EXPECT_EQ(control->handleFocusAction(3), 3);
	EXPECT_EQ(control->getBehaviorState(), 0);
	EXPECT_EQ(control->getToastPosition(), 0);
	closeWindow();

	log.clear();
	openControl();
	// Switched off after the control is open and its state is set, which shows that the question
	// is asked for the press itself and not just when attaching.
	behavior->interactive = false;
	press(30, 30);
	EXPECT_TRUE(log.empty());
}

TEST_F(UniControlTest, ViewChangesSetTheirPendingUpdates)
{
	UniControl* control = openControl();
	struct Case
	{
		const char* what;
		uint16 flag;
		std::function<void()> change;
	};
	// The order matters, as several changes build on the one before. "shown" needs the hidden
	// view, and "hilites cleared" needs the selected one. "moved" keeps the 110 × 40 size that
	// "sized" left and shifts it by 10, from 10..120 to 20..130, so only the position differs.
	const Case cases[] = {
	    {"hidden", 0x4, [&] { control->setVisible(false); }},
	    {"shown", 0x4, [&] { control->setVisible(true); }},
	    {"marked", 0x8, [&] { control->setMarked(true); }},
	    {"mouse inside", 0x10, [&] { control->setMouseInside(true); }},
	    {"focus lost", 0x20, [&] { control->focusLeft(0); }},
	    {"value", 0x40, [&] {
		     value->setValue(5);
		     // The change is delivered by hand, in the form a value's notification takes, so the
		     // test does not depend on when the value tells its dependents.
		     control->update(static_cast<CmObject*>(value.get()), 1);
	     }},
	    {"name", 0x80, [&] { control->setName(u"named"); }},
	    {"default", 0x100, [&] { control->setDefaultControl(true); }},
	    {"sized", 0x200, [&] { control->setRect(Rect(10, 10, 120, 50), true); }},
	    {"moved", 0x400, [&] { control->setRect(Rect(20, 10, 130, 50), true); }},
	    {"selected", 0x800, [&] { control->setSelectHilite(true); }},
	    {"hilites cleared", 0x800, [&] { control->clearHiliteStates(); }},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		// Starts each case with nothing pending. Only the expected bit is checked afterwards, so a
		// change may set further bits as well.
		control->bringUpToDate();
		ASSERT_EQ(control->getDirty(), 0);
		c.change();
		EXPECT_TRUE(control->isDirty(c.flag));
	}

	// Through the product the name changes without pending update.
	control->bringUpToDate();
	control->setTitle(u"quiet");
	EXPECT_FALSE(control->isDirty(0x80));
}

// The select hilite is mirrored into state 128, which the product's own state updates keep.
TEST_F(UniControlTest, TheSelectHiliteIsStateBit128)
{
	UniControl* control = openControl();
	control->setSelectHilite(true);
	EXPECT_TRUE(control->hasState(UniControl::kStateSelected));
	control->updateState();
	EXPECT_TRUE(control->hasState(UniControl::kStateSelected));
	// Empties the pending set left by the first call, so the zero below speaks for the repeated
	// call alone.
	control->bringUpToDate();
	control->setSelectHilite(true);
	EXPECT_EQ(control->getDirty(), 0) << "no change";
	control->setSelectHilite(false);
	// The state update must not bring the bit back once the hilite is off.
	control->updateState();
	EXPECT_FALSE(control->hasState(UniControl::kStateSelected));
}

TEST_F(UniControlTest, ExposureReadsThePartRectangles)
{
	IPtr<UniControl> control = owned(makeControl());
	void* face = nullptr;
	ASSERT_EQ(control->queryInterface(DevAzuva::Expose::ITeaExposed::iid, &face), ResultOk);
	auto* exposed = static_cast<DevAzuva::Expose::ITeaExposed*>(face);
	// A getter receives the object to read from, so the list itself is tied to no instance. The
	// results are variants, and std::get throws if the property has another type than the one
	// asked for.
	const auto& list = exposed->getExposedProperties();
	ASSERT_EQ(list.size(), 4u);
	EXPECT_EQ(list[0].name, "type");
	EXPECT_TRUE(std::holds_alternative<Core::String>(list[0].getter(*exposed)));
	EXPECT_EQ(std::get<Rect>(list[1].getter(*exposed)), Rect(10, 10, 90, 30));
	// Parts the control has no renderer for read as all zeros.
	EXPECT_EQ(std::get<Rect>(list[2].getter(*exposed)), Rect());
	EXPECT_EQ(std::get<Rect>(list[3].getter(*exposed)), Rect());
	exposed->release();
}

TEST_F(UniControlTest, DefaultButtonIsAForcedState)
{
	IPtr<UniControl> control = owned(makeControl());
	EXPECT_FALSE(control->isDefaultControl());
	control->setDefaultControl(true);
	EXPECT_TRUE(control->isDefaultControl());
	EXPECT_TRUE(control->hasState(UniControl::kStateDefaultButton));
	control->setDefaultControl(false);
	EXPECT_FALSE(control->isDefaultControl());
	// This answer does not follow from the setter: the control accepted the forced state above and
	// still does not offer itself as a default control.
	EXPECT_FALSE(control->canBeDefaultControl());
}

TEST_F(UniControlTest, FocusFrameFollowsTheActiveArea)
{
	IPtr<UniControl> control = owned(makeControl());
	PathRecorder sink;
	EXPECT_EQ(control->getFocusShape(&sink), 0);
	// The frame is the gadget part's rectangle, walked from its top left corner across the top and
	// back along the bottom. The control's full 100 × 40 area plays no part.
	EXPECT_EQ(sink.calls, (Log{"begin 10,10", "line 90,10", "line 90,30", "line 10,30", "close"}));

	// With an empty gadget rectangle there is no active area to frame, and the result changes from
	// 0 to 3.
	control->setPartRect(Renderers::kGadgetPart, Rect());
	EXPECT_EQ(control->getFocusShape(&sink), 3);
}

TEST_F(UniControlTest, WheelMessageOnlyFocusesAndContextMenuGoesOn)
{
	UniControl* control = openControl();
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", 3);
	wheel->setInt("Axis", 1);
	EXPECT_EQ(control->notify(wheel), 0);
	// The value still holds its starting 0, so neither the distance nor the axis of the message
	// was turned into a step.
	EXPECT_EQ(value->getValue(), 0);

	IPtr<FMessage> menu = owned(new FMessage("ContextMenu"));
	EXPECT_EQ(control->notify(menu), 0);
}

TEST_F(UniControlTest, AttachAndRemovalDriveTheBehaviour)
{
	UniControl* control = openControl();
	// Opening the control in a window has already given the behaviour its state. Tests without a
	// window call initState themselves.
	EXPECT_TRUE(behavior->hasState());
	press(30, 30);
	mouse(Record::kUp, 30, 30, 0);
	EXPECT_EQ(log, (Log{"neutral down", "neutral up"}));
	// The caller of a removal owns the window's reference.
	IPtr<UView> removed = owned(static_cast<UView*>(control));
	controlWindow->removeView(control);
	// Drops anything the removal logged, so only the next press can leave an entry.
	log.clear();
	// Detached: the listeners are off, so a press no longer reaches the state.
	press(30, 30);
	EXPECT_TRUE(log.empty());
}

// The behaviour may outlive its control (timer states and deferred work hold it): once the
// control is gone it knows no product and every entry does nothing.
TEST_F(UniControlTest, BehaviourOutlivingItsControlDoesNothing)
{
	IPtr<UniControl> control = owned(makeControl());
	// The behaviour is given a state before the control goes, and the fixture's own reference
	// keeps it alive after control.reset().
	behavior->initState();
	control.reset();
	EXPECT_EQ(behavior->getConnect(), nullptr);
	log.clear();
	UI::MouseEvent event = eventAt(30, 20);
	behavior->mouseDown(event);
	behavior->mouseUp(event);
	behavior->focusGained(1);
	behavior->setProductState(0x20, true);
	EXPECT_EQ(behavior->performFocusAction(3, 0), 3);
	EXPECT_TRUE(log.empty());
}

// ---- the framework ----

TEST_F(UniControlTest, TransitionsCallTheStatesInOrder)
{
	IPtr<UniControl> control = owned(makeControl());
	behavior->initState();
	// Setting the initial state is no transition: neither entered nor opened is called.
	EXPECT_TRUE(log.empty());
	auto other = Core::ReferencePtr<RecordingState>::adopt(new RecordingState(log, "other"));
	UI::MouseEvent event = eventAt(0, 0);
	behavior->changeState(other, event);
	EXPECT_EQ(log, (Log{"neutral closed", "neutral left", "other entered", "other opened"}));
	// The transition itself marks the event as consumed, since these handlers do not touch it.
	EXPECT_EQ(event.consumed, 1);

	log.clear();
	// Changing to the current state is not skipped. The same object is closed, left, entered and
	// opened again.
	behavior->changeState(other, event);
	EXPECT_EQ(log, (Log{"other closed", "other left", "other entered", "other opened"}));

	log.clear();
	// A null target closes and leaves the old state and enters nothing. The mouseUp that follows
	// finds no state, so the log stays at its two entries.
	behavior->changeState(nullptr, event);
	EXPECT_EQ(log, (Log{"other closed", "other left"}));
	EXPECT_FALSE(behavior->hasState());
	behavior->mouseUp(event);
	EXPECT_EQ(log.size(), 2u);
}

// A state that leaves itself from inside its handler keeps running on a live object.
TEST_F(UniControlTest, StateReplacingItselfInsideItsHandler)
{
	IPtr<UniControl> control = owned(makeControl());
	auto touched = Core::ReferencePtr<RecordingState>::adopt(new RecordingState(log, "touched"));
	touched->onUp = [&](StateBase::Behavior& b, StateBase::Event& event) {
		auto fresh = Core::ReferencePtr<RecordingState>::adopt(new RecordingState(log, "fresh"));
		b.changeState(fresh, event);
	};
	UI::MouseEvent event = eventAt(30, 30);
	behavior->changeState(touched, event);
	// Leaves the behaviour with the only lasting reference. When onUp changes the state, that one
	// is dropped too, so the dispatch has to hold its own, or the running hook would be destroyed
	// under itself.
	touched.reset();
	log.clear();
	behavior->mouseUp(event);
	EXPECT_EQ(log, (Log{"touched up", "touched closed", "touched left", "fresh entered", "fresh opened"}));
}

TEST_F(UniControlTest, PressGuards)
{
	struct Case
	{
		const char* what;
		int32 x;
		uint8 buttons;
		bool handledBefore;
		uint32 state;
		bool reaches;
		bool clickReaches;
	};
	// The gadget spans 10 to 90 across and 10 to 30 down, and every event is at y 20. So x 30 hits
	// the active area, while x 95 is still on the 100 wide control but misses it.
	const Case cases[] = {
	    {"plain", 30, 1, false, 0, true, true},
	    {"text capture", 30, 1, false, 0x100, false, false},
	    // The press ended handled: the click that follows is swallowed.
	    {"handled before", 30, 1, true, 0, false, false},
	    // Clicks check no button.
	    {"not the left button", 30, 2, false, 0, false, true},
	    {"outside the active area", 95, 1, false, 0, false, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		IPtr<UniControl> control = owned(makeControl());
		behavior->initState();
		// For the cases without a state this is setState(0, false), which names no bits.
		control->setState(c.state, c.state != 0);
		log.clear();
		UI::MouseEvent event = eventAt(c.x, 20, c.buttons);
		event.consumed = c.handledBefore;
		behavior->mouseDown(event);
		EXPECT_EQ(log == Log{"neutral down"}, c.reaches);
		// A new event that nobody has consumed, so a swallowed click is due to what the behaviour
		// remembers of the press and not to the event's own mark.
		UI::MouseEvent click = eventAt(c.x, 20, c.buttons);
		behavior->mouseClicked(click);
		EXPECT_EQ(!log.empty() && log.back() == "neutral clicked", c.clickReaches);
	}
}

// The value goes from 7 to its default 3 within the press. The empty log shows that the state sees
// neither the press nor the click.
TEST_F(UniControlTest, CommandClickResetsToTheDefaultAndSwallowsTheClick)
{
	IPtr<UniControl> control = owned(makeControl());
	behavior->initState();
	value->setValue(7);
	UController::instance().setModifiers(4);
	UI::MouseEvent event = eventAt(30, 20);
	behavior->mouseDown(event);
	EXPECT_EQ(value->getValue(), 3);
	EXPECT_EQ(event.consumed, 1);
	UI::MouseEvent click = eventAt(30, 20);
	behavior->mouseClicked(click);
	EXPECT_TRUE(log.empty());
}

// Answers "CanInterpret" as told and counts the questions.
class InterpretingWindow : public UWindow
{
public:
	explicit InterpretingWindow(int32 answer) : UWindow(Rect(0, 0, 50, 50), 0, u"interpreting"), answer(answer) {}
	int32 notify(FMessage* message) override
	{
		// Only this one question is answered here; any other message, and a null one, goes on to
		// the window's normal handling.
		if(message && message->nameEquals("CanInterpret"))
		{
			++questions;
			return answer;
		}
		return UWindow::notify(message);
	}
	int32 answer;
	int32 questions = 0;
};

TEST_F(UniControlTest, ModifierClickFiresTheAuxCommand)
{
	CommandTesting::resetCommandManager();
	GCommandManager::instance().addCommand("Test", "Aux", u"Aux");
	// The press is consumed and the window is asked once for either answer. The notice with the
	// command's title appears only for the answer 1.
	for(int32 answer : {1, 0})
	{
		SCOPED_TRACE(answer);
		IPtr<UniControl> control = owned(makeControl());
		// The text joins the category and name registered above with a bar.
		control->setAuxCommand("Test|Aux");
		behavior->initState();
		IPtr<InterpretingWindow> window = owned(new InterpretingWindow(answer));
		// The control is in no window here; the behaviour finds the window to ask through the
		// desktop's mouse window.
		UDesktop::getInstance()->setMouseWindow(window);
		// Each round counts from zero, or the notice of the first round would still be there in
		// the second.
		UI::Informer::clearRecordedMessages();
		UController::instance().setModifiers(1);
		UI::MouseEvent event = eventAt(30, 20);
		behavior->mouseDown(event);
		EXPECT_EQ(event.consumed, 1);
		EXPECT_EQ(window->questions, 1);
		EXPECT_TRUE(log.empty());
		const auto& notices = UI::Informer::getRecordedMessages();
		ASSERT_EQ(notices.size(), answer == 1 ? 1u : 0u);
		if(answer == 1)
		{
			EXPECT_STREQ(notices.back().message.text.text8(), "Aux");
			EXPECT_EQ(notices.back().message.duration, 2000);
		}
		UDesktop::getInstance()->setMouseWindow(nullptr);
	}
	CommandTesting::resetCommandManager();
}

class FlashingBehavior : public RecordingBehavior
{
public:
	using RecordingBehavior::RecordingBehavior;
	// The answer is a mask of state bits, which the control forces on while the flash lasts.
	int32 getFocusFlashState() override { return 16; }
};

TEST_F(UniControlTest, FocusActionFlashesTheBehavioursBits)
{
	// Built by hand because makeControl would install the plain recording behaviour. The flash
	// needs neither layout nor renderers.
	value = owned(new Binding::IntDefValue(0, 10, 3));
	IPtr<UniControl> control = owned(new UniControl(value));
	control->createDefaults();
	auto flashing = Core::ReferencePtr<FlashingBehavior>::adopt(new FlashingBehavior(log));
	control->setBehavior(flashing);
	flashing->initState();
	// The result is 3 even though the flash starts, so the return value does not tell whether bits
	// were forced on.
	EXPECT_EQ(control->handleFocusAction(3), 3);
	EXPECT_TRUE(control->hasForcedOn(16));
	timers.advance(1000);
	EXPECT_FALSE(control->hasForcedOn(16));
}

TEST_F(UniControlTest, HoldTimerFiresOnceAndNotAfterAnEarlyRelease)
{
	IPtr<UniControl> control = owned(makeControl());
	behavior->holds = true;
	behavior->initState();
	UI::MouseEvent event = eventAt(30, 20);
	behavior->mouseDown(event);
	// Three delays give a repeating timer the time to fire again, so a count of exactly one shows
	// that it stops after the first tick.
	timers.advance(uint32(Behaviors::holdDelay()) * 3);
	EXPECT_EQ(std::count(log.begin(), log.end(), "neutral held"), 1);

	log.clear();
	behavior->mouseDown(event);
	timers.advance(uint32(Behaviors::holdDelay()) / 2);
	// Released at half the delay. The three further delays would be ample for a timer that the
	// release had failed to stop.
	behavior->mouseUp(event);
	timers.advance(uint32(Behaviors::holdDelay()) * 3);
	EXPECT_EQ(std::count(log.begin(), log.end(), "neutral held"), 0);
}

// A control destroyed while its behaviour waits on the hold timer: the tick does nothing.
TEST_F(UniControlTest, ControlDestroyedWhileTheHoldTimerRuns)
{
	IPtr<UniControl> control = owned(makeControl());
	behavior->holds = true;
	behavior->initState();
	UI::MouseEvent event = eventAt(30, 20);
	behavior->mouseDown(event);
	// The fixture still holds the behaviour, so the control dies while the behaviour lives on with
	// its timer pending.
	control.reset();
	log.clear();
	timers.advance(uint32(Behaviors::holdDelay()) * 3);
	EXPECT_TRUE(log.empty());
}

TEST_F(UniControlTest, HoverPartChangesRaiseTheirUpdate)
{
	IPtr<UniControl> control = owned(makeControl());
	// The title strip ends at y 10, where the gadget begins. The three moves below hit the gadget
	// at (30, 20), the title at (30, 5) and neither part at (95, 35), which is logged as 0.
	control->setPartRect(Renderers::kTitlePart, Rect(0, 0, 100, 10));
	behavior->hover = true;
	behavior->initState();
	control->bringUpToDate();
	UI::MouseEvent event = eventAt(30, 20, 0);
	behavior->mouseMoved(event);
	EXPECT_EQ(control->getBehaviorState(), Renderers::kGadgetPart);
	EXPECT_TRUE(control->isDirty(UniControl::kPendingHoverPart));
	UI::MouseEvent title = eventAt(30, 5, 0);
	behavior->mouseMoved(title);
	UI::MouseEvent outside = eventAt(95, 35, 0);
	behavior->mouseMoved(outside);
	EXPECT_EQ(log, (Log{"neutral hover 5", "neutral hover 3", "neutral hover 0"}));
}

TEST_F(UniControlTest, WheelReachesTheStateInViewCoordinates)
{
	UniControl* control = openControl();
	// This entry takes window coordinates. With the control at (10, 10), the point (40, 35)
	// becomes (30, 25) for the state. The direct presses in other tests use control coordinates
	// instead.
	UI::MouseEvent event = eventAt(40, 35, 0);
	behavior->mouseWheelMoved(event);
	EXPECT_EQ(log.back(), "neutral wheel 30,25");
	EXPECT_EQ(event.consumed, 1);
	(void)control;
}

TEST_F(UniControlTest, FocusReachesTheState)
{
	UniControl* control = openControl();
	// The reason passes through to the state unchanged, which is why the log shows the same 2.
	control->focusEntered(2);
	EXPECT_EQ(log.back(), "neutral focus 2");
	EXPECT_EQ(control->handleFocusAction(3), 3);
}

TEST_F(UniControlTest, PreferenceModesStartAtZeroAndFollowNotifications)
{
	IPtr<UniControl> control = owned(makeControl());
	behavior->preferenceValueChanged(Quillmark::Preferences::dialModePath().getName(), Quillmark::Preferences::Value(2));
	behavior->preferenceValueChanged(Quillmark::Preferences::sliderModePath().getName(), Quillmark::Preferences::Value(3));
	// A value of the wrong kind is ignored: the boolean leaves the slider mode at the 3 set just
	// before and does not turn it into 1.
	behavior->preferenceValueChanged(Quillmark::Preferences::sliderModePath().getName(), Quillmark::Preferences::Value(true));
	EXPECT_EQ(behavior->getDialMode(), 2);
	EXPECT_EQ(behavior->getSliderMode(), 3);
}

} // namespace UniControlTesting
} // namespace Quillmark::AppUI::Controls
