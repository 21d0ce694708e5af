#pragma once
// Listeners and watchers that record what bound values tell them.

#include "base/FMessage.h"
#include "base/IApplicationEventHook.h"
#include "base/UpdateHandler.h"
#include "base/values/Value.h"

#include <string>
#include <vector>

namespace Quillmark::Testing {

// A controller: counts commits and records the edit messages it gets.
class RecordingListener : public CmObject
{
public:
	using CmObject::update;
	void update(CmObject* changed, int32 message) override
	{
		commits++;
		lastMessage = message;
		if(changed && changed->isTypeOf("Binding::Value", true))
		{
			auto* value = static_cast<Binding::Value*>(changed);
			lastFlags = value->getFlags();
			lastValue = value->getValue();
		}
	}
	int32 notify(FMessage* message) override
	{
		messages.push_back(message->getName());
		if(message->getObject("Value"))
			messagesWithValue++;
		return 1;
	}

	int32 commits = 0;
	int32 lastMessage = 0;
	int32 lastValue = 0;
	uint32 lastFlags = 0;
	int32 messagesWithValue = 0;
	std::vector<std::string> messages;
};

// A dependent (a control): records every change message it receives.
class RecordingDependent : public FObject
{
public:
	void update(FUnknown*, int32 message) override { messages.push_back(message); }
	int32 count(int32 message) const
	{
		int32 n = 0;
		for(int32 m : messages)
			n += m == message;
		return n;
	}

	std::vector<int32> messages;
};

// Delivers the queued change notifications, as the update pass does.
inline void deliverDeferred()
{
	UpdateHandler::instance(true)->triggerDeferredUpdates(nullptr);
}

// Counts the notifications of the application event hook.
class CountingHook : public IApplicationEventHook
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	tresult onCommandPerformed(const char16*, const char16*, const char16*) override { return ResultOk; }
	tresult onActionPerformed(const char16*, const char16*, const char16*, const char16*) override
	{
		return ResultOk;
	}
	tresult onValueChanged(IValue2*) override
	{
		changes++;
		return ResultOk;
	}
	tresult onValueEditing(IValue2*) override
	{
		editing++;
		return ResultOk;
	}
	tresult onReservedEvent(void*, void*) override { return ResultOk; }

	int32 changes = 0;
	int32 editing = 0;
};

struct HookScope
{
	explicit HookScope(IApplicationEventHook* hook) { gApplicationEventHook = hook; }
	~HookScope() { gApplicationEventHook = nullptr; }
};


} // namespace Quillmark::Testing
