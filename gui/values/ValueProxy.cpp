/*
 * Forwards the value interface to a target that can be exchanged while others stay bound to the
 * proxy. The proxy holds a reference to the target and is registered as its dependent, so calls go
 * down to the target and its changes come back through update(), which passes them on to the
 * proxy's own dependents. A plain proxy also mirrors the target's listener and tag, and setTarget
 * and update() keep them in step. The alias overrides those places to leave its own listener and
 * tag alone.
 */
#include "gui/values/ValueProxy.h"

#include "core/NoEventQueue.h"

namespace Quillmark::Binding {

namespace {

FUnknown* createProxyInterface()
{
	return (new ValueProxy)->asValue2();
}

FUnknown* createAliasInterface()
{
	return (new AliasValue)->asValue2();
}

constexpr FUID kProxyClassId(0x3A1F8E62, 0xC0974D5B, 0xB2E6184F, 0x9D57A30C);
constexpr FUID kAliasClassId(0x7E54B0A8, 0x19C64F3D, 0x85A2D9E1, 0x0B63F728);

} // namespace

MetaClass ValueProxy::classRecord("UValueProxy", newInstanceOf<ValueProxy>, nullptr, &Value::classRecord);
static MetaClass gProxyByClassId(nullptr, &createProxyInterface, &kProxyClassId);
MetaClass AliasValue::classRecord("UAliasValue", newInstanceOf<AliasValue>, nullptr, &ValueProxy::classRecord);
static MetaClass gAliasByClassId(nullptr, &createAliasInterface, &kAliasClassId);

ValueProxy::ValueProxy(Value* newTarget)
{
	flags |= kNoEventHook;
	tag = -1;
	if(newTarget)
		setTarget(newTarget);
}

ValueProxy::~ValueProxy()
{
	if(target)
	{
		dropTarget();
		announceTargetChange();
	}
}

// The proxy's own interfaces win, and the target is asked for the rest. A caller can thus reach,
// say, the IStringList of a list value through its proxy, but then holds the target's interface
// and doesn't follow a later change of target.
tresult ValueProxy::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IValueProxy)
	tresult result = Value::queryInterface(iid, obj);
	if(result != ResultOk && target)
		result = target->queryInterface(iid, obj);
	return result;
}

// Needs a target. The field is cleared before anything else, so a call that comes back during the
// removal finds no target; the reference is released last because old is used until then.
void ValueProxy::dropTarget()
{
	Value* old = target;
	target = nullptr;
	old->removeDependent(this);
	setListener(nullptr, 0, false);
	old->release();
}

void ValueProxy::announceTargetChange()
{
	if(Model::getEventQueue()->isQueueThread())
		announceNow(kChanged);
	else
		changed(kChanged);
}

// Setting the same target again brings listener and tag back in step, and stays silent only if
// both already agreed. sameTags is taken before setListener because that call overwrites the tag.
// A different target is referenced and observed before its listener and tag are taken over, and
// the announcement comes last, when the new state is complete.
void ValueProxy::setTarget(Value* newTarget)
{
	if(newTarget == target)
	{
		if(!target)
			return;
		bool sameTags = target->getTag() == tag;
		if(target->getListener() == listener)
		{
			setListener(target->getListener(), target->getTag(), false);
			if(sameTags)
				return;
		}
		else
			setListener(target->getListener(), target->getTag(), false);
	}
	else
	{
		if(target)
			dropTarget();
		target = newTarget;
		if(target)
		{
			target->addRef();
			target->addDependent(this);
			setListener(target->getListener(), target->getTag(), false);
		}
	}
	announceTargetChange();
}

void ValueProxy::update(FUnknown* changed, int32 message)
{
	if(!target || !changed || changed != target->asUnknown())
		return;
	if(message == kDestroyed)
	{
		setTarget(nullptr);
		return;
	}
	// Listener and tag are matched before the message goes on, so that dependents reacting to it
	// already see the target's current ones.
	if(target->getListener() != listener || target->getTag() != tag)
		setListener(target->getListener(), target->getTag(), false);
	announceNow(message);
}

void ValueProxy::setSharedListener(FUnknown* newListener, int32 newTag)
{
	// The proxy's own fields change first, so if the target reports its change, update() finds
	// both sides in step.
	setListener(newListener, newTag, false);
	if(target)
		target->setListener(newListener, newTag, false);
	announceNow(kChanged);
}

// Follows a chain of proxies: for A to B to a plain value, getTarget on A gives B and this gives
// the plain value. A chain that ends in a proxy without target gives null. It must not lead back
// to itself, or the recursion wouldn't end.
Value* ValueProxy::getFinalTarget()
{
	if(target && target->isTypeOf(kClassName, true))
		return static_cast<ValueProxy*>(target)->getFinalTarget();
	return target;
}

