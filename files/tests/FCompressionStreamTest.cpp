/*
 * Runs the compression streams end to end in memory with a small run-length engine. The fixture
 * registers two variants with the component registry: a working one marked as default and one
 * whose decompressor fails after 1000 bytes. Streams given no engine look up the default there, so
 * the tests cover that lookup as well as coding, seeking and failures. What the coder writes as
 * pairs, the decompressor expands again, keeping a partly used run between reads.
 */
#include "components/FComponentRegistry.h"
#include "files/FCompressionStream.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

using namespace Quillmark;

namespace {

// A run-length coder: pairs of (run length 1-255, byte value). Enough to shrink repeats and
// to make the compressed side differ from the plain one.
class RunCompressor : public ICompressor
{
public:
	// Fails without a target, which `emit` later writes to unchecked. The second argument is
	// ignored.
	bool init(IBStream* out, float) override
	{
		target = out;
		return target != nullptr;
	}
	bool write(const void* data, int64 size) override
	{
		const uint8* bytes = static_cast<const uint8*>(data);
		for(int64 i = 0; i < size; i++)
		{
			// The pending run is written when the value changes or its length reaches 255, the
			// most one byte can hold. 300 equal bytes become (255, v) and (45, v).
			if(run > 0 && (bytes[i] != value || run == 255))
				if(!emit())
					return false;
			value = bytes[i];
			run++;
		}
		return true;
	}
	// The last run stays in memory until one of these two is called. Flushing in the middle of a
	// run only splits it into two pairs, which decode to the same bytes.
	void finish() override { emit(); }
	void flush() override { emit(); }

private:
	bool emit()
	{
		// Nothing pending writes nothing, so finishing after a flush adds no pair. A pair of
		// length 0 must not be written: the decompressor would count its run below zero and go on
		// repeating the value.
		if(run == 0)
			return true;
		uint8 pair[2] = {uint8(run), value};
		run = 0;
		int32 written = 0;
		return target->write(pair, 2, &written) == ResultOk && written == 2;
	}
	IBStream* target = nullptr;
	uint8 value = 0;
	int32 run = 0;
};

// Expands the pairs again. A run longer than the caller's buffer continues in the next read
// through `run` and `value`.
class RunDecompressor : public IDecompressor
{
public:
	// A negative limit means that the decompressor does not fail by itself.
	explicit RunDecompressor(int32 failAfter) : failAfter(failAfter) {}
	bool init(IBStream* in) override
	{
		source = in;
		// Dropping the rest of the last run and the byte count lets the same object start over
		// from the first pair.
		run = 0;
		produced = 0;
		return true;
	}
	int32 read(void* buffer, int64 size) override
	{
		uint8* out = static_cast<uint8*>(buffer);
		int32 count = 0;
		while(count < size)
		{
			// The limit counts bytes over all reads since `init`. With 1000 and reads of 256,
			// three reads succeed and the fourth answers -3, although it has already stored 232
			// bytes.
			if(failAfter >= 0 && produced >= failAfter)
				return -3;
			if(run == 0)
			{
				uint8 pair[2];
				int32 got = 0;
				// A missing or half pair ends the loop, so the end of the data shows as a short
				// count, then 0, and not as an error.
				if(source->read(pair, 2, &got) != ResultOk || got != 2)
					break;
				run = pair[0];
				value = pair[1];
			}
			out[count++] = value;
			run--;
			produced++;
		}
		return count;
	}
	void close() override {}
	// Refusing to seek leaves positioning to the stream on top, which has to decompress its way
	// there.
	bool canSeek() override { return false; }
	int64 seek(int64, int32) override { return -1; }

private:
	IBStream* source = nullptr;
	int32 failAfter;
	int32 run = 0;
	int64 produced = 0;
	uint8 value = 0;
};

constexpr FUID kRunEngineId{0x11111111, 0x22222222, 0x33333333, 0x44444444};
constexpr FUID kBrokenEngineId{0x55555555, 0x66666666, 0x77777777, 0x88888888};

class RunEngine : public FCompressionEngine
{
public:
	RunEngine(int32 flags, int32 failAfter) : flags(flags), failAfter(failAfter) {}
	ICompressor* createCompressor() override { return new RunCompressor; }
	IDecompressor* createDecompressor() override { return new RunDecompressor(failAfter); }
	// The ID follows from the limit, so both variants can share this class and still be told
	// apart.
	void getClassID(FUID& cid) override { cid = failAfter < 0 ? kRunEngineId : kBrokenEngineId; }
	int32 getFlags() override { return flags; }

private:
	int32 flags;
	int32 failAfter;
};

FUnknown* makeRunEngine(FUnknown*, FComponentDescription*)
{
	return static_cast<IDependent*>(new RunEngine(FCompressionEngine::kDefaultEngine, -1));
}
FUnknown* makeBrokenEngine(FUnknown*, FComponentDescription*)
{
	// Flags 0 keep this engine from being taken as the default.
	return static_cast<IDependent*>(new RunEngine(0, 1000));
}

// Runs of repeats mixed with noise, so both paths of the coder are taken.
std::vector<uint8> mixedData(size_t size)
{
	std::vector<uint8> data(size);
	// The fixed seed gives the same data on every run.
	std::mt19937 random(7);
	size_t i = 0;
	while(i < size)
	{
		// Lengths go up to 600, so some repeats can exceed 255 and need several pairs.
		size_t length = 1 + random() % 600;
		bool repeat = random() % 2 == 0;
		uint8 value = uint8(random());
		for(size_t j = 0; j < length && i < size; j++, i++)
			data[i] = repeat ? value : uint8(random());
	}
	return data;
}

// Copies the stream's whole content whatever its position; the tests use it for decompressed
// output too.
std::vector<uint8> compressedStreamBytes(FMemoryStream& stream)
{
	return std::vector<uint8>(stream.getData(), stream.getData() + stream.getSize());
}

class CompressionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The engines are found through the component registry; "Broken" sorts first, so the
		// default engine is looked for past an engine that is not one.
		FComponentRegistry* registry = FComponentRegistry::instance();
		registry->registerCompiledIn(CompressionEngines::kCategory, "Broken", 1, makeBrokenEngine, kBrokenEngineId);
		registry->registerCompiledIn(CompressionEngines::kCategory, "Run", 1, makeRunEngine, kRunEngineId);
	}
	// The registry is shared by the whole process. An engine left behind would break the test that
	// expects none, whatever order the tests run in.
	void TearDown() override
	{
		FComponentRegistry::instance()->removeComponent(kBrokenEngineId);
		FComponentRegistry::instance()->removeComponent(kRunEngineId);
	}
};

} // namespace

