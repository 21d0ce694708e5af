// The ring knob: the rendered ring (plain, centred, background only, disabled, with the hover
// marker), presses outside its circle, the drag that edits the alternative value while Option is
// held and ends with the knob's window, the inner size, and copies with hover pads of their own.

#include "BitmapViewTestSupport.h"
#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "gui/app/UDesktop.h"
#include "gui/controls/UHoverPad.h"
#include "gui/values/FloatValue.h"
#include "gui/views/URingKnob.h"

#include <cmath>
#include <numbers>
#include <string>

namespace Quillmark::HeadlessTesting {

namespace RingKnobTesting {

constexpr uint32 kRed = 0xFFFF0000;
constexpr uint32 kBlack = 0xFF000000;
// The modifier value that the mouse events below carry while Option is held.
constexpr uint16 kOptionKey = 2;

// Forces full opacity, so that a standard colour can be compared with a pixel read from the
// window.
uint32 argbOf(GTK::StandardColor colour)
{
	return GTK::Color(colour).toARGB() | 0xFF000000u;
}

// The point of a 100 × 100 knob at a distance from the centre and an angle in degrees
// clockwise from twelve o'clock.
Point around(double degrees, double distance = 44)
{
	// y grows downwards, hence the minus before the cosine: 0 degrees gives (50, 6) and 90 degrees
	// (94, 50). The default distance of 44 lies about in the middle of the ring, which runs from
	// the inner radius 37 to the edge at 50.
	const double radians = degrees * std::numbers::pi / 180;
	return Point(int32(std::lround(50 + distance * std::sin(radians))), int32(std::lround(50 - distance * std::cos(radians))));
}

// Where the knob's own geometry puts a position, at 40 from the centre.
Point pointOf(float position)
{
	// Positions 0 to 1 cover 270 degrees, from -135 to 135. So 0.5 is at the top, (50, 10), and
	// 0.75 at 67.5 degrees, (87, 35).
	return around(-135 + 270.0 * position, 40);
}

} // namespace RingKnobTesting

using namespace RingKnobTesting;

class RingKnobTest : public ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		UController::instance().setActive(true);
	}
	void TearDown() override
	{
		// The knob mode is shared by all knobs. Two tests switch it to circular, which would
		// otherwise carry over into the tests that follow.
		UKnob::setKnobMode(UKnob::kLinearMode);
		ControlWindowTest::TearDown();
	}
	// Each knob is bound to the fixture's value, so a second open in the same test starts with the
	// value and enabled flag that the first one left.
	URingKnob* open(int32 style, UBitmap* background = nullptr, Binding::Value* alternative = nullptr)
	{
		auto* knob = new URingKnob(Rect(0, 0, 100, 100), value, nullptr, nullptr, alternative, style, nullptr, nullptr,
		                           background, nullptr);
		openInWindow(knob, 100, 100);
		desktop->setActiveWindow(controlWindow);
		return knob;
	}
	uint32 at(const Point& point, const char* picture = nullptr)
	{
		// Value changes reach the knob deferred, so they are delivered first and the drawing
		// flushed next; a pixel read earlier could show the old state.
		Testing::deliverDeferred();
		controller->flush();
		if(picture)
			savePicture(platformOf(*controlWindow), picture);
		return platformOf(*controlWindow)->pixelAt(point.x, point.y);
	}
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0, 1));
	const uint32 ring = argbOf(GTK::kLightBlueColor);
};

TEST_F(RingKnobTest, TheRingShowsTheValueFromTheLowerLeft)
{
	open(0);
	// Half the value fills the arc from -135 to 0 degrees. The points tested are the middle of
	// that arc, -67.5, and its mirror image, which must stay empty.
	value->setNormalized(0.5f);
	EXPECT_EQ(at(around(-67.5), "ring-knob-half.png"), ring);
	EXPECT_EQ(at(around(67.5)), kBlack) << "no arc past the value";
	EXPECT_EQ(at(around(0, 20)), kBlack) << "the centre disc";
	EXPECT_EQ(at(around(180)), kBlack) << "the gap at the bottom";
	value->setNormalized(1);
	// The full arc ends at 135 degrees: 120 lies inside it, 180 in the gap that never belongs to
	// the arc.
	EXPECT_EQ(at(around(120)), ring);
	EXPECT_EQ(at(around(180)), kBlack);
}

TEST_F(RingKnobTest, CenteredArcsRunBetweenTheValueAndTwelveOClock)
{
	open(URingKnob::kCentered);
	// The middle value is twelve o'clock itself, so the arc has no length and no angle shows it.
	value->setNormalized(0.5f);
	for(double degrees : {-90.0, -30.0, 30.0, 90.0})
		EXPECT_EQ(at(around(degrees), "ring-knob-centered-half.png"), kBlack) << degrees;
	value->setNormalized(0.25f);
	// A value of 0.25 stands at -67.5 degrees. The arc runs from there to 0, with -33.75 in its
	// middle, and leaves out both -100 and 30.
	EXPECT_EQ(at(around(-33.75), "ring-knob-centered-quarter.png"), ring);
	EXPECT_EQ(at(around(-100)), kBlack);
	EXPECT_EQ(at(around(30)), kBlack);
	value->setNormalized(0.75f);
	EXPECT_EQ(at(around(33.75)), ring);
	EXPECT_EQ(at(around(-33.75)), kBlack);
}

