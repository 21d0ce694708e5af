// The desktop's mouse window and hovered view (guarded, told of entering and leaving), its focus
// handler and keyboard navigation through a window's focusable views.

#include "base/FMessage.h"
#include "gui/tests/ViewTestSupport.h"
#include "ui/context/Focusable.h"

#include <gtest/gtest.h>

namespace Quillmark {

namespace {

class TakesFocus : public UI::FocusableAdapter
{
public:
	TakesFocus() { focusEnabled = true; }
};

// Logs the hover calls in order, so that a missing call and a doubled one both show.
class HoverView : public ViewTesting::PaintView
{
public:
	using PaintView::PaintView;
	bool onMouseEnter(const Point&) override
	{
		log.push_back("enter");
		return true;
	}
	bool onMouseExit(const Point&) override
	{
		log.push_back("exit");
		return true;
	}
};

class Handler : public CmObject
{
public:
	// Gives back the answer the test has set, which notifyFocusHandler passes on to its caller.
	int32 notify(FMessage* message) override
	{
		names.push_back(message->getName());
		return answer;
	}
	std::vector<std::string> names;
	int32 answer = 1;
};

using DesktopMouseFocusTest = ViewTesting::ViewTest;

} // namespace

TEST_F(DesktopMouseFocusTest, MouseWindowAndHoveredViewReadNullOnceGone)
{
	auto* first = new HoverView(Rect(0, 0, 50, 50), "first");
	auto* second = new HoverView(Rect(50, 0, 100, 50), "second");
	window->addView(first);
	window->addView(second);

	desktop->setMouseWindow(window);
	EXPECT_EQ(desktop->getMouseWindow(), window.get());
	// The desktop itself does not count as a mouse window: setting it leaves none.
	desktop->setMouseWindow(desktop);
	EXPECT_EQ(desktop->getMouseWindow(), nullptr);

	desktop->setMouseView(first);
	desktop->setMouseView(second);
	EXPECT_EQ(first->log, (std::vector<std::string>{"enter", "exit"}));
	EXPECT_EQ(second->log, (std::vector<std::string>{"enter"}));
	EXPECT_TRUE(second->hasFlag(UView::kMouseInside));

	// A destroyed view is forgotten without being told anything.
	ASSERT_TRUE(window->removeView(second));
	// removeView handed the reference back, so this release destroys the view. clearHoverState
	// then finds nothing hovered, and first keeps its two entries without a second exit.
	second->release();
	EXPECT_EQ(desktop->getMouseView(), nullptr);
	desktop->clearHoverState();
	EXPECT_EQ(first->log.size(), 2u);
}

TEST_F(DesktopMouseFocusTest, FocusHandlerHearsNamedMessages)
{
	EXPECT_EQ(desktop->notifyFocusHandler("FocusHit"), 0);
	Handler handler;
	desktop->setFocusHandler(&handler);
	EXPECT_EQ(desktop->notifyFocusHandler("FocusHit"), 1);
	handler.answer = 0;
	// To the caller an answer of 0 looks the same as having no handler; the recorded names show
	// that this one was asked.
	EXPECT_EQ(desktop->notifyFocusHandler("FocusEscape"), 0);
	EXPECT_EQ(handler.names, (std::vector<std::string>{"FocusHit", "FocusEscape"}));
	// The handler is a local, so the desktop has to let go of it before the test ends.
	desktop->setFocusHandler(nullptr);
}

TEST_F(DesktopMouseFocusTest, MoveFocusWalksTheTreeAndWraps)
{
	// a (b, c (d)), e: focusable b, d, e; a and c are not.
	TakesFocus focusable;
	auto* a = add(window, Rect(0, 0, 150, 150), "a");
	auto* b = add(a, Rect(0, 0, 40, 40), "b");
	auto* c = add(a, Rect(50, 50, 140, 140), "c");
	auto* d = add(c, Rect(0, 0, 40, 40), "d");
	auto* e = add(window, Rect(160, 0, 200, 40), "e");
	for(ViewTesting::PaintView* view : {b, d, e})
		view->focusable = &focusable;
	desktop->windowAdded(window);
	desktop->setActiveWindow(window);

	auto label = [this]() {
		auto* view = static_cast<ViewTesting::PaintView*>(desktop->getDesktopFocusView());
		return view ? view->label : std::string("none");
	};
	// Without a focus view the first focusable view of the active window takes it.
	EXPECT_FALSE(desktop->moveFocus(true, true));
	// The first argument is the direction, true for forward. With the second one true the call
	// refuses while no view has the focus; with false it starts at the first focusable view, b.
	EXPECT_TRUE(desktop->moveFocus(true, false));
	EXPECT_EQ(label(), "b");
	std::vector<std::string> forward;
	// There are three stops, so three steps come round: from b to d, which is reached through c
	// though c is no stop itself, then e, then past the end to b.
	for(int index = 0; index < 3; index++)
	{
		EXPECT_TRUE(desktop->moveFocus(true, false));
		forward.push_back(label());
	}
	EXPECT_EQ(forward, (std::vector<std::string>{"d", "e", "b"}));
	std::vector<std::string> backward;
	for(int index = 0; index < 3; index++)
	{
		EXPECT_TRUE(desktop->moveFocus(false, false));
		backward.push_back(label());
	}
	EXPECT_EQ(backward, (std::vector<std::string>{"e", "d", "b"}));
	EXPECT_EQ(window->getFocusView(), b);
	// The focusable is a local of this test, so the focus is given up while it still exists.
	desktop->releaseFocus();
}

} // namespace Quillmark
