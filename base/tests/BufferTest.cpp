/*
 * Drives a growable byte block through its edits and conversions and compares the bytes
 * afterwards. Two numbers matter throughout: the size of the block and the fill, which counts the
 * bytes in use from the front. One helper reads just the filled bytes and the other the whole
 * block, so a test can tell which of the two an operation works on. Table-driven cases cover
 * clamping, overflow and refused input, and a short check of the processor count closes the tests.
 */
#include "base/Buffer.h"

#include "base/ProcessorInfo.h"
#include "base/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

// Takes the length from the fill, so zero bytes are kept and no terminator is needed. The empty
// literal stands in when the buffer has no text pointer.
std::string filled(const Buffer& buffer)
{
	return std::string(buffer.str8() ? buffer.str8() : "", buffer.getFill());
}

// Copies up to the size, not the fill, so bytes behind the filled part are compared too.
std::vector<uint8> block(const Buffer& buffer)
{
	return std::vector<uint8>(buffer.bytes(), buffer.bytes() + buffer.getSize());
}

} // namespace

TEST(Buffer, GrowsInWholeSteps)
{
	Buffer buffer;
	EXPECT_EQ(buffer.getSize(), 0u);
	EXPECT_TRUE(buffer.put(uint8('x')));
	EXPECT_EQ(buffer.getSize(), 4096u);
	EXPECT_EQ(buffer.getFill(), 1u);
	std::vector<uint8> many(4096, 7);
	// 1 + 4096 bytes is one more than a single step holds, so the block goes to two steps, 8192.
	EXPECT_TRUE(buffer.put(many.data(), uint32(many.size())));
	EXPECT_EQ(buffer.getSize(), 8192u);
	EXPECT_EQ(buffer.getFill(), 4097u);

	// A buffer made from data is exactly as large as the data; growing rounds up to a whole step
	// only with the eleventh byte.
	Buffer exact("abcdefghij", 10);
	EXPECT_EQ(exact.getSize(), 10u);
	EXPECT_EQ(exact.getFill(), 10u);
	exact.put('k');
	EXPECT_EQ(exact.getSize(), 4096u);
	EXPECT_EQ(filled(exact), "abcdefghijk");

	// A zero step means the default step.
	Buffer stepless;
	stepless.setGrowStep(0);
	EXPECT_TRUE(stepless.grow(10));
	EXPECT_EQ(stepless.getSize(), 4096u);
	EXPECT_EQ(stepless.getGrowStep(), 4096u);

	// The casts pick the overload, since a bare nullptr would fit more than one.
	EXPECT_FALSE(buffer.put(static_cast<const void*>(nullptr), 3));
	EXPECT_FALSE(buffer.put(static_cast<const char8*>(nullptr)));
}

TEST(Buffer, SizeFillAndTrim)
{
	// The second argument presets the block's bytes but does not count them as filled.
	Buffer buffer(16, 0xAA);
	EXPECT_EQ(buffer.getFill(), 0u);
	EXPECT_FALSE(buffer.setFillSize(17));
	EXPECT_EQ(buffer.getFill(), 0u);
	EXPECT_TRUE(buffer.setFillSize(4));
	// Writes from the fill to the end of the block, so byte 3 keeps its preset value and byte 4 is
	// the first to change.
	buffer.fillup(0x11);
	EXPECT_EQ(*buffer.at(3), 0xAA);
	EXPECT_EQ(*buffer.at(4), 0x11);
	EXPECT_TRUE(buffer.trim());
	EXPECT_EQ(buffer.getSize(), 4u);
	EXPECT_TRUE(buffer.setSize(2));
	EXPECT_EQ(buffer.getFill(), 2u) << "the fill is cut to the size";
	*buffer.at(2) = 9; // outside: a scratch byte
	// The scratch byte is zeroed again on the next access, so the 9 written above does not come
	// back.
	EXPECT_EQ(*buffer.at(2), 0);
	EXPECT_EQ(*buffer.at(UINT32_MAX), 0);
	EXPECT_TRUE(buffer.setSize(0));
	EXPECT_EQ(buffer.data(), nullptr);
}

TEST(Buffer, CopiesCompareWholeBlocksAndMove)
{
	Buffer a("abc", 3);
	Buffer b(a);
	EXPECT_TRUE(a == b);
	b.grow(100);
	EXPECT_FALSE(a == b) << "same filled bytes, different block sizes";
	b = a;
	EXPECT_TRUE(a == b);
	b = *&b; // assigned to itself
	EXPECT_EQ(filled(b), "abc");

	Buffer taker;
	taker.take(a);
	EXPECT_EQ(filled(taker), "abc");
	EXPECT_EQ(a.getSize(), 0u);
	EXPECT_EQ(a.getFill(), 0u);
	// The caller now owns the block and has to release it with free(), as the buffer no longer
	// knows it.
	void* passed = taker.pass();
	EXPECT_EQ(taker.getSize(), 0u);
	free(passed);
}

