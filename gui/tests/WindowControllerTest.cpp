// The window controller's named values against real windows, and the standard layouter's
// re-entrancy guard.
#include "WindowTestSupport.h"

#include "base/FMessenger.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/app/UStandardLayouter.h"
#include "gui/app/UWindowController.h"

namespace Quillmark::WindowTesting {
namespace {

// Fixture for the controller tests. It adds a window bound to a controller, and a helper that
// sends a change through the full begin, perform, end sequence of a value.
class WindowControllerTest : public WindowCoreTest
{
protected:
	// A window whose controller is a window controller that finds it through itself.
	struct Bound
	{
		// Members are destroyed in reverse order, so the controller reference is dropped before
		// the window reference.
		IPtr<CountedWindow> window;
		IPtr<UWindowController> controller;
	};
	// Both links are set before the window opens: the controller becomes its own owner, and the
	// window gets it as its controller. Without an owner getWindow() answers null and the values
	// have nothing to drive.
	Bound makeBound(uint32 style)
	{
		Bound bound{makeWindow(Rect(100, 100, 300, 250), style), owned(new UWindowController)};
		bound.controller->setOwner(bound.controller.get());
		bound.window->setController(bound.controller.get());
		bound.window->open();
		return bound;
	}
	// Runs one complete edit. The three calls belong together and in this order; endEdit(true)
	// closes what beginEdit opened.
	static void edit(Binding::Value* value, int32 to)
	{
		value->beginEdit();
		value->performEdit(to);
		value->endEdit(true);
	}
};

// Checks a controller that no window knows, so the ranges and defaults seen here come from the
// controller itself.
TEST_F(WindowControllerTest, NamedValuesAreTheFiveOfTheWindowAndNothingElse)
{
	IPtr<UWindowController> controller = owned(new UWindowController);
	EXPECT_TRUE(controller->isA("UWindowController"));
	EXPECT_TRUE(controller->isTypeOf("FController"));
	for(const char8* name : {"window.minimize", "window.maximize", "window.close", "window.title", "window.opacity"})
		EXPECT_NE(controller->getValue(name), nullptr) << name;
	// A name with the right prefix but no value behind it gives null, and so does a null name.
	EXPECT_EQ(controller->getValue("window.size"), nullptr);
	EXPECT_EQ(controller->getValue(nullptr), nullptr);
	Binding::Value* opacity = controller->getValue("window.opacity");
	EXPECT_EQ(opacity->getMin(), 0);
	EXPECT_EQ(opacity->getMax(), 100);
	EXPECT_EQ(opacity->getValue(), 0);
	EXPECT_EQ(controller->getValue("window.title")->getValueKind(), 3);
	// Without an owner there is no window, and a change does nothing.
	EXPECT_EQ(controller->getWindow(), nullptr);
	// With no window to refuse the change the value keeps the 1. Compare the next test, where a
	// window without the style puts it back to 0.
	edit(controller->getValue("window.maximize"), 1);
	EXPECT_EQ(controller->getValue("window.maximize")->getValue(), 1);
}

// A permitted edit changes both the window and the value. A refused one leaves the window normal
// and returns the value to 0, so a bound control doesn't show a state the window isn't in.
TEST_F(WindowControllerTest, ValuesDriveTheWindowOnlyWhereItsStyleAllows)
{
	struct Case
	{
		const char8* name;
		uint32 style;
		int32 set;
		// What the value reads once the edit has ended. For "window.minimize" with style 0 the
		// edit sets 1 and the value reads 0 afterwards.
		int32 valueAfter;
		int32 displayState; // 0 normal, 1 minimised, 2 maximised
	};
	// Both names are tried with their own style, with no style and with the other one's style. The
	// last kind shows that the maximize style doesn't permit minimizing, nor the reverse.
	const Case cases[] = {
	    {"window.minimize", UWindow::kStyleMinimize, 1, 1, 1},
	    {"window.minimize", 0, 1, 0, 0},
	    {"window.minimize", UWindow::kStyleMaximize, 1, 0, 0},
	    {"window.maximize", UWindow::kStyleMaximize, 1, 1, 2},
	    {"window.maximize", 0, 1, 0, 0},
	    {"window.maximize", UWindow::kStyleMinimize, 1, 0, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.name) + " style " + std::to_string(c.style));
		// A new window for each row, so that a state left by one row can't decide the next.
		Bound bound = makeBound(c.style);
		Binding::Value* value = bound.controller->getValue(c.name);
		edit(value, c.set);
		EXPECT_EQ(value->getValue(), c.valueAfter);
		EXPECT_EQ(bound.window->getDisplayState(), c.displayState);
		if(c.displayState != 0)
		{
			// Switching it off again restores the window.
			edit(value, 0);
			EXPECT_EQ(bound.window->getDisplayState(), 0);
		}
		bound.window->closeAndRelease();
	}
}

// The percent is clamped to 0..100 and divided by 100: 50 gives 0.5, and 250 is cut to 100 and
// gives 1.0. Windows without the transparent style stay at 1.0 whatever the percent.
TEST_F(WindowControllerTest, OpacityFollowsThePercentOnlyOnTransparentWindows)
{
	struct Case
	{
		uint32 style;
		int32 percent;
		float opacity;
	};
	const Case cases[] = {
	    {UWindow::kStyleTransparent, 50, 0.5f},
	    {UWindow::kStyleTransparent, 100, 1.0f},
	    {UWindow::kStyleTransparent, 0, 0.0f},
	    {UWindow::kStyleTransparent, 250, 1.0f},
	    {0, 50, 1.0f},
	    {UWindow::kStyleMaximize | UWindow::kStyleMinimize, 20, 1.0f},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.style) + " " + std::to_string(c.percent));
		Bound bound = makeBound(c.style);
		// Start from a value that differs, so that every case is a change.
		edit(bound.controller->getValue("window.opacity"), c.percent == 30 ? 40 : 30);
		// On a transparent window the edit to 30 has already changed the opacity. Going back to
		// 1.0 leaves the row's own edit to account for the result, and gives the rows without the
		// style a known value to stay at.
		bound.window->setOpacity(1.0f);
		edit(bound.controller->getValue("window.opacity"), c.percent);
		EXPECT_FLOAT_EQ(bound.window->getOpacity(), c.opacity);
		bound.window->closeAndRelease();
	}
}

