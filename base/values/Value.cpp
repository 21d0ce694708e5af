#include "base/values/Value.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/IApplicationEventHook.h"
#include "base/StringConvert.h"
#include "base/UpdateHandler.h"
#include "components/TranslatedString.h"
#include "components/Translator.h"
#include "files/FStream.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace Quillmark::Binding {

namespace {

const FString& textContext()
{
	static const FString context = makeTranslationContext(__FILE__);
	return context;
}

const TranslatedString& onText()
{
	static const TranslatedString text(u"On", textContext().text8());
	return text;
}

const TranslatedString& offText()
{
	static const TranslatedString text(u"Off", textContext().text8());
	return text;
}

// The texts are made during static initialisation, as every translated text of a source file.
[[maybe_unused]] const bool gTextsMade = (onText(), offText(), true);

FUnknown* createValueInterface()
{
	return static_cast<IValue2*>(new Value);
}

constexpr FUID kValueClassId(0x4F6B12D0, 0x98A34C5E, 0xB1D7206F, 0x3CE84A19);

MetaClass gValueByClassId(nullptr, &createValueInterface, &kValueClassId);

} // namespace

MetaClass Value::classRecord("UValue", newInstanceOf<Value>, nullptr, &CmObject::classRecord);

int32 truncateToInt32(double value)
{
	if(std::isnan(value))
		return 0;
	if(value >= 2147483647.0)
		return std::numeric_limits<int32>::max();
	if(value <= -2147483648.0)
		return std::numeric_limits<int32>::min();
	return static_cast<int32>(value);
}

int32 roundToInt32(double value)
{
	if(std::isnan(value))
		return 0;
	return truncateToInt32(std::round(value));
}

Value::Value() = default;

Value::Value(const Value& other)
: CmObject(other), IValue2(), IStringRepresentationTarget(), flags(other.flags), tag(other.tag),
  listener(other.listener), representation(other.representation)
{
	if(listener && (flags & kOwnsListener))
		listener->addRef();
	if(representation)
		representation->addRef();
}

Value::~Value()
{
	if(representation)
		representation->release();
	representation = nullptr;
	if(listener && (flags & kOwnsListener))
		listener->release();
	listener = nullptr;
	UpdateHandler* handler = UpdateHandler::instance(true);
	if(handler)
	{
		handler->triggerUpdates(asUnknown(), kDestroyed);
		handler->cancelUpdates(asUnknown());
		// Registrations of a destroyed value would reach a later object at the same address.
		handler->removeDependent(asUnknown(), nullptr);
	}
}

tresult Value::queryInterface(const FUID& iid, void** obj)
{
	if(iid == IParameter::iid || iid == IValue::iid || iid == IValue2::iid)
	{
		addRef();
		*obj = asValue2();
		return ResultOk;
	}
	SW_QUERY_INTERFACE(iid, obj, IStringRepresentationTarget)
	return CmObject::queryInterface(iid, obj);
}

void Value::addDependent(IDependent* dependent)
{
	flags &= ~kQuietUntilWatched;
	// The handler is made on first use, as for the value's deferred changes.
	UpdateHandler::instance(true);
	CmObject::addDependent(dependent);
}

void Value::changed(int32 message)
{
	if(flags & (kQuietUntilWatched | kSilent))
		return;
	if(flags & kImmediate)
		FObject::changed(message);
	else if(UpdateHandler* handler = UpdateHandler::instance(true))
		handler->deferUpdates(asUnknown(), message);
}

bool Value::read(FArchive& archive)
{
	int32 stored = 0;
	if(FStream* stream = archive.getStream())
		if(!stream->readInt32(stored))
			stored = 0;
	setValue(stored);
	return true;
}

bool Value::write(FArchive& archive)
{
	if(FStream* stream = archive.getStream())
		stream->writeInt32(getValue());
	return archive.checkResult() == 0;
}

void Value::setListener(FUnknown* newListener, int32 newTag, bool owned)
{
	// An owned listener's reference is given back even when the same object comes again: the
	// caller hands over a new reference with it.
	if(listener && (flags & kOwnsListener))
		listener->release();
	listener = newListener;
	tag = newTag;
	setFlags(kOwnsListener, newListener && owned);
}

void Value::setTag(int32 newTag)
{
	tag = newTag;
}

int32 Value::getTag()
{
	return tag;
}

