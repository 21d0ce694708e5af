/*
 * Checks the zlib engine by itself and in use: its output against zlib's own, its reading of good
 * and broken streams, and its place in the component registry and in resource archives. The
 * helpers run one whole stream through memory: compressWithEngine packs, decode unpacks, and
 * zlibCompress gives the reference bytes. A read returns a positive byte count, 0 at the end or -1
 * on failure, and the tests check that last result as well as the bytes. The registry is shared by
 * the process, so the test that adds an engine to it takes it out again.
 */
#include "archive/FResourceArchive.h"
#include "archive/tests/support/ResourceArchiveBytes.h"
#include "components/FComponentRegistry.h"
#include "files/FCompressionStream.h"
#include "files/FMemoryStream.h"
#include "library/ZLibCompressor.h"
#include "library/ZLibDecompressor.h"
#include "library/ZLibEngine.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::ZLib;
using LibraryFixtures::randomBytes;
using LibraryFixtures::sampleText;

namespace {

using ByteString = std::string;

// Even empty input packs to 8 bytes, so an empty result can only mean that the packing failed. The
// expectation records that, and the test goes on.
ByteString zlibCompress(const ByteString& plain, int level)
{
	ByteString packed = LibraryFixtures::zlibPacked(plain, level);
	EXPECT_FALSE(packed.empty());
	return packed;
}

// Takes the length from the stream, since packed data may hold zero bytes, and returns a copy that
// outlives the stream.
ByteString contentOf(FMemoryStream* stream)
{
	return ByteString(reinterpret_cast<const char*>(stream->getData()), static_cast<size_t>(stream->getSize()));
}

ByteString compressWithEngine(const ByteString& plain, float level)
{
	ZLibCompressor compressor;
	auto* sink = new FMemoryStream;
	EXPECT_TRUE(compressor.init(sink, level));
	// In uneven pieces, so that the output does not depend on how the input arrives.
	for(size_t at = 0; at < plain.size(); at += 40000)
		EXPECT_TRUE(compressor.write(plain.data() + at, static_cast<int64>(std::min<size_t>(40000, plain.size() - at))));
	// zlib holds back pending output and the checksum until the stream is finished, so the sink is
	// complete only after this call.
	compressor.finish();
	ByteString packed = contentOf(sink);
	sink->release();
	return packed;
}

// Reads the whole stream in pieces of the given size; the last read's result in lastResult.
ByteString readAll(IDecompressor& decompressor, int64 piece, int32& lastResult)
{
	ByteString out;
	std::vector<char> buffer(static_cast<size_t>(piece));
	// The guard ends the loop after 1048576 reads. A decompressor that never stops giving data
	// then leaves a positive lastResult, which fails the tests instead of hanging them.
	for(int guard = 0; guard < 1 << 20; guard++)
	{
		lastResult = decompressor.read(buffer.data(), piece);
		if(lastResult <= 0)
			break;
		out.append(buffer.data(), static_cast<size_t>(lastResult));
	}
	return out;
}

// When init fails, lastResult keeps its 0 and bytes stays empty, which looks like a clean empty
// stream. Only initialised tells the two apart.
struct Decoded
{
	bool initialised;
	ByteString bytes;
	int32 lastResult = 0;
};

// The default piece is no power of two, so the reads end at uneven places in the output: 10007,
// 20014, 30021 and so on.
Decoded decode(const ByteString& packed, int64 piece = 10007)
{
	ZLibDecompressor decompressor;
	auto* source = new FMemoryStream;
	source->writeRaw(packed.data(), static_cast<int64>(packed.size()));
	// Writing leaves the position at the end, and without the rewind init would find nothing to
	// read.
	source->rewind();
	Decoded result{decompressor.init(source), {}};
	if(result.initialised)
		result.bytes = readAll(decompressor, piece, result.lastResult);
	decompressor.close();
	source->release();
	return result;
}

// A sink that takes only its first `limit` bytes.
class RefusingSink : public FMemoryStream
{
public:
	explicit RefusingSink(int64 limit) : limit(limit) {}
	// Cuts each write to the room left and passes on the shorter count, as a full disk would. With
	// a limit of 70000 and 65536 bytes held, a write of 10000 stores 4464.
	int64 writeRaw(const void* buffer, int64 size) override
	{
		int64 room = limit - getSize();
		return FMemoryStream::writeRaw(buffer, size < room ? size : room);
	}

private:
	int64 limit;
};

} // namespace

