#include "base/FStreamer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Quillmark;

namespace {

// A streamer over a byte vector, so that the typed layer is tested on its own.
class VectorStreamer : public FStreamer
{
public:
	explicit VectorStreamer(int16 order = kLittleEndian) : FStreamer(order) {}
	VectorStreamer(std::vector<uint8> content, int16 order) : FStreamer(order), bytes(std::move(content)) {}

	int64 readRaw(void* buffer, int64 size) override
	{
		int64 left = int64(bytes.size()) - position;
		int64 count = size < left ? size : left;
		if(count <= 0)
			return 0;
		std::memcpy(buffer, bytes.data() + position, size_t(count));
		position += count;
		return count;
	}
	int64 writeRaw(const void* buffer, int64 size) override
	{
		if(limit >= 0 && position + size > limit)
			size = limit - position;
		if(size <= 0)
			return 0;
		if(size_t(position + size) > bytes.size())
			bytes.resize(size_t(position + size));
		std::memcpy(bytes.data() + position, buffer, size_t(size));
		position += size;
		return size;
	}
	int64 seek(int64 pos, int32 mode) override
	{
		position = mode == 0 ? pos : mode == 1 ? position + pos : int64(bytes.size()) + pos;
		return position;
	}
	int64 tell() override { return position; }

	std::vector<uint8> bytes;
	int64 position = 0;
	int64 limit = -1;
};

} // namespace

