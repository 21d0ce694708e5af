#include "gui/app/PlugEventHandler.h"

#include "base/ClassFactory.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

std::atomic<PlugEventHandler*> PlugEventHandler::gInstance{nullptr};

namespace PlugEventHandlerDetail {

FUnknown* createHookRegistry()
{
	PlugEventHandler* handler = PlugEventHandler::instance(true);
	if(!handler)
		return nullptr;
	handler->addRef();
	return static_cast<IEventHookRegistry*>(handler);
}

const FUID kHookRegistryClassId = IEventHookRegistry::iid;
// Modules create the hook registry by this class id; it has no class name.
MetaClass gHookRegistryClass(nullptr, &createHookRegistry, &kHookRegistryClassId);

FUnknown* windowObject(UWindow* window)
{
	return window ? static_cast<FUnknown*>(static_cast<IDependent*>(window)) : nullptr;
}

Point mouseIn(UWindow* window)
{
	Point where;
	if(window)
		window->getMouseLocation(where);
	return where;
}

} // namespace PlugEventHandlerDetail

PlugEventHandler::PlugEventHandler()
{
	interfaceHooks.reserve(10);
	applicationHooks.reserve(10);
}

PlugEventHandler::~PlugEventHandler()
{
	if(registered)
	{
		registered = false;
		UEventHandler::unregisterHandler(this);
	}
	if(gApplicationEventHook == static_cast<IApplicationEventHook*>(this))
		gApplicationEventHook = nullptr;
	PlugEventHandler* self = this;
	gInstance.compare_exchange_strong(self, nullptr);
}

PlugEventHandler* PlugEventHandler::instance(bool create)
{
	return Singleton::instance(gInstance, create);
}

tresult PlugEventHandler::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IEventHookRegistry)
	SW_QUERY_INTERFACE(iid, obj, IApplicationEventHook)
	return FObject::queryInterface(iid, obj);
}

template <class Hook>
void PlugEventHandler::compact(std::vector<Hook*>& hooks)
{
	if(passDepth == 0)
		hooks.erase(std::remove(hooks.begin(), hooks.end(), nullptr), hooks.end());
}

template <class Hook, class Call>
bool PlugEventHandler::callHooks(std::vector<Hook*>& hooks, bool stopAtConsumed, Call call)
{
	IPtr<PlugEventHandler> keep(this);
	++passDepth;
	bool consumed = false;
	for(size_t index = 0; index < hooks.size(); ++index)
	{
		Hook* hook = hooks[index];
		if(!hook)
			continue;
		if(call(*hook) == ResultOk && stopAtConsumed)
		{
			consumed = true;
			break;
		}
	}
	--passDepth;
	compact(interfaceHooks);
	compact(applicationHooks);
	return consumed;
}

namespace PlugEventHandlerDetail {

template <class Hook>
typename std::vector<Hook*>::iterator findLive(std::vector<Hook*>& hooks, Hook* hook)
{
	return hook ? std::find(hooks.begin(), hooks.end(), hook) : hooks.end();
}

template <class Hook>
void takeOut(std::vector<Hook*>& hooks, typename std::vector<Hook*>::iterator at, bool passRuns)
{
	if(passRuns)
		*at = nullptr;
	else
		hooks.erase(at);
}

template <class Hook>
int32 countLive(const std::vector<Hook*>& hooks)
{
	return int32(std::count_if(hooks.begin(), hooks.end(), [](Hook* hook) { return hook != nullptr; }));
}

} // namespace PlugEventHandlerDetail

int32 PlugEventHandler::countUserInterfaceHooks() const
{
	return PlugEventHandlerDetail::countLive(interfaceHooks);
}

int32 PlugEventHandler::countApplicationHooks() const
{
	return PlugEventHandlerDetail::countLive(applicationHooks);
}

tresult PlugEventHandler::addUserInterfaceEventHook(IUserInterfaceEventHook* hook)
{
	if(!hook || PlugEventHandlerDetail::findLive(interfaceHooks, hook) != interfaceHooks.end())
		return ResultOk;
	interfaceHooks.push_back(hook);
	if(countUserInterfaceHooks() == 1 && !registered)
	{
		registered = true;
		UEventHandler::registerHandler(this);
	}
	return ResultOk;
}

tresult PlugEventHandler::removeUserInterfaceEventHook(IUserInterfaceEventHook* hook)
{
	auto found = PlugEventHandlerDetail::findLive(interfaceHooks, hook);
	if(found == interfaceHooks.end())
		return ResultInvalidArgument;
	PlugEventHandlerDetail::takeOut(interfaceHooks, found, passDepth > 0);
	if(countUserInterfaceHooks() == 0 && registered)
	{
		registered = false;
		UEventHandler::unregisterHandler(this);
	}
	return ResultOk;
}

tresult PlugEventHandler::addApplicationEventHook(IApplicationEventHook* hook)
{
	if(!hook)
		return ResultOk;
	applicationHooks.push_back(hook);
	if(!gApplicationEventHook)
		gApplicationEventHook = this;
	return ResultOk;
}

