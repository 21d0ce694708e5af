// Icon, blink and custom switches and the transparent button: the icon chosen by the value,
// blink phases on the test clock with their start and stop rules and bad rates, copies of a
// blink switch, the custom draw callback's pressed flag and the transparent button's pixels.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/controls/UBlinkSwitch.h"
#include "gui/controls/UCustomSwitch.h"
#include "gui/controls/UIconSwitch.h"
#include "gui/controls/UTransparentButton.h"
#include "gui/view/UScheme.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace IconSwitchTesting {

// Makes a bitmap at scale 1.0, so its size is in pixels, filled with one ARGB colour that pixel
// checks can look for. The caller gets the owning reference.
IPtr<UBitmap> filled(int32 width, int32 height, uint32 colour)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(width, height, 1.0));
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap.get()));
	device->setBrush(GTK::Brush(GTK::Color(colour)));
	device->fillRect(Rect(0, 0, width, height));
	return bitmap;
}

// The draw callback is a plain function without a context argument, so its log has to be static.
// It lasts beyond a single test and must be cleared before use.
struct CustomDrawLog
{
	static std::vector<bool>& pressed()
	{
		static std::vector<bool> log;
		return log;
	}
	static void draw(GTK::PortDevice&, const Rect&, bool isPressed, Binding::Value*) { pressed().push_back(isPressed); }
};

} // namespace IconSwitchTesting

using namespace IconSwitchTesting;

class IconSwitchTest : public ControlWindowTest
{
protected:
	void openWith(UView* view) { openInWindow(view, 200, 100); }
	// The idle turn at a time of the test clock.
	void idleAt(uint64 time)
	{
		// The time must not lie before the clock's present one: the unsigned difference would wrap
		// to a huge step.
		timers.advance(uint32(time - timers.now));
		UController::instance().sendIdle();
	}
};

TEST_F(IconSwitchTest, TheIconFollowsTheValueAndItsEnabledFlag)
{
	IPtr<UBitmap> first = filled(8, 8, 0xFFFF0000);
	IPtr<UBitmap> second = filled(8, 8, 0xFF0000FF);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 3));
	IPtr<UIconSwitch> control = owned(new UIconSwitch(Rect(0, 0, 20, 20), nullptr, first, second, USwitchBase::kMultiple, value));
	EXPECT_EQ(control->getCurrentIcon(), first.get());
	value->setValue(2);
	EXPECT_EQ(control->getCurrentIcon(), second.get());
	value->setEnabled(false);
	// The value is still 2, so this is a variant of the second icon made for the disabled state.
	UBitmap* dimmed = control->getCurrentIcon();
	ASSERT_NE(dimmed, nullptr);
	EXPECT_NE(dimmed, second.get());
	// Asking again returns the same bitmap, so drawing a disabled switch repeatedly doesn't make a
	// new one each time.
	EXPECT_EQ(control->getCurrentIcon(), dimmed) << "made once";
	control->setIcon2(nullptr);
	value->setEnabled(true);
	EXPECT_EQ(control->getCurrentIcon(), first.get()) << "without a second icon the first shows for every value";
	IPtr<UIconSwitch> copy = owned(static_cast<UIconSwitch*>(control->clone()));
	// The original goes first, so the copy has to answer from its own state.
	control.reset();
	EXPECT_EQ(copy->getCurrentIcon(), first.get());

	// Drawn centred in the switch, moved by the offset.
	auto* drawn = new UIconSwitch(Rect(20, 20, 60, 40), nullptr, first, nullptr, USwitchBase::kOnOff, nullptr);
	drawn->setIconOffset(Point(5, -2));
	openWith(drawn);
	// The 8 × 8 icon in the 40 × 20 switch starts at 20 + 16 + 5 = 41 and 20 + 6 - 2 = 24, so it
	// covers 41 to 48 and 24 to 31. The checks take two opposite corners and the pixels just
	// outside.
	const int32 left = 20 + (40 - 8) / 2 + 5, top = 20 + (20 - 8) / 2 - 2;
	EXPECT_EQ(platform->pixelAt(left, top), 0xFFFF0000u);
	EXPECT_EQ(platform->pixelAt(left + 7, top + 7), 0xFFFF0000u);
	EXPECT_NE(platform->pixelAt(left - 1, top), 0xFFFF0000u);
	EXPECT_NE(platform->pixelAt(left, top + 8), 0xFFFF0000u);
}