void Value::setValue(int32 value)
{
	uint32 old = flags;
	setFlags(kOn, value != 0);
	if(flags != old)
		changed(kChanged);
}

int32 Value::getValue()
{
	return (flags & kOn) ? 1 : 0;
}

int32 Value::getMin()
{
	return 0;
}

void Value::setMin(int32)
{
}

int32 Value::getMax()
{
	return 1;
}

void Value::setMax(int32)
{
}

int32 fitIntoRange(int64 value, int32 minimum, int32 maximum, bool wrapping)
{
	if(wrapping && minimum < maximum)
	{
		// A turn is every value of the range, 2^32 of them for the full int32 range; the
		// remainders are taken apart so that no distance overflows, whatever the value.
		const int64 turn = int64(maximum) - minimum + 1;
		int64 r = (value % turn - int64(minimum) % turn) % turn;
		if(r < 0)
			r += turn;
		return static_cast<int32>(minimum + r);
	}
	// An emptied list (0..-1) holds and stores -1.
	if(value < minimum)
		value = minimum;
	if(value > maximum)
		value = maximum;
	return static_cast<int32>(value);
}

int32 Value::constrain(int32 value)
{
	return fitIntoRange(value, getMin(), getMax(), isWrapping());
}

float Value::getNormalized()
{
	int32 minimum = getMin();
	int32 maximum = getMax();
	if(maximum == minimum)
		return 0.f;
	return static_cast<float>(double(getValue()) - minimum) / static_cast<float>(double(maximum) - minimum);
}

void Value::setNormalized(float normalized)
{
	int32 minimum = getMin();
	setValue(truncateToInt32(double(minimum) + std::trunc(double(normalized) * (double(getMax()) - minimum))));
}

void Value::setEnabled(bool enabled)
{
	uint32 old = flags;
	setFlags(kEnabled, enabled);
	if(flags != old)
		changed(kChanged);
}

bool Value::isEnabled()
{
	return (flags & kEnabled) != 0;
}

void Value::setNotify(bool on)
{
	setFlags(kSilent, !on);
}

void Value::setImmediateUpdate(bool immediate)
{
	setFlags(kImmediate, immediate);
}

void Value::decrement()
{
	int32 current = getValue();
	if(current != getMin())
		performEdit(current - 1);
}

void Value::increment()
{
	int32 current = getValue();
	if(current != getMax())
		performEdit(current + 1);
}

void Value::stepBy(int32 steps)
{
	const int64 target = int64(getValue()) + steps;
	// Wrapping, the turn is taken on the whole sum: cut to int32 first, a wide range would not
	// come round.
	if(isWrapping())
		performEdit(constrain(fitIntoRange(target, getMin(), getMax(), true)));
	else
		performEdit(constrain(truncateToInt32(double(target))));
}

void Value::copyValueFrom(Value* source)
{
	if(source)
		performEdit(source->getValue());
}

void Value::toggle()
{
	if(isEditBracketed())
		beginEdit();
	performEdit(getValue() == 0 ? 1 : 0);
	if(isEditBracketed())
		endEdit(true);
}

bool Value::getDefault(int32&)
{
	return false;
}

bool Value::setDefault(int32)
{
	return false;
}

void Value::performEdit(int32 value)
{
	setValue(value);
	commit();
}

void Value::commit()
{
	if(!(flags & kNoEventHook))
		if(IApplicationEventHook* hook = gApplicationEventHook)
			hook->onValueChanged(asValue2());
	if(listener)
		if(CmObject* object = CmObject::fromUnknown(listener))
			object->update(this, kChanged);
}

bool Value::listenerIsPlugTarget()
{
	CmObject* object = listener ? CmObject::fromUnknown(listener) : nullptr;
	return object && object->isTypeOf(UPlugTarget::kClassName, true);
}

void Value::sendEditMessage(const char8* name)
{
	CmObject* object = CmObject::fromUnknown(listener);
	if(!object)
		return;
	IPtr<FMessage> message = owned(new FMessage(name));
	message->setObject("Value", this, 0);
	object->notify(message);
}

