/*
 * Checks the buffering streams over real files in a temporary folder and over memory streams. The
 * file tests write through a buffer, release it so that pending blocks reach the file, and then
 * read the file back by separate calls. The memory tests look at block boundaries, failures and
 * interface forwarding, where the source can be inspected directly.
 */
#include "files/FBufferedStream.h"
#include "files/FFileStream.h"
#include "files/FMemoryStream.h"
#include "files/tests/FilesTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

using namespace Quillmark;

namespace {

// Gives the file tests a way to open a stream below the temporary folder and to look at the
// resulting file independently of that stream.
class BufferedFileTest : public Testing::TemporaryRoot
{
protected:
	// A buffered file stream as the file system makes it.
	FFileStream* openFile(const std::string& name, const char* how, int32 mode)
	{
		FILE* file = std::fopen((folder + "/" + name).c_str(), how);
		if(!file)
			return nullptr;
		FFileStream* stream = new FFileStream(mode);
		stream->setFile(file);
		return stream;
	}
	int64 sizeOf(const std::string& name)
	{
		struct stat info;
		// A missing file gives -1, so it cannot pass for an empty one.
		return stat((folder + "/" + name).c_str(), &info) == 0 ? int64(info.st_size) : -1;
	}
	std::string contentOf(const std::string& name)
	{
		std::string out;
		if(FILE* file = std::fopen((folder + "/" + name).c_str(), "rb"))
		{
			char buffer[4096];
			size_t n;
			while((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
				out.append(buffer, n);
			std::fclose(file);
		}
		return out;
	}
};

} // namespace

TEST_F(BufferedFileTest, ThreeBytesIntoANewFileLeaveAThreeByteFile)
{
	FFileStream* file = openFile("new", "w+b", FFileStream::kModeReadWrite);
	ASSERT_NE(file, nullptr);
	FBufferedStream* buffered = FBufferedStream::create(file, 4096);
	// The buffered stream holds its own reference. Dropping the test's one here makes the later
	// release of the buffer end the file stream as well, before the size is checked.
	file->release();
	EXPECT_EQ(buffered->writeRaw("abc", 3), 3);
	buffered->release();
	// The buffer works in blocks of 4096, yet the file must end after the 3 bytes written, without
	// padding.
	EXPECT_EQ(sizeOf("new"), 3);
	EXPECT_EQ(contentOf("new"), "abc");
}

TEST_F(BufferedFileTest, OverwritingKeepsTheRestOfTheBlock)
{
	std::string original(10000, 'x');
	// A repeating alphabet makes shifted or lost bytes visible in the final comparison.
	for(size_t i = 0; i < original.size(); i++)
		original[i] = char('a' + i % 26);
	touch(folder + "/big", original);
	FFileStream* file = openFile("big", "r+b", FFileStream::kModeUpdate);
	ASSERT_NE(file, nullptr);
	FBufferedStream* buffered = new FBufferedStream(file, 4096, true);
	file->release();
	// Position 5000 lies 904 bytes into the second block (4096 to 8191), so the block's other
	// bytes have to be loaded before it is written back.
	EXPECT_EQ(buffered->seek(5000, IBStream::kSeekSet), 5000);
	EXPECT_EQ(buffered->writeRaw("!!", 2), 2);
	// Reading back through the same block sees the change.
	buffered->seek(4999, IBStream::kSeekSet);
	char three[3];
	EXPECT_EQ(buffered->readRaw(three, 3), 3);
	EXPECT_EQ(std::string(three, 3), original.substr(4999, 1) + "!!");
	buffered->release();
	std::string expected = original;
	expected.replace(5000, 2, "!!");
	// The full comparison also covers the length: the last block holds only 1808 bytes (10000 -
	// 8192) and must not grow to 4096.
	EXPECT_EQ(contentOf("big"), expected);
}

TEST_F(BufferedFileTest, FileStreamBasics)
{
	touch(folder + "/text", "hello world");
	FFileStream* file = openFile("text", "r+b", FFileStream::kModeUpdate);
	ASSERT_NE(file, nullptr);
	char five[5];
	EXPECT_EQ(file->readRaw(five, 5), 5);
	// Writing after reading lands at the current position.
	EXPECT_EQ(file->writeRaw("_", 1), 1);
	EXPECT_EQ(file->tell(), 6);
	// The written byte replaced the space, so the size is still 11.
	EXPECT_EQ(file->getFileSize(), 11);
	// Growing and cutting the file must both leave the position alone; cutting back to 11 removes
	// just the added bytes, so the text survives.
	EXPECT_EQ(file->setStreamSize(20), ResultOk);
	EXPECT_EQ(file->tell(), 6);
	EXPECT_EQ(file->getFileSize(), 20);
	EXPECT_TRUE(file->truncate(11));
	file->flush();
	EXPECT_FALSE(file->hasError());
	file->release();
	EXPECT_EQ(contentOf("text"), "hello_world");

	// One made by the class registry holds no file.
	FFileStream empty;
	char byte;
	EXPECT_EQ(empty.readRaw(&byte, 1), 0);
	EXPECT_EQ(empty.tell(), -1);
	EXPECT_EQ(empty.seek(0, IBStream::kSeekSet), -1);
	EXPECT_TRUE(empty.isAtEnd());
	EXPECT_EQ(empty.clone(), nullptr);
}

TEST_F(BufferedFileTest, DescriptorModeReservesSpaceInLargeSteps)
{
	int fd = ::open((folder + "/direct").c_str(), O_RDWR | O_CREAT, 0644);
	ASSERT_GE(fd, 0);
	FFileStream* file = new FFileStream(FFileStream::kModeDescriptor | FFileStream::kModeReadWrite);
	file->setDescriptor(fd, 4096);
	EXPECT_EQ(file->getFile(), nullptr);
	EXPECT_EQ(file->writeRaw("0123456789", 10), 10);
	EXPECT_EQ(file->tell(), 10);
	EXPECT_EQ(file->getFileSize(), 10);
	file->rewind();
	char back[10];
	EXPECT_EQ(file->readRaw(back, 10), 10);
	EXPECT_TRUE(file->isAtEnd());
	// Sizes that are not multiples of 4096 come back as 4096: 10000 is not rounded to 8192 or
	// 12288. Two whole blocks, 8192, are kept.
	EXPECT_EQ(FBufferedStream::adjustBufferSize(file, 1000), 4096u);
	EXPECT_EQ(FBufferedStream::adjustBufferSize(file, 10000), 4096u);
	EXPECT_EQ(FBufferedStream::adjustBufferSize(file, 8192), 8192u);
	file->release();
	// After the release the file is as long as the data written; space reserved beyond it must not
	// remain in its size.
	EXPECT_EQ(sizeOf("direct"), 10);
}

TEST(FBufferedStream, ReadOnlyStopsAtTheEndWritableGoesPast)
{
	FMemoryStream source;
	source.writeRaw("0123456789", 10);
	source.rewind();
	FBufferedStream reading(&source, 4096, false);
	// The source holds 10 bytes, so a read-only buffer stops at 10, while the writable one below
	// may stand at 20 to write there later.
	EXPECT_EQ(reading.seek(20, IBStream::kSeekSet), 10);
	FBufferedStream writing(&source, 4096, true);
	EXPECT_EQ(writing.seek(20, IBStream::kSeekSet), 20);
	EXPECT_EQ(reading.writeRaw("x", 1), -1);
}

TEST(FBufferedStream, MemorySourceKeepsTheBlockPadding)
{
	FMemoryStream* source = new FMemoryStream;
	{
		FBufferedStream* buffered = new FBufferedStream(source, 4096, true);
		EXPECT_EQ(buffered->writeRaw("abc", 3), 3);
		// The release writes the pending block. The test still holds its own reference to the
		// source and can look at it afterwards.
		buffered->release();
	}
	// Here the whole block stays, unlike the file case, which ends at 3 bytes.
	EXPECT_EQ(source->getSize(), 4096);
	source->release();
}

TEST(FBufferedStream, AFailedBlockWriteFailsEveryLaterWrite)
{
	// A fixed 16-byte target cannot take a 4096-byte block.
	uint8 block[16];
	FMemoryStream* tooSmall = new FMemoryStream(block, 16);
	FBufferedStream* buffered = new FBufferedStream(tooSmall, 4096, true);
	std::vector<uint8> data(5000, 1);
	// 5000 bytes overrun the first block, which forces a block write inside this call, so the
	// failure shows here and not only at the release.
	EXPECT_EQ(buffered->writeRaw(data.data(), int64(data.size())), -1);
	EXPECT_FALSE(buffered->isUsable());
	// One byte would fit in the buffer, but the earlier failure is remembered.
	EXPECT_EQ(buffered->writeRaw(data.data(), 1), -1);
	buffered->release();
	tooSmall->release();
}

TEST(FBufferedStream, ReadsAcrossBlocksAndForwardsInterfaces)
{
	std::vector<uint8> data(10000);
	for(size_t i = 0; i < data.size(); i++)
		data[i] = uint8(i * 7);
	FMemoryStream source;
	source.writeRaw(data.data(), int64(data.size()));
	source.rewind();
	FBufferedStream buffered(&source, 4096, false);
	std::vector<uint8> back(data.size() + 10);
	// Asks for 10 bytes more than there are. The read crosses the boundaries at 4096 and 8192 and
	// must report the 10000 bytes it really got.
	EXPECT_EQ(buffered.readRaw(back.data(), int64(back.size())), int64(data.size()));
	back.resize(data.size());
	EXPECT_EQ(back, data);

	void* face = nullptr;
	// The buffer passes the request for an interface it lacks to its source. The answer carries a
	// reference, which the `release` of the source below gives back.
	EXPECT_EQ(buffered.queryInterface(IMemoryStream::iid, &face), ResultOk);
	EXPECT_EQ(face, static_cast<IMemoryStream*>(&source));
	source.release();

	FBufferedStream empty;
	// With no source behind it, even the basic stream interface is refused.
	EXPECT_EQ(empty.queryInterface(IBStream::iid, &face), ResultFalse);
}

TEST(FDoubleBufferedStream, ReadsOtherBlocksWhileWriting)
{
	FMemoryStream* source = new FMemoryStream;
	std::vector<uint8> data(12288, 'a');
	source->writeRaw(data.data(), int64(data.size()));
	source->rewind();
	FDoubleBufferedStream* stream = new FDoubleBufferedStream(source, 4096, true);
	stream->seek(4096, IBStream::kSeekSet);
	EXPECT_EQ(stream->writeRaw("bb", 2), 2);
	stream->seek(0, IBStream::kSeekSet);
	char first[4];
	// Reads the first block while the second still holds the unsaved "bb".
	EXPECT_EQ(stream->readRaw(first, 4), 4);
	EXPECT_EQ(std::string(first, 4), "aaaa");
	stream->seek(4095, IBStream::kSeekSet);
	char across[4];
	// Bytes 4095 to 4098 span two blocks: one old 'a', the two new bytes, then an 'a' again. The
	// unsaved change must be visible to the reader.
	EXPECT_EQ(stream->readRaw(across, 4), 4);
	EXPECT_EQ(std::string(across, 4), "abba");
	stream->release();
	// The release has carried the pending block to the source.
	EXPECT_EQ(source->getData()[4096], 'b');
	source->release();
}

// Counts the source's reads to prove that data is fetched in blocks of 512 and reused.
TEST(FBlockStreamReader, ReadsWholeBlocks)
{
	class CountingSource : public FMemoryStream
	{
	public:
		int64 readRaw(void* buffer, int64 n) override
		{
			reads++;
			return FMemoryStream::readRaw(buffer, n);
		}
		int32 reads = 0;
	};
	std::vector<uint8> data(4096);
	for(size_t i = 0; i < data.size(); i++)
		data[i] = uint8(i);
	CountingSource source;
	source.writeRaw(data.data(), int64(data.size()));
	source.rewind();
	FBlockStreamReader reader(&source, 512);
	std::vector<uint8> out(1024);
	EXPECT_EQ(reader.readRaw(out.data(), 10), 10);
	EXPECT_EQ(source.reads, 1);
	// 10 + 502 = 512 uses up exactly the block already loaded, so the source is not asked again.
	EXPECT_EQ(reader.readRaw(out.data(), 502), 502);
	EXPECT_EQ(source.reads, 1);
	EXPECT_EQ(out[0], uint8(10));
	// 1024 bytes from a block boundary cost two more source reads, one for each block.
	EXPECT_EQ(reader.readRaw(out.data(), 1024), 1024);
	EXPECT_EQ(source.reads, 3);
	EXPECT_EQ(out[0], uint8(512 % 256));
	EXPECT_EQ(reader.tell(), 1536);
	EXPECT_EQ(reader.seek(1, IBStream::kSeekCur), 1537);
	uint8 byte = 0;
	EXPECT_EQ(reader.readRaw(&byte, 1), 1);
	EXPECT_EQ(byte, uint8(1537 % 256));
	// Seeking from the end is refused.
	EXPECT_EQ(reader.seek(0, IBStream::kSeekEnd), -1);
}
