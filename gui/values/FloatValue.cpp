#include "gui/values/FloatValue.h"

#include "archive/FArchive.h"
#include "archive/FAttributes.h"
#include "base/values/IntValue.h"
#include "files/FStream.h"
#include "gui/values/RationalValue.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::Binding {

namespace {

FUnknown* createFloatDefInterface()
{
	return (new FloatDefValue)->asValue2();
}

FUnknown* createFloatTransformInterface()
{
	return (new FloatTransformValue)->asValue2();
}

constexpr FUID kFloatDefClassId(0x5C0B7E3A, 0x14D94F82, 0xA6E2305B, 0xD8F17C49);
constexpr FUID kFloatTransformClassId(0x93A7D2C5, 0x6B184E0F, 0x8C35F1A9, 0x02E4B76D);

MetaClass gFloatDefByClassId(nullptr, &createFloatDefInterface, &kFloatDefClassId);
MetaClass gFloatTransformByClassId(nullptr, &createFloatTransformInterface, &kFloatTransformClassId);

} // namespace

MetaClass FloatValue::classRecord("UFloatValue", newInstanceOf<FloatValue>, nullptr, &Value::classRecord);
MetaClass FloatDefValue::classRecord("UFloatDefValue", newInstanceOf<FloatDefValue>, nullptr, &FloatValue::classRecord);

FloatValue::FloatValue()
{
	flags = kEnabled | 2;
}

FloatValue::FloatValue(float minimum, float maximum) : value(minimum), min(minimum), max(maximum)
{
	flags = kEnabled | 2;
}

FloatValue::FloatValue(const FloatValue& other)
: Value(other), IFloatValue(), IFloatValue2(), value(other.value), min(other.min), max(other.max), step(other.step),
  precision(other.precision), integerStep(other.integerStep)
{
}

tresult FloatValue::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IFloatValue)
	SW_QUERY_INTERFACE(iid, obj, IFloatValue2)
	return Value::queryInterface(iid, obj);
}

bool FloatValue::read(FArchive& archive)
{
	float stored = 0.f;
	if(FStream* stream = archive.getStream())
		if(!stream->readFloat(stored))
			stored = 0.f;
	performEditFloat(stored);
	return true;
}

bool FloatValue::write(FArchive& archive)
{
	if(FStream* stream = archive.getStream())
		stream->writeFloat(value);
	return archive.checkResult() == 0;
}

float FloatValue::getNormalized()
{
	if(min == max)
		return 0.f;
	return (value - min) / (max - min);
}

void FloatValue::setNormalized(float normalized)
{
	setFloat(min + (max - min) * normalized);
}

void FloatValue::decrement()
{
	performEditFloat(value - getStep());
}

void FloatValue::increment()
{
	performEditFloat(value + getStep());
}

void FloatValue::stepBy(int32 steps)
{
	performEditFloat(constrainFloat(value + getStep() * static_cast<float>(steps)));
}

void FloatValue::copyValueFrom(Value* source)
{
	if(source && source->isTypeOf(kClassName, true))
	{
		performEditFloat(static_cast<FloatValue*>(source)->getFloat());
		return;
	}
	if(source && source->isTypeOf(RationalValue::kClassName, true))
	{
		auto* rational = static_cast<RationalValue*>(source);
		int32 d = rational->getDenominator();
		int64 quotient = d != 0 ? int64(rational->getNumerator()) / d : 0;
		performEditFloat(static_cast<float>(quotient));
		return;
	}
	Value::copyValueFrom(source);
}

bool FloatValue::getDefault(int32& out)
{
	float stored = 0.f;
	if(!getDefaultFloat(stored))
		return false;
	out = truncateToInt32(stored);
	return true;
}

bool FloatValue::setDefault(int32 newDefault)
{
	return setDefaultFloat(static_cast<float>(newDefault));
}

void FloatValue::toString(String& text)
{
	if(representationText(text))
		return;
	int32 p = getPrecision();
	double shown = value;
	if(p >= 0)
	{
		// No minus sign before a zero.
		if(std::signbit(shown) && std::fabs(shown) * std::pow(10.0, p) < 0.5)
			shown = 0;
		String format;
		format.printf("%%.%dlf", p > 300 ? 300 : p);
		text.printf(format.text8(), shown);
	}
	else
	{
		text.printf("%.2lf", shown);
		int32 length = text.length();
		if(length >= 2 && text.getChar8(uint32(length - 1)) == '0' && text.getChar8(uint32(length - 2)) == '0')
			text.remove(uint32(length - 2), 2);
		else if(length >= 1 && text.getChar8(uint32(length - 1)) == '0')
			text.remove(uint32(length - 1), 1);
	}
	text.toWideString(kCP_UTF8);
}

