#include "gui/values/RationalValue.h"

#include "base/CmRational.h"
#include "base/Saturate.h"

namespace Quillmark::Binding {

MetaClass RationalValue::classRecord("URationalValue", newInstanceOf<RationalValue>, nullptr, &Value::classRecord);

RationalValue::RationalValue()
{
	flags = kEnabled | 2;
}

int32 RationalValue::getValue()
{
	return static_cast<int32>((uint32(numerator) << 16) | uint32(denominator));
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
	for(int64 i = 0; i < (steps < 0 ? -int64(steps) : int64(steps)); i++)
		steps < 0 ? decrement() : increment();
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
	int64 wideN = n;
	int64 wideD = d;
	CmRational::validate(wideN, wideD, (options & kPositiveOnly) != 0);
	n = saturateInt32(wideN);
	d = saturateInt32(wideD);
}

} // namespace Quillmark::Binding