// Uses no fixture on purpose: the null engine asks for the default, and nothing is registered.
TEST(FCompressionStream, WithoutAnyEngineNothingOpens)
{
	FMemoryStream target;
	FCompressionStream* stream = new FCompressionStream(static_cast<IBStream*>(&target), nullptr);
	EXPECT_EQ(stream->getEngine(), nullptr);
	EXPECT_FALSE(stream->openForWriting(0.5f));
	EXPECT_FALSE(stream->openForReading(10));
	EXPECT_EQ(stream->getStreamSize(nullptr), 4);
	EXPECT_EQ(stream->setStreamSize(1), 3);
	stream->release();
	FMemoryStream input;
	EXPECT_FALSE(FCompressionStream::compressStream(&input, &target, nullptr, nullptr, 0.5f));
}

TEST_F(CompressionTest, DefaultEngineIsTheOneWithFlagsOne)
{
	FCompressionEngine* engine = FCompressionStream::getDefaultEngine();
	ASSERT_NE(engine, nullptr);
	EXPECT_TRUE(engine->hasClassID(kRunEngineId));
	EXPECT_FALSE(engine->hasClassID(kBrokenEngineId));
	// The lookup hands out a reference that the caller must give back.
	engine->release();
}

TEST_F(CompressionTest, RoundTripOfOneMebibyte)
{
	std::vector<uint8> data = mixedData(1 << 20);
	FMemoryStream input;
	input.writeRaw(data.data(), int64(data.size()));
	input.rewind();
	FMemoryStream compressed;
	ASSERT_TRUE(FCompressionStream::compressStream(&input, &compressed, nullptr, nullptr, 0.5f));
	// Tests for a difference, not for a smaller size: a lone noise byte takes two bytes as a pair,
	// so mixed data can grow.
	EXPECT_NE(compressed.getSize(), int64(data.size()));

	compressed.rewind();
	FMemoryStream output;
	ASSERT_TRUE(FCompressionStream::decompressStream(&compressed, &output, nullptr, nullptr, 0));
	EXPECT_EQ(compressedStreamBytes(output), data);

	// The same content read into memory in one piece.
	compressed.rewind();
	FCompressionStream* reader = new FCompressionStream(static_cast<IBStream*>(&compressed), kRunEngineId);
	// The pairs do not record the plain size, so the reader has to be told it.
	ASSERT_TRUE(reader->openForReading(int64(data.size())));
	IBStream* whole = FCompressionStream::decompress(reader);
	ASSERT_NE(whole, nullptr);
	FMemoryStream* memory = objectCast<FMemoryStream>(whole);
	ASSERT_NE(memory, nullptr);
	EXPECT_EQ(compressedStreamBytes(*memory), data);
	EXPECT_EQ(memory->tell(), 0);
	whole->release();
	reader->release();
}

