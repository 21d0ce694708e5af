// The desktop's edit control: editing ends for the whole desktop or for one window, takes the
// focus from an edit control that has it and tells the listeners.

#include "ViewTestSupport.h"

#include "gui/app/IEditControlListener.h"
#include "gui/view/URenderWindow.h"
#include "ui/context/Focusable.h"

#include <string>
#include <vector>

namespace Quillmark {

namespace {

// Runs the desktop's edit control against a window with plain painted views and compares the
// focus, the current edit control and the events heard. The fixture gives its first view a
// focusable that is switched on, so that view can take the focus. A log keeps pairs of event name
// and view core in the order heard. No test hands the log to the desktop: constructing it has to
// be enough to make it listen, so it must exist before the calls it records.
class EditFocusable : public UI::FocusableAdapter
{
public:
	EditFocusable() { focusEnabled = true; }
};

class EditLog : public IEditControlListener
{
public:
	void editingStarted(UViewCore* core) override { heard.push_back({"started", core}); }
	void editingEnded(UViewCore* core) override { heard.push_back({"ended", core}); }

	std::vector<std::pair<std::string, UViewCore*>> heard;
};

class EditControlTest : public ViewTesting::ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		editor = add(window, Rect(0, 0, 50, 20), "editor");
		editor->focusable = &focusable;
	}

	EditFocusable focusable;
	ViewTesting::PaintView* editor = nullptr;
};

} // namespace

TEST_F(EditControlTest, EndingTakesTheFocusFromTheEditControlOnly)
{
	struct Case
	{
		const char* name;
		bool focused;  // the edit control has the focus
		bool editing;  // there is an edit control
		int windowArg; // 0 none, 1 the edit control's window, 2 another window
		bool ends;
	};
	const Case cases[] = {
	    {"focused, for every window", true, true, 0, true},
	    {"focused, for its window", true, true, 1, true},
	    {"focused, for another window", true, true, 2, false},
	    {"not focused", false, true, 0, true},
	    {"nothing edited", true, false, 0, false},
	};
	IPtr<UWindow> other = owned(static_cast<UWindow*>(new URenderWindow(Rect(0, 0, 50, 50), 0, u"other")));
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The window and its focus carry over from row to row. The row for another window ends
		// with the editor still focused, and "not focused" comes next, so both the desktop's and
		// the window's focus are cleared first.
		desktop->releaseFocus();
		window->setFocusView(nullptr);
		if(c.focused)
			editor->takeFocus();
		ASSERT_EQ(desktop->getDesktopFocusView(), c.focused ? editor : nullptr);
		EditLog log;
		desktop->setEditControl(c.editing ? editor : nullptr);
		// Setting the editor as edit control is itself heard as "started"; dropping that leaves
		// just what endEditing() causes.
		log.heard.clear();

		desktop->endEditing(c.windowArg == 0 ? nullptr : c.windowArg == 1 ? window.get() : other.get());

		const bool keepsFocus = c.focused && !c.ends;
		EXPECT_EQ(desktop->getDesktopFocusView(), keepsFocus ? editor : nullptr);
		EXPECT_EQ(window->getFocusView(), keepsFocus ? editor : nullptr);
		EXPECT_EQ(desktop->getEditControl(), c.editing && !c.ends ? editor : nullptr);
		using Heard = std::vector<std::pair<std::string, UViewCore*>>;
		EXPECT_EQ(log.heard, (c.ends ? Heard{{"ended", editor->getCore()}} : Heard{}));
		// The row for another window leaves the edit control set, so it is taken back before the
		// next row.
		desktop->setEditControl(nullptr);
	}
}

TEST_F(EditControlTest, ListenersHearEveryChangeAndAViewThatGoesIsDroppedSilently)
{
	auto* second = add(window, Rect(0, 30, 50, 50), "second");
	EditLog log;
	desktop->setEditControl(editor);
	desktop->setEditControl(second);
	using Heard = std::vector<std::pair<std::string, UViewCore*>>;
	EXPECT_EQ(log.heard, (Heard{{"started", editor->getCore()}, {"ended", editor->getCore()}, {"started", second->getCore()}}));
	EXPECT_EQ(desktop->getDesktopFocusView(), nullptr) << "setting the edit control leaves the focus alone";

	log.heard.clear();
	window->removeView(second);
	second->release();
	EXPECT_EQ(desktop->getEditControl(), nullptr);
	// The log is checked after both steps, so neither the view's departure nor ending with nothing
	// edited may report anything.
	desktop->endEditing(nullptr);
	EXPECT_TRUE(log.heard.empty());
}

} // namespace Quillmark
