/*
 * Writes values into FAttributes, reads them back into other values and checks which attributes
 * each kind of value stores and how it answers when they are missing.
 */
#include "ValueTestSupport.h"

#include "archive/FAttributes.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/values/FloatValue.h"
#include "gui/values/StringListValue.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Testing;
using namespace Quillmark::Binding;

TEST(ValueAttributes, IntegerValuesStoreValueAndRange)
{
	FAttributes attributes;
	IntValue value(-5, 50);
	value.setValue(42);
	ASSERT_TRUE(value.writeAttributes(attributes));
	value.setValue(0);
	ASSERT_TRUE(value.writeAttributes(attributes));  // replaces, never adds
	// Three after two writes: the value and the two ends of its range.
	EXPECT_EQ(attributes.count(), 3);

	IntValue other;
	// Replaces the stored 0, so the 42 read below comes from this attribute and not from the last
	// write.
	attributes.setInt64("Value", 42);
	ASSERT_TRUE(other.readAttributes(attributes));
	EXPECT_EQ(other.getMin(), -5);
	EXPECT_EQ(other.getMax(), 50);
	EXPECT_EQ(other.getValue(), 42);  // the range is read first

	FAttributes empty;
	// Missing attributes are no failure here: the call returns true and the 42 stays.
	EXPECT_TRUE(other.readAttributes(empty));
	EXPECT_EQ(other.getValue(), 42);
}

TEST(ValueAttributes, FloatValuesStoreOnlyTheValueAndCommitIt)
{
	FAttributes attributes;
	FloatValue value(0.f, 1.f);
	value.setFloat(0.3f);
	ASSERT_TRUE(value.writeAttributes(attributes));
	EXPECT_EQ(attributes.count(), 1);
	// The range is not stored, so the reader is built with the same one.
	FloatValue other(0.f, 1.f);
	RecordingListener listener;
	other.setListener(&listener, 0, false);
	ASSERT_TRUE(other.readAttributes(attributes));
	EXPECT_FLOAT_EQ(other.getFloat(), 0.3f);
	EXPECT_EQ(listener.commits, 1);
}

TEST(ValueAttributes, TextsAndLists)
{
	FAttributes attributes;
	StringValue text(u"hello");
	ASSERT_TRUE(text.writeAttributes(attributes));
	StringValue readText;
	EXPECT_TRUE(readText.readAttributes(attributes));
	EXPECT_EQ(readText.getText().compare(ConstString(u"hello")), 0);
	FAttributes none;
	// Unlike an integer value, a text reports its missing attribute.
	EXPECT_FALSE(readText.readAttributes(none));

	const char16* texts[] = {u"a", u"b", u"c", nullptr};
	RecentStringListValue recent(texts);
	recent.setMaxRecent(7);
	recent.setValue(2);
	FAttributes listAttributes;
	ASSERT_TRUE(recent.writeAttributes(listAttributes));
	const char16* old[] = {u"x", nullptr};
	RecentStringListValue readList(old);
	// Reading replaces the list: x goes, which leaves 3 entries and not 4, and index 2 means c.
	ASSERT_TRUE(readList.readAttributes(listAttributes));
	ASSERT_EQ(readList.getCount(), 3);
	EXPECT_EQ(ConstString(readList.getStringAt(2)).compare(ConstString(u"c")), 0);
	EXPECT_EQ(readList.getValue(), 2);
	EXPECT_EQ(readList.getMaxRecent(), 7);
}