TEST_F(RingKnobTest, BackgroundOnlyAndTheDisabledColour)
{
	IPtr<UBitmap> back = BitmapViewTesting::solid(100, 100, kRed);
	auto* knob = open(URingKnob::kBackgroundOnly, back);
	// At 1 a drawn arc would cover both -67.5 and 90 degrees, so red at these points shows that
	// there is none.
	value->setNormalized(1);
	// The background, and the state disc inside the ring's width: no arc.
	EXPECT_EQ(at(around(-67.5), "ring-knob-background-only.png"), kRed);
	EXPECT_EQ(at(around(90)), kRed);
	EXPECT_EQ(at(around(0, 20)), kBlack);
	EXPECT_EQ(knob->getInnerRadius(), 37);

	// Without a background bitmap the state disc covers the whole knob; disabled, it is grey.
	closeWindow();
	open(URingKnob::kBackgroundOnly);
	EXPECT_EQ(at(around(-67.5)), kBlack);
	// The value stays disabled for the rest of the test, also for the plain knob opened next.
	value->setEnabled(false);
	EXPECT_EQ(at(around(-67.5), "ring-knob-disabled.png"), argbOf(GTK::kGray80Color));
	EXPECT_EQ(at(around(0, 10)), argbOf(GTK::kGray80Color));

	// A plain disabled knob shows the grey where the arc leaves the state disc free.
	closeWindow();
	open(0);
	value->setNormalized(0);
	EXPECT_EQ(at(around(180)), argbOf(GTK::kGray80Color));
	EXPECT_EQ(at(around(0, 20)), kBlack) << "the centre disc keeps the back colour";
}

TEST_F(RingKnobTest, TheRolloverMarkerComesAndGoesWithTheMouse)
{
	auto* knob = open(URingKnob::kRollover);
	ASSERT_NE(knob->getHoverPad(), nullptr);
	value->setNormalized(0.5f);
	// With 0.5 the arc ends at 0 degrees. This point, pixel (51, 6), is just past that end: free
	// of the arc, but under the marker.
	const Point marker = around(0.8);
	const uint32 plain = at(marker);
	EXPECT_NE(plain, ring);
	mouse(Record::kMove, 50, 50, 0);
	// Hovering starts and ends by timers, so the hover value is read only after they have
	// advanced.
	timers.advance(300);
	EXPECT_EQ(knob->getHoverValue()->getValue(), 1);
	const uint32 hovering = at(marker, "ring-knob-hover.png");
	// The marker has a colour of its own here, neither the ring's nor the one without hovering.
	EXPECT_NE(hovering, plain);
	EXPECT_NE(hovering, ring);
	EXPECT_EQ(at(around(-67.5)), ring);
	mouse(Record::kMove, 150, 150, 0);
	timers.advance(1000);
	EXPECT_EQ(knob->getHoverValue()->getValue(), 0);
	EXPECT_EQ(at(marker), plain);
}

TEST_F(RingKnobTest, PressesOutsideTheCircleAreNotTaken)
{
	auto* knob = open(0);
	value->setNormalized(0.3f);
	// (3, 3) is about 66 from the centre and the radius is 50: inside the square frame, but
	// outside the circle. (97, 97) is its mirror image.
	EXPECT_FALSE(knob->onMouseDown(Point(3, 3)));
	EXPECT_FALSE(knob->onMouseDown(Point(97, 97)));
	EXPECT_FLOAT_EQ(value->getNormalized(), 0.3f);
	EXPECT_FALSE(knob->isDragging());
}

TEST_F(RingKnobTest, OptionTurnsOnlyTheAlternativeValueAndReleasingItGoesBackToTheBoundOne)
{
	UKnob::setKnobMode(UKnob::kCircular);
	IPtr<Binding::FloatValue> alternative = owned(new Binding::FloatValue(0, 1));
	alternative->setNormalized(0.2f);
	open(0, nullptr, alternative);
	controller->advanceTime(2000);
	mouse(Record::kMove, pointOf(0.5f).x, pointOf(0.5f).y, 0);
	// This only queues an event. The whole drag runs in processAll, in the order posted.
	auto post = [&](float position, uint16 buttons, int16 modifiers, int32 kind = Record::kMove) {
		const Point where = pointOf(position);
		controller->postMouse(platform, kind, where.x, where.y, buttons, modifiers);
	};
	// The press puts the bound value under the mouse, then Option takes up the alternative one.
	post(0.5f, 1, 0, Record::kDown);
	// The event on which Option changes only sets a new starting point. The alternative value gets
	// just the way from 0.75 to 0.875, so 0.2 becomes 0.325. After the release at 0.625, the bound
	// value gets the way to 0.375, so 0.5 becomes 0.25.
	post(0.75f, 1, kOptionKey);
	post(0.875f, 1, kOptionKey);
	post(0.625f, 1, 0);
	post(0.375f, 1, 0);
	post(0.375f, 1, 0, Record::kUp);
	controller->processAll();
	Testing::deliverDeferred();
	// The points are rounded to whole pixels, hence the tolerance.
	EXPECT_NEAR(alternative->getNormalized(), 0.2f + 0.125f, 0.02f);
	EXPECT_NEAR(value->getNormalized(), 0.5f - 0.25f, 0.02f);
}

