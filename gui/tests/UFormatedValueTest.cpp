#include "gui/values/UFormatedValue.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>

using namespace Quillmark;

namespace {

std::string formattedTextOf(UFormatedValue& value)
{
	String text;
	value.toString(text);
	return text.text8();
}

} // namespace

TEST(UFormatedValue, TextsByKind)
{
	struct Case
	{
		int32 kind;
		int32 value;
		const char* text;
	};
	const Case cases[] = {
	    {UFormatedValue::kPlain, -42, "-42"},
	    {UFormatedValue::kSampleRate, 44100, "44.100 kHz"},
	    {UFormatedValue::kChannels, 1, "Mono"},
	    {UFormatedValue::kChannels, 2, "Stereo"},
	    {UFormatedValue::kChannels, 6, "6 Channels"},
	    {UFormatedValue::kBitDepth, 32, "32 bit float"},
	    {UFormatedValue::kBitDepth, 24, "24 bit"},
	    {UFormatedValue::kBitRate, 320000, "320 kBit/s"},
	    {UFormatedValue::kSize, 1025, "1.00 KB"},
	    {UFormatedValue::kDuration, 176461, "2 days 1 hour"},
	    {UFormatedValue::kHexadecimal, 255, "FF"},
	    {42, 7, ""},
	};
	for(const Case& c : cases)
	{
		UFormatedValue value(c.kind, INT_MIN, INT_MAX);
		value.setValue(c.value);
		EXPECT_EQ(formattedTextOf(value), c.text) << "kind " << c.kind;
	}
}

TEST(UFormatedValue, APointInTimeReadsItsOwnTextBack)
{
	setenv("TZ", "UTC", 1);
	UFormatedValue moment(UFormatedValue::kPointInTime, 0, 10);
	EXPECT_EQ(moment.getMin(), INT_MIN) << "a point in time takes the whole range";
	EXPECT_EQ(moment.getMax(), INT_MAX);
	moment.setValue(1000000020 + 59);
	// The text stays UTF-16: locales put non-ASCII spaces into times.
	String text;
	moment.toString(text);
	ASSERT_FALSE(text.isEmpty());

	UFormatedValue copy(UFormatedValue::kPointInTime, 0, 0);
	copy.fromString(text.text16());
	EXPECT_EQ(copy.getValue(), 1000000020 + 59) << formattedTextOf(moment);
}