void Value::beginEdit()
{
	if(editDepth++ != 0)
		return;
	setEditState(true);
	bool commitAllowed = true;
	if(sendsEditMessages() && listener)
	{
		sendEditMessage("BeginEdit");
		if(listenerIsPlugTarget())
			commitAllowed = false;
	}
	if(flags & kCommitAtBegin)
	{
		if(commitAllowed)
			commit();
	}
	else if(commitAllowed && isEditBracketed())
		commit();
}

void Value::endEdit(bool confirmed)
{
	if(editDepth == 0)
	{
		if(isEditing())
			setEditState(false);
		return;
	}
	if(--editDepth > 0)
		return;
	setEditState(false);
	if(sendsEditMessages() && listener)
	{
		sendEditMessage("EndEdit");
		if(listenerIsPlugTarget())
			return;
	}
	if(!(flags & kCommitAtEnd) && !isEditBracketed())
		return;
	IPtr<Value> keep(this);
	uint32 before = flags & kEditNotConfirmed;
	setFlags(kEditNotConfirmed, !confirmed);
	commit();
	flags = (flags & ~kEditNotConfirmed) | before;
}

void Value::setEditBracketed(bool on)
{
	setFlags(kEditBracketed, on);
}

bool Value::isEditBracketed()
{
	return (flags & kEditBracketed) != 0;
}

void Value::setMarked(bool on)
{
	uint32 old = flags;
	setFlags(kMarked, on);
	if(flags != old)
		changed(kMarkedChanged);
}

bool Value::isMarked()
{
	return (flags & kMarked) != 0;
}

void Value::setClientFlagA(bool on)
{
	setFlags(kClientFlagA, on);
}

bool Value::getClientFlagA()
{
	return (flags & kClientFlagA) != 0;
}

void Value::setClientFlagB(bool on)
{
	setFlags(kClientFlagB, on);
}

bool Value::getClientFlagB()
{
	return (flags & kClientFlagB) != 0;
}

void Value::setClientFlagC(bool on)
{
	setFlags(kClientFlagC, on);
}

bool Value::getClientFlagC()
{
	return (flags & kClientFlagC) != 0;
}

void Value::setSendEditMessages(bool on)
{
	setFlags(kSendEditMessages, on);
}

bool Value::sendsEditMessages()
{
	return (flags & kSendEditMessages) != 0;
}

bool Value::isEditing()
{
	return (flags & kEditing) != 0;
}

void Value::setEditState(bool editing)
{
	if(isEditing() == editing)
		return;
	setFlags(kEditing, editing);
	changed(kEditStateChanged);
	if(!(flags & kNoEventHook))
		if(IApplicationEventHook* hook = gApplicationEventHook)
			hook->onValueEditing(asValue2());
}

bool Value::isWrapping()
{
	return (flags & kWrapping) != 0;
}

void Value::setWrapping(bool)
{
}

bool Value::representationText(String& text)
{
	if(!representation)
		return false;
	IPtr<CmString> result = owned(new CmString);
	if(representation->toString(asValue2(), static_cast<IString*>(result.get())) != 0)
		return false;
	text.assign(*result);
	return true;
}

bool Value::representationParse(const char16* text)
{
	return representation && representation->fromString(asValue2(), text) == 0;
}

void Value::toString(String& text)
{
	if(representationText(text))
		return;
	text.assign((flags & kOn) ? onText().text() : offText().text());
}

void Value::toStringForValue(int32 value, String& text)
{
	bool wasOn = !(flags & kSilent);
	if(wasOn)
		setNotify(false);
	int32 old = getValue();
	setValue(value);
	toString(text);
	setValue(old);
	if(wasOn)
		setNotify(true);
}

void Value::toStringForNormalized(float normalized, String& text)
{
	bool wasOn = !(flags & kSilent);
	if(wasOn)
		setNotify(false);
	float old = getNormalized();
	setNormalized(normalized);
	toString(text);
	setNormalized(old);
	if(wasOn)
		setNotify(true);
}

void Value::toStringTruncated(String& text, int32 maxLength)
{
	toString(text);
	if(maxLength >= 0 && maxLength < text.length())
		text.remove(static_cast<uint32>(maxLength), -1);
}

void Value::fromString(const char16* text)
{
	if(representationParse(text))
		return;
	bool isOn = text && ConstString(text).compare(ConstString(onText().text()), kCaseSensitive) == 0;
	performEdit(isOn ? 1 : 0);
}

void Value::setType(int32 type)
{
	flags = (flags & ~uint32(kTypeMask)) | (uint32(type) & kTypeMask);
}

