#include "base/FUnknown.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

using namespace Quillmark;

namespace {

FUID countingId()
{
	FUID id;
	for(int i = 0; i < 16; i++)
		id.bytes()[i] = static_cast<uint8>(i);
	return id;
}

} // namespace

TEST(FUID, WordsAreStoredMostSignificantByteFirst)
{
	FUID id(0x00010203, 0x04050607, 0x08090A0B, 0x0C0D0E0F);
	EXPECT_EQ(id, countingId());
	uint32 l1, l2, l3, l4;
	id.toInt32s(l1, l2, l3, l4);
	EXPECT_EQ(l1, 0x00010203u);
	EXPECT_EQ(l4, 0x0C0D0E0Fu);
	EXPECT_EQ(id.getLong3(), 0x08090A0Bu);
	EXPECT_FALSE(FUID().isValid());
	EXPECT_TRUE(id.isValid());
}

TEST(FUID, TextForms)
{
	FUID id = countingId();
	char8 text[33];
	id.toString(text);
	EXPECT_STREQ(text, "000102030405060708090A0B0C0D0E0F");
	char8 registry[40];
	id.toRegistryString(registry);
	EXPECT_STREQ(registry, "{00010203-0405-0607-0809-0A0B0C0D0E0F}");

	FUID back;
	ASSERT_TRUE(back.fromString(text));
	EXPECT_EQ(back, id);
	FUID fromRegistry;
	ASSERT_TRUE(fromRegistry.fromRegistryString(registry));
	EXPECT_EQ(fromRegistry, id);

	// Lower-case digits read as well; the separators of the registry form are not looked at.
	FUID lower;
	ASSERT_TRUE(lower.fromString("000102030405060708090a0b0c0d0e0f"));
	EXPECT_EQ(lower, id);
	ASSERT_TRUE(fromRegistry.fromRegistryString("x00010203_0405_0607_0809_0A0B0C0D0E0Fy"));
	EXPECT_EQ(fromRegistry, id);
}

TEST(FUID, BadTextsLeaveTheIdUnchanged)
{
	const FUID original(0x11111111, 0x22222222, 0x33333333, 0x44444444);
	const char8* badPlain[] = {nullptr, "", "000102030405060708090A0B0C0D0E0", "000102030405060708090A0B0C0D0E0F0"};
	for(const char8* text : badPlain)
	{
		FUID id = original;
		EXPECT_FALSE(id.fromString(text)) << (text ? text : "null");
		EXPECT_EQ(id, original);
	}
	const char8* badRegistry[] = {nullptr, "", "{00010203-0405-0607-0809-0A0B0C0D0E0F", "{00010203-0405-0607-0809-0A0B0C0D0E0F}}"};
	for(const char8* text : badRegistry)
	{
		FUID id = original;
		EXPECT_FALSE(id.fromRegistryString(text)) << (text ? text : "null");
		EXPECT_EQ(id, original);
	}
}

TEST(FUID, PairsThatAreNoNumberReadAsZero)
{
	FUID id;
	ASSERT_TRUE(id.fromString("zz0102030405060708090A0B0C0D0EFF"));
	EXPECT_EQ(id.bytes()[0], 0);
	EXPECT_EQ(id.bytes()[15], 0xFF);
	// A single digit followed by something else still counts.
	ASSERT_TRUE(id.fromString("5z0102030405060708090A0B0C0D0EFF"));
	EXPECT_EQ(id.bytes()[0], 5);
}

TEST(FUID, EveryPairReadsAsTheCLibraryReadsIt)
{
	// Every pair of bytes, at the first and at the last place of the text.
	std::string text(32, '0');
	for(int first = 1; first < 256; first++)
		for(int second = 1; second < 256; second++)
		{
			char8 pair[3] = {static_cast<char8>(first), static_cast<char8>(second), 0};
			unsigned int value = 0;
			if(std::sscanf(pair, "%2x", &value) != 1)
				value = 0;
			text[0] = text[30] = pair[0];
			text[1] = text[31] = pair[1];
			FUID id;
			ASSERT_TRUE(id.fromString(text.c_str()));
			ASSERT_EQ(id.bytes()[0], static_cast<uint8>(value)) << first << " " << second;
			ASSERT_EQ(id.bytes()[15], static_cast<uint8>(value)) << first << " " << second;
		}
}

TEST(FUID, PrintStyles)
{
	struct Case
	{
		int32 style;
		const char8* expected;
	} cases[] = {
	    {0, "INLINE_UID (0x00000000, 0x00000000, 0xC0000000, 0x00000046)"},
	    {1, "DECLARE_UID (0x00000000, 0x00000000, 0xC0000000, 0x00000046)"},
	    {2, "FUID (0x00000000, 0x00000000, 0xC0000000, 0x00000046)"},
	    {7, "DECLARE_CLASS_IID (Interface, 0x00000000, 0x00000000, 0xC0000000, 0x00000046)"},
	};
	for(const Case& c : cases)
	{
		char8 buffer[128];
		FUnknown::iid.print(c.style, buffer, sizeof(buffer));
		EXPECT_STREQ(buffer, c.expected);
	}
	// The buffer's size bounds the text.
	char8 small[8];
	std::memset(small, 'x', sizeof(small));
	FUnknown::iid.print(2, small, 5);
	EXPECT_STREQ(small, "FUID");
	EXPECT_EQ(small[5], 'x');
}

TEST(FUID, PrintWithoutBufferWritesALine)
{
	testing::internal::CaptureStdout();
	FUnknown::iid.print(0);
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "INLINE_UID (0x00000000, 0x00000000, 0xC0000000, 0x00000046)\n");
}

TEST(FUID, GenerateMakesDistinctRandomIds)
{
	FUID a, b;
	ASSERT_TRUE(a.generate());
	ASSERT_TRUE(b.generate());
	EXPECT_TRUE(a.isValid());
	EXPECT_NE(a, b);
	EXPECT_EQ(a.bytes()[6] >> 4, 4);
	EXPECT_EQ(a.bytes()[8] & 0xC0, 0x80);
}
