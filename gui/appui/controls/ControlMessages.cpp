/*
 * Carries a control's press or context menu to whoever answers for its bound value. A receiver
 * found on the value's listener, or on the value, is asked directly; the older route sends a
 * "Control Mouse Down" message to the listener and then tries controllers, an open popup and a
 * template popup in turn, stopping at the first that responds. Handlers may release the objects
 * involved, so counted pointers hold them across the calls.
 */
#include "gui/appui/controls/ControlMessages.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/values/Value.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/MessageImpl.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/IReceiver.h"
#include "gui/appui/core/Params.h"
#include "gui/appui/popups/PopupAnchor.h"
#include "gui/controls/PopupTemplate.h"
#include "gui/controls/UControl.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/ValueProxy.h"
#include "gui/window/UPopupWindow.h"
#include "gui/window/UWindow.h"

#include <string>

namespace Quillmark::AppUI::Controls {

namespace ControlMessagesDetail {

// The reference that queryInterface hands out is taken over by owned, not counted again. A null
// object, a failed query and a null result all give an empty pointer.
template <class Face, class Object>
IPtr<Face> query(Object* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(Face::iid, &face) != ResultOk || !face)
		return {};
	return owned(static_cast<Face*>(face));
}

UControl* controlOf(IConnect& connect)
{
	UView* view = connect.getView();
	return view && view->isTypeOf("UControl") ? static_cast<UControl*>(view) : nullptr;
}

// Held for the call: a receiver may let go of itself or of the control's value.
IPtr<IReceiver> heldReceiver(IConnect& connect)
{
	return IPtr<IReceiver>(findReceiver(connect));
}

bool hasCustomParams(IConnect& connect)
{
	IParams* params = connect.getCustomParams();
	return params && params->hasEntries();
}

// An object that is a CmObject gives the final answer, even when that is 0; the controller
// interface is tried only for other targets.
int32 deliver(FUnknown* target, FMessage* message)
{
	if(CmObject* object = CmObject::fromUnknown(target))
		return object->notify(message);
	if(IPtr<IController> controller = query<IController>(target))
		return controller->notify(message);
	return 0;
}

// The popup of a template for a controller, opened after the current mouse event.
void postTemplatePopup(UControl& control, UView& view)
{
	// The job keeps its own references, because the caller's reference to the new view ends before
	// the job runs.
	IPtr<UControl> heldControl(&control);
	IPtr<UView> heldView(&view);
	Model::JobPtr job = Model::makeJob([heldControl, heldView]() {
		// The control may have left its window while the job waited.
		if(!heldControl->getWindow())
			return;
		IPtr<IConnect> connect = query<IConnect>(heldControl.get());
		if(!connect)
			return;
		// The anchor is taken when the job runs, so it follows a control that moved while the job
		// waited.
		const Rect anchor = Popups::getPopupAnchor(*connect);
		const Point size = heldView->getFrameSize();
		Point where(anchor.left, anchor.bottom);
		Rect area;
		if(monitorWorkAreaAt(where, area))
			where = fitPopupAnchor(where, size, area);
		// The sums are made in 64 bits and clamped, so a popup near the coordinate limit cannot
		// wrap to a negative edge. At 10, 40 with a size of 200 by 100, the frame ends at 210,
		// 140.
		const Rect frame(where.x, where.y, saturateInt32(int64(where.x) + size.x), saturateInt32(int64(where.y) + size.y));
		IPtr<UPopupWindow> popup = owned(new UPopupWindow(frame, 0, nullptr));
		popup->setStyle(UWindow::kStyleCloseOnEscape, true);
		popup->setCanBecomeKey(true);
		popup->addView(heldView);
		popup->open();
		popup->openPopup();
	});
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(job);
}

} // namespace ControlMessagesDetail

using namespace ControlMessagesDetail;

IReceiver* findReceiver(IConnect& connect)
{
	// The value's listener takes precedence, and the value itself is asked only when the listener
	// offers no receiver. A control without a value has none.
	UControl* control = controlOf(connect);
	Binding::Value* value = control ? control->getValue() : nullptr;
	if(!value)
		return nullptr;
	IPtr<IReceiver> receiver = query<IReceiver>(value->getListener());
	if(!receiver)
		receiver = query<IReceiver>(value);
	// Borrowed: the listener or the value keeps it.
	return receiver.get();
}

// Returns -1 when the control has no custom params, 0 when nobody receives, and otherwise the
// receiver's own answer. Callers here count only 1 as handled.
int32 offerPress(IConnect& connect)
{
	if(!hasCustomParams(connect))
		return -1;
	IPtr<IReceiver> receiver = heldReceiver(connect);
	if(!receiver)
		return 0;
	MessageImpl message(connect);
	return receiver->controlPressed(message);
}

