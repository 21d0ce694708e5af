// The event-handler registry (every handler sees every event, the registry lives while it has
// handlers, a handler may leave during a pass) and the module hooks reached by class id.

#include "base/ClassFactory.h"
#include "gui/app/PlugEventHandler.h"
#include "gui/app/UEventHandlerRegistry.h"
#include "gui/menus/UKeyCode.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillmark {

namespace AppEventRegistryTesting {

struct RegistryRecordingHandler : IEventHandler
{
	explicit RegistryRecordingHandler(std::vector<std::string>* log = nullptr, const char* name = "h", bool consume = false)
	: log(log), name(name), consume(consume)
	{
	}
	void note(const char* what)
	{
		++calls;
		if(log)
			log->push_back(std::string(name) + ":" + what);
	}
	bool onMouseDown(UWindow*, uint16) override { return note("down"), consume; }
	bool onMouseUp(UWindow*, uint16) override { return note("up"), consume; }
	bool onMouseMoved(UWindow*) override { return note("moved"), consume; }
	void onMouseExit(UWindow*) override { note("exit"); }
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return note("wheel"), consume; }
	bool onKeyDown(const UKeyCode&) override
	{
		note("key");
		if(onKey)
			onKey();
		return consume;
	}
	bool onKeyUp(const UKeyCode&) override { return note("keyup"), consume; }
	void onWindowMoved(UWindow*) override { note("wmoved"); }
	void onWindowSized(UWindow*) override { note("wsized"); }
	void onWindowOpen(UWindow*, bool) override { note("wopen"); }
	void onApplicationActivate(bool) override { note("activate"); }

	std::vector<std::string>* log;
	const char* name;
	bool consume;
	int32 calls = 0;
	std::function<void()> onKey;
};

class RegistryModuleHook : public FObject, public IUserInterfaceEventHook, public IApplicationEventHook
{
public:
	RegistryModuleHook(std::vector<std::string>& log, const char* name, tresult answer) : log(log), name(name), answer(answer) {}
	tresult queryInterface(const FUID& iid, void** obj) override { return FObject::queryInterface(iid, obj); }
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	tresult note(const std::string& what)
	{
		log.push_back(std::string(name) + ":" + what);
		if(during)
			during();
		return answer;
	}
	tresult onMouseDown(FUnknown*, int32, int32, int16 buttons) override { return note("down" + std::to_string(buttons)); }
	tresult onMouseUp(FUnknown*, int32, int32, int16) override { return note("up"); }
	tresult onMouseMoved(FUnknown*, int32, int32) override { return note("moved"); }
	tresult onMouseWheel(FUnknown* window, int32 x, int32, int32, int32 deltaY) override
	{
		return note("wheel" + std::string(window ? "" : "-null") + std::to_string(x) + "/" + std::to_string(deltaY));
	}
	tresult onWindowMoved(FUnknown*, int32, int32) override { return note("wmoved"); }
	tresult onWindowSized(FUnknown*, int32, int32) override { return note("wsized"); }
	tresult onWindowOpen(FUnknown* window, bool) override { return note(window ? "wopen" : "wopen-null"); }
	tresult onKeyDown(char16 character, uint8, uint8) override { return note("key" + std::to_string(character)); }
	tresult onKeyUp(char16, uint8, uint8) override { return note("keyup"); }

	tresult onCommandPerformed(const char16*, const char16*, const char16*) override { return note("command"); }
	tresult onActionPerformed(const char16*, const char16*, const char16*, const char16*) override { return note("action"); }
	tresult onValueChanged(IValue2*) override { return note("value"); }
	tresult onValueEditing(IValue2*) override { return note("editing"); }
	tresult onReservedEvent(void*, void*) override { return note("reserved"); }

	std::vector<std::string>& log;
	const char* name;
	tresult answer;
	std::function<void()> during;
};

// The hook registry as a module gets it: created by class id, released when done.
IEventHookRegistry* createModuleHookRegistry()
{
	FUnknown* made = ClassFactory::instance()->createByCID(IEventHookRegistry::iid);
	return static_cast<IEventHookRegistry*>(made);
}

} // namespace AppEventRegistryTesting

using namespace AppEventRegistryTesting;

