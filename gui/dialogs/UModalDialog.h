#pragma once
// The window every modal dialog is: it runs in the desktop's modal loop, keeps one default
// button (pressed by Return and Enter), closes on Escape and on Command-period or Command-W,
// gives its buttons Command shortcuts, and sizes itself around its content and its row of
// standard buttons. runTemplate runs a dialog built from a skin template for a controller.

#include "gui/window/UWindow.h"

namespace Quillmark {

class IController;
class UControl;
class UIWizard;

// The class name a view search looks for.
struct ViewClassFilter
{
	const char8* className = nullptr;
};

// Depth-first, a child before its own children: the first descendant of the root (the root
// not included) whose class is or derives from the filter's class goes to `found`. False when
// one was found; true when none was, `found` then untouched.
bool findChildViewOfClass(UView* root, const ViewClassFilter& filter, UView*& found);

class UModalDialog : public UWindow
{
public:
	SW_OBJECT_CLASS(UModalDialog, UWindow)

	// The tags that the standard buttons give their values; a Cancel tag of kNoCancel makes no
	// Cancel button.
	static constexpr int32 kOkTag = 1;
	static constexpr int32 kCancelTag = -1;
	static constexpr int32 kNoCancel = -2;
	// Every dialog has a close button, a menu, a title and a frame, and the keyboard moves a
	// visible focus through its controls, as in every dialog of the desktop.
	static constexpr uint32 kDialogStyle = 0xF0 | kStyleFocusNavigation;

	UModalDialog();
	// Centred when realised.
	UModalDialog(const Rect& rect, uint32 style, const char16* title);
	~UModalDialog() override;

	// Runs the template as a dialog for the controller (style 0: the template's; null title:
	// the template's; null wizard: the current one; null type name: the template name). True
	// when confirmed; false without a template, without views, or when the dialog could not
	// be shown at all.
	static bool runTemplate(const char8* templateName, IController* controller, int32 style = 0,
	                        const char16* title = nullptr, UIWizard* wizard = nullptr,
	                        const char8* windowTypeName = nullptr, int32 attrDefaultVersion = 0);

	int32 getWindowType() const override { return kModalWindow; }
	// A copy starts without a default button: the original's lies in the original's tree.
	CmObject* clone() const override;

	UControl* getDefaultButton() const { return defaultButton; }
	// Return answers the default button wherever the focus is but on a push button, which is
	// the default while it has the focus (it carries the mark), as in the desktop's dialogs.
	bool takesReturnFrom(UView* focus) const override;
	// The old default loses its mark, the new one gets it (and a reference).
	void setDefaultButton(UControl* button);
	void addStandardButtons(int32 okTag, int32 cancelTag, const char8* helpId);
	// Nothing without online help (which this application has none of) or without a button row.
	void addHelpButton(const char8* helpId);
	// Into the button row, at its front; nothing without one.
	void addButton(UControl* button, uint32 attachFlags);

	// Runs the desktop's modal loop until the dialog closes; false when it could not run (no
	// platform window: nobody saw the dialog).
	bool beginModal();

	// Messages from the dialog's values go to the controller when it is an object.
	void update(CmObject* changed, int32 message) override;
	// Focus changes move the default mark.
	int32 notify(FMessage* message) override;
	bool open() override;
	GTK::Color getBackgroundColor() const override;
	bool onKeyDown(const UKeyCode& key) override;
	void sizeToFit(int32 extraWidth, int32 extraHeight) override;
	bool canClose() override { return true; }

protected:
	// Presses a button as the user would: its maximum, then back to its minimum. A button whose
	// value is disabled is not pressed (false).
	static bool pressButton(UControl* button);

private:
	UControl* defaultButton = nullptr;
	// Set once the dialog stood on the screen: a platform without windows never shows it.
	bool shown = false;

	void chooseDefaultButton();
	void assignShortcuts();
};

} // namespace Quillmark
