/*
 * Drives UPluginController, UPluginValue and FViewNodeWrapper against fake plug-in objects that
 * offer or withhold their interfaces by switches. A call on a host class travels through
 * queryInterface into a fake, which notes it in a log, counter or list, and the test compares that
 * trace and the returned value with what it expects. The fakes live on the stack with a count of
 * 1, so a count that returns to 1 shows that the host has let go. Framework objects are really
 * counted: the tests hold them in an IPtr or release them by hand, and the host has to be gone
 * before the final counts are read.
 */
#include "archive/FAttributes.h"
#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "base/values/Value.h"
#include "gui/plugview/FViewNodeWrapper.h"
#include "gui/plugview/IPlugControllerFaces.h"
#include "gui/plugview/UPluginController.h"
#include "gui/plugview/UPluginValue.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/undo/GAction.h"
#include "gui/view/UView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Quillmark {
namespace PluginControllerTestDetail {

// Reference counting of the fakes: they are stack objects in the tests, so the count is only
// watched, never acted on.
#define SW_FAKE_REFCOUNT                               \
	uint32 addRef() override { return ++references; } \
	uint32 release() override { return --references; } \
	int32 references = 1;

// A plug-in parameter: always the plain face; the value face and the listener face when the
// test switches them on. Every call lands in the log.
class FakeParameter final : public IValue, public IParameterListeners, public IParameterStateSink
{
public:
	// Brings in addRef, release and a count that starts at 1 for the test's own hold; references
	// taken by the host come on top of that.
	SW_FAKE_REFCOUNT

	bool valueFace = false;
	// Decides how changes reach a UPluginValue: through addListener() when set, through the update
	// handler when not.
	bool listenerFace = false;
	bool throws = false;
	int32 value = 3;
	int32 minimum = 0;
	int32 maximum = 10;
	float normalized = 0.5f;
	// The length claimed when the text size is asked for. It is separate from the text itself, so
	// a test can have the plug-in claim a wrong length.
	int32 reportedLength = 5;
	std::u16string text = u"hello";
	std::vector<std::string> log;
	// Held without a reference, so a listener has to remove itself before it dies.
	std::vector<IPlugController*> listeners;

	// Several bases lead to FUnknown, so the path through IValue has to be spelled out. It is the
	// same path queryInterface takes for FUnknown, and both must give one address, because that
	// address serves as the parameter's identity.
	FUnknown* unknown() { return static_cast<IParameter*>(static_cast<IValue*>(this)); }

	// A face that is switched off is refused like an unknown one, with the output left null and no
	// reference added.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == FUnknown::iid || iid == IParameter::iid)
			*obj = static_cast<IParameter*>(static_cast<IValue*>(this));
		else if(iid == IValue::iid && valueFace)
			*obj = static_cast<IValue*>(this);
		else if(iid == IParameterListeners::iid && listenerFace)
			*obj = static_cast<IParameterListeners*>(this);
		else if(iid == IParameterStateSink::iid)
			*obj = static_cast<IParameterStateSink*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}

	// IParameter: the plain text fills the whole 512-unit buffer without a terminator.
	void getText128(char16 buffer[128]) override
	{
		for(int i = 0; i < UPluginValue::kParameterTextUnits; i++)
			buffer[i] = u'x';
	}
	void fromString(const char16*) override {}
	int32 getIntValue() override
	{
		if(throws)
			throw std::runtime_error("plug-in failure");
		return value;
	}
	void performEdit(int32 v) override
	{
		// The edit is logged and also stored, so the host reads the new value back on its next
		// comparison.
		log.push_back("performEdit " + std::to_string(v));
		value = v;
	}
	int32 getIntMin() override { return minimum; }
	int32 getIntMax() override { return maximum; }

