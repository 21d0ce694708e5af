/*
 * Passes mouse, key, window and application events to a list of handlers in the order they were
 * registered, and answers whether at least one of them consumed the event. The first
 * registerHandler makes the shared registry and publishes it in gEventHandler; it is given up when
 * it becomes empty or when the singletons are terminated. Each event runs through dispatch, which
 * holds the registry and puts off erasing entries, so handlers may register and unregister during
 * a call.
 */
#include "gui/app/UEventHandlerRegistry.h"

#include "core/SingletonList.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

// Set by a registry constructed with publish, and cleared on its end only while it still points to
// that registry.
IEventHandler* gEventHandler = nullptr;

namespace UEventHandlerRegistryDetail {

// The registry that registerHandler made (one reference), null while none exists.
UEventHandlerRegistry* gRegistry = nullptr;
// Stays true once set, so a registry made again later does not register a second releaser.
bool gReleaserRegistered = false;

class RegistryReleaser : public Core::ISingleton
{
public:
	bool terminate() override
	{
		if(UEventHandlerRegistry* registry = gRegistry)
		{
			// Cleared before the release, so that nothing running during it can reach the dying
			// registry.
			gRegistry = nullptr;
			registry->release();
		}
		return true;
	}
};

} // namespace UEventHandlerRegistryDetail

UEventHandlerRegistry::UEventHandlerRegistry(bool publish) : published(publish)
{
	handlers.reserve(10);
	if(published)
		gEventHandler = this;
}

UEventHandlerRegistry::~UEventHandlerRegistry()
{
	// A newer registry may have been published while this one was held by a pass.
	if(published && gEventHandler == this)
		gEventHandler = nullptr;
}

// The copy is not published, so gEventHandler keeps its value, and entries emptied by a running
// pass are left out.
CmObject* UEventHandlerRegistry::clone() const
{
	auto* copy = new UEventHandlerRegistry(false);
	for(IEventHandler* handler : handlers)
		if(handler)
			copy->handlers.push_back(handler);
	return copy;
}

// Duplicates are not refused: a handler appended twice is called twice for an event and needs two
// removals.
void UEventHandlerRegistry::append(IEventHandler* handler)
{
	if(handlers.size() == handlers.capacity())
		handlers.reserve(handlers.size() + 10);
	handlers.push_back(handler);
}

bool UEventHandlerRegistry::remove(IEventHandler* handler)
{
	auto found = std::find(handlers.begin(), handlers.end(), handler);
	// A null handler would match an entry emptied during a pass, so it is refused.
	if(!handler || found == handlers.end())
		return false;
	// During a pass the entry is only emptied. Erasing it would shift the later handlers down by
	// one, and the running loop would skip one of them.
	if(passDepth > 0)
		*found = nullptr;
	else
		handlers.erase(found);
	return true;
}

int32 UEventHandlerRegistry::countHandlers() const
{
	return int32(std::count_if(handlers.begin(), handlers.end(), [](IEventHandler* entry) { return entry != nullptr; }));
}

template <class Call>
bool UEventHandlerRegistry::dispatch(Call call)
{
	// A handler may unregister the last entry and so release the registry in the middle of the
	// pass.
	IPtr<UEventHandlerRegistry> keep(this);
	++passDepth;
	// In the loop the call stands before consumed in the or-expression, so a handler is still
	// called after an earlier one has consumed the event.
	bool consumed = false;
	// The count is read before every step, so that a handler appended during the pass is
	// called in it.
	for(size_t index = 0; index < handlers.size(); ++index)
		if(IEventHandler* handler = handlers[index])
			consumed = call(*handler) || consumed;
	// Only the outermost pass erases the emptied entries. An inner pass takes the depth from 2 to
	// 1 and leaves them, since the outer one still walks by index.
	if(--passDepth == 0)
		handlers.erase(std::remove(handlers.begin(), handlers.end(), nullptr), handlers.end());
	return consumed;
}

bool UEventHandlerRegistry::onMouseDown(UWindow* window, uint16 buttons)
{
	return dispatch([&](IEventHandler& handler) { return handler.onMouseDown(window, buttons); });
}

bool UEventHandlerRegistry::onMouseUp(UWindow* window, uint16 buttons)
{
	return dispatch([&](IEventHandler& handler) { return handler.onMouseUp(window, buttons); });
}

bool UEventHandlerRegistry::onMouseMoved(UWindow* window)
{
	return dispatch([&](IEventHandler& handler) { return handler.onMouseMoved(window); });
}

void UEventHandlerRegistry::onMouseExit(UWindow* window)
{
	dispatch([&](IEventHandler& handler) {
		handler.onMouseExit(window);
		return false;
	});
}

bool UEventHandlerRegistry::onMouseWheel(UWindow* window, int32 x, int32 y, int32 deltaX, int32 deltaY)
{
	return dispatch([&](IEventHandler& handler) { return handler.onMouseWheel(window, x, y, deltaX, deltaY); });
}

bool UEventHandlerRegistry::onKeyDown(const UKeyCode& key)
{
	return dispatch([&](IEventHandler& handler) { return handler.onKeyDown(key); });
}

bool UEventHandlerRegistry::onKeyUp(const UKeyCode& key)
{
	return dispatch([&](IEventHandler& handler) { return handler.onKeyUp(key); });
}

void UEventHandlerRegistry::onWindowMoved(UWindow* window)
{
	dispatch([&](IEventHandler& handler) {
		handler.onWindowMoved(window);
		return false;
	});
}

void UEventHandlerRegistry::onWindowSized(UWindow* window)
{
	dispatch([&](IEventHandler& handler) {
		handler.onWindowSized(window);
		return false;
	});
}

void UEventHandlerRegistry::onWindowOpen(UWindow* window, bool isOpen)
{
	dispatch([&](IEventHandler& handler) {
		handler.onWindowOpen(window, isOpen);
		return false;
	});
}

void UEventHandlerRegistry::onApplicationActivate(bool active)
{
	dispatch([&](IEventHandler& handler) {
		handler.onApplicationActivate(active);
		return false;
	});
}

namespace UEventHandler {

bool registerHandler(IEventHandler* handler)
{
	using namespace UEventHandlerRegistryDetail;
	if(!gRegistry)
	{
		gRegistry = new UEventHandlerRegistry(true);
		if(!gReleaserRegistered)
		{
			gReleaserRegistered = true;
			Core::registerSingleton(std::make_unique<RegistryReleaser>());
		}
	}
	gRegistry->append(handler);
	return true;
}

void unregisterHandler(IEventHandler* handler)
{
	using namespace UEventHandlerRegistryDetail;
	if(!gRegistry)
		return;
	gRegistry->remove(handler);
	if(gRegistry->isEmpty())
	{
		// With gRegistry cleared, a handler registered while an old pass still runs goes into a
		// new registry and is not called in that pass.
		UEventHandlerRegistry* registry = gRegistry;
		gRegistry = nullptr;
		// A pass that still runs holds the registry; it stops publishing itself now.
		if(gEventHandler == registry)
			gEventHandler = nullptr;
		registry->release();
	}
}

UEventHandlerRegistry* getRegistry()
{
	return UEventHandlerRegistryDetail::gRegistry;
}

} // namespace UEventHandler

} // namespace Quillmark
