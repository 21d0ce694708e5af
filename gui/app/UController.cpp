#include "gui/app/UController.h"

#include "base/FMessage.h"

#include <algorithm>

namespace Quillmark {

namespace {
constexpr uint32 kIdleInterval = 10;
}

UController& UController::instance()
{
	static UController controller;
	return controller;
}

void UController::addListener(CmObject* listener)
{
	if(!listener || hasListener(listener))
		return;
	listeners.push_back(listener);
	if(!idleTimer)
		idleTimer = Timer::create(this, kIdleInterval);
}

void UController::removeListener(CmObject* listener)
{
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
	return listener && std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
}

void UController::sendIdle()
{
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

} // namespace Quillmark
