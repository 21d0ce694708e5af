/*
 * Checks how a text view sizes itself, follows a shared string value, copies its text, opens an
 * edit dialog on a click, paints, and is built from a skin description. Tests that need a window
 * put their view into the fixture's host window and flush the controller so that layout and
 * painting have happened before they look. Edits run through a modal dialog, so the steps inside
 * it are queued as controller jobs before the click that opens it. What those steps see is kept in
 * fixture members, because the dialog is gone when the test compares. Tear-down closes leftover
 * dialogs before the host window.
 */
#include "gui/tests/WindowTestSupport.h"

#include "base/UpdateHandler.h"
#include "graphics/UFormatString.h"
#include "gui/app/Clipboard.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEditorDialog.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UTextView.h"
#include "gui/controls/UValueContainer.h"
#include "gui/skin/UIWizard.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "base/values/StringValue.h"
#include "platform/headless/HeadlessControls.h"
#include "ui/platform/IDataSource.h"

#include <string>

namespace Quillmark::WindowTesting {

namespace {

std::u16string nameOf(const UView& view)
{
	return toStdU16String(view.getName());
}

class TextViewTest : public WindowCoreTest
{
protected:
	void TearDown() override
	{
		// Works from the top of the modal stack down, since a failed test can leave a dialog open
		// above the host window. The loop ends only because closing a dialog takes it off the
		// stack.
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		if(host)
			host->closeAndRelease();
		host.reset();
		WindowCoreTest::TearDown();
	}

	// Hands the view to the host window and returns the same pointer, so a test can create the
	// view in the call and go on using it. The pointer is borrowed: it is valid while the host
	// lives, and the tests do not release it.
	UTextView* openIn(UTextView* view)
	{
		host = owned(new UWindow(Rect(100, 100, 500, 400), 0, u"host"));
		host->addView(view);
		host->open();
		controller->flush();
		return view;
	}

	// What the editor dialog that a click opens does before it is left by its button.
	void clickAndEdit(UTextView& view, const char16* typed, int32 buttonTag)
	{
		// Both jobs must be queued before the click, because the click may not return until the
		// dialog has closed. The typed pointer is captured, not its characters, so callers pass
		// text that outlives the job, such as a literal.
		controller->postJob([this, typed, buttonTag] {
			const auto& stack = desktop->getModalStack();
			auto* dialog = stack.empty() ? nullptr : castTo<UTextEditorDialog>(stack.back());
			// A failed ASSERT leaves only this lambda, not the test. The second job then still
			// runs and closes whatever dialog is open.
			ASSERT_NE(dialog, nullptr);
			dialogText = dialog->getText();
			dialogTitle = toStdU16String(dialog->getTitle());
			if(UTextEditorView* editor = dialog->getEditor())
			{
				// The text goes straight into the native control, as typing would put it there. A
				// successful queryInterface adds a reference, which the release below gives back.
				FUnknown* native = editor->getPlatformControl();
				void* object = nullptr;
				if(native && native->queryInterface(UI::Platform::ITextEditor::iid, &object) == ResultOk)
				{
					auto* text = static_cast<UI::Platform::ITextEditor*>(object);
					text->setText(typed, uint32(std::char_traits<char16>::length(typed)));
					text->release();
				}
			}
			// OK and Cancel as the buttons' values report a press.
			std::function<UControl*(UView*)> find = [&](UView* root) -> UControl* {
				// Depth-first search that returns the first control whose value carries the wanted
				// tag. The lambda is held in a std::function because it has to call itself by
				// name.
				for(int32 i = 0; i < root->getChildCount(); i++)
				{
					if(auto* c = castTo<UControl>(root->getChild(i)); c && c->getValue() && c->getValue()->getTag() == buttonTag)
						return c;
					if(UControl* found = find(root->getChild(i)))
						return found;
				}
				return nullptr;
			};
			UControl* button = find(dialog);
			ASSERT_NE(button, nullptr);
			button->getValue()->performEdit(button->getValue()->getMax());
		});
		// A dialog the step failed to close must not keep the test waiting.
		controller->postJob([this] {
			if(!desktop->getModalStack().empty())
				desktop->getModalStack().back()->closeAndRelease();
		});
		EXPECT_TRUE(view.onMouseDown(Point(5, 5)));
		// Runs jobs that are still queued. If the click opened no dialog, the first job runs here
		// at the latest and reports the missing dialog, and no job is left over for a later step.
		controller->processAll();
	}

