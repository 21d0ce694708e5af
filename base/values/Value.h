#pragma once
// The observable value shared by controls and the controllers that own them: an on/off state
// in the base, with listener, tag, edit brackets, text conversion and archiving that every
// kind of value keeps.

#include "base/CmObject.h"
#include "base/FMessenger.h"
#include "base/IValue.h"
#include "base/IVariantTarget.h"
#include "base/String.h"

#include <string>

namespace Quillmark::Binding {

class Value : public CmObject, public IValue2, public IStringRepresentationTarget, public IVariantTarget
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::Value", CmObject)
	SW_CLASS_RECORD

	// The bits of the flags word.
	enum Flags : uint32
	{
		kTypeMask = 0xF,
		kQuietUntilWatched = 0x10,
		kOwnsListener = 0x20,
		kOn = 0x100,
		kEnabled = 0x200,
		kEditing = 0x400,
		kSilent = 0x800,
		kImmediate = 0x1000,
		kEditBracketed = 0x2000,
		kClientFlagD = 0x4000,
		kClientFlagA = 0x8000,
		kSendEditMessages = 0x10000,
		kClientFlagE = 0x20000,
		kClientFlagB = 0x40000,
		kCommitAtEnd = 0x80000,
		kClientFlagF = 0x100000,
		kNoEventHook = 0x200000,
		kWrapping = 0x400000,
		kEditNotConfirmed = 0x800000,
		kClientFlagC = 0x1000000,
		kMarked = 0x2000000,
		kCommitAtBegin = 0x4000000
	};

	// Change messages besides FObject's changed (1) and destroyed (2).
	static constexpr int32 kEditStateChanged = 4;
	static constexpr int32 kMarkedChanged = 5;

	Value();
	Value(const Value& other);
	Value& operator=(const Value&) = delete;
	~Value() override;

	// FUnknown, shared by every face.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	void addDependent(IDependent* dependent) override;
	// Deferred to the next update pass unless immediate; nothing while silent or quiet.
	void changed(int32 message = 0) override;
	bool read(FArchive& archive) override;
	bool write(FArchive& archive) override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new Value(*this); }

	virtual void setListener(FUnknown* listener, int32 tag, bool owned);
	virtual void setTag(int32 tag);
	int32 getTag() override;
	virtual void setValue(int32 value);
	virtual int32 getValue();
	virtual int32 getMin();
	virtual void setMin(int32 minimum);
	virtual int32 getMax();
	virtual void setMax(int32 maximum);
	virtual int32 constrain(int32 value);
	float getNormalized() override;
	virtual void setNormalized(float normalized);
	void setEnabled(bool enabled) override;
	bool isEnabled() override;
	virtual void setNotify(bool on);
	virtual void setImmediateUpdate(bool immediate);
	virtual void decrement();
	virtual void increment();
	virtual void stepBy(int32 steps);
	virtual void copyValueFrom(Value* source);
	virtual void toggle();
	virtual bool getDefault(int32& value);
	virtual bool setDefault(int32 value);
	void performEdit(int32 value) override;
	// Tells the application event hook and the listener of an edit.
	virtual void commit();
	virtual void beginEdit();
	virtual void endEdit(bool confirmed);
	virtual void setEditBracketed(bool on);
	virtual bool isEditBracketed();
	virtual void setMarked(bool on);
	virtual bool isMarked();
	virtual void setClientFlagA(bool on);
	virtual bool getClientFlagA();
	virtual void setClientFlagB(bool on);
	virtual bool getClientFlagB();
	virtual void setClientFlagC(bool on);
	virtual bool getClientFlagC();
	virtual void setSendEditMessages(bool on);
	virtual bool sendsEditMessages();
	virtual bool isEditing();
	virtual void setEditState(bool editing);
	virtual bool isWrapping();
	virtual void setWrapping(bool on);
	virtual void toString(String& text);
	virtual void toStringForValue(int32 value, String& text);
	virtual void toStringForNormalized(float normalized, String& text);
	virtual void toStringTruncated(String& text, int32 maxLength);
	void fromString(const char16* text) override;
	// A variant handed over: its whole number through setValue, its text through fromString.
	void takeInteger(int32 number) override { setValue(number); }
	bool takeFloat(float) override { return false; }
	void takeText(const char16* text) override { fromString(text); }
	virtual void setType(int32 type);
	virtual int32 getType();
	int32 getIntValue() override;
	void getText128(char16 text[128]) override;
	int32 getIntMin() override;
	int32 getIntMax() override;
	void setPlugTarget(FUnknown* plug, int32 tag) override;
	float getFloatValue() override;
	void setFloatValue(float value, bool commit) override;
	float getFloatMin() override;
	float getFloatMax() override;
	void setFloatMin(float minimum) override;
	void setFloatMax(float maximum) override;
	int32 getValueKind() override;
	void enableNotify(bool on) override;
	void beginOrEndEdit(bool begin) override;
	bool inEdit() override;
	void getTextBuffer(char16* buffer, int32* size) override;
	bool parseText(const char16* text, bool toListener) override;
	void setNormalizedValue(float normalized, bool commit) override;
	void setIntValue(int32 value, bool commit) override;
	void setIntMin(int32 minimum) override;
	void setIntMax(int32 maximum) override;
	FUnknown* getListener() override;
	void setFloatDefault(float value) override;
	bool getFloatDefault(float& value) override;
	bool getFlag(int32 code) override;
	void setFlag(int32 code, bool on) override;
	// Through resetToDefaultValue.
	void resetToDefault() override;
	// With a default: sets it (inside an edit bracket when the value brackets its edits) and
	// answers true; without one answers false.
	virtual bool resetToDefaultValue();
	void setStringRepresentation(IValueStringRepresentation* representation) override;
	IValueStringRepresentation* getStringRepresentation() override;
	virtual double getDoubleValue();

	// The default's position in the float range; false without a default or range.
	bool getNormalizedDefault(float& value);

	// The raw flags word, for clients that keep their own bits in it.
	uint32 getFlags() const { return flags; }
	void setFlags(uint32 mask, bool on) { flags = on ? (flags | mask) : (flags & ~mask); }

	IValue2* asValue2() { return static_cast<IValue2*>(this); }
	// The identity under which the update handler knows this value.
	FUnknown* asUnknown() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }

