// The progress bar and the progress dialogs: the estimate of the time remaining on the test
// clock, the bar's pixels and animation, aborting, and the built-in and skin layouts.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UCustomProgressBar.h"
#include "gui/controls/UProgressDialog.h"
#include "gui/controls/UTextView.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"

#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace ProgressDialogTesting {

// Lists the views below root depth first, each parent ahead of its own children. The root itself
// is left out, so a count taken from the result covers only what the dialog contains. A null root
// gives an empty list, because the loop condition tests it before asking for children.
std::vector<UView*> descendants(UView* root)
{
	std::vector<UView*> all;
	for(int32 i = 0; root && i < root->getChildCount(); i++)
	{
		all.push_back(root->getChild(i));
		for(UView* below : descendants(root->getChild(i)))
			all.push_back(below);
	}
	return all;
}

// Filters descendants() by castTo and keeps that order, so front() is the first match in the tree.
// The layout tests compare sizes of this list, which finds views at whatever depth a template
// nests them.
template <class Kind>
std::vector<Kind*> viewsOf(UView* root)
{
	std::vector<Kind*> found;
	for(UView* view : descendants(root))
		if(auto* match = castTo<Kind>(view))
			found.push_back(match);
	return found;
}

// Tests here create dialogs through keep(), which hands ownership to the fixture. A failed ASSERT
// that leaves a test early therefore still gets its dialogs closed in TearDown.
class ProgressDialogTest : public ControlWindowTest
{
protected:
	void TearDown() override
	{
		// Windows have to go while the base fixture still stands, so the dialogs are closed before
		// ControlWindowTest::TearDown. The references in the list keep these objects valid for the
		// checks even when a test has already called closeAndRelease itself.
		for(IPtr<UProgressDialog>& dialog : dialogs)
			if(dialog->isWindowLive() || dialog->isOpen())
				dialog->closeAndRelease();
		dialogs.clear();
		ControlWindowTest::TearDown();
	}
	// Takes over the reference that new created and returns the plain pointer with its own type,
	// so a test can call the members of UMultiStepProgressDialog without a cast. Callers must not
	// release the result.
	template <class Dialog>
	Dialog* keep(Dialog* dialog)
	{
		dialogs.emplace_back(owned(dialog));
		return dialog;
	}
	// Reads the text from the controller's value with that name, not from a text view. It
	// therefore works whether or not the layout shows the value, as with "title", and getValue
	// must know the name.
	std::u16string text(const char8* valueName, UProgressDialog& dialog)
	{
		String shown;
		dialog.getProcessController()->getValue(valueName)->toString(shown);
		return toStdU16String(shown);
	}

	std::vector<IPtr<UProgressDialog>> dialogs;
};