int32 Value::getType()
{
	return static_cast<int32>(flags & kTypeMask);
}

int32 Value::getIntValue()
{
	return getValue();
}

void Value::getText128(char16 text[128])
{
	if(!text)
		return;
	String result;
	toString(result);
	int32 count = result.length() < 127 ? result.length() : 127;
	if(count > 0)
		result.copyTo16(text, 0, count);
	text[count] = 0;
	text[127] = 0;
}

int32 Value::getIntMin()
{
	return getMin();
}

int32 Value::getIntMax()
{
	return getMax();
}

void Value::setPlugTarget(FUnknown* plug, int32 newTag)
{
	if(!plug)
	{
		setListener(nullptr, newTag, false);
		return;
	}
	UPlugTarget* target = new UPlugTarget(plug);
	void* editListener = nullptr;
	if(plug->queryInterface(IPlugEditListener::iid, &editListener) == ResultOk && editListener)
	{
		static_cast<IPlugEditListener*>(editListener)->release();
		setSendEditMessages(true);
	}
	setListener(static_cast<IDependent*>(static_cast<FObject*>(target)), newTag, true);
}

float Value::getFloatValue()
{
	return static_cast<float>(getValue());
}

void Value::setFloatValue(float value, bool commit)
{
	setIntValue(truncateToInt32(value), commit);
}

float Value::getFloatMin()
{
	return static_cast<float>(getMin());
}

float Value::getFloatMax()
{
	return static_cast<float>(getMax());
}

void Value::setFloatMin(float minimum)
{
	setMin(truncateToInt32(minimum));
}

void Value::setFloatMax(float maximum)
{
	setMax(truncateToInt32(maximum));
}

int32 Value::getValueKind()
{
	return 0;
}

void Value::enableNotify(bool on)
{
	setNotify(on);
}

void Value::beginOrEndEdit(bool begin)
{
	if(begin)
		beginEdit();
	else
		endEdit(true);
}

bool Value::inEdit()
{
	return isEditing();
}

void Value::getTextBuffer(char16* buffer, int32* size)
{
	if(!size)
		return;  // a buffer without a size has no known bound: nothing is copied
	String text;
	toString(text);
	int32 length = text.length();
	if(!buffer)
	{
		*size = length + 1;
		return;
	}
	if(*size <= 0)
		return;
	int32 count = length < *size - 1 ? length : *size - 1;
	if(count > 0)
		text.copyTo16(buffer, 0, count);
	buffer[count] = 0;
}

bool Value::parseText(const char16* text, bool toListener)
{
	if(!text)
		return false;
	if(toListener)
	{
		fromString(text);
		return true;
	}
	FUnknown* keptListener = listener;
	uint32 keptOwnership = flags & kOwnsListener;
	listener = nullptr;
	fromString(text);
	// A listener set meanwhile wins; an owned one put back is still ours.
	if(!listener)
	{
		listener = keptListener;
		flags = (flags & ~uint32(kOwnsListener)) | keptOwnership;
	}
	else if(keptListener && keptOwnership)
		keptListener->release();
	return true;
}

void Value::setNormalizedValue(float normalized, bool commitAfter)
{
	setNormalized(normalized);
	if(commitAfter)
		commit();
}

void Value::setIntValue(int32 value, bool commitAfter)
{
	setValue(value);
	if(commitAfter)
		commit();
}

void Value::setIntMin(int32 minimum)
{
	setMin(minimum);
}

void Value::setIntMax(int32 maximum)
{
	setMax(maximum);
}

FUnknown* Value::getListener()
{
	return listener;
}

void Value::setFloatDefault(float value)
{
	setDefault(roundToInt32(value));
}

bool Value::getFloatDefault(float& value)
{
	int32 stored = 0;
	if(!getDefault(stored))
		return false;
	value = static_cast<float>(stored);
	return true;
}

bool Value::getFlag(int32 code)
{
	switch(code)
	{
	case 1:
		return isEditBracketed();
	case 2:
		return (flags & kClientFlagD) != 0;
	case 4:
		return (flags & kClientFlagE) != 0;
	case 8:
		return (flags & kClientFlagF) != 0;
	case 16:
		return isWrapping();
	case 32:
		return isMarked();
	default:
		return false;
	}
}

