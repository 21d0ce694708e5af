#include "gui/tests/WindowTestSupport.h"

#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEditorDialog.h"
#include "gui/controls/UTextEditorPanel.h"
#include "gui/controls/UTextEditorWindow.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/menus/UKeyCode.h"
#include "base/values/Value.h"
#include "platform/headless/HeadlessControls.h"
#include "ui/platform/IWindowPeer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace {

// Searches depth first below root and never tests root itself. The tag belongs to the control's
// value, so controls without a value are passed over; a null root or an unknown tag gives null.
UControl* findButtonWithTag(UView* root, int32 tag)
{
	for(int32 index = 0; root && index < root->getChildCount(); index++)
	{
		UView* child = root->getChild(index);
		if(auto* control = castTo<UControl>(child); control && control->getValue() && control->getValue()->getTag() == tag)
			return control;
		if(UControl* found = findButtonWithTag(child, tag))
			return found;
	}
	return nullptr;
}

// Walks the tree in the same order as the tag search, but over all views; compare returns 0 for
// equal names.
UView* findViewNamed(UView* root, const char16* name)
{
	for(int32 index = 0; root && index < root->getChildCount(); index++)
	{
		UView* child = root->getChild(index);
		if(child->getName().compare(String(name)) == 0)
			return child;
		if(UView* found = findViewNamed(child, name))
			return found;
	}
	return nullptr;
}

// Gives null for a null view, for a view without a platform control and for a control that is not
// a text editor. Otherwise the pointer is borrowed: its reference is released here, so it is valid
// just as long as the view keeps its control.
UI::Platform::Headless::StandInTextEditor* editorStandInOf(UTextEditorView* view)
{
	FUnknown* native = view ? view->getPlatformControl() : nullptr;
	void* object = nullptr;
	if(!native || native->queryInterface(UI::Platform::ITextEditor::iid, &object) != ResultOk)
		return nullptr;
	static_cast<UI::Platform::ITextEditor*>(object)->release();
	return static_cast<UI::Platform::Headless::StandInTextEditor*>(static_cast<UI::Platform::ITextEditor*>(object));
}

class TextEditorDialogTest : public WindowCoreTest
{
protected:
	void TearDown() override
	{
		// A failed ASSERT can leave dialogs open. They are closed from the top down before the
		// base class takes the desktop apart, and the loop relies on each close removing its
		// dialog from the stack.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		WindowCoreTest::TearDown();
	}

	UTextEditorDialog* topDialog() const
	{
		const auto& stack = desktop->getModalStack();
		// Null when nothing is modal, and also when the topmost modal window is of another class;
		// steps that need the dialog therefore assert it first.
		return stack.empty() ? nullptr : castTo<UTextEditorDialog>(stack.back());
	}

	// Runs the dialog with the steps in its loop, each posted when the one before has run (so
	// that the input a step posts comes first); a dialog still open after them is closed so
	// that a failing step cannot keep the test waiting.
	void run(UTextEditorDialog& dialog, std::vector<std::function<void(UTextEditorDialog*)>> steps)
	{
		// In a normal run the dialog has closed by now and this step receives null.
		steps.push_back([](UTextEditorDialog* open) {
			if(open)
			{
				ADD_FAILURE() << "the dialog was still open after its steps";
				open->closeAndRelease();
			}
		});
		// The first step must be queued before beginModal, which holds this call until the dialog
		// ends. The list is shared by the jobs, so it lives until the last of them is gone.
		postStep(std::make_shared<std::vector<std::function<void(UTextEditorDialog*)>>>(std::move(steps)), 0);
		EXPECT_TRUE(dialog.beginModal());
		// Runs the jobs still waiting after the modal loop has ended; those steps receive null if
		// no dialog is left.
		controller->processAll();
		if(!dialog.isOpening())
			dialog.closeAndRelease();
	}
	void postStep(std::shared_ptr<std::vector<std::function<void(UTextEditorDialog*)>>> steps, size_t index)
	{
		if(index >= steps->size())
			return;
		controller->postJob([this, steps, index] {
			(*steps)[index](topDialog());
			// Queuing the next step after this one returns puts it behind any input the step has
			// posted, so a click is handled before the next step looks at the result.
			postStep(steps, index + 1);
		});
	}

