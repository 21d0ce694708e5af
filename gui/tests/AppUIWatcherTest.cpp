// The control watcher over real controls in headless windows, on the manual timers: actions
// performed through the dispatcher or added, undone and redone in a real undo manager light the
// control of their command for 100 ms; which candidate is lit; the records' lives with their
// views and windows; and the watcher going while views and managers live on.

#include "ControlWindowTestSupport.h"
#include "UndoTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/controls/UndoManagerAdapterBase.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/controls/Watcher.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GUndoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quillmark::AppUI::Controls {
namespace WatcherTesting {

// Takes every action.
class Dispatcher : public IActionDispatcher
{
public:
	int32 dispatch(FMessage*) override { return 1; }
};

class WatcherTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		UndoTesting::UndoFixture::reset();
		setMergeEnabled(false);
		previousDispatcher = getActionDispatcher();
		setActionDispatcher(&dispatcher);
		watcher = std::make_unique<WatcherImpl>();
		window = openInWindow(new UView(Rect(0, 0, 400, 300), u"root"), 400, 300)->getWindow();
		UDesktop::getInstance()->setActiveWindow(window);
	}
	void TearDown() override
	{
		watcher.reset();
		setActionDispatcher(previousDispatcher);
		UndoTesting::UndoFixture::reset();
		ControlWindowTest::TearDown();
	}
	UniControl* makeControl()
	{
		auto* control = new UniControl(owned(new Binding::IntValue(0, 1)));
		control->setRect(Rect(0, 0, 20, 20), true);
		control->createDefaults();
		control->setStateDirect(kStateBuilding, false);
		return control;
	}
	// A control in the parent, recorded under the command.
	UniControl* add(UView* parent, const char* category = "Edit", const char* name = "Undo")
	{
		UniControl* control = makeControl();
		watcher->watch(control, category, name);
		parent->addView(control);
		return control;
	}
	static bool lit(UniControl* control) { return (control->getState() & kStateValueOn) != 0; }
	static void perform(const char* category, const char* name) { owned(new GAction(category, name))->interpret(true); }

	Dispatcher dispatcher;
	IActionDispatcher* previousDispatcher = nullptr;
	std::unique_ptr<WatcherImpl> watcher;
	UWindow* window = nullptr;
};

TEST_F(WatcherTest, APerformedActionLightsItsControlFor100MillisecondsWithoutExtension)
{
	UniControl* control = add(window);
	EXPECT_EQ(getActionWatcher(), watcher.get());

	perform("Edit", "Undo");
	EXPECT_TRUE(lit(control));
	EXPECT_TRUE(control->isDirty(UniControl::kPendingValue));
	timers.advance(60);
	perform("Edit", "Undo");
	timers.advance(39);
	EXPECT_TRUE(lit(control));
	timers.advance(1);
	EXPECT_FALSE(lit(control)) << "the first light's end holds";
	EXPECT_FALSE(watcher->isTimerRunning());

	// The key joins the texts without a separator.
	perform("Edi", "tUndo");
	EXPECT_TRUE(lit(control));
	timers.advance(100);
	perform("Edit", "Redo");
	perform("", "EditUndo ");
	EXPECT_FALSE(lit(control));
	EXPECT_FALSE(watcher->isTimerRunning());
}

TEST_F(WatcherTest, TheUndoHistoryOfTheActiveManagerLightsItsControl)
{
	UniControl* control = add(window);
	auto manager = owned(new GUndoManager);
	setActiveUndoManager(manager);
	ASSERT_EQ(watcher->getUndoManagerAdapter()->getUndoManager(), manager.get());

	UndoTesting::Log log;
	auto action = owned(new GAction("Edit", "Undo"));
	action->addTarget(new UndoTesting::LogTarget("t", &log), false);
	struct Step
	{
		const char* what;
		std::function<void()> run;
	} steps[] = {{"added", [&] { manager->performAction(action, nullptr); }},
	             {"undone", [&] { manager->undo(); }},
	             {"redone", [&] { manager->redo(); }}};
	for(const Step& step : steps)
	{
		step.run();
		EXPECT_TRUE(lit(control)) << step.what;
		timers.advance(100);
		EXPECT_FALSE(lit(control)) << step.what;
	}

	// After terminate neither the history nor the dispatcher lights anything; the manager is
	// left.
	watcher->terminate();
	EXPECT_EQ(watcher->getUndoManagerAdapter(), nullptr);
	EXPECT_EQ(getActionWatcher(), nullptr);
	manager->undo();
	perform("Edit", "Undo");
	EXPECT_FALSE(lit(control));
	setActiveUndoManager(nullptr);
}