	// IValue
	void setPlugTarget(FUnknown*, int32) override {}
	int32 getValueKind() override { return 1; }
	int32 getTag() override { return 0; }
	void enableNotify(bool on) override { log.push_back(std::string("enableNotify ") + (on ? "1" : "0")); }
	void setEnabled(bool) override {}
	bool isEnabled() override { return true; }
	void beginOrEndEdit(bool begin) override { log.push_back(begin ? "begin" : "end"); }
	bool inEdit() override { return true; }
	void getTextBuffer(char16* buffer, int32* size) override
	{
		// The first half of a two-step exchange: without a buffer only the length is asked for.
		// The second call brings the buffer, with its capacity in size, and only that call is
		// logged.
		if(!buffer)
		{
			*size = reportedLength;
			return;
		}
		// A careless plug-in: writes its text and no terminator, within the capacity it got.
		for(int32 i = 0; i < *size && i < static_cast<int32>(text.size()); i++)
			buffer[i] = text[static_cast<size_t>(i)];
		log.push_back("capacity " + std::to_string(*size));
	}
	bool parseText(const char16*, bool) override { return false; }
	void setIntValue(int32 v, bool commit) override
	{
		// The commit mark is what tells performEdit() on the host's value apart from setValue(),
		// as both end up here when the value face is on.
		log.push_back("setIntValue " + std::to_string(v) + (commit ? " commit" : ""));
		value = v;
	}
	void setIntMin(int32 v) override { minimum = v; }
	void setIntMax(int32 v) override { maximum = v; }
	float getFloatValue() override { return 0; }
	void setFloatValue(float, bool) override {}
	float getFloatMin() override { return 0; }
	float getFloatMax() override { return 0; }
	void setFloatMin(float) override {}
	void setFloatMax(float) override {}
	float getNormalized() override { return normalized; }
	void setNormalizedValue(float, bool commit) override { log.push_back(commit ? "normalized commit" : "normalized"); }

	// IParameterListeners
	tresult addListener(IPlugController* listener) override
	{
		listeners.push_back(listener);
		return ResultOk;
	}
	tresult removeListener(IPlugController* listener) override
	{
		std::erase(listeners, listener);
		return ResultOk;
	}

	// IParameterStateSink
	tresult reservedA() override { return ResultOk; }
	tresult reservedB() override { return ResultOk; }
	tresult setState(int32 code, bool on) override
	{
		log.push_back("state " + std::to_string(code) + (on ? " 1" : " 0"));
		return ResultOk;
	}
};

