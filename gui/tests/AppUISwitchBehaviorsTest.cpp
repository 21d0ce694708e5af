// The switches over a control's bound value, worked by a scripted mouse, the keyboard's focus
// action and the manual timers: what each one writes, when, inside which edit brackets, and
// which gestures change nothing.

#include "ControlWindowTestSupport.h"
#include "GadgetLayout.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/appui/controls/ImmediateSwitchBase.h"
#include "gui/appui/controls/MomentarySwitchBase.h"
#include "gui/appui/controls/OnOffHoldSwitch.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/controls/RepeatSwitch.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/IReceiver.h"
#include "gui/appui/core/Params.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Controls {
namespace SwitchBehaviorsTesting {

using namespace Behaviors;
using Log = std::vector<std::string>;

using ControlTesting::GadgetLayout;
using ControlTesting::PartRenderer;

// The value's listener: "B" and "E" for its edit brackets, "=v" for each committed edit, and
// the receiver of Option-clicks while it takes them.
class Recorder : public CmObject, public Receiver
{
public:
	SW_OBJECT_CLASS(Recorder, CmObject)
	CmObject* clone() const override { return nullptr; }
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IReceiver::iid && takesPresses)
		{
			addRef();
			*obj = static_cast<IReceiver*>(this);
			return ResultOk;
		}
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	void update(CmObject* changed, int32) override
	{
		if(auto* value = dynamic_cast<Binding::Value*>(changed))
			log.push_back("=" + std::to_string(value->getValue()));
	}
	int32 notify(FMessage* message) override
	{
		if(message && message->nameEquals("BeginEdit"))
			log.push_back("B");
		else if(message && message->nameEquals("EndEdit"))
			log.push_back("E");
		return 0;
	}
	int32 controlPressed(const IMessage&) override
	{
		++presses;
		return pressAnswer;
	}
	Log commits() const
	{
		Log made;
		for(const std::string& entry : log)
			if(entry[0] == '=')
				made.push_back(entry);
		return made;
	}

	Log log;
	bool takesPresses = false;
	int32 pressAnswer = 1;
	int32 presses = 0;
};

using MakeBehavior = std::function<BehaviorCommon*()>;

template <class Switch>
MakeBehavior make()
{
	return [] { return new Switch; };
}

// Window points: the control lies at (10, 10)..(110, 50) of its window, its gadget (the active
// part) at (10, 10)..(90, 30) of the control; "out" is on the control beside its gadget.
constexpr double kInX = 40, kInY = 30;
constexpr double kOutX = 105, kOutY = 45;

class SwitchBehaviorsTest : public HeadlessTesting::ControlWindowTest
{
protected:
	UI::Platform::Headless::Options options() override
	{
		UI::Platform::Headless::Options made = HeadlessTesting::testOptions();
		made.doubleClickTime = 500;
		return made;
	}
	void TearDown() override
	{
		if(value)
			value->setListener(nullptr, 0, false);
		ControlWindowTest::TearDown();
	}
	UniControl* open(const MakeBehavior& makeBehavior, int32 minimum, int32 maximum, int32 start)
	{
		closeWindow();
		if(value)
			value->setListener(nullptr, 0, false);
		recorder = owned(new Recorder);
		value = owned(new Binding::IntValue(minimum, maximum));
		value->setValue(start);
		value->setListener(static_cast<CmObject*>(recorder.get()), 0, false);
		value->setSendEditMessages(true);
		auto* control = new UniControl(value);
		control->setRect(Rect(10, 10, 110, 50), true);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
		control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(Renderers::kGadgetPart)));
		control->setPartRect(Renderers::kGadgetPart, Rect(10, 10, 90, 30));
		behavior = Core::ReferencePtr<BehaviorCommon>::adopt(makeBehavior());
		control->setBehavior(behavior);
		control->setStateDirect(kStateBuilding, false);
		return current = openInWindow(control, 200, 100);
	}
	void drag(double x, double y) { mouse(Record::kMove, x, y, 1); }
	void release(double x = kInX, double y = kInY, int16 modifiers = 0) { mouse(Record::kUp, x, y, 0, modifiers); }
	void click(int16 modifiers = 0)
	{
		UController::instance().setModifiers(modifiers);
		press(kInX, kInY, 1, modifiers);
		release(kInX, kInY, modifiers);
		UController::instance().setModifiers(0);
	}
	// Presses are offered to a receiver only by controls with custom params.
	void takePresses()
	{
		current->setCustomParams(Core::ReferencePtr<Custom::Params>::adopt(new Custom::Params("x")));
		recorder->takesPresses = true;
	}
	bool pressedLook() { return (current->getState() & kStatePressed) != 0; }

	IPtr<Recorder> recorder;
	IPtr<Binding::IntValue> value;
	Core::ReferencePtr<BehaviorCommon> behavior;
	UniControl* current = nullptr; // the window holds it
};

