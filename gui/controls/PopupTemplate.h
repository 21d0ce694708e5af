#pragma once
// Popup templates: a control that carries the name of a skin template opens it, for a
// controller, at the control: as a modal dialog when the opening made a controller of its own
// and the template is a dialog, else as a popup window. The template name, the controller and
// the class of a controller to make for each opening are attributes of the control that its
// copies do not take over.

#include "base/FUnknown.h"
#include "base/Point.h"
#include "base/Rect.h"

namespace Quillmark {

class IController;
class UControl;
class UView;
class UWindow;

// A non-empty name sets "popupTemplateName", with a controller "popupTemplateController" (the
// control holds a reference) and with a non-empty class name "popupTemplateCreateController".
// A null or empty name removes all three.
void setPopupTemplateAttributes(UControl* control, const char8* templateName, IController* controller,
                                const char8* createControllerName);
// Null without one.
const char8* getPopupTemplateName(const UControl* control);

// What an opening has settled before its window is built.
struct PopupTemplateOpening
{
	// The template's views, built for the controller.
	IPtr<UView> content;
	IPtr<IController> controller;
	// The controller was made for this opening (it then goes with the window).
	bool ownController = false;
	// The window the popup belongs to (the control's).
	UWindow* parentWindow = nullptr;
	// Where the content's top-left goes, in screen coordinates.
	Point anchor;
	// The template's window places itself: the anchor is not fitted to the monitor.
	bool keepsPosition = false;
	// Opens as a modal dialog (with a Cancel button when cancelTag is -1), else as a popup.
	bool asDialog = false;
	int32 cancelTag = -2;
};

// Settles an opening: the control's value is enabled and it names a template, a controller is
// found (made when the control names a class, else its own or its value's listener), the control
// lies in a window, the template gives views, and the anchor is the control's top-left on the
// screen, moved onto the work area of its monitor. False at the first of these that fails.
bool preparePopupTemplate(UControl* control, PopupTemplateOpening& opening);

// True when a window was opened.
bool openPopupTemplate(UControl* control);

// The work area of the first monitor that holds the screen point; the desktop's bounds when no
// monitor does or its area cannot be had. False without a desktop.
bool monitorWorkAreaAt(const Point& point, Rect& area);

// Fits a popup of the size at the anchor into the area: inside it with 8 units to spare on
// every side when it fits so; otherwise held inside the area itself, its left and top edges
// winning when the popup is wider or taller than the area.
Point fitPopupAnchor(const Point& anchor, const Point& size, const Rect& area);

} // namespace Quillmark
