/*
 * Follows mouse, wheel, key and action input from the window or a view down to the handlers, and
 * watches the result codes, the consumed flag, the focus and the repaints. A press goes to the
 * children from the front backwards, is translated into the coordinates of the child, and stops at
 * the first one that takes it. PaintView logs what reaches it, and its onDown hook decides the
 * answer. Keys go through listeners, while named actions are looked up from a view towards its
 * ancestors.
 */
#include "gui/tests/ViewTestSupport.h"

#include "gui/menus/UKeyCode.h"
#include "ui/context/Focusable.h"
#include "ui/context/IAction.h"

using namespace Quillmark;
using namespace Quillmark::ViewTesting;

namespace {

// Kind 1 serves as the left button and kind 4 as the right one in these tests.
UI::MouseEvent pressAt(double x, double y, uint8 kind = 1)
{
	UI::MouseEvent event;
	event.position = {x, y};
	event.kind = kind;
	return event;
}

// Counts the calls to perform, so a test can tell which of several actions registered under one
// name has run.
class CountingAction : public Core::ReferenceImpl<UI::IAction, int>
{
public:
	explicit CountingAction(bool enabled = true) : enabled(enabled) {}
	bool isEnabled() override { return enabled; }
	tresult perform() override
	{
		performed++;
		return ResultOk;
	}
	bool enabled;
	int performed = 0;
};

// Focus is enabled from the start, so a view given this object can take the focus on a press.
class AcceptingFocusable : public UI::FocusableAdapter
{
public:
	AcceptingFocusable() { focusEnabled = true; }
};

// Consumes key presses only. Releases fall to the adapter's own handler, which is why the release
// in the key test is not taken.
class ConsumingKeyListener : public UI::KeyAdapter<>
{
public:
	void keyPressed(UI::KeyEvent& event) override
	{
		keys.push_back(event.keyCode);
		event.consumed = 1;
	}
	std::vector<uint32> keys;
};

class ViewInputTest : public ViewTest
{
};

TEST_F(ViewInputTest, TheTopmostOpenVisibleChildUnderThePressTakesIt)
{
	PaintView* bottom = add(window, Rect(0, 0, 100, 100), "bottom");
	PaintView* top = add(window, Rect(50, 50, 150, 150), "top");
	PaintView* closed = add(window, Rect(0, 0, 200, 200), "closed");
	closed->close();
	PaintView* hidden = add(window, Rect(0, 0, 200, 200), "hidden");
	hidden->setVisible(false);

	// All four children cover this point, but the closed and hidden ones are skipped although they
	// lie in front. The top child starts at 50, 50, so 60, 70 reaches it as 10, 20.
	UI::MouseEvent event = pressAt(60, 70);
	EXPECT_EQ(window->mouseDown(event), UView::kNotHandled);
	EXPECT_EQ(top->log, std::vector<std::string>{"down 10,20"});
	// Neither takes it: the top child refuses (no children), so the bottom one is asked too.
	EXPECT_EQ(bottom->log, std::vector<std::string>{"down 60,70"});
	EXPECT_TRUE(closed->log.empty());
	EXPECT_TRUE(hidden->log.empty());
	EXPECT_FALSE(event.consumed);

	top->log.clear();
	bottom->log.clear();
	top->onDown = [] { return true; };
	// A fresh event is used, so the consumed flag checked next can only come from this dispatch.
	event = pressAt(60, 70);
	window->mouseDown(event);
	EXPECT_TRUE(event.consumed);
	EXPECT_TRUE(bottom->log.empty());
}

TEST_F(ViewInputTest, HandlerAnswersDecideTheResultCode)
{
	PaintView* leaf = add(window, Rect(0, 0, 10, 10));
	UI::MouseEvent event = pressAt(1, 1);
	// Without a hook and without children nobody answers, which gives kNotHandled. A hook
	// answering true gives kHandled and marks the event consumed.
	EXPECT_EQ(leaf->mouseDown(event), UView::kNotHandled);
	leaf->onDown = [] { return true; };
	event = pressAt(1, 1);
	EXPECT_EQ(leaf->mouseDown(event), UView::kHandled);
	EXPECT_TRUE(event.consumed);

	// A handler that answers true keeps the children out.
	PaintView* parent = add(window, Rect(20, 20, 60, 60));
	PaintView* child = add(parent, Rect(0, 0, 40, 40));
	parent->onDown = [] { return true; };
	event = pressAt(5, 5);
	EXPECT_EQ(parent->mouseDown(event), UView::kHandled);
	EXPECT_TRUE(child->log.empty());

	leaf->setVisible(false);
	event = pressAt(1, 1);
	// dispatchMouseDown checks visibility itself, so the hook that still answers true is not
	// enough.
	EXPECT_FALSE(leaf->dispatchMouseDown(event));
}

TEST_F(ViewInputTest, BorderPressesAndReleasesReachTheOutsideHandlers)
{
	PaintView* child = add(window, Rect(10, 10, 50, 50));
	child->setInsets(5, 5, 5, 5);
	// The client begins at 15, 15, so 12, 13 falls on the border. The press arrives relative to
	// the child's frame, 12 - 10 = 2 and 13 - 10 = 3.
	UI::MouseEvent event = pressAt(12, 13);
	window->mouseDown(event);
	EXPECT_EQ(child->log, std::vector<std::string>{"down outside 2,3"});

	child->log.clear();
	event = pressAt(12, 13, 4);
	window->mouseDown(event);
	EXPECT_TRUE(child->log.empty()) << "right press without the flag";
	// The flag alone makes the difference: the same event is sent again and now reaches the child.
	child->setFlag(UView::kWantsRightMouse, true);
	window->mouseDown(event);
	EXPECT_EQ(child->log, std::vector<std::string>{"down outside 2,3"});

	child->log.clear();
	event = pressAt(12, 13);
	window->mouseUp(event);
	// Unlike the press, the release keeps the parent's coordinates, hence 12, 13 instead of 2, 3.
	EXPECT_EQ(child->log, std::vector<std::string>{"up outside 12,13"});
}

TEST_F(ViewInputTest, AChildThatDestroysItselfInItsHandlerEndsTheDispatch)
{
	PaintView* below = add(window, Rect(0, 0, 100, 100), "below");
	PaintView* doomed = add(window, Rect(0, 0, 100, 100), "doomed");
	// The answer false would normally pass the press on to the sibling below. Because the child
	// has left the window by then, the loop has to notice this before it uses the child again.
	doomed->onDown = [this, doomed] {
		window->removeView(doomed);
		doomed->release();
		return false;
	};
	UI::MouseEvent event = pressAt(5, 5);
	window->mouseDown(event);
	EXPECT_EQ(window->getChildCount(), 1);
	// The child left the window: the dispatch ends there, without touching it again.
	EXPECT_TRUE(below->log.empty());
}

TEST_F(ViewInputTest, ALeftPressMovesTheFocusToAFocusableChild)
{
	AcceptingFocusable focusableA, focusableB;
	PaintView* a = add(window, Rect(0, 0, 50, 50), "a");
	PaintView* b = add(window, Rect(60, 0, 110, 50), "b");
	a->focusable = &focusableA;
	b->focusable = &focusableB;
	NoticeLog logA;
	a->addViewListener(&logA);

	UI::MouseEvent event = pressAt(10, 10);
	window->mouseDown(event);
	EXPECT_EQ(desktop->getDesktopFocusView(), a);
	EXPECT_TRUE(a->isFocusView());
	EXPECT_TRUE(a->isFocusPath());
	EXPECT_TRUE(window->isFocusPath());

	// The right press goes to b while a holds the focus, so a wrong focus change would show.
	event = pressAt(70, 10, 4);
	window->mouseDown(event);
	EXPECT_EQ(desktop->getDesktopFocusView(), a) << "right presses leave the focus";
	event = pressAt(70, 10);
	window->mouseDown(event);
	EXPECT_EQ(desktop->getDesktopFocusView(), b);
	EXPECT_FALSE(a->isFocusPath());
	// One entry for each change: the press that was ignored added no notice.
	EXPECT_EQ(logA.notices, (std::vector<std::string>{"focus gained", "focus lost"}));
	// The log lives on the stack, so it is unhooked before it goes out of scope.
	a->removeViewListener(&logA);
}

TEST_F(ViewInputTest, KeyListenersConsumeKeys)
{
	PaintView* view = add(window, Rect(0, 0, 10, 10));
	EXPECT_FALSE(view->onKeyDown(UKeyCode(u'a', 0, 0)));
	ConsumingKeyListener listener;
	view->addKeyListener(&listener);
	EXPECT_TRUE(view->onKeyDown(UKeyCode(u'a', 0, UKeyCode::kShift)));
	// Releases are the listeners' answer too; this one lets them pass.
	EXPECT_FALSE(view->onKeyUp(UKeyCode(u'a', 0, 0)));
	ASSERT_EQ(listener.keys.size(), 1u);
	// The listener gets the key packed into one integer. Unpacking it must give back the character
	// together with the shift modifier.
	EXPECT_EQ(UKeyCode(listener.keys[0]), UKeyCode(u'a', 0, UKeyCode::kShift));
}

TEST_F(ViewInputTest, WheelDeltasBecomeOneMessagePerAxis)
{
	PaintView* view = add(window, Rect(0, 0, 10, 10));
	UI::MouseEvent wheel;
	wheel.deltaY = 3;
	view->dispatchMouseWheel(wheel);
	// Vertical movement is reported as axis 1 and horizontal as axis 2.
	EXPECT_EQ(view->log, std::vector<std::string>{"wheel axis 1 distance 3"});
	view->log.clear();
	wheel.deltaX = -2;
	// Too small to count as movement, so the vertical axis sends no message and only the
	// horizontal one is logged.
	wheel.deltaY = 1e-17;
	view->dispatchMouseWheel(wheel);
	EXPECT_EQ(view->log, std::vector<std::string>{"wheel axis 2 distance -2"});
}

TEST_F(ViewInputTest, ViewStatesRepaintTheFrameOnlyWhenTheyChange)
{
	PaintView* view = add(window, Rect(10, 10, 20, 20));
	window->clearDirtyRects();
	view->setMouseHilite(true);
	EXPECT_TRUE(view->isMouseHilite());
	EXPECT_EQ(window->getDirtyRects().count(), 1u);
	// Setting a state that is already on adds no dirty rectangle, and neither do zone membership
	// and focus path, so the count stays at 1.
	view->setMouseHilite(true);
	view->setZoneMember(true);
	view->setFocusPath(true);
	EXPECT_EQ(window->getDirtyRects().count(), 1u);
	EXPECT_TRUE(view->hasHiliteState());
	// The argument is a mask of states to leave out. With the mouse state excluded nothing
	// remains, so zone membership and focus path are not counted as hilite states.
	EXPECT_FALSE(view->hasHiliteState(1u << UView::kMouseHilite));

	view->setDropTarget(true);
	view->setDragSource(true);
	view->clearDragStates();
	EXPECT_FALSE(view->isDropTarget());
	EXPECT_FALSE(view->isDragSource());
	view->setSelectHilite(true);
	view->setKeyboardHilite(true);
	// Clears the selection and keyboard states only; the mouse state follows the pointer and is
	// kept.
	view->clearHiliteStates();
	EXPECT_FALSE(view->isSelectHilite());
	EXPECT_FALSE(view->isKeyboardHilite());
	EXPECT_TRUE(view->isMouseHilite()) << "not among the cleared states";
	EXPECT_TRUE(view->isZoneMember());
	EXPECT_TRUE(view->isFocusPath());

	window->clearDirtyRects();
	view->setMarked(true);
	EXPECT_TRUE(view->hasFlag(UView::kMarked));
	EXPECT_EQ(window->getDirtyRects().count(), 1u);
}

TEST_F(ViewInputTest, NamedActionsAreFoundHereOrAtTheNearestAncestor)
{
	PaintView* outer = add(window, Rect(0, 0, 50, 50));
	PaintView* inner = add(outer, Rect(0, 0, 20, 20));
	auto first = Core::ReferencePtr<CountingAction>::adopt(new CountingAction);
	auto second = Core::ReferencePtr<CountingAction>::adopt(new CountingAction);
	auto disabled = Core::ReferencePtr<CountingAction>::adopt(new CountingAction(false));

	outer->setAction(1, "Edit|Copy", first);
	// The same table and name replace the earlier entry, so one entry is left and only the second
	// action runs.
	outer->setAction(1, "Edit|Copy", second);
	int entries = 0;
	outer->forEachAction(1, [&entries](const char8*, UI::IAction*) { entries++; });
	EXPECT_EQ(entries, 1);
	EXPECT_TRUE(UView::performKeyCommandAction(inner, "Edit|Copy"));
	EXPECT_EQ(first->performed, 0);
	EXPECT_EQ(second->performed, 1);
	EXPECT_FALSE(UView::performKeyCommandAction(inner, "Edit|Paste"));
	EXPECT_FALSE(UView::performKeyCommandAction(inner, ""));

	// The search stops at the nearest entry even if that action is disabled; it does not go on to
	// the enabled one in outer. Once the entry is removed, the same call reaches outer.
	inner->setAction(0, "Go", disabled);
	outer->setAction(0, "Go", first);
	EXPECT_FALSE(inner->findActionEnabled(0, "Go")) << "the view's own entry counts";
	EXPECT_FALSE(inner->performNearestAction(0, "Go"));
	EXPECT_EQ(first->performed, 0);
	EXPECT_TRUE(inner->removeAction(0, "Go"));
	EXPECT_TRUE(inner->performNearestAction(0, "Go"));
	EXPECT_EQ(first->performed, 1);

	// A key that no command binds reaches no action.
	EXPECT_FALSE(UView::dispatchKeyCommand(inner, UKeyCode(u'c', 0, UKeyCode::kCommand)));
	// A table of key actions makes the view focusable.
	EXPECT_NE(outer->getFocusable(), nullptr);
	// The view's only entry was in table 0 and has been removed, so it has no key actions of its
	// own.
	EXPECT_EQ(inner->getFocusable(), nullptr);
}

} // namespace