	// A click posted onto the dialog's button of that tag.
	std::function<void(UTextEditorDialog*)> clickButton(int32 tag)
	{
		// The button is looked up when the step runs, since the case tables build these closures
		// before any dialog exists.
		return [this, tag](UTextEditorDialog* dialog) {
			ASSERT_NE(dialog, nullptr);
			UControl* button = findButtonWithTag(dialog, tag);
			ASSERT_NE(button, nullptr);
			Point center(button->getWidth() / 2, button->getHeight() / 2);
			// Turns the button's centre into window coordinates in place, which is what the posted
			// click expects.
			button->localToWindow(center);
			controller->postClick(platformOf(*dialog), center.x, center.y);
		};
	}
	static std::function<void(UTextEditorDialog*)> type(const char16* text)
	{
		// The pointer is captured and the characters are not copied, so the text has to outlive
		// the run; string literals do.
		return [text](UTextEditorDialog* dialog) {
			ASSERT_NE(dialog, nullptr);
			auto* native = editorStandInOf(dialog->getEditor());
			ASSERT_NE(native, nullptr);
			native->setText(text, uint32(std::char_traits<char16>::length(text)));
		};
	}
};

} // namespace

TEST_F(TextEditorDialogTest, EveryWayOutEndsTheModalRunAndOnlyOkTakesTheText)
{
	struct Case
	{
		const char* name;
		std::function<void(UTextEditorDialog*)> leave;
		bool cancelled;
		std::u16string text;
	};
	// Every case types "edited" over "given". OK alone returns the typed text and clears the
	// cancelled state; the other four ways return "given".
	const std::vector<Case> cases{
	    {"OK button", clickButton(UModalDialog::kOkTag), false, u"edited"},
	    {"Cancel button", clickButton(UModalDialog::kCancelTag), true, u"given"},
	    {"window close button",
	     [this](UTextEditorDialog* dialog) {
		     ASSERT_NE(dialog, nullptr);
		     // Calls the platform window's peer directly, the route a click on the native close
		     // button takes.
		     platformOf(*dialog)->getPeer()->onCloseRequest();
	     },
	     true, u"given"},
	    {"Escape", [this](UTextEditorDialog*) { controller->postKeyStroke(UKeyCode(0, 6, 0).getRaw()); }, true,
	     u"given"},
	    {"Command-period",
	     [this](UTextEditorDialog*) { controller->postKeyStroke(UKeyCode(u'.', 0, UKeyCode::kCommand).getRaw()); },
	     true, u"given"},
	};
	for(const Case& c : cases)
	{
		IPtr<UTextEditorDialog> dialog = owned(new UTextEditorDialog(Rect(0, 0, 400, 250), u"Edit", 0));
		// A new dialog counts as cancelled until OK is pressed, so a way out that sets nothing
		// still reads as a cancel.
		EXPECT_TRUE(dialog->isCancelled()) << c.name;
		dialog->setText(u"given");
		bool shownGiven = false;
		run(*dialog, {[&](UTextEditorDialog* open) {
			              ASSERT_EQ(open, dialog.get());
			              auto* native = editorStandInOf(open->getEditor());
			              shownGiven = native && native->contents() == u"given";
		              },
		              type(u"edited"), c.leave});
		EXPECT_TRUE(shownGiven) << c.name << ": a text set before the run shows when it opens";
		EXPECT_TRUE(desktop->getModalStack().empty()) << c.name;
		EXPECT_EQ(dialog->isCancelled(), c.cancelled) << c.name;
		EXPECT_EQ(std::u16string(dialog->getText()), c.text) << c.name << ": the window is gone by now";
	}
}

