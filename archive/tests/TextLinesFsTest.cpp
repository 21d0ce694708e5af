/*
 * Runs the FS text helpers against files on disk and against a stream with limited room. The
 * fixture gives a test its own folder; put writes exact bytes and content reads them back, while
 * the helpers work through plain or buffered handles in between. Return values are checked beside
 * the bytes, because the helpers also report how much they consumed or wrote.
 */
#include "archive/TextLines.h"
#include "files/fs/BufferedFileHandle.h"
#include "files/fs/FileHandle.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

using namespace Quillmark;

namespace {

// A file in a private temporary folder, removed with the fixture.
class TextLinesOnFsStreams : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// mkdtemp replaces the X characters in place, so the pattern has to be a writable array
		// and not a literal.
		char pattern[] = "/tmp/sw-textlines-XXXXXX";
		folder = mkdtemp(pattern);
		file = folder + "/text.bin";
	}
	void TearDown() override { std::system(("rm -rf '" + folder + "'").c_str()); }
	void put(const std::string& content)
	{
		FILE* out = std::fopen(file.c_str(), "wb");
		std::fwrite(content.data(), 1, content.size(), out);
		std::fclose(out);
	}
	std::string content()
	{
		std::string text;
		if(FILE* in = std::fopen(file.c_str(), "rb"))
		{
			char buffer[256];
			size_t n;
			while((n = std::fread(buffer, 1, sizeof buffer, in)) > 0)
				text.append(buffer, n);
			std::fclose(in);
		}
		return text;
	}

	std::string folder;
	std::string file;
};

// Accepts `room` bytes, then fails every write and reports itself no longer good.
class LimitedStream : public FS::IStream
{
public:
	explicit LimitedStream(size_t room) : room(room) {}
	std::string data;
	int32 get() override { return -1; }
	bool unget(int32) override { return false; }
	size_t read(void*, size_t) override { return 0; }
	bool put(int32 byte) override
	{
		char c = static_cast<char>(byte);
		return write(&c, 1) == 1;
	}
	size_t write(const void* bytes, size_t size) override
	{
		size_t n = std::min(size, room);
		data.append(static_cast<const char*>(bytes), n);
		room -= n;
		// A write that exactly uses up the room still counts as good; the stream turns bad at the
		// first write that has to be cut short.
		if(n < size)
			failed = true;
		return n;
	}
	bool seek(int64, FS::SeekOrigin) override { return false; }
	bool seekTo(int64) override { return false; }
	int64 tell() override { return static_cast<int64>(data.size()); }
	FS::OpenMode openMode() const override { return FS::OpenMode::write; }
	bool isOpen() const override { return true; }
	bool isEof() override { return false; }
	bool isGood() const override { return !failed; }
	int32 flush() override { return 0; }
	void close() override {}

private:
	size_t room;
	bool failed = false;
};

} // namespace

TEST_F(TextLinesOnFsStreams, ReadsLinesFromHandles)
{
	const struct
	{
		std::string input;
		std::vector<std::string> lines;
	} cases[] = {
	    {"a\r\nb", {"a", "b"}},
	    {"a\n\n", {"a", ""}},
	    {"", {}},
	};
	for(const auto& c : cases)
	{
		put(c.input);
		FS::InputStreamRef plain = std::make_shared<FS::FileHandle>(file, FS::OpenMode::read);
		EXPECT_EQ(FS::readLines(plain), c.lines) << c.input;
		// The old text shows that a read at the end returns false and also clears the string.
		std::string line = "left over";
		EXPECT_FALSE(FS::readLine(plain, line));
		EXPECT_EQ(line, "");

		FS::InputStreamRef buffered = std::make_shared<FS::BufferedFileHandle>(std::make_shared<FS::FileHandle>(file, FS::OpenMode::read), 2);
		EXPECT_EQ(FS::readLines(buffered), c.lines) << c.input;
	}

	put("abcdef");
	FS::InputStreamRef in = std::make_shared<FS::FileHandle>(file, FS::OpenMode::read);
	EXPECT_EQ(FS::readUntil(in, 'x', 3), "abc");
	// The read above stopped at its limit of 3 without meeting x, so d is next. Skipping takes d
	// and e, which makes 2: the delimiter is counted and consumed, leaving f.
	EXPECT_EQ(FS::skipUntil(in, 10, 'e'), 2u);
	EXPECT_EQ(FS::readLine(in), "f");
}

TEST_F(TextLinesOnFsStreams, ReadAllFromTheMiddle)
{
	// 0xFF reads as -1 through the buffered handle's get; the whole read must not stop there.
	std::string bytes = std::string("head|") + "\xFF" + "tail\n";
	put(bytes);
	for(bool buffered : {false, true})
	{
		FS::InputStreamRef in = std::make_shared<FS::FileHandle>(file, FS::OpenMode::read);
		if(buffered)
			in = std::make_shared<FS::BufferedFileHandle>(in, 4);
		EXPECT_EQ(FS::readUntil(in, '|', 100), "head");
		// substr(5) drops "head" and the delimiter, since readUntil consumes the delimiter without
		// returning it.
		EXPECT_EQ(FS::readAll(in), bytes.substr(5)) << buffered;
		EXPECT_EQ(in->tell(), static_cast<int64>(bytes.size()));
	}
}

TEST_F(TextLinesOnFsStreams, WritesLines)
{
	{
		FS::OutputStreamRef out = std::make_shared<FS::FileHandle>(file, FS::OpenMode::write);
		FS::writeText(out, "title: ");
		EXPECT_EQ(FS::writeLine(out, "one"), 4u);
		// 4 for "two", 1 for the empty line and 6 for "three", newlines included.
		EXPECT_EQ(FS::writeLines(out, {"two", "", "three"}), 11u);
	}
	EXPECT_EQ(content(), "title: one\ntwo\n\nthree\n");

	// The stream stops being good inside the second line: the third is not tried.
	auto limited = std::make_shared<LimitedStream>(6);
	FS::OutputStreamRef out = limited;
	// The first line and its newline take 4 bytes and leave room for 2, so the part of the second
	// line that got through is counted: 4 + 2 = 6.
	EXPECT_EQ(FS::writeLines(out, {"abc", "defg", "h"}), 6u);
	EXPECT_EQ(limited->data, "abc\nde");
}
