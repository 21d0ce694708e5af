#pragma once
// Module hooks on the toolkit's input and window events and on application events. A module
// asks the class registry to create the hook registry's class id and adds its hooks; the
// window is handed to the hooks as the window object itself (modules ask it for the interfaces
// they know), never as a toolkit class.

#include "base/FObject.h"
#include "base/IApplicationEventHook.h"
#include "gui/app/IEventHandler.h"

#include <atomic>
#include <vector>

namespace Quillmark {

// Each method answers 0 when the hook consumed the event.
class IUserInterfaceEventHook : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3B8E51D2, 0x7A044C19, 0x9F2D60B5, 0xC47E1A93)

	virtual tresult onMouseDown(FUnknown* window, int32 x, int32 y, int16 buttons) = 0;
	virtual tresult onMouseUp(FUnknown* window, int32 x, int32 y, int16 buttons) = 0;
	virtual tresult onMouseMoved(FUnknown* window, int32 x, int32 y) = 0;
	virtual tresult onMouseWheel(FUnknown* window, int32 x, int32 y, int32 deltaX, int32 deltaY) = 0;
	virtual tresult onWindowMoved(FUnknown* window, int32 x, int32 y) = 0;
	virtual tresult onWindowSized(FUnknown* window, int32 width, int32 height) = 0;
	virtual tresult onWindowOpen(FUnknown* window, bool isOpen) = 0;
	virtual tresult onKeyDown(char16 character, uint8 virtualKey, uint8 modifiers) = 0;
	virtual tresult onKeyUp(char16 character, uint8 virtualKey, uint8 modifiers) = 0;

protected:
	~IUserInterfaceEventHook() = default;
};

class IEventHookRegistry : public FUnknown
{
public:
	SW_INTERFACE_IID(0x69367430, 0x9297465D, 0xA953F7CA, 0x4DC8BAD1)

	// 0; a hook already listed stays listed once.
	virtual tresult addUserInterfaceEventHook(IUserInterfaceEventHook* hook) = 0;
	// 0, or 2 when the hook is not listed.
	virtual tresult removeUserInterfaceEventHook(IUserInterfaceEventHook* hook) = 0;
	// 0; a hook added twice is notified twice.
	virtual tresult addApplicationEventHook(IApplicationEventHook* hook) = 0;
	// Removes the first entry: 0, or 2 when the hook is not listed.
	virtual tresult removeApplicationEventHook(IApplicationEventHook* hook) = 0;

protected:
	~IEventHookRegistry() = default;
};

class PlugEventHandler : public FObject, public IEventHookRegistry, public IApplicationEventHook, public IEventHandler
{
public:
	SW_OBJECT_CLASS(PlugEventHandler, FObject)

	PlugEventHandler();
	~PlugEventHandler() override;

	// The process's instance; made on first need when create is true (never once the process
	// releases its singletons).
	static PlugEventHandler* instance(bool create = true);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	tresult addUserInterfaceEventHook(IUserInterfaceEventHook* hook) override;
	tresult removeUserInterfaceEventHook(IUserInterfaceEventHook* hook) override;
	tresult addApplicationEventHook(IApplicationEventHook* hook) override;
	tresult removeApplicationEventHook(IApplicationEventHook* hook) override;

	tresult onCommandPerformed(const char16* category, const char16* name, const char16* extra) override;
	tresult onActionPerformed(const char16* category, const char16* name, const char16* extra,
	                          const char16* description) override;
	tresult onValueChanged(IValue2* value) override;
	tresult onValueEditing(IValue2* value) override;
	tresult onReservedEvent(void* first, void* second) override;

	bool onMouseDown(UWindow* window, uint16 buttons) override;
	bool onMouseUp(UWindow* window, uint16 buttons) override;
	bool onMouseMoved(UWindow* window) override;
	void onMouseExit(UWindow* window) override {}
	bool onMouseWheel(UWindow* window, int32 x, int32 y, int32 deltaX, int32 deltaY) override;
	bool onKeyDown(const UKeyCode& key) override;
	bool onKeyUp(const UKeyCode& key) override;
	void onWindowMoved(UWindow* window) override;
	void onWindowSized(UWindow* window) override;
	void onWindowOpen(UWindow* window, bool isOpen) override;
	void onApplicationActivate(bool active) override {}

	int32 countUserInterfaceHooks() const;
	int32 countApplicationHooks() const;

private:
	// A hook removed during a pass is cleared (and skipped) and the list compacted after it.
	template <class Hook, class Call>
	bool callHooks(std::vector<Hook*>& hooks, bool stopAtConsumed, Call call);
	template <class Hook>
	void compact(std::vector<Hook*>& hooks);

	std::vector<IUserInterfaceEventHook*> interfaceHooks;
	std::vector<IApplicationEventHook*> applicationHooks;
	int32 passDepth = 0;
	bool registered = false;

	static std::atomic<PlugEventHandler*> gInstance;
};

} // namespace Quillmark