void ValueProxy::setTargetFrom(FUnknown* unknown)
{
	FObject* object = objectCast(unknown);
	// An object of another type clears the target instead of leaving the old one in place.
	if(object && object->isTypeOf(Value::kClassName, true))
		setTarget(static_cast<Value*>(object));
	else
		setTarget(nullptr);
}

IValue2* ValueProxy::getTargetValue()
{
	return target ? target->asValue2() : nullptr;
}

IValue2* ValueProxy::getFinalTargetValue()
{
	Value* final = getFinalTarget();
	return final ? final->asValue2() : nullptr;
}

void ValueProxy::setTag(int32 newTag)
{
	tag = newTag;
	if(target)
		target->setTag(newTag);
}

// Like most setters here, this does nothing without a target and announces nothing itself; the
// target's own message returns through update().
void ValueProxy::setValue(int32 newValue)
{
	if(target)
		target->setValue(newValue);
}

int32 ValueProxy::getValue()
{
	return target ? target->getValue() : Value::getValue();
}

int32 ValueProxy::getMin()
{
	return target ? target->getMin() : 0;
}

void ValueProxy::setMin(int32 minimum)
{
	if(target)
		target->setMin(minimum);
}

int32 ValueProxy::getMax()
{
	// Without a target the range is 0 to 1.
	return target ? target->getMax() : 1;
}

void ValueProxy::setMax(int32 maximum)
{
	if(target)
		target->setMax(maximum);
}

int32 ValueProxy::constrain(int32 newValue)
{
	return target ? target->constrain(newValue) : 0;
}

float ValueProxy::getNormalized()
{
	return target ? target->getNormalized() : 0.f;
}

void ValueProxy::setNormalized(float normalized)
{
	if(target)
		target->setNormalized(normalized);
}

void ValueProxy::setEnabled(bool enabled)
{
	if(target)
		target->setEnabled(enabled);
}

bool ValueProxy::isEnabled()
{
	return target && target->isEnabled();
}

void ValueProxy::setNotify(bool on)
{
	// Set on both sides, because the proxy sends messages of its own besides the target's.
	if(target)
		target->setNotify(on);
	Value::setNotify(on);
}

void ValueProxy::setImmediateUpdate(bool immediate)
{
	if(target)
		target->setImmediateUpdate(immediate);
	Value::setImmediateUpdate(immediate);
}

void ValueProxy::decrement()
{
	if(target)
		target->decrement();
}

void ValueProxy::increment()
{
	if(target)
		target->increment();
}

void ValueProxy::stepBy(int32 steps)
{
	if(target)
		target->stepBy(steps);
}

void ValueProxy::copyValueFrom(Value* source)
{
	if(target)
		target->copyValueFrom(source);
}

bool ValueProxy::getDefault(int32& out)
{
	// Without a target the result is false and out stays untouched.
	return target && target->getDefault(out);
}

bool ValueProxy::setDefault(int32 newDefault)
{
	return target && target->setDefault(newDefault);
}

void ValueProxy::performEdit(int32 newValue)
{
	if(!target)
		return;
	target->performEdit(newValue);
	// The target is tested again because the edit can run code that drops it. The commit is for a
	// target without a listener while this object has one, as can happen with an alias.
	if(target && !target->getListener() && listener)
		commit();
}

void ValueProxy::commit()
{
	if(!target)
		return;
	// Both objects are held, since code run by the commit may release the proxy or exchange its
	// target.
	IPtr<Value> keep(this);
	IPtr<Value> keepTarget(target);
	// The proxy shows the target's unconfirmed state during the commit. Afterwards that one bit
	// returns to its earlier state, while changes made meanwhile to other flags are kept.
	uint32 before = flags & kEditNotConfirmed;
	setFlags(kEditNotConfirmed, (target->getFlags() & kEditNotConfirmed) != 0);
	target->commit();
	flags = (flags & ~uint32(kEditNotConfirmed)) | before;
}

void ValueProxy::beginEdit()
{
	if(target)
		target->beginEdit();
}

void ValueProxy::endEdit(bool confirmed)
{
	if(target)
		target->endEdit(confirmed);
}

void ValueProxy::setEditBracketed(bool on)
{
	if(target)
		target->setEditBracketed(on);
}

bool ValueProxy::isEditBracketed()
{
	return target && target->isEditBracketed();
}

void ValueProxy::setMarked(bool on)
{
	if(target)
		target->setMarked(on);
}