TEST_F(WatcherTest, TheShallowestCandidateOfTheCurrentWindowIsLit)
{
	auto* box = new UView(Rect(0, 100, 200, 200), u"box");
	window->addView(box);
	UniControl* deep = add(box);
	UniControl* shallow = add(window);
	UniControl* twin = add(window);
	IPtr<UWindow> other = owned(new UWindow(Rect(500, 100, 700, 300), 0, u"other"));
	UniControl* elsewhere = add(other.get());
	other->open();
	UDesktop::getInstance()->setActiveWindow(window);

	perform("Edit", "Undo");
	EXPECT_FALSE(lit(deep));
	EXPECT_TRUE(lit(shallow));
	EXPECT_FALSE(lit(twin)) << "equally deep: the first recorded";
	EXPECT_FALSE(lit(elsewhere));
	timers.advance(100);

	// A base view of the window's controller takes its controls first.
	auto controller = owned(new FController);
	window->setController(controller);
	auto* base = new UBaseView(Rect(200, 0, 400, 300));
	base->setController(controller);
	window->addView(base);
	auto* inner = new UView(Rect(0, 0, 100, 100), u"inner");
	base->addView(inner);
	UniControl* owned = add(inner);
	perform("Edit", "Undo");
	EXPECT_TRUE(lit(owned));
	EXPECT_FALSE(lit(shallow));
	timers.advance(100);
	window->setController(nullptr);

	// The other window, once current, lights its own.
	UDesktop::getInstance()->setActiveWindow(other);
	perform("Edit", "Undo");
	EXPECT_TRUE(lit(elsewhere));
	timers.advance(100);
	other->closeAndRelease();
}

TEST_F(WatcherTest, RecordsLiveWithTheirViewsAndWindows)
{
	// Built controls are recorded by their "command"; a view keeps its first one.
	struct Built
	{
		const char* command;
		bool recorded;
	} built[] = {{"Edit|Undo", true}, {"", false}, {"EditUndo", false}};
	for(const Built& test : built)
	{
		IPtr<UniControl> control = owned(makeControl());
		FViewNode node;
		node.setAttribute("command", test.command);
		const size_t before = watcher->getRecords().size();
		watcher->controlBuilt(control.get(), CreatorParams(&node, nullptr));
		EXPECT_EQ(watcher->getRecords().size(), before + (test.recorded ? 1 : 0)) << test.command;
	}
	EXPECT_TRUE(watcher->getRecords().empty()) << "gone with their views";

	UniControl* control = add(window);
	watcher->watch(control, "File", "Save");
	perform("File", "Save");
	EXPECT_FALSE(lit(control));
	perform("Edit", "Undo");
	EXPECT_TRUE(lit(control));
	timers.advance(100);

	// Never attached: never found. A view without a product is found but cannot be lit.
	IPtr<UniControl> loose = owned(makeControl());
	watcher->watch(loose.get(), "Edit", "Cut");
	auto* plain = new UView(Rect(0, 0, 10, 10), u"plain");
	watcher->watch(plain, "Edit", "Paste");
	window->addView(plain);
	EXPECT_FALSE(watcher->findCandidate(WatcherImpl::makeKey("Edit", "Cut")));
	EXPECT_TRUE(watcher->findCandidate(WatcherImpl::makeKey("Edit", "Paste")));
	perform("Edit", "Paste");
	timers.advance(100);
	EXPECT_FALSE(watcher->isTimerRunning());

	// A destroyed view takes its record along.
	window->removeView(control);
	control->release();
	EXPECT_EQ(watcher->getRecords().size(), 2u);
	perform("Edit", "Undo");
	EXPECT_FALSE(watcher->isTimerRunning());

	// A view whose window went is not found in a window made after, until attached there.
	IPtr<UWindow> first = owned(new UWindow(Rect(500, 100, 700, 300), 0, u"first"));
	UniControl* moving = makeControl();
	watcher->watch(moving, "Edit", "Copy");
	first->addView(moving);
	first->removeView(moving);
	first.reset();
	IPtr<UWindow> second = owned(new UWindow(Rect(500, 100, 700, 300), 0, u"second"));
	second->open();
	UDesktop::getInstance()->setActiveWindow(second);
	EXPECT_FALSE(watcher->findCandidate(WatcherImpl::makeKey("Edit", "Copy")));
	second->addView(moving);
	EXPECT_TRUE(watcher->findCandidate(WatcherImpl::makeKey("Edit", "Copy")));
	second->removeView(moving);
	moving->release();
	second->closeAndRelease();
}

TEST_F(WatcherTest, TheWatcherMayGoBeforeItsViewsAndManagers)
{
	UniControl* control = add(window);
	auto manager = owned(new GUndoManager);
	setActiveUndoManager(manager);
	perform("Edit", "Undo");
	EXPECT_TRUE(lit(control));

	watcher.reset();
	EXPECT_EQ(getActionWatcher(), nullptr);
	perform("Edit", "Undo");
	auto action = owned(new GAction("Edit", "Undo"));
	action->addTarget(new UndoTesting::LogTarget("t"), false);
	manager->performAction(action, nullptr);
	timers.advance(100);
	window->removeView(control);
	control->release();
	setActiveUndoManager(nullptr);
}

TEST_F(WatcherTest, TheProcessWatcherStartsOnceAndTerminates)
{
	watcher.reset();
	WatcherImpl& process = WatcherImpl::instance();
	EXPECT_EQ(&process, &WatcherImpl::instance());
	EXPECT_EQ(getActionWatcher(), &process);
	ASSERT_NE(process.getUndoManagerAdapter(), nullptr);
	EXPECT_TRUE(process.getUndoManagerAdapter()->hasCallback());
	process.terminate();
	EXPECT_EQ(process.getUndoManagerAdapter(), nullptr);
	EXPECT_EQ(getActionWatcher(), nullptr);
}

} // namespace WatcherTesting
} // namespace Quillmark::AppUI::Controls
