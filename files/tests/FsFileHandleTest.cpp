#include "files/fs/BufferedFileHandle.h"
#include "files/fs/FileHandle.h"
#include "files/fs/StreamHelpers.h"
#include "files/fs/Streamer.h"
#include "files/tests/FilesTestSupport.h"

#include <fstream>
#include <sstream>

namespace Quillmark::FS {

namespace {

class FsHandles : public Testing::TemporaryRoot
{
protected:
	std::string readFile(const std::string& path)
	{
		std::ifstream in(path, std::ios::binary);
		std::stringstream content;
		content << in.rdbuf();
		return content.str();
	}
	std::string path(const char8* name) { return folder + "/" + name; }
};

std::string handlePattern(size_t size)
{
	std::string bytes(size, '\0');
	for(size_t i = 0; i < size; i++)
		bytes[i] = static_cast<char8>((i * 7 + i / 251) & 0xFF);
	return bytes;
}

} // namespace

TEST_F(FsHandles, OpenModeTable)
{
	struct Case
	{
		uint32 mode;
		const char8* text;
		const char8* afterWrite; // content after writing "new" to a file holding "old"
	};
	const Case cases[] = {
	    {8, "rb", "old"},
	    {24, "r+b", "new"},
	    {56, "w+b", "new"},
	    {25, "a+b", "oldnew"},
	    {16, "wb", "new"},
	    {48, "wb", "new"},
	    {17, "ab", "oldnew"},
	    {4, nullptr, "old"},
	    {0, nullptr, "old"},
	    {1, nullptr, "old"},
	    {32, nullptr, "old"},
	};
	for(const Case& test : cases)
	{
		std::string file = path("mode.bin");
		touch(file, "old");
		OpenMode mode = static_cast<OpenMode>(test.mode);
		if(test.text)
			EXPECT_STREQ(stdioModeText(mode), test.text);
		else
			EXPECT_EQ(stdioModeText(mode), nullptr);
		{
			FileHandle handle(file, mode);
			EXPECT_EQ(handle.isGood(), test.text != nullptr) << test.mode;
			EXPECT_EQ(handle.openMode(), mode);
			if(handle.isGood() && hasMode(mode, OpenMode::write))
			{
				EXPECT_EQ(handle.write("new", 3), 3u);
			}
		}
		EXPECT_EQ(readFile(file), test.afterWrite) << test.mode;
	}

	// A missing file does not open for reading; an unopened handle refuses every operation.
	FileHandle missing(path("missing"), OpenMode::read);
	EXPECT_FALSE(missing.isGood());
	EXPECT_FALSE(missing.isOpen());
	EXPECT_EQ(missing.get(), -1);
	EXPECT_EQ(missing.read(nullptr, 4), 0u);
	EXPECT_FALSE(missing.put('x'));
	EXPECT_FALSE(missing.seekTo(0));
	EXPECT_EQ(missing.tell(), -1);
}

TEST_F(FsHandles, HighBytesThroughGet)
{
	std::string file = path("ff.bin");
	touch(file, std::string("\xFF\x01", 2));

	FileHandle plain(file, OpenMode::read);
	EXPECT_EQ(plain.get(), 255);
	EXPECT_TRUE(plain.unget(255));
	EXPECT_EQ(plain.get(), 255);
	EXPECT_EQ(plain.get(), 1);
	EXPECT_EQ(plain.get(), -1);
	EXPECT_TRUE(plain.isEof());

	// The buffered handle hands bytes out as signed values: 0xFF reads like the end.
	BufferedFileHandle buffered(std::make_shared<FileHandle>(file, OpenMode::read), 4);
	EXPECT_EQ(buffered.get(), -1);
	EXPECT_EQ(buffered.get(), 1);
	EXPECT_EQ(buffered.tell(), 2);
	EXPECT_EQ(buffered.get(), -1);
	EXPECT_EQ(buffered.tell(), 2);
	EXPECT_TRUE(buffered.isEof());
}

TEST_F(FsHandles, BufferedWriteWithFlushes)
{
	const size_t block = 64;
	std::string data = handlePattern(block * 3 + block / 2);
	std::string file = path("blocks.bin");
	{
		BufferedFileHandle handle(std::make_shared<FileHandle>(file, OpenMode::write), block);
		for(size_t at = 0; at < data.size(); at += block)
		{
			size_t count = std::min(block, data.size() - at);
			EXPECT_EQ(handle.write(data.data() + at, count), count);
			EXPECT_EQ(handle.flush(), 0);
			EXPECT_FALSE(handle.isEof());
		}
		EXPECT_TRUE(handle.isGood());
		handle.close();
	}
	EXPECT_EQ(readFile(file), data);

	// Byte by byte, with flushes in the middle of blocks, gives the same file.
	std::string bytewise = path("bytes.bin");
	{
		BufferedFileHandle handle(std::make_shared<FileHandle>(bytewise, OpenMode::write | OpenMode::truncate), block);
		for(size_t i = 0; i < data.size(); i++)
		{
			EXPECT_TRUE(handle.put(static_cast<uint8>(data[i])));
			if(i % 37 == 0)
				handle.flush();
		}
	}
	EXPECT_EQ(readFile(bytewise), data);
}

TEST_F(FsHandles, BufferedReadSeekAndUnget)
{
	const size_t block = 16;
	std::string data = handlePattern(100);
	std::string file = path("read.bin");
	touch(file, data);
	BufferedFileHandle handle(std::make_shared<FileHandle>(file, OpenMode::read), block);

	std::string all(200, '\0');
	EXPECT_EQ(handle.read(all.data(), all.size()), data.size());
	all.resize(data.size());
	EXPECT_EQ(all, data);
	EXPECT_TRUE(handle.isEof());

	ASSERT_TRUE(handle.seek(-30, SeekOrigin::end));
	EXPECT_EQ(handle.tell(), 70);
	char8 piece[5];
	EXPECT_EQ(handle.read(piece, 5), 5u);
	EXPECT_EQ(std::string(piece, 5), data.substr(70, 5));

	// A block end leaves offset 0: unget fails there; inside a block it puts the byte back.
	ASSERT_TRUE(handle.seekTo(15));
	handle.get();
	EXPECT_EQ(handle.tell(), 16);
	EXPECT_FALSE(handle.unget('z'));
	handle.get();
	EXPECT_TRUE(handle.unget('z'));
	EXPECT_EQ(handle.get(), 'z');

	// Moves that cannot be made fail and leave the position where it was.
	FileHandle plain(file, OpenMode::read);
	ASSERT_TRUE(handle.seekTo(10));
	ASSERT_TRUE(plain.seekTo(10));
	EXPECT_FALSE(handle.seek(-11, SeekOrigin::current));
	EXPECT_FALSE(handle.seek(-101, SeekOrigin::end));
	for(IStream* stream : {static_cast<IStream*>(&handle), static_cast<IStream*>(&plain)})
	{
		EXPECT_FALSE(stream->seek(0, static_cast<SeekOrigin>(3)));
		EXPECT_EQ(stream->tell(), 10);
		EXPECT_EQ(stream->get(), data[10]); // below 128: both handles read it alike
	}
}

TEST_F(FsHandles, BufferedRewriteKeepsTheRestOfTheBlock)
{
	const size_t block = 16;
	std::string data = handlePattern(40);
	std::string file = path("rewrite.bin");
	touch(file, data);
	{
		BufferedFileHandle handle(std::make_shared<FileHandle>(file, OpenMode::read | OpenMode::write), block);
		char8 head[4];
		EXPECT_EQ(handle.read(head, 4), 4u);
		EXPECT_EQ(handle.write("AB", 2), 2u);
		// Back within the same block and again.
		ASSERT_TRUE(handle.seekTo(1));
		EXPECT_EQ(handle.write("c", 1), 1u);
		// Into another block read from the file.
		ASSERT_TRUE(handle.seekTo(33));
		EXPECT_EQ(handle.write("XY", 2), 2u);
	}
	std::string expected = data;
	expected.replace(4, 2, "AB");
	expected[1] = 'c';
	expected.replace(33, 2, "XY");
	EXPECT_EQ(readFile(file), expected);

	// Write-only: two separate changes of one block do not write over the bytes between.
	std::string writeOnly = path("writeonly.bin");
	{
		BufferedFileHandle handle(std::make_shared<FileHandle>(writeOnly, OpenMode::write), block);
		handle.write("0123456789", 10);
		EXPECT_FALSE(handle.seek(-11, SeekOrigin::current));
		EXPECT_EQ(handle.tell(), 10);
		handle.flush();
		handle.seekTo(40);
		handle.write("x", 1);
		handle.seekTo(0);
		handle.write("A", 1);
		handle.seekTo(8);
		handle.write("B", 1);
	}
	std::string content = readFile(writeOnly);
	ASSERT_EQ(content.size(), 41u);
	EXPECT_EQ(content.substr(0, 10), "A1234567B9");
}

TEST_F(FsHandles, StreamerOverAHandle)
{
	std::string file = path("ten.bin");
	touch(file, "0123456789");
	auto* streamer = new Streamer(std::make_shared<FileHandle>(file, OpenMode::read));
	char8 buffer[100];
	int32 count = -1;
	EXPECT_EQ(streamer->read(buffer, 100, &count), ResultOk);
	EXPECT_EQ(count, 10);
	EXPECT_EQ(streamer->tell(nullptr), ResultInvalidArgument);
	// A negative count, or a count without a buffer, is an invalid argument.
	EXPECT_EQ(streamer->read(buffer, -1, &count), ResultInvalidArgument);
	EXPECT_EQ(count, 0);
	EXPECT_EQ(streamer->write(nullptr, 3, &count), ResultInvalidArgument);
	int64 where = -1;
	// A stdio seek to a negative position fails, but the stream's error state stays clear.
	EXPECT_EQ(streamer->seek(-5, IBStream::kSeekSet, &where), ResultOk);
	EXPECT_EQ(streamer->read(buffer, 100, nullptr), ResultOk);
	void* asked = nullptr;
	EXPECT_EQ(streamer->queryInterface(IBStream::iid, &asked), ResultOk);
	EXPECT_EQ(asked, static_cast<IBStream*>(streamer));
	EXPECT_EQ(streamer->release(), 1u);
	EXPECT_EQ(streamer->release(), 0u);

	// The written count is measured by the position.
	auto* appender = new Streamer(std::make_shared<FileHandle>(file, OpenMode::read | OpenMode::write | OpenMode::append));
	EXPECT_EQ(appender->seek(0, IBStream::kSeekEnd, nullptr), ResultOk);
	EXPECT_EQ(appender->write("abcde", 5, &count), ResultOk);
	EXPECT_EQ(count, 5);
	appender->release();
	EXPECT_EQ(readFile(file), "0123456789abcde");
}

TEST_F(FsHandles, StreamHelpers)
{
	std::string file = path("four.bin");
	touch(file, "abcd");
	StreamRef stream = std::make_shared<FileHandle>(file, OpenMode::read);
	EXPECT_EQ(peek(stream), 'a');
	EXPECT_EQ(readText(stream, 10), "abcd");
	ASSERT_TRUE(seekTo(stream, 0));
	Core::String text;
	EXPECT_EQ(readText(stream, text, 10), 4u);
	EXPECT_EQ(text.size(), 10u);
	EXPECT_EQ(text.substr(0, 4), "abcd");
}

} // namespace Quillmark::FS