TEST(AppEventRegistryTest, EveryHandlerSeesEveryEventAndTheRegistryLivesWhileItHasHandlers)
{
	ASSERT_EQ(gEventHandler, nullptr);
	std::vector<std::string> log;
	RegistryRecordingHandler first(&log, "a", true), second(&log, "b", true), third(&log, "c", false);

	EXPECT_TRUE(UEventHandler::registerHandler(&first));
	EXPECT_TRUE(UEventHandler::registerHandler(&second));
	EXPECT_TRUE(UEventHandler::registerHandler(&first));
	ASSERT_NE(gEventHandler, nullptr);
	// Both consume; neither stops the pass; the twice-registered one hears it twice.
	EXPECT_TRUE(gEventHandler->onKeyDown(UKeyCode('a', 0, 0)));
	EXPECT_EQ(log, (std::vector<std::string>{"a:key", "b:key", "a:key"}));

	// One unregister removes the first entry only.
	UEventHandler::unregisterHandler(&first);
	UEventHandler::unregisterHandler(&third); // not registered: nothing
	log.clear();
	gEventHandler->onWindowOpen(nullptr, true);
	EXPECT_EQ(log, (std::vector<std::string>{"b:wopen", "a:wopen"}));

	UEventHandler::unregisterHandler(&second);
	UEventHandler::unregisterHandler(&first);
	EXPECT_EQ(gEventHandler, nullptr);
	EXPECT_EQ(UEventHandler::getRegistry(), nullptr);

	// A fresh registry after the last one went; a handler that does not consume reports false.
	UEventHandler::registerHandler(&third);
	ASSERT_NE(gEventHandler, nullptr);
	EXPECT_FALSE(gEventHandler->onMouseDown(nullptr, 1));
	IPtr<CmObject> copy = owned(UEventHandler::getRegistry()->clone());
	EXPECT_EQ(static_cast<UEventHandlerRegistry*>(copy.get())->countHandlers(), 1);
	EXPECT_EQ(gEventHandler, static_cast<IEventHandler*>(UEventHandler::getRegistry()));
	UEventHandler::unregisterHandler(&third);
	EXPECT_EQ(gEventHandler, nullptr);
}

TEST(AppEventRegistryTest, AHandlerMayLeaveOrJoinDuringAPass)
{
	std::vector<std::string> log;
	RegistryRecordingHandler leaving(&log, "leaving", true), joining(&log, "joining"), staying(&log, "staying");

	// The last handler leaves during the pass: the registry outlives the pass (ASan).
	UEventHandler::registerHandler(&leaving);
	leaving.onKey = [&] { UEventHandler::unregisterHandler(&leaving); };
	EXPECT_TRUE(gEventHandler->onKeyDown(UKeyCode('x', 0, 0)));
	EXPECT_EQ(gEventHandler, nullptr);

	// One leaves, one joins in the middle of a pass: the joiner is called in the same pass, the
	// one behind the leaver is not skipped.
	UEventHandler::registerHandler(&leaving);
	UEventHandler::registerHandler(&staying);
	leaving.onKey = [&] {
		UEventHandler::unregisterHandler(&leaving);
		UEventHandler::registerHandler(&joining);
	};
	log.clear();
	gEventHandler->onKeyDown(UKeyCode('y', 0, 0));
	EXPECT_EQ(log, (std::vector<std::string>{"leaving:key", "staying:key", "joining:key"}));
	log.clear();
	gEventHandler->onKeyUp(UKeyCode('y', 0, 0));
	EXPECT_EQ(log, (std::vector<std::string>{"staying:keyup", "joining:keyup"}));

	// Every handler leaves during one pass, and one comes back: the new registry is published.
	staying.onKey = [&] {
		UEventHandler::unregisterHandler(&staying);
		UEventHandler::unregisterHandler(&joining);
		UEventHandler::registerHandler(&leaving);
	};
	leaving.onKey = nullptr;
	gEventHandler->onKeyDown(UKeyCode('z', 0, 0));
	ASSERT_NE(gEventHandler, nullptr);
	EXPECT_EQ(UEventHandler::getRegistry()->countHandlers(), 1);
	UEventHandler::unregisterHandler(&leaving);
	EXPECT_EQ(gEventHandler, nullptr);
}

