#pragma once
// The window of a colour picker: a popup that closes when it loses activation or on a click
// outside, holds its controller, and turns Return and Enter into an accept, Backspace and Esc
// into a cancel. It captures the mouse while it lives.

#include "gui/window/UPopupWindow.h"

namespace Quillmark::AppUI::Colors::Pickers {

class ViewController;

class PopupWindow : public UPopupWindow
{
public:
	SW_OBJECT_CLASS(PopupWindow, UPopupWindow)

	explicit PopupWindow(IPtr<ViewController> controller);
	~PopupWindow() override;

	// A copy would share the controller, whose window stays this one: none is made.
	CmObject* clone() const override { return nullptr; }
	bool onKeyDown(const UKeyCode& key) override;
	int32 notify(FMessage* message) override;
	void doClose() override;

	// False without controller.
	bool isAccepted() const;
	// Opaque black without controller.
	GTK::Color getColor() const;
	ViewController* getPickerController() const { return controller.get(); }

private:
	void releaseMouse();

	IPtr<ViewController> controller;
	bool capturing = false;
};

} // namespace Quillmark::AppUI::Colors::Pickers