// A plug-in controller with every face the host may ask for, each switched on by the test.
class FakePlugin final : public IPlugController,
                         public ISubControllerProvider,
                         public IPlugPersistent,
                         public IControllerHook,
                         public IViewFactory,
                         public ICommandInterpreter,
                         public IApplyHandler,
                         public IMessageReceiver
{
public:
	SW_FAKE_REFCOUNT

	std::map<std::string, FUnknown*> parameters;
	// Doubles as the switch for ISubControllerProvider, which is offered only while there is at
	// least one entry.
	std::map<std::string, FUnknown*> subControllers;
	bool persistent = false, hook = false, factory = false, interpreter = false, applier = false, receiver = false;
	// Shared by saveState, loadState, interpretCommand and apply, so a test can pick success,
	// refusal or another code in one place.
	tresult answer = ResultOk;
	int32 received = 0;
	int32 stateCalls = 0;
	bool throwOnSave = false;
	std::string lastCommand;

	FUnknown* unknown() { return static_cast<IPlugController*>(this); }

	// The switches are read at each query, so a test can turn a face on after the host controller
	// has been built and see it used from then on.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		if(iid == FUnknown::iid || iid == IPlugController::iid)
			*obj = static_cast<IPlugController*>(this);
		else if(iid == ISubControllerProvider::iid && !subControllers.empty())
			*obj = static_cast<ISubControllerProvider*>(this);
		else if(iid == IPlugPersistent::iid && persistent)
			*obj = static_cast<IPlugPersistent*>(this);
		else if(iid == IControllerHook::iid && hook)
			*obj = static_cast<IControllerHook*>(this);
		else if(iid == IViewFactory::iid && factory)
			*obj = static_cast<IViewFactory*>(this);
		else if(iid == ICommandInterpreter::iid && interpreter)
			*obj = static_cast<ICommandInterpreter*>(this);
		else if(iid == IApplyHandler::iid && applier)
			*obj = static_cast<IApplyHandler*>(this);
		else if(iid == IMessageReceiver::iid && receiver)
			*obj = static_cast<IMessageReceiver*>(this);
		if(!*obj)
			return ResultNoInterface;
		addRef();
		return ResultOk;
	}

	// Hands out a borrowed pointer without addRef; a host that keeps the object has to take its
	// own reference.
	tresult getParameter(const char8* name, FUnknown** object) override
	{
		auto found = parameters.find(name);
		*object = found == parameters.end() ? nullptr : found->second;
		return *object ? ResultOk : ResultFalse;
	}
	tresult valueChanged(IValue2*, int32) override { return ResultOk; }
	tresult getSubController(const char8* name, FUnknown** object) override
	{
		auto found = subControllers.find(name);
		*object = found == subControllers.end() ? nullptr : found->second;
		return *object ? ResultOk : ResultFalse;
	}
	tresult getClassID(FUID* id) override
	{
		*id = FUID(1, 2, 3, 4);
		return ResultOk;
	}
	tresult saveState(IAttributes* attributes) override
	{
		// Comes before the counter, so a save that throws is not included in stateCalls.
		if(throwOnSave)
			throw std::runtime_error("save failed");
		stateCalls++;
		attributes->setValue("state", FVariant(int64(42)));
		return answer;
	}
	tresult loadState(IAttributes* attributes) override
	{
		stateCalls++;
		FVariant value;
		// Succeeds only if the list holds the entry saveState() wrote, which shows that the saved
		// list came back and not an empty one.
		return attributes->getValue("state", value) == ResultOk ? answer : ResultFalse;
	}
	tresult check(const char8* argument) override { return std::string(argument) == "yes" ? ResultOk : ResultFalse; }
	tresult createView(const char8*, const PlugViewRect*, FUnknown** view) override
	{
		*view = nullptr;
		return ResultFalse;
	}
	tresult checkView(const char8* argument) override { return std::string(argument) == "view" ? ResultOk : ResultFalse; }
	tresult interpretCommand(const char8* category, const char8* name, int32 checkOnly) override
	{
		// Noted before the answer is given, so refused commands leave a trace as well.
		lastCommand = std::string(category) + "/" + name + (checkOnly ? " check" : "");
		return answer;
	}
	tresult apply() override { return answer; }
	int32 receiveMessage(IMessage*) override
	{
		received++;
		// This 7 and the fallback controller's 9 differ from the 0, 1 and -1 of the host, so the
		// result of notify() tells who took the message.
		return 7;
	}
};

// A plug-in controller that only makes views for skin nodes: it keeps the node it is handed
// when asked to, and answers the view the test gives it.
class FakeFactory2 final : public IViewFactory2
{
public:
	SW_FAKE_REFCOUNT
	bool keepNode = false;
	IViewNode2* keptNode = nullptr;
	UView* viewToMake = nullptr;
	std::string seenName;
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// There is no IPlugController face here: the host has to cope with a plug-in object that
		// does nothing but make views.
		if(iid == IViewFactory2::iid || iid == FUnknown::iid)
		{
			addRef();
			*obj = static_cast<IViewFactory2*>(this);
			return ResultOk;
		}
		*obj = nullptr;
		return ResultNoInterface;
	}
	// The view argument goes both ways: it brings the skin node in and takes the made view out.
	// With no view to make, the node is still there on return although the result is ResultOk, so
	// the caller has to tell one from the other.
	tresult createView(const char8* name, const PlugViewRect*, FUnknown** view) override
	{
		seenName = name;
		void* face = nullptr;
		// A successful query adds a reference, and that is what keeps the node alive after this
		// call. The test gives it back.
		if(keepNode && (*view)->queryInterface(IViewNode2::iid, &face) == ResultOk)
			keptNode = static_cast<IViewNode2*>(face);
		// No reference is added, so the one from creation passes to the caller.
		if(viewToMake)
			*view = static_cast<IDependent*>(static_cast<FObject*>(viewToMake));
		return ResultOk;
	}
};

