// Scripted input on the headless platform: a press elsewhere moves first, the content moves a
// client-movable window, the frameless edges show their cursors and resize, the right button
// asks the controller, Esc and Return close by the style's rules, a capturing view keeps the
// mouse while a button is down, redirection goes one step only, and drags answer by the session.

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "gui/app/IDragSession.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/IController.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/context/Focusable.h"
#include "ui/platform/IWindowPeer.h"

#include <gtest/gtest.h>

namespace Quillmark::HeadlessTesting {

namespace {

using UI::Platform::KeyEventRecord;
using UI::Platform::MouseEventRecord;

// Logs what reaches it in its own coordinates; takes presses when asked.
class InputView : public ViewTesting::PaintView
{
public:
	InputView(const Rect& frame, const char* name, bool takesPresses = false)
	: PaintView(frame, name), takesPresses(takesPresses)
	{
	}
	bool onMouseMoved(const Point& where) override
	{
		log.push_back("move " + std::to_string(where.x) + "," + std::to_string(where.y));
		return true;
	}
	bool onMouseDown(const Point& where) override
	{
		log.push_back("down " + std::to_string(where.x) + "," + std::to_string(where.y));
		return takesPresses;
	}
	bool onMouseExit(const Point&) override
	{
		log.push_back("exit");
		return false;
	}
	bool takesPresses;
};

// Notes each message name and answers with a scripted value, or 0 for a name without one. In the
// tests 0 lets the window go on with its own handling and 1 stops it.
class RecordingController : public FController
{
public:
	int32 notify(FMessage* message) override
	{
		std::string name = message->getName();
		names.push_back(name);
		if(name == "RightMouseClick")
		{
			// Only the right click is examined for a view and a position. The view is held without
			// a reference, good for comparing while it exists; the position is copied.
			mouseView = dynamic_cast<UView*>(message->getObject("MouseView"));
			if(Point* where = getCmPointAttribute(message, "Position"))
				position = *where;
		}
		auto answer = answers.find(name);
		return answer != answers.end() ? answer->second : 0;
	}
	std::vector<std::string> names;
	std::map<std::string, int32> answers;
	UView* mouseView = nullptr;
	Point position;
};

class ScriptedSession : public IDragSession
{
public:
	void dragEntered(IDataSource*, UWindow*, double, double) override { calls.push_back("enter"); }
	void dragOver(UWindow*, int32, bool, double, double) override { calls.push_back("over"); }
	void dragExited(UWindow*, double, double) override { calls.push_back("exit"); }
	int32 dragDropped(UWindow*, int32, double, double) override
	{
		calls.push_back("drop");
		return dropResult;
	}
	bool isAccepted() override { return accepted; }
	uint32 getFlags() override { return flags; }

	bool accepted = false;
	uint32 flags = 0;
	int32 dropResult = 0;
	std::vector<std::string> calls;
};

class WindowInputTest : public HeadlessTest
{
protected:
	// The client area is 300 x 200, the base for the coordinates in the tests. The method returns
	// void because ASSERT_NE needs that.
	void openWindow(uint32 style)
	{
		subject = owned(new UWindow(Rect(100, 100, 400, 300), style, u"input"));
		subject->open();
		platform = platformOf(*subject);
		ASSERT_NE(platform, nullptr);
	}
	void TearDown() override
	{
		if(subject)
			subject->closeAndRelease();
		subject.reset();
		if(FMessenger* messenger = FMessenger::instance())
			messenger->deliverMessages();
		HeadlessTest::TearDown();
	}
	// Coordinates are relative to the window. Queued events are processed before the call returns,
	// so effects can be checked on the next line. The tests pass 1 in buttons for an ordinary
	// press and 4 for the right button.
	void mouse(int32 kind, double x, double y, uint16 buttons = 0, int16 modifiers = 0)
	{
		controller->postMouse(platform, kind, x, y, buttons, modifiers);
		controller->processAll();
	}
	// Closing by key is only posted, so the sign to look for is a pending closeWindow message for
	// the subject, not a closed window.
	bool closePosted()
	{
		FMessenger* messenger = FMessenger::instance();
		return messenger && messenger->hasMessages(subject->asUnknown(), "closeWindow");
	}