// The expected texts follow from remaining = elapsed * (1 / fraction - 1). After 30 s at 0.1 that
// is 30 * 9 = 270 s, or 4 minutes 30.
TEST_F(ProgressDialogTest, TheEstimateFallsFreelyRisesPastItsToleranceAndRounds)
{
	struct Step
	{
		// Measured from the start of the case, not from the step before it.
		uint32 at; // milliseconds after the start
		float fraction;
		const char16* shown; // null: nothing new
	};
	struct Case
	{
		const char* name;
		std::vector<Step> steps;
	};
	const std::u16string prefix = u"Estimated Time Remaining: ";
	// A rise from 100 s to 102 s stays hidden, while one to 106 s is shown. A fall from 100 s to
	// 67 s appears at once. Rounding goes downwards: 3 s at 0.001 leaves 2997 s, which is 49
	// minutes 57 and shows as 49 minutes 50. From an hour on the seconds are dropped, so 3700 s
	// reads 1 hour 01.
	const std::vector<Case> cases{
	    {"a fraction of 0 shows nothing", {{5000, 0.f, nullptr}}},
	    {"under half a second nothing", {{400, 0.5f, nullptr}}},
	    {"10 % after 30 s", {{30000, 0.1f, u"4minutes 30sec"}}},
	    {"a rise within the tolerance waits",
	     {{100000, 0.5f, u"1minutes 40sec"}, {102000, 0.5f, nullptr}, {106000, 0.5f, u"1minutes 46sec"}}},
	    {"falls at once", {{100000, 0.5f, u"1minutes 40sec"}, {101000, 0.6f, u"1minutes 07sec"}}},
	    {"0.1 % rounds to tens", {{3000, 0.001f, u"49minutes 50sec"}}},
	    {"2 % rounds to fives", {{40000, 0.02f, u"32minutes 40sec"}}},
	    {"the hours form", {{3700000, 0.5f, u"1hour 01minutes"}}},
	    {"under a minute", {{10000, 0.5f, u"10sec"}}},
	    {"past the end counts as done", {{10000, 3.f, u"0sec"}}},
	    {"a fraction that is no number shows nothing", {{10000, std::nanf(""), nullptr}}},
	};
	for(const Case& c : cases)
	{
		timers.now = 1000000;
		// start and last are passed by reference and carry the state of the estimate between the
		// steps of a case. They are set anew for each case so that no earlier estimate can hold
		// back or provoke a text.
		uint32 start = 1000000;
		uint32 last = UProgressDialog::kNoEstimate;
		for(const Step& step : c.steps)
		{
			timers.now = 1000000 + step.at;
			String shown;
			const bool changed = UProgressDialog::makeTimeRemainingText(start, last, shown, step.fraction);
			EXPECT_EQ(changed, step.shown != nullptr) << c.name << " at " << step.at;
			// Compared only when a text was expected and also delivered, so a wrong return value
			// is reported once and not a second time as a wrong text.
			if(step.shown && changed)
				EXPECT_EQ(toStdU16String(shown), prefix + step.shown) << c.name;
		}
		// A fraction of 0 moves start to the current time: 1000000 + 5000 = 1005000. Time spent
		// before the first real progress thus does not count in later estimates.
		if(c.steps.front().fraction == 0.f)
			EXPECT_EQ(start, 1005000u) << "the clock starts again";
	}

	// Tiny fractions stay inside the estimate's range.
	uint32 start = 0;
	// A whole day at a fraction of 1e-30 would leave far more than a uint32 can hold. The estimate
	// stops at 4294967290, the largest multiple of ten in that type. An even smaller fraction
	// meets the same limit, so the second call has nothing new to show.
	uint32 last = UProgressDialog::kNoEstimate;
	timers.now = 86400000;
	String shown;
	EXPECT_TRUE(UProgressDialog::makeTimeRemainingText(start, last, shown, 1e-30f));
	EXPECT_EQ(last, 4294967290u);
	EXPECT_FALSE(UProgressDialog::makeTimeRemainingText(start, last, shown, 1e-38f)) << "the same again";
}

// describe() delivers both the fill fraction and the digits. A fraction of -1 stands for "no
// position" and comes with an empty text.
TEST_F(ProgressDialogTest, TheBarShowsItsValueAsFractionAndPercent)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1000));
	IPtr<UCustomProgressBar> bar = owned(new UCustomProgressBar(Rect(0, 0, 200, 20), value, 0));
	struct Case
	{
		const char* name;
		int32 min, max, at, style;
		bool enabled;
		float fraction;
		std::u16string text;
	};
	// The percentage is cut, not rounded: 999 of 1000 is 99.9 and shows as 99 %, so a bar short of
	// its end does not claim 100. With min and max both 5 there is no range to divide by, and a
	// disabled value hides its position although it still holds 500.
	const std::vector<Case> cases{
	    {"0.999 of the range", 0, 1000, 999, 0, true, 0.999f, u"99 %"},
	    {"half", 0, 1000, 500, 0, true, 0.5f, u"50 %"},
	    {"no digits", 0, 1000, 500, UCustomProgressBar::kNoText, true, 0.5f, u""},
	    {"an empty range", 5, 5, 5, 0, true, -1.f, u""},
	    {"disabled", 0, 1000, 500, 0, false, -1.f, u""},
	};
	for(const Case& c : cases)
	{
		// One value serves all cases. The range is set before the position because the value
		// constrains what it is given, and a position of 500 set under the previous case's range
		// of 5 to 5 would be lost.
		value->setMin(c.min);
		value->setMax(c.max);
		value->setValue(c.at);
		value->setEnabled(c.enabled);
		bar->setStyle(c.style);
		float fraction = 0;
		String text;
		bar->describe(fraction, text);
		EXPECT_FLOAT_EQ(fraction, c.fraction) << c.name;
		EXPECT_EQ(toStdU16String(text), c.text) << c.name;
	}
	EXPECT_FALSE(bar->isPluggable());
	EXPECT_TRUE(bar->isTypeOf("UControl", true));

	// The framed bar draws inside a 2-pixel margin.
	bar->setStyle(UCustomProgressBar::kFramed);
	// The rectangle of 200 by 20 loses 2 pixels on each side, giving 2, 2, 198, 18. Taking the
	// style away again restores the full area.
	EXPECT_EQ(bar->getClientRect(), Rect(2, 2, 198, 18));
	bar->setStyle(0);
	EXPECT_EQ(bar->getClientRect(), Rect(0, 0, 200, 20));
}