TEST_F(TextEditorDialogTest, TextAndFontGoToTheEditorWhileItIsOpen)
{
	IPtr<UTextEditorDialog> dialog = owned(new UTextEditorDialog(Rect(0, 0, 600, 200), u"System Information", 0));
	std::u16string replaced, read;
	float size = 0;
	run(*dialog, {[&](UTextEditorDialog* open) {
		              ASSERT_NE(open, nullptr);
		              open->setText(u"now");
		              // Lets pending work, drawing included, finish before the picture is saved.
		              controller->flush();
		              savePicture(platformOf(*open), "text-editor-dialog.png");
		              replaced = editorStandInOf(open->getEditor())->contents();
		              open->setFont(UFont(kSystemFont, 0, 0, 17.f, 1.f));
		              size = open->getEditor()->getFont().getSize();
		              editorStandInOf(open->getEditor())->setText(u"typed", 5);
		              read = open->getText();
	              },
	              clickButton(UModalDialog::kCancelTag)});
	EXPECT_EQ(replaced, u"now");
	EXPECT_EQ(size, 17.f);
	EXPECT_EQ(read, u"typed") << "getText reads the editor while it is open";
	EXPECT_TRUE(dialog->isCancelled());
}

TEST_F(TextEditorDialogTest, TheCancelButtonIsFoundByItsNameAndTheSizeHasAFloor)
{
	IPtr<UTextEditorDialog> dialog = owned(new UTextEditorDialog(Rect(0, 0, 600, 200), u"System Information", 0));
	UView* cancel = findViewNamed(dialog, u"Cancel");
	ASSERT_NE(cancel, nullptr);
	EXPECT_EQ(cancel, findButtonWithTag(dialog, UModalDialog::kCancelTag));
	// Renaming affects the lookup by name; the tag stays, and the click at the end of this test
	// finds the button through it.
	cancel->setName(u"Copy");
	EXPECT_EQ(findViewNamed(dialog, u"Cancel"), nullptr);

	const Rect limits = dialog->getSizeConstraints();
	// The limits use a Rect as two pairs: left and top hold the smallest width and height, not a
	// position.
	EXPECT_EQ(limits.left, UTextEditorDialog::kMinWidth);
	EXPECT_EQ(limits.top, UTextEditorDialog::kMinHeight);
	ASSERT_NE(dialog->getEditor(), nullptr);
	EXPECT_EQ(dialog->getEditor()->getParent(), dialog.get());
	EXPECT_TRUE(dialog->getEditor()->getStyle() & UTextEditorView::kBorder);

	// The Copy button still cancels.
	dialog->setText(u"collected");
	run(*dialog, {clickButton(UModalDialog::kCancelTag)});
	EXPECT_TRUE(dialog->isCancelled());
	EXPECT_EQ(std::u16string(dialog->getText()), u"collected");
}

TEST_F(TextEditorDialogTest, ACopyHasNoEditorAndStillKeepsItsText)
{
	IPtr<UTextEditorDialog> dialog = owned(new UTextEditorDialog(Rect(0, 0, 300, 200), u"Edit", 0));
	dialog->setText(u"kept");
	// The clone comes with a reference of its own, which owned takes over without adding another.
	IPtr<UTextEditorDialog> copy = owned(static_cast<UTextEditorDialog*>(dialog->clone()));
	ASSERT_NE(copy, nullptr);
	EXPECT_EQ(copy->getEditor(), nullptr);
	EXPECT_EQ(copy->getChildCount(), 0);
	EXPECT_TRUE(copy->isCancelled());
	EXPECT_EQ(std::u16string(copy->getText()), u"kept");
	// Without an editor the text is kept by the dialog itself, and the font call that follows must
	// neither need an editor nor disturb that text.
	copy->setText(u"other");
	copy->setFont(UFont());
	EXPECT_EQ(std::u16string(copy->getText()), u"other");
	EXPECT_TRUE(copy->isTypeOf("UModalDialog", true));
}

