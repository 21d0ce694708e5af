// Tickers on the headless platform: one pass and stop, the fast run with three steps per tick,
// pause mode, no timer while the text fits with "only-if-hidden", rates that would make 0 ms
// timers, the drag that wraps around, clicks that toggle, copies with their own parts, and the
// skin element's defaults. Ticks are the timer's "Timer" messages, sent by the test.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "base/FMessage.h"
#include "gui/controls/UScrollDisplay.h"
#include "gui/values/IntValue.h"
#include "gui/values/StringValue.h"
#include "gui/view/UTimer.h"

namespace Quillmark::HeadlessTesting {

class ScrollDisplayTest : public ControlWindowTest
{
protected:
	void TearDown() override
	{
		text.reset();
		run.reset();
		ControlWindowTest::TearDown();
	}
	UScrollDisplay* open(const char16* shown, int32 style, bool withRunValue = false)
	{
		text = owned(new Binding::StringValue(shown));
		if(withRunValue)
			run = owned(new Binding::IntValue(0, 1));
		return openInWindow(new UScrollDisplay(Rect(0, 0, 60, 20), text, 0, nullptr, run, nullptr, style), 60, 20);
	}
	static void tick(UScrollDisplay* display)
	{
		IPtr<FMessage> message = owned(new FMessage("Timer"));
		EXPECT_EQ(display->notify(message), 1);
	}
	// A press and release on the spot: no drag.
	void gestureClick(UScrollDisplay*)
	{
		controller->advanceTime(2000);
		controller->postMouse(platform, Record::kMove, 10, 10, 0);
		controller->postMouse(platform, Record::kDown, 10, 10, 1);
		controller->postMouse(platform, Record::kUp, 10, 10, 1);
		controller->processAll();
	}
	static int32 position(UScrollDisplay* display) { return display->getScrollValue()->getValue(); }