TEST(Buffer, PrependGetAndStrings)
{
	Buffer buffer;
	buffer.put("world");
	// Plain text was put without a terminator, so prepending and appending give one continuous
	// string.
	EXPECT_TRUE(buffer.prependString8("hello "));
	EXPECT_FALSE(buffer.prependString8(""));
	EXPECT_FALSE(buffer.prependString8(nullptr));
	EXPECT_TRUE(buffer.prependChar8('>'));
	EXPECT_EQ(filled(buffer), ">hello world");

	Buffer wide;
	EXPECT_TRUE(wide.put(String(u"ab")));
	EXPECT_EQ(wide.getFill(), 6u); // two units and the terminator
	EXPECT_TRUE(wide.prependChar16(u'x'));
	EXPECT_EQ(std::u16string(wide.str16(), 3), u"xab");

	Buffer source("0123456789", 10);
	source.setFillSize(6);
	char out[8] = {};
	// Reading starts at the fill and moves it forward: from 6 of 10, a request for 8 gets the 4
	// bytes left. The next request finds nothing.
	EXPECT_EQ(source.get(out, 8), 4u);
	EXPECT_STREQ(out, "6789");
	EXPECT_EQ(source.getFill(), 10u);
	EXPECT_EQ(source.get(out, 8), 0u);
}

TEST(Buffer, HexText)
{
	const uint8 bytes[] = {0x00, 0xAB, 0x7F};
	Buffer buffer(bytes, 3);
	String hex;
	EXPECT_TRUE(buffer.toHexString(hex));
	EXPECT_STREQ(hex.text8(), "00AB7F");
	EXPECT_FALSE(Buffer().toHexString(hex));

	struct Case
	{
		const char8* text;
		bool ok;
		uint32 fill;
	};
	// Digits of either case are accepted. An odd number of digits, other characters, empty text
	// and null are refused, and the fill drops to 0 even though the target held three bytes.
	const Case cases[] = {{"00ab7F", true, 3}, {"abc", false, 0}, {"zz", false, 0}, {"", false, 0}, {nullptr, false, 0}};
	for(const Case& c : cases)
	{
		Buffer target("xyz", 3);
		EXPECT_EQ(target.fromHexString(c.text), c.ok) << (c.text ? c.text : "null");
		EXPECT_EQ(target.getFill(), c.fill) << (c.text ? c.text : "null");
		if(c.ok)
		{
			EXPECT_EQ(block(target), (std::vector<uint8>{0x00, 0xAB, 0x7F}));
		}
	}
}

TEST(Buffer, SwapUnits)
{
	const uint8 bytes[] = {1, 2, 3, 4, 5};
	Buffer buffer(bytes, 5);
	// Only whole units are swapped, so the fifth byte stays in place for both unit sizes. The
	// second call reverses the four bytes the first one left: 2 1 4 3 becomes 3 4 1 2.
	EXPECT_TRUE(buffer.swap(2));
	EXPECT_EQ(block(buffer), (std::vector<uint8>{2, 1, 4, 3, 5}));
	EXPECT_TRUE(buffer.swap(4));
	EXPECT_EQ(block(buffer), (std::vector<uint8>{3, 4, 1, 2, 5}));
	EXPECT_FALSE(buffer.swap(3));
}

TEST(Buffer, ShiftAtOpensAndClosesGaps)
{
	Buffer buffer;
	buffer.put("ab");
	EXPECT_TRUE(buffer.shiftAt(0, 2));
	EXPECT_EQ(buffer.getFill(), 4u);
	EXPECT_EQ(filled(buffer).substr(2), "ab");

	struct Case
	{
		const char8* text;
		uint32 position;
		int32 amount;
		const char8* expected;
	};
	// A negative amount removes bytes from the position on: position 2 with -2 takes "cd" out of
	// "abcdef". INT32_MIN has no positive int32 counterpart, so it must not simply be negated;
	// that case leaves the text whole.
	const Case cases[] = {
	    {"abc", 0, -1, "bc"},
	    {"abcdef", 2, -2, "abef"},
	    {"abc", 0, -3, "abc"},     // all of it: nothing happens
	    {"abc", 0, 0, "abc"},
	    // Ranges reaching past the filled bytes are clamped to them, never read beyond.
	    {"abcdef", 4, -5, "abcd"},
	    {"abcdef", 6, -1, "abcdef"},
	    {"abcdef", 100, -2, "abcdef"},
	    {"abcdef", UINT32_MAX, -2, "abcdef"},
	    {"abc", 1, INT32_MIN, "abc"},
	};
	for(const Case& c : cases)
	{
		Buffer b(c.text, uint32(std::strlen(c.text)));
		b.shiftAt(c.position, c.amount);
		EXPECT_EQ(filled(b), c.expected) << c.text << " " << c.position << " " << c.amount;
	}
}