TEST_F(IconSwitchTest, BlinkingAt120PerMinuteIsPressedInTheSecondHalf)
{
	IPtr<Binding::Value> own = owned(new Binding::Value);
	IPtr<Binding::Value> blink = owned(new Binding::Value);
	auto* control = new UBlinkSwitch(Rect(0, 0, 20, 20), nullptr, own, blink, nullptr, 120);
	openWith(control);
	EXPECT_EQ(control->getStyle(), USwitchBase::kOnOff | USwitchBase::kImmediate);
	// 60000 ms / 120 per minute = 500 ms for a full cycle.
	EXPECT_EQ(control->getInterval(), 500);
	EXPECT_FALSE(control->isBlinking()) << "the own value is off";
	own->setValue(1);
	// Value changes reach the switch as deferred messages; without delivering them it would still
	// be in its old state.
	Testing::deliverDeferred();
	EXPECT_TRUE(control->isBlinking());
	EXPECT_TRUE(UController::instance().hasListener(control));

	// Phases count from multiples of the interval on the clock, not from the moment blinking
	// began. Rounding up gives the next cycle's start: 1234 becomes (2 + 1) * 500 = 1500. It
	// always lies ahead, so the clock only moves forward.
	const uint64 start = (timers.now / 500 + 1) * 500;
	// Pressed means more than half the interval has passed: 250 is still up, 251 is down. 500
	// starts the next cycle, and 760 is 260 into it. The offsets rise because the clock can't go
	// back.
	const std::pair<uint64, bool> phases[] = {{0, false}, {100, false}, {250, false}, {251, true}, {499, true}, {500, false}, {760, true}};
	for(const auto& [offset, pressed] : phases)
	{
		idleAt(start + offset);
		EXPECT_EQ(control->hasFlag(UView::kMarked), pressed) << "at " << offset;
	}

	// Off stops at once, unpressed; the blink value above its minimum stops it too.
	own->setValue(0);
	// The last phase left the switch pressed, so the cleared mark below is the work of the stop.
	Testing::deliverDeferred();
	EXPECT_FALSE(control->isBlinking());
	EXPECT_FALSE(control->hasFlag(UView::kMarked));
	EXPECT_FALSE(UController::instance().hasListener(control));
	own->setValue(1);
	Testing::deliverDeferred();
	EXPECT_TRUE(control->isBlinking());
	blink->setValue(1);
	Testing::deliverDeferred();
	EXPECT_FALSE(control->isBlinking());
	blink->setValue(0);
	Testing::deliverDeferred();
	EXPECT_TRUE(control->isBlinking());
}

