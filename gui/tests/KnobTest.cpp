// The knob: the point-to-value table, handle points, linear drags with Shift, the knob modes,
// end stops, full-circle and inverted knobs, the drawn circle and handle line, and drags that
// end with the knob.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "gui/values/FloatValue.h"
#include "gui/views/UKnob.h"

#include <cmath>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace KnobTesting {

// The edit brackets the value's listener hears.
class KnobEditLog : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		log.push_back(message->getName());
		return 1;
	}
	void attach(Binding::Value* value)
	{
		value->setListener(static_cast<IDependent*>(static_cast<FObject*>(this)), 1, false);
		value->setSendEditMessages(true);
	}
	std::vector<std::string> log;
};

} // namespace KnobTesting

class KnobTest : public ControlWindowTest
{
protected:
	void TearDown() override
	{
		UKnob::setKnobMode(UKnob::kLinearMode);
		ControlWindowTest::TearDown();
	}
	// A 100 × 100 knob at (100, 100) of a 300 × 300 window, on a float value 0..1.
	UKnob* openKnob(int32 style, Binding::Value* bound)
	{
		return openInWindow(new UKnob(Rect(100, 100, 200, 200), style, bound), 300, 300);
	}
	// Knob points, in the window at (100, 100); the modifiers go with each event.
	void dragTo(double x, double y) { mouse(Record::kMove, x + 100, y + 100, 1, modifiers); }
	void pressAt(double x, double y)
	{
		press(x + 100, y + 100, 1, modifiers);
		controller->setMouseButtons(1);
	}
	void release()
	{
		mouse(Record::kUp, 0, 0, 1, modifiers);
		controller->setMouseButtons(0);
	}

	int16 modifiers = 0;
};

// A press on the centre reads as half a turn from three o'clock: 1/6 on a normal knob, 1/4 on
// a full-circle one. The gap at the bottom gives 0 left of six o'clock and 1 right of it.
TEST_F(KnobTest, PointToValue)
{
	const struct
	{
		double x, y;
		bool full;
		float expected;
	} cases[] = {
	    {50, 50, false, 1.0f / 6}, {50, 50, true, 0.25f},  {50, 0, false, 0.5f},   {50, 0, true, 0.5f},
	    {100, 50, false, 5.0f / 6}, {0, 50, false, 1.0f / 6}, {40, 100, false, 0.0f}, {60, 100, false, 1.0f},
	    {50, 100, true, 1.0f},     {0, 50, true, 0.25f},    {100, 50, true, 0.75f},
	};
	for(const auto& c : cases)
		EXPECT_NEAR(UKnob::valueOfPoint(c.x, c.y, 50, c.full), c.expected, 1e-5) << c.x << "," << c.y << " " << c.full;
	// Handle points: 0 at half past seven, 0.5 at twelve, 1 at half past four; a full circle
	// starts at six.
	EXPECT_EQ(UKnob::handlePointOf(0.5f, false, 50), Point(50, 0));
	EXPECT_EQ(UKnob::handlePointOf(0.0f, false, 50), Point(15, 85));
	EXPECT_EQ(UKnob::handlePointOf(1.0f, false, 50), Point(85, 85));
	EXPECT_EQ(UKnob::handlePointOf(0.0f, true, 50), Point(50, 100));
	EXPECT_EQ(UKnob::handlePointOf(0.25f, true, 50), Point(0, 50));
}

// Linear: 100 pixels right and 100 up from 0 reach 1; Shift mid-drag keeps the value and goes
// on at a tenth of the rate. The drag is one edit.
TEST_F(KnobTest, LinearDragWithShiftMidWay)
{
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0, 1));
	IPtr<KnobTesting::KnobEditLog> edits = owned(new KnobTesting::KnobEditLog);
	edits->attach(value);
	auto* knob = openKnob(0, value);
	pressAt(50, 50);
	EXPECT_TRUE(knob->isDragging());
	EXPECT_TRUE(knob->getDragState().linear);
	dragTo(150, -50);
	EXPECT_NEAR(value->getNormalized(), 1.0, 1e-6);
	release();
	EXPECT_FALSE(knob->isDragging());
	EXPECT_EQ(edits->log, (std::vector<std::string>{"BeginEdit", "EndEdit"}));

	value->setNormalized(0);
	pressAt(50, 50);
	dragTo(100, 50);
	EXPECT_NEAR(value->getNormalized(), 0.25, 1e-6);
	modifiers = 1;
	dragTo(110, 50);
	EXPECT_NEAR(value->getNormalized(), 0.25, 1e-6);
	dragTo(210, 50);
	EXPECT_NEAR(value->getNormalized(), 0.30, 1e-5);
	modifiers = 0;
	dragTo(220, 50);
	EXPECT_NEAR(value->getNormalized(), 0.30, 1e-5);
	dragTo(240, 50);
	EXPECT_NEAR(value->getNormalized(), 0.40, 1e-5);
	release();
	value->setListener(nullptr, 0, false);
}

// The mode at the press, with and without Shift: Shift turns a circular drag relative and a
// relative one absolute; "linear" forces linear drags, "alphaDial" forbids them.
TEST_F(KnobTest, KnobModesAndShift)
{
	const struct
	{
		int16 mode;
		int32 style;
		bool shift;
		bool linear;
		bool relative;
	} cases[] = {
	    {0, 0, false, false, false}, {0, 0, true, false, true},  {1, 0, false, false, true},
	    {1, 0, true, false, false},  {2, 0, false, true, false}, {2, 0, true, true, false},
	    {0, UKnob::kLinear, false, true, false}, {2, UKnob::kAlphaDial, false, false, false},
	};
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0, 1));
	auto* knob = openKnob(0, value);
	for(const auto& c : cases)
	{
		UKnob::setKnobMode(c.mode);
		knob->setStyle(c.style);
		modifiers = c.shift ? 1 : 0;
		pressAt(50, 20);
		EXPECT_EQ(knob->getDragState().linear, c.linear) << c.mode << " " << c.style << " " << c.shift;
		EXPECT_EQ(knob->getDragState().relative, c.relative) << c.mode << " " << c.style << " " << c.shift;
		EXPECT_EQ(knob->getDragState().fine, c.shift);
		release();
	}
	modifiers = 0;
}

