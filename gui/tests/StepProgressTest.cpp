// Step progress from workers: the multi-step dialog's layout, opening and Abort button, and
// the factory's progress objects, whose calls from any thread reach the dialogs on the GUI
// thread in call order.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "gui/UpdateTimer.h"
#include "gui/app/MultiStepProgressDialog.h"
#include "gui/app/UDesktop.h"
#include "gui/app/UStepProgressFactory.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/controls/UProgressDialog.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/view/UScheme.h"

#include <thread>

namespace Quillmark::HeadlessTesting {

namespace {

// The test's own thread is the GUI thread; posted tasks wait until the test runs them.
class StepProgressTestWorker : public Model::IQueueWorker
{
public:
	void wake() override {}
	// The id is captured when the fixture is built, so a std::thread started by a test gets false
	// here and its calls have to be queued.
	bool isWorkerThread() override { return std::this_thread::get_id() == guiThread; }
	std::thread::id guiThread = std::this_thread::get_id();
};

// A multi-step progress the dialog reports to, recording its aborts.
class RecordingMultiStepOwner : public Core::ReferenceImpl<Model::IMultiStepProgress>
{
public:
	explicit RecordingMultiStepOwner(bool abortable) : abortable(abortable) {}
	bool isAbortable() override { return abortable; }
	// Counting instead of setting a flag lets a test tell one abort from two.
	bool isAborted() override { return aborts > 0; }
	void setAbortable(bool on) override { abortable = on; }
	void abort() override { aborts++; }
	// The tests using this owner add steps on the dialog itself, so no step object is needed.
	Model::IStepProgress* addStep(const char16*) override { return nullptr; }
	bool abortable;
	int aborts = 0;
};

} // namespace

class StepProgressTest : public ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		// Read before the test's queue is registered, so that TearDown can put this worker back.
		previousWorker = Threading::getJobQueue().getWorker();
		Model::registerDefaultEventQueue(*application, &worker);
		ASSERT_TRUE(Model::getEventQueue()->isQueueThread());
	}
	void TearDown() override
	{
		// Waiting tasks run first, while the windows and the event queue they may use still exist.
		// The previous worker is put back last, before the fixture's own worker is destroyed with
		// it.
		runTasks();
		for(IPtr<UWindow>& window : opened)
			if(window->isWindowLive() || window->isOpen())
				window->closeAndRelease();
		opened.clear();
		application->registry().remove(Core::StringView(Model::IEventQueue::interfaceName));
		Threading::getJobQueue().setWorker(previousWorker);
		ControlWindowTest::TearDown();
	}
	void runTasks()
	{
		// A task may post another one, so passes repeat until one processes nothing.
		while(Threading::getJobQueue().processAll() > 0)
		{
		}
	}
	// Takes over the new window's reference; the returned pointer stays valid until TearDown
	// clears the list.
	template <class Window>
	Window* keep(Window* window)
	{
		opened.emplace_back(owned(window));
		return window;
	}
	// A click in the middle of the view, in its window.
	void click(UView& view)
	{
		HeadlessWindow* window = platformOf(*view.getWindow());
		// A failed ASSERT leaves only this helper, so the calling test goes on after it.
		ASSERT_NE(window, nullptr);
		Point offset;
		view.getWindowOffset(offset);
		const double x = offset.x + view.getWidth() / 2.0;
		const double y = offset.y + view.getHeight() / 2.0;
		// Moving the clock on first keeps two clicks through this helper at least 2000 apart.
		controller->advanceTime(2000);
		controller->postMouse(window, Record::kMove, x, y, 0);
		controller->postMouse(window, Record::kDown, x, y, 1);
		controller->postMouse(window, Record::kUp, x, y, 0);
		controller->processAll();
		controller->flush();
	}
	static int32 progressOf(UProgressDialog& dialog) { return dialog.getProcessController()->getValue("progress")->getValue(); }
	static std::u16string infoOf(UProgressDialog& dialog)
	{
		String text;
		dialog.getProcessController()->getValue("info")->toString(text);
		return toStdU16String(text);
	}
	static std::u16string textOf(UTextDisplay& display)
	{
		String text;
		display.getText(text);
		return toStdU16String(text);
	}

	StepProgressTestWorker worker;
	Model::IQueueWorker* previousWorker = nullptr;
	std::vector<IPtr<UWindow>> opened;
	UStepProgressFactory factory;
};