TEST(Buffer, ShiftByMovesTheWholeBlock)
{
	struct Case
	{
		int32 amount;
		std::vector<uint8> expected;
	};
	// The size stays at four: bytes pushed over either end are lost and the places they leave take
	// the second argument, here 0. A shift by the whole size or more leaves nothing but that
	// value.
	const Case cases[] = {
	    {2, {0, 0, 1, 2}},
	    {-1, {2, 3, 4, 0}},
	    {4, {0, 0, 0, 0}},
	    {INT32_MIN, {0, 0, 0, 0}},
	    {0, {1, 2, 3, 4}},
	};
	for(const Case& c : cases)
	{
		const uint8 bytes[] = {1, 2, 3, 4};
		Buffer buffer(bytes, 4);
		buffer.shiftBy(c.amount, 0);
		EXPECT_EQ(block(buffer), c.expected) << c.amount;
	}
}

TEST(Buffer, CopyInsideTheBlock)
{
	Buffer buffer("abcdef", 6);
	// The arguments are source, target and length. Source and target overlap here, so a plain
	// forward copy would repeat "ab" instead of carrying "cd" along.
	EXPECT_TRUE(buffer.copy(0, 2, 4));
	EXPECT_EQ(filled(buffer), "ababcd");
	// A target past the end grows the block by just what is needed, 6 + 2 = 8, and the fill does
	// not follow.
	EXPECT_TRUE(buffer.copy(0, 6, 2));
	EXPECT_EQ(buffer.getSize(), 8u);
	EXPECT_EQ(std::string(buffer.str8(), 8), "ababcdab");
	EXPECT_EQ(buffer.getFill(), 6u);
	EXPECT_FALSE(buffer.copy(0, 0, 0));
	EXPECT_FALSE(buffer.copy(7, 0, 2));
	// Ranges whose ends lie beyond 32 bits must fail rather than wrap around.
	EXPECT_FALSE(buffer.copy(UINT32_MAX, 0, 2));
	EXPECT_FALSE(buffer.copy(2, 0, UINT32_MAX));
	EXPECT_FALSE(buffer.copy(0, UINT32_MAX - 1, 4));
	EXPECT_EQ(buffer.getSize(), 8u);
}

TEST(Buffer, TextConversionInPlace)
{
	Buffer buffer("\xC3\xA9", 2); // "é" in UTF-8, no terminator
	EXPECT_TRUE(buffer.toWideString(kCP_UTF8));
	EXPECT_EQ(buffer.getFill(), 2u);
	EXPECT_EQ(buffer.str16()[0], char16(0x00E9));
	EXPECT_EQ(buffer.str16()[1], char16(0)); // the terminator stays after the text

	EXPECT_TRUE(buffer.toMultibyteString(kCP_MacRoman));
	EXPECT_EQ(buffer.getFill(), 1u);
	EXPECT_EQ(uint8(buffer.str8()[0]), 0x8E); // "é" in Mac Roman

	Buffer broken("\xC3(", 2);
	// 0xC3 opens a two-byte sequence and "(" cannot continue it. The failed conversion leaves the
	// original bytes in place.
	EXPECT_FALSE(broken.toWideString(kCP_UTF8));
	EXPECT_EQ(std::string(broken.str8(), 2), "\xC3(");

	Buffer empty;
	EXPECT_TRUE(empty.toWideString(kCP_UTF8));
	EXPECT_TRUE(empty.toMultibyteString(kCP_UTF8));

	// A stray odd byte after the UTF-16 text is not read as half a character.
	Buffer odd;
	odd.put(u'A');
	odd.put(uint8('B'));
	EXPECT_TRUE(odd.toMultibyteString(kCP_UTF8));
	EXPECT_EQ(filled(odd), "A");
}

TEST(ProcessorInfo, CountsTheMachine)
{
	ProcessorInfo info;
	EXPECT_GE(info.getNumberOfProcessors(), 1);
	EXPECT_GE(info.getNumberOfAvailableProcessors(), 1);
	EXPECT_LE(info.getNumberOfAvailableProcessors(), info.getNumberOfProcessors());
	EXPECT_TRUE(info.isAvailable(0));
	// Indexes count from 0, so the count itself is the first one out of range.
	EXPECT_FALSE(info.isAvailable(info.getNumberOfAvailableProcessors()));
}