// Comparing packed bytes is stricter than a round trip, because a wrong level would still unpack
// correctly. The expected levels fit a scaling by 9 with the fraction dropped: 0.5 gives 4.5 and
// so 4, 0.12 gives 1.08 and so 1. Negative levels mean zlib's default, and those above 1 stay at
// 9.
TEST(ZLibEngineTest, CompressesExactlyAsZlibAtTheMappedLevel)
{
	const ByteString plain = sampleText(300000);
	struct Case
	{
		float level;
		int zlibLevel;
	} cases[] = {{0.5f, 4}, {-0.1f, Z_DEFAULT_COMPRESSION}, {2.0f, 9}, {1.0f, 9}, {0.12f, 1}};
	for(const Case& c : cases)
	{
		EXPECT_EQ(ZLibCompressor::zlibLevel(c.level), c.zlibLevel) << c.level;
		EXPECT_TRUE(compressWithEngine(plain, c.level) == zlibCompress(plain, c.zlibLevel)) << c.level;
	}
	EXPECT_EQ(ZLibCompressor::zlibLevel(0.0f), 0);
	EXPECT_EQ(ZLibCompressor::zlibLevel(0.99f), 8);
}

TEST(ZLibEngineTest, ReadsZlibDataOfEveryLevel)
{
	// Text that packs well followed by random bytes that do not, so one stream has to carry both
	// kinds.
	const ByteString plain = sampleText(200000) + randomBytes(70000);
	for(int level = 0; level <= 9; level++)
	{
		Decoded decoded = decode(zlibCompress(plain, level));
		ASSERT_TRUE(decoded.initialised) << level;
		EXPECT_EQ(decoded.lastResult, 0) << level;
		EXPECT_TRUE(decoded.bytes == plain) << level;
	}
}

TEST(ZLibEngineTest, DataEndingOnTheBufferBoundaryEndsCleanly)
{
	// Stored (level 0) data of random bytes grows by a fixed overhead, so a length can be found
	// whose compressed form fills the 64 KiB read buffer exactly, once and twice.
	for(size_t wanted : {size_t(65536), size_t(131072)})
	{
		ByteString plain, packed;
		// The zlib header and checksum take 6 bytes and each stored block 5 more, so starting 64
		// bytes below leaves room for several blocks. The loop stops at the first fit, which keeps
		// plain and packed a matching pair.
		for(size_t length = wanted - 64; length <= wanted && packed.size() != wanted; length++)
		{
			plain = randomBytes(length);
			packed = zlibCompress(plain, 0);
		}
		// Without this check a failed search would go unnoticed, and the reads below would miss
		// the boundary.
		ASSERT_EQ(packed.size(), wanted);
		// The last piece size is the whole plain length: one read can deliver everything, and the
		// end then shows only in a further read that must return 0.
		for(int64 piece : {int64(65536), int64(4096), int64(plain.size())})
		{
			Decoded decoded = decode(packed, piece);
			EXPECT_EQ(decoded.lastResult, 0) << wanted << " " << piece;
			EXPECT_TRUE(decoded.bytes == plain) << wanted << " " << piece;
		}
	}
}

TEST(ZLibEngineTest, ReadingPastTheEndGivesTheRestThenNothing)
{
	const ByteString plain = sampleText(5000);
	const ByteString packed = zlibCompress(plain, 6);
	ZLibDecompressor decompressor;
	auto* source = new FMemoryStream(const_cast<char*>(packed.data()), static_cast<int64>(packed.size()));
	ASSERT_TRUE(decompressor.init(source));
	// The first read claims far more room than these 8000 bytes. That works only because the
	// stream holds 5000, so a longer sample needs a larger buffer.
	std::vector<char> buffer(8000);
	// A request beyond 32 bits is cut to what one call can report.
	ASSERT_EQ(decompressor.read(buffer.data(), int64(1) << 33), 5000);
	EXPECT_EQ(ByteString(buffer.data(), 5000), plain);
	EXPECT_EQ(decompressor.read(buffer.data(), 100), 0);
	EXPECT_EQ(decompressor.read(buffer.data(), 100), 0);
	decompressor.close();
	source->release();
}

// No write takes place here, as the loop in compressWithEngine does not run for empty input, so
// finish alone must produce the stream. Its 8 bytes are a 2-byte header, a 2-byte empty block and
// the 4-byte checksum.
TEST(ZLibEngineTest, FinishWithoutInputGivesTheEmptyStream)
{
	ByteString packed = compressWithEngine("", -1);
	EXPECT_EQ(packed, zlibCompress("", Z_DEFAULT_COMPRESSION));
	ASSERT_EQ(packed.size(), 8u);
	Decoded decoded = decode(packed);
	EXPECT_TRUE(decoded.initialised);
	EXPECT_EQ(decoded.lastResult, 0);
	EXPECT_TRUE(decoded.bytes.empty());
}