protected:
	// The representation's text, when it has one and succeeds.
	bool representationText(String& text);
	// True when the representation took the text.
	bool representationParse(const char16* text);
	// FObject's immediate announcement, past the value's own rules.
	void announceNow(int32 message) { FObject::changed(message); }

	uint32 flags = kEnabled | 1;
	int32 tag = 0;
	FUnknown* listener = nullptr;
	IValueStringRepresentation* representation = nullptr;
	int32 editDepth = 0;

private:
	void sendEditMessage(const char8* name);
	bool listenerIsPlugTarget();
};

// The on/off value shown as "Yes" and "No".
class YesNoValue : public Value
{
public:
	YesNoValue() = default;
	YesNoValue(const YesNoValue& other) = default;

	CmObject* clone() const override { return new YesNoValue(*this); }
	void toString(String& text) override;
};

// The listener that forwards a value's edits to a plug-in controller it does not own.
class UPlugTarget : public CmObject, public IMessageReceiver
{
public:
	SW_OBJECT_CLASS(UPlugTarget, CmObject)

	explicit UPlugTarget(FUnknown* plug) : plug(plug) {}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	using CmObject::update;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	int32 receiveMessage(IMessage* message) override;
	CmObject* clone() const override { return new UPlugTarget(plug); }

	FUnknown* getPlug() const { return plug; }

private:
	FUnknown* plug;
};

// The value's text in UTF-8.
std::string toUtf8Text(Value& value);
// The value's IValue2 with a reference added; null for null.
IValue2* toValueInterface(Value* value);
// Float to integer toward zero, held inside the int32 range (NaN gives 0).
int32 truncateToInt32(double value);
// The same, rounding halves away from zero.
int32 roundToInt32(double value);
// The value held in [minimum, maximum] (raised to the minimum, then lowered to the maximum, so
// that a maximum under the minimum wins) or, wrapping (with minimum < maximum), brought round by
// whole turns of every value of the range (maximum - minimum + 1); exact for every int64.
int32 fitIntoRange(int64 value, int32 minimum, int32 maximum, bool wrapping);

} // namespace Quillmark::Binding
