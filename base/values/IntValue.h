#pragma once
// The integer value with a range, behind option menus, selections, counters and every control
// that steps through choices; and the integer value with a default.

#include "base/values/Value.h"

namespace Quillmark::Binding {

class IntValue : public Value
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::IntValue", Value)
	SW_CLASS_RECORD

	IntValue();
	IntValue(int32 minimum, int32 maximum);
	IntValue(const IntValue& other) = default;

	CmObject* clone() const override { return new IntValue(*this); }

	void setValue(int32 newValue) override;
	int32 getValue() override { return value; }
	int32 getMin() override { return min; }
	int32 getMax() override { return max; }
	void setMin(int32 minimum) override;
	void setMax(int32 maximum) override;
	float getNormalized() override;
	void setNormalized(float normalized) override;
	void decrement() override;
	void increment() override;
	void toString(String& text) override;
	// A number, or with a last character of "*", "+", "-" or "/" that operation with the
	// current value.
	void fromString(const char16* text) override;
	int32 getValueKind() override { return 1; }
	void setWrapping(bool on) override { setFlags(kWrapping, on); }

	// The number a text gives with the current value (the rule of fromString, without the
	// representation).
	static double applyTextOperation(const char16* text, double current);

protected:
	int32 value = 0;
	int32 min = 0;
	int32 max = 1;
};

class IntDefValue : public IntValue
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::IntDefValue", IntValue)
	SW_CLASS_RECORD

	IntDefValue() = default;
	IntDefValue(int32 minimum, int32 maximum, int32 defaultValue);
	IntDefValue(const IntDefValue& other) = default;

	CmObject* clone() const override { return new IntDefValue(*this); }

	bool getDefault(int32& out) override
	{
		out = defaultValue;
		return true;
	}
	bool setDefault(int32 newDefault) override
	{
		defaultValue = newDefault;
		return true;
	}

protected:
	int32 defaultValue = 0;
};

} // namespace Quillmark::Binding