TEST(ZLibEngineTest, DamagedTruncatedAndDictionaryDataFailWithoutHanging)
{
	const ByteString plain = sampleText(200000) + randomBytes(100000);
	const ByteString good = zlibCompress(plain, 6);
	// The case cut at 65536 bytes is a real cut only if the whole stream is longer than that.
	ASSERT_GT(good.size(), 65536u + 100);

	ByteString damaged = good;
	damaged[damaged.size() / 2] ^= 0x55;
	ByteString badChecksum = good;
	// The last byte belongs to the checksum, so all the data unpacks and only the final comparison
	// can fail.
	badChecksum.back() ^= 1;

	// Data that asks for a preset dictionary: zlib answers Z_NEED_DICT, a positive result.
	const ByteString dictionaryData = LibraryFixtures::dictionaryPacked(plain);
	ASSERT_FALSE(dictionaryData.empty());

	// The cuts hit different places: 4 bytes off removes just the checksum, 9 off also takes the
	// last 5 bytes of packed data, and 65536 ends the source exactly where a read buffer ends.
	struct Case
	{
		const char* name;
		ByteString packed;
	} cases[] = {
	    {"damaged", damaged},
	    {"wrong checksum", badChecksum},
	    {"cut before the end", good.substr(0, good.size() - 9)},
	    {"cut at a read block", good.substr(0, 65536)},
	    {"cut before the checksum", good.substr(0, good.size() - 4)},
	    {"dictionary", dictionaryData},
	    {"no zlib header", "this is no compressed data at all"},
	};
	for(const Case& c : cases)
	{
		ZLibDecompressor decompressor;
		auto* source = new FMemoryStream(const_cast<char*>(c.packed.data()), static_cast<int64>(c.packed.size()));
		// Starting succeeds even for data without a zlib header; the error shows up in the reads.
		ASSERT_TRUE(decompressor.init(source)) << c.name;
		int32 last = 0;
		readAll(decompressor, 30000, last);
		EXPECT_EQ(last, -1) << c.name;
		char byte;
		EXPECT_EQ(decompressor.read(&byte, 1), -1) << c.name << ": a failed stream stays failed";
		decompressor.close();
		source->release();
	}

	// An empty source does not even start.
	ZLibDecompressor decompressor;
	auto* empty = new FMemoryStream;
	EXPECT_FALSE(decompressor.init(empty));
	empty->release();
}

TEST(ZLibEngineTest, ASinkThatTakesTooLittleFailsThisAndLaterWrites)
{
	// Random bytes do not shrink, so the packed form is sure to exceed the 70000 bytes the sink
	// takes.
	const ByteString plain = randomBytes(300000);
	ZLibCompressor compressor;
	auto* sink = new RefusingSink(70000);
	ASSERT_TRUE(compressor.init(sink, 0.5f));
	EXPECT_FALSE(compressor.write(plain.data(), static_cast<int64>(plain.size())));
	EXPECT_TRUE(compressor.hasFailed());
	// One byte would fit into zlib's own buffers without reaching the sink, so this fails only if
	// the compressor remembers the earlier failure.
	EXPECT_FALSE(compressor.write("x", 1));
	compressor.finish();
	EXPECT_EQ(sink->getSize(), 70000);
	sink->release();
}

TEST(ZLibEngineTest, IsRegisteredAsTheDefaultCompressionEngine)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	FComponentDescription* description = registry->findDescription(CompressionEngines::kCategory, "Zlib Compressor");
	ASSERT_NE(description, nullptr);
	EXPECT_EQ(description->getClassID(), ZLibEngine::kClassID);
	EXPECT_EQ(description->getCardinality(), 2147483647);
	// Registering again adds nothing.
	int32 count = CompressionEngines::count();
	ZLibEngine::registerEngine();
	EXPECT_EQ(CompressionEngines::count(), count);

	FCompressionEngine* byId = CompressionEngines::createById(ZLibEngine::kClassID);
	ASSERT_NE(byId, nullptr);
	EXPECT_TRUE(byId->isTypeOf("ZLibEngine"));
	EXPECT_EQ(byId->getFlags(), 1);
	// 32 hexadecimal digits and the closing zero.
	char8 idText[33];
	FUID id;
	byId->getClassID(id);
	id.toString(idText);
	EXPECT_STREQ(idText, "443752F15680439CAC5CB48A13A8D6DE");
	byId->release();

	FCompressionEngine* standard = FCompressionStream::getDefaultEngine();
	ASSERT_NE(standard, nullptr);
	EXPECT_TRUE(standard->hasClassID(ZLibEngine::kClassID));
	standard->release();
}