// Setting the value to 1 posts "closeWindow" instead of closing at once, so the window isn't
// closed from inside the edit. Closing needs no style flag, hence the run with style 0.
TEST_F(WindowControllerTest, CloseValueClosesThroughAPostedMessageAndStaysOn)
{
	for(uint32 style : {0u, UWindow::kStyleMinimize | UWindow::kStyleMaximize | UWindow::kStyleTransparent})
	{
		SCOPED_TRACE(style);
		Bound bound = makeBound(style);
		Binding::Value* close = bound.controller->getValue("window.close");
		// An edit to 0 must not post anything.
		edit(close, 0);
		EXPECT_FALSE(FMessenger::instance()->hasMessages(bound.window->asUnknown(), "closeWindow"));
		edit(close, 1);
		// Still not closing here: the message waits until deliverMessages() runs.
		EXPECT_FALSE(bound.window->hasWindowFlag(UWindow::kClosing));
		FMessenger::instance()->deliverMessages();
		EXPECT_TRUE(bound.window->hasWindowFlag(UWindow::kClosing));
		EXPECT_EQ(close->getValue(), 1);
		// The delivered message has already closed the window, so the test just drops its
		// reference and doesn't call closeAndRelease().
		bound.window.reset();
	}
}

// The opposite direction to the tests above: the window changes first and the values follow.
// Minimizing a maximised window must also switch the maximize value off, so that the two are not
// on together.
TEST_F(WindowControllerTest, WindowMessagesKeepTheValuesCurrent)
{
	Bound bound = makeBound(UWindow::kStyleMinimize | UWindow::kStyleMaximize);
	Binding::Value* minimize = bound.controller->getValue("window.minimize");
	Binding::Value* maximize = bound.controller->getValue("window.maximize");
	bound.window->maximize(true);
	EXPECT_EQ(maximize->getValue(), 1);
	EXPECT_EQ(minimize->getValue(), 0);
	bound.window->minimize(true);
	EXPECT_EQ(minimize->getValue(), 1);
	EXPECT_EQ(maximize->getValue(), 0);
	bound.window->minimize(false);
	EXPECT_EQ(minimize->getValue(), 0);

	// The cast is unchecked and relies on "window.title" being a StringValue.
	auto* title = static_cast<Binding::StringValue*>(bound.controller->getValue("window.title"));
	bound.window->setTitle(u"Library");
	EXPECT_EQ(std::u16string(title->getText().text16()), u"Library");

	// The answers: title handled, state messages not, others not.
	IPtr<FMessage> titleMessage = owned(new FMessage("MsgWindowTitle"));
	EXPECT_EQ(bound.controller->notify(titleMessage), 1);
	IPtr<FMessage> state = owned(new FMessage("MsgWindowMaximized"));
	EXPECT_EQ(bound.controller->notify(state), 0);
	IPtr<FMessage> other = owned(new FMessage("Something"));
	EXPECT_EQ(bound.controller->notify(other), 0);
	EXPECT_EQ(bound.controller->notify(nullptr), 0);
	bound.window->closeAndRelease();
}

