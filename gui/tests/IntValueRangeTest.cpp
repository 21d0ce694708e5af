#include "archive/FAttributes.h"
#include "base/values/IntValue.h"
#include "core/ProgressHook.h"
#include "gui/controls/UZoomValue.h"
#include "gui/menus/UMenuValue.h"
#include "gui/undo/GMaxUndoValue.h"
#include "gui/values/StringListValue.h"
#include "gui/values/UFormatedValue.h"
#include "gui/values/ValueProxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Quillmark;
using namespace Quillmark::Binding;

namespace {

struct IntegerClass
{
	const char* name;
	std::function<IPtr<Value>()> make;
};

template <class T, class... Args>
IPtr<Value> made(Args... args)
{
	return IPtr<Value>(owned(static_cast<Value*>(new T(args...))));
}

// Every class whose integer is held in a range by the integer rule, a proxy through the value
// it stands for.
const IntegerClass kClasses[] = {
    {"IntValue", [] { return made<IntValue>(0, 1); }},
    {"IntDefValue", [] { return made<IntDefValue>(0, 1, 0); }},
    {"StringListValue", [] { return made<StringListValue>(); }},
    {"RecentStringListValue", [] { return made<RecentStringListValue>(); }},
    {"UMenuValue", [] { return made<UMenuValue>(); }},
    {"UFormatedValue", [] { return made<UFormatedValue>(int32(UFormatedValue::kSize), 0, 1); }},
    {"GMaxUndoValue", [] { return made<GMaxUndoValue>(0, 1); }},
    {"UZoomValue", [] { return made<UZoomValue>(); }},
    {"ProgressIntValue", [] { return made<ProgressIntValue>(); }},
    {"ValueProxy of an IntValue",
     [] {
	     IPtr<Value> target = made<IntValue>(0, 1);
	     return IPtr<Value>(owned(static_cast<Value*>(new ValueProxy(target))));
     }},
};

std::string rangeOf(Value& value)
{
	return std::to_string(value.getMin()) + ".." + std::to_string(value.getMax()) + " at " + std::to_string(value.getValue());
}

} // namespace

// Below the minimum a value becomes the minimum, then above the maximum the maximum: with the
// minimum above the maximum, the maximum wins, for every value it is given.
TEST(IntValueRange, TheMaximumWinsOverAMinimumAboveIt)
{
	for(const IntegerClass& kind : kClasses)
	{
		SCOPED_TRACE(kind.name);
		IPtr<Value> value = kind.make();
		value->setMin(3);
		value->setMax(5);
		value->setValue(3);
		ASSERT_EQ(rangeOf(*value), "3..5 at 3");
		value->setMax(2);
		EXPECT_EQ(rangeOf(*value), "3..2 at 2") << "lowering the maximum under the value lowers the value";
		for(int32 given : {INT32_MIN, -1, 0, 2, 3, 4, 9, INT32_MAX})
		{
			EXPECT_EQ(value->constrain(given), 2) << given;
			value->setValue(given);
			EXPECT_EQ(value->getValue(), 2) << given;
			value->stepBy(given);
			EXPECT_EQ(value->getValue(), 2) << given;
		}
		value->increment();
		value->decrement();
		EXPECT_EQ(value->getValue(), 2);
	}
}

// An emptied list (range 0..-1) and an empty menu hold -1, the maximum.
TEST(IntValueRange, EmptiedListsAndAnEmptyMenuHoldMinusOne)
{
	const char16* texts[] = {u"a", u"b", nullptr};
	StringListValue removed(texts);
	removed.setValue(1);
	removed.removeStringAt(1);
	removed.removeStringAt(0);
	RecentStringListValue capped(texts);
	capped.setMaxRecent(0);
	UMenuValue menu;
	for(Value* value : std::initializer_list<Value*>{&removed, &capped, &menu})
	{
		SCOPED_TRACE(value->isA());
		EXPECT_EQ(rangeOf(*value), "0..-1 at -1");
		value->increment();
		EXPECT_EQ(value->getValue(), -1);
	}
}

// The stored form of an emptied list, written by this build or by the one before, reads back as
// it was written, and what is read is written again unchanged, however often.
TEST(IntValueRange, AStoredEmptiedListReadsBackAsItWas)
{
	auto attributesOf = [](int64 value, int64 minimum, int64 maximum) {
		auto* stored = new FAttributes;
		stored->setInt64("Value", value);
		stored->setInt64("Min", minimum);
		stored->setInt64("Max", maximum);
		return owned(stored);
	};
	auto stored = [](FAttributes& attributes) {
		int64 value = 0, minimum = 0, maximum = 0;
		attributes.getInt64("Value", value);
		attributes.getInt64("Min", minimum);
		attributes.getInt64("Max", maximum);
		return std::to_string(minimum) + ".." + std::to_string(maximum) + " at " + std::to_string(value);
	};

	const char16* texts[] = {u"a", nullptr};
	StringListValue emptied(texts);
	emptied.removeStringAt(0);
	RecentStringListValue capped(texts);
	capped.setMaxRecent(0);
	for(StringListValue* list : {static_cast<StringListValue*>(&emptied), static_cast<StringListValue*>(&capped)})
	{
		SCOPED_TRACE(list->isA());
		IPtr<FAttributes> written = owned(new FAttributes);
		ASSERT_TRUE(list->writeAttributes(*written));
		EXPECT_EQ(stored(*written), "0..-1 at -1") << "this build";
		IPtr<FAttributes> earlier = attributesOf(-1, 0, -1);
		for(FAttributes* form : {written.get(), earlier.get()})
		{
			IPtr<FAttributes> current(form);
			for(int32 round = 0; round < 3; round++)
			{
				RecentStringListValue read;
				ASSERT_TRUE(read.readAttributes(*current));
				EXPECT_EQ(rangeOf(read), "0..-1 at -1") << "round " << round;
				IPtr<FAttributes> again = owned(new FAttributes);
				ASSERT_TRUE(read.writeAttributes(*again));
				EXPECT_EQ(stored(*again), "0..-1 at -1") << "round " << round;
				current = again;
			}
		}
	}

	// An integer whose maximum lies under its minimum is stored and read the same way.
	IntValue crossed(3, 5);
	crossed.setMax(2);
	IPtr<FAttributes> written = owned(new FAttributes);
	ASSERT_TRUE(crossed.writeAttributes(*written));
	EXPECT_EQ(stored(*written), "3..2 at 2");
	IntValue read;
	ASSERT_TRUE(read.readAttributes(*written));
	EXPECT_EQ(rangeOf(read), "3..2 at 2");
}