	IPtr<Binding::StringValue> text;
	IPtr<Binding::IntValue> run;
};

TEST_F(ScrollDisplayTest, TheTickerMakesOnePassAndStops)
{
	UScrollDisplay* display = open(u"A ticker text far wider than its display", 0);
	ASSERT_NE(display->getTimer(), nullptr);
	EXPECT_EQ(display->getTimer()->getInterval(), 40);
	const int32 wrap = display->getWrapPoint();
	const int32 width = display->getFirstTextView()->getFrameRect().getWidth();
	EXPECT_GT(width, 60);
	EXPECT_EQ(wrap, width + 10) << "the gap after the text";
	EXPECT_EQ(display->getSecondTextView()->getFrameRect().left, wrap);
	int32 ticks = 0;
	while(display->getTimer() && ticks < 10000)
	{
		tick(display);
		ticks++;
	}
	EXPECT_EQ(ticks, wrap) << "one pixel per tick, once round";
	EXPECT_EQ(position(display), 0);
	EXPECT_FALSE(display->isRunning());

	// A click starts it again; the interval changed while stopped starts nothing.
	display->setInterval(80);
	EXPECT_EQ(display->getTimer(), nullptr);
	gestureClick(display);
	ASSERT_NE(display->getTimer(), nullptr);
	EXPECT_EQ(display->getTimer()->getInterval(), 80);
}

TEST_F(ScrollDisplayTest, TheRunValueMakesItTenTimesFasterWithThreeStepsATick)
{
	UScrollDisplay* display = open(u"A ticker text far wider than its display", 0, true);
	run->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(display->getTimer(), nullptr);
	EXPECT_EQ(display->getTimer()->getInterval(), 4);
	const int32 start = position(display);
	EXPECT_EQ(start, display->getFirstTextView()->getFrameRect().getWidth() + 10 - 60);
	tick(display);
	EXPECT_EQ(position(display), start + 3);
	// Rates under 10 would make a 0 ms timer: 1 ms at least.
	display->setInterval(5);
	EXPECT_EQ(display->getTimer()->getInterval(), 1);
	EXPECT_EQ(UScrollDisplay::timerInterval(0, false), 1);
	EXPECT_EQ(UScrollDisplay::timerInterval(-7, true), 1);
	// While it runs fast, a pass does not stop it.
	for(int32 i = 0; i < 200; i++)
		tick(display);
	EXPECT_NE(display->getTimer(), nullptr);
}

TEST_F(ScrollDisplayTest, PauseModeAndTextsThatFit)
{
	UScrollDisplay* paused = open(u"A ticker text far wider than its display", UScrollDisplay::kPauseMode, true);
	EXPECT_EQ(paused->getTimer(), nullptr) << "pause mode waits for the run value";
	run->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(paused->getTimer(), nullptr);
	EXPECT_EQ(paused->getTimer()->getInterval(), 40);
	tick(paused);
	tick(paused);
	EXPECT_EQ(position(paused), 2);
	run->setValue(0);
	Testing::deliverDeferred();
	EXPECT_EQ(paused->getTimer(), nullptr);
	EXPECT_EQ(position(paused), 0);
	closeWindow();

	UScrollDisplay* short_ = open(u"ok", UScrollDisplay::kOnlyIfHidden);
	EXPECT_FALSE(short_->needsScroll());
	EXPECT_EQ(short_->getTimer(), nullptr);
	EXPECT_EQ(short_->getWrapPoint(), 60) << "at least the width of the display";
	// A longer text makes it scroll.
	text->setString(u"A ticker text far wider than its display");
	Testing::deliverDeferred();
	EXPECT_TRUE(short_->needsScroll());
	EXPECT_NE(short_->getTimer(), nullptr);
}

TEST_F(ScrollDisplayTest, DraggingWrapsAroundAndCopiesBuildTheirOwnParts)
{
	// Pause mode: no timer moves the text while the test drags it.
	UScrollDisplay* display = open(u"A ticker text far wider than its display", UScrollDisplay::kPauseMode);
	const int32 wrap = display->getWrapPoint();
	// 30 pixels to the right start the drag, back to 7 right of the press: past 0, so the
	// position wraps to the end of the text.
	controller->advanceTime(2000);
	controller->postMouse(platform, Record::kMove, 30, 10, 0);
	controller->postMouse(platform, Record::kDown, 30, 10, 1);
	controller->postMouse(platform, Record::kMove, 60, 10, 1);
	controller->postMouse(platform, Record::kMove, 37, 10, 1);
	controller->postMouse(platform, Record::kUp, 37, 10, 1);
	controller->processAll();
	EXPECT_EQ(position(display), wrap - 7);
	EXPECT_FALSE(display->isRunning());
	EXPECT_EQ(display->getTimer(), nullptr);
	EXPECT_FALSE(display->getScrollValue()->isEditing());

	IPtr<UScrollDisplay> copy = owned(static_cast<UScrollDisplay*>(display->clone()));
	EXPECT_NE(copy->getFirstTextView(), display->getFirstTextView());
	EXPECT_NE(copy->getScrollValue(), display->getScrollValue());
	EXPECT_EQ(copy->getTimer(), nullptr) << "no timer until it is open";
	EXPECT_EQ(copy->getValue(), display->getValue());
	EXPECT_FALSE(copy->isPluggable());

	// Click-through leaves clicks alone.
	closeWindow();
	UScrollDisplay* through = open(u"x", UScrollDisplay::kClickThrough);
	EXPECT_FALSE(through->onMouseDown(Point(5, 5)));
}

} // namespace Quillmark::HeadlessTesting

namespace Quillmark::ViewCreationTesting {

using ScrollDisplaySkinTest = WizardFixture;

TEST_F(ScrollDisplaySkinTest, ZeroAttributesKeepTheDefaults)
{
	controller->values["news"] = new Binding::StringValue(u"headline");
	controller->values["mode"] = new Binding::IntValue(0, 1);
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t' size='0,0,300,200'>"
	                                    "<scrolldisplay name='news' size='0,0,100,20' step='0' rate='0'/>"
	                                    "<scrolldisplay name='news' size='0,30,100,20' step='2' distance='30' rate='25'"
	                                    " modeval='mode' style='scroll-via-modeval only-if-hidden'/>"
	                                    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	auto* plain = castTo<UScrollDisplay>(root->getChild(0));
	auto* tuned = castTo<UScrollDisplay>(root->getChild(1));
	ASSERT_NE(plain, nullptr);
	ASSERT_NE(tuned, nullptr);
	EXPECT_EQ(plain->getStep(), 1);
	EXPECT_EQ(plain->getInterval(), 40);
	EXPECT_EQ(plain->getGap(), 10);
	EXPECT_EQ(tuned->getStep(), 2);
	EXPECT_EQ(tuned->getInterval(), 25);
	EXPECT_EQ(tuned->getGap(), 30);
	EXPECT_EQ(tuned->getRunValue(), controller->values["mode"]);
	EXPECT_EQ(tuned->getStyle(), UScrollDisplay::kPauseMode | UScrollDisplay::kOnlyIfHidden);
	EXPECT_EQ(plain->getValue(), controller->values["news"]);
	root->release();
}

} // namespace Quillmark::ViewCreationTesting
