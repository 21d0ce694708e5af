/*
 * Checks a value that keeps a colour with alpha in a signed 32-bit integer. A dependent counts
 * change messages while a listener counts commits, which separates changes that are merely
 * announced from those that are also committed. Text conversion is checked in both directions, and
 * rejected text must leave colour and commit count alone.
 */
#include "ValueTestSupport.h"

#include "gui/values/UColorValue.h"

#include <gtest/gtest.h>

using namespace Quillmark;
using namespace Quillmark::Testing;

TEST(ColorValue, StartsOpaqueBlackWithAFixedRange)
{
	UColorValue value;
	EXPECT_EQ(value.getColor(), 0xFF000000u);
	EXPECT_EQ(value.getValue(), int32(0xFF000000u));
	EXPECT_EQ(value.getFlags(), 0x202u);
	for(const char8* name : {"UColorValue", "Binding::Value", "CmObject", "FObject"})
		EXPECT_TRUE(value.isTypeOf(name)) << name;
	// Limits are ignored because a colour needs all 32 bits: opaque black is already -16777216 as
	// an int32.
	value.setMin(0);
	value.setMax(10);
	EXPECT_EQ(value.getMin(), INT32_MIN);
	EXPECT_EQ(value.getMax(), INT32_MAX);
	value.setColor(0x80123456u, false);
	IPtr<CmObject> copy = owned(value.clone());
	ASSERT_TRUE(copy->isTypeOf("UColorValue"));
	EXPECT_EQ(static_cast<UColorValue*>(copy.get())->getColor(), 0x80123456u);
}

TEST(ColorValue, ReportsEachNewColourAndCommitsOnlyWhenAsked)
{
	UColorValue value;
	value.setImmediateUpdate(true);
	RecordingDependent watcher;
	value.addDependent(&watcher);
	RecordingListener listener;
	value.setListener(&listener, 0, false);

	value.setColor(0xFF112233u, false);
	// Setting the same colour again sends no second message.
	value.setColor(0xFF112233u, false);
	EXPECT_EQ(watcher.count(FObject::kChanged), 1);
	EXPECT_EQ(listener.commits, 0);

	value.setValue(int32(0x80FFFFFFu));
	EXPECT_EQ(watcher.count(FObject::kChanged), 2);
	EXPECT_EQ(listener.commits, 0);

	value.performEdit(int32(0x01020304u));
	EXPECT_EQ(value.getColor(), 0x01020304u);
	EXPECT_EQ(watcher.count(FObject::kChanged), 3);
	EXPECT_EQ(listener.commits, 1);
	EXPECT_EQ(listener.lastValue, int32(0x01020304u));

	// The toolkit colour packs the high byte of each 16-bit channel.
	value.setColor(GTK::Color().set(0x12FF, 0x3400, 0x56AB, 0xFFFF), true);
	EXPECT_EQ(value.getColor(), 0xFF123456u);
	EXPECT_EQ(listener.commits, 2);
	// The low bytes dropped on the way in do not return: 0x12FF was stored as 0x12 and comes back
	// as 0x1200.
	GTK::Color back = value.getGTKColor();
	EXPECT_EQ(back.red, 0x1200);
	EXPECT_EQ(back.alpha, 0xFF00);
	value.removeDependent(&watcher);
}

TEST(ColorValue, ReadsAndWritesColourTexts)
{
	// Eight digits carry alpha last, so #12345678 becomes 0x78123456; six digits mean opaque.
	const struct
	{
		const char16* text;
		uint32 color;
		const char8* written;
	} cases[] = {
	    {u"red", 0xFFFF0000u, "red"},
	    {u"#12345678", 0x78123456u, "#12345678"},
	    {u"#123456", 0xFF123456u, "#123456"},
	};
	for(const auto& entry : cases)
	{
		UColorValue value;
		RecordingListener listener;
		value.setListener(&listener, 0, false);
		value.fromString(entry.text);
		EXPECT_EQ(value.getColor(), entry.color) << entry.written;
		EXPECT_EQ(listener.commits, 1);
		String text;
		value.toString(text);
		EXPECT_STREQ(text.text8(), entry.written);
	}
	UColorValue value;
	RecordingListener listener;
	value.setListener(&listener, 0, false);
	// Five or seven digits, an unknown name and a null pointer all leave the starting black.
	for(const char16* bad : {u"", u"#12345", u"nocolour", u"#1234567"})
		value.fromString(bad);
	value.fromString(nullptr);
	EXPECT_EQ(value.getColor(), 0xFF000000u);
	EXPECT_EQ(listener.commits, 0);
}