// Cloning copies the contents of the values (the 70) but not the value objects. Sharing them would
// let an edit on one controller move the other's window.
TEST_F(WindowControllerTest, ACopyHasValuesOfItsOwnThatDriveOnlyItsWindow)
{
	Bound first = makeBound(UWindow::kStyleMaximize);
	first.controller->getValue("window.opacity")->setValue(70);
	IPtr<UWindowController> copy = owned(static_cast<UWindowController*>(first.controller->clone()));
	EXPECT_EQ(copy->getOwner(), first.controller.get());
	EXPECT_NE(copy->getValue("window.maximize"), first.controller->getValue("window.maximize"));
	EXPECT_EQ(copy->getValue("window.opacity")->getValue(), 70);

	IPtr<CountedWindow> second = makeWindow(Rect(0, 0, 200, 200), UWindow::kStyleMaximize);
	// The clone still has the first controller as its owner, as checked above. It has to own
	// itself before it can find the second window.
	copy->setOwner(copy.get());
	second->setController(copy.get());
	second->open();
	edit(copy->getValue("window.maximize"), 1);
	EXPECT_TRUE(second->isMaximized());
	EXPECT_FALSE(first.window->isMaximized());
	EXPECT_EQ(first.controller->getValue("window.maximize")->getValue(), 0);

	// A value kept by a control after its controller went changes without reaching it.
	IPtr<Binding::Value> kept(first.controller->getValue("window.maximize"));
	// The window is closed and both references are dropped before the check, so that nothing but
	// `kept` holds on to the first controller's value.
	first.window->closeAndRelease();
	first.window.reset();
	first.controller.reset();
	EXPECT_EQ(kept->getListener(), nullptr);
	// With the listener gone the edit just stores the 1; the second window, driven by the copy, is
	// not touched.
	edit(kept, 1);
	EXPECT_EQ(kept->getValue(), 1);
	EXPECT_TRUE(second->isMaximized());
	second->closeAndRelease();
}

