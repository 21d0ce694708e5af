#pragma once
// A modal dialog around one content view with the standard OK, Cancel and Help buttons and a
// confirmed-or-cancelled result. OK and Cancel reach the dialog as edits of their values, whose
// listener the dialog is; the controller may keep the dialog open by answering -1.

#include "gui/dialogs/UModalDialog.h"
#include "gui/view/UViewLayouter.h"

#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

class UStandardDialog : public UModalDialog
{
public:
	SW_OBJECT_CLASS(UStandardDialog, UModalDialog)

	// Takes the content view (it becomes the dialog's child); a null title takes the content
	// view's name.
	UStandardDialog(UView* content, uint32 style, bool hasCancel, const char16* title, const char8* helpId,
	                IController* controller);
	~UStandardDialog() override;

	// Runs the content as a dialog: true unless it has a Cancel button and was cancelled; false
	// also when the dialog could not be shown.
	static bool run(UView* content, uint32 style, bool hasCancel, const char16* title, IController* controller);

	CmObject* clone() const override;

	bool isCancelled() const { return cancelled; }
	bool hasCancelButton() const { return withCancel; }

	// Edits of the OK (tag 1) and Cancel (tag -1) values.
	void update(CmObject* changed, int32 message) override;
	// "modal ok" and "modal cancel" set the result without closing.
	int32 notify(FMessage* message) override;
	bool attached(UView* parent) override;

	// Becomes the listener of a value it does not own; the destructor clears it again.
	void listenTo(Binding::Value* value, int32 tag);

protected:
	// A dialog taller than the work area keeps its buttons: its lists (the scroll views among the
	// content's views) give up the room the dialog has not, the tallest first, each down to
	// kMinimumListHeight, and scroll; the views below them move up.
	bool fitContentInto(const Point& room) override;
	static constexpr int32 kMinimumListHeight = 40;

private:
	UView* content = nullptr; // the dialog's child
	bool cancelled = true;
	bool withCancel = false;
	// The values whose listener the dialog made itself; they may outlive it.
	std::vector<IPtr<Binding::Value>> listenedValues;
};

// The row of standard buttons at the bottom of a dialog.
class DialogButtonContainer : public UView
{
public:
	SW_OBJECT_CLASS(DialogButtonContainer, UView)

	explicit DialogButtonContainer(UView* dialog);

	CmObject* clone() const override { return nullptr; }
	using UView::insertView;
	// Lays the row out again; it keeps its width. Resizing the row moves the buttons by their
	// attach flags.
	bool insertView(int32 index, UView* child) override;

private:
	UViewLayouter layouter;
};

} // namespace Quillmark