// A controller that answers one value, counts messages and takes views.
class FallbackController final : public FController
{
public:
	// Not owned; the test releases it.
	Binding::Value* value = nullptr;
	int32 messages = 0;
	Binding::Value* getValue(const char8* name) override
	{
		return std::string(name) == "fallback" ? value : nullptr;
	}
	int32 notify(FMessage*) override
	{
		messages++;
		return 9;
	}
};

// Records the change messages of a value.
class ChangeCounter final : public FObject
{
public:
	std::vector<int32> messages;
	void update(FUnknown*, int32 message) override { messages.push_back(message); }
};

#undef SW_FAKE_REFCOUNT

} // namespace PluginControllerTestDetail

using namespace PluginControllerTestDetail;

TEST(PluginController, ValueLookupTable)
{
	FakePlugin plugin;
	FakeParameter parameter;
	auto* own = new Binding::Value;
	plugin.parameters["gain"] = parameter.unknown();
	plugin.parameters["own"] = own->asUnknown();
	auto* fallbackValue = new Binding::Value;
	auto* fallback = new FallbackController;
	fallback->value = fallbackValue;
	plugin.parameters["fallback"] = parameter.unknown();
	{
		// The inner scope ends the controller before the counts below are read. owned() takes over
		// the reference from new, so leaving the scope destroys it.
		IPtr<UPluginController> controller = owned(new UPluginController(plugin.unknown()));
		controller->setFallbackController(fallback);
		// One reference from new and one taken by the controller.
		EXPECT_EQ(fallback->getRefCount(), 2);

		// Fallback first, even when the plug-in knows the name.
		EXPECT_EQ(controller->getValue("fallback"), fallbackValue);
		// A framework value handed out by the plug-in is bound as it is.
		EXPECT_EQ(controller->getValue("own"), own);
		// The second lookup must give the same object too, not a wrapper around it.
		EXPECT_EQ(controller->getValue("own"), own);
		// Still 1: the name "fallback" was answered without the plug-in's parameter being
		// retained.
		EXPECT_EQ(parameter.references, 1);
		// A new value is made once and kept, retaining the parameter.
		Binding::Value* gain = controller->getValue("gain");
		ASSERT_NE(gain, nullptr);
		EXPECT_STREQ(gain->isA(), "UPluginValue");
		EXPECT_TRUE(gain->isTypeOf("Binding::Value"));
		EXPECT_EQ(controller->getValue("gain"), gain);
		// Two lookups, but one reference more: the second was answered from the kept value.
		EXPECT_EQ(parameter.references, 2);
		EXPECT_EQ(controller->getValue("missing"), nullptr);
		EXPECT_EQ(controller->getValue(nullptr), nullptr);
	}
	EXPECT_EQ(parameter.references, 1);
	EXPECT_EQ(plugin.references, 1);
	EXPECT_EQ(fallback->getRefCount(), 1);
	fallback->release();
	fallbackValue->release();
	// The controller has let go of its hold by now, so this gives back the reference from new.
	own->release();

	// Without a plug-in controller nothing but the fallback answers.
	IPtr<UPluginController> empty = owned(new UPluginController(nullptr));
	// A null controller is a permitted state, so each kind of request has to give its empty answer
	// and not fail.
	EXPECT_EQ(empty->getValue("gain"), nullptr);
	EXPECT_EQ(empty->getObject("sub"), nullptr);
	EXPECT_FALSE(empty->getFlag("yes"));
	EXPECT_EQ(empty->notify(nullptr), 0);
}

