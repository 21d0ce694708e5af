#pragma once
// The small popup with one button per tool that the tool controller opens at the mouse, typically
// while the right button is held: it follows the held button through the mouse window's redirect,
// highlights the button under the mouse and, when it goes, commits the highlighted one (or its
// first control's) so that the controller selects that tool. A release within 49 milliseconds of
// opening (the release of the press that opened it) leaves it open. It owns itself and is released
// when it closes; a copy answers null.

#include "gui/edit/GToolController.h"
#include "gui/window/GuardedPtr.h"
#include "gui/window/ICloseWindowNotification.h"
#include "gui/window/UPopupWindow.h"
#include "ui/context/ViewListeners.h"

#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

class GToolPopup : public UPopupWindow, public ICloseWindowNotification, public UI::ViewAdapter<UI::IViewListener>
{
public:
	SW_OBJECT_CLASS(GToolPopup, UPopupWindow)

	static constexpr uint32 kPopupStyle = 0x10200;
	// A release at least this long after opening closes a tracking popup.
	static constexpr uint32 kCloseDelay = 50;
	static constexpr int32 kDefaultButtonSide = 25;

	// A popup of the template when a name is given, else of the controller's tools. True.
	static bool open(GToolController* controller, bool tracking, UView* sourceView, const char8* templateName);
	// Closes the open tool popup; false when there was none.
	static bool closeOpenPopup();

	// Not counted: the controller is reached through its weak guard.
	GToolPopup(GToolController* controller, bool tracking);
	GToolPopup(GToolController* controller, const char8* templateName, bool tracking, UView* sourceView);
	GToolPopup(const GToolPopup&) = delete;
	~GToolPopup() override;
	// A copy would share the controller, the mouse window and the source view.
	CmObject* clone() const override { return nullptr; }

	// A button's value turning on posts "Select Tool" with its index to the controller.
	using UPopupWindow::update;
	void update(CmObject* sender, int32 message) override;
	// The release: the window hands it to its view as onMouseUp.
	bool onMouseUp(const Point& where) override;
	int32 mouseMoved(UI::MouseEvent& event) override;
	int32 mouseEntered(UI::MouseEvent& event) override;
	int32 mouseExited(UI::MouseEvent& event) override;
	// The mouse window closed.
	void windowClosed(FUnknown* window) override;
	void viewRemoved(const UI::ViewEvent& event) override;

	Binding::Value* getHotValue() const { return hot; }
	bool isTracking() const { return tracking; }

private:
	GuardedPtr<GToolController> controller;
	GuardedPtr<UWindow> mouseWindow;
	bool tracking;
	uint32 openTime;
	IPtr<Binding::Value> hot;
	IPtr<UView> sourceView;
	// The button values whose listener the popup is.
	std::vector<IPtr<Binding::Value>> listened;

	FUnknown* listenerFace() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
	void startTracking();
	void endTracking();
	void highlight(const Point& where);
	void clearHot();
	void commitChoice();
	void postSelectTool(int32 index);
	void forgetSourceView();
};

} // namespace Quillmark
