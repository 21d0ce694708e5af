/*
 * Checks the buffer object's identity, equality and stored form, and then the pool that lends out
 * spare buffers. Stored data goes through a memory stream that is rewound between writing and
 * reading, either straight, through an archive, or as hand-made bytes. The stored form is the
 * block size and the fill, four bytes each with the low byte first, then the whole block,
 * including bytes beyond the fill. The pool tests follow spares as blocks or whole objects move in
 * and out, and read reference counts to see when a buffer is let go.
 */
#include "base/CmBuffer.h"

#include "archive/FNewArchive.h"
#include "base/CmBufferPool.h"
#include "base/ClassFactory.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace Quillmark;

namespace {

std::vector<uint8> contentOf(const FMemoryStream& stream)
{
	return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

std::vector<uint8> blockOf(const Buffer& buffer)
{
	// Takes the size, not the fill, so that a comparison also covers the bytes after the filled
	// part.
	return std::vector<uint8>(buffer.bytes(), buffer.bytes() + buffer.getSize());
}

// A stream holding exactly these bytes, positioned at the start.
void load(FMemoryStream& stream, const std::vector<uint8>& bytes)
{
	stream.writeRaw(bytes.data(), int64(bytes.size()));
	stream.rewind();
}

} // namespace

TEST(CmBuffer, ClassIdentity)
{
	CmBuffer buffer;
	EXPECT_STREQ(buffer.isA(), "CmBuffer");
	EXPECT_TRUE(buffer.isTypeOf("CmObject"));
	EXPECT_TRUE(buffer.isTypeOf("FObject"));
	// isTypeOf goes by the chain of class names, and Buffer is not in it, although a CmBuffer
	// passes as a Buffer in C++. isA with a name matches just the class itself.
	EXPECT_FALSE(buffer.isTypeOf("Buffer"));
	EXPECT_FALSE(buffer.isA("CmObject"));
	FUnknown* made = ClassFactory::instance()->createInstance("CmBuffer");
	ASSERT_NE(made, nullptr);
	CmBuffer* asBuffer = objectCast<CmBuffer>(made);
	ASSERT_NE(asBuffer, nullptr);
	EXPECT_EQ(asBuffer->getSize(), 0u);
	made->release();
}

TEST(CmBuffer, EqualityUsesTheWholeBlock)
{
	CmBuffer a("abcd", 4);
	CmBuffer b("abcd", 4);
	EXPECT_TRUE(a.isEqual(&b));
	// Growing changes the block from 4 to 10 bytes and leaves the filled bytes as they were, which
	// is enough to make the two unequal.
	b.grow(10);
	EXPECT_FALSE(a.isEqual(&b)) << "same filled bytes, different block sizes";
	CmObject other;
	EXPECT_FALSE(a.isEqual(&other));
	EXPECT_FALSE(a.isEqual(nullptr));

	CmObject* copy = a.clone();
	EXPECT_TRUE(a.isEqual(copy));
	EXPECT_EQ(copy->getRefCount(), 1);
	EXPECT_EQ(static_cast<CmBuffer*>(copy)->getFill(), 4u);
	copy->release();
}

TEST(CmBuffer, BinaryFormHoldsTheWholeBlock)
{
	{
		FMemoryStream stream;
		CmBuffer empty;
		empty.writeTo(stream);
		EXPECT_EQ(contentOf(stream), std::vector<uint8>(8, 0));
		stream.rewind();
		// Starts with content so that the read has something to discard: stored zeros must leave
		// no block and no fill behind.
		CmBuffer back("xyz", 3);
		EXPECT_TRUE(back.readFrom(stream));
		EXPECT_EQ(back.getSize(), 0u);
		EXPECT_EQ(back.getFill(), 0u);
	}

	CmBuffer buffer(10, 0xEE);
	buffer.put("abcd");
	FMemoryStream stream;
	FNewArchive writer(&stream, true);
	EXPECT_TRUE(buffer.write(writer));
	const std::vector<uint8> expected = {10, 0, 0, 0, 4, 0, 0, 0, 'a', 'b', 'c', 'd', 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE};
	EXPECT_EQ(contentOf(stream), expected);

	stream.rewind();
	FNewArchive reader(&stream, false);
	CmBuffer back;
	EXPECT_TRUE(back.read(reader));
	EXPECT_EQ(back.getSize(), 10u);
	EXPECT_EQ(back.getFill(), 4u);
	EXPECT_TRUE(back.isEqual(&buffer)) << "the bytes beyond the fill come back too";
}

TEST(CmBuffer, RoundTripsThroughTheObjectArchive)
{
	CmBuffer buffer("\x01\x02\x03", 3);
	FMemoryStream stream;
	{
		FNewArchive writer(&stream, true);
		EXPECT_TRUE(writer.writeObject(&buffer));
	}
	stream.rewind();
	FNewArchive reader(&stream, false);
	CmObject* back = reader.readObject("CmBuffer");
	ASSERT_NE(back, nullptr);
	EXPECT_TRUE(back->isEqual(&buffer));
	EXPECT_EQ(static_cast<CmBuffer*>(back)->getFill(), 3u);
	back->release();
}

TEST(CmBuffer, StoredSizesFromAFileAreNotTrusted)
{
	struct Case
	{
		const char* what;
		std::vector<uint8> bytes;
		// size and fill are what the buffer must report after the read, not what the bytes claim:
		// "short block" claims 8 and 3, but three bytes follow, so both come out as 3.
		uint32 size;
		uint32 fill;
	};
	const Case cases[] = {
	    // A fill beyond the block is cut to the block.
	    {"fill above size", {2, 0, 0, 0, 9, 0, 0, 0, 'a', 'b'}, 2, 2},
	    {"fill above empty block", {0, 0, 0, 0, 5, 0, 0, 0}, 0, 0},
	    // The stream ends early: the block holds what arrived.
	    {"short block", {8, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 'c'}, 3, 3},
	    // A huge claimed size is not allocated up front.
	    {"huge claim", {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 'z'}, 1, 1},
	    {"no fill", {4, 0, 0}, 0, 0},
	    {"nothing", {}, 0, 0},
	};
	for(const Case& c : cases)
	{
		FMemoryStream stream;
		load(stream, c.bytes);
		CmBuffer buffer;
		EXPECT_TRUE(buffer.readFrom(stream)) << c.what;
		EXPECT_EQ(buffer.getSize(), c.size) << c.what;
		EXPECT_EQ(buffer.getFill(), c.fill) << c.what;
		EXPECT_LE(buffer.getFill(), buffer.getSize()) << c.what;
	}
}

TEST(CmBuffer, LargeBlocksReadInFull)
{
	// One byte differs at the very end, so a read that stopped early or filled up the rest would
	// show in the comparison.
	CmBuffer big(300000, 0x5A);
	*big.at(299999) = 0x01;
	big.setFillSize(123456);
	FMemoryStream stream;
	big.writeTo(stream);
	stream.rewind();
	CmBuffer back;
	back.readFrom(stream);
	EXPECT_EQ(back.getSize(), 300000u);
	EXPECT_EQ(back.getFill(), 123456u);
	EXPECT_EQ(blockOf(back), blockOf(big));
}

// --- the pool ----------------------------------------------------------------------------------

TEST(CmBufferPool, AllocateTakesTheFirstSpareThatFits)
{
	CmBufferPool pool;
	Buffer empty;
	pool.allocate(empty, 0);
	EXPECT_EQ(empty.getSize(), 0u);

	for(uint32 size : {100u, 50u, 400u})
		pool.release(new CmBuffer(size));
	EXPECT_EQ(pool.countSpares(), 3);

	Buffer owning(20);
	pool.allocate(owning, 70);
	EXPECT_EQ(owning.getSize(), 70u) << "a buffer with a block is resized exactly";
	EXPECT_EQ(pool.countSpares(), 3);

	Buffer fresh;
	// The spares stand as 100, 50, 400, and 100 is the first with at least 60 bytes. The whole
	// block moves over uncut.
	pool.allocate(fresh, 60);
	EXPECT_EQ(fresh.getSize(), 100u) << "first fit, oldest first";
	EXPECT_EQ(pool.countSpares(), 2);

	Buffer none;
	pool.allocate(none, 1000);
	EXPECT_EQ(none.getSize(), 1000u);
	EXPECT_EQ(pool.countSpares(), 2);

	pool.recycle(fresh);
	EXPECT_EQ(fresh.getSize(), 0u);
	EXPECT_EQ(fresh.data(), nullptr);
	EXPECT_EQ(pool.countSpares(), 3);
	Buffer blockless;
	pool.recycle(blockless);
	EXPECT_EQ(pool.countSpares(), 3);
}

TEST(CmBufferPool, GetAnswersSparesOrNewBuffers)
{
	CmBufferPool pool;
	for(uint32 size : {100u, 50u, 400u})
		pool.release(new CmBuffer(size));

	CmBuffer* a = pool.get(60);
	EXPECT_EQ(a->getSize(), 100u);
	EXPECT_EQ(a->getRefCount(), 1);
	CmBuffer* b = pool.get(500);
	EXPECT_EQ(b->getSize(), 500u);
	EXPECT_EQ(pool.countSpares(), 2);
	CmBuffer* c = pool.get(60);
	EXPECT_EQ(c->getSize(), 400u) << "the pool held 50 and 400";
	// A request for 0 leaves the last spare of 50 alone, as the count of 1 below shows.
	CmBuffer* zero = pool.get(0);
	EXPECT_EQ(zero->getSize(), 0u);

	// An object without a block is released, not pooled.
	zero->addRef();
	pool.release(zero);
	EXPECT_EQ(zero->getRefCount(), 1);
	EXPECT_EQ(pool.countSpares(), 1);
	zero->CmObject::release();

	for(CmBuffer* buffer : {a, b, c})
		pool.release(buffer);
	EXPECT_EQ(pool.countSpares(), 4);
}

TEST(CmBufferPool, TrimReleasesTheNewest)
{
	CmBufferPool pool;
	CmBuffer* oldest = new CmBuffer(10u);
	// The pool takes over the first reference; this second one keeps the object readable after the
	// pool has let it go.
	oldest->addRef();
	pool.release(oldest);
	pool.release(new CmBuffer(20u));
	pool.release(new CmBuffer(30u));
	pool.trim(-1);
	EXPECT_EQ(pool.countSpares(), 3);
	pool.trim(1);
	EXPECT_EQ(pool.countSpares(), 1);
	CmBuffer* left = pool.get(1);
	EXPECT_EQ(left, oldest);
	pool.release(left);
	pool.trim(0);
	EXPECT_EQ(pool.countSpares(), 0);
	EXPECT_EQ(oldest->getRefCount(), 1);
	oldest->CmObject::release();
}

TEST(CmBufferPool, SharedBetweenThreads)
{
	CmBufferPool pool;
	std::vector<std::thread> threads;
	for(int t = 0; t < 4; t++)
		threads.emplace_back([&pool, t] {
			for(int i = 0; i < 500; i++)
			{
				// Sizes run from 16 to 215 and differ between threads: i = 3 and t = 1 give 16 +
				// 22 = 38.
				const uint32 size = uint32(16 + (i * 7 + t) % 200);
				CmBuffer* buffer = pool.get(size);
				EXPECT_GE(buffer->getSize(), size);
				buffer->set(uint8(t)); // the block belongs to this user alone
				Buffer plain;
				pool.allocate(plain, size);
				pool.recycle(plain);
				pool.release(buffer);
				if(i % 100 == 0)
					pool.trim(8);
			}
		});
	for(auto& thread : threads)
		thread.join();
	// The last round, i = 499, does not trim, so a thread's final call is a release; whichever
	// thread finishes last leaves a spare.
	EXPECT_GT(pool.countSpares(), 0);
}