TEST_F(RingKnobTest, TheDragEndsWhenTheKnobLeavesItsWindow)
{
	UKnob::setKnobMode(UKnob::kCircular);
	auto* knob = open(0);
	// Holds a reference of its own, so the knob can still be asked after the window has let go of
	// it.
	IPtr<URingKnob> keep(knob);
	controller->advanceTime(2000);
	mouse(Record::kMove, 50, 20, 0);
	controller->postMouse(platform, Record::kDown, 50, 20, 1, 0);
	// Queued between the press and the move, so the removal happens in the middle of the drag.
	controller->postJob([&] {
		if(controlWindow->removeView(knob))
			knob->release();
	});
	controller->postMouse(platform, Record::kMove, 80, 50, 1, 0);
	controller->processAll();
	EXPECT_EQ(knob->getWindow(), nullptr);
	// The press straight above the centre gives 0.5. The move to (80, 50), at 90 degrees, would
	// have given about 0.83.
	EXPECT_NEAR(value->getNormalized(), 0.5f, 0.02f) << "the move after the removal reached no knob";
	controller->postMouse(platform, Record::kUp, 80, 50, 1, 0);
	controller->processAll();
}

TEST_F(RingKnobTest, InnerSizeIsAPartOfTheWidth)
{
	IPtr<URingKnob> knob = owned(new URingKnob(Rect(0, 0, 100, 100), value, nullptr, nullptr, nullptr, 0, nullptr,
	                                           nullptr, nullptr, nullptr));
	EXPECT_EQ(knob->getInnerRadius(), 37);
	knob->setInnerSize(30);
	EXPECT_EQ(knob->getInnerSizePercent(), 30);
	EXPECT_EQ(knob->getInnerRadius(), 15) << "30 % of the radius";
	// 0 is not accepted and leaves the earlier 30 in force.
	knob->setInnerSize(0);
	EXPECT_EQ(knob->getInnerSizePercent(), 30);
	EXPECT_TRUE(knob->isSingle());

	IPtr<URingKnob> empty = owned(new URingKnob(Rect(0, 0, 0, 0), value, nullptr, nullptr, nullptr, 0, nullptr, nullptr,
	                                            nullptr, nullptr));
	empty->setInnerSize(30);
	EXPECT_EQ(empty->getInnerSizePercent(), URingKnob::kDefaultInnerSizePercent) << "no width to take a part of";

	// "scale-center" puts the square client area in the middle of the frame.
	IPtr<URingKnob> wide = owned(new URingKnob(Rect(0, 0, 120, 80), value, nullptr, nullptr, nullptr,
	                                           URingKnob::kScaleCenter, nullptr, nullptr, nullptr, nullptr));
	// The square takes the smaller side, 80, and (120 - 80) / 2 = 20 remains free on the left and
	// right.
	EXPECT_EQ(wide->getClientRect(), Rect(20, 0, 100, 80));
	EXPECT_EQ(wide->getRadius(), 40);
}

TEST_F(RingKnobTest, ACopyHasItsOwnHoverValuePadAndRing)
{
	auto* original = new URingKnob(Rect(0, 0, 100, 100), value, nullptr, nullptr, nullptr, URingKnob::kRollover,
	                               nullptr, nullptr, nullptr, nullptr);
	IPtr<URingKnob> copy = owned(static_cast<URingKnob*>(original->clone()));
	ASSERT_NE(copy->getHoverValue(), nullptr);
	EXPECT_NE(copy->getHoverValue(), original->getHoverValue());
	ASSERT_NE(copy->getHoverPad(), nullptr);
	// The copied pad must write to the copy's hover value; bound to the original's, it would never
	// show hovering on the copy.
	EXPECT_EQ(copy->getHoverPad()->getValue(), copy->getHoverValue());
	// One pad only: a copy that both cloned the child and built a new one would have two.
	EXPECT_EQ(copy->getChildCount(), 1);
	original->release();

	value->setNormalized(1);
	// The window gets a reference of its own, and the one held by copy stays valid for the checks
	// below.
	copy->addRef();
	openInWindow(copy.get(), 100, 100);
	desktop->setActiveWindow(controlWindow);
	EXPECT_EQ(at(around(120)), ring);
	EXPECT_TRUE(copy->hasRing());
	mouse(Record::kMove, 50, 50, 0);
	timers.advance(300);
	EXPECT_EQ(copy->getHoverValue()->getValue(), 1);
}

} // namespace Quillmark::HeadlessTesting
