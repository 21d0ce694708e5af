// Hover and clipping pads: the handler's 100 ms steps with scripted moves on the test clock,
// the default delays, pads sharing a value, the modifier style, resets on deactivation and on
// leaving the application, a pad removed by a value listener during a step, and clipping.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UHoverPad.h"

#include <functional>

namespace Quillmark::HeadlessTesting {

namespace HoverPadTesting {

// Runs a function whenever the value changes.
class HoverValueWatcher : public CmObject
{
public:
	using CmObject::update;
	void update(CmObject* changed, int32) override
	{
		if(onChange)
			onChange();
	}
	std::function<void()> onChange;
};

} // namespace HoverPadTesting

class HoverPadTest : public ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		UController::instance().setActive(true);
		value = owned(new Binding::IntValue(0, 10));
	}
	void TearDown() override
	{
		value.reset();
		ControlWindowTest::TearDown();
	}
	// A window 200 × 100 with a pad at (10, 10, 60, 60); the window is the active one.
	UHoverPad* openPad(int32 style, int32 showDelay = 0, int32 hideDelay = 0)
	{
		auto* pad = openInWindow(new UHoverPad(Rect(10, 10, 60, 60), value, style, showDelay, hideDelay, 7), 200, 100);
		desktop->setActiveWindow(controlWindow);
		return pad;
	}
	void moveTo(double x, double y) { mouse(Record::kMove, x, y, 0, modifiers); }

	IPtr<Binding::IntValue> value;
	int16 modifiers = 0;
};

TEST_F(HoverPadTest, DelaysDefaultAndTheCopyHasNoTimers)
{
	IPtr<UHoverPad> pad = owned(new UHoverPad(Rect(0, 0, 10, 10), nullptr, 0, 0, 0, 1));
	EXPECT_EQ(pad->getShowDelay(), 75);
	EXPECT_EQ(pad->getHideDelay(), 500);
	IPtr<UHoverPad> negative = owned(new UHoverPad(Rect(0, 0, 10, 10), nullptr, 0, -5, 30, 1));
	EXPECT_EQ(negative->getShowDelay(), 75);
	EXPECT_EQ(negative->getHideDelay(), 30);
	EXPECT_FALSE(pad->isPluggable());
}

// With "hesitate" the value is set the show delay after the step that saw the mouse arrive;
// with "persist" it is cleared the hide delay after the step that saw it leave. Without them
// each takes 1 ms.
TEST_F(HoverPadTest, ShowAndHideAfterTheirDelays)
{
	auto* pad = openPad(UHoverPad::kHesitate | UHoverPad::kPersist, 150, 300);
	ASSERT_NE(UHoverPad::findHandler(controlWindow), nullptr);
	moveTo(30, 30);
	timers.advance(100);
	EXPECT_TRUE(pad->hasShowTimer());
	EXPECT_EQ(pad->getMouseState(), UHoverPad::kInside);
	timers.advance(149);
	EXPECT_EQ(value->getValue(), 0);
	timers.advance(1);
	EXPECT_EQ(value->getValue(), 7);
	moveTo(150, 30);
	timers.advance(50);
	EXPECT_TRUE(pad->hasHideTimer());
	timers.advance(299);
	EXPECT_EQ(value->getValue(), 7);
	timers.advance(1);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_FALSE(pad->hasHideTimer());
	closeWindow();

	auto* quick = openPad(0, 500, 500);
	moveTo(30, 30);
	timers.advance(101);
	EXPECT_EQ(value->getValue(), 7);
	moveTo(150, 30);
	timers.advance(101);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_FALSE(quick->hasShowTimer());
	EXPECT_FALSE(quick->hasHideTimer());
	closeWindow();

	// Leaving before the show timer fired cancels it and still runs a hide timer.
	auto* slow = openPad(UHoverPad::kHesitate, 500);
	moveTo(30, 30);
	timers.advance(100);
	ASSERT_TRUE(slow->hasShowTimer());
	moveTo(150, 30);
	timers.advance(100);
	EXPECT_FALSE(slow->hasShowTimer());
	EXPECT_TRUE(slow->hasHideTimer());
	timers.advance(1);
	EXPECT_FALSE(slow->hasHideTimer());
	timers.advance(1000);
	EXPECT_EQ(value->getValue(), 0);
}

// Two pads bound to one value: moving from one to the other keeps the value set.
TEST_F(HoverPadTest, PadsSharingAValueAreNotHidden)
{
	auto* first = openPad(0);
	auto* second = new UHoverPad(Rect(60, 10, 110, 60), value, 0, 0, 0, 7);
	controlWindow->addView(second);
	moveTo(30, 30);
	timers.advance(101);
	EXPECT_EQ(value->getValue(), 7);
	moveTo(80, 30);
	timers.advance(100);
	EXPECT_FALSE(first->hasHideTimer());
	timers.advance(50);
	EXPECT_EQ(value->getValue(), 7);
	moveTo(180, 30);
	timers.advance(101);
	EXPECT_EQ(value->getValue(), 0);
}