namespace {

// An engine that packs nothing and flags itself as no default; its name sorts first.
class NoDefaultEngine : public FCompressionEngine
{
public:
	// An id of its own lets the test remove exactly this engine again.
	static constexpr FUID kId{0x0BADF00D, 0, 0, 1};
	ICompressor* createCompressor() override { return nullptr; }
	IDecompressor* createDecompressor() override { return nullptr; }
	void getClassID(FUID& cid) override { cid = kId; }
	int32 getFlags() override { return 0; }
};

std::string zlibIdText()
{
	char8 text[33];
	ZLibEngine::kClassID.toString(text);
	return text;
}

class ZLibArchiveTest : public ::testing::Test
{
protected:
	void writeArchive(const std::string& name, const ResourceArchiveBytes::Bytes& bytes)
	{
		LibraryFixtures::writeBytes(root / name, std::string(bytes.begin(), bytes.end()));
	}

	// Must stay declared before folder, which is initialised from it.
	LibraryFixtures::ScratchRoot root;
	const std::string folder = root.path();
};

} // namespace

TEST_F(ZLibArchiveTest, ArchivesNamingNoEngineReadWithTheDefaultEngine)
{
	const std::string packed = sampleText(100000);
	const std::vector<ResourceArchiveBytes::Item> items = {{"plain", "as it is"}, {"packed", packed, true}};
	writeArchive("v1.vqa", LibraryFixtures::archiveBytes(1, items, false));
	writeArchive("v3.vqa", LibraryFixtures::archiveBytes(3, items));
	FComponentRegistry* registry = FComponentRegistry::instance();
	// The first pass runs without the extra engine, the second with it. As that engine sorts first
	// but creates no decompressor, the packed entry reads back only if the default is chosen by
	// flag and not by position.
	for(bool otherEngineFirst : {false, true})
	{
		if(otherEngineFirst)
			registry->registerCompiledIn(
			    CompressionEngines::kCategory, "A Test Engine Without Default", FComponentDescription::kManyInstances,
			    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IDependent*>(new NoDefaultEngine); },
			    NoDefaultEngine::kId);
		for(const char* name : {"v1.vqa", "v3.vqa"})
		{
			FResourceArchive archive(folder + "/" + name);
			ASSERT_TRUE(archive.readDirectory()) << name;
			EXPECT_EQ(LibraryFixtures::entryText(archive, "plain"), "as it is") << name;
			EXPECT_TRUE(LibraryFixtures::entryText(archive, "packed") == packed) << name << " " << otherEngineFirst;
		}
	}
	// Left in place, the engine would still be registered for every later test in the process.
	registry->removeComponent(NoDefaultEngine::kId);
}

TEST_F(ZLibArchiveTest, ArchivesWrittenWithTheEngineNameItAndReadBack)
{
	std::filesystem::create_directories(folder + "/src/sub");
	const std::string text = sampleText(150000);
	{
		// Both streams are temporaries that close at the end of their statement, so the files are
		// complete before the archive is built from them.
		std::ofstream(folder + "/src/sub/text.txt", std::ios::binary) << text;
		std::ofstream(folder + "/src/noise.bin", std::ios::binary) << randomBytes(20000);
	}
	auto* archive = new FResourceArchive(folder + "/z.vqa");
	ASSERT_TRUE(archive->createFromFolder(folder + "/src", FResourceArchive::kDescend | FResourceArchive::kCompress,
	                                      nullptr, &ZLibEngine::kClassID));
	archive->release();

	std::ifstream in(folder + "/z.vqa", std::ios::binary);
	ResourceArchiveBytes::Bytes file((std::istreambuf_iterator<char>(in)), {});
	ResourceArchiveBytes::Parsed parsed = ResourceArchiveBytes::parseArchive(file);
	EXPECT_EQ(parsed.engine, zlibIdText());
	for(const ResourceArchiveBytes::Record& record : parsed.records)
	{
		// Records are matched by bare name, and a missing one would pass this loop silently. The
		// reads at the end of the test catch that.
		if(record.name == "text.txt")
		{
			EXPECT_EQ(record.flags & 4, 4) << "text packs well";
			EXPECT_EQ(record.uncompressed, 150000);
			// The record's offset counts from the start of the file, and stored is the packed
			// length, so this slice is the entry as it lies on disk.
			ByteString stored(file.begin() + record.offset, file.begin() + record.offset + record.stored);
			EXPECT_TRUE(stored == zlibCompress(text, 4)) << "the writer's level 0.5 is zlib's 4";
		}
		else if(record.name == "noise.bin")
		{
			EXPECT_EQ(record.flags & 4, 0) << "random bytes stay raw";
		}
	}

	FResourceArchive reader(folder + "/z.vqa");
	ASSERT_TRUE(reader.readDirectory());
	EXPECT_TRUE(LibraryFixtures::entryText(reader, "/sub/text.txt") == text);
	// This needs randomBytes to give the same bytes for the same length on every call, as the file
	// was written from a separate call.
	EXPECT_TRUE(LibraryFixtures::entryText(reader, "/noise.bin") == randomBytes(20000));
}