TEST_F(TextEditorDialogTest, EditorWindowsAnswerForTheirBufferOnly)
{
	IPtr<UTextEditorBuffer> shown = owned(new UTextEditorBuffer);
	IPtr<UTextEditorBuffer> other = owned(new UTextEditorBuffer);
	const UFont big(kCourierFont, 0, 0, 20.f, 1.f);
	IPtr<UTextEditorWindow> window =
	    owned(new UTextEditorWindow(Rect(50, 50, 450, 350), u"Notes", shown, 0, &big));
	IPtr<UTextEditorValue> value = owned(new UTextEditorValue(nullptr));
	// Cleared explicitly, so the panel's editor has no buffer whatever the constructor makes of a
	// null argument.
	value->setBuffer(nullptr);
	IPtr<UTextEditorPanel> panel = owned(new UTextEditorPanel(Rect(60, 60, 360, 260), u"Log", value.get(), 0, nullptr));

	ASSERT_NE(window->getEditor(), nullptr);
	EXPECT_EQ(window->getEditor()->getFont().getSize(), 20.f);
	// The frame is relative to the window: 450 - 50 = 400 wide and 350 - 50 = 300 high.
	EXPECT_EQ(window->getEditor()->getFrameRect(), Rect(0, 0, 400, 300)) << "it fills the client area";
	EXPECT_EQ(window->getEditor()->getAttachFlags(), uint32(UView::kAttachMask));
	UView* focus = window->getFocusView();
	// The focus may sit on a view inside the editor, so both the editor and its descendants are
	// accepted.
	EXPECT_TRUE(focus == window->getEditor() || window->getEditor()->isParentOf(focus)) << "the editor has the focus";
	EXPECT_TRUE(panel->hasOwnBackgroundColor());
	EXPECT_EQ(panel->getBackgroundColor().toARGB(), GTK::Color(GTK::kWhiteColor).toARGB());

	// For a null model the message is sent without a "Model" entry, so the window has to treat an
	// absent entry as null. An answer of 1 means it shows that model.
	auto compare = [](UWindow& target, CmObject* model) {
		IPtr<FMessage> message = owned(new FMessage("ModelCompare"));
		if(model)
			message->setObject("Model", model, 0);
		return target.notify(message);
	};
	EXPECT_EQ(compare(*window, shown), 1);
	EXPECT_EQ(compare(*window, other), 0);
	EXPECT_EQ(compare(*window, nullptr), 0);
	EXPECT_EQ(compare(*panel, nullptr), 1) << "no model matches an editor without buffer";
	EXPECT_EQ(compare(*panel, shown), 0);

	// The desktop finds the window by its buffer once it is open.
	window->open();
	panel->open();
	EXPECT_EQ(desktop->findWindowByClassAndModel("UTextEditorWindow", shown), window.get());
	EXPECT_EQ(desktop->findWindowByClassAndModel("UTextEditorWindow", other), nullptr);

	IPtr<UTextEditorWindow> copy = owned(static_cast<UTextEditorWindow*>(window->clone()));
	EXPECT_EQ(copy->getChildCount(), 0);
	EXPECT_EQ(copy->getStyle(), window->getStyle());
	// The clone has no editor, so even the buffer of the window it was made from gets 0. Otherwise
	// a lookup by buffer could return an empty copy.
	EXPECT_EQ(compare(*copy, shown), 0) << "a window without editor matches nothing";
	IPtr<UTextEditorPanel> panelCopy = owned(static_cast<UTextEditorPanel*>(panel->clone()));
	EXPECT_EQ(panelCopy->getEditor(), nullptr);
	window->closeAndRelease();
	panel->closeAndRelease();
}

} // namespace Quillmark::WindowTesting