// What a release switch writes after one gesture; a release outside the control writes nothing.
TEST_F(SwitchBehaviorsTest, ReleaseSwitchesActOnAReleaseInside)
{
	enum Gesture
	{
		kClick,
		kOut,
		kOutAndBack
	};
	struct Case
	{
		const char* name;
		MakeBehavior behavior;
		int32 minimum, maximum, start;
		Gesture gesture;
		int32 expected;
		Log log;
	};
	const Case cases[] = {
	    {"toggle on", make<OnOffSwitch>(), 0, 1, 0, kClick, 1, {"B", "E", "B", "=1", "E"}},
	    {"toggle off", make<OnOffSwitch>(), 0, 1, 1, kClick, 0, {"B", "E", "B", "=0", "E"}},
	    {"between counts as off", make<OnOffSwitch>(), 0, 2, 1, kClick, 2, {"B", "E", "B", "=2", "E"}},
	    {"released outside", make<OnOffSwitch>(), 0, 1, 0, kOut, 0, {"B", "E"}},
	    {"out and back in", make<OnOffSwitch>(), 0, 1, 0, kOutAndBack, 1, {"B", "E", "B", "=1", "E"}},
	    {"on", make<OnSwitch>(), 0, 1, 0, kClick, 1, {"B", "E", "B", "=1", "E"}},
	    {"on when on", make<OnSwitch>(), 0, 1, 1, kClick, 1, {"B", "E"}},
	    {"off", make<OffSwitch>(), 0, 1, 1, kClick, 0, {"B", "E", "B", "=0", "E"}},
	    {"off when off", make<OffSwitch>(), 0, 1, 0, kClick, 0, {"B", "E"}},
	    {"push", make<PushSwitch>(), 0, 1, 0, kClick, 0, {"B", "E", "B", "=1", "E"}},
	    {"zone tab off", make<ZoneTabSwitch>(), 0, 3, 1, kClick, 3, {"B", "E", "B", "=3", "E"}},
	    {"zone tab on", make<ZoneTabSwitch>(), 0, 3, 3, kClick, 3, {"B", "E"}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		open(c.behavior, c.minimum, c.maximum, c.start);
		press(kInX, kInY);
		EXPECT_TRUE(pressedLook());
		if(c.gesture != kClick)
		{
			drag(kOutX, kOutY);
			EXPECT_FALSE(pressedLook());
		}
		if(c.gesture == kOutAndBack)
		{
			drag(kInX, kInY);
			EXPECT_TRUE(pressedLook());
		}
		if(c.gesture == kOut)
			release(kOutX, kOutY);
		else
			release();
		EXPECT_FALSE(pressedLook());
		EXPECT_EQ(value->getValue(), c.expected);
		EXPECT_EQ(recorder->log, c.log);
	}
}

TEST_F(SwitchBehaviorsTest, AnIncrementSwitchWrapsToTheMinimum)
{
	open(make<IncrementSwitch>(), 0, 3, 0);
	for(int32 i = 0; i < 5; i++)
		click();
	EXPECT_EQ(recorder->commits(), (Log{"=1", "=2", "=3", "=0", "=1"}));
}

// A command text takes the value's place, also when no such command exists.
TEST_F(SwitchBehaviorsTest, APushSwitchWithACommandLeavesTheValue)
{
	open(make<PushSwitch>(), 0, 1, 0);
	behavior->setCommand("Nowhere|Nothing");
	click();
	EXPECT_EQ(recorder->log, (Log{"B", "E"}));
}

// Option alone offers the release to the receiver, which takes it. The custom push switch does
// not offer it: its custom action makes the one offer, which a declining receiver sees once.
TEST_F(SwitchBehaviorsTest, AnOptionClickGoesToTheReceiver)
{
	for(const MakeBehavior& makeBehavior : {make<OnOffSwitch>(), make<PushSwitch>(), make<IncrementSwitch>()})
	{
		open(makeBehavior, 0, 1, 0);
		takePresses();
		click(2);
		EXPECT_EQ(recorder->presses, 1);
		EXPECT_EQ(recorder->log, (Log{"B", "E"}));
		click(0);
		EXPECT_EQ(recorder->commits().size(), 1u) << "a plain click is not offered";
	}
	open(make<PushSwitchCustom>(), 0, 1, 0);
	takePresses();
	recorder->pressAnswer = 0;
	click(2);
	EXPECT_EQ(recorder->presses, 1);
	EXPECT_EQ(value->getValue(), 0);
}

// Focus action 3 runs the switch's operation at once; the momentary, hold and repeat switches
// offer no focus action.
TEST_F(SwitchBehaviorsTest, TheKeyboardWorksTheSwitchAtOnce)
{
	struct Case
	{
		const char* name;
		MakeBehavior behavior;
		int32 start;
		Log commits;
	};
	const Case cases[] = {
	    {"toggle", make<OnOffSwitch>(), 0, {"=1"}},
	    {"increment", make<IncrementSwitch>(), 1, {"=0"}},
	    {"immediate on when on", make<OnSwitchImmediate>(), 1, {"=1"}},
	    {"immediate push", make<PushSwitchImmediate>(), 0, {"=1", "=0"}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		UniControl* made = open(c.behavior, 0, 1, c.start);
		EXPECT_EQ(behavior->getFocusActions(), (Structures::UInt32List{3}));
		EXPECT_EQ(behavior->performFocusAction(1, 0), 1);
		EXPECT_EQ(made->getBehavior()->performFocusAction(3, 0), 0);
		EXPECT_EQ(recorder->commits(), c.commits);
	}
	for(const MakeBehavior& makeBehavior : {make<OnOffSwitchMomentary>(), make<OnOffHoldSwitch>(), make<RepeatSwitch>()})
	{
		open(makeBehavior, 0, 1, 0);
		EXPECT_TRUE(behavior->getFocusActions().empty());
	}
}

// The immediate switches write right after the press, whatever follows, and also a value
// already at the target; the momentary one follows the button wherever it is let go.
TEST_F(SwitchBehaviorsTest, ImmediateAndMomentarySwitchesFollowTheButton)
{
	struct Case
	{
		const char* name;
		MakeBehavior behavior;
		int32 start;
		bool releaseOutside;
		int32 afterPress;
		bool pressedLook;
		Log log;
	};
	const Case cases[] = {
	    {"on when on", make<OnSwitchImmediate>(), 1, false, 1, false, {"B", "=1", "E"}},
	    {"always on", make<OnAlwaysSwitchImmediate>(), 0, false, 1, false, {"B", "=1", "E"}},
	    {"off", make<OffSwitchImmediate>(), 1, false, 0, false, {"B", "=0", "E"}},
	    {"toggle dragged away", make<OnOffSwitchImmediate>(), 0, true, 1, false, {"B", "=1", "E"}},
	    {"push released outside", make<PushSwitchImmediate>(), 0, true, 1, false, {"B", "=1", "E", "B", "=0", "E"}},
	    {"momentary released outside", make<OnOffSwitchMomentary>(), 0, true, 1, true, {"B", "=1", "E", "B", "=0", "E"}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		open(c.behavior, 0, 1, c.start);
		press(kInX, kInY);
		EXPECT_EQ(value->getValue(), c.afterPress);
		EXPECT_EQ(pressedLook(), c.pressedLook);
		if(c.releaseOutside)
		{
			drag(kOutX, kOutY);
			EXPECT_FALSE(pressedLook());
			release(kOutX, kOutY);
		}
		else
			release();
		EXPECT_EQ(recorder->log, c.log);
	}
}

// The receiver takes the Option-press of the immediate push switch; its release still switches off.
TEST_F(SwitchBehaviorsTest, AnImmediatePushSwitchAlwaysSwitchesOffAtTheRelease)
{
	open(make<PushSwitchImmediate>(), 0, 1, 1);
	takePresses();
	click(2);
	EXPECT_EQ(recorder->presses, 1);
	EXPECT_EQ(recorder->commits(), (Log{"=0"}));
}

// The three-valued hold switches and the latch switch, on a hold delay of 1000 ms.
TEST_F(SwitchBehaviorsTest, HoldSwitchesGiveALongPressItsOwnMeaning)
{
	enum Gesture
	{
		kClick,
		kHold,
		kOptionClick,
		kOutBeforeTheDelay
	};
	struct Case
	{
		const char* name;
		MakeBehavior behavior;
		int32 start;
		Gesture gesture;
		int32 duringPress; // after the press, before the delay
		int32 duringHold;  // after the delay, before the release
		int32 expected;
	};
	const Case cases[] = {
	    {"click on 0", make<OnOffHoldSwitch>(), 0, kClick, 0, 0, 1},
	    {"click on 1", make<OnOffHoldSwitch>(), 1, kClick, 1, 1, 0},
	    {"click on 2", make<OnOffHoldSwitch>(), 2, kClick, 2, 2, 2},
	    {"hold on 0", make<OnOffHoldSwitch>(), 0, kHold, 0, 2, 2},
	    {"hold on 1", make<OnOffHoldSwitch>(), 1, kHold, 1, 2, 2},
	    {"hold on 2", make<OnOffHoldSwitch>(), 2, kHold, 2, 0, 0},
	    {"option on 0", make<OnOffHoldSwitch>(), 0, kOptionClick, 2, 2, 2},
	    {"option on 2", make<OnOffHoldSwitch>(), 2, kOptionClick, 0, 0, 0},
	    {"out before the delay", make<OnOffHoldSwitch>(), 0, kOutBeforeTheDelay, 0, 0, 0},
	    {"immediate click", make<OnOffImmediateHoldSwitch>(), 0, kClick, 1, 1, 1},
	    {"immediate hold on 0", make<OnOffImmediateHoldSwitch>(), 0, kHold, 1, 2, 2},
	    {"immediate hold on 2", make<OnOffImmediateHoldSwitch>(), 2, kHold, 2, 0, 0},
	    {"immediate option", make<OnOffImmediateHoldSwitch>(), 0, kOptionClick, 2, 2, 2},
	    {"latch click", make<OnOffImmediateHoldLatchSwitch>(), 0, kClick, 1, 1, 1},
	    {"latch hold on 0", make<OnOffImmediateHoldLatchSwitch>(), 0, kHold, 1, 1, 0},
	    {"latch hold on 1", make<OnOffImmediateHoldLatchSwitch>(), 1, kHold, 0, 0, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The latch switch is two-valued.
		const bool latch = std::string(c.name).rfind("latch", 0) == 0;
		open(c.behavior, 0, latch ? 1 : 2, c.start);
		const int16 modifiers = c.gesture == kOptionClick ? 2 : 0;
		if(modifiers)
			UController::instance().setModifiers(modifiers);
		press(kInX, kInY, 1, modifiers);
		EXPECT_EQ(value->getValue(), c.duringPress);
		if(c.gesture == kOutBeforeTheDelay)
			drag(kOutX, kOutY);
		else if(c.gesture != kClick)
			timers.advance(1000);
		EXPECT_EQ(value->getValue(), c.duringHold);
		if(c.gesture == kOutBeforeTheDelay)
			release(kOutX, kOutY);
		else
			release(kInX, kInY, modifiers);
		UController::instance().setModifiers(0);
		timers.advance(2000);
		EXPECT_EQ(value->getValue(), c.expected);
		EXPECT_FALSE(behavior->isCapturing());
	}
}

// The pressed look that a drag gives the toggle-at-release hold switch ends with the touch,
// whether it ends before the hold delay or after a hold that elapsed outside.
TEST_F(SwitchBehaviorsTest, TheHoldSwitchLetsGoOfItsPressedLook)
{
	enum Path
	{
		kBeforeTheDelay,
		kHeldOutside,
		kHeldInside
	};
	for(const Path path : {kBeforeTheDelay, kHeldOutside, kHeldInside})
	{
		SCOPED_TRACE(int(path));
		open(make<OnOffHoldSwitch>(), 0, 2, 0);
		press(kInX, kInY);
		if(path == kHeldOutside)
		{
			drag(kOutX, kOutY);
			timers.advance(1000);
		}
		drag(kInX + 1, kInY);
		if(path != kHeldInside)
			EXPECT_TRUE(pressedLook());
		else
			timers.advance(1000);
		release();
		EXPECT_FALSE(pressedLook());
	}
}

// The hold steps write without a bracket of their own, inside none: the hold ends the press's
// gesture before it writes. The latch click toggles inside the press's bracket.
TEST_F(SwitchBehaviorsTest, HoldStepsWriteOutsideAnyBracket)
{
	open(make<OnOffHoldSwitch>(), 0, 2, 0);
	press(kInX, kInY);
	timers.advance(1000);
	release();
	EXPECT_EQ(recorder->log, (Log{"B", "E", "=2"}));
	open(make<OnOffImmediateHoldLatchSwitch>(), 0, 1, 0);
	click();
	EXPECT_EQ(recorder->log, (Log{"B", "=1", "E"}));
}

// With a double-click time of 500 ms: edits at the press and after 750 ms, then every 166 ms;
// the release sets the minimum back without a commit, after the press's gesture ended.
TEST_F(SwitchBehaviorsTest, TheRepeatSwitchRepeatsWhileHeld)
{
	open(make<RepeatSwitch>(), 0, 1, 0);
	press(kInX, kInY);
	auto count = [&] { return recorder->commits().size(); };
	EXPECT_EQ(count(), 1u);
	timers.advance(749);
	EXPECT_EQ(count(), 1u);
	timers.advance(1);
	EXPECT_EQ(count(), 2u);
	timers.advance(165);
	EXPECT_EQ(count(), 2u);
	timers.advance(1);
	EXPECT_EQ(count(), 3u);
	timers.advance(166 * 2);
	EXPECT_EQ(count(), 5u);
	drag(kOutX, kOutY);
	timers.advance(166);
	EXPECT_EQ(count(), 6u) << "the pointer position does not matter";
	release(kOutX, kOutY);
	timers.advance(2000);
	EXPECT_EQ(count(), 6u);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_EQ(recorder->log.back(), "E");

	// A short click: one edit, then the reset.
	open(make<RepeatSwitch>(), 0, 1, 1);
	click();
	EXPECT_EQ(recorder->log, (Log{"B", "=1", "E"}));
	EXPECT_EQ(value->getValue(), 0);
}

// Attaching leaves the value; a reset opens the neutral state, which sets the minimum.
TEST_F(SwitchBehaviorsTest, OnlyAResetOfTheRepeatSwitchResetsTheValue)
{
	open(make<RepeatSwitch>(), 0, 1, 1);
	EXPECT_EQ(value->getValue(), 1);
	behavior->resetState();
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_TRUE(recorder->commits().empty());
}

// An operation left to run after the control lost its value does nothing; the hold state that
// ends itself inside its own opening leaves the switch neutral, its old state released.
TEST_F(SwitchBehaviorsTest, OperationsTakeTheValueWhenTheyRun)
{
	UniControl* made = open(make<OnOffSwitch>(), 0, 1, 0);
	ControlAction action = behavior->getSwitchAction();
	made->setValue(nullptr);
	action(*made);
	EXPECT_TRUE(recorder->log.empty());
	for(auto* operation : {&pushValue, &switchValueOn, &switchValueOff, &toggleValue, &incrementValue, &decrementValue,
	                       &incrementValueWrapped, &toggleUnlessHeld, &toggleHeld})
		(*operation)(*made);
	EXPECT_TRUE(recorder->log.empty());

	made = open(make<OnOffHoldSwitch>(), 0, 2, 0);
	UController::instance().setModifiers(2);
	press(kInX, kInY, 1, 2);
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_FALSE(behavior->isCapturing()) << "neutral again during the press";
	EXPECT_NE(dynamic_cast<OnOffHoldSwitch::NeutralState*>(&behavior->getState()), nullptr);
	release(kInX, kInY, 2);
	EXPECT_EQ(value->getValue(), 2);
}

} // namespace SwitchBehaviorsTesting
} // namespace Quillmark::AppUI::Controls
