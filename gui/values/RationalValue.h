#pragma once
// A fraction edited as text such as 3/4. As an integer it is packed as the numerator in the
// upper 16 bits and the denominator in the lower ones, the sign with the numerator.

#include "base/values/Value.h"

namespace Quillmark::Binding {

class RationalValue : public Value
{
public:
	SW_OBJECT_CLASS_NAMED("Binding::RationalValue", Value)
	SW_CLASS_RECORD

	// Option bits.
	static constexpr int16 kPositiveOnly = 1;

	RationalValue();
	RationalValue(const RationalValue& other) = default;

	CmObject* clone() const override { return new RationalValue(*this); }

	int32 getValue() override;
	// The denominator is taken from 15 bits only.
	void setValue(int32 packed) override;
	int32 getMin() override { return 0; }
	int32 getMax() override { return 100; }
	void setMin(int32) override {}
	void setMax(int32) override {}
	void decrement() override;
	void increment() override;
	// As many steps as one edit.
	void stepBy(int32 steps) override;
	void copyValueFrom(Value* source) override;
	void toString(String& text) override;
	void fromString(const char16* text) override;

	virtual void setNumerator(int32 n);
	virtual void setDenominator(int32 d);
	virtual int32 getNumerator();
	virtual int32 getDenominator();
	virtual void setRational(int32 n, int32 d);
	virtual void getRational(int32& n, int32& d);
	virtual void performEditRational(int32 n, int32 d);
	virtual void normalizeRational(int32& n, int32& d);

	// Where n single steps up or down take the fraction by this class's rules, for any whole n:
	// the numerator moves by one and saturates at the int32 limits, 0 is no numerator and comes
	// back as 1. The work does not grow with n.
	void fractionAfterSteps(double n, bool up, int32& numerator, int32& denominator) const;

	void setOptions(int16 value) { options = value; }
	int16 getOptions() const { return options; }

protected:
	int32 numerator = 1;
	int32 denominator = 1;
	int16 options = 0;
};

} // namespace Quillmark::Binding