	IPtr<UWindow> host;
	// Text and title as the dialog showed them on opening, read before the new text is set.
	std::u16string dialogText;
	std::u16string dialogTitle;
};

} // namespace

TEST_F(TextViewTest, ALongLineWrapsAtTheMaximumWidthAndGrowsInHeight)
{
	std::u16string line;
	// 60 times 15 characters make 900 characters, far more than fit in 800 pixels, so the text has
	// to wrap.
	for(int32 i = 0; i < 60; i++)
		line += u"wrapping words ";
	const int32 style = UTextView::kHeightFollowsText | UTextView::kAlignLeft;
	IPtr<UTextView> view = owned(new UTextView(Rect(10, 20, 110, 40), line.c_str(), style, nullptr, 800));
	const int32 lineHeight = UFormatString(u"x", 0, view->getFont()).getLineHeight();
	ASSERT_GT(lineHeight, 0);
	EXPECT_LE(view->getWidth(), 800);
	// Lines break between words, so the widest one may end a little short of 800; hence a range
	// from above 700 up to 800 and not an exact width.
	EXPECT_GT(view->getWidth(), 700) << "the wrapped lines fill the maximum width";
	EXPECT_GT(view->getHeight(), 2 * lineHeight);
	EXPECT_EQ(view->getHeight() % lineHeight, 0) << "whole lines";
	EXPECT_EQ(view->getFrameRect().left, 10);
	EXPECT_EQ(view->getFrameRect().top, 20);

	// A short text keeps the first size; a bigger font grows the view again.
	IPtr<UTextView> small = owned(new UTextView(Rect(0, 0, 300, 80), u"tiny", style, nullptr, 800));
	EXPECT_EQ(small->getWidth(), 300);
	EXPECT_EQ(small->getHeight(), 80);
	small->setName(u"tiny\nbut\nmany\nlines\nnow\nand\nmore");
	EXPECT_EQ(small->getHeight(), 80) << "a new text is not fitted";
	small->sizeToFit(0, 0);
	EXPECT_GT(small->getHeight(), 80);
	// Going back to one short line shows that the constructed size is a lower bound: the view
	// shrinks from seven lines to 300 by 80, not to the size of the letter.
	small->setName(u"x");
	small->sizeToFit(0, 0);
	EXPECT_EQ(small->getWidth(), 300);
	EXPECT_EQ(small->getHeight(), 80);

	// Narrowing a height-following view re-measures the wrapped text.
	IPtr<UTextView> narrow = owned(new UTextView(Rect(0, 0, 800, 10), line.c_str(), style, nullptr, 800));
	const int32 wide = narrow->getHeight();
	// The rectangle asks for the old height at half the width. The text then needs more lines, so
	// the view must end up taller than the height it was given.
	narrow->setRect(Rect(0, 0, 400, wide), false);
	EXPECT_GT(narrow->getHeight(), wide);
}

TEST_F(TextViewTest, FollowsItsValueAndItsCopiesDoToo)
{
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"first"));
	// With a value attached, the title argument gives way to the value's string.
	IPtr<UTextView> view = owned(new UTextView(Rect(0, 0, 100, 20), u"ignored", 0, value));
	EXPECT_EQ(nameOf(*view), u"first");
	value->fromString(u"second");
	// Change notices are deferred, so the view shows the new string only after this call.
	UpdateHandler::instance(true)->triggerDeferredUpdates();
	EXPECT_EQ(nameOf(*view), u"second");

	IPtr<UTextView> copy = owned(static_cast<UTextView*>(view->clone()));
	EXPECT_EQ(copy->getValue(), value.get());
	// The original goes first, so that the next change can reach the copy only through the copy's
	// own registration with the value.
	view.reset();
	value->fromString(u"third");
	UpdateHandler::instance(true)->triggerDeferredUpdates();
	EXPECT_EQ(nameOf(*copy), u"third") << "the copy is a dependent of its own";
	copy.reset();
	// No view is left here. The step passes if the notice goes out without touching a destroyed
	// view.
	value->fromString(u"fourth");
	UpdateHandler::instance(true)->triggerDeferredUpdates();
}