TEST_F(StepProgressTest, TheMultiStepDialogStacksItsStepsAboveTheAbortButtonAndOpensOnTheFirstSubStep)
{
	RecordingMultiStepOwner quiet(false);
	auto* plain = keep(new MultiStepProgressDialog(u"Copying", &quiet));
	EXPECT_EQ(plain->getChildCount(), 1) << "no Abort button for an owner that cannot abort";
	EXPECT_EQ(plain->getAbortButton(), nullptr);

	RecordingMultiStepOwner owner(true);
	auto* dialog = keep(new MultiStepProgressDialog(u"Installing", &owner));
	ASSERT_NE(dialog->getAbortButton(), nullptr);
	// The returned index is what the later step calls take.
	EXPECT_EQ(dialog->addStep(u"Scan"), 0);
	EXPECT_EQ(dialog->addStep(u"Copy"), 1);
	EXPECT_EQ(dialog->addStep(u"Register"), 2);
	const int32 margin = UScheme::getCurrent(dialog->getScheme())->getMetric(0);
	// Child 0 is the step area. The frames are read after all three steps are in, because each
	// added step may move the button.
	const Rect area = dialog->getChild(0)->getFrameRect();
	const Rect third = dialog->getStep(2)->view->getFrameRect();
	EXPECT_GE(area.bottom, third.bottom) << "the step area holds the third block";
	const Rect button = dialog->getAbortButton()->getFrameRect();
	EXPECT_EQ(button.top, area.bottom + margin) << "margin below the steps";
	EXPECT_EQ(button.right, area.right) << "right-aligned with them";
	EXPECT_GE(dialog->getHeight(), button.bottom) << "the dialog grew around the button";

	// Added steps do not show the dialog; the first finished sub-step does, once.
	EXPECT_FALSE(dialog->isOpen());
	dialog->setStepCount(0, 10);
	// Only steps 0 to 2 exist; a count for step 7 must be ignored and leave the others alone.
	dialog->setStepCount(7, 10);
	// Five of ten steps fill exactly half the bar, which the pixel comparison below relies on.
	for(int i = 0; i < 5; i++)
		dialog->advanceStep(0);
	EXPECT_TRUE(dialog->isOpen());
	EXPECT_EQ(dialog->getStep(0)->progressBar->getValue()->getValue(), 5);
	dialog->setStepCount(1, -3);
	EXPECT_EQ(dialog->getStep(1)->progressBar->getValue()->getMax(), 0) << "a count below 0 is 0";
	dialog->setStepInfo(0, u"5 of 10");
	EXPECT_EQ(textOf(*dialog->getStep(0)->infoText), u"5 of 10");
	// Deferred changes are delivered and drawn before the picture is taken, or the pixels could
	// show an earlier state.
	Testing::deliverDeferred();
	controller->flush();
	HeadlessWindow* shown = platformOf(*dialog);
	ASSERT_NE(shown, nullptr);
	savePicture(shown, "multi-step-progress.png");
	{
		// The first bar is filled to its middle: blue left of it, the empty track right of it.
		Point offset;
		UView& bar = *dialog->getStep(0)->progressBar;
		bar.getWindowOffset(offset);
		const int32 y = offset.y + bar.getHeight() / 2;
		const int32 middle = offset.x + bar.getWidth() / 2;
		// Pixels are compared with each other, not with fixed colours, so the check does not
		// depend on the scheme. Sampling 6 pixels to either side of the middle leaves room around
		// the fill's edge.
		EXPECT_NE(shown->pixelAt(middle - 6, y), shown->pixelAt(middle + 6, y));
		EXPECT_EQ(shown->pixelAt(offset.x + 4, y), shown->pixelAt(middle - 6, y));
		EXPECT_EQ(shown->pixelAt(offset.x + bar.getWidth() - 4, y), shown->pixelAt(middle + 6, y));
	}

	// Ending a step hides its bar only.
	dialog->endStep(1);
	EXPECT_FALSE(dialog->getStep(1)->progressBar->isVisible());
	EXPECT_TRUE(dialog->getStep(1)->infoText->isVisible());
	EXPECT_TRUE(dialog->getStep(0)->progressBar->isVisible());

	// Abort reaches the owner once per change; the close box does nothing.
	click(*dialog->getAbortButton());
	EXPECT_EQ(owner.aborts, 1);
	EXPECT_FALSE(dialog->canClose());
	// The button stays in place without an owner, so a second click has to be harmless and the
	// count stays at 1.
	dialog->setOwner(nullptr);
	click(*dialog->getAbortButton());
	EXPECT_EQ(owner.aborts, 1) << "a cleared owner hears nothing";
}