TEST_F(IconSwitchTest, RatesOutsideTheRangeDoNotBlink)
{
	IPtr<Binding::Value> own = owned(new Binding::Value);
	own->setValue(1);
	Testing::deliverDeferred();
	IPtr<Binding::Value> blink = owned(new Binding::Value);
	// 0 would divide by zero, 60001 would give an interval of 60000 / 60001 = 0 ms, and 4000000000
	// doesn't fit a signed 32-bit number. All must end as interval 0.
	for(uint32 rate : {0u, 60001u, 4000000000u})
	{
		IPtr<UBlinkSwitch> control = owned(new UBlinkSwitch(Rect(0, 0, 20, 20), nullptr, own, blink, nullptr, rate));
		EXPECT_EQ(control->getInterval(), 0) << rate;
		EXPECT_FALSE(control->isBlinking()) << rate;
		// An idle message can arrive at a switch that doesn't blink; with interval 0 no phase may
		// be worked out from it.
		EXPECT_EQ(control->notify(owned(new FMessage("Idle"))), 1);
	}
	// The highest rate allowed, 60000 / 60000 = 1 ms. It also shows that a switch whose value is
	// already on blinks straight from construction.
	IPtr<UBlinkSwitch> edge = owned(new UBlinkSwitch(Rect(0, 0, 20, 20), nullptr, own, blink, nullptr, 60000));
	EXPECT_EQ(edge->getInterval(), 1);
	EXPECT_TRUE(edge->isBlinking());

	// A rate value rules the interval; a bad one stops the blinking.
	IPtr<Binding::IntValue> rate = owned(new Binding::IntValue(-10, 100000));
	rate->setValue(60);
	Testing::deliverDeferred();
	// The rate value wins over the fixed rate: 60000 / 60 = 1000 ms, not the 500 that 120 would
	// give.
	IPtr<UBlinkSwitch> ruled = owned(new UBlinkSwitch(Rect(0, 0, 20, 20), nullptr, own, blink, rate, 120));
	EXPECT_EQ(ruled->getInterval(), 1000);
	EXPECT_TRUE(ruled->isBlinking());
	rate->setValue(0);
	Testing::deliverDeferred();
	EXPECT_FALSE(ruled->isBlinking());
	rate->setValue(90000);
	Testing::deliverDeferred();
	EXPECT_FALSE(ruled->isBlinking());
	// A good rate after bad ones starts the blinking again, with 60000 / 240 = 250 ms.
	rate->setValue(240);
	Testing::deliverDeferred();
	EXPECT_EQ(ruled->getInterval(), 250);
	EXPECT_TRUE(ruled->isBlinking());
	// Only the address is kept, to ask the listener list about it; the switch itself is gone after
	// the reset.
	UBlinkSwitch* listened = ruled.get();
	ruled.reset();
	EXPECT_FALSE(UController::instance().hasListener(listened)) << "the listener list forgets a destroyed switch";
}

TEST_F(IconSwitchTest, ACopyHoldsAndWatchesTheBlinkValuesAndStartsStill)
{
	IPtr<Binding::Value> own = owned(new Binding::Value);
	own->setValue(1);
	Testing::deliverDeferred();
	// Plain pointers, so that the test can give up its own references below and leave the copy's
	// as the ones that count.
	auto* blink = new Binding::Value;
	auto* rate = new Binding::IntValue(1, 1000);
	rate->setValue(120);
	auto* original = new UBlinkSwitch(Rect(0, 0, 20, 20), nullptr, own, blink, rate, 60);
	EXPECT_TRUE(original->isBlinking());
	IPtr<UBlinkSwitch> copy = owned(static_cast<UBlinkSwitch*>(original->clone()));
	// The own value is on and the original blinks, yet the copy waits until a value change reaches
	// it. Its interval is already set from the rate value of 120, not from the fixed 60.
	EXPECT_FALSE(copy->isBlinking());
	EXPECT_EQ(copy->getInterval(), 500);
	original->release();
	blink->release();
	rate->release();
	// The copy's own references keep the values; it hears their changes.
	copy->getRateValue()->setValue(300);
	// One change does both: the interval becomes 60000 / 300 = 200 ms and the copy starts to
	// blink.
	Testing::deliverDeferred();
	EXPECT_EQ(copy->getInterval(), 200);
	EXPECT_TRUE(copy->isBlinking());
	copy->getBlinkValue()->setValue(1);
	Testing::deliverDeferred();
	EXPECT_FALSE(copy->isBlinking());
}