void FloatValue::fromString(const char16* text)
{
	if(representationParse(text))
		return;
	if(!text)
		return;
	String copy(text);
	int32 comma = copy.findPrev(-1, char16(u','));
	if(comma >= 0)
		copy.setChar16(static_cast<uint32>(comma), u'.');
	// Earlier commas end the number, as they would for "%lf".
	copy.replaceChars(u",", u';');
	double number = 0;
	if(!copy.scanFloat(number, 0, true) || std::isnan(number))
		return;
	float n = static_cast<float>(number);
	int32 length = copy.length();
	char16 last = length > 0 ? copy.getChar16(static_cast<uint32>(length - 1)) : 0;
	float result = n;
	switch(last)
	{
	case u'*':
		result = value * n;
		break;
	case u'+':
		result = value + n;
		break;
	case u'-':
		result = value - n;
		break;
	case u'/':
		result = n != 0.f ? value / n : value;
		break;
	default:
		break;
	}
	performEditFloat(result);
}

void FloatValue::setFloatValue(float newValue, bool commitAfter)
{
	setFloat(newValue);
	if(commitAfter)
		commit();
}

void FloatValue::setFloatMin(float minimum)
{
	if(minimum == min)
		return;
	min = minimum;
	if(minimum > max)
		max = minimum;
	if(minimum > value)
		setFloat(minimum);
	else
		changed(kChanged);
}

void FloatValue::setFloatMax(float maximum)
{
	if(maximum == max)
		return;
	max = maximum;
	if(maximum < value)
		setFloat(maximum);
	else
		changed(kChanged);
}

bool FloatValue::resetToDefaultValue()
{
	float stored = 0.f;
	if(!getDefaultFloat(stored))
		return false;
	if(stored == value)
		return true;
	if(isEditBracketed())
		beginEdit();
	performEditFloat(stored);
	if(isEditBracketed())
		endEdit(true);
	return true;
}

float FloatValue::getFloat()
{
	return value;
}

void FloatValue::setFloat(float newValue)
{
	newValue = constrainFloat(newValue);
	if(newValue != value)
	{
		value = newValue;
		changed(kChanged);
	}
}

void FloatValue::setStep(float newStep)
{
	step = newStep;
}

float FloatValue::getStep()
{
	if(step > 0.f)
		return step;
	if(precision <= 0)
		return 1.f;
	float result = 1.f;
	for(int32 i = 0; i < precision && result > 0.f; i++)
		result /= 10.f;
	return result;
}

float FloatValue::constrainFloat(float newValue)
{
	if(isWrapping() && min < max)
	{
		if(newValue >= min && newValue <= max)
			return newValue;
		// As the integer rule: the range and one more whole step make a turn, so that one past
		// the maximum is the minimum. A value within that last step, between the maximum and
		// the next turn, comes in at the other end.
		const double span = double(max) - double(min);
		const double turn = span + 1.0;
		double r = std::fmod(double(newValue) - double(min), turn);
		if(r < 0)
			r += turn;
		if(r <= span)
			return std::clamp(float(double(min) + r), min, max);
		return newValue > max ? min : max;
	}
	if(newValue < min)
		newValue = min;
	if(newValue > max)
		newValue = max;
	return newValue;
}

void FloatValue::performEditFloat(float newValue)
{
	setFloat(newValue);
	commit();
}

bool FloatValue::getDefaultFloat(float&)
{
	return false;
}

bool FloatValue::setDefaultFloat(float)
{
	return false;
}

void FloatValue::setPrecision(int32 newPrecision)
{
	precision = newPrecision;
}

int32 FloatValue::getPrecision()
{
	return precision;
}

FloatTransformValue::~FloatTransformValue()
{
	if(transform)
		transform->release();
}

tresult FloatTransformValue::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IValueTransformTarget)
	return FloatDefValue::queryInterface(iid, obj);
}

CmObject* FloatTransformValue::clone() const
{
	auto* copy = new FloatTransformValue;
	copy->setTransform(transform);
	return copy;
}

float FloatTransformValue::getNormalized()
{
	if(transform)
		return transform->normalizedOf(value);
	return FloatDefValue::getNormalized();
}

void FloatTransformValue::setNormalized(float normalized)
{
	if(!transform)
	{
		FloatDefValue::setNormalized(normalized);
		return;
	}
	float plain = constrainFloat(transform->plainOf(normalized));
	if(plain != value)
	{
		value = plain;
		changed(kChanged);
	}
}

void FloatTransformValue::setTransform(IValueTransform* newTransform)
{
	if(newTransform != transform)
	{
		if(transform)
			transform->release();
		transform = newTransform;
		if(transform)
			transform->addRef();
	}
	if(!transform)
		return;
	float low = transform->plainOf(0.f);
	if(low != min)
	{
		min = low;
		if(low > max)
			max = low;
		if(low > value)
			setFloat(low);
		else
			changed(kChanged);
	}
	float high = transform->plainOf(1.f);
	if(high != max)
	{
		max = high;
		if(high < value)
			setFloat(high);
		else
			changed(kChanged);
	}
}

bool FloatValue::writeAttributes(FAttributes& attributes)
{
	attributes.setFloat("Value", value);
	return true;
}

bool FloatValue::readAttributes(FAttributes& attributes)
{
	float stored = 0.f;
	if(attributes.getFloat32("Value", stored))
		performEditFloat(stored);
	return true;
}

} // namespace Quillmark::Binding
