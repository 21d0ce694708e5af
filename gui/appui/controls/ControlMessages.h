#pragma once
// How a custom control hands a press to application code instead of changing its value: to the
// receiver of its value, or, the older way, as the message "Control Mouse Down" to the value's
// listener and to a controller, and failing both as a popup built from the skin template that
// its custom data names.

#include "base/CmContainer.h"
#include "base/FUnknown.h"
#include "base/Types.h"

namespace Quillmark {

class IController;
class UControl;
class UMenu;

namespace AppUI {

class IConnect;

namespace Controls {

class IReceiver;

// The receiver of the control's value's listener, else of the value; null unless the connect
// is a control with a value. Borrowed.
IReceiver* findReceiver(IConnect& connect);
// -1 without custom params, 0 without a receiver, else the receiver's answer.
int32 offerPress(IConnect& connect);
// 0 without a receiver, else the receiver's answer.
int32 offerContextMenu(IConnect& connect, UMenu* menu);
// The receiver took the press (answered 1); with optionOnly, only while Option alone is held.
bool pressHandledByReceiver(IConnect& connect, bool optionOnly);

// "Control Mouse Down" with "Tag", "Value" and "Control", and the text attribute when a name
// is given, to the target's notify; true when it answered non-zero, false without a target.
bool sendControlMouseDown(UControl* control, FUnknown* target, const char8* attribute, const char8* text);
// The receiver, then the listener, then the controller of the custom data, then its template
// as a popup (opened from the event queue, one per controller); false when none took it.
bool sendControlCustomActionDEPRECATED(IConnect& connect);

// The popup windows of one controller: theirs, or their content's.
class PopupTemplateWindowForControllerFilter : public CmObjectFilter
{
public:
	explicit PopupTemplateWindowForControllerFilter(IController* controller) : controller(controller) {}
	bool matches(CmObject* object) override;

private:
	IController* controller;
};

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