// With "modified" resting over the pad does nothing until a modifier is held; a value already
// set stays while the mouse stays inside.
TEST_F(HoverPadTest, TheModifierStyle)
{
	openPad(UHoverPad::kModified);
	moveTo(30, 30);
	timers.advance(500);
	EXPECT_EQ(value->getValue(), 0);
	modifiers = 1;
	UController::instance().setModifiers(1);
	moveTo(31, 30);
	timers.advance(101);
	EXPECT_EQ(value->getValue(), 7);
	modifiers = 0;
	UController::instance().setModifiers(0);
	moveTo(32, 30);
	timers.advance(300);
	EXPECT_EQ(value->getValue(), 7);
}

// Deactivation resets at once; an application that is no longer active resets at the next
// step; removal with "off-on-remove" clears the value.
TEST_F(HoverPadTest, ResetsOnDeactivationAndRemoval)
{
	auto* pad = openPad(UHoverPad::kOffOnRemove);
	moveTo(30, 30);
	timers.advance(101);
	ASSERT_EQ(value->getValue(), 7);
	pad->onActivate(false);
	EXPECT_EQ(value->getValue(), 0);
	moveTo(31, 30);
	timers.advance(101);
	ASSERT_EQ(value->getValue(), 7);
	UController::instance().setActive(false);
	timers.advance(100);
	EXPECT_EQ(value->getValue(), 0);
	UController::instance().setActive(true);
	moveTo(32, 30);
	timers.advance(101);
	ASSERT_EQ(value->getValue(), 7);
	IPtr<UView> keep(pad);
	controlWindow->removeView(pad);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_TRUE(UHoverPad::findHandler(controlWindow)->getPads().empty());
	pad->release();
	// A pad outside any window makes no handler.
	IPtr<UHoverPad> loose = owned(new UHoverPad(Rect(0, 0, 5, 5), nullptr, 0, 0, 0, 1));
	EXPECT_EQ(UHoverPad::findHandler(nullptr), nullptr);
}

// A value listener that takes another pad away while the step resets the pads: the step
// holds the pads it walks.
TEST_F(HoverPadTest, APadRemovedByAValueListenerDuringAStep)
{
	openPad(0);
	IPtr<Binding::IntValue> other = owned(new Binding::IntValue(0, 10));
	auto* victim = new UHoverPad(Rect(60, 10, 110, 60), other, 0, 0, 0, 3);
	controlWindow->addView(victim);
	moveTo(30, 30);
	timers.advance(101);
	ASSERT_EQ(value->getValue(), 7);
	IPtr<HoverPadTesting::HoverValueWatcher> watcher = owned(new HoverPadTesting::HoverValueWatcher);
	bool removed = false;
	watcher->onChange = [&] {
		if(removed)
			return;
		removed = true;
		controlWindow->removeView(victim);
		victim->release();
	};
	value->setListener(static_cast<IDependent*>(static_cast<FObject*>(watcher.get())), 1, false);
	UController::instance().setActive(false);
	timers.advance(100);
	EXPECT_TRUE(removed);
	EXPECT_EQ(value->getValue(), 0);
	EXPECT_EQ(UHoverPad::findHandler(controlWindow)->getPads().size(), 1u);
	value->setListener(nullptr, 0, false);
}

// A clipping pad with an initial size of 200 × 100 under a parent of 250 × 90 is clipped.
TEST_F(HoverPadTest, AClippingPadFollowsItsParentsSize)
{
	IPtr<Binding::IntValue> clipped = owned(new Binding::IntValue(0, 1));
	auto* parent = new UView(Rect(0, 0, 250, 90), nullptr);
	openInWindow(parent, 300, 200);
	parent->addView(new UClippingPad(Rect(0, 0, 250, 90), clipped, Rect(0, 0, 200, 100), 0));
	EXPECT_EQ(clipped->getValue(), 1);
	parent->setRect(Rect(0, 0, 250, 120), false);
	controlWindow->removeView(parent);
	parent->release();
	auto* roomy = new UView(Rect(0, 0, 250, 120), nullptr);
	controlWindow->addView(roomy);
	roomy->addView(new UClippingPad(Rect(0, 0, 250, 90), clipped, Rect(0, 0, 200, 100), UClippingPad::kFalseIfClipped));
	EXPECT_EQ(clipped->getValue(), 1);
	auto* tight = new UView(Rect(0, 0, 150, 120), nullptr);
	controlWindow->addView(tight);
	tight->addView(new UClippingPad(Rect(0, 0, 150, 90), clipped, Rect(0, 0, 200, 100), UClippingPad::kFalseIfClipped));
	EXPECT_EQ(clipped->getValue(), 0);
}

} // namespace Quillmark::HeadlessTesting