TEST_F(ProgressDialogTest, TheBarFillsUpToItsFractionAndDrawsNothingWithout)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(50);
	// Without kNoText the digits could cover the pixels sampled near the middle and hide the edge
	// of the fill.
	auto* bar = openInWindow(new UCustomProgressBar(Rect(0, 0, 200, 20), value, UCustomProgressBar::kNoText), 200, 20);
	// invalid() marks the bar for drawing and flush() carries it out. The pixels are read only
	// after both.
	bar->invalid();
	controller->flush();
	savePicture(platform, "progress-bar-half.png");
	const uint32 filled = platform->pixelAt(50, 10);
	const uint32 empty = platform->pixelAt(150, 10);
	EXPECT_NE(filled, empty);
	// Half of 200 pixels puts the edge at x = 100. Sampling at 98 and 102 pins it down while
	// leaving two pixels of play on either side.
	EXPECT_EQ(platform->pixelAt(98, 10), filled);
	EXPECT_EQ(platform->pixelAt(102, 10), empty);

	// Setting both ends to 0 makes the range empty, the case in which describe() reports -1.
	value->setMax(0);
	value->setMin(0);
	bar->invalid();
	controller->flush();
	EXPECT_EQ(platform->pixelAt(50, 10), platform->pixelAt(150, 10)) << "no position, no fill";
	// Equal pixels alone would also fit a bar filled from end to end. This rules that out.
	EXPECT_NE(platform->pixelAt(50, 10), filled);
}

TEST_F(ProgressDialogTest, TheAnimationBouncesBetweenTheEnds)
{
	// The steps are called by hand, so the test does not depend on the timer that the interval of
	// 40 belongs to.
	IPtr<UCustomProgressBar> bar = owned(new UCustomProgressBar(Rect(0, 0, 200, 20), UCustomProgressBar::kAnimated));
	UProgressAnimation* animation = bar->getAnimation();
	ASSERT_NE(animation, nullptr);
	EXPECT_TRUE(animation->isRunning());
	EXPECT_EQ(animation->getInterval(), 40);
	bar->setStyle(UCustomProgressBar::kAnimated | UCustomProgressBar::kFramed);
	EXPECT_EQ(bar->getAnimation(), animation) << "one animation, however often the style says so";

	// Each step moves by 0.03, so 33 steps reach 0.99. The next would come to 1.02 and is held at
	// 1, where the direction turns, and the one after gives 0.97.
	for(int32 i = 0; i < 33; i++)
		animation->step();
	EXPECT_NEAR(animation->getPosition(), 0.99f, 1e-4);
	EXPECT_TRUE(animation->isRising());
	animation->step();
	EXPECT_EQ(animation->getPosition(), 1.f);
	EXPECT_FALSE(animation->isRising());
	animation->step();
	EXPECT_NEAR(animation->getPosition(), 0.97f, 1e-4);
	// From 0.97 the lower end is reached on the 33rd step. The remaining seven of the 40 climb
	// again, which is why the animation is rising here.
	for(int32 i = 0; i < 40; i++)
		animation->step();
	EXPECT_TRUE(animation->isRising());
	EXPECT_GE(animation->getPosition(), 0.f);

	// A style without kAnimated drops the animation object, so the pointer held above must not be
	// used from here on.
	bar->setStyle(0);
	EXPECT_EQ(bar->getAnimation(), nullptr);
}