TEST_F(StepProgressTest, ASingleProgressFollowsItsFlagsAndNesting)
{
	struct Case
	{
		const char* name;
		int32 flags;
		bool abortable;
		int32 style;
	};
	// Flags are given as plain numbers to pin their values: 1 brings the Abort button, 2 only the
	// time remaining style.
	for(const Case& c : {Case{"no flags", 0, false, 0}, Case{"abortable", 1, true, 0},
	                      Case{"time remaining", 2, false, UProgressDialog::kShowTimeRemaining}})
	{
		StepProgressDialog::Options options;
		options.title = u"Moving";
		options.flags = c.flags;
		// adopt takes over the reference the factory returns, so the progress is released at the
		// end of each round.
		auto progress = Core::ReferencePtr<Model::IStepProgress>::adopt(factory.createStepProgress(options));
		// The factory's single progress is a wrapper; the dialog is reached through its hook.
		auto* wrapper = static_cast<HookWrapper*>(progress.get());
		UProgressDialog* dialog = wrapper->getHook()->getDialog();
		ASSERT_NE(dialog, nullptr) << c.name << ": made at once on the GUI thread";
		EXPECT_FALSE(dialog->isOpen()) << c.name;
		EXPECT_EQ(progress->isAbortable(), c.abortable) << c.name;
		EXPECT_EQ(dialog->getAbortControl() != nullptr, c.abortable) << c.name;
		// Masking leaves just the one style bit, so other bits in the style do not matter.
		EXPECT_EQ(dialog->getProgressStyle() & UProgressDialog::kShowTimeRemaining, c.style) << c.name;
		if(!c.abortable)
		{
			// The request must leave no trace, and without a button there is nothing to click,
			// hence the continue.
			progress->abort();
			EXPECT_FALSE(progress->isAborted()) << c.name << ": not abortable";
			continue;
		}
		// The click needs the dialog's platform window, so the progress is started first.
		progress->start();
		EXPECT_TRUE(dialog->isOpen());
		EXPECT_FALSE(progress->isAborted());
		click(*dialog->getAbortControl());
		EXPECT_TRUE(progress->isAborted()) << "the Abort button reaches the worker's flag";
	}

	StepProgressDialog::Options options;
	auto progress = Core::ReferencePtr<Model::IStepProgress>::adopt(factory.createStepProgress(options));
	// Holds a reference of its own: the hook lets go of the dialog at the last end, and the test
	// still asks whether it is open.
	IPtr<UProgressDialog> dialog(static_cast<HookWrapper*>(progress.get())->getHook()->getDialog());
	// Two starts need two ends: the first end leaves one start outstanding, the second leaves none
	// and closes the dialog.
	progress->start();
	progress->start();
	progress->end();
	EXPECT_TRUE(dialog->isOpen()) << "nested starts keep it open";
	progress->end();
	EXPECT_FALSE(dialog->isOpen());
	EXPECT_EQ(static_cast<HookWrapper*>(progress.get())->getHook()->getDialog(), nullptr);
}

TEST_F(StepProgressTest, AWorkersCallsReachTheDialogOnTheGuiThreadInOrder)
{
	StepProgressDialog::Options options;
	options.title = u"Scanning";
	options.flags = StepProgressDialog::Options::kAbortable;
	Core::ReferencePtr<Model::IStepProgress> progress;
	// Joining at once means the worker's calls are all made, and the progress pointer is set,
	// before the test reads them. No task has run yet.
	std::thread([&] {
		progress = Core::ReferencePtr<Model::IStepProgress>::adopt(factory.createStepProgress(options));
		progress->setSteps(10);
		progress->start();
		for(int i = 1; i <= 10; i++)
		{
			progress->stepDone();
			// The texts run "1" to "9" and then "0", since 10 % 10 is 0; any reordering at the end
			// would leave another digit.
			progress->updateInfoText(std::u16string(1, char16(u'0' + i % 10)).c_str());
		}
	}).join();
	auto* wrapper = static_cast<HookWrapper*>(progress.get());
	EXPECT_EQ(wrapper->getHook()->getDialog(), nullptr) << "nothing made on the worker's thread";
	ASSERT_GT(Threading::getJobQueue().pendingCount(), 0u);
	// Creates the dialog here and then replays the queued calls: ten stepDone calls bring the
	// value to 10.
	runTasks();
	UProgressDialog* dialog = wrapper->getHook()->getDialog();
	ASSERT_NE(dialog, nullptr);
	EXPECT_TRUE(dialog->isOpen());
	EXPECT_EQ(progressOf(*dialog), 10);
	EXPECT_EQ(infoOf(*dialog), u"0") << "the tenth info text came last";
	ASSERT_NE(dialog->getAbortControl(), nullptr);

	// Abort on the GUI thread is seen by the worker; the worker's last release closes the
	// dialog through the GUI thread.
	click(*dialog->getAbortControl());
	// Keeps the dialog alive past the worker's release, so its state can be read before and after
	// the queue runs.
	IPtr<UProgressDialog> shown(dialog);
	bool seen = false;
	std::thread([&] {
		seen = progress->isAborted();
		// Drops the last reference on the worker's thread; the closing is left to a task that the
		// runTasks call below carries out.
		progress.reset();
	}).join();
	EXPECT_TRUE(seen);
	EXPECT_TRUE(shown->isOpen()) << "closed on the GUI thread only";
	runTasks();
	EXPECT_FALSE(shown->isOpen());
}