void Value::setFlag(int32 code, bool on)
{
	switch(code)
	{
	case 1:
		setEditBracketed(on);
		break;
	case 2:
		setFlags(kClientFlagD, on);
		break;
	case 16:
		setWrapping(on);
		break;
	default:
		break;
	}
}

void Value::resetToDefault()
{
	resetToDefaultValue();
}

bool Value::resetToDefaultValue()
{
	int32 value = 0;
	if(!getDefault(value))
		return false;
	if(isEditBracketed())
		beginEdit();
	performEdit(value);
	if(isEditBracketed())
		endEdit(true);
	return true;
}

void Value::setStringRepresentation(IValueStringRepresentation* newRepresentation)
{
	if(newRepresentation)
		newRepresentation->addRef();
	if(representation)
		representation->release();
	representation = newRepresentation;
	changed(kChanged);
}

IValueStringRepresentation* Value::getStringRepresentation()
{
	return representation;
}

double Value::getDoubleValue()
{
	return getFloatValue();
}

bool Value::getNormalizedDefault(float& value)
{
	float stored = 0;
	if(!getFloatDefault(stored))
		return false;
	float range = getFloatMax() - getFloatMin();
	if(range == 0.f)
		return false;
	value = (stored - getFloatMin()) / range;
	return true;
}

void YesNoValue::toString(String& text)
{
	if(representationText(text))
		return;
	text.assign(standardText((flags & kOn) ? StandardText::yes : StandardText::no).text());
}

tresult UPlugTarget::queryInterface(const FUID& iid, void** obj)
{
	// The target's own identity stays its own, so that it is still found as the listener.
	if(iid == FObject::getFUnknownID())
		return CmObject::queryInterface(iid, obj);
	if(plug && plug->queryInterface(iid, obj) == ResultOk)
		return ResultOk;
	SW_QUERY_INTERFACE(iid, obj, IMessageReceiver)
	return CmObject::queryInterface(iid, obj);
}

void UPlugTarget::update(CmObject* changed, int32)
{
	if(!plug || !changed || !changed->isTypeOf(Value::kClassName, true))
		return;
	Value* value = static_cast<Value*>(changed);
	void* found = nullptr;
	if(plug->queryInterface(IPlugController::iid, &found) == ResultOk && found)
	{
		IPlugController* controller = static_cast<IPlugController*>(found);
		controller->valueChanged(value->asValue2(), value->getTag());
		controller->release();
	}
}

int32 UPlugTarget::notify(FMessage* message)
{
	if(!message)
		return 0;
	bool begin = message->nameEquals("BeginEdit");
	if(!begin && !message->nameEquals("EndEdit"))
		return 0;
	CmObject* object = message->getObject("Value");
	if(object && object->isTypeOf(Value::kClassName, true) && plug)
	{
		Value* value = static_cast<Value*>(object);
		void* found = nullptr;
		if(plug->queryInterface(IPlugEditListener::iid, &found) == ResultOk && found)
		{
			IPlugEditListener* editListener = static_cast<IPlugEditListener*>(found);
			if(begin)
				editListener->beginEdit(value->asValue2());
			else
				editListener->endEdit(value->asValue2());
			editListener->release();
		}
	}
	return 1;
}

int32 UPlugTarget::receiveMessage(IMessage* message)
{
	return message && message->nameEquals("IsPlugTarget") ? 1 : 0;
}

std::string toUtf8Text(Value& value)
{
	String text;
	value.toString(text);
	std::string result;
	if(text.length() > 0)
		StringConvert::toCodePage(text.text16(), static_cast<size_t>(text.length()), kCP_UTF8, result);
	return result;
}

IValue2* toValueInterface(Value* value)
{
	if(!value)
		return nullptr;
	value->addRef();
	return value->asValue2();
}

bool Value::writeAttributes(FAttributes& attributes)
{
	attributes.setInt64("Value", getValue());
	attributes.setInt64("Min", getMin());
	attributes.setInt64("Max", getMax());
	return true;
}

bool Value::readAttributes(FAttributes& attributes)
{
	int32 stored = 0;
	if(attributes.getInt32("Min", stored))
		setMin(stored);
	if(attributes.getInt32("Max", stored))
		setMax(stored);
	if(attributes.getInt32("Value", stored))
		setValue(stored);
	return true;
}

} // namespace Quillmark::Binding