TEST_F(ProgressDialogTest, TheBuiltInLayoutFollowsTheStyleAndTheAbortFlag)
{
	// Starts as true so that the clearing by the constructor can be seen. A flag left over from an
	// earlier run would otherwise abort the new process at once.
	bool abort = true;
	auto* dialog = keep(new UProgressDialog(nullptr, &abort, UProgressDialog::kShowTimeRemaining));
	EXPECT_FALSE(abort) << "a flag given is cleared";
	EXPECT_EQ(toStdU16String(dialog->getTitle()), u"Progress");
	EXPECT_EQ(text("title", *dialog), u"Progress");
	// 192 is 0x40 | 0x80, the style used when no template supplies one.
	EXPECT_EQ(dialog->getStyle(), 192u);
	EXPECT_EQ(dialog->getClientSize(), Point(400, 140));
	EXPECT_EQ(viewsOf<UTextView>(dialog).size(), 2u) << "info and time";
	ASSERT_EQ(viewsOf<UCustomProgressBar>(dialog).size(), 1u);
	UControl* bar = dialog->getProgressControl();
	ASSERT_EQ(bar, viewsOf<UCustomProgressBar>(dialog).front());
	EXPECT_EQ(bar->getValue()->getMax(), 100);
	EXPECT_EQ(bar->getFrameRect().top, 50);
	UControl* button = dialog->getAbortControl();
	ASSERT_NE(button, nullptr);
	EXPECT_EQ(toStdU16String(button->getName()), u"Abort");
	EXPECT_EQ(dialog->getDefaultButton(), button);
	EXPECT_TRUE(dialog->getProcessController()->getFlag("canCancel"));
	EXPECT_TRUE(dialog->getProcessController()->getFlag("showTimeRemaining"));
	EXPECT_FALSE(dialog->getProcessController()->getFlag("animated"));
	EXPECT_FALSE(dialog->getProcessController()->getFlag("other"));

	// A null flag means there is nothing to abort, so the layout has no button, and without
	// kShowTimeRemaining the info text is the sole text view.
	auto* plain = keep(new UProgressDialog(u"Busy", nullptr, UProgressDialog::kAnimatedBar));
	EXPECT_EQ(plain->getAbortControl(), nullptr);
	EXPECT_EQ(viewsOf<UTextView>(plain).size(), 1u);
	ASSERT_NE(plain->getProgressControl(), nullptr);
	auto* animated = castTo<UCustomProgressBar>(plain->getProgressControl());
	ASSERT_NE(animated, nullptr);
	EXPECT_NE(animated->getAnimation(), nullptr);
	EXPECT_FALSE(plain->getProcessController()->getFlag("canCancel"));
	// The key code is the one for Escape. It is consumed although this dialog has no abort flag,
	// and it leaves isAborted() false.
	EXPECT_TRUE(plain->onKeyDown(UKeyCode(0, 6, 0))) << "every key is consumed";
	EXPECT_FALSE(plain->isAborted());

	// A flag given later shows the button once.
	bool later = true;
	plain->setAbortFlag(&later);
	EXPECT_FALSE(later);
	ASSERT_NE(plain->getAbortControl(), nullptr);
	// The second flag replaces the first while the button stays. Counting the button in the tree
	// and then the direct children catches both a button added twice and an additional one.
	bool another = false;
	plain->setAbortFlag(&another);
	int32 buttons = 0;
	for(UView* view : descendants(plain))
		if(view == plain->getAbortControl())
			buttons++;
	EXPECT_EQ(buttons, 1);
	EXPECT_EQ(plain->getChildCount(), 3) << "info, bar and one button";

	// The dialog with steps is 70 higher than the plain one, 210 against 140, and holds its second
	// bar at 130 below the first at 50.
	auto* steps = keep(new UMultiStepProgressDialog(nullptr, nullptr, 0));
	EXPECT_EQ(steps->getClientSize(), Point(400, 210));
	EXPECT_EQ(viewsOf<UCustomProgressBar>(steps).size(), 2u);
	ASSERT_NE(steps->getStepProgressControl(), nullptr);
	EXPECT_EQ(steps->getStepProgressControl()->getFrameRect().top, 130);
	steps->setStepText(u"copying");
	EXPECT_EQ(text("step", *steps), u"copying");
	EXPECT_EQ(steps->getStepProgress(), 0);
}

