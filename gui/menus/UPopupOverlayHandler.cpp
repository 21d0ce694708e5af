/*
 * Carries an overlay from request to close. prepareOverlay stores a shared record and posts
 * "OpenOverlay"; on delivery openOverlay places and opens the popup, whose close callback ends in
 * overlayClosed. The callback holds its own record, so a close that comes after a newer overlay
 * was prepared does not clear that one. The popup hooks the keyboard from its construction to its
 * close and can send size requests back to the handler as posted messages.
 */
#include "gui/menus/UPopupOverlayHandler.h"

#include "base/CmRect.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/Saturate.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/menus/PopupPlacement.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UViewCore.h"

namespace Quillmark {

std::atomic<UPopupOverlayHandler*> UPopupOverlayHandler::pointer{nullptr};

namespace PopupOverlayDetail {

// The sum is formed in 64 bits, so two large coordinates cannot overflow. -5 and 0 give -2, not
// -3.
int32 centreOf(int32 low, int32 high)
{
	// Toward zero, as integer division rounds.
	return saturateInt32((int64(low) + high) / 2);
}

// The client area of a view in screen coordinates.
Rect screenClientRect(UView& view)
{
	Point origin(0, 0);
	view.localToScreen(origin);
	// Only the size of the client rectangle counts here; the position comes from the converted
	// origin.
	const Rect& client = view.getClientRect();
	return Rect(origin.x, origin.y, saturateInt32(int64(origin.x) + client.getWidth()),
	            saturateInt32(int64(origin.y) + client.getHeight()));
}

} // namespace PopupOverlayDetail

using namespace PopupOverlayDetail;

// ---- the handler ----

UPopupOverlayHandler* UPopupOverlayHandler::instance()
{
	return Singleton::instance(pointer, true);
}

UPopupOverlayHandler::UPopupOverlayHandler() = default;

UPopupOverlayHandler::~UPopupOverlayHandler()
{
	// Posted messages name this object as their receiver, so those still queued must go before it
	// does.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(this);
}

UPopupOverlayOptionPopup* UPopupOverlayHandler::getPopup() const
{
	return current ? current->popup.get() : nullptr;
}

UView* UPopupOverlayHandler::getGadget() const
{
	return current ? current->gadget.get() : nullptr;
}

UView* UPopupOverlayHandler::getOverlayView() const
{
	return current ? current->view.get() : nullptr;
}

const UColor& UPopupOverlayHandler::getColor() const
{
	// The result is a reference, so the fallback colour has to outlive the call.
	static const UColor none;
	return current ? current->color : none;
}

int32 UPopupOverlayHandler::notify(FMessage* message)
{
	if(!message)
		return 1;
	IPtr<UPopupOverlayHandler> keep(this);
	if(message->nameEquals("OpenOverlay"))
		openOverlay();
	else if(message->nameEquals("ResizePopup"))
		if(auto* rect = objectCast<CmRect>(message->getObject("Rect")))
		{
			// resizePopup rewrites its argument; the copy keeps the message's own rectangle as it
			// was posted.
			Rect wanted = *rect;
			resizePopup(wanted);
		}
	return 1;
}

void UPopupOverlayHandler::prepareOverlay(UView* gadget, UWindow* window, UView* overlayView, const UColor& color)
{
	IPtr<UPopupOverlayHandler> keep(this);
	// One overlay at a time: the open one goes first; its close releases only its own things.
	if(current)
		if(UPopupOverlayOptionPopup* open = current->popup.get())
		{
			IPtr<UPopupOverlayOptionPopup> closing(open);
			// Cleared before the close is requested, so overlayClosed finds that its record is no
			// longer current, whether it runs during requestClose or after the new record is in
			// place. The local reference keeps the popup alive meanwhile.
			current.reset();
			if(!closing->hasWindowFlag(UWindow::kClosing))
				closing->requestClose();
		}
	auto overlay = std::make_shared<Overlay>();
	overlay->gadget = gadget;
	overlay->window = window;
	overlay->view = overlayView;
	overlay->color = color;
	current = overlay;
	// The message does not say which overlay it is for: openOverlay takes the record current at
	// delivery. After two requests in a row the first message opens the newer overlay, and the
	// second finds its popup already there.
	if(FMessenger* messenger = FMessenger::instance())
		messenger->postMessage(this, new FMessage("OpenOverlay"), false, 0);
}

void UPopupOverlayHandler::openOverlay()
{
	// A handler emptied meanwhile, or one whose overlay is open already, has nothing to open.
	std::shared_ptr<Overlay> overlay = current;
	if(!overlay || !overlay->window || !overlay->view || overlay->popup.get())
		return;
	if(auto* parent = objectCast<UPopupWindow>(overlay->window.get()))
		if(parent->hasPopupFlag(UPopupWindow::kCloseOnDeactivate))
		{
			// The opening overlay takes the activation; its parent stays open meanwhile.
			parent->setPopupFlag(UPopupWindow::kCloseOnDeactivate, false);
			// Recorded only if the flag was on, so that the close does not switch it on for a
			// parent that never had it.
			overlay->parentPopup = parent;
		}
	// Only the size of this frame matters; placePopup replaces the position.
	Rect rect = overlay->view->getFrameRect();
	placePopup(rect);
	IPtr<UPopupOverlayOptionPopup> popup = owned(new UPopupOverlayOptionPopup(rect, overlay->view));
	// The record watches the popup without owning it. That is how a second "OpenOverlay" and a
	// late "ResizePopup" can tell whether a popup exists.
	overlay->popup = popup.get();
	popup->setPopupFlag(UPopupWindow::kCloseOnDeactivate, true);
	popup->setWindowFlag(UPopupWindow::kCloseOnOutsideClick, true);
	popup->setCanBecomeKey(true);
	popup->setStyle(UWindow::kStyleCloseOnEnter | UWindow::kStyleCloseOnEscape, true);
	popup->setRenderScaleFactor(overlay->window->getRenderScaleFactor());
	IPtr<UPopupOverlayHandler> self(this);
	// The captured references keep the handler and this record alive until the close, even when
	// current has moved on to another overlay.
	addWindowCloseCallback(popup, [self, overlay]() { self->overlayClosed(overlay); });
	popup->openPopup();
}

void UPopupOverlayHandler::overlayClosed(const std::shared_ptr<Overlay>& overlay)
{
	IPtr<UPopupOverlayHandler> keep(this);
	// The focus goes back only to a window that is still on screen; it may have been closed while
	// the overlay was up.
	if(overlay->window && overlay->window->isVisible() && overlay->window->isOpen())
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->chaseFocus(overlay->window);
	if(UPopupWindow* parent = overlay->parentPopup.get())
		if(parent->isOpen() && !parent->hasWindowFlag(UWindow::kClosing))
			parent->setPopupFlag(UPopupWindow::kCloseOnDeactivate, true);
	// Compares the records, not the gadgets, since the same gadget may already have asked for its
	// next overlay.
	const bool stillCurrent = current == overlay;
	// A newer overlay of the same gadget keeps the gadget's marker.
	if(overlay->gadget && (stillCurrent || !current || current->gadget != overlay->gadget))
		overlay->gadget->remove(kMouseInitiated);
	if(stillCurrent)
		current.reset();
}

void UPopupOverlayHandler::resizePopup(Rect& rect)
{
	UPopupOverlayOptionPopup* popup = getPopup();
	// A popup that closed meanwhile is not resized.
	if(!popup || !popup->isOpen() || popup->hasWindowFlag(UWindow::kClosing))
		return;
	auto* base = objectCast<UBaseView>(popup->getChildCount() > 0 ? popup->getChild(0) : nullptr);
	if(!base)
		return;
	IPtr<UPopupOverlayOptionPopup> keep(popup);
	int32 limits[4] = {0, 0, 0, 0};
	base->getSizeLimits(limits);
	// A negative maximum means no limit. With a maximum of 300, a rectangle from top 100 to bottom
	// 500 is cut to bottom 400.
	const int32 maximum = limits[3];
	if(maximum >= 0 && int64(rect.bottom) - rect.top > maximum)
		rect.bottom = saturateInt32(int64(rect.top) + maximum);
	// Comes after the cut, because the centred and the above-the-gadget positions depend on the
	// height.
	placePopup(rect);
	// Through the window's own frame operations: the frame request would post this again.
	popup->setPosition(Point(rect.left, rect.top));
	popup->setSize(Point(rect.getWidth(), rect.getHeight()));
}

void UPopupOverlayHandler::placePopup(Rect& rect)
{
	if(!current || !current->window)
		return;
	const Rect windowArea = screenClientRect(*current->window);
	const int64 width = int64(rect.right) - rect.left;
	const int64 height = int64(rect.bottom) - rect.top;
	// Centres in 64 bits: an overlay 200 wide in a window area from 0 to 1000 gets left 400. This
	// stands unless the gadget carries the mouse mark.
	int64 left = int64(windowArea.left) + (int64(windowArea.right) - windowArea.left - width) / 2;
	int64 top = int64(windowArea.top) + (int64(windowArea.bottom) - windowArea.top - height) / 2;
	UView* gadget = current->gadget.get();
	if(gadget && gadget->find(kMouseInitiated))
	{
		const Rect gadgetArea = screenClientRect(*gadget);
		// The overlay extends towards the middle of the window. In an area from 0 to 1000, a
		// gadget from 700 to 800 has its centre at 750, right of 500, so the right edges are
		// aligned and an overlay 200 wide starts at 600. Otherwise the left edges are aligned.
		if(centreOf(gadgetArea.left, gadgetArea.right) > centreOf(windowArea.left, windowArea.right))
			left = int64(gadgetArea.right) - width;
		else
			left = gadgetArea.left;
		// A gadget in the upper half, or exactly at the middle, gets the overlay below it. In the
		// lower half it goes above: gadget top 500 and overlay height 100 give top 500 - 6 - 100 =
		// 394.
		if(centreOf(gadgetArea.top, gadgetArea.bottom) <= centreOf(windowArea.top, windowArea.bottom))
			top = int64(gadgetArea.bottom) + kGadgetGap;
		else
			top = int64(gadgetArea.top) - kGadgetGap - height;
	}
	rect = Rect(saturateInt32(left), saturateInt32(top), saturateInt32(left + width), saturateInt32(top + height));
	PopupPlacement::keepOnMonitor(rect, Point(rect.left, rect.top), kScreenMargin);
}

// ---- the overlay's popup ----

UPopupOverlayOptionPopup::UPopupOverlayOptionPopup(const Rect& rect, UView* content)
: UPopupWindow(rect, kOverlayStyle, nullptr)
{
	// The hook is on before the popup opens, so the destructor must also take it off for a popup
	// that never got as far as doClose.
	UController::instance().addKeyboardHook(this);
	hooked = true;
	if(content)
	{
		addView(IPtr<UView>(content));
		content->setAttachFlags(kAttachMask);
	}
	sizeToFit(0, 0);
}

UPopupOverlayOptionPopup::~UPopupOverlayOptionPopup()
{
	removeHook();
}

tresult UPopupOverlayOptionPopup::queryInterface(const FUID& iid, void** object)
{
	SW_QUERY_INTERFACE(iid, object, IKeyboardHook)
	return UPopupWindow::queryInterface(iid, object);
}

void UPopupOverlayOptionPopup::removeHook()
{
	// Both doClose and the destructor come here; the flag lets the hook be removed only once.
	if(!hooked)
		return;
	hooked = false;
	UController::instance().removeKeyboardHook(this);
}

void UPopupOverlayOptionPopup::doClose()
{
	// Closing may drop the last outside reference while this method still runs.
	IPtr<UPopupOverlayOptionPopup> keep(this);
	removeHook();
	UPopupWindow::doClose();
}

int32 UPopupOverlayOptionPopup::checkSizeRequest(Geometry::Rect& rect, bool invalidate)
{
	// With the flag set, the frame does not change during this call: the request is answered as
	// handled, and resizePopup applies the limit and the placement when the message arrives.
	if(!hasFlag(kNoAutosize))
		return UPopupWindow::checkSizeRequest(rect, invalidate);
	if(UPopupOverlayHandler* handler = UPopupOverlayHandler::instance())
		if(FMessenger* messenger = FMessenger::instance())
		{
			auto* message = new FMessage("ResizePopup");
			message->setObject("Rect", new CmRect(truncatedRect(rect)), 1);
			messenger->postMessage(handler, message, false, 0);
		}
	return kHandled;
}

bool UPopupOverlayOptionPopup::onKeyDown(const UKeyCode& key)
{
	IPtr<UPopupOverlayOptionPopup> keep(this);
	UDesktop* desktop = UDesktop::getInstance();
	switch(key.virtualKey)
	{
	case UKeyCode::kTab:
		if(desktop)
			desktop->moveFocus((key.modifiers & UKeyCode::kShift) == 0, false);
		invalid();
		break;
	case UKeyCode::kReturn:
	case UKeyCode::kEscape:
	case UKeyCode::kEnter:
		if(!hasWindowFlag(kClosing))
			requestClose();
		break;
	case UKeyCode::kSpace:
	{
		// Space acts as a mouse press in the middle of the focused control: a client area of 80 by
		// 20 is pressed at (40, 10). Without a focused control, the key only redraws the popup.
		UView* focused = findDeepestFirstViewIf(
		    [](const UView* view) { return view->isTypeOf("UControl") && view->isFocusView(); });
		if(focused)
		{
			IPtr<UView> hold(focused);
			const Rect& client = focused->getClientRect();
			focused->onMouseDown(Point(client.getWidth() / 2, client.getHeight() / 2));
		}
		invalid();
		break;
	}
	case UKeyCode::kLeftArrow:
	case UKeyCode::kUpArrow:
		if(desktop)
			desktop->moveFocus(false, true);
		invalid();
		break;
	case UKeyCode::kRightArrow:
	case UKeyCode::kDownArrow:
		if(desktop)
			desktop->moveFocus(true, true);
		invalid();
		break;
	default:
		break;
	}
	return true;
}

} // namespace Quillmark