TEST_F(TextViewTest, TheCopyMenuPutsTheTextOnTheClipboard)
{
	IPtr<UTextView> plain = owned(new UTextView(Rect(0, 0, 100, 20), u"plain", 0));
	IPtr<UTextView> view = owned(new UTextView(Rect(0, 0, 100, 20), u"copied text", UTextView::kEditable));
	IPtr<UMenu> menu = owned(new UMenu(u"context"));
	IPtr<FMessage> context = owned(new FMessage("ContextMenu"));
	context->setObject("Menu", menu, 0);
	EXPECT_EQ(plain->notify(context), 0) << "without the editable style";
	EXPECT_EQ(menu->countItems(), 0);
	EXPECT_EQ(view->notify(context), 2);
	ASSERT_EQ(menu->countItems(), 1);
	UMenuItem* item = menu->getItem(0);
	EXPECT_EQ(std::u16string(item->getItemTitle()), u"Copy");
	EXPECT_EQ(item->getTag(), UTextView::kCopyTag);
	EXPECT_EQ(item->getTarget(), view.get());

	// Emptied first, so the text found at the end can only come from the select message below.
	Clipboard::clear();
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	select->setInt("Tag", 2);
	EXPECT_EQ(view->notify(select), 0) << "another tag";
	select->setInt("Tag", 1);
	EXPECT_EQ(plain->notify(select), 0);
	EXPECT_EQ(view->notify(select), 1);
	IDataSource* data = Clipboard::getDataSource();
	ASSERT_TRUE(data && data->hasString());
	EXPECT_EQ(std::u16string(data->getString()->getText16()), u"copied text");
}

TEST_F(TextViewTest, AClickEditsTheTextInTheDialog)
{
	auto* view = openIn(new UTextView(Rect(10, 10, 200, 60), u"before", UTextView::kEditable));
	IPtr<RecordingController> listener = owned(new RecordingController);
	view->setEditListener(listener);
	IPtr<FMessage> edited;
	// The IPtr keeps the message alive after the notification, so its attributes can still be read
	// once the dialog has closed.
	listener->onMessage = [&](FMessage* message) { edited = message; };

	clickAndEdit(*view, u"thrown away", UModalDialog::kCancelTag);
	EXPECT_EQ(dialogText, u"before");
	EXPECT_EQ(dialogTitle, u"Edit");
	EXPECT_EQ(nameOf(*view), u"before");
	EXPECT_TRUE(listener->log.empty()) << "a cancelled edit tells nobody";
	EXPECT_TRUE(desktop->getModalStack().empty());

	clickAndEdit(*view, u"after", UModalDialog::kOkTag);
	EXPECT_EQ(nameOf(*view), u"after");
	// The log holds exactly one entry after both rounds, so the accepted edit reported once and
	// the cancelled one not at all.
	ASSERT_EQ(listener->log, std::vector<std::string>{"Text Edit"});
	EXPECT_EQ(edited->getObject("TextView"), view);
	EXPECT_TRUE(desktop->getModalStack().empty());

	// Without the editable style a click opens nothing.
	IPtr<UTextView> plain = owned(new UTextView(Rect(0, 0, 100, 20), u"plain", 0));
	plain->onMouseDown(Point(1, 1));
	EXPECT_TRUE(desktop->getModalStack().empty());
}

