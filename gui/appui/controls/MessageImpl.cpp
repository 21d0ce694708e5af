/*
 * Takes a snapshot of a control for the receiver of its message and drops the view pointers as the
 * views go. The constructor fills in the data and listens to the control and its window; view
 * events lead to forget, and the destructor stops listening to whatever is left. The whole
 * control's rectangles are fixed at construction, but part rectangles are asked of the living
 * control at each call.
 */
#include "gui/appui/controls/MessageImpl.h"

#include "base/Saturate.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Params.h"
#include "gui/controls/UControl.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"

namespace Quillmark::AppUI::Controls {

namespace MessageImplDetail {

// Moved without wrapping: outside rectangles may lie near the ends of the range.
Rect moved(const Rect& rect, const Point& by)
{
	// Summed in 64 bits, then saturated: a left edge of 2147483600 moved by 100 ends at 2147483647
	// instead of wrapping to a negative number.
	return Rect(saturateInt32(int64(rect.left) + by.x), saturateInt32(int64(rect.top) + by.y),
	            saturateInt32(int64(rect.right) + by.x), saturateInt32(int64(rect.bottom) + by.y));
}

Point originOf(const UView& view, bool onScreen)
{
	Point origin(0, 0);
	onScreen ? view.localToScreen(origin) : view.localToWindow(origin);
	return origin;
}

bool names(const UView* view, const UI::ViewEvent& event)
{
	return view && view->getCore() && view->getCore()->id == event.viewId;
}

} // namespace MessageImplDetail

using namespace MessageImplDetail;

MessageImpl::MessageImpl(IConnect& connect) : id("UnknownID"), params(connect.getCustomParams())
{
	if(params && params->hasEntries())
		id = std::string(params->getText(0));
	UView* view = connect.getView();
	// A view that is no UControl leaves only the id and params filled in, so hasControl is false.
	if(!view || !view->isTypeOf("UControl"))
		return;
	control = view;
	value = static_cast<UControl*>(view)->getValue();
	control->addViewListener(this);
	window = control->getWindow();
	if(!window)
		return;
	window->addViewListener(this);
	windowRect = moved(control->getClientRect(), originOf(*control, false));
	screenRect = moved(control->getClientRect(), originOf(*control, true));
}

MessageImpl::~MessageImpl()
{
	if(control)
		control->removeViewListener(this);
	if(window)
		window->removeViewListener(this);
}

tresult MessageImpl::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IMessage::iid || iid == FUnknown::iid)
	{
		*obj = static_cast<IMessage*>(this);
		// No reference is counted, so the pointer is good only while the message itself exists.
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

void MessageImpl::forget(const UI::ViewEvent& event)
{
	if(names(control, event))
	{
		// Several events may report the same view going away. Clearing the pointer makes the later
		// ones match nothing and keeps the destructor from using a view that has gone.
		control->removeViewListener(this);
		control = nullptr;
	}
	if(names(window, event))
	{
		window->removeViewListener(this);
		window = nullptr;
	}
}

Binding::Value* MessageImpl::getValue() const
{
	if(value)
		value->addRef();
	return value.get();
}

IParams* MessageImpl::getParams() const
{
	if(params)
		params->retain();
	return params.get();
}

bool MessageImpl::isParam(uint32 index, std::string_view text) const
{
	return params && params->textEquals(index, text);
}

bool MessageImpl::getPartScreenRect(uint8 part, Rect& rect) const
{
	return partRect(part, true, rect);
}

bool MessageImpl::getPartWindowRect(uint8 part, Rect& rect) const
{
	return partRect(part, false, rect);
}

bool MessageImpl::partRect(uint8 part, bool onScreen, Rect& rect) const
{
	if(!control)
		return false;
	void* face = nullptr;
	if(control->queryInterface(IConnect::iid, &face) != ResultOk || !face)
		return false;
	auto* product = static_cast<IConnect*>(face);
	Rect found;
	product->getPartRect(part, found);
	product->release();
	// An empty part leaves the caller's rectangle untouched.
	if(found.isEmpty())
		return false;
	rect = moved(found, originOf(*control, onScreen));
	return true;
}

} // namespace Quillmark::AppUI::Controls