TEST(PluginController, PlainParameterValue)
{
	FakeParameter parameter;
	IPtr<UPluginValue> value = owned(new UPluginValue(parameter.unknown(), "gain"));
	ChangeCounter counter;
	value->addDependent(&counter);

	EXPECT_EQ(value->getValue(), 3);
	EXPECT_EQ(value->getMax(), 10);
	// Constrained to the parameter's range; an equal value is not sent again.
	value->setValue(99);
	// 99 was held to the maximum and sent as 10. This 10 then equals the current value and is
	// dropped, so only the 10 and the later 4 reach the log.
	value->setValue(10);
	value->performEdit(4);
	EXPECT_EQ(parameter.log, (std::vector<std::string>{"performEdit 10", "performEdit 4"}));
	// The 512-unit text buffer is cut at its end when the plug-in leaves no terminator.
	String text;
	value->toString(text);
	EXPECT_EQ(text.length(), UPluginValue::kParameterTextUnits - 1);

	// Without listener face the parameter reaches the value through the update handler.
	UpdateHandler::instance()->triggerUpdates(parameter.unknown(), 1);
	EXPECT_EQ(counter.messages, std::vector<int32>{1});

	// Only the value's own identities and the plug-in controller face answer.
	void* face = nullptr;
	EXPECT_EQ(value->queryInterface(IValue2::iid, &face), ResultNoInterface);
	EXPECT_EQ(value->queryInterface(IPlugController::iid, &face), ResultOk);
	auto* plug = static_cast<IPlugController*>(face);
	FUnknown* found = nullptr;
	EXPECT_EQ(plug->getParameter("gain", &found), ResultOk);
	EXPECT_EQ(found, parameter.unknown());
	// Names are compared with case, and a failed lookup clears the output, which still held the
	// parameter from the call before.
	EXPECT_EQ(plug->getParameter("Gain", &found), ResultFalse);
	EXPECT_EQ(found, nullptr);
	// Gives back the reference added by the successful query.
	plug->release();
	// The counter is declared after the value and so is destroyed before it; left registered, it
	// would be a dangling dependent.
	value->removeDependent(&counter);

	// A plug-in that throws reads as 0.
	parameter.throws = true;
	// The exception must be caught inside the value, as it would otherwise run into host code that
	// expects a plain number.
	EXPECT_EQ(value->getValue(), 0);
}

TEST(PluginController, RichParameterValue)
{
	FakeParameter parameter;
	parameter.valueFace = true;
	parameter.listenerFace = true;
	{
		IPtr<UPluginValue> value = owned(new UPluginValue(parameter.unknown(), "gain"));
		// The value registers itself while it is constructed. The check has to stop the test on
		// failure, because listeners[0] is used below.
		ASSERT_EQ(parameter.listeners.size(), 1u);
		ChangeCounter counter;
		value->addDependent(&counter);
		// Null arguments are enough: the value takes the call itself as the sign of a change and
		// tells its dependents.
		parameter.listeners[0]->valueChanged(nullptr, 0);
		EXPECT_EQ(counter.messages, std::vector<int32>{1});
		value->removeDependent(&counter);

		value->setValue(7);
		value->performEdit(8);
		value->beginEdit();
		value->endEdit(true);
		value->setNotify(false);
		// The log is in call order. setValue() goes out uncommitted and performEdit() committed,
		// while the single setNotify(false) at the end reaches the plug-in twice, through the
		// value face and through the state sink.
		EXPECT_EQ(parameter.log, (std::vector<std::string>{"setIntValue 7", "setIntValue 8 commit", "begin", "end",
		                                                   "enableNotify 0", "state 1 0"}));
		EXPECT_TRUE(value->getFlags() & Binding::Value::kSilent);

		// Normalized answers: NaN reads 0, the rest is held to 0..1.
		const float cases[][2] = {{0.25f, 0.25f}, {std::numeric_limits<float>::quiet_NaN(), 0.f}, {2.f, 1.f}, {-1.f, 0.f}};
		for(auto& c : cases)
		{
			parameter.normalized = c[0];
			EXPECT_EQ(value->getNormalized(), c[1]);
		}

		// Text: the length comes from the plug-in, capped, and the buffer is always terminated.
		parameter.log.clear();
		String text;
		value->toString(text);
		EXPECT_EQ(std::u16string(text.text16()), u"hello");
		// Claims about a billion units. The capacity passed on is the cap plus one unit for the
		// terminator, and the text still ends after the five units really written.
		parameter.reportedLength = 1 << 30;
		value->toString(text);
		EXPECT_EQ(parameter.log.back(), "capacity " + std::to_string(UPluginValue::kMaxTextLength + 1));
		EXPECT_EQ(std::u16string(text.text16()), u"hello");
		// A negative length has to end as empty text and must not reach an allocation or a copy as
		// a size.
		parameter.reportedLength = -5;
		value->toString(text);
		EXPECT_EQ(text.length(), 0);
	}
	// The value must have removed itself when it was destroyed; otherwise the parameter would go
	// on calling a dead listener.
	EXPECT_TRUE(parameter.listeners.empty());
	EXPECT_EQ(parameter.references, 1);
}

