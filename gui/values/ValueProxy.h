#pragma once
// Values that stand for another value, their target: a proxy takes over the target's listener
// and tag and can be re-pointed while controls stay bound to it; an alias keeps its own.

#include "base/values/Value.h"

namespace Quillmark {

class IValueProxy : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD4E09B37, 0x82A54C1E, 0x9F6B3D58, 0x70C2A1E4)

	virtual void setTargetFrom(FUnknown* unknown) = 0;
	// Borrowed; null without target.
	virtual IValue2* getTargetValue() = 0;
	virtual IValue2* getFinalTargetValue() = 0;

protected:
	~IValueProxy() = default;
};

namespace Binding {

class ValueProxy : public Value, public IValueProxy
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::ValueProxy", Value)
	SW_CLASS_RECORD

	explicit ValueProxy(Value* target = nullptr);
	~ValueProxy() override;
	ValueProxy(const ValueProxy&) = delete;
	ValueProxy& operator=(const ValueProxy&) = delete;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return Value::addRef(); }
	uint32 release() override { return Value::release(); }

	// Follows the target: its destruction clears the target, other changes pass on at once.
	void update(FUnknown* changed, int32 message) override;
	CmObject* clone() const override { return nullptr; }

	virtual void setTarget(Value* newTarget);
	virtual void setSharedListener(FUnknown* newListener, int32 newTag);
	virtual Value* getTarget() { return target; }
	virtual Value* getFinalTarget();
	void setTargetFrom(FUnknown* unknown) override;
	IValue2* getTargetValue() override;
	IValue2* getFinalTargetValue() override;

	void setTag(int32 newTag) override;
	void setValue(int32 newValue) override;
	int32 getValue() override;
	int32 getMin() override;
	void setMin(int32 minimum) override;
	int32 getMax() override;
	void setMax(int32 maximum) override;
	int32 constrain(int32 newValue) override;
	float getNormalized() override;
	void setNormalized(float normalized) override;
	void setEnabled(bool enabled) override;
	bool isEnabled() override;
	void setNotify(bool on) override;
	void setImmediateUpdate(bool immediate) override;
	// A proxy's steps are its target's, whatever the proxy: code that steps a value through a
	// proxy (the wheel) may step the target instead.
	void decrement() final;
	void increment() final;
	void stepBy(int32 steps) final;
	// The value those steps go to, null without target.
	Value* getStepTarget() const { return target; }
	void copyValueFrom(Value* source) override;
	bool getDefault(int32& out) override;
	bool setDefault(int32 newDefault) override;
	void performEdit(int32 newValue) override;
	void commit() override;
	void beginEdit() override;
	void endEdit(bool confirmed) override;
	void setEditBracketed(bool on) override;
	bool isEditBracketed() override;
	void setMarked(bool on) override;
	bool isMarked() override;
	void setClientFlagA(bool on) override;
	bool getClientFlagA() override;
	void setClientFlagC(bool on) override;
	bool getClientFlagC() override;
	void setSendEditMessages(bool on) override;
	bool sendsEditMessages() override;
	bool isEditing() override;
	void setEditState(bool editing) override;
	bool isWrapping() override;
	void setWrapping(bool on) override;
	void toString(String& text) override;
	void toStringTruncated(String& text, int32 maxLength) override;
	void fromString(const char16* text) override;
	void setType(int32 type) override;
	int32 getType() override;
	float getFloatValue() override;
	void setFloatValue(float newValue, bool commitAfter) override;
	float getFloatMin() override;
	float getFloatMax() override;
	void setFloatMin(float minimum) override;
	void setFloatMax(float maximum) override;
	int32 getValueKind() override;
	void setNormalizedValue(float normalized, bool commitAfter) override;
	void setFloatDefault(float newDefault) override;
	bool getFloatDefault(float& out) override;
	bool getFlag(int32 code) override;
	void setFlag(int32 code, bool on) override;
	bool resetToDefaultValue() override;

protected:
	// Message 1 at once on the GUI thread, else by the value's own rule.
	void announceTargetChange();
	// Drops the target without announcing.
	void dropTarget();

	Value* target = nullptr;
};

// A proxy that keeps its own listener and tag.
class AliasValue : public ValueProxy
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::AliasValue", ValueProxy)
	SW_CLASS_RECORD

	explicit AliasValue(Value* target = nullptr);
	~AliasValue() override;

	void update(FUnknown* changed, int32 message) override;

	void setTarget(Value* newTarget) override;
	// Only the target's listener changes.
	void setSharedListener(FUnknown* newListener, int32 newTag) override;
	void setTag(int32 newTag) override { tag = newTag; }
};

} // namespace Binding

} // namespace Quillmark