bool ValueProxy::isMarked()
{
	return target && target->isMarked();
}

void ValueProxy::setClientFlagA(bool on)
{
	if(target)
		target->setClientFlagA(on);
}

bool ValueProxy::getClientFlagA()
{
	// Unlike the other flags, this one reads as true without a target.
	return target ? target->getClientFlagA() : true;
}

void ValueProxy::setClientFlagC(bool on)
{
	if(target)
		target->setClientFlagC(on);
}

bool ValueProxy::getClientFlagC()
{
	return target && target->getClientFlagC();
}

void ValueProxy::setSendEditMessages(bool on)
{
	if(target)
		target->setSendEditMessages(on);
}

bool ValueProxy::sendsEditMessages()
{
	return target && target->sendsEditMessages();
}

bool ValueProxy::isEditing()
{
	return target && target->isEditing();
}

void ValueProxy::setEditState(bool editing)
{
	if(target)
		target->setEditState(editing);
}

bool ValueProxy::isWrapping()
{
	return target && target->isWrapping();
}

void ValueProxy::setWrapping(bool on)
{
	if(target)
		target->setWrapping(on);
}

void ValueProxy::toString(String& text)
{
	if(target)
		target->toString(text);
}

void ValueProxy::toStringTruncated(String& text, int32 maxLength)
{
	if(target)
		target->toStringTruncated(text, maxLength);
}

void ValueProxy::fromString(const char16* text)
{
	if(target)
		target->fromString(text);
}

void ValueProxy::setType(int32 type)
{
	if(target)
		target->setType(type);
}

int32 ValueProxy::getType()
{
	return target ? target->getType() : 0;
}

float ValueProxy::getFloatValue()
{
	return target ? target->getFloatValue() : 0.f;
}

void ValueProxy::setFloatValue(float newValue, bool commitAfter)
{
	if(target)
		target->setFloatValue(newValue, commitAfter);
}

float ValueProxy::getFloatMin()
{
	return target ? target->getFloatMin() : 0.f;
}

float ValueProxy::getFloatMax()
{
	return target ? target->getFloatMax() : 0.f;
}

void ValueProxy::setFloatMin(float minimum)
{
	if(target)
		target->setFloatMin(minimum);
}

void ValueProxy::setFloatMax(float maximum)
{
	if(target)
		target->setFloatMax(maximum);
}

int32 ValueProxy::getValueKind()
{
	return target ? target->getValueKind() : 0;
}

void ValueProxy::setNormalizedValue(float normalized, bool commitAfter)
{
	// Goes through this object's own commit() and not the target's setNormalizedValue, so the flag
	// handling there applies.
	setNormalized(normalized);
	if(commitAfter)
		commit();
}

void ValueProxy::setFloatDefault(float newDefault)
{
	if(target)
		target->setFloatDefault(newDefault);
}

bool ValueProxy::getFloatDefault(float& out)
{
	return target && target->getFloatDefault(out);
}

bool ValueProxy::getFlag(int32 code)
{
	return target && target->getFlag(code);
}

void ValueProxy::setFlag(int32 code, bool on)
{
	if(target)
		target->setFlag(code, on);
}

bool ValueProxy::resetToDefaultValue()
{
	return target && target->resetToDefaultValue();
}

// The base is built without a target on purpose: its constructor would run ValueProxy::setTarget
// and take over listener and tag. Here the call reaches the alias's version.
AliasValue::AliasValue(Value* newTarget)
{
	if(newTarget)
		setTarget(newTarget);
}

// Clears the target itself, so the base destructor finds none and skips dropTarget, which would
// also reset the listener.
AliasValue::~AliasValue()
{
	if(Value* old = target)
	{
		target = nullptr;
		old->removeDependent(this);
		old->release();
		changed(kChanged);
	}
}

// With no listener or tag to match, setting the same target again has nothing to do. A new one is
// referenced and observed before the change is announced.
void AliasValue::setTarget(Value* newTarget)
{
	if(newTarget == target)
		return;
	if(Value* old = target)
	{
		target = nullptr;
		old->removeDependent(this);
		old->release();
	}
	target = newTarget;
	if(target)
	{
		target->addRef();
		target->addDependent(this);
	}
	changed(kChanged);
}

void AliasValue::setSharedListener(FUnknown* newListener, int32 newTag)
{
	if(target)
		target->setListener(newListener, newTag, false);
}

void AliasValue::update(FUnknown* changed, int32 message)
{
	if(!target || !changed || changed != target->asUnknown())
		return;
	if(message == kDestroyed)
		setTarget(nullptr);
	else
		announceNow(message);
}

} // namespace Quillmark::Binding