TEST_F(StepProgressTest, StepsOfAMultiStepProgressShareOneDialogAndItsAbort)
{
	StepProgressDialog::Options options;
	options.title = u"Installing";
	options.flags = StepProgressDialog::Options::kAbortable;
	auto progress = Core::ReferencePtr<Model::IMultiStepProgress>::adopt(factory.createMultiStepProgress(options));
	// Here the hook is itself the progress object, with no wrapper around it, so the cast is
	// direct.
	auto* hook = static_cast<MultiStepProgressDialogHook*>(progress.get());
	EXPECT_EQ(hook->getDialog(), nullptr) << "made with the first step";
	auto first = Core::ReferencePtr<Model::IStepProgress>::adopt(progress->addStep(u"Copy"));
	auto second = Core::ReferencePtr<Model::IStepProgress>::adopt(progress->addStep(u"Register"));
	// A reference of the test's own, needed because the dialog is examined after the progress is
	// gone.
	IPtr<MultiStepProgressDialog> dialog(hook->getDialog());
	ASSERT_NE(dialog, nullptr);
	// Ids follow the order of addStep and match the dialog's step indexes.
	EXPECT_EQ(static_cast<MultiStepProgressDialogHook::StepProgress*>(first.get())->getId(), 0);
	EXPECT_EQ(static_cast<MultiStepProgressDialogHook::StepProgress*>(second.get())->getId(), 1);
	EXPECT_EQ(hook->getStepCount(), 2u);

	first->setSteps(4);
	first->stepDone();
	EXPECT_TRUE(dialog->isOpen());
	// Ending takes the step off the hook's count, from 2 to 1, while the dialog keeps its block,
	// so index 1 still means the second step.
	first->end();
	EXPECT_FALSE(dialog->getStep(0)->progressBar->isVisible());
	EXPECT_TRUE(dialog->getStep(1)->progressBar->isVisible());
	EXPECT_EQ(hook->getStepCount(), 1u);

	EXPECT_FALSE(second->isAborted());
	click(*dialog->getAbortButton());
	EXPECT_TRUE(progress->isAborted());
	// The abort state belongs to the whole progress, so even the step that has already ended
	// reports it.
	EXPECT_TRUE(first->isAborted());
	EXPECT_TRUE(second->isAborted());
	// With the last step ended and all three references dropped, only the test's own pointer is
	// left to look at the dialog.
	second->end();
	first.reset();
	second.reset();
	progress.reset();
	EXPECT_FALSE(dialog->isOpen()) << "the hook closed its dialog";
	EXPECT_EQ(dialog->getOwner(), nullptr) << "and cleared the dialog's owner";

	// Without the abortable flag the request is ignored.
	auto quiet = Core::ReferencePtr<Model::IMultiStepProgress>::adopt(factory.createMultiStepProgress(StepProgressDialog::Options()));
	quiet->abort();
	EXPECT_FALSE(quiet->isAborted());
}

TEST_F(StepProgressTest, AMultiStepProgressLetGoOnAWorkerWhileItsTasksWaitEndsOnTheGuiThread)
{
	StepProgressDialog::Options options;
	options.title = u"Moving";
	// The whole life of the progress is spent on the worker: each step goes at the end of its
	// round and the progress at the end of the lambda, while their tasks still wait. The queued
	// tasks must therefore work after the test's references are gone.
	std::thread([&] {
		auto progress = Core::ReferencePtr<Model::IMultiStepProgress>::adopt(factory.createMultiStepProgress(options));
		for(int s = 0; s < 3; s++)
		{
			auto step = Core::ReferencePtr<Model::IStepProgress>::adopt(progress->addStep(u"Step"));
			step->setSteps(2);
			step->stepDone();
			step->updateInfoText(u"half");
			step->end();
		}
	}).join();
	ASSERT_GT(Threading::getJobQueue().pendingCount(), 0u);
	runTasks();
	// Nothing may be left over, including tasks posted while the others ran.
	EXPECT_EQ(Threading::getJobQueue().pendingCount(), 0u);
	// The test never had a pointer to this dialog, so it looks by class name. Finding no such
	// window passes too, as the dialog may already be destroyed.
	for(const IPtr<UWindow>& window : UDesktop::getInstance()->getWindowsByClass("MultiStepProgressDialog"))
		EXPECT_FALSE(window->isOpen()) << "the dialog was closed";
}

} // namespace Quillmark::HeadlessTesting
