#include "ui/context/UserResizingControl.h"

#include "ui/context/ContextListenerList.h"

namespace Quillmark::UI {

UserResizingControlBase::~UserResizingControlBase()
{
	ContextListenerList::drop(listeners);
}

bool UserResizingControlBase::addListener(IUserResizingControlListener* listener)
{
	if(!listener)
		return false;
	return ContextListenerList::add(listeners, listener, ContextListenerList::kNestingAllowed);
}

bool UserResizingControlBase::removeListener(IUserResizingControlListener* listener)
{
	return ContextListenerList::remove(listeners, listener);
}

void UserResizingControlBase::notifyUserResizeStarted(UWindow* window, int64 time)
{
	notifyEach(&IUserResizingControlListener::userResizeStarted, window, time);
}

void UserResizingControlBase::notifyUserResizeEnded(UWindow* window, int64 time)
{
	notifyEach(&IUserResizingControlListener::userResizeEnded, window, time);
}

void UserResizingControlBase::notifyEach(void (IUserResizingControlListener::*operation)(UWindow*, int64),
                                         UWindow* window, int64 time)
{
	// The pass holds the list itself: a listener that removes the last entry, or destroys the
	// control, leaves it to be deleted when the pass ends.
	if(List* list = listeners; list && !list->isEmpty())
		list->forEach([&](IUserResizingControlListener* listener) { (listener->*operation)(window, time); });
}

} // namespace Quillmark::UI