TEST_F(CompressionTest, SeekingBackRestartsTheDecompressor)
{
	// Without repeats each letter becomes its own pair, 20 bytes in all.
	const char text[] = "abcdefghij";
	FMemoryStream compressed;
	{
		FCompressionStream* writer = new FCompressionStream(static_cast<IBStream*>(&compressed), nullptr);
		ASSERT_TRUE(writer->openForWriting(0.5f));
		EXPECT_EQ(writer->writeRaw(text, 10), 10);
		// The coder still holds the run for 'j' until it is finished, so the writer is released
		// before reading starts.
		writer->release();
	}
	compressed.rewind();
	FCompressionStream* reader = new FCompressionStream(static_cast<IBStream*>(&compressed), nullptr);
	ASSERT_TRUE(reader->openForReading(10));
	char c = 0;
	EXPECT_EQ(reader->seek(5, IBStream::kSeekSet), 5);
	// Going from 5 to 4 cannot be done forwards. The decompressor starts again and skips 4 bytes,
	// after which the next byte is 'e'.
	EXPECT_EQ(reader->seek(-1, IBStream::kSeekCur), 4);
	EXPECT_EQ(reader->readRaw(&c, 1), 1);
	EXPECT_EQ(c, 'e');
	// The end is the size given when opening.
	EXPECT_EQ(reader->seek(0, IBStream::kSeekEnd), 10);
	reader->release();
}

