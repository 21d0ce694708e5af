/*
 * Turns drag callbacks into named messages for one controller. The view's own callbacks and the
 * global observer callbacks all end in tell, which builds the message and returns the controller's
 * answer; only the view's own callbacks use that answer. attached and removed put the view on and
 * off UDragPack's observers, and the destructor takes it off as well.
 */
#include "gui/app/UGlobalDragObserverView.h"

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "gui/skin/IController.h"

namespace Quillmark {

namespace UGlobalDragObserverViewDetail {

// The pack behind a view event's drag data, when it is the current one.
UDragPack* packOf(UI::IDragInfo* data)
{
	// Drag data that is not the current pack gives null; tell then leaves out "GDOVDragPack" but
	// still sends the position.
	UDragPack* pack = UDragPack::getCurrentDragPack();
	return pack && static_cast<UI::IDragInfo*>(pack) == data ? pack : nullptr;
}

} // namespace UGlobalDragObserverViewDetail

using namespace UGlobalDragObserverViewDetail;

UGlobalDragObserverView::UGlobalDragObserverView(const Rect& frame, const char16* name, IController* controller)
: UView(frame, name), controller(controller)
{
}

// The copy shares the controller but is not registered as an observer until it is attached itself.
UGlobalDragObserverView::UGlobalDragObserverView(const UGlobalDragObserverView& other)
: UView(other), IGlobalDragObserver(), controller(other.controller)
{
}

UGlobalDragObserverView::~UGlobalDragObserverView()
{
	// Covers a view that is destroyed without a successful removed().
	UDragPack::removeGlobalDragObserver(asObserver());
}

tresult UGlobalDragObserverView::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IGlobalDragObserver::iid)
	{
		addRef();
		*obj = asObserver();
		return ResultOk;
	}
	return UView::queryInterface(iid, obj);
}

int32 UGlobalDragObserverView::tell(const char8* name, UDragPack* pack, UI::IDragInfo* data)
{
	if(!controller)
		return 0;
	IPtr<FMessage> message = owned(new FMessage(name));
	message->setObject("GDOVView", this, 0);
	if(pack)
		message->setObject("GDOVDragPack", pack, 0);
	if(data)
	{
		UI::DragDetails details;
		data->getDragInfo(details);
		message->setObject("GDOVDragPos", new CmPoint(Point(int32(details.position.x), int32(details.position.y))), 1);
	}
	// The controller may drop this view meanwhile.
	IPtr<UView> keep(this);
	// Holds the controller for the length of the call, apart from the view's own reference.
	IPtr<IController> told = controller;
	return told->notify(message);
}

bool UGlobalDragObserverView::onDragEnter(UI::IDragInfo* data)
{
	return tell("GDOVOnDragEnter", packOf(data), data) == 1;
}

bool UGlobalDragObserverView::onDragLeave(UI::IDragInfo* data)
{
	return tell("GDOVOnDragLeave", packOf(data), data) == 1;
}

bool UGlobalDragObserverView::onDragMove(UI::IDragInfo* data)
{
	return tell("GDOVOnDragInside", packOf(data), data) == 1;
}

uint8 UGlobalDragObserverView::onDrop(UI::IDragInfo* data)
{
	return tell("GDOVOnDrop", packOf(data), data) == 1 ? 2 : 0;
}

void UGlobalDragObserverView::dragStarted(UDragPack* pack)
{
	tell("GDOVDragStarted", pack, nullptr);
}

void UGlobalDragObserverView::dragFinished(UDragPack* pack)
{
	tell("GDOVDragFinished", pack, nullptr);
}

void UGlobalDragObserverView::dragPackChanged(UDragPack* pack)
{
	tell("GDOVDragPackChanged", pack, nullptr);
}

bool UGlobalDragObserverView::attached(UView* parent)
{
	if(!UView::attached(parent))
		return false;
	// Removing first keeps the view listed once when it is attached again without a removed() in
	// between.
	UDragPack::removeGlobalDragObserver(asObserver());
	UDragPack::addGlobalDragObserver(asObserver());
	return true;
}

bool UGlobalDragObserverView::removed(UView* parent)
{
	// When the base class refuses the removal, the view goes on observing.
	if(!UView::removed(parent))
		return false;
	UDragPack::removeGlobalDragObserver(asObserver());
	return true;
}

} // namespace Quillmark