tresult PlugEventHandler::removeApplicationEventHook(IApplicationEventHook* hook)
{
	auto found = PlugEventHandlerDetail::findLive(applicationHooks, hook);
	if(found == applicationHooks.end())
		return ResultInvalidArgument;
	PlugEventHandlerDetail::takeOut(applicationHooks, found, passDepth > 0);
	if(countApplicationHooks() == 0 && gApplicationEventHook == static_cast<IApplicationEventHook*>(this))
		gApplicationEventHook = nullptr;
	return ResultOk;
}

tresult PlugEventHandler::onCommandPerformed(const char16* category, const char16* name, const char16* extra)
{
	callHooks(applicationHooks, false, [&](IApplicationEventHook& hook) { return hook.onCommandPerformed(category, name, extra); });
	return ResultOk;
}

tresult PlugEventHandler::onActionPerformed(const char16* category, const char16* name, const char16* extra,
                                            const char16* description)
{
	callHooks(applicationHooks, false,
	          [&](IApplicationEventHook& hook) { return hook.onActionPerformed(category, name, extra, description); });
	return ResultOk;
}

tresult PlugEventHandler::onValueChanged(IValue2* value)
{
	callHooks(applicationHooks, false, [&](IApplicationEventHook& hook) { return hook.onValueChanged(value); });
	return ResultOk;
}

tresult PlugEventHandler::onValueEditing(IValue2* value)
{
	callHooks(applicationHooks, false, [&](IApplicationEventHook& hook) { return hook.onValueEditing(value); });
	return ResultOk;
}

tresult PlugEventHandler::onReservedEvent(void* first, void* second)
{
	callHooks(applicationHooks, false, [&](IApplicationEventHook& hook) { return hook.onReservedEvent(first, second); });
	return ResultOk;
}

bool PlugEventHandler::onMouseDown(UWindow* window, uint16 buttons)
{
	using namespace PlugEventHandlerDetail;
	IPtr<UWindow> keep(window);
	const Point where = mouseIn(window);
	return callHooks(interfaceHooks, true, [&](IUserInterfaceEventHook& hook) {
		return hook.onMouseDown(windowObject(window), where.x, where.y, int16(buttons));
	});
}

bool PlugEventHandler::onMouseUp(UWindow* window, uint16 buttons)
{
	using namespace PlugEventHandlerDetail;
	IPtr<UWindow> keep(window);
	const Point where = mouseIn(window);
	return callHooks(interfaceHooks, true, [&](IUserInterfaceEventHook& hook) {
		return hook.onMouseUp(windowObject(window), where.x, where.y, int16(buttons));
	});
}

bool PlugEventHandler::onMouseMoved(UWindow* window)
{
	using namespace PlugEventHandlerDetail;
	if(!window)
		return false;
	IPtr<UWindow> keep(window);
	const Point where = mouseIn(window);
	return callHooks(interfaceHooks, true,
	                 [&](IUserInterfaceEventHook& hook) { return hook.onMouseMoved(windowObject(window), where.x, where.y); });
}

bool PlugEventHandler::onMouseWheel(UWindow* window, int32 x, int32 y, int32 deltaX, int32 deltaY)
{
	using namespace PlugEventHandlerDetail;
	IPtr<UWindow> keep(window);
	return callHooks(interfaceHooks, true, [&](IUserInterfaceEventHook& hook) {
		return hook.onMouseWheel(windowObject(window), x, y, deltaX, deltaY);
	});
}

bool PlugEventHandler::onKeyDown(const UKeyCode& key)
{
	return callHooks(interfaceHooks, true, [&](IUserInterfaceEventHook& hook) {
		return hook.onKeyDown(key.character, key.virtualKey, key.modifiers);
	});
}

bool PlugEventHandler::onKeyUp(const UKeyCode& key)
{
	return callHooks(interfaceHooks, true,
	                 [&](IUserInterfaceEventHook& hook) { return hook.onKeyUp(key.character, key.virtualKey, key.modifiers); });
}

void PlugEventHandler::onWindowMoved(UWindow* window)
{
	using namespace PlugEventHandlerDetail;
	IPtr<UWindow> keep(window);
	const Point position = window ? window->getPosition() : Point();
	callHooks(interfaceHooks, false,
	          [&](IUserInterfaceEventHook& hook) { return hook.onWindowMoved(windowObject(window), position.x, position.y); });
}

void PlugEventHandler::onWindowSized(UWindow* window)
{
	using namespace PlugEventHandlerDetail;
	IPtr<UWindow> keep(window);
	const Point size = window ? window->getSize() : Point();
	callHooks(interfaceHooks, false,
	          [&](IUserInterfaceEventHook& hook) { return hook.onWindowSized(windowObject(window), size.x, size.y); });
}

void PlugEventHandler::onWindowOpen(UWindow* window, bool isOpen)
{
	using namespace PlugEventHandlerDetail;
	IPtr<UWindow> keep(window);
	callHooks(interfaceHooks, false,
	          [&](IUserInterfaceEventHook& hook) { return hook.onWindowOpen(windowObject(window), isOpen); });
}

} // namespace Quillmark
