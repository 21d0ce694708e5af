// The progress interface over the dialogs, created by its id, and the total of several steps.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/ClassFactory.h"
#include "base/values/IntValue.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UPlugProgress.h"
#include "gui/controls/UProgressDialog.h"
#include "gui/controls/UTotalProgressCalculator.h"

namespace Quillmark::HeadlessTesting {

namespace PlugProgressTesting {

class PlugProgressTest : public ControlWindowTest
{
protected:
	// Two references are in play here: the one createByCID returns and the one queryInterface
	// adds. The first is given back and owned() adopts the second. If creation fails, face stays
	// null and the caller's ASSERT_NE ends the test.
	IPtr<IProgress> make()
	{
		FUnknown* made = ClassFactory::instance()->createByCID(IProgress::iid);
		EXPECT_NE(made, nullptr);
		void* face = nullptr;
		EXPECT_EQ(made ? made->queryInterface(IProgress::iid, &face) : ResultNoInterface, ResultOk);
		if(made)
			made->release();
		return owned(static_cast<IProgress*>(face));
	}
	// The downcast relies on the registry creating a UPlugProgress for IProgress::iid, so pass
	// only objects that come from make().
	static UPlugProgress& objectOf(IProgress& progress) { return static_cast<UPlugProgress&>(progress); }
	// There is no null check on the lookup, so the name must be one the dialog's process
	// controller knows.
	static int32 valueOf(UProgressDialog& dialog, const char8* name)
	{
		return dialog.getProcessController()->getValue(name)->getValue();
	}
};

TEST_F(PlugProgressTest, TheInterfaceDrivesTheDialogOfItsKind)
{
	IPtr<IProgress> progress = make();
	ASSERT_NE(progress, nullptr);
	// The numbers keep the failures apart: 5 when there is no dialog, 4 when start finds one
	// already there, and 1 for an unknown kind, for step calls on a single-step dialog and for a
	// value set after an abort.
	const tresult kNotApplicable = 1, kRefused = 4, kNoDialog = 5;
	// Without a dialog every operation but start says so.
	EXPECT_EQ(progress->setValue(1), kNoDialog);
	EXPECT_EQ(progress->open(), kNoDialog);
	EXPECT_EQ(progress->finish(), kNoDialog);
	EXPECT_EQ(progress->start(5, u"Nothing", nullptr), kNotApplicable);
	EXPECT_EQ(objectOf(*progress).getDialog(), nullptr);

	// It begins as true so that the clearing done by start can be seen. The progress object writes
	// to it again when the user aborts, so the variable must outlive the dialog.
	bool abort = true;
	ASSERT_EQ(progress->start(IProgress::kWithTimeRemaining, u"Copying", &abort), ResultOk);
	EXPECT_FALSE(abort);
	EXPECT_EQ(progress->start(IProgress::kAnimated, u"Again", nullptr), kRefused) << "one dialog at a time";
	UProgressDialog* dialog = objectOf(*progress).getDialog();
	ASSERT_NE(dialog, nullptr);
	EXPECT_EQ(dialog->getProgressStyle(), UProgressDialog::kShowTimeRemaining);
	EXPECT_FALSE(dialog->isOpen()) << "closed until opened";
	EXPECT_EQ(progress->setStepCount(3), kNotApplicable);
	EXPECT_EQ(progress->setInfoText(u"info"), kNotApplicable);

	EXPECT_EQ(progress->open(), ResultOk);
	EXPECT_TRUE(dialog->isOpen());
	EXPECT_EQ(progress->setMax(10), ResultOk);
	EXPECT_EQ(progress->setValue(4), ResultOk);
	EXPECT_EQ(valueOf(*dialog, "progress"), 4);
	// With a single step, advance adds to the value itself: 4 + 3 = 7.
	EXPECT_EQ(progress->advance(3), ResultOk);
	EXPECT_EQ(valueOf(*dialog, "progress"), 7);
	EXPECT_EQ(progress->setText(u"file one"), ResultOk);
	String info;
	dialog->getProcessController()->getValue("info")->toString(info);
	EXPECT_EQ(toStdU16String(info), u"file one");

	// The user aborts: the next value says so.
	dialog->getAbortControl()->getValue()->performEdit(1);
	EXPECT_TRUE(abort);
	EXPECT_EQ(progress->setValue(8), kNotApplicable);

	// The count is taken while the dialog is open, so that finish can be seen to end its modal
	// state. The dialog pointer must not be used after finish.
	const int32 modal = desktop->getModalCount();
	EXPECT_EQ(progress->finish(), ResultOk);
	EXPECT_EQ(objectOf(*progress).getDialog(), nullptr);
	EXPECT_LT(desktop->getModalCount(), modal);

	// Multi-step: the steps count in "progress", the work inside a step in "stepprogress".
	ASSERT_EQ(progress->start(IProgress::kMultiStep, nullptr, nullptr), ResultOk);
	auto* steps = castTo<UMultiStepProgressDialog>(objectOf(*progress).getDialog());
	ASSERT_NE(steps, nullptr);
	EXPECT_EQ(progress->setStepCount(4), ResultOk);
	EXPECT_EQ(progress->setMax(200), ResultOk);
	EXPECT_EQ(progress->setValue(100), ResultOk);
	// In a multi-step dialog advance moves the step count and leaves the value inside the step at
	// 100.
	EXPECT_EQ(progress->advance(2), ResultOk);
	EXPECT_EQ(valueOf(*steps, "stepprogress"), 100);
	EXPECT_EQ(valueOf(*steps, "progress"), 2);
	// Two whole steps and 100 of 200 in the current one, out of four: (2 + 0.5) / 4 = 0.625.
	EXPECT_FLOAT_EQ(steps->getDoneFraction(), 0.625f);
	EXPECT_EQ(progress->setText(u"step two"), ResultOk);
	EXPECT_EQ(progress->setInfoText(u"overall"), ResultOk);
	String step;
	steps->getProcessController()->getValue("step")->toString(step);
	EXPECT_EQ(toStdU16String(step), u"step two");
	// The step is already 2, so a plain addition would overflow int32. The result must end at the
	// maximum of 4 instead.
	EXPECT_EQ(progress->advance(INT32_MAX), ResultOk) << "saturates";
	EXPECT_EQ(valueOf(*steps, "progress"), 4) << "within the range";
	// Released with its dialog still there: the dialog goes with it.
	progress.reset();
}

TEST_F(PlugProgressTest, TheTotalCombinesTheStepAndTheProgressInIt)
{
	IPtr<Binding::IntValue> inStep = owned(new Binding::IntValue(0, 100));
	IPtr<Binding::IntValue> total = owned(new Binding::IntValue(0, 1));
	IPtr<UTotalProgressCalculator> calculator = owned(new UTotalProgressCalculator(inStep, total));
	calculator->setStepCount(4);
	// Four steps give 40000, so one step is worth 10000 units of the total; two and a half steps
	// therefore make 25000 below.
	EXPECT_EQ(total->getMax(), 40000);
	calculator->setStep(2);
	inStep->setValue(50);
	// Value changes are announced through deferred messages, so they are delivered before the
	// total is read.
	Testing::deliverDeferred();
	EXPECT_EQ(total->getValue(), 25000) << "(0.5 + 2) / 4";
	EXPECT_EQ(calculator->nextStep(), 3);
	EXPECT_EQ(calculator->nextStep(), 3) << "never past the last step";
	// Steps count from 0, so with four of them an index of 9 is cut to 3.
	calculator->setStep(9);
	EXPECT_EQ(calculator->getStepIndex(), 3);
	calculator->reset();
	EXPECT_EQ(calculator->getStepIndex(), 0);

	struct Case
	{
		const char* name;
		int32 min, max, at;
		int32 count, index;
	};
	// The count is max - min and the index is the value's distance from min, cut to the last step.
	// For 10 to 18 at 12 that is 8 steps and index 2; for 0 to 8 at 20 it is index 7. In the last
	// case max - min does not fit an int32, so the cap must apply without overflow.
	const std::vector<Case> cases{
	    {"a range of 1 is one step", 0, 1, 5, 1, 0},
	    {"a range of 0 is one step", 3, 3, 3, 1, 0},
	    {"eight steps at the third", 10, 18, 12, 8, 2},
	    {"past the end the last step", 0, 8, 20, 8, 7},
	    {"steps capped to what the total holds", INT32_MIN, INT32_MAX, 0, UTotalProgressCalculator::kMaxStepCount,
	     UTotalProgressCalculator::kMaxStepCount - 1},
	};
	for(const Case& c : cases)
	{
		IPtr<Binding::IntValue> steps = owned(new Binding::IntValue(c.min, c.max));
		steps->setValue(c.at);
		calculator->setStepValue(steps);
		EXPECT_EQ(calculator->getStepCount(), c.count) << c.name;
		EXPECT_EQ(calculator->getStepIndex(), c.index) << c.name;
		// Catches a total range that has wrapped to zero or below for a large step count.
		EXPECT_GT(total->getMax(), 0) << c.name;
	}
	// The step value is watched.
	IPtr<Binding::IntValue> watched = owned(new Binding::IntValue(0, 5));
	calculator->setStepValue(watched);
	watched->setValue(3);
	Testing::deliverDeferred();
	EXPECT_EQ(calculator->getStepIndex(), 3);
	// After the calculator is let go, both values still change and deliver. Nothing is compared
	// here: the delivery merely has to get through without reaching the calculator.
	calculator.reset();
	watched->setValue(4);
	inStep->setValue(10);
	Testing::deliverDeferred();
}

} // namespace PlugProgressTesting

} // namespace Quillmark::HeadlessTesting
