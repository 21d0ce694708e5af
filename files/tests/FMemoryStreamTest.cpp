/*
 * Tests FMemoryStream as a growing buffer, as a wrapper around a caller's fixed block, and in its
 * archive and attribute forms. Content size, allocated size, position and validity are checked
 * separately, because an operation may change one and not the others. fill leaves the stream
 * rewound, so tests that use it start at offset 0, while memoryStreamBytes copies the content
 * without moving the position.
 */
#include "files/FMemoryStream.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace Quillmark;

namespace {

void fill(FMemoryStream& stream, const char* text)
{
	stream.writeRaw(text, int64(std::strlen(text)));
	stream.rewind();
}

std::vector<uint8> memoryStreamBytes(const FMemoryStream& stream)
{
	return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

} // namespace

TEST(FMemoryStream, GrowsInBlocksOf4096)
{
	FMemoryStream stream;
	uint8 byte = 7;
	EXPECT_EQ(stream.writeRaw(&byte, 1), 1);
	EXPECT_EQ(stream.getAllocated(), 4096);
	// 1 + 4096 = 4097 bytes no longer fit in one block, so the allocation goes to the next
	// multiple, 8192.
	std::vector<uint8> more(4096, 1);
	EXPECT_EQ(stream.writeRaw(more.data(), int64(more.size())), 4096);
	EXPECT_EQ(stream.getAllocated(), 8192);
	EXPECT_EQ(stream.getSize(), 4097);

	// Shrinking changes only the content size; the memory is given back by compact, which trims it
	// to exactly 10.
	stream.setSize(10);
	EXPECT_EQ(stream.getAllocated(), 8192);
	EXPECT_EQ(stream.getSize(), 10);
	EXPECT_TRUE(stream.compact());
	EXPECT_EQ(stream.getAllocated(), 10);
}

TEST(FMemoryStream, CallerBlockNeverGrows)
{
	uint8 block[16];
	std::memset(block, 0xAA, sizeof block);
	FMemoryStream stream(block, 16);
	std::vector<uint8> sixteen(16, 1);
	EXPECT_EQ(stream.writeRaw(sixteen.data(), 16), 16);
	uint8 extra = 2;
	// The block is full, so the byte is refused and the stream turns invalid. Rewinding does not
	// lift that state, as the next write shows.
	EXPECT_EQ(stream.writeRaw(&extra, 1), 0);
	EXPECT_FALSE(stream.isValid());
	EXPECT_EQ(std::vector<uint8>(block, block + 16), sixteen);
	stream.rewind();
	EXPECT_EQ(stream.writeRaw(&extra, 1), 0); // failed streams store nothing more
	int64 size = 0;
	EXPECT_EQ(stream.getStreamSize(&size), ResultOk);
	EXPECT_EQ(size, 16);
	EXPECT_EQ(stream.setStreamSize(100), 4);
	EXPECT_FALSE(stream.compact());
}

TEST(FMemoryStream, PositionsOutsideTheContent)
{
	FMemoryStream stream;
	std::vector<uint8> hundred(100);
	for(size_t i = 0; i < hundred.size(); i++)
		hundred[i] = uint8(i);
	stream.writeRaw(hundred.data(), 100);

	uint8 buffer[50];
	// A negative position is kept as it is, and a read there gives 0 bytes without moving it.
	// Seeking past the end from kSeekEnd, in contrast, stops at the end: 100, not 110.
	EXPECT_EQ(stream.seek(-5, IBStream::kSeekSet), -5);
	EXPECT_EQ(stream.readRaw(buffer, 10), 0);
	EXPECT_EQ(stream.tell(), -5);
	EXPECT_EQ(stream.seek(10, IBStream::kSeekEnd), 100);
	EXPECT_EQ(stream.seek(-10, IBStream::kSeekEnd), 90);
	// Bytes 80 to 99 remain, so a request for 50 returns 20. Each byte holds its own index, hence
	// buffer[0] is 80.
	stream.seek(80, IBStream::kSeekSet);
	EXPECT_EQ(stream.readRaw(buffer, 50), 20);
	EXPECT_EQ(buffer[0], 80);
	EXPECT_EQ(stream.tell(), 100);
	stream.seek(150, IBStream::kSeekSet);
	EXPECT_EQ(stream.readRaw(buffer, 1), 0);
	EXPECT_EQ(stream.tell(), 100);
}

TEST(FMemoryStream, CopiesAndDetaches)
{
	FMemoryStream source;
	fill(source, "0123456789abcdef");
	FMemoryStream target;
	std::vector<uint8> hundred(100, 'x');
	target.writeRaw(hundred.data(), 100);
	target.rewind();
	// Replaces the old 100 bytes instead of overwriting the first 10, and advances the source by
	// the amount copied.
	EXPECT_TRUE(target.copyFrom(&source, 10));
	EXPECT_EQ(target.getSize(), 10);
	EXPECT_EQ(source.tell(), 10);

	FMemoryStream copy(target);
	EXPECT_EQ(memoryStreamBytes(copy), memoryStreamBytes(target));
	FMemoryStream assigned;
	// Takes the whole content, all 16 bytes, although the position of source is at 10.
	assigned = source;
	EXPECT_EQ(memoryStreamBytes(assigned), memoryStreamBytes(source));

	FMemoryStream taken;
	taken.takeFrom(std::move(assigned));
	EXPECT_EQ(assigned.getSize(), 0);
	EXPECT_EQ(taken.getSize(), 16);

	// Ownership passes to the caller, who frees the block with std::free, so the stream must
	// allocate with the malloc family.
	void* block = taken.detach();
	EXPECT_NE(block, nullptr);
	std::free(block);
	// Nothing of the old block is left behind, and the stream works again from scratch.
	EXPECT_EQ(taken.getSize(), 0);
	EXPECT_EQ(taken.tell(), 0);
	uint8 byte = 1;
	EXPECT_EQ(taken.writeRaw(&byte, 1), 1);
	EXPECT_EQ(taken.getSize(), 1);
}

TEST(FMemoryStream, AnswersItsInterfaces)
{
	FMemoryStream* stream = new FMemoryStream;
	for(const FUID* iid : {&IBStream::iid, &ISizeableStream::iid, &IMemoryStream::iid, &FUnknown::iid})
	{
		void* face = nullptr;
		EXPECT_EQ(stream->queryInterface(*iid, &face), ResultOk);
		ASSERT_NE(face, nullptr);
		// Each successful query adds a reference that is given back here; the count of 1 below
		// confirms the balance.
		static_cast<FUnknown*>(face)->release();
	}
	EXPECT_TRUE(stream->isTypeOf("FStream", true));
	// With false only the exact class counts; with true its base classes do too.
	EXPECT_FALSE(stream->isTypeOf("FStream", false));
	EXPECT_EQ(stream->getRefCount(), 1);

	FUnknown* made = ClassFactory::instance()->createByCID(IMemoryStream::iid);
	ASSERT_NE(made, nullptr);
	EXPECT_NE(objectCast<FMemoryStream>(made), nullptr);
	made->release();
	stream->release();
}

TEST(FMemoryStream, ArchiveForm)
{
	FMemoryStream out;
	{
		FNewArchive archive(&out, true);
		FMemoryStream empty;
		EXPECT_TRUE(empty.write(archive));
		FMemoryStream data;
		fill(data, "abc");
		EXPECT_TRUE(data.write(archive));
	}
	// The first four bytes are the size 0 of the empty stream, with no data after it. Then comes
	// the size 3, low byte first, and the three letters.
	EXPECT_EQ(memoryStreamBytes(out), (std::vector<uint8>{0, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}));

	out.rewind();
	FNewArchive archive(&out, false);
	FMemoryStream keeps;
	fill(keeps, "xy");
	// This reads the stored size 0, which leaves existing content alone: "xy" stays.
	EXPECT_TRUE(keeps.read(archive));
	EXPECT_EQ(keeps.getSize(), 2);
	FMemoryStream reads;
	EXPECT_TRUE(reads.read(archive));
	EXPECT_EQ(memoryStreamBytes(reads), (std::vector<uint8>{'a', 'b', 'c'}));

	// A stored size that promises more than the stream holds is refused without allocating it.
	FMemoryStream crafted;
	// The first four bytes give the size 0xFFFFFFF0, low byte first, while only two bytes follow.
	const uint8 huge[] = {0xF0, 0xFF, 0xFF, 0xFF, 1, 2};
	crafted.writeRaw(huge, sizeof huge);
	crafted.rewind();
	FNewArchive craftedArchive(&crafted, false);
	FMemoryStream target;
	EXPECT_FALSE(target.read(craftedArchive));
	EXPECT_EQ(target.getAllocated(), 0);
}

TEST(FMemoryStream, FailedGrowthKeepsTheContent)
{
	FMemoryStream stream;
	fill(stream, "keep me");
	uint8* block = stream.getData();
	// Rounding this size up to a multiple of 4096 would overflow an int64, and no such block can
	// be allocated. The old block has to be kept until a new one is at hand, so pointer, size and
	// text are all unchanged afterwards.
	stream.setSize(INT64_MAX);
	EXPECT_FALSE(stream.isValid());
	EXPECT_EQ(stream.getData(), block);
	EXPECT_EQ(stream.getSize(), 7);
	EXPECT_EQ(std::string(reinterpret_cast<char*>(stream.getData()), 7), "keep me");
	EXPECT_EQ(stream.setStreamSize(INT64_MAX), 4);
}

TEST(FMemoryStream, AttributeForm)
{
	FAttributes* attributes = new FAttributes;
	FMemoryStream data;
	fill(data, "payload");
	EXPECT_TRUE(data.writeAttributes(*attributes));
	EXPECT_EQ(attributes->getBinarySize("Data"), 7);
	FMemoryStream read;
	EXPECT_TRUE(read.readAttributes(*attributes));
	EXPECT_EQ(memoryStreamBytes(read), memoryStreamBytes(data));
	EXPECT_EQ(read.tell(), 0);
	attributes->release();
}
