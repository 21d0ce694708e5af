#include "base/values/IntValue.h"

#include <cmath>

namespace Quillmark::Binding {

namespace {

FUnknown* createIntDefInterface()
{
	IntDefValue* value = new IntDefValue(0, 1, 0);
	value->setClientFlagA(true);
	return value->asValue2();
}

constexpr FUID kIntDefClassId(0x1B5E7C94, 0x0AD24F8B, 0x9E3146C2, 0x7F08D15A);

MetaClass gIntDefByClassId(nullptr, &createIntDefInterface, &kIntDefClassId);

} // namespace

MetaClass IntValue::classRecord("UIntValue", newInstanceOf<IntValue>, nullptr, &Value::classRecord);
MetaClass IntDefValue::classRecord("UIntDefValue", newInstanceOf<IntDefValue>, nullptr, &IntValue::classRecord);

IntValue::IntValue()
{
	flags = kEnabled | 2;
}

IntValue::IntValue(int32 minimum, int32 maximum) : value(minimum), min(minimum), max(maximum)
{
	flags = kEnabled | 2;
}

void IntValue::setValue(int32 newValue)
{
	newValue = constrain(newValue);
	if(newValue != value)
	{
		value = newValue;
		changed(kChanged);
	}
}

void IntValue::setMin(int32 minimum)
{
	if(minimum == min)
		return;
	min = minimum;
	if(max < minimum)
		max = minimum;
	if(value < minimum)
		setValue(minimum);
	else
		changed(kChanged);
}

void IntValue::setMax(int32 maximum)
{
	if(maximum == max)
		return;
	max = maximum;
	if(maximum < value)
		setValue(maximum);
	else
		changed(kChanged);
}

float IntValue::getNormalized()
{
	if(min == max)
		return 0.f;
	return static_cast<float>((double(value) - min) / (double(max) - min));
}

void IntValue::setNormalized(float normalized)
{
	setValue(roundToInt32(double(min) + double(normalized) * (double(max) - min)));
}

// At an int32 limit the next value is the one the wrap gives (or the limit itself, held), which
// the 32-bit difference cannot carry.
void IntValue::decrement()
{
	performEdit(value == INT32_MIN ? fitIntoRange(int64(value) - 1, min, max, isWrapping()) : value - 1);
}

void IntValue::increment()
{
	performEdit(value == INT32_MAX ? fitIntoRange(int64(value) + 1, min, max, isWrapping()) : value + 1);
}

void IntValue::toString(String& text)
{
	if(representationText(text))
		return;
	text.printf("%d", value);
	text.toWideString(kCP_UTF8);
}

double IntValue::applyTextOperation(const char16* text, double current)
{
	if(!text)
		return 0;
	String copy(text);
	int32 comma = copy.findPrev(-1, char16(u','));
	if(comma >= 0)
		copy.setChar16(static_cast<uint32>(comma), u'.');
	// Earlier commas end the number, as they would for "%lf".
	copy.replaceChars(u",", u';');
	double number = 0;
	if(!copy.scanFloat(number, 0, true) || std::isnan(number))
		number = 0;
	int32 length = copy.length();
	char16 last = length > 0 ? copy.getChar16(static_cast<uint32>(length - 1)) : 0;
	switch(last)
	{
	case u'*':
		return current * number;
	case u'+':
		return current + number;
	case u'-':
		return current - number;
	case u'/':
		return number != 0 ? current / number : current;
	default:
		return number;
	}
}

void IntValue::fromString(const char16* text)
{
	if(representationParse(text))
		return;
	performEdit(truncateToInt32(applyTextOperation(text, value)));
}

IntDefValue::IntDefValue(int32 minimum, int32 maximum, int32 defaultValue)
: IntValue(minimum, maximum), defaultValue(defaultValue)
{
}

} // namespace Quillmark::Binding
