#include "core/WaitStatus.h"

#include "core/NoEventQueue.h"

namespace Quillmark::Model {

IWaitStatus* getWaitStatus(bool force)
{
	return Core::getComponent<IWaitStatus, NoWaitStatus>(force);
}

WaitStatusScope::WaitStatusScope(bool show, bool keepShown, bool skipRefresh) : wanted(show)
{
	if(!getEventQueue()->isQueueThread())
		return;
	status = getWaitStatus(false);
	previous = status->isWaiting();
	if(!wanted && keepShown && previous)
		wanted = true;
	else if(wanted != previous)
	{
		status->setWaiting(wanted);
		return;
	}
	if(!skipRefresh)
		status->refresh();
}

WaitStatusScope::~WaitStatusScope()
{
	if(status && previous != wanted)
		status->setWaiting(previous);
}

} // namespace Quillmark::Model