TEST_F(IconSwitchTest, TheCustomCallbackSeesNoPressWhileDimmedAndDisabled)
{
	CustomDrawLog::pressed().clear();
	IPtr<Binding::Value> value = owned(new Binding::Value);
	auto* control = new UCustomSwitch(Rect(10, 10, 50, 30), value, &CustomDrawLog::draw, USwitchBase::kPush | USwitchBase::kDimmable, nullptr);
	openWith(control);
	control->setMarked(true);
	control->invalid();
	// The callback runs when the invalid area is drawn, so each check needs this flush first;
	// otherwise the last log entry would be from an earlier state.
	controller->flush();
	ASSERT_FALSE(CustomDrawLog::pressed().empty());
	EXPECT_TRUE(CustomDrawLog::pressed().back());
	value->setEnabled(false);
	control->invalid();
	controller->flush();
	EXPECT_FALSE(CustomDrawLog::pressed().back()) << "even while pressed";
	control->setMarked(false);
}

TEST_F(IconSwitchTest, TheTransparentButtonDrawsItsIconTextAndFrame)
{
	const uint32 iconColour = 0xFF00C000;
	IPtr<UBitmap> icon = filled(10, 10, iconColour);
	auto* button = new UTransparentButton(Rect(20, 20, 120, 44), nullptr, icon, USwitchBase::kPush, u"Label");
	openWith(button);
	savePicture(platform, "transparent-button.png");
	// The icon sits 3 pixels in, centred vertically.
	EXPECT_EQ(platform->pixelAt(20 + 3, 20 + 7), iconColour);
	// The 10 × 10 icon covers 3 to 12 across and (24 - 10) / 2 = 7 to 16 down within the button.
	// This is its last pixel; the next two checks look at the columns just left and right of it.
	EXPECT_EQ(platform->pixelAt(20 + 12, 20 + 16), iconColour);
	EXPECT_NE(platform->pixelAt(20 + 2, 20 + 12), iconColour);
	EXPECT_NE(platform->pixelAt(20 + 13, 20 + 12), iconColour);
	// The face is the scheme's button colour, and the text begins at the icon's width + 6.
	UScheme* scheme = UScheme::getDefault();
	const uint32 face = scheme->getColor(0).getColor().toARGB();
	EXPECT_EQ(platform->pixelAt(20 + 14, 20 + 12), face);
	int32 firstInk = -1;
	// Searches column by column for the first pixel that isn't the face colour, starting just
	// right of the icon. The rows leave out two pixels at the top and bottom to keep clear of the
	// frame. Without any text the result stays -1 and fails the check below.
	for(int32 x = 20 + 13; x < 120 && firstInk < 0; x++)
		for(int32 y = 22; y < 42; y++)
			if(platform->pixelAt(x, y) != face)
			{
				firstInk = x - 20;
				break;
			}
	// The text starts at 10 + 6 = 16; up to three more pixels are allowed for the blank space
	// before the first letter's ink.
	EXPECT_GE(firstInk, 16);
	EXPECT_LE(firstInk, 19);

	// "nodraw" without icon draws nothing and still takes clicks.
	IPtr<Binding::Value> toggled = owned(new Binding::Value);
	auto* hidden = new UTransparentButton(Rect(140, 20, 180, 40), toggled, nullptr, USwitchBase::kOnOff | USwitchBase::kNoDraw, nullptr);
	controlWindow->addView(hidden);
	controller->flush();
	// The second point lies right of the button, so both must show the same window background.
	EXPECT_EQ(platform->pixelAt(150, 30), platform->pixelAt(190, 30));
	controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, 150, 30, 0, 0);
	controller->postClick(platform, 150, 30, 0);
	// The mouse events are only queued by the post calls; the value changes when they are
	// processed here.
	controller->processAll();
	EXPECT_EQ(toggled->getValue(), 1);
	EXPECT_TRUE(hidden->canBePlugTarget());
	// The & binds before the |, so this removes the no-draw bit and then adds the drag bit,
	// leaving the on/off style as it was.
	hidden->setStyle(hidden->getStyle() & ~USwitchBase::kNoDraw | USwitchBase::kDragTransparent);
	EXPECT_FALSE(hidden->canBePlugTarget());
}

} // namespace Quillmark::HeadlessTesting
