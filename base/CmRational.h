#pragma once
// A fraction of two 64-bit integers as an archivable object, with the helpers that format,
// parse, reduce and validate a numerator-denominator pair.

#include "base/CmObject.h"

namespace Quillmark {

class String;

class IRational : public FUnknown
{
public:
	SW_INTERFACE_IID(0x94F7B7B9, 0x6A4B4DC6, 0xBB2BEF48, 0x7D9EEF7D)

	virtual void set(int64 numerator, int64 denominator) = 0;
	virtual int64 getNumerator() const = 0;
	virtual int64 getDenominator() const = 0;

protected:
	~IRational() = default;
};

class CmRational : public CmObject, public IRational
{
public:
	SW_OBJECT_CLASS(CmRational, CmObject)
	SW_CLASS_RECORD

	// 0/1. Nothing keeps the denominator positive or non-zero; validate does where wanted.
	CmRational() = default;
	CmRational(int64 numerator, int64 denominator) : numerator(numerator), denominator(denominator) {}
	CmRational(const CmRational& other)
	: CmObject(other), IRational(), numerator(other.numerator), denominator(other.denominator)
	{
	}

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	// 1/2 and 2/4 are different values.
	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	CmObject* clone() const override { return new CmRational(*this); }

	void set(int64 n, int64 d) override
	{
		numerator = n;
		denominator = d;
	}
	int64 getNumerator() const override { return numerator; }
	int64 getDenominator() const override { return denominator; }

	// Divides both by their greatest common divisor when that is 2 or more; signs stay.
	void reduce();
	// Doubles both until a positive denominator reaches the minimum; answers the denominator.
	int64 raiseDenominator(int64 minimum);

	bool operator==(const CmRational& other) const
	{
		return numerator == other.numerator && denominator == other.denominator;
	}
	bool operator!=(const CmRational& other) const { return !(*this == other); }
	// The order of compare: by value, then the larger denominator first.
	static int32 compareValues(const CmRational& a, const CmRational& b);

	static int64 gcd(int64 a, int64 b);
	// New rationals holding one reference, reduced; 64-bit products without overflow check.
	static CmRational* sum(const CmRational& a, const CmRational& b);
	static CmRational* difference(const CmRational& a, const CmRational& b);
	static CmRational* product(const CmRational& a, const CmRational& b);
	static CmRational* quotient(const CmRational& a, const CmRational& b);

	// "n/d" of the magnitudes, with "-" in front when the signs differ.
	static String& formatText(int64 numerator, int64 denominator, String& text);
	// Splits at the last slash, reads a decimal comma as a point and truncates; "C" is 4/4.
	static bool fromText(const char16* text, int64& numerator, int64& denominator);
	// Zeros become 1; with positiveOnly two negative parts become their magnitudes (the
	// fraction is positive), else a negative denominator becomes 1, or a negative numerator
	// does: a positive-only fraction is never negative.
	static bool validate(int64& numerator, int64& denominator, bool positiveOnly);

private:
	int64 numerator = 0;
	int64 denominator = 1;
};

} // namespace Quillmark