int32 offerContextMenu(IConnect& connect, UMenu* menu)
{
	IPtr<IReceiver> receiver = heldReceiver(connect);
	if(!receiver)
		return 0;
	MessageImpl message(connect);
	return receiver->contextMenu(message, menu);
}

bool pressHandledByReceiver(IConnect& connect, bool optionOnly)
{
	if(!findReceiver(connect))
		return false;
	// Checked before the offer, so the receiver hears nothing of a press without the option key.
	if(optionOnly && !isOptionKeyOnly())
		return false;
	return offerPress(connect) == 1;
}

bool sendControlMouseDown(UControl* control, FUnknown* target, const char8* attribute, const char8* text)
{
	if(!target || !control)
		return false;
	// The target may close the control's window, or go itself, while it handles the message.
	IPtr<FUnknown> heldTarget(target);
	IPtr<UControl> heldControl(control);
	IPtr<FMessage> message = owned(new FMessage("Control Mouse Down"));
	Binding::Value* value = control->getValue();
	message->setInt("Tag", value ? value->getTag() : 0);
	message->setObject("Value", value, 2);
	message->setObject("Control", control, 2);
	// The attribute is added only when it has a name; a null text is then sent as an empty string.
	if(attribute && *attribute)
		message->setString8(attribute, text ? text : "");
	return deliver(target, message) != 0;
}

// Works from the most specific handler to the most general and returns true at the first that
// takes the press. Without custom params only the receiver-free message to the value's listener
// remains, and its answer is final.
bool sendControlCustomActionDEPRECATED(IConnect& connect)
{
	if(hasCustomParams(connect) && findReceiver(connect) && offerPress(connect) == 1)
		return true;
	UControl* control = controlOf(connect);
	if(!control)
		return false;
	IPtr<UControl> heldControl(control);
	Core::ReferencePtr<IParams> params(connect.getCustomParams());
	Binding::Value* value = control->getValue();
	IPtr<FUnknown> target(value ? value->getListener() : nullptr);
	if(!params || !params->hasEntries())
		return sendControlMouseDown(control, target.get(), nullptr, nullptr);

	const std::string data(params->getText(0));
	// A proxy without a listener of its own borrows the listener of the value it stands for.
	if(!target && value && value->isTypeOf("Binding::ValueProxy"))
		if(Binding::Value* stands = static_cast<Binding::ValueProxy*>(value)->getTarget())
			target = stands->getListener();
	if(sendControlMouseDown(control, target.get(), "CustomDataID", data.c_str()))
		return true;

	// The target itself is preferred as controller, then the window's focus controller, then the
	// window's own.
	IPtr<IController> controller = query<IController>(target.get());
	UWindow* window = control->getWindow();
	if(!controller && window)
		controller = window->getFocusController();
	if(!controller && window)
		controller = window->getController();
	if(!controller)
		return false;

	// The text before the last slash names a child object and the rest the item in it: "a/b/c"
	// looks up "a/b" and keeps "c". If no controller is found there, the first controller and the
	// whole text stay in use.
	std::string name = data;
	if(const size_t slash = data.rfind('/'); slash != std::string::npos)
		if(IPtr<IController> named = query<IController>(controller->getObject(data.substr(0, slash).c_str())))
		{
			controller = named;
			name = data.substr(slash + 1);
		}

	// The node carries the whole text, even when the slash has already selected a child
	// controller.
	FViewNode node;
	node.setName(data.c_str());
	// Only asked whether it makes a view; the view it makes is not used.
	if(IPtr<UView> made = owned(controller->createView(&node, nullptr)))
		return true;
	if(sendControlMouseDown(control, controller.get(), "CustomDataID", name.c_str()))
		return true;

	UDesktop* desktop = UDesktop::getInstance();
	PopupTemplateWindowForControllerFilter filter(controller.get());
	// A popup already open for this controller counts as handled, so a repeated press does not
	// open a second one.
	if(desktop && desktop->findWindow(filter))
		return true;
	UIWizard* wizard = UIWizard::getActiveWizard();
	IPtr<UView> view = wizard ? owned(wizard->createView(name.c_str(), controller.get(), nullptr)) : IPtr<UView>();
	if(!view)
		return false;
	postTemplatePopup(*control, *view);
	// The answer is given once the popup is handed over, before it opens.
	return true;
}

// Accepts a popup window that belongs to the controller either directly or through its content
// view. The type test comes first because the cast below relies on it.
bool PopupTemplateWindowForControllerFilter::matches(CmObject* object)
{
	if(!object || !controller || !object->isTypeOf("UPopupWindow"))
		return false;
	auto* window = static_cast<UPopupWindow*>(object);
	if(window->getController() == controller)
		return true;
	UBaseView* content = window->getContentBaseView();
	return content && content->getController() == controller;
}

} // namespace Quillmark::AppUI::Controls