TEST_F(ProgressDialogTest, ButtonEscapeAndCommandPeriodAbort)
{
	struct Case
	{
		const char* name;
		std::function<void(UProgressDialog&)> act;
		bool aborts;
	};
	// Escape aborts with or without Shift, but the period needs Command as its exact modifier. The
	// button is driven through performEdit on its value, so no window or mouse event is needed.
	const std::vector<Case> cases{
	    {"the button", [](UProgressDialog& d) { d.getAbortControl()->getValue()->performEdit(1); }, true},
	    {"Escape", [](UProgressDialog& d) { d.onKeyDown(UKeyCode(0, 6, 0)); }, true},
	    {"Shift-Escape", [](UProgressDialog& d) { d.onKeyDown(UKeyCode(0, 6, UKeyCode::kShift)); }, true},
	    {"Command-period", [](UProgressDialog& d) { d.onKeyDown(UKeyCode(u'.', 0, UKeyCode::kCommand)); }, true},
	    {"Command-Shift-period",
	     [](UProgressDialog& d) { d.onKeyDown(UKeyCode(u'.', 0, UKeyCode::kCommand | UKeyCode::kShift)); }, false},
	    {"a letter", [](UProgressDialog& d) { EXPECT_TRUE(d.onKeyDown(UKeyCode(u'a', 0, 0))); }, false},
	};
	for(const Case& c : cases)
	{
		// Flag and dialog are new for each case, so an abort cannot carry over into the next one.
		bool abort = false;
		auto* dialog = keep(new UProgressDialog(u"Work", &abort, 0));
		ASSERT_NE(dialog->getAbortControl(), nullptr);
		c.act(*dialog);
		// The caller's flag and the dialog's own answer must agree, since the working code may
		// poll either.
		EXPECT_EQ(abort, c.aborts) << c.name;
		EXPECT_EQ(dialog->isAborted(), c.aborts) << c.name;
	}
}

TEST_F(ProgressDialogTest, OpeningEntersModalModeAndClosingLeavesIt)
{
	// The counts are compared with the one at the start, so the test does not assume that the
	// desktop begins with none.
	const int32 before = desktop->getModalCount();
	bool abort = false;
	auto* dialog = keep(new UProgressDialog(u"Work", &abort, UProgressDialog::kShowTimeRemaining));
	EXPECT_TRUE(dialog->open());
	const int32 during = desktop->getModalCount();
	EXPECT_GT(during, before);
	EXPECT_TRUE(dialog->open());
	EXPECT_EQ(desktop->getModalCount(), during) << "opening an open dialog does nothing";
	// A close request is refused while the dialog is open. closeAndRelease() at the end of the
	// test is the way out.
	EXPECT_FALSE(dialog->requestClose()) << "only its caller closes it";

	// Progress on the test clock reaches the time text.
	dialog->setProgressMax(10);
	// Reporting 0 starts the clock of the estimate afresh. After 30 s, 1 of 10 is done and the
	// remaining nine tenths take 30 * 9 = 270 s, the 4 minutes 30 expected below. Without this
	// call the time would run from an earlier start.
	dialog->setProgress(0);
	timers.advance(30000);
	dialog->setProgress(1);
	EXPECT_EQ(text("time", *dialog), u"Estimated Time Remaining: 4minutes 30sec");
	dialog->setInfo(u"copying");
	EXPECT_EQ(text("info", *dialog), u"copying");
	// Deferred work is delivered before drawing so that the picture shows the texts just set.
	Testing::deliverDeferred();
	controller->flush();
	savePicture(platformOf(*dialog), "progress-dialog.png");

	dialog->closeAndRelease();
	// One close undoes the modal state although open() was called twice, because the second call
	// added nothing.
	EXPECT_EQ(desktop->getModalCount(), before);
}

// The fraction is (whole steps + part of the current step) / number of steps. With 2 of 4 steps
// done and 100 of 200 inside the third, that is 2.5 / 4 = 0.625.
TEST_F(ProgressDialogTest, MultiStepProgressCountsWholeStepsAndTheStepInside)
{
	auto* dialog = keep(new UMultiStepProgressDialog(nullptr, nullptr, 0));
	UProcessDialogController* values = dialog->getProcessController();
	values->getValue("progress")->setMax(4);
	values->getValue("progress")->setValue(2);
	dialog->setStepProgressMax(200);
	dialog->setStepProgress(100);
	EXPECT_FLOAT_EQ(dialog->getDoneFraction(), 0.625f);
	EXPECT_EQ(dialog->getStepProgress(), 100);
	// All 4 steps together with a full inner step would make 5 / 4 = 1.25, which is held at 1.
	values->getValue("progress")->setValue(4);
	dialog->setStepProgress(200);
	EXPECT_FLOAT_EQ(dialog->getDoneFraction(), 1.f) << "clamped";
	// With no steps to divide by, the inner part stands alone: 50 / 200 = 0.25.
	values->getValue("progress")->setMax(0);
	values->getValue("progress")->setMin(0);
	dialog->setStepProgress(50);
	EXPECT_FLOAT_EQ(dialog->getDoneFraction(), 0.25f) << "without steps the step alone";
}

