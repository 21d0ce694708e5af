#include "gui/app/UController.h"

#include "base/FMessage.h"
#include "core/ProcessClock.h"
#include "gui/UpdateTimer.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UMenuBar.h"
#include "ui/platform/IEventHandler.h"
#include "platform/host/RunLoop.h"
#include "ui/platform/IFactory.h"

#include <algorithm>

namespace Quillmark {

namespace UControllerDetail {
constexpr uint32 kIdleInterval = 10;
// A throttled turn waits while the next one is this far away or more.
constexpr uint32 kIdleSkipDistance = 6;
} // namespace UControllerDetail

UController& UController::instance()
{
	static UController controller;
	return controller;
}

void UController::addListener(CmObject* listener)
{
	Base::Thread::FGuard guard(listenersLock);
	if(!listener || hasListener(listener))
		return;
	listeners.push_back(listener);
	if(!idleTimer)
		idleTimer = Timer::create(this, UControllerDetail::kIdleInterval);
	// Another thread's listener: a resting loop goes round to see it.
	Host::RunLoop::main().wake();
}

void UController::removeListener(CmObject* listener)
{
	Base::Thread::FGuard guard(listenersLock);
	auto it = std::find(listeners.begin(), listeners.end(), listener);
	if(it == listeners.end())
		return;
	// Cleared rather than erased, so that a turn in progress keeps its positions.
	*it = nullptr;
	if(std::none_of(listeners.begin(), listeners.end(), [](CmObject* entry) { return entry != nullptr; }))
	{
		listeners.clear();
		if(idleTimer)
		{
			idleTimer->stop();
			idleTimer->release();
			idleTimer = nullptr;
		}
	}
}

bool UController::hasListener(const CmObject* listener) const
{
	Base::Thread::FGuard guard(const_cast<Base::Thread::FLock&>(listenersLock));
	return listener && std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
}

void UController::sendIdle()
{
	Base::Thread::FGuard guard(listenersLock);
	if(listeners.empty())
		return;
	IPtr<FMessage> message = owned(new FMessage("Idle"));
	// Listeners may add and remove themselves while they are told: walk by index over what
	// was there when the turn began.
	const size_t count = listeners.size();
	for(size_t index = 0; index < count && index < listeners.size(); ++index)
		if(CmObject* listener = listeners[index])
			listener->notify(message);
	listeners.erase(std::remove(listeners.begin(), listeners.end(), nullptr), listeners.end());
}

bool UController::doIdle(bool throttled)
{
	using namespace UControllerDetail;
	if(idleSuspended)
		return false;
	if(!inIdle)
	{
		inIdle = true;
		const uint32 now = Time::getProcessClock()->processMilliseconds();
		const int32 distance = int32(nextIdleTime - now);
		if(throttled && distance >= int32(kIdleSkipDistance))
		{
			// Further away than one interval: the clock went back, so the next turn may run.
			if(distance > int32(kIdleInterval))
				nextIdleTime = 0;
			inIdle = false;
			return true;
		}
		nextIdleTime = now + kIdleInterval;
		if(UDesktop* desktop = UDesktop::getInstance())
			desktop->idle();
		{
			Base::Thread::FGuard guard(listenersLock);
			sendIdle();
			// Handlers may leave during the turn (their slot is cleared) or join (called from
			// the next turn on).
			const size_t count = idleHandlers.size();
			for(size_t index = 0; index < count && index < idleHandlers.size(); ++index)
				if(IIdleHandler* handler = idleHandlers[index])
					handler->onIdle();
			idleHandlers.erase(std::remove(idleHandlers.begin(), idleHandlers.end(), nullptr), idleHandlers.end());
		}
		inIdle = false;
	}
	releaseDeferred();
	UpdateTimer::performUpdates(idleSuspended, true);
	if(progressDialog)
	{
		processEvents();
		if(progressCancel)
			closeProgressDialog();
	}
	return true;
}

bool UController::hasIdleWork() const
{
	if(!idleHandlers.empty() || progressDialog || countDeferred() > 0)
		return true;
	if(const UDesktop* desktop = UDesktop::getInstance(); desktop && desktop->hasIdleViews())
		return true;
	Base::Thread::FGuard guard(const_cast<Base::Thread::FLock&>(listenersLock));
	return std::any_of(listeners.begin(), listeners.end(), [](CmObject* entry) { return entry != nullptr; });
}

bool UController::setIdleSuspended(bool state)
{
	const bool previous = idleSuspended;
	idleSuspended = state;
	return previous;
}

bool UController::setBusyFlag(bool state)
{
	const bool previous = busy;
	busy = state;
	return previous;
}

uint32 UController::getMouseButtons() const
{
	UI::Platform::IEventHandler* handler = UI::Platform::getEventHandler();
	return handler ? (handler->getMouseButtons() & 0xFFFF) : 0;
}

void UController::setMenuBar(UMenuBar* bar)
{
	if(bar == menuBar)
		return;
	if(bar)
		bar->addRef();
	UMenuBar* old = menuBar;
	menuBar = bar;
	// A bar that replaces another is active at once; the first one waits for the main loop.
	if(old)
	{
		old->deactivate();
		old->release();
		if(bar)
			bar->activate(nullptr);
	}
}

} // namespace Quillmark
