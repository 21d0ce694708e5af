#pragma once
// Popup overlays: a small borderless popup that shows a skin template of controls beside, or
// centred over, the window of the button that asked for it. One handler serves the program; a
// button hands it what to show, and the overlay opens when the posted "OpenOverlay" message is
// delivered. While the popup is open it takes every key (Tab moves the focus, Space presses the
// focused control, Return, Enter and Esc close it); it closes itself when it loses activation.

#include "graphics/UColor.h"
#include "gui/app/IKeyboardHook.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/UPopupWindow.h"

#include <atomic>
#include <memory>

namespace Quillmark {

class UPopupOverlayOptionPopup;

class UPopupOverlayHandler : public CmObject
{
public:
	SW_OBJECT_CLASS(UPopupOverlayHandler, CmObject)

	// Made on first use, released at the end of the process; null after that.
	static UPopupOverlayHandler* instance();

	UPopupOverlayHandler();
	~UPopupOverlayHandler() override;
	CmObject* clone() const override { return nullptr; }

	// "OpenOverlay" opens the prepared overlay; "ResizePopup" with the object "Rect" (a CmRect)
	// resizes the open one. Both arrive posted. Always 1.
	int32 notify(FMessage* message) override;

	// Takes what the next "OpenOverlay" shows: the gadget that asked, its window and the view
	// made from its template (each held) and the gadget's mask colour; posts "OpenOverlay". An
	// overlay that is open still is closed first.
	void prepareOverlay(UView* gadget, UWindow* window, UView* overlayView, const UColor& color);
	void openOverlay();
	// Limits the height to the maximum of the popup's root view, places the rectangle and applies
	// it to the open popup's frame.
	void resizePopup(Rect& rect);
	// Centred on the gadget's window, or beside the gadget when it was pressed with the mouse,
	// then kept on the monitor of its top-left corner (screen coordinates).
	void placePopup(Rect& rect);

	// The open overlay popup, null when none.
	UPopupOverlayOptionPopup* getPopup() const;
	UView* getGadget() const;
	UView* getOverlayView() const;
	const UColor& getColor() const;

	// How far the overlay stays from the gadget and from the screen's edges.
	static constexpr int32 kGadgetGap = 6;
	static constexpr int32 kScreenMargin = 6;
	// The gadget's attribute while an overlay it opened with the mouse is open.
	static constexpr const char8* kMouseInitiated = "MouseInitiated";

private:
	// One overlay from its preparation to its close; the close of a popup releases only what its
	// own opening took.
	struct Overlay
	{
		IPtr<UView> gadget;
		IPtr<UWindow> window;
		IPtr<UView> view;
		UColor color;
		GuardedPtr<UPopupOverlayOptionPopup> popup;
		IPtr<UPopupWindow> parentPopup;
	};

	void overlayClosed(const std::shared_ptr<Overlay>& overlay);

	std::shared_ptr<Overlay> current;
	static std::atomic<UPopupOverlayHandler*> pointer;
};

// The overlay's popup window; it is also the controller's keyboard hook while it is open.
class UPopupOverlayOptionPopup : public UPopupWindow, public IKeyboardHook
{
public:
	SW_OBJECT_CLASS(UPopupOverlayOptionPopup, UPopupWindow)

	static constexpr uint32 kOverlayStyle = 0x4000000;

	// Sized to the content, which it holds (a reference of its own) with all four attach bits; the
	// keyboard hook is on.
	UPopupOverlayOptionPopup(const Rect& rect, UView* content);
	~UPopupOverlayOptionPopup() override;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return UPopupWindow::addRef(); }
	uint32 release() override { return UPopupWindow::release(); }
	CmObject* clone() const override { return nullptr; }

	bool open() override { return UPopupWindow::open(); }
	// The keys of the overlay (also the keyboard hook's entry); every key answers true.
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override { return true; }
	// A closed popup takes no keys any more.
	void doClose() override;
	// While the popup's no-autosize flag is set, a new frame goes to the handler as "ResizePopup".
	int32 checkSizeRequest(Geometry::Rect& rect, bool invalidate) override;

	bool isKeyboardHook() const { return hooked; }

private:
	void removeHook();

	bool hooked = false;
};

} // namespace Quillmark