TEST(AppEventRegistryTest, ModuleHooksThroughTheClassId)
{
	IEventHookRegistry* hooks = createModuleHookRegistry();
	ASSERT_NE(hooks, nullptr);
	std::vector<std::string> log;
	IPtr<RegistryModuleHook> first = owned(new RegistryModuleHook(log, "1", ResultOk));
	IPtr<RegistryModuleHook> second = owned(new RegistryModuleHook(log, "2", ResultFalse));

	// A user-interface hook listed once; the first one consuming stops the mouse, not moves.
	EXPECT_EQ(hooks->addUserInterfaceEventHook(first), ResultOk);
	EXPECT_EQ(hooks->addUserInterfaceEventHook(first), ResultOk);
	EXPECT_EQ(hooks->addUserInterfaceEventHook(second), ResultOk);
	ASSERT_NE(gEventHandler, nullptr);
	EXPECT_TRUE(gEventHandler->onMouseDown(nullptr, 3));
	gEventHandler->onWindowMoved(nullptr);
	EXPECT_FALSE(gEventHandler->onMouseMoved(nullptr));
	EXPECT_TRUE(gEventHandler->onMouseWheel(nullptr, 7, 8, 0, -2));
	gEventHandler->onWindowOpen(nullptr, false);
	EXPECT_EQ(log, (std::vector<std::string>{"1:down3", "1:wmoved", "2:wmoved", "1:wheel-null7/-2", "1:wopen-null",
	                                         "2:wopen-null"}));

	// Removing: absent answers 2; the last one unregisters the handler and the registry goes.
	EXPECT_EQ(hooks->removeUserInterfaceEventHook(first), ResultOk);
	EXPECT_EQ(hooks->removeUserInterfaceEventHook(first), ResultInvalidArgument);
	log.clear();
	EXPECT_FALSE(gEventHandler->onKeyDown(UKeyCode('k', 0, 0)));
	EXPECT_EQ(log, (std::vector<std::string>{"2:key107"}));
	EXPECT_EQ(hooks->removeUserInterfaceEventHook(second), ResultOk);
	EXPECT_EQ(gEventHandler, nullptr);

	// Application hooks: added twice, notified twice, removed one entry at a time.
	EXPECT_EQ(gApplicationEventHook, nullptr);
	hooks->addApplicationEventHook(second);
	hooks->addApplicationEventHook(second);
	ASSERT_NE(gApplicationEventHook, nullptr);
	log.clear();
	EXPECT_EQ(gApplicationEventHook->onValueChanged(nullptr), ResultOk);
	EXPECT_EQ(log, (std::vector<std::string>{"2:value", "2:value"}));
	EXPECT_EQ(hooks->removeApplicationEventHook(first), ResultInvalidArgument);
	EXPECT_EQ(hooks->removeApplicationEventHook(second), ResultOk);
	EXPECT_NE(gApplicationEventHook, nullptr);
	EXPECT_EQ(hooks->removeApplicationEventHook(second), ResultOk);
	EXPECT_EQ(gApplicationEventHook, nullptr);
	hooks->release();
}

TEST(AppEventRegistryTest, AHookMayRemoveItselfDuringAPass)
{
	IEventHookRegistry* hooks = createModuleHookRegistry();
	ASSERT_NE(hooks, nullptr);
	std::vector<std::string> log;
	IPtr<RegistryModuleHook> leaving = owned(new RegistryModuleHook(log, "leaving", ResultFalse));
	IPtr<RegistryModuleHook> next = owned(new RegistryModuleHook(log, "next", ResultFalse));
	hooks->addUserInterfaceEventHook(leaving);
	hooks->addUserInterfaceEventHook(next);
	hooks->addApplicationEventHook(leaving);
	hooks->addApplicationEventHook(next);

	// The leaver also takes the other one out: the registry and its handler go mid-pass (ASan).
	leaving->during = [&] {
		hooks->removeUserInterfaceEventHook(leaving);
		hooks->removeUserInterfaceEventHook(next);
		hooks->removeApplicationEventHook(leaving);
	};
	EXPECT_FALSE(gEventHandler->onKeyDown(UKeyCode('q', 0, 0)));
	EXPECT_EQ(gEventHandler, nullptr);
	EXPECT_EQ(log, (std::vector<std::string>{"leaving:key113"}));

	// The application pass was not running then; now the leaver leaves during one.
	hooks->addApplicationEventHook(leaving);
	leaving->during = [&] { hooks->removeApplicationEventHook(leaving); };
	log.clear();
	gApplicationEventHook->onCommandPerformed(nullptr, nullptr, nullptr);
	EXPECT_EQ(log, (std::vector<std::string>{"next:command", "leaving:command"}));
	log.clear();
	gApplicationEventHook->onCommandPerformed(nullptr, nullptr, nullptr);
	EXPECT_EQ(log, (std::vector<std::string>{"next:command"}));
	hooks->removeApplicationEventHook(next);
	EXPECT_EQ(gApplicationEventHook, nullptr);
	hooks->release();
}

} // namespace Quillmark
