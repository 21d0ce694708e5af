#pragma once
// The window of everything transient: tips, menus, pickers, number inputs, template popups and
// short messages. A popup closes itself by rules chosen with bits of the window flags: when it
// loses activation, on a click outside or inside, on mouse-up, when the mouse leaves it, or
// after a delay. A popup opened from another popup suspends its parent's rule until it closes.

#include "gui/window/UWindow.h"

namespace Quillmark {

class IController;

class UPopupWindow : public UWindow
{
public:
	SW_OBJECT_CLASS(UPopupWindow, UWindow)
	SW_CLASS_RECORD

	// The popup's rules, in the window flags above the window's own bits.
	enum PopupFlags : uint32
	{
		// Losing activation closes the popup (deferred).
		kCloseOnDeactivate = 0x8000,
		// The idle check closes the popup once the auto-close delay has passed.
		kAutoCloseArmed = 0x10000,
		// A mouse-down outside deactivates it.
		kCloseOnOutsideClick = 0x20000,
		// Any other mouse-down closes it (deferred).
		kCloseOnClick = 0x40000,
		// The idle check keeps it while it is the desktop's mouse view.
		kKeepWhileUnderMouse = 0x80000,
		// Placing it does not keep it on screen.
		kAllowOffScreen = 0x100000,
		// Leaving arms a 500 ms close, coming back disarms it.
		kCloseOnMouseLeave = 0x200000,
		// Opens as the child of the topmost popup, suspending that one's deactivation rule.
		kChildPopup = 0x400000,
		// Mouse-up closes it (deferred).
		kCloseOnMouseUp = 0x800000
	};

	static constexpr int32 kHoverCloseDelay = 500;

	UPopupWindow();
	// Can become neither main nor key window; drawn on the scheme's panel background.
	UPopupWindow(const Rect& rect, uint32 style, const char16* title);
	~UPopupWindow() override;

	// A copy keeps the rules and the delay but starts disarmed and without parent popup: the
	// original's timer and parent belong to the original.
	CmObject* clone() const override;
	// Changes of what the popup watches go on to a controller that is an object.
	void update(CmObject* changed, int32 message) override;

	int32 getWindowType() const override { return kPopupWindow; }
	GTK::Color getBackgroundColor() const override;

	void onActivate(bool active) override;
	bool open() override;
	int32 mouseDown(UI::MouseEvent& event) override;
	int32 mouseUp(UI::MouseEvent& event) override;
	int32 mouseMoved(UI::MouseEvent& event) override;
	int32 mouseEntered(UI::MouseEvent& event) override;
	int32 mouseExited(UI::MouseEvent& event) override;
	bool onKeyDown(const UKeyCode& key) override;
	// The desktop's idle pass: closes the popup once an armed delay has passed.
	void onIdle() override;
	bool canClose() override { return true; }
	void doClose() override;
	// The popup's deactivation rule rests while the platform menu is open.
	int32 popupMenu(UI::Platform::IPopupMenu* menu, const Geometry::Rect& rect, int32 defaultTag) override;
	// Placing an off-screen popup leaves it where it is put.
	bool shouldKeepOnScreen() const override { return !hasWindowFlag(kAllowOffScreen); }

	// Closes on deactivation and on Esc, and opens unless visible; true.
	bool openPopup();
	// The same, run modally by the desktop; a refused run closes the popup. True.
	bool runPopup();
	// At or below 0 disarms; above 0 arms the close for that many milliseconds from now.
	void setAutoCloseDelay(int32 milliseconds);
	// An armed delay starts again now.
	void restartAutoCloseTimer();
	int32 getAutoCloseDelay() const { return autoCloseDelay; }
	bool wasLastDownInside() const { return lastDownInside; }
	UPopupWindow* getParentPopup() const { return parentPopup; }

	// The flag word of the popup rules (the window flags).
	bool hasPopupFlag(uint32 flag) const { return hasWindowFlag(flag); }
	void setPopupFlag(uint32 flag, bool on) { setWindowFlag(flag, on); }

	// A popup of the named skin template at the position (left of it when it does not fit to
	// the right), with the controller; a style of 0 takes the template's window style. False,
	// creating nothing, without controller, name or template view.
	static bool runPopupTemplate(const char8* templateName, IController* controller, const Point& position,
	                             uint32 style, const char8* windowType);
	// A short message centred on the monitor under the mouse, replacing any other message
	// popup. With a duration above 0 it does not take activation and closes on its own after
	// that many milliseconds. Borrowed: the popup holds itself while it is open.
	static UPopupWindow* popupMessage(const char16* text, int32 durationMs);
	static void setMessageColors(const GTK::Color& text, const GTK::Color& back);

	// The process-wide message colours are set.
	static bool hasMessageColors();

private:
	class PopupMenuCloseListener;

	// Milliseconds of the process clock.
	static int32 now();
	void armAutoClose(int32 milliseconds);
	void disarmAutoClose();
	// The idle check's test, in wrapping 32-bit milliseconds.
	bool autoCloseDue(int32 at) const;
	void setParentPopup(UPopupWindow* popup);

	int32 autoCloseDelay = 0;
	int32 autoCloseStart = 0;
	bool lastDownInside = false;
	// Retained.
	UPopupWindow* parentPopup = nullptr;
};

} // namespace Quillmark