// An absolute circular drag past half past four into the gap holds 1 until the mouse comes
// back near the last accepted angle; a full-circle knob wraps without stops. "invert" shows 0
// at the clockwise end and lowers the value when turned clockwise.
TEST_F(KnobTest, EndStopsFullCircleAndInvert)
{
	UKnob::setKnobMode(UKnob::kCircular);
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0, 1));
	auto* knob = openKnob(0, value);
	pressAt(50, 0);
	EXPECT_NEAR(value->getNormalized(), 0.5, 1e-5);
	dragTo(100, 50);
	EXPECT_NEAR(value->getNormalized(), 5.0 / 6, 1e-5);
	dragTo(60, 100);
	EXPECT_NEAR(value->getNormalized(), 1.0, 1e-5);
	// Round past six o'clock to the left side: a jump of more than half, so 1 holds.
	dragTo(0, 60);
	EXPECT_NEAR(value->getNormalized(), 1.0, 1e-5);
	dragTo(0, 50);
	EXPECT_NEAR(value->getNormalized(), 1.0, 1e-5);
	// Back near the last accepted angle the knob follows again.
	dragTo(100, 40);
	EXPECT_GT(value->getNormalized(), 0.7f);
	EXPECT_LT(value->getNormalized(), 1.0f);
	release();

	knob->setStyle(UKnob::kAlphaDial);
	// Just left of six o'clock is the low end, just right of it the high end; a full circle
	// crosses between them without a stop.
	const double offset = std::atan(5.0 / 49) / (2 * std::numbers::pi);
	pressAt(45, 99);
	EXPECT_NEAR(value->getNormalized(), offset, 1e-4);
	dragTo(55, 99);
	EXPECT_NEAR(value->getNormalized(), 1 - offset, 1e-4);
	release();

	knob->setStyle(UKnob::kInvert);
	value->setNormalized(0);
	EXPECT_EQ(knob->getHandlePoint(), Point(85, 85));
	pressAt(50, 0);
	EXPECT_NEAR(value->getNormalized(), 0.5, 1e-5);
	dragTo(100, 50);
	EXPECT_NEAR(value->getNormalized(), 1.0 / 6, 1e-5);
	release();
}

// The circle in Gray 70 and the line from the centre to the handle; a disabled value keeps
// the circle and loses the line. Right-button presses are not the knob's.
TEST_F(KnobTest, DrawingAndPressesItDoesNotTake)
{
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0, 1));
	value->setNormalized(0.5f);
	auto* knob = openKnob(0, value);
	savePicture(platform, "knob.png");
	const uint32 line = platform->pixelAt(150.5, 125.5);
	EXPECT_EQ(line & 0xFFFFFF, GTK::Color(GTK::kGray70Color).toARGB() & 0xFFFFFF);
	EXPECT_EQ(knob->getLastHandlePoint(), Point(50, 0));
	// The circle's left edge at (2, 50), inset by 2 with a 3-pixel pen.
	EXPECT_EQ(platform->pixelAt(102.5, 150.5) & 0xFFFFFF, GTK::Color(GTK::kGray70Color).toARGB() & 0xFFFFFF);
	value->setEnabled(false);
	knob->invalid();
	controller->flush();
	EXPECT_NE(platform->pixelAt(150.5, 125.5), line);
	value->setEnabled(true);

	controller->setMouseButtons(4);
	EXPECT_FALSE(knob->onMouseDown(Point(50, 50)));
	EXPECT_FALSE(knob->isDragging());
	controller->setMouseButtons(0);
	// The horizontal wheel turns the knob like the vertical one.
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", 1.0);
	wheel->setInt("Axis", 2);
	const float before = value->getNormalized();
	knob->notify(wheel);
	EXPECT_GT(value->getNormalized(), before);
	EXPECT_TRUE(knob->hitTest(Point(50, 1)));
	EXPECT_FALSE(knob->hitTest(Point(2, 2)));
}

// A knob taken away or destroyed mid-drag ends its edit; a copy starts without a drag.
TEST_F(KnobTest, ADragEndsWithTheKnob)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<KnobTesting::KnobEditLog> edits = owned(new KnobTesting::KnobEditLog);
	edits->attach(value);
	auto* knob = openKnob(0, value);
	pressAt(50, 50);
	ASSERT_TRUE(knob->isDragging());
	IPtr<CmObject> copy = owned(knob->clone());
	EXPECT_FALSE(static_cast<UKnob*>(copy.get())->isDragging());
	copy.reset();
	controlWindow->removeView(knob);
	EXPECT_FALSE(knob->isDragging());
	EXPECT_EQ(edits->log, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	knob->release();
	controller->setMouseButtons(0);

	edits->log.clear();
	auto* second = new UKnob(Rect(0, 0, 50, 50), 0, value);
	controlWindow->addView(second);
	controller->setMouseButtons(1);
	ASSERT_TRUE(second->onMouseDown(Point(25, 25)));
	controlWindow->removeView(second);
	second->release();
	controller->setMouseButtons(0);
	EXPECT_EQ(edits->log, (std::vector<std::string>{"BeginEdit", "EndEdit"}));
	value->setListener(nullptr, 0, false);
}

} // namespace Quillmark::HeadlessTesting