TEST_F(ProgressDialogTest, TemplatesLayOutTheDialogsWithTheirConditions)
{
	// The first template has its abort button outside a variant, so it exists even when the dialog
	// cannot be cancelled. The second puts it under canCancel. The test needs both forms because
	// the dialog treats them differently.
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates>"
	    "<template name='UProgressDialog' style='title frame closebutton' size='0,0,300,120'>"
	    "<textview name='info' size='10,10,280,20'/>"
	    "<progressbar name='progress' size='10,35,280,20'/>"
	    "<variant condition='showTimeRemaining'><textview name='time' size='10,60,280,20'/></variant>"
	    "<button name='abort' title='Stop' size='200,85,80,20'/>"
	    "</template>"
	    "<template name='UMultiStepProgressDialog' size='0,0,300,160'>"
	    "<progressbar name='progress' size='10,10,280,20'/>"
	    "<progressbar name='stepprogress' size='10,40,280,20'/>"
	    "<variant condition='canCancel'><button name='abort' title='Stop' size='200,85,80,20'/></variant>"
	    "</template></templates></skin>"));
	// Makes this wizard the current one for the rest of the scope. It has to be in place before a
	// dialog is constructed, since the constructor looks up its template, and it is declared after
	// the wizard so that it ends first.
	UIWizard::AlternateWizard current(&wizard);
	EXPECT_EQ(UProgressDialog::getDefaultStyle(), uint32(0x40 | 0x80 | 0x10));

	// Neither an abort flag nor kShowTimeRemaining is given, so the time variant is left out and
	// the template's button stays closed.
	auto* dialog = keep(new UProgressDialog(u"Skinned", nullptr, UProgressDialog::kAnimatedBar));
	EXPECT_EQ(dialog->getStyle(), uint32(0x40 | 0x80 | 0x10));
	EXPECT_EQ(viewsOf<UTextView>(dialog).size(), 1u) << "no time without its style";
	ASSERT_NE(dialog->getProgressControl(), nullptr);
	EXPECT_EQ(dialog->getProgressControl()->getStyle(), UProgressDialog::kAnimatedBar) << "the dialog style";
	UControl* stop = dialog->getAbortControl();
	ASSERT_NE(stop, nullptr);
	EXPECT_FALSE(stop->isOpen()) << "closed while the dialog cannot be cancelled";
	bool abort = false;
	dialog->setAbortFlag(&abort);
	// The template's own button is opened and kept, where the built-in layout has to add one.
	EXPECT_EQ(dialog->getAbortControl(), stop);
	EXPECT_TRUE(stop->hasFlag(UView::kOpen)) << "the template's button opens";

	// Passing the flag to the constructor makes canCancel hold while the template is being laid
	// out, so the variant with the button is built.
	bool flag = false;
	auto* steps = keep(new UMultiStepProgressDialog(nullptr, &flag, 0));
	ASSERT_NE(steps->getStepProgressControl(), nullptr);
	EXPECT_NE(steps->getStepProgressControl(), steps->getProgressControl());
	ASSERT_NE(steps->getAbortControl(), nullptr);
	steps->getAbortControl()->getValue()->performEdit(1);
	EXPECT_TRUE(flag);

	// Without a dialog the controller answers nothing.
	IPtr<UProcessDialogController> loose = owned(new UProcessDialogController);
	// A controller can exist before or without its dialog, so flags read as false and messages
	// return 0.
	EXPECT_FALSE(loose->getFlag("canCancel"));
	IPtr<FMessage> message = owned(new FMessage("Anything"));
	EXPECT_EQ(loose->notify(message), 0);
}

} // namespace ProgressDialogTesting

} // namespace Quillmark::HeadlessTesting
