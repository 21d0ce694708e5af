// The dial behaviour: the value of a point around the centre and the pointer-handle test as
// tables, ring drags (the dead radius, the gap, the bands), the straight drag of Dial Mode 2
// with its threshold, and the hover parts.

#include "ValueBehaviorTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/appui/controls/ValueDialer.h"
#include "gui/preferences/PreferenceManager.h"

#include <cmath>

namespace Quillmark::AppUI::Controls {
namespace ValueDialerTesting {

using namespace Behaviors;
using ControlTesting::ValueBehaviorTest;

TEST(ValueDialerGeometry, ValueOfAPointAroundTheCentre)
{
	const Point centre(50, 50);
	struct Case
	{
		const char* what;
		Point point;
		float expected;
	};
	// Angles grow clockwise from the right because y points down, and the scale runs from 135 to
	// 405 degrees. Right of the centre is 360 degrees: (360 - 135) / 270 = 0.8333. Left is 180: 45
	// / 270 = 0.1667. Around straight down, at 90 degrees, (40, 90) lies at about 104 and is in
	// the gap, while (30, 90) lies at about 117 and snaps to 0.
	const Case cases[] = {
	    {"level, right of the centre", {90, 50}, 0.8333333f},
	    {"level, left of the centre", {10, 50}, 0.1666667f},
	    {"straight up", {50, 10}, 0.5f},
	    {"7:30 is the start", {22, 78}, 0.0f},
	    {"4:30 is the end", {78, 78}, 1.0f},
	    {"straight down is the gap", {50, 90}, kNoDialValue},
	    {"just left of the gap", {40, 90}, kNoDialValue},
	    {"the band left of the gap snaps to 0", {30, 90}, 0.0f},
	    {"the band right of the gap snaps to 1", {70, 90}, 1.0f},
	};
	// The rows without a value are compared like the others, so kNoDialValue has to be an ordinary
	// number; a NaN would fail EXPECT_NEAR even against itself.
	for(const Case& c : cases)
		EXPECT_NEAR(dialValueFromPoint(c.point, centre), c.expected, 1e-5) << c.what;
	EXPECT_NEAR(dialAngleDegrees(0), 135, 1e-9);
	EXPECT_NEAR(dialAngleDegrees(1), 405, 1e-9);
	// 0.5 is 135 + 135 = 270 degrees, straight up on a y axis that points down: 10 pixels from
	// (50, 50) is (50, 40).
	const Geometry::Point top = dialPoint({50, 50}, dialAngle(0.5), 10);
	EXPECT_NEAR(top.x, 50, 1e-9);
	EXPECT_NEAR(top.y, 40, 1e-9);
}

class ValueDialerTest : public ValueBehaviorTest
{
protected:
	// A 100 × 100 dial.
	UniControl* open(Binding::Value* value)
	{
		dialer = Core::ReferencePtr<ValueDialer>::adopt(new ValueDialer(TextCapture::Params()));
		return openControl(value, dialer, Rect(0, 0, 100, 100));
	}
	Core::ReferencePtr<ValueDialer> dialer;
};

TEST_F(ValueDialerTest, RingDragFollowsThePointer)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1000));
	value->setValue(300);
	open(value);
	listenTo(value);
	// The press is 2 pixels from the centre. It starts the gesture but sets no value, as so near
	// the centre a tiny movement would swing the angle widely.
	down(*dialer, 50, 52);
	EXPECT_EQ(value->getValue(), 300) << "inside the dead radius of 12.5";
	drag(*dialer, 50, 10);
	EXPECT_EQ(value->getValue(), 500);
	drag(*dialer, 50, 95);
	EXPECT_EQ(value->getValue(), 500) << "the gap keeps the value";
	// From the centre this is 20 pixels left and 45 down, about 114 degrees: short of the start at
	// 135, but already outside the gap, so the value becomes 0.
	drag(*dialer, 30, 95);
	EXPECT_EQ(value->getValue(), 0) << "the band beside it snaps";
	drag(*dialer, 95, 50);
	EXPECT_EQ(value->getValue(), 833);
	up(*dialer, 95, 50);
	// The whole gesture is one edit, although it passed through the dead radius and the gap, where
	// no value was set.
	EXPECT_EQ(recorder->count("BeginEdit"), 1);
	EXPECT_EQ(recorder->count("EndEdit"), 1);
}

TEST_F(ValueDialerTest, LinearModeNeedsMoreThanThreePixels)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1000));
	value->setValue(500);
	open(value);
	// Hands the new mode straight to this dialer through its preference callback. It comes after
	// open(), so the dialer has to switch while it is already attached.
	dialer->preferenceValueChanged(Preferences::dialModePath().getName(), Preferences::Value(2));
	down(*dialer, 50, 50);
	up(*dialer, 50, 50);
	EXPECT_EQ(value->getValue(), 500) << "a click changes nothing";
	down(*dialer, 50, 50);
	drag(*dialer, 50, 50);
	drag(*dialer, 53, 50);
	EXPECT_EQ(value->getValue(), 500) << "3 pixels are not enough";
	// At 3.01 pixels from the press the drag opens, and the value does not jump by the distance
	// already covered. The following move of about 10 pixels at 0.01 each adds 0.1 of the range,
	// so 500 becomes 600.
	drag(*dialer, 53.01, 50.01);
	drag(*dialer, 63, 50);
	EXPECT_EQ(value->getValue(), 600) << "ten pixels of the straight drag at 0.01";
	up(*dialer, 63, 50);
}

TEST_F(ValueDialerTest, HoverParts)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	// Half of the range turns the pointer straight up, and the points below are chosen for that
	// direction.
	value->setValue(50);
	open(value);
	// The ring is inset to 88 × 88 around (50, 50): the handle runs up from 8.8 to 22 pixels.
	struct Case
	{
		const char* what;
		double x, y;
		uint8 part;
	};
	// (50, 35) is 15 pixels above the centre and so between 8.8 and 22. The centre lies before the
	// handle's start, (50, 20) at 30 pixels beyond its end, and (60, 35) 10 pixels to the side.
	// (2, 2) is about 68 pixels away, outside the ring's radius of 44.
	const Case cases[] = {
	    {"on the pointer line", 50, 35, 12},
	    {"the centre itself", 50, 50, 6},
	    {"beside the pointer line", 60, 35, 6},
	    {"beyond the handle", 50, 20, 6},
	    {"outside the circle", 2, 2, 0},
	};
	for(const Case& c : cases)
		EXPECT_EQ(dialer->hitPart(ValueBehaviorTest::at(c.x, c.y)), c.part) << c.what;
	EXPECT_EQ(dialer->getDefaultToastPosition(), 10) << "no title, no toast";

}

} // namespace ValueDialerTesting
} // namespace Quillmark::AppUI::Controls
