// Counting clicks: same button and point within the double-click time make a double click, the
// platform's own count decides alone, and a pending single click is delivered on reset.

#include "gui/app/MouseClickCountTracker.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

// A platform count of 0 means that the platform supplies none, and the tracker judges by time,
// position and button. The button travels in the event's kind.
UI::MouseEvent press(int64 time, double x, double y, uint8 button = 1, uint8 platformCount = 0)
{
	UI::MouseEvent event;
	event.time = time;
	event.position = {x, y};
	event.kind = button;
	event.clickCount = platformCount;
	return event;
}

Core::ReferencePtr<UI::MouseClickCountTracker> makeTracker()
{
	// adopt takes over the reference that create returns. The double-click time is fixed at 200 so
	// that the times in the tests have a known limit.
	auto tracker = Core::ReferencePtr<UI::MouseClickCountTracker>::adopt(UI::MouseClickCountTracker::create());
	tracker->setDoubleClickTime(200);
	return tracker;
}

} // namespace

TEST(ClickTrackerTest, SecondPressDecidesBetweenSingleAndDouble)
{
	// The first press is at 1000, so the limit is 1200: a press at 1150 is in time and one at 1201
	// is not. Each of the other failing cases changes one thing only.
	const struct
	{
		UI::MouseEvent second;
		int32 state;
		const char* what;
	} cases[] = {
	    {press(1150, 10, 20), 2, "same button and point in time"},
	    {press(1201, 10, 20), 1, "too late"},
	    {press(1150, 11, 20), 1, "one unit away"},
	    {press(1150, 10, 20, 4), 1, "other button"},
	};
	for(const auto& entry : cases)
	{
		auto tracker = makeTracker();
		// The very first press of a new tracker starts the sequence, whatever the clock says.
		tracker->mouseDown(press(1000, 10, 20));
		EXPECT_EQ(tracker->getClickState(), 1) << entry.what;
		EXPECT_FALSE(tracker->isClickFinished()) << entry.what;
		tracker->mouseDown(entry.second);
		EXPECT_EQ(tracker->getClickState(), entry.state) << entry.what;
		EXPECT_EQ(tracker->isDoubleClick(), entry.state == 2) << entry.what;
	}
}

TEST(ClickTrackerTest, ThirdPressStartsANewSequence)
{
	// The third press comes 50 after the second at the same point, well within 200, and still
	// counts as 1: a finished double click is never extended.
	auto tracker = makeTracker();
	tracker->mouseDown(press(1000, 5, 5));
	tracker->mouseDown(press(1100, 5, 5));
	EXPECT_TRUE(tracker->isClickFinished());
	EXPECT_FALSE(tracker->isTimerRunning());
	tracker->mouseDown(press(1150, 5, 5));
	EXPECT_EQ(tracker->getClickState(), 1);
	EXPECT_TRUE(tracker->isTimerRunning());
}

TEST(ClickTrackerTest, PlatformCountDecidesAlone)
{
	// The first press is a double click at once because the platform says 2, with no earlier press
	// to pair it with, and no timer is needed.
	auto tracker = makeTracker();
	tracker->mouseDown(press(1000, 5, 5, 1, 2));
	EXPECT_EQ(tracker->getClickState(), 2);
	EXPECT_FALSE(tracker->isTimerRunning());
	tracker->mouseDown(press(5000, 40, 40, 1, 1));
	EXPECT_EQ(tracker->getClickState(), 1);
	EXPECT_TRUE(tracker->isTimerRunning());
}

TEST(ClickTrackerTest, ResetDeliversThePendingSingleClickOnce)
{
	auto tracker = makeTracker();
	std::vector<UI::MouseEvent> delivered;
	tracker->setListener([&delivered](const UI::MouseEvent& click) { delivered.push_back(click); });

	// Without the window's time handed in, nothing is pending.
	tracker->mouseDown(press(1000, 7, 8, 4));
	tracker->reset();
	EXPECT_TRUE(delivered.empty());

	tracker->mouseDown(press(2000, 7, 8, 4));
	// The time handed in makes the click pending and replaces the time of the press: 2005 is
	// delivered, not 2000.
	tracker->setPendingValue(2005);
	tracker->reset();
	ASSERT_EQ(delivered.size(), 1u);
	EXPECT_EQ(delivered[0].time, 2005);
	EXPECT_EQ(delivered[0].kind, 4);
	EXPECT_EQ(delivered[0].clickCount, 1);
	EXPECT_EQ(delivered[0].position.x, 7);
	EXPECT_EQ(tracker->getClickState(), 0);
	// The reset moves the recorded position to -9999, away from the point of the last press.
	EXPECT_EQ(tracker->getRecord().position.x, -9999);
	// The first reset used up the pending click, so a second one delivers nothing.
	tracker->reset();
	EXPECT_EQ(delivered.size(), 1u);
}

} // namespace Quillmark
