/*
 * Sets the value to each integer of its range in turn and asks it for its text, so the value
 * really changes during the walk and is put back at the end.
 */
#include "gui/menus/ValueRangeTexts.h"

#include "gui/menus/UMenuValue.h"

namespace Quillmark::ValueRangeTexts {

QuietTexts::QuietTexts(Binding::Value* value)
: value(value), wasSilent((value->getFlags() & Binding::Value::kSilent) != 0)
{
	value->setNotify(false);
}

QuietTexts::~QuietTexts()
{
	value->setNotify(!wasSilent);
}

int64 rangeCount(Binding::Value& value)
{
	// Widened before subtracting: all of int32 counts 4294967296. A minimum of 3 and a maximum of
	// 1 give -1, reported as 0.
	const int64 count = int64(value.getMax()) - value.getMin() + 1;
	return count > 0 ? count : 0;
}

bool rangeFitsAMenu(Binding::Value& value)
{
	return rangeCount(value) <= UMenuValue::kMaxMenuRange;
}

std::vector<String> rangeTexts(Binding::Value& value)
{
	std::vector<String> texts;
	QuietTexts quiet(&value);
	const int64 low = value.getMin();
	const int64 high = value.getMax();
	const int32 current = value.getValue();
	// A 64-bit counter can pass a high of 2147483647 and end the loop.
	for(int64 number = low; number <= high; number++)
	{
		value.setValue(int32(number));
		String text;
		value.toString(text);
		text.toWideString();
		texts.push_back(text);
	}
	value.setValue(current);
	return texts;
}

} // namespace Quillmark::ValueRangeTexts
