#include "files/FMemoryStream.h"

#include "base/Buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace Quillmark;

namespace {

// A memory stream that notes the size of every raw read.
class ReadCounter : public FMemoryStream
{
public:
	using FMemoryStream::readRaw;
	int64 readRaw(void* buffer, int64 size) override
	{
		int64 count = FMemoryStream::readRaw(buffer, size);
		reads.push_back(count);
		return count;
	}
	std::vector<int64> reads;
};

void fillStream(FMemoryStream& stream, const char* text)
{
	stream.writeRaw(text, int64(std::strlen(text)));
	stream.rewind();
}

} // namespace

TEST(FStream, RawInterfaceResults)
{
	FMemoryStream stream;
	IBStream* raw = &stream;
	int32 count = 77;
	EXPECT_EQ(raw->read(&count, 4, &count), ResultFalse);
	EXPECT_EQ(count, 77);

	int32 written = 5;
	EXPECT_EQ(raw->write("abc", 0, &written), ResultOk);
	EXPECT_EQ(written, 0);
	EXPECT_EQ(raw->write("abc", 3, &written), ResultOk);
	EXPECT_EQ(written, 3);

	int64 position = 0;
	EXPECT_EQ(raw->seek(1, 7, &position), ResultOk); // unknown modes seek from the start
	EXPECT_EQ(position, 1);
	EXPECT_EQ(raw->seek(-5, IBStream::kSeekSet, &position), ResultFalse);
	EXPECT_EQ(position, -5);
	EXPECT_EQ(raw->tell(nullptr), ResultInvalidArgument);
	raw->seek(0, IBStream::kSeekSet, nullptr);
	char buffer[4] = {};
	int32 got = 0;
	EXPECT_EQ(raw->read(buffer, 4, &got), ResultOk);
	EXPECT_EQ(got, 3);
	EXPECT_STREQ(buffer, "abc");

	// The streamer on the raw interface sees what the stream itself sees.
	raw->seek(0, IBStream::kSeekSet, nullptr);
	IBStreamer streamer(raw);
	char8 first = 0;
	EXPECT_TRUE(streamer.readChar8(first));
	EXPECT_EQ(first, 'a');
	EXPECT_EQ(streamer.tell(), 1);
}

TEST(FStream, CopyToReadsInPiecesOf1024)
{
	for(int64 size : {2048, 1500})
	{
		ReadCounter source;
		std::vector<uint8> bytes(size_t(size), 0x5A);
		source.writeRaw(bytes.data(), size);
		FMemoryStream target;
		EXPECT_TRUE(source.FStream::copyTo(&target));
		EXPECT_EQ(target.getSize(), size);
		std::vector<int64> expected = size == 2048 ? std::vector<int64>{1024, 1024, 0} : std::vector<int64>{1024, 476};
		EXPECT_EQ(source.reads, expected) << size;
	}
}

TEST(FStream, CompareStreams)
{
	struct Case
	{
		const char* a;
		const char* b;
		bool equal;
	};
	const Case cases[] = {{"", "", true}, {"abc", "abd", false}, {"abc", "abcd", false}, {"abc", "abc", true}};
	for(const Case& c : cases)
	{
		FMemoryStream a, b;
		fillStream(a, c.a);
		fillStream(b, c.b);
		a.seek(1, IBStream::kSeekSet);
		EXPECT_EQ(a.isRodaridEqual(&b), c.equal) << c.a << " / " << c.b;
	}
	std::vector<uint8> big(3000, 1);
	FMemoryStream a, b;
	a.writeRaw(big.data(), 3000);
	big[2500] = 2;
	b.writeRaw(big.data(), 3000);
	EXPECT_FALSE(a.isRodaridEqual(&b));
}

TEST(FStream, WholeStreamCopies)
{
	FMemoryStream source;
	fillStream(source, "hello");
	source.seek(3, IBStream::kSeekSet);
	FMemoryStream target;
	EXPECT_TRUE(target.FStream::copyFrom(&source));
	EXPECT_EQ(target.getSize(), 5);
	target.rewind();
	FMemoryStream partial;
	EXPECT_TRUE(target.copyTo(&partial, 3));
	EXPECT_EQ(partial.getSize(), 3);

	FMemoryStream text;
	EXPECT_EQ(text.writeString16(u"ab", true), 6);
	EXPECT_EQ(text.getSize(), 6);
}

TEST(FStream, ReadLines)
{
	struct Case
	{
		const char* name;
		std::vector<uint8> bytes;
		bool trim;
		std::vector<const char*> lines; // null: the call answers false
	};
	const Case cases[] = {
	    {"crlf runs", {'a', 13, 10, 13, 10, 'b'}, false, {"a", "b", nullptr}},
	    {"trimmed", {' ', ' ', 'x', ' ', 'y', ' ', 9, 10}, true, {"x y", nullptr}},
	    {"blanks only", {' ', ' ', 10, 'z'}, true, {"", "z", nullptr}},
	    {"trailing blanks at the end", {'a', 'b', ' ', ' '}, true, {"ab", "", nullptr}},
	    {"untrimmed blanks", {' ', 'a', ' ', 13}, false, {" a ", nullptr}},
	    {"empty", {}, false, {nullptr}},
	};
	for(const Case& c : cases)
	{
		FMemoryStream stream;
		if(!c.bytes.empty())
			stream.writeRaw(c.bytes.data(), int64(c.bytes.size()));
		stream.rewind();
		for(const char* expected : c.lines)
		{
			Buffer line;
			bool ok = stream.readLine(line, c.trim);
			EXPECT_EQ(ok, expected != nullptr) << c.name;
			if(ok && expected)
			{
				EXPECT_EQ(line.getFill(), std::strlen(expected)) << c.name;
				EXPECT_STREQ(line.str8(), expected) << c.name;
			}
		}
	}
}
