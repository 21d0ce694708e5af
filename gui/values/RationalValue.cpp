#include "gui/values/RationalValue.h"

#include "base/CmRational.h"
#include "base/Saturate.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace Quillmark::Binding {

MetaClass RationalValue::classRecord("URationalValue", newInstanceOf<RationalValue>, nullptr, &Value::classRecord);

RationalValue::RationalValue()
{
	flags = kEnabled | 2;
}

int32 RationalValue::getValue()
{
	// The packed form holds the sign in the numerator alone: a negative denominator gives both
	// signs to the numerator's side (1/-7 is stored as -1/7), and no bit of the denominator
	// reaches the numerator's half.
	uint32 n = uint32(numerator);
	uint32 d = uint32(denominator);
	if(denominator < 0)
	{
		n = uint32(0) - n;
		d = uint32(0) - d;
	}
	return static_cast<int32>((n << 16) | (d & 0xFFFF));
}

void RationalValue::setValue(int32 packed)
{
	setRational(packed >> 16, packed & 0x7FFF);
}

void RationalValue::decrement()
{
	performEditRational(numerator == INT32_MIN ? numerator : numerator - 1, denominator);
}

void RationalValue::increment()
{
	performEditRational(numerator == INT32_MAX ? numerator : numerator + 1, denominator);
}

void RationalValue::stepBy(int32 steps)
{
	if(steps == 0)
		return;
	const int64 count = steps < 0 ? -int64(steps) : int64(steps);
	// A class of its own may step its own way: its single steps, up to the first that changes
	// nothing.
	if(typeid(*this) != typeid(RationalValue))
	{
		for(int64 i = 0; i < count; i++)
		{
			const int32 n = numerator;
			const int32 d = denominator;
			steps < 0 ? decrement() : increment();
			if(n == numerator && d == denominator)
				break;
		}
		return;
	}
	int32 n = 0;
	int32 d = 0;
	fractionAfterSteps(double(count), steps > 0, n, d);
	performEditRational(n, d);
}

namespace {

// The parts as this class's rule keeps them, in int32. Two negative parts turn positive, where
// INT32_MIN has no int32 magnitude: the fraction is reduced first (INT32_MIN/-2 is 2^30/1) and
// what still does not fit is held at INT32_MAX.
void normalizedParts(int64 n, int64 d, bool positiveOnly, int32& numerator, int32& denominator)
{
	CmRational::validate(n, d, positiveOnly);
	if(n != saturateInt32(n) || d != saturateInt32(d))
		if(const int64 divisor = CmRational::gcd(n, d); divisor >= 2)
		{
			n /= divisor;
			d /= divisor;
		}
	numerator = saturateInt32(n);
	denominator = saturateInt32(d);
}

// One step as increment and decrement take it, normalised by this class's rule.
void stepFraction(int32& numerator, int32& denominator, bool up, bool positiveOnly)
{
	const int64 n = up ? (numerator == INT32_MAX ? numerator : int64(numerator) + 1)
	                   : (numerator == INT32_MIN ? numerator : int64(numerator) - 1);
	normalizedParts(n, denominator, positiveOnly, numerator, denominator);
}

} // namespace

void RationalValue::fractionAfterSteps(double count, bool up, int32& n, int32& d) const
{
	n = numerator;
	d = denominator;
	count = std::floor(count);
	const bool positiveOnly = (options & kPositiveOnly) != 0;
	// A fraction its own rule would change on the next step (a part 0, or a negative part of a
	// positive-only fraction) takes single steps until it is in its own form, two at most, or
	// until a step changes nothing (1 over a negative denominator going down stays).
	while(count >= 1 && (d == 0 || n == 0 || (positiveOnly && (d < 0 || n < 0))))
	{
		const int32 beforeN = n;
		const int32 beforeD = d;
		stepFraction(n, d, up, positiveOnly);
		count -= 1;
		if(n == beforeN && d == beforeD)
			return;
	}
	if(!(count >= 1))
		return;
	// In its own form only the numerator moves: up from -1 it skips 0 to 1, down from above 0 it
	// stops at 1.
	const double at = n;
	double target = 0;
	if(up)
		target = at + count <= -1 ? at + count : std::min(at < 0 ? at + count + 1 : at + count, double(INT32_MAX));
	else
		target = std::max(at - count, at > 0 ? 1.0 : double(INT32_MIN));
	n = int32(target);
}

void RationalValue::copyValueFrom(Value* source)
{
	if(source && source->isTypeOf(kClassName, true))
	{
		auto* other = static_cast<RationalValue*>(source);
		performEditRational(other->getNumerator(), other->getDenominator());
		return;
	}
	Value::copyValueFrom(source);
}

void RationalValue::toString(String& text)
{
	if(representationText(text))
		return;
	CmRational::formatText(numerator, denominator, text);
	text.toWideString(kCP_UTF8);
}

void RationalValue::fromString(const char16* text)
{
	if(representationParse(text))
		return;
	int64 n = 0;
	int64 d = 1;
	if(!CmRational::fromText(text, n, d))
		return;
	performEditRational(saturateInt32(n), saturateInt32(d));
}

void RationalValue::setNumerator(int32 n)
{
	setRational(n, denominator);
}

void RationalValue::setDenominator(int32 d)
{
	setRational(numerator, d);
}

int32 RationalValue::getNumerator()
{
	return numerator;
}

int32 RationalValue::getDenominator()
{
	return denominator;
}

void RationalValue::setRational(int32 n, int32 d)
{
	normalizeRational(n, d);
	if(n == numerator && d == denominator)
		return;
	numerator = n;
	denominator = d;
	changed(kChanged);
}

void RationalValue::getRational(int32& n, int32& d)
{
	n = numerator;
	d = denominator;
}

void RationalValue::performEditRational(int32 n, int32 d)
{
	setRational(n, d);
	commit();
}

void RationalValue::normalizeRational(int32& n, int32& d)
{
	normalizedParts(n, d, (options & kPositiveOnly) != 0, n, d);
}

} // namespace Quillmark::Binding