TEST(PluginController, SubControllersAndPreset)
{
	FakePlugin plugin, sub, other;
	// Two names lead to one plug-in object. The cast picks one of the several FUnknown bases of
	// the fake, which would be ambiguous without it.
	plugin.subControllers["sub"] = static_cast<IPlugController*>(&sub);
	plugin.subControllers["same"] = static_cast<IPlugController*>(&sub);
	plugin.subControllers["other"] = static_cast<IPlugController*>(&other);
	plugin.persistent = true;
	IPtr<UPluginController> controller = owned(new UPluginController(plugin.unknown()));
	FUnknown* first = controller->getObject("sub");
	ASSERT_NE(first, nullptr);
	// Wrappers are found by the plug-in object and not by name, so both names share one wrapper
	// and the object is retained just once, as the count of 2 below confirms.
	EXPECT_EQ(controller->getObject("same"), first);
	EXPECT_NE(controller->getObject("other"), first);
	EXPECT_EQ(controller->getObject("missing"), nullptr);
	EXPECT_EQ(sub.references, 2);
	// No preset list controller in this program: "Preset" answers null, every time.
	EXPECT_EQ(controller->getObject("Preset"), nullptr);
	EXPECT_EQ(controller->getObject("Preset"), nullptr);
	// Drops the last reference to the controller here, which also ends its sub-controller
	// wrappers, so the counts can be read at once.
	controller = nullptr;
	EXPECT_EQ(sub.references, 1);
	EXPECT_EQ(plugin.references, 1);
}

TEST(PluginController, HookAndMessages)
{
	FakePlugin plugin;
	IPtr<UPluginController> controller = owned(new UPluginController(plugin.unknown()));

	// The hook: the controller hook first, then the first factory's check, else false.
	EXPECT_FALSE(controller->getFlag("yes"));
	plugin.factory = true;
	EXPECT_TRUE(controller->getFlag("view"));
	// The factory's check accepts only "view" and the hook's only "yes", so the answers tell which
	// of the two was asked.
	EXPECT_FALSE(controller->getFlag("yes"));
	plugin.hook = true;
	EXPECT_TRUE(controller->getFlag("yes"));
	// A hook that says no is final: the factory would have said yes, but is not asked any more.
	EXPECT_FALSE(controller->getFlag("view"));

	auto* fallback = new FallbackController;
	IPtr<FMessage> interpret = owned(new FMessage("Interpret"));
	auto* action = new GAction("Edit", "Undo");
	interpret->setObject("Action", action, 1);
	IPtr<FMessage> canInterpret = owned(new FMessage("CanInterpret"));
	canInterpret->setObject("Action", new GAction("Edit", "Redo"), 1);
	IPtr<FMessage> apply = owned(new FMessage("Apply"));
	IPtr<FMessage> selection = owned(new FMessage("Selection Changed"));
	IPtr<FMessage> other = owned(new FMessage("Other"));

	// Without the faces everything falls through to the receiver, then to nothing.
	EXPECT_EQ(controller->notify(interpret), 0);
	plugin.receiver = true;
	EXPECT_EQ(controller->notify(other), 7);
	plugin.interpreter = plugin.applier = true;

	struct Row
	{
		FMessage* message;
		tresult answer;
		int32 expected;
	};
	// ResultOk gives 1 and 4 gives -1. ResultFalse means not taken, so the message goes on to the
	// receiver and its 7 comes back. Apply also counts 3 as handled.
	const Row rows[] = {
	    {interpret, ResultOk, 1},  {interpret, 4, -1},  {interpret, ResultFalse, 7}, {canInterpret, ResultOk, 1},
	    {apply, ResultOk, 1},      {apply, 3, 1},       {apply, 4, -1},              {selection, ResultOk, 1},
	};
	for(const Row& row : rows)
	{
		plugin.answer = row.answer;
		EXPECT_EQ(controller->notify(row.message), row.expected) << row.message->getName() << " " << row.answer;
	}
	// The last command comes from the CanInterpret row, marked as a check only. The Apply and
	// Selection Changed rows after it did not go through interpretCommand().
	EXPECT_EQ(plugin.lastCommand, "Edit/Redo check");

	// With a fallback, the messages the plug-in does not take go there instead.
	controller->setFallbackController(fallback);
	plugin.answer = ResultFalse;
	// The receiver is still switched on and would answer 7, so the 9 shows that the fallback takes
	// its place.
	EXPECT_EQ(controller->notify(interpret), 9);
	EXPECT_EQ(controller->notify(other), 9);
	EXPECT_EQ(fallback->messages, 2);
	// Makes the controller drop its reference, so that the release below gives up the test's own.
	controller->setFallbackController(nullptr);
	fallback->release();
}