// Notes what the layouter's state is at the moment it calls sizeToFit(), which can't be seen from
// outside once the call has returned.
class RecordingLayoutView : public UView
{
public:
	RecordingLayoutView(const Rect& rect, UStandardLayouter* layouter) : UView(rect, u"layout"), layouter(layouter) {}
	void sizeToFit(int32 extraRight, int32 extraBottom) override
	{
		fitted++;
		busyWhileFitting = layouter->isBusy();
		// A nested request is refused while the outer one runs.
		Rect nested(0, 0, 10, 10);
		nestedAnswer = layouter->layout(this, nested);
	}
	// Not held, so the layouter must outlive the view. The test declares it first and it is
	// destroyed last.
	UStandardLayouter* layouter;
	int32 fitted = 0;
	bool busyWhileFitting = false;
	// Starts as true, so that a false afterwards proves the nested call was made and refused.
	bool nestedAnswer = true;
};

TEST_F(WindowControllerTest, LayouterRefusesNestedCallsAndAGuardKeepsItBusy)
{
	IPtr<UStandardLayouter> layouter = owned(new UStandardLayouter);
	IPtr<RecordingLayoutView> top = owned(new RecordingLayoutView(Rect(0, 0, 300, 300), layouter));
	IPtr<RecordingLayoutView> middle = owned(new RecordingLayoutView(Rect(0, 0, 200, 200), layouter));
	IPtr<RecordingLayoutView> leaf = owned(new RecordingLayoutView(Rect(0, 0, 100, 100), layouter));
	top->addView(middle);
	middle->addView(leaf);

	// Fitting stops below the first fixed-size view.
	top->setFlag(UView::kFixedSize, true);
	// Walks from the leaf to its parents: leaf and middle are fitted once, and top, being fixed,
	// is not fitted at all.
	EXPECT_TRUE(layouter->fitUpwards(leaf));
	EXPECT_EQ(leaf->fitted, 1);
	EXPECT_EQ(middle->fitted, 1);
	EXPECT_EQ(top->fitted, 0);
	EXPECT_TRUE(leaf->busyWhileFitting);
	EXPECT_FALSE(leaf->nestedAnswer);
	EXPECT_FALSE(layouter->isBusy());

	// A layout gives the view the rectangle's size and reports the size taken.
	IPtr<RecordingLayoutView> free = owned(new RecordingLayoutView(Rect(0, 0, 100, 100), layouter));
	Rect wanted(0, 0, 160, 120);
	EXPECT_TRUE(layouter->layout(free, wanted));
	EXPECT_EQ(free->getFrameRect().getWidth(), 160);
	EXPECT_EQ(free->getFrameRect().getHeight(), 120);
	EXPECT_EQ(wanted, Rect(0, 0, 160, 120));
	EXPECT_FALSE(free->hasFlag(UView::kNoAutosize));
	// A fixed-size view keeps its size and the rectangle follows it.
	Rect refused(5, 5, 50, 50);
	// The view is 300 by 300 and stays so. The rectangle keeps its corner (5, 5) and takes that
	// size, which gives 305 for right and bottom.
	EXPECT_TRUE(layouter->layout(top, refused));
	EXPECT_EQ(refused, Rect(5, 5, 305, 305));

	{
		// The caller owns the guard, and the layouter is busy for as long as it lives. The inner
		// block ends that life before the last isBusy() check.
		IPtr<FObject> guard = owned(layouter->newGuard());
		EXPECT_TRUE(layouter->isBusy());
		Rect inside(0, 0, 20, 20);
		// Under the guard layout() is refused and the view keeps its width of 160, while
		// fitUpwards() below still answers true.
		EXPECT_FALSE(layouter->layout(free, inside));
		EXPECT_EQ(free->getFrameRect().getWidth(), 160);
		// A nested operation ending leaves the guard's busy state in place.
		EXPECT_TRUE(layouter->fitUpwards(leaf));
		EXPECT_TRUE(layouter->isBusy());
	}
	EXPECT_FALSE(layouter->isBusy());
	middle->removeView(leaf);
	top->removeView(middle);
}

} // namespace
} // namespace Quillmark::WindowTesting
