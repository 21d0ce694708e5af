#pragma once
// The about box: a borderless window showing a picture (or, without one, the application's
// name), labels the application places on it and a status line. Mode 1 is the start-up splash,
// shown at once without a loop while the skin loads; mode 0 is the modal box a click closes.

#include "gui/dialogs/UModalDialog.h"

namespace Quillmark {

class UBitmap;
class UFont;
class ULabel;

class UAboutDialog : public UModalDialog
{
public:
	SW_OBJECT_CLASS(UAboutDialog, UModalDialog)

	enum Mode : int32
	{
		kModal = 0,
		kSplash = 1
	};

	// A content view (may be null: the application's name on 400 x 200 with a status line);
	// the background is white with alpha 0.
	UAboutDialog(int32 mode, const char16* title, bool frame, UView* content);
	// The picture of a bitmap resource; without it as with no content view.
	UAboutDialog(int32 mode, const char16* title, bool frame, const char8* bitmapName);
	// A picture (may be null: as with no content view).
	UAboutDialog(int32 mode, const char16* title, bool frame, UBitmap* bitmap);

	// Splash: opened and drawn at once. Modal: runs the loop, then gives up the reference the
	// creator handed over (the box owns itself while it is shown).
	void show();

	// Not owned; the window owns its children.
	void setStatusLabel(UView* label) { statusLabel = label; }
	UView* getStatusLabel() const;
	int32 getMode() const { return mode; }
	// Nothing without a status label, or once the label left the box.
	void setStatusText(const char16* text);

	// A fitted label (autosize 1) that the caller adds.
	static ULabel* makeLabel(const Rect& rect, const char16* text, const UFont* font, int32 alignment);
	// Over the whole view, moved in from the edges the alignment names.
	static ULabel* makeInsetLabel(UView* view, const char16* text, const UFont* font, int32 alignment,
	                              int32 horizontalInset, int32 verticalInset);
	// Shows the picture; a new size resizes and centres the box. False without a picture view.
	bool setImage(UBitmap* bitmap);
	// False when the main monitor's rectangle is not available.
	static bool centerOnMainMonitor(UWindow* window, const Rect& rect);

	// A copy starts without a status label: the original's lies in the original's tree.
	CmObject* clone() const override;
	// After the views inside had the press, a modal box closes.
	int32 mouseDown(UI::MouseEvent& event) override;
	// The modal box has no button: Return and Enter close it, as Escape and a click do.
	bool onKeyDown(const UKeyCode& key) override;

private:
	// For clones: the window fields only.
	UAboutDialog(const UAboutDialog& other, int32 copiedMode);

	int32 mode = kModal;
	UView* statusLabel = nullptr;

	void initialize(int32 newMode, bool frame, const GTK::Color& background);
	void placeContent(UView* content);
	void placePicture(UBitmap* bitmap);
};

} // namespace Quillmark