TEST_F(TextViewTest, DrawsItsLinesInTheLabelFont)
{
	auto* view = openIn(new UTextView(Rect(10, 10, 300, 120), u"First line\nSecond line", UTextView::kAlignLeft |
	                                                                                      UTextView::kAlignTop));
	view->invalid();
	controller->flush();
	auto* platform = platformOf(*host);
	ASSERT_NE(platform, nullptr);
	savePicture(platform, "text-view.png");
	// Ink on the first two lines at the left, none below them.
	IPtr<Graphics::IPlatformBitmap> picture = platform->capture();
	ASSERT_NE(picture, nullptr);
	// The sample lies just outside the view, whose right and bottom edges are 300 and 120, so it
	// gives the bare window background to compare with.
	const uint32 paper = GTK::Testing::pixelAt(picture, 305, 125);
	auto inkIn = [&](int32 left, int32 top, int32 right, int32 bottom) {
		int32 count = 0;
		for(int32 y = top; y < bottom; y++)
			for(int32 x = left; x < right; x++)
				if(GTK::Testing::pixelAt(picture, x, y) != paper)
					count++;
		return count;
	};
	const int32 lineHeight = UFormatString(u"x", 0, view->getFont()).getLineHeight();
	EXPECT_GT(inkIn(10, 10, 120, 10 + lineHeight), 10);
	EXPECT_GT(inkIn(10, 10 + lineHeight, 120, 10 + 2 * lineHeight), 10);
	// Starts two pixels below the second line to leave room for ink that reaches slightly past the
	// line height.
	EXPECT_EQ(inkIn(10, 10 + 2 * lineHeight + 2, 300, 120), 0);
}

TEST_F(TextViewTest, TheSkinMakesTextViewsAndEditorsFromTheirElements)
{
	IPtr<UValueContainer> values = owned(new UValueContainer);
	// Values are matched to elements by name: info and notes find theirs here, while plain has
	// none and shows its title.
	values->addStringValue(nullptr, 1, "info")->fromString(u"from the value");
	values->insertValue(new UTextEditorValue, nullptr, 2, "notes")->fromString(u"notes text");
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription(
	    "<skin><templates><template name='texts' size='0,0,400,300'>"
	    "<textview name='info' size='10,10,200,20' style='edit auto-size' just='right' maxwidth='300'/>"
	    "<textview name='plain' title='Plain' size='10,40,200,20'/>"
	    "<font name='fixed' face='Courier' size='17'>"
	    "<texteditor name='notes' size='10,70,300,200' style='border wordwrap sync-on-focus' bgcolor='#102030'/>"
	    "</font>"
	    "</template></templates></skin>"));
	IPtr<UView> root = owned(wizard.createView("texts", values, nullptr));
	ASSERT_NE(root, nullptr);
	// The font element wraps the editor but makes no view of its own, so the editor is a direct
	// child of the template's view.
	ASSERT_EQ(root->getChildCount(), 3);
	auto* info = castTo<UTextView>(root->getChild(0));
	auto* plain = castTo<UTextView>(root->getChild(1));
	auto* notes = castTo<UTextEditorView>(root->getChild(2));
	ASSERT_TRUE(info && plain && notes);
	EXPECT_EQ(info->getStyle(), UTextView::kAlignRight | UTextView::kEditable | UTextView::kHeightFollowsText);
	EXPECT_EQ(info->getMaxWidth(), 300);
	EXPECT_EQ(nameOf(*info), u"from the value");
	EXPECT_EQ(plain->getStyle(), UTextView::kAlignLeft) << "left unless the element says otherwise";
	EXPECT_EQ(nameOf(*plain), u"Plain");
	EXPECT_EQ(notes->getStyle(), UTextEditorView::kBorder | UTextEditorView::kWordWrap | UTextEditorView::kSyncOnFocus);
	EXPECT_EQ(notes->getValue(), values->getValue("notes"));
	EXPECT_EQ(notes->getFont().getSize(), 17.f) << "the enclosing font";
}

} // namespace Quillmark::WindowTesting