	IPtr<UWindow> subject;
	HeadlessWindow* platform = nullptr;
};

} // namespace

TEST_F(WindowInputTest, APressElsewhereIsPrecededByAMoveThere)
{
	openWindow(0);
	auto* view = new InputView(Rect(50, 30, 150, 130), "view", true);
	subject->addView(view);
	// This point lies outside the view, which starts at (50, 30), so the view logs nothing and the
	// press at (60, 40) counts as elsewhere. In view coordinates that press is (10, 10).
	mouse(MouseEventRecord::kMove, 10, 10);
	mouse(MouseEventRecord::kDown, 60, 40, 1);
	mouse(MouseEventRecord::kUp, 60, 40, 0);
	// At the point of the last move a press comes alone.
	mouse(MouseEventRecord::kDown, 60, 40, 1);
	std::vector<std::string> input;
	for(const std::string& entry : view->log)
		if(entry.rfind("draw", 0) != 0)
			input.push_back(entry);
	// The release is followed by a hover pass; the second press at that point comes alone.
	EXPECT_EQ(input, (std::vector<std::string>{"move 10,10", "down 10,10", "move 10,10", "down 10,10"}));
}

TEST_F(WindowInputTest, ContentMovesTheWindowOnlyWhereNoViewTakesThePress)
{
	openWindow(UWindow::kStyleClientMovable);
	subject->addView(new InputView(Rect(0, 0, 50, 50), "taker", true));
	const Point start = subject->getPosition();

	// Inside the taker, whose true answer keeps the window from starting a move; the drag must
	// leave the position alone.
	mouse(MouseEventRecord::kDown, 10, 10, 1);
	EXPECT_FALSE(subject->isMovingByMouse());
	mouse(MouseEventRecord::kMove, 40, 30, 1);
	mouse(MouseEventRecord::kUp, 40, 30, 0);
	EXPECT_EQ(subject->getPosition(), start);

	// Outside the 50 x 50 view nobody takes the press, so the window starts to move. The move to
	// (130, 110) shifts it by (30, 10); the same screen place is then (100, 100) in window
	// coordinates, which is why the release there adds nothing.
	mouse(MouseEventRecord::kDown, 100, 100, 1);
	EXPECT_TRUE(subject->isMovingByMouse());
	// Window coordinates follow the window: the second move is already relative to its new place.
	mouse(MouseEventRecord::kMove, 130, 110, 1);
	EXPECT_EQ(subject->getPosition(), Point(start.x + 30, start.y + 10));
	mouse(MouseEventRecord::kUp, 100, 100, 0);
	EXPECT_FALSE(subject->isMovingByMouse());
	EXPECT_EQ(subject->getPosition(), Point(start.x + 30, start.y + 10));
}

TEST_F(WindowInputTest, FramelessEdgesShowTheirCursorsAndResize)
{
	openWindow(UWindow::kStyleSizable);
	// With a client area of 300 x 200 the points lie at or next to the border, (299, 199) being
	// the last unit at the bottom right; only (150, 100) is inside. Diagonally opposite corners
	// share a cursor.
	const struct
	{
		Point point;
		const char* cursor;
	} cases[] = {
	    {{1, 1}, "size-nw-se"},          {{299, 199}, "size-nw-se"}, {{299, 1}, "size-sw-ne"},
	    {{1, 199}, "size-sw-ne"},        {{1, 100}, "size-horizontal"}, {{150, 1}, "size-vertical"},
	    {{150, 199}, "size-vertical"},   {{150, 100}, "arrow"},
	};
	for(const auto& entry : cases)
	{
		mouse(MouseEventRecord::kMove, entry.point.x, entry.point.y);
		UCursor* cursor = desktop->getCursor();
		EXPECT_EQ(cursor ? cursor->getName() : std::string("none"), entry.cursor) << entry.point.x << "," << entry.point.y;
	}
	EXPECT_TRUE(subject->hasFramelessResize());

	// Dragging the right edge 20 units out widens the window by as much.
	const int32 width = subject->getFrameRect().getWidth();
	mouse(MouseEventRecord::kMove, 298, 100);
	mouse(MouseEventRecord::kDown, 298, 100, 1);
	mouse(MouseEventRecord::kMove, 318, 100, 1);
	mouse(MouseEventRecord::kUp, 318, 100, 0);
	EXPECT_EQ(subject->getFrameRect().getWidth(), width + 20);
	EXPECT_EQ(desktop->getCursor()->getName(), "arrow");
}

TEST_F(WindowInputTest, TheRightButtonAsksTheControllerFirst)
{
	openWindow(0);
	auto* view = new InputView(Rect(50, 30, 150, 130), "view");
	subject->addView(view);
	IPtr<RecordingController> recorder = owned(new RecordingController);
	recorder->answers["RightMouseClick"] = 1;
	subject->setController(recorder);
	// The controller gets window coordinates: (70, 45) as posted, though the point is (20, 15)
	// inside the view.
	mouse(MouseEventRecord::kDown, 70, 45, 4);
	EXPECT_EQ(recorder->mouseView, view);
	EXPECT_EQ(recorder->position, Point(70, 45));
	// Handled by the controller: the view never saw the press.
	EXPECT_TRUE(view->log.empty() || view->log.back().rfind("down", 0) != 0);
	// The recorder's local reference ends with the test body while the window lives until
	// TearDown, so the link is cut here.
	subject->setController(nullptr);
}

TEST_F(WindowInputTest, AViewThatGoesAwayWhenFocusedIsLookedUpOnceMore)
{
	openWindow(0);
	auto* outer = new InputView(Rect(0, 0, 200, 150), "outer");
	subject->addView(outer);
	auto* inner = new InputView(Rect(10, 10, 60, 60), "inner");
	outer->addView(inner);
	struct GoesAway : UI::FocusableAdapter
	{
		GoesAway() { focusEnabled = true; }
		void focusGained() override
		{
			if(view && view->getParent())
			{
				view->getParent()->removeView(view);
				// After removeView the caller has a reference to give back; the cleared pointer
				// makes a later call do nothing.
				view->release();
				view = nullptr;
			}
		}
		UView* view = nullptr;
	} focusable;
	focusable.view = inner;
	inner->focusable = &focusable;
	IPtr<RecordingController> recorder = owned(new RecordingController);
	recorder->answers["RightMouseClick"] = 1;
	subject->setController(recorder);
	// (20, 20) first hits inner, whose frame is (10, 10) to (60, 60). Focusing it takes it out of
	// the tree, so a second lookup must name outer to the controller and not a view that is gone.
	mouse(MouseEventRecord::kDown, 20, 20, 4);
	EXPECT_EQ(recorder->mouseView, outer);
	subject->setController(nullptr);
	// The adapter is a local object, so the focus is given up while it still exists.
	desktop->releaseFocus();
}

TEST_F(WindowInputTest, EscAndReturnCloseByTheStyle)
{
	// Key 6 closes through MsgCloseEscape, keys 4 and 19 through MsgCloseEnter. Shift keeps 6 from
	// closing but makes no difference to 4. An answer of 1 from the controller stops the close
	// even though the message was sent; a null message means none is expected.
	const struct
	{
		uint8 virtualKey;
		uint8 modifiers;
		int32 controllerAnswer;
		const char* message;
		bool closes;
	} cases[] = {
	    {6, 0, 0, "MsgCloseEscape", true},
	    {6, 0, 1, "MsgCloseEscape", false}, // the controller handled it
	    {6, UKeyCode::kShift, 0, nullptr, false},
	    {4, 0, 0, "MsgCloseEnter", true},
	    {4, UKeyCode::kShift, 0, "MsgCloseEnter", true},
	    {19, 0, 0, "MsgCloseEnter", true},
	};
	openWindow(UWindow::kStyleCloseOnEnter | UWindow::kStyleCloseOnEscape);
	IPtr<RecordingController> recorder = owned(new RecordingController);
	subject->setController(recorder);
	for(const auto& entry : cases)
	{
		recorder->names.clear();
		recorder->answers.clear();
		if(entry.message)
			recorder->answers[entry.message] = entry.controllerAnswer;
		EXPECT_TRUE(subject->onKeyDown(UKeyCode(0, entry.virtualKey, entry.modifiers)) || !entry.message);
		bool sent = std::find(recorder->names.begin(), recorder->names.end(),
		                      entry.message ? entry.message : "") != recorder->names.end();
		EXPECT_EQ(sent, entry.message != nullptr) << int(entry.virtualKey) << "/" << int(entry.modifiers);
		EXPECT_EQ(closePosted(), entry.closes) << int(entry.virtualKey) << "/" << int(entry.modifiers);
		// Taking back the posted message keeps the window open and stops one case from being read
		// as the result of the next.
		FMessenger::instance()->removeMessages(subject->asUnknown());
	}
	subject->setController(nullptr);

	// Without the style the keys go to the views.
	subject->setStyle(UWindow::kStyleCloseOnEnter | UWindow::kStyleCloseOnEscape, false);
	subject->onKeyDown(UKeyCode(0, 6, 0));
	EXPECT_FALSE(closePosted());
}

TEST_F(WindowInputTest, ACaptureViewKeepsTheMouseOutsideWhileAButtonIsDown)
{
	openWindow(0);
	auto* view = new InputView(Rect(0, 0, 50, 50), "capture");
	subject->addView(view);
	mouse(MouseEventRecord::kMove, 10, 10);
	subject->setMouseCaptureView(view);
	// Dispatched directly, without the platform queue. x 400 lies outside the 300 wide window; the
	// third argument is the button state, where 1 keeps the capture and 0 ends it.
	subject->dispatchMouse(UWindow::kMouseLeave, {400, 10}, 1, 0, 0, 0);
	EXPECT_EQ(subject->getMouseCaptureView(), view);
	subject->dispatchMouse(UWindow::kMouseLeave, {400, 10}, 0, 0, 0, 0);
	EXPECT_EQ(subject->getMouseCaptureView(), nullptr);
	Point where;
	EXPECT_FALSE(subject->getMouseLocation(where) && where == Point(400, 10));
}

TEST_F(WindowInputTest, MouseListenersHearAPressAndAReleaseOnceThroughTheWindowAndTheCaptureView)
{
	struct Counting : UI::MouseAdapter<>
	{
		void mouseDown(UI::MouseEvent&) override { downs++; }
		void mouseUp(UI::MouseEvent&) override { ups++; }
		int32 downs = 0, ups = 0;
	};
	openWindow(0);
	// A view with children: its classic handler hands what it does not take on to its listeners.
	auto* view = new InputView(Rect(0, 0, 50, 50), "capture");
	view->addView(new InputView(Rect(0, 0, 10, 10), "inner"));
	subject->addView(view);
	Counting onWindow, onView;
	subject->addMouseListener(&onWindow);
	view->addMouseListener(&onView);
	mouse(MouseEventRecord::kDown, 20, 20, 1);
	// Set only after the press, so the release at (120, 120), outside the 50 x 50 view, reaches
	// the view through the capture while the window's listener also hears it once.
	subject->setMouseCaptureView(view);
	// Outside the view only the capture reaches it.
	mouse(MouseEventRecord::kUp, 120, 120, 1);
	EXPECT_EQ(onWindow.downs, 1);
	EXPECT_EQ(onView.downs, 1);
	EXPECT_EQ(onView.ups, 1);
	EXPECT_EQ(onWindow.ups, 1);
	// The listeners are local objects and have to be detached before the test body ends, since the
	// window outlives them.
	view->removeMouseListener(&onView);
	subject->removeMouseListener(&onWindow);
}

TEST_F(WindowInputTest, RedirectionGoesOneStepAndNeverInACircle)
{
	openWindow(0);
	IPtr<UWindow> second = owned(new UWindow(Rect(500, 100, 700, 300), 0, u"second"));
	IPtr<UWindow> third = owned(new UWindow(Rect(800, 100, 900, 300), 0, u"third"));
	second->open();
	third->open();
	auto* secondView = new InputView(Rect(0, 0, 200, 200), "second");
	auto* thirdView = new InputView(Rect(0, 0, 100, 200), "third");
	second->addView(secondView);
	third->addView(thirdView);

	// A link is refused if it closes a circle: second may not lead back to subject, nor may third,
	// since subject already leads through second to third.
	EXPECT_TRUE(subject->setMouseRedirectWindow(second));
	EXPECT_FALSE(second->setMouseRedirectWindow(subject));
	EXPECT_TRUE(second->setMouseRedirectWindow(third));
	EXPECT_FALSE(third->setMouseRedirectWindow(subject));

	// (410, 10) in the first window is (10, 10) in the second; it goes no further.
	subject->dispatchMouse(UWindow::kMouseMove, {410, 10}, 0, 0, 0, 0);
	EXPECT_EQ(secondView->log, (std::vector<std::string>{"move 10,10"}));
	EXPECT_TRUE(thirdView->log.empty());

	// The links are undone before the windows they point to are closed. TearDown looks after
	// subject only.
	second->setMouseRedirectWindow(nullptr);
	subject->setMouseRedirectWindow(nullptr);
	second->closeAndRelease();
	third->closeAndRelease();
}

TEST_F(WindowInputTest, DropOperationsFollowTheSession)
{
	openWindow(0);
	for(int32 kind : {1, 2, 3, 0})
		EXPECT_EQ(subject->dispatchDragEvent(kind, nullptr, 0, nullptr, {5, 5}), 3) << "no session, kind " << kind;

	ScriptedSession session;
	// The installed pointer refers to a local object, so it has to be replaced by null before the
	// test ends.
	IDragSession::install(&session);
	// On enter an accepted drag gives 2 with flag 0x2 and 1 without flags. On over 0x200 gives 2
	// and 0x1000 gives 1 if accepted; if refused, 0x1000 gives 4 and 0x200 gives 3. A drop maps
	// the results 1, 2 and 3 to 1, 2 and 4, while 0 and 7 give 3, as does leaving.
	const struct
	{
		int32 kind; // 1 enter, 2 over, 3 drop, 0 leave
		bool accepted;
		uint32 flags;
		int32 dropResult;
		int32 operation;
	} cases[] = {
	    {1, true, 0x2, 0, 2},    {1, true, 0, 0, 1},       {1, false, 0x2, 0, 3},  {2, true, 0x200, 0, 2},
	    {2, true, 0x1000, 0, 1}, {2, false, 0x1000, 0, 4}, {2, false, 0x200, 0, 3}, {3, true, 0, 1, 1},
	    {3, true, 0, 2, 2},      {3, true, 0, 3, 4},       {3, true, 0, 0, 3},     {3, true, 0, 7, 3},
	    {0, true, 0x2, 0, 3},
	};
	for(const auto& entry : cases)
	{
		session.accepted = entry.accepted;
		session.flags = entry.flags;
		session.dropResult = entry.dropResult;
		EXPECT_EQ(subject->dispatchDragEvent(entry.kind, nullptr, 0, nullptr, {5, 5}), entry.operation)
		    << entry.kind << "/" << entry.accepted << "/" << entry.flags << "/" << entry.dropResult;
	}
	EXPECT_EQ(session.calls.back(), "exit");
	Point where;
	EXPECT_FALSE(subject->getMouseLocation(where) && where == Point(5, 5));
	IDragSession::install(nullptr);
}

} // namespace Quillmark::HeadlessTesting