TEST(FStreamer, ValueImagesInBothByteOrders)
{
	struct Case
	{
		const char* name;
		bool (*write)(FStreamer&);
		std::vector<uint8> little;
		std::vector<uint8> big;
	};
	const Case cases[] = {
	    {"int32 1", [](FStreamer& s) { return s.writeInt32(1); }, {1, 0, 0, 0}, {0, 0, 0, 1}},
	    {"int16 -2", [](FStreamer& s) { return s.writeInt16(-2); }, {0xFE, 0xFF}, {0xFF, 0xFE}},
	    {"uint16", [](FStreamer& s) { return s.writeInt16u(0x1234); }, {0x34, 0x12}, {0x12, 0x34}},
	    {"char16", [](FStreamer& s) { return s.writeChar16(u'\x20AC'); }, {0xAC, 0x20}, {0x20, 0xAC}},
	    {"int64", [](FStreamer& s) { return s.writeInt64(0x0102030405060708LL); },
	     {8, 7, 6, 5, 4, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8}},
	    {"float 1", [](FStreamer& s) { return s.writeFloat(1.0f); }, {0, 0, 0x80, 0x3F}, {0x3F, 0x80, 0, 0}},
	    {"double 1", [](FStreamer& s) { return s.writeDouble(1.0); },
	     {0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, {0x3F, 0xF0, 0, 0, 0, 0, 0, 0}},
	    {"bool", [](FStreamer& s) { return s.writeBool(true); }, {1, 0}, {0, 1}},
	    {"byte", [](FStreamer& s) { return s.writeInt8u(0xAB); }, {0xAB}, {0xAB}},
	    {"array", [](FStreamer& s) { const int16 a[] = {1, 2}; return s.writeInt16Array(a, 2); },
	     {1, 0, 2, 0}, {0, 1, 0, 2}},
	    {"str8", [](FStreamer& s) { return s.writeStr8("ab"); }, {3, 0, 0, 0, 'a', 'b', 0}, {0, 0, 0, 3, 'a', 'b', 0}},
	};
	for(const Case& c : cases)
	{
		VectorStreamer little(FStreamer::kLittleEndian), big(FStreamer::kBigEndian);
		EXPECT_TRUE(c.write(little)) << c.name;
		EXPECT_TRUE(c.write(big)) << c.name;
		EXPECT_EQ(little.bytes, c.little) << c.name;
		EXPECT_EQ(big.bytes, c.big) << c.name;
	}
}

TEST(FStreamer, ReadsBackInEitherOrder)
{
	for(int16 order : {int16(0), int16(1)})
	{
		VectorStreamer s(order);
		ASSERT_TRUE(s.writeInt32(-123456));
		ASSERT_TRUE(s.writeInt64u(0xFEDCBA9876543210ULL));
		ASSERT_TRUE(s.writeDouble(-2.5));
		ASSERT_TRUE(s.writeFloat(0.25f));
		ASSERT_TRUE(s.writeInt16(256));
		s.seek(0, 0);
		int32 i32 = 0;
		uint64 u64 = 0;
		double d = 0;
		float f = 0;
		bool b = false;
		EXPECT_TRUE(s.readInt32(i32));
		EXPECT_TRUE(s.readInt64u(u64));
		EXPECT_TRUE(s.readDouble(d));
		EXPECT_TRUE(s.readFloat(f));
		EXPECT_TRUE(s.readBool(b)); // a stored 256 is true
		EXPECT_EQ(i32, -123456);
		EXPECT_EQ(u64, 0xFEDCBA9876543210ULL);
		EXPECT_EQ(d, -2.5);
		EXPECT_EQ(f, 0.25f);
		EXPECT_TRUE(b) << order;
	}
}

TEST(FStreamer, ShortReadsLeaveZero)
{
	VectorStreamer s({1, 2, 3, 4, 5}, 0);
	int64 value = 99;
	EXPECT_FALSE(s.readInt64(value));
	EXPECT_EQ(value, 0);

	VectorStreamer a({1, 0, 2, 0, 3}, 0);
	int16 elements[4] = {9, 9, 9, 9};
	EXPECT_FALSE(a.readInt16Array(elements, 4));
	EXPECT_EQ(elements[0], 1);
	EXPECT_EQ(elements[1], 2);
	EXPECT_EQ(elements[2], 0);
	EXPECT_EQ(elements[3], 9);
	EXPECT_TRUE(a.readInt16Array(elements, 0));

	VectorStreamer w;
	w.limit = 3;
	EXPECT_FALSE(w.writeInt32(1));
	const int32 many[] = {1, 2};
	w.limit = 6;
	w.seek(0, 0);
	EXPECT_FALSE(w.writeInt32Array(many, 2));
}

TEST(FStreamer, Str8Bounds)
{
	VectorStreamer s;
	EXPECT_TRUE(s.writeStr8(nullptr));
	EXPECT_TRUE(s.writeStr8(""));
	EXPECT_EQ(s.bytes, (std::vector<uint8>{0, 0, 0, 0, 1, 0, 0, 0, 0}));
	EXPECT_EQ(FStreamer::getStr8Size("abc"), 8);
	s.seek(0, 0);
	EXPECT_EQ(s.readStr8(), nullptr);
	char8* empty = s.readStr8();
	ASSERT_NE(empty, nullptr);
	EXPECT_STREQ(empty, "");
	std::free(empty);

	auto withLength = [](int32 n, int32 stored) {
		std::vector<uint8> bytes(4);
		std::memcpy(bytes.data(), &n, 4);
		bytes.resize(4 + size_t(stored), 'x');
		if(stored > 0)
			bytes.back() = 0;
		return VectorStreamer(bytes, 0);
	};
	struct Case
	{
		int32 length;
		int32 stored;
		bool accepted;
		int64 positionAfter;
	};
	const Case cases[] = {
	    {0x40000, 0x40000, true, 4 + 0x40000},
	    {0x40001, 0x40001, false, 4}, // nothing after the length field is consumed
	    {0, 0, false, 4},
	    {-1, 0, false, 4},
	    {10, 5, false, 9}, // the stream ends inside the announced bytes
	};
	for(const Case& c : cases)
	{
		VectorStreamer in = withLength(c.length, c.stored);
		char8* text = in.readStr8();
		EXPECT_EQ(text != nullptr, c.accepted) << c.length;
		if(text)
		{
			EXPECT_EQ(std::strlen(text), size_t(c.length - 1));
		}
		std::free(text);
		EXPECT_EQ(in.tell(), c.positionAfter) << c.length;
	}

	// Bytes without their terminator never come back as an unterminated text.
	VectorStreamer unterminated({3, 0, 0, 0, 'a', 'b', 'c'}, 0);
	EXPECT_EQ(unterminated.readStr8(), nullptr);
}

TEST(FStreamer, ReadString8Lines)
{
	char8 buffer[10];
	VectorStreamer crlf({'a', 'b', 0x0D, 0x0A}, 0);
	EXPECT_EQ(crlf.readString8(buffer, 10), 2);
	EXPECT_STREQ(buffer, "ab");

	VectorStreamer longLine({'a', 'b', 'c', 'd', 'e', 'f'}, 0);
	EXPECT_EQ(longLine.readString8(buffer, 4), 3);
	EXPECT_STREQ(buffer, "abc");
	char8 next = 0;
	EXPECT_TRUE(longLine.readChar8(next));
	EXPECT_EQ(next, 'e');

	EXPECT_EQ(crlf.readString8(nullptr, 4), 0);
	EXPECT_EQ(longLine.writeString8("xy", true), 3);
}

TEST(FStreamer, SkipAndPad)
{
	VectorStreamer s;
	EXPECT_TRUE(s.pad(3));
	EXPECT_EQ(s.bytes.size(), 3u);
	s.seek(0, 0);
	EXPECT_TRUE(s.skip(0));
	EXPECT_TRUE(s.skip(2));
	EXPECT_FALSE(s.skip(2));
}

TEST(FStreamSizeBlock, WritesAndSkipsBlocks)
{
	VectorStreamer s;
	FStreamSizeBlock none(s);
	EXPECT_EQ(none.endWrite(), 0);
	EXPECT_TRUE(s.bytes.empty());

	FStreamSizeBlock block(s);
	block.beginWrite();
	s.pad(10);
	EXPECT_EQ(block.endWrite(), 10);
	EXPECT_EQ(s.tell(), 14);
	EXPECT_EQ(s.bytes[0], 10);
	s.writeInt32(77);

	s.seek(0, 0);
	FStreamSizeBlock reader(s);
	EXPECT_EQ(reader.beginRead(), 10);
	s.skip(4);
	reader.endRead();
	int32 after = 0;
	EXPECT_TRUE(s.readInt32(after));
	EXPECT_EQ(after, 77);
}

TEST(FStreamSizeBlock, NegativeSizeIsAnEmptyBlock)
{
	VectorStreamer s({0xF0, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4}, 0);
	FStreamSizeBlock reader(s);
	EXPECT_EQ(reader.beginRead(), 0);
	reader.endRead();
	// The reader moves on past the length field rather than back before the block.
	EXPECT_EQ(s.tell(), 4);
}

TEST(FStreamer, Utf8Texts)
{
	struct Case
	{
		const char16* text;
		bool marked;
	};
	const Case cases[] = {{u"plain", false}, {u"", false}, {u"caf\u00E9 \u20AC", true}, {u"\U0001F600", true}};
	for(const Case& c : cases)
	{
		VectorStreamer s;
		EXPECT_TRUE(s.writeStringUtf8(c.text));
		EXPECT_EQ(s.bytes.size() >= 3 && s.bytes[0] == 0xEF && s.bytes[1] == 0xBB && s.bytes[2] == 0xBF, c.marked);
		EXPECT_EQ(s.bytes.back(), 0);
		s.writeInt8u(0x42);
		s.seek(0, 0);
		char16 buffer[32];
		int32 length = s.readStringUtf8(buffer, 32);
		EXPECT_EQ(std::u16string(buffer), std::u16string(c.text));
		EXPECT_EQ(length, int32(std::u16string(c.text).size()));
		uint8 after = 0;
		EXPECT_TRUE(s.readInt8u(after));
		EXPECT_EQ(after, 0x42);
	}

	VectorStreamer ten;
	ten.writeStringUtf8(u"abcdefghij");
	ten.seek(0, 0);
	char16 small[4];
	EXPECT_EQ(ten.readStringUtf8(small, 4), 3);
	EXPECT_EQ(std::u16string(small), u"abc");

	// A long marked text that overflows what is kept still gives its head, and the whole
	// text is consumed.
	std::u16string longText(5000, u'\u00E9');
	VectorStreamer big;
	big.writeStringUtf8(longText.c_str());
	big.writeInt8u(7);
	big.seek(0, 0);
	char16 head[8];
	EXPECT_EQ(big.readStringUtf8(head, 8), 7);
	EXPECT_EQ(std::u16string(head), longText.substr(0, 7));
	uint8 marker = 0;
	EXPECT_TRUE(big.readInt8u(marker));
	EXPECT_EQ(marker, 7);

	VectorStreamer cutShort({'a', 'b'}, 0);
	EXPECT_EQ(cutShort.readStringUtf8(head, 8), 2);
}
