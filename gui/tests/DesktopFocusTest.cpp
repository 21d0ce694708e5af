// The desktop's focus: Tab and Shift-Tab through a window's focusables, a focus change that
// its own views disturb, the focus returned after an inline editor, and the edit-control
// listeners.

#include "gui/app/IEditControlListener.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/tests/ViewTestSupport.h"
#include "ui/context/Focusable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Quillmark {

namespace DesktopFocusTesting {

class RecordingFocusable : public UI::FocusableAdapter
{
public:
	RecordingFocusable() { focusEnabled = true; }
	void focusLost() override
	{
		if(onLost)
			onLost();
	}
	void focusEntered(int32 reason) override { reasons.push_back(reason); }
	Structures::UInt32List getFocusActions() override { return handled; }
	tresult handleFocusAction(uint32 action) override
	{
		actions.push_back(action);
		return ResultOk;
	}
	std::function<void()> onLost;
	std::vector<int32> reasons;
	Structures::UInt32List handled;
	std::vector<uint32> actions;
};

class Listener : public IEditControlListener
{
public:
	explicit Listener(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
	~Listener() override = default;
	void editingStarted(UViewCore*) override
	{
		log.push_back(name + " started");
		if(onStarted)
			onStarted();
	}
	void editingEnded(UViewCore*) override { log.push_back(name + " ended"); }
	std::vector<std::string>& log;
	std::string name;
	std::function<void()> onStarted;
};

class DesktopFocusTest : public ViewTesting::ViewTest
{
protected:
	ViewTesting::PaintView* focusableView(UView* parent, const Rect& frame, const char* name)
	{
		ViewTesting::PaintView* view = add(parent, frame, name);
		focusables.push_back(std::make_unique<RecordingFocusable>());
		view->focusable = focusables.back().get();
		return view;
	}
	std::string focusName() const
	{
		auto* view = static_cast<ViewTesting::PaintView*>(desktop->getDesktopFocusView());
		return view ? view->label : std::string("none");
	}
	void TearDown() override
	{
		desktop->releaseFocus();
		desktop->setActiveWindow(nullptr);
		ViewTest::TearDown();
	}
	std::vector<std::unique_ptr<RecordingFocusable>> focusables;
};

} // namespace DesktopFocusTesting

using namespace DesktopFocusTesting;

TEST_F(DesktopFocusTest, TabAndShiftTabWalkTheWindowAndItsContainers)
{
	// a, c (c1, c2), e: c is a focusable container.
	ViewTesting::PaintView* a = focusableView(window, Rect(0, 0, 40, 40), "a");
	ViewTesting::PaintView* c = focusableView(window, Rect(50, 0, 150, 100), "c");
	focusableView(c, Rect(0, 0, 40, 40), "c1");
	focusableView(c, Rect(50, 0, 90, 40), "c2");
	focusableView(window, Rect(160, 0, 200, 40), "e");
	desktop->setActiveWindow(window);
	const UKeyCode tab(0, 2, 0);
	const UKeyCode shiftTab(0, 2, UKeyCode::kShift);

	desktop->setDesktopFocusView(a);
	EXPECT_FALSE(desktop->handleFocusKey(tab)) << "no focusnavigation style";
	EXPECT_EQ(focusName(), "a");
	window->setStyle(UWindow::kStyleFocusNavigation, true);

	// Next and previous follow the view core's depth-first order, children before parents.
	const struct
	{
		const char* from;
		const UKeyCode* key;
		const char* expected;
	} steps[] = {
	    {"e", &tab, "a"},       {"a", &shiftTab, "e"}, {"a", &tab, "c1"},     {"c1", &tab, "c2"},
	    {"c", &tab, "c1"},      {"c1", &shiftTab, "c"}, {"c", &shiftTab, "a"}, {"e", &shiftTab, "c2"},
	};
	auto named = [this](const char* name) -> UView* {
		for(auto& view : window->collectViewsIf([](const UView*) { return true; }))
			if(auto* paint = dynamic_cast<ViewTesting::PaintView*>(view.get()); paint && paint->label == name)
				return paint;
		return nullptr;
	};
	for(const auto& step : steps)
	{
		SCOPED_TRACE(std::string(step.from) + (step.key == &tab ? " Tab" : " Shift-Tab"));
		desktop->setDesktopFocusView(named(step.from));
		ASSERT_EQ(focusName(), step.from);
		EXPECT_TRUE(desktop->handleFocusKey(*step.key));
		EXPECT_EQ(focusName(), step.expected);
		EXPECT_EQ(window->getFocusView(), desktop->getDesktopFocusView());
	}
	EXPECT_EQ(focusables[0]->reasons.back(), 2) << "keyboard navigation is the reason";

	// A focusable that handles the key itself keeps it, style or not.
	window->setStyle(UWindow::kStyleFocusNavigation, false);
	desktop->setDesktopFocusView(a);
	focusables[0]->handled = {1};
	EXPECT_TRUE(desktop->handleFocusKey(tab));
	EXPECT_EQ(focusables[0]->actions, (std::vector<uint32>{1}));
	EXPECT_EQ(focusName(), "a");
	EXPECT_FALSE(desktop->handleFocusKey(shiftTab));
}

TEST_F(DesktopFocusTest, ViewsThatDisturbAFocusChange)
{
	ViewTesting::PaintView* a = focusableView(window, Rect(0, 0, 40, 40), "a");
	ViewTesting::PaintView* b = focusableView(window, Rect(50, 0, 90, 40), "b");
	ViewTesting::PaintView* c = focusableView(window, Rect(100, 0, 140, 40), "c");
	desktop->setDesktopFocusView(a);

	// A focus request while the focus changes is ignored.
	focusables[0]->onLost = [&]() { desktop->setDesktopFocusView(c); };
	desktop->setDesktopFocusView(b);
	EXPECT_EQ(focusName(), "b");
	EXPECT_FALSE(c->isFocusPath());

	// The new view goes away while the old one hears of the change: no focus is left.
	focusables[1]->onLost = [&]() {
		window->removeView(c);
		c->release();
	};
	desktop->setDesktopFocusView(c);
	EXPECT_EQ(desktop->getDesktopFocusView(), nullptr);
	EXPECT_FALSE(b->isFocusPath());
}

TEST_F(DesktopFocusTest, FocusReturnsAfterAnInlineEditor)
{
	ViewTesting::PaintView* list = focusableView(window, Rect(0, 0, 100, 100), "list");
	ViewTesting::PaintView* editor = focusableView(list, Rect(10, 10, 60, 30), "editor");
	ViewTesting::PaintView* other = focusableView(window, Rect(150, 0, 190, 40), "other");
	UController::instance().setActive(true);
	desktop->setDesktopFocusView(list);
	desktop->setDesktopFocusView(editor);
	EXPECT_EQ(desktop->getReturnFocusView(), list);
	// The editor goes away; the view that had the focus before gets it back.
	list->removeView(editor);
	editor->release();
	EXPECT_EQ(desktop->getDesktopFocusView(), nullptr);
	desktop->focusZoneView();
	EXPECT_EQ(focusName(), "list");
	EXPECT_EQ(window->getFocusView(), list);

	// The focus went elsewhere, with no zone view around it: it is cleared.
	editor = focusableView(list, Rect(10, 10, 60, 30), "editor");
	desktop->setDesktopFocusView(other);
	desktop->setDesktopFocusView(editor);
	desktop->setDesktopFocusView(other);
	desktop->focusZoneView();
	EXPECT_EQ(desktop->getDesktopFocusView(), nullptr);
	EXPECT_EQ(window->getFocusView(), nullptr);
}

TEST_F(DesktopFocusTest, EditControlListenersAndDeactivation)
{
	ViewTesting::PaintView* field = focusableView(window, Rect(0, 0, 40, 20), "field");
	std::vector<std::string> log;
	Listener first(log, "first");
	auto second = std::make_unique<Listener>(log, "second");
	// A listener that ends another while it hears: the other is not called.
	first.onStarted = [&]() { second.reset(); };
	desktop->setEditControl(field);
	EXPECT_EQ(log, (std::vector<std::string>{"first started"}));
	first.onStarted = nullptr;

	desktop->setDesktopFocusView(field);
	desktop->applicationActivated(false);
	EXPECT_EQ(desktop->getEditControl(), nullptr) << "deactivation ends the editing";
	EXPECT_EQ(desktop->getDesktopFocusView(), nullptr);
	EXPECT_EQ(log.back(), "first ended");

	// Without an edit control deactivation clears the focus.
	desktop->setDesktopFocusView(field);
	desktop->applicationActivated(false);
	EXPECT_EQ(desktop->getDesktopFocusView(), nullptr);
	EXPECT_EQ(desktop->getReturnFocusView(), nullptr);
}

} // namespace Quillmark
