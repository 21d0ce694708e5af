#pragma once
// The temporary slider a popup-style control opens on a press: a small popup window next to
// the control holding one slider bound to the control's value. The pointer jumps onto the
// slider's handle and hides, the drag goes on in the popup until the button is released, then
// the popup closes and the pointer returns. The skin templates "PopupSliderVertical" and
// "PopupSliderHorizontal" give the content (their view "popupSlider" is the slider); without
// one the scheme's plain slider serves.

#include "gui/skin/IController.h"
#include "gui/window/UPopupWindow.h"

namespace Quillmark {

class UControl;
class USlider;

class UPopupSlider : public UPopupWindow, public IController
{
public:
	SW_OBJECT_CLASS(UPopupSlider, UPopupWindow)

	// Style bit of a vertical popup.
	static constexpr int32 kVertical = 0x1;
	// Kept free on every side of the monitor's work area.
	static constexpr int32 kWorkAreaInset = 4;

	// Shows the popup at the screen anchor for the value, runs the drag and closes the popup;
	// returns once the button is up. A second popup slider closes an open one first. The
	// control may be null.
	static void open(UControl* control, const Point& anchor, Binding::Value* value, int32 style);

	UPopupSlider(Binding::Value* value, int32 style);
	// Gives the pointer back its place from before the popup moved it.
	~UPopupSlider() override;

	// A copy would drive the original's slider: popups are not copied.
	CmObject* clone() const override { return nullptr; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UPopupWindow::addRef(); }
	uint32 release() override { return UPopupWindow::release(); }

	// A value of tag 1 (a template's close or done value) closes the popup.
	using UPopupWindow::update;
	void update(CmObject* changed, int32 message) override;

	// IController: the popup's value for "popupSlider"; that view becomes the inner slider.
	int32 notify(FMessage* message) override { return UPopupWindow::notify(message); }
	Binding::Value* getValue(const char8* name) override;
	FUnknown* getObject(const char8* name) override { return nullptr; }
	bool setObject(FUnknown* object, const char8* name, bool owned) override { return false; }
	UView* verifyView(UView* view, FViewNode* node) override;

	USlider* getInnerSlider() const { return inner; }
	Binding::Value* getEditedValue() const { return value.get(); }
	const Point& getSavedMousePosition() const { return savedMouse; }

	// Ends the popup once, whoever asks first.
	void closePopup();

private:
	// Saves the pointer and puts it on the inner slider's handle (the popup is placed).
	void placePointer(bool vertical);

	// A child view of the window.
	USlider* inner = nullptr;
	IPtr<Binding::Value> value;
	Point savedMouse;
	// Only a pointer the popup moved goes back.
	bool mouseSaved = false;
	bool closed = false;
};

} // namespace Quillmark
