#include "ValueTestSupport.h"

#include "base/values/IntValue.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Testing;
using Binding::IntValue;

TEST(IntValue, TextOperators)
{
	struct Case
	{
		const char16* text;
		int32 before;
		int32 after;
	};
	const Case cases[] = {{u"7", 5, 7},      {u"3+", 5, 8},   {u"2*", 5, 10}, {u"4/", 7, 1},  {u"0/", 7, 7},
	                      {u"abc", 5, 0},    {u"2,7", 5, 2},  {u"3-", 5, 2},  {u"-4", 5, -4}, {u"x12", 0, 12},
	                      {u"1e30*", 2, 100}, {u"", 5, 0}};
	for(const Case& c : cases)
	{
		IntValue value(-100, 100);
		RecordingListener listener;
		value.setListener(&listener, 0, false);
		value.setValue(c.before);
		value.fromString(c.text);
		EXPECT_EQ(value.getValue(), c.after) << ConstString(c.text).text8();
		EXPECT_EQ(listener.commits, 1);
		String text;
		value.toString(text);
		int32 shown = 0;
		EXPECT_TRUE(text.scanInt32(shown));
		EXPECT_EQ(shown, c.after);
	}
}

TEST(IntValue, StepsClampOrWrapAndAlwaysCommit)
{
	IntValue value(0, 4);
	RecordingListener listener;
	value.setListener(&listener, 0, false);
	value.setValue(4);
	value.increment();
	EXPECT_EQ(value.getValue(), 4);
	EXPECT_EQ(listener.commits, 1);
	value.setWrapping(true);
	value.increment();
	EXPECT_EQ(value.getValue(), 0);
	value.decrement();
	EXPECT_EQ(value.getValue(), 4);
	value.stepBy(3);
	EXPECT_EQ(value.getValue(), 2);
	EXPECT_EQ(listener.commits, 4);
}

TEST(IntValue, RangeChangesPullTheValueAlong)
{
	IntValue value(0, 5);
	RecordingDependent control;
	value.setImmediateUpdate(true);
	value.addDependent(&control);
	value.setValue(3);
	control.messages.clear();
	value.setMax(2);
	EXPECT_EQ(value.getValue(), 2);
	EXPECT_EQ(control.count(1), 1);

	IntValue other(3, 5);
	other.setMax(2);
	EXPECT_EQ(other.getMin(), 3);
	EXPECT_EQ(other.getMax(), 2);

	IntValue raised(0, 5);
	raised.setMin(7);
	EXPECT_EQ(raised.getMax(), 7);
	EXPECT_EQ(raised.getValue(), 7);
	value.removeDependent(&control);
}

TEST(IntValue, NormalizedRoundsHalvesAwayFromZero)
{
	IntValue value(0, 3);
	value.setNormalized(0.5f);
	EXPECT_EQ(value.getValue(), 2);
	EXPECT_FLOAT_EQ(value.getNormalized(), 2.f / 3.f);
	IntValue flat(4, 4);
	EXPECT_EQ(flat.getNormalized(), 0.f);
}

TEST(IntDefValue, ResetGoesToTheDefault)
{
	Binding::IntDefValue value(0, 10, 6);
	RecordingListener listener;
	value.setListener(&listener, 0, false);
	value.setValue(2);
	value.resetToDefault();
	EXPECT_EQ(value.getValue(), 6);
	EXPECT_EQ(listener.commits, 1);
	value.setFloatDefault(2.5f);
	float stored = 0;
	EXPECT_TRUE(value.getFloatDefault(stored));
	EXPECT_EQ(stored, 3.f);
	float normalized = 0;
	EXPECT_TRUE(value.getNormalizedDefault(normalized));
	EXPECT_FLOAT_EQ(normalized, 0.3f);
	EXPECT_STREQ(value.getMetaClass()->className, "UIntDefValue");
	EXPECT_EQ(value.getValueKind(), 1);

	Binding::Value plain;
	EXPECT_FALSE(plain.getFloatDefault(stored));
}
