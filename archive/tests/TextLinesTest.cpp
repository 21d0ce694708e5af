/*
 * Runs the text helpers on memory streams wrapped in FStreamInput and FStreamOutput. The texts,
 * the returned counts and the bytes that reach the stream are compared. A wrapper works at the
 * position of the stream below it, so a test can seek that stream directly and read on.
 */
#include "archive/TextLines.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

// The caller owns the returned reference. Writing leaves the position at the end, hence the
// rewind.
FMemoryStream* streamOf(const std::string& text)
{
	auto* stream = new FMemoryStream;
	stream->writeRaw(text.data(), static_cast<int64>(text.size()));
	stream->rewind();
	return stream;
}

class TextFullStream : public FMemoryStream
{
public:
	explicit TextFullStream(int64 room) : room(room) {}
	int64 writeRaw(const void* buffer, int64 size) override
	{
		int64 n = size < room ? size : room;
		room -= n;
		return n > 0 ? FMemoryStream::writeRaw(buffer, n) : 0;
	}
	int64 room;
};

} // namespace

TEST(TextLinesTest, ReadsLinesAndDelimitedTexts)
{
	const struct
	{
		std::string input;
		std::vector<std::string> lines;
	} cases[] = {
		{"a\r\nb", {"a", "b"}},
		{"a\n\n", {"a", ""}},
		{"", {}},
		{"x\r\r\n", {"x\r"}},
	};
	for(const auto& c : cases)
	{
		FMemoryStream* stream = streamOf(c.input);
		FS::FStreamInput in(stream);
		// The input holds its own reference, so the stream outlives this release.
		stream->release();
		EXPECT_EQ(FS::readLines(in), c.lines) << c.input;
		std::string line = "left over";
		EXPECT_FALSE(FS::readLine(in, line));
		EXPECT_EQ(line, "");
	}

	FMemoryStream* stream = streamOf("abcdef;gh");
	FS::FStreamInput in(stream);
	std::string out;
	EXPECT_TRUE(FS::readUntil(in, out, ';', 3));
	EXPECT_EQ(out, "abc");
	EXPECT_EQ(FS::readUntil(in, ';', 100), "def");
	EXPECT_EQ(FS::skipUntil(in, 10, 'x'), 3u); // g, h and the read that met the end
	EXPECT_FALSE(FS::readUntil(in, out, ';', 5));

	// Moves the stream under the input, which has already met the end; reading goes on from e.
	stream->seek(4, IBStream::kSeekSet);
	EXPECT_EQ(FS::readAll(in), "ef;gh");
	EXPECT_EQ(stream->tell(), 9);
	stream->release();
}

TEST(TextLinesTest, WritesLinesWhileTheStreamIsGood)
{
	auto* stream = new FMemoryStream;
	{
		FS::FStreamOutput out(stream);
		FS::writeText(out, "head ");
		EXPECT_EQ(FS::writeLine(out, "one"), 4u);
		EXPECT_EQ(FS::writeLines(out, {"two", "three"}), 10u);
	}
	EXPECT_EQ(std::string(reinterpret_cast<char*>(stream->getData()), stream->getSize()), "head one\ntwo\nthree\n");
	stream->release();

	auto* full = new TextFullStream(5);
	FS::FStreamOutput out(full);
	// "abcd" and its newline take all 5 bytes, so "efgh" is the line that fails.
	EXPECT_EQ(FS::writeLines(out, {"abcd", "efgh", "ijkl"}), 5u);
	EXPECT_FALSE(out.good());
	full->release();
}