TEST(PluginController, PresetStorage)
{
	FakePlugin plugin;
	IPtr<UPluginController> controller = owned(new UPluginController(plugin.unknown()));
	IPresetStorage* storage = controller.get();
	// Without the persistence face there is nothing to save, and the answer is null and not an
	// empty list.
	EXPECT_EQ(storage->createPresetData(nullptr), nullptr);
	plugin.persistent = true;

	FObject* data = storage->createPresetData(nullptr);
	ASSERT_NE(data, nullptr);
	EXPECT_TRUE(data->isTypeOf("FAttributes"));
	EXPECT_TRUE(storage->applyPresetData(nullptr, data));
	// One save and one load. Neither the request made before the face was switched on nor anything
	// else adds to this.
	EXPECT_EQ(plugin.stateCalls, 2);

	// Only attribute lists are restored; the plug-in is not asked for anything else.
	auto* notAttributes = new GAction("a", "b");
	EXPECT_FALSE(storage->applyPresetData(nullptr, notAttributes));
	EXPECT_FALSE(storage->applyPresetData(nullptr, nullptr));
	EXPECT_EQ(plugin.stateCalls, 2);
	notAttributes->release();

	// A failing or throwing save gives nothing.
	plugin.answer = ResultFalse;
	// The fake has already written its entry when it answers ResultFalse, so a partly filled list
	// must be discarded and not returned.
	EXPECT_EQ(storage->createPresetData(nullptr), nullptr);
	plugin.throwOnSave = true;
	EXPECT_EQ(storage->createPresetData(nullptr), nullptr);
	// The caller owns the created data.
	data->release();
}

TEST(PluginController, CopyOutlivesOriginal)
{
	FakePlugin plugin, sub;
	FakeParameter parameter;
	plugin.parameters["gain"] = parameter.unknown();
	plugin.subControllers["sub"] = static_cast<IPlugController*>(&sub);
	auto* fallback = new FallbackController;
	auto* original = new UPluginController(plugin.unknown());
	original->setFallbackController(fallback);
	Binding::Value* gain = original->getValue("gain");
	FUnknown* subController = original->getObject("sub");
	auto* copy = static_cast<UPluginController*>(original->clone());
	// Drops the only reference to the original and so destroys it. The two pointers fetched above
	// stay valid only because the copy shares the same objects.
	original->release();

	// The same address, not an equal value: things bound to the value before the copy stay
	// connected to what the copy answers.
	EXPECT_EQ(copy->getValue("gain"), gain);
	EXPECT_EQ(copy->getObject("sub"), subController);
	EXPECT_EQ(copy->getFallbackController(), fallback);
	EXPECT_EQ(copy->getValue("gain")->getValue(), 3);
	copy->release();
	// Back at 1 only if the copy took references of its own and released each of them once;
	// sharing without counting would show here as a wrong number.
	EXPECT_EQ(plugin.references, 1);
	EXPECT_EQ(parameter.references, 1);
	EXPECT_EQ(fallback->getRefCount(), 1);
	fallback->release();
}