TEST_F(CompressionTest, FailedDecompressionFailsTheWholeStreamOperations)
{
	// 5000 bytes are well past the broken engine's limit, so it fails with part of the output
	// already produced.
	std::vector<uint8> data = mixedData(5000);
	FMemoryStream input;
	input.writeRaw(data.data(), int64(data.size()));
	input.rewind();
	FMemoryStream compressed;
	ASSERT_TRUE(FCompressionStream::compressStream(&input, &compressed, nullptr, nullptr, 0.5f));

	// This engine's decompressor reports a failure after 1,000 bytes.
	FCompressionEngine* broken = CompressionEngines::createById(kBrokenEngineId);
	ASSERT_NE(broken, nullptr);
	compressed.rewind();
	FMemoryStream output;
	EXPECT_FALSE(FCompressionStream::decompressStream(&compressed, &output, broken, nullptr, 256));

	compressed.rewind();
	FCompressionStream* reader = new FCompressionStream(static_cast<IBStream*>(&compressed), broken);
	ASSERT_TRUE(reader->openForReading(int64(data.size())));
	// A failure in the middle gives no stream at all, not the first 1000 bytes.
	EXPECT_EQ(FCompressionStream::decompress(reader), nullptr);
	reader->release();
	broken->release();

	// A short read: the rest of the promised size is zeros, not leftover memory.
	compressed.rewind();
	reader = new FCompressionStream(static_cast<IBStream*>(&compressed), kRunEngineId);
	ASSERT_TRUE(reader->openForReading(int64(data.size()) + 100));
	IBStream* whole = FCompressionStream::decompress(reader);
	ASSERT_NE(whole, nullptr);
	FMemoryStream* memory = objectCast<FMemoryStream>(whole);
	ASSERT_EQ(memory->getSize(), int64(data.size()) + 100);
	EXPECT_TRUE(std::equal(data.begin(), data.end(), memory->getData()));
	EXPECT_EQ(std::vector<uint8>(memory->getData() + data.size(), memory->getData() + memory->getSize()),
	          std::vector<uint8>(100, 0));
	whole->release();
	reader->release();

	// A promised size that cannot be allocated gives no stream rather than a short one.
	compressed.rewind();
	reader = new FCompressionStream(static_cast<IBStream*>(&compressed), kRunEngineId);
	ASSERT_TRUE(reader->openForReading(INT64_MAX));
	EXPECT_EQ(FCompressionStream::decompress(reader), nullptr);
	reader->release();
}

TEST_F(CompressionTest, FailedInputReadFailsCompression)
{
	// A stream whose reads fail outright.
	class FailingStream : public FMemoryStream
	{
	public:
		int64 readRaw(void*, int64) override { return -1; }
	};
	FailingStream input;
	FMemoryStream target;
	// The fixture's default engine is present, so the failure can only come from the input.
	EXPECT_FALSE(FCompressionStream::compressStream(&input, &target, nullptr, nullptr, 0.5f));
}

TEST_F(CompressionTest, EstimatesAndPlainStreams)
{
	FMemoryStream empty;
	// An empty input has no size to divide by and counts as not shrinking.
	EXPECT_EQ(FCompressionStream::estimateRatio(&empty, nullptr, 0.5f), 1.0f);
	std::vector<uint8> zeros(20000, 0);
	FMemoryStream repeats;
	repeats.writeRaw(zeros.data(), int64(zeros.size()));
	repeats.rewind();
	float ratio = FCompressionStream::estimateRatio(&repeats, nullptr, 0.5f);
	// 20000 zeros make 78 full runs and one of 110: 79 pairs or 158 bytes, a ratio of about 0.008.
	EXPECT_LT(ratio, 0.05f);

	FMemoryStream* plain = new FMemoryStream;
	IBStream* same = FCompressionStream::decompress(plain);
	EXPECT_EQ(same, static_cast<IBStream*>(plain));
	// A stream that is not compressed is returned itself with one more reference; giving that back
	// leaves the test's own.
	EXPECT_EQ(plain->release(), 1u);
	plain->release();

	FMemoryStream compressed;
	FCompressionStream* reader = new FCompressionStream(static_cast<IBStream*>(&compressed), nullptr);
	ASSERT_TRUE(reader->openForReading(0));
	IBStream* nothing = FCompressionStream::decompress(reader);
	// A promised size of 0 gives an empty stream, while null is kept for failures.
	ASSERT_NE(nothing, nullptr);
	EXPECT_EQ(objectCast<FMemoryStream>(nothing)->getSize(), 0);
	nothing->release();
	reader->release();
}