TEST(PluginController, NodeWrapperAndViewFactory)
{
	FViewNode node;
	node.setName("knob");
	node.setRect(Rect(1, 2, 31, 22));
	auto addProperty = [&](const char8* name, const char8* value) {
		auto* property = new FPropertyNode;
		property->setName(name);
		property->setData(value);
		node.addChild(property);
	};
	addProperty("true", "true");
	addProperty("one", "1");
	addProperty("yes", "yes");
	addProperty("empty", "");
	addProperty("number", "x-12");

	auto* wrapper = new FViewNodeWrapper(nullptr, &node);
	// Only "true" and "1" read as true. "yes" is false even against a default of true, so text
	// that is present but unknown does not fall back to the default, while empty or missing text
	// does.
	const struct
	{
		const char8* name;
		bool defaultValue;
		bool expected;
	} rows[] = {{"true", false, true}, {"one", false, true}, {"yes", true, false}, {"empty", true, true}, {"missing", false, false}};
	for(const auto& row : rows)
		EXPECT_EQ(wrapper->getPropertyBool(row.name, row.defaultValue), row.expected) << row.name;
	EXPECT_EQ(wrapper->countProperties(), 5);
	EXPECT_STREQ(wrapper->getPropertyName(4), "number");
	// The valid indices are 0 to 4; one past the end gives null.
	EXPECT_EQ(wrapper->getPropertyName(5), nullptr);
	// Text before the number is skipped, so "x-12" reads as -12 with its sign kept. Text without a
	// number gives the default, here 5.
	EXPECT_EQ(wrapper->getPropertyInt("number", 0), -12);
	EXPECT_EQ(wrapper->getPropertyInt("empty", 5), 5);
	// A missing attribute is an empty string and not null, so the result can be used as text
	// without a check.
	EXPECT_STREQ(wrapper->getAttribute("absent"), "");
	void* face = nullptr;
	EXPECT_EQ(wrapper->queryInterface(IViewNode::iid, &face), ResultOk);
	EXPECT_EQ(wrapper->queryInterface(IViewNode2::iid, nullptr), ResultInvalidArgument);
	// Balances the reference from the successful query; the refused one with a null output added
	// none.
	static_cast<IViewNode*>(face)->release();
	wrapper->endCall();
	wrapper->release();

	// A factory that keeps the node past the call: it still reads the node as it was.
	FakeFactory2 factory;
	factory.keepNode = true;
	auto* fallback = new FallbackController;
	IPtr<UPluginController> controller = owned(new UPluginController(&factory));
	controller->setFallbackController(fallback);
	// The factory reports ResultOk but leaves the node where the view should be. The controller
	// has to see that this is no view and answer null.
	EXPECT_EQ(controller->createView(&node, nullptr), nullptr);
	EXPECT_EQ(factory.seenName, "knob");
	ASSERT_NE(factory.keptNode, nullptr);
	// Changes the original after the call. The kept node must still show "knob" and five
	// properties, so it cannot be reading through to this node any more.
	node.setName("renamed");
	node.removeChildrenOfKind(kSkinProperty);
	EXPECT_EQ(std::u16string(factory.keptNode->getName()), u"knob");
	EXPECT_EQ(factory.keptNode->countProperties(), 5);
	// Gives back the reference the factory took by its query.
	factory.keptNode->release();

	// A framework view made by the factory is the answer, with the factory's reference.
	factory.keepNode = false;
	factory.viewToMake = new UView(Rect(0, 0, 10, 10), nullptr);
	UView* made = controller->createView(&node, nullptr);
	EXPECT_EQ(made, factory.viewToMake);
	// The count of 1 is the reference from creation, passed from the factory through the
	// controller to the caller, who has to release it.
	EXPECT_EQ(made->getRefCount(), 1);
	made->release();
	// Ends the controller first, so that the count below shows whether it released the factory.
	controller = nullptr;
	EXPECT_EQ(factory.references, 1);
	fallback->release();
}

} // namespace Quillmark
