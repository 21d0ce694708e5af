/*
 * Checks FResourceArchive against the bytes of its file format. Tests build archives through the
 * class and compare them with bytes written out by hand or parsed by ResourceArchiveBytes, and
 * feed the class archives that this separate writer made, whole or damaged on purpose. Compression
 * comes from a run-length scheme in two shapes, one working on whole buffers and one on streams,
 * and the archive finds either through the component registry, so an engine has to be registered
 * before an archive naming it is opened. Registered engines, the file size limit and the alert
 * switch belong to the whole process, so what one test changes has to be put back for the next.
 */
#include "archive/ArchiveFileStream.h"
#include "archive/FResourceArchive.h"
#include "archive/tests/support/ResourceArchiveBytes.h"
#include "components/FComponentRegistry.h"
#include "files/FMemoryStream.h"
#include "files/FPath.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using namespace Quillmark;
namespace fs = std::filesystem;

namespace {

using ResourceBytes = ResourceArchiveBytes::Bytes;
using ResourceArchiveBytes::Item;
using ResourceArchiveBytes::le;
using ResourceArchiveBytes::parseArchive;
using ResourceArchiveBytes::Parsed;
using ResourceArchiveBytes::put;
using ResourceArchiveBytes::Record;

// A run-length engine made for the tests: pairs of count and byte.
class RunLengthEngine : public ResourceCompressionEngine
{
public:
	// An archive names its engine by the text of this id, and the registry entry carries the same
	// id; that match is how an opened archive gets back to its engine.
	static constexpr FUID kId{0x11223344, 0x55667788, 0x99AABBCC, 0xDDEEFF00};

	FUID getClassID() const override { return kId; }
	// Appends one pair per run and ignores the float. A run ends at 255 because its count has to
	// fit in one byte: 1000 equal bytes give the counts 255, 255, 255 and 235, so 8 bytes. Data
	// without repeats doubles, "0123456789" becoming 20 bytes, and tests below use that for
	// entries not worth compressing. Empty input gives empty output.
	bool compress(const uint8* data, int64 size, float, std::vector<uint8>& out) override
	{
		for(int64 i = 0; i < size;)
		{
			int64 run = 1;
			// The bound is tested first, so data[i + run] is not read past the end.
			while(i + run < size && run < 255 && data[i + run] == data[i])
				run++;
			out.push_back(static_cast<uint8>(run));
			out.push_back(data[i]);
			i += run;
		}
		return true;
	}
	// Succeeds only if the pairs unpack to exactly uncompressedSize bytes. out has to come in
	// empty, since its size is taken as the number of bytes unpacked so far.
	bool decompress(const uint8* data, int64 size, int64 uncompressedSize, std::vector<uint8>& out) override
	{
		// An odd size means the last pair is cut, and data[i + 1] would lie past the end.
		if(size % 2)
			return false;
		for(int64 i = 0; i < size; i += 2)
		{
			// Tested before the insert, so a wrong count cannot grow out beyond the wanted size:
			// with 250 bytes unpacked and 300 wanted, a count of 60 would make 310 and is refused.
			if(static_cast<int64>(out.size()) + data[i] > uncompressedSize)
				return false;
			out.insert(out.end(), data[i], data[i + 1]);
		}
		return static_cast<int64>(out.size()) == uncompressedSize;
	}
};

// The engine is found through the component registry, as the program's own engines are.
void installEngine()
{
	// The factory makes a new engine on each call. The entry stays until removeEngine(), which the
	// fixture calls after the test.
	FComponentRegistry::instance()->registerCompiledIn(
	    "Compression Engine", "Run Length", FComponentDescription::kManyInstances,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IDependent*>(new RunLengthEngine); },
	    RunLengthEngine::kId);
}

// The fixture calls this around every test, so it also runs when no engine is registered.
void removeEngine()
{
	FComponentRegistry::instance()->removeComponent(RunLengthEngine::kId);
}

// Owns one folder under /tmp and deletes it with its contents. Some tests count the files in it to
// find temporaries left behind, so an extra file written there changes their expected numbers.
class TempFolder
{
public:
	TempFolder()
	{
		// mkdtemp() replaces the six X in place and returns a pointer to this same array, so the
		// array has to be writable, and path takes a copy before it goes out of scope.
		char pattern[] = "/tmp/resarchXXXXXX";
		path = mkdtemp(pattern);
	}
	~TempFolder() { fs::remove_all(path); }
	std::string operator/(const std::string& name) const { return path + "/" + name; }
	std::string path;
};

// A file that cannot be opened reads as no bytes, the same as an empty one.
ResourceBytes readResourceFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return ResourceBytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the content of an existing file. The stream is flushed and closed when out leaves
// scope, so an archive may open the file as soon as this returns.
void writeResourceFile(const std::string& path, const ResourceBytes& bytes)
{
	std::ofstream out(path, std::ios::binary);
	out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Goes by the length of the string, so zero bytes inside it are written too.
void writeResourceFile(const std::string& path, const std::string& text)
{
	writeResourceFile(path, ResourceBytes(text.begin(), text.end()));
}

// The format's own writer, its compressed items packed by the run-length engine.
ResourceBytes buildArchive(int version, const std::vector<Item>& items, const std::string& engineText = "")
{
	// Uses the engine directly and not through the registry, so an archive with compressed items
	// can be built while no engine is registered.
	return ResourceArchiveBytes::buildArchive(version, items, engineText, [](const std::string& plain) {
		RunLengthEngine engine;
		std::vector<uint8> packed;
		engine.compress(reinterpret_cast<const uint8*>(plain.data()), static_cast<int64>(plain.size()), 0.5f, packed);
		return std::string(packed.begin(), packed.end());
	});
}

std::string entryText(FResourceArchive& archive, const char* path)
{
	FStream* stream = archive.openRead(path);
	if(!stream)
		return "<none>";
	std::string text;
	char buffer[4096];
	// Ends on 0 and on a negative result alike, so a failed read looks like a short text here.
	// readEntry() further down tells the two apart.
	for(int64 n; (n = stream->readRaw(buffer, sizeof buffer)) > 0;)
		text.append(buffer, static_cast<size_t>(n));
	stream->release();
	return text;
}

std::string engineIdText()
{
	// An id is written as 32 characters, the width of the engine field in the trailer, and
	// toString() adds a closing zero.
	char8 text[33];
	RunLengthEngine::kId.toString(text);
	return text;
}

// Starts every test with an empty folder and without the run-length engine. TearDown() also runs
// when an ASSERT leaves a test early, so an engine installed by that test does not reach the next
// one. temp is destroyed after the test body, when the archives declared there are already gone.
class ResourceArchiveTest : public ::testing::Test
{
protected:
	void SetUp() override { removeEngine(); }
	void TearDown() override { removeEngine(); }

	TempFolder temp;
};

} // namespace

// 73 is the header line of 25 bytes plus a trailer of 48: the engine id at 25, the directory size
// at 57, the record count at 61, the trailer's own size at 65 and the code at 69. Numbers are
// little-endian. Tests below reach these fields by their distance from the end: 16, 12, 8 and 4
// bytes.
TEST_F(ResourceArchiveTest, EmptyArchiveIs73Bytes)
{
	auto* archive = new FResourceArchive(temp / "empty.vqa");
	ASSERT_TRUE(archive->writeHeader(0, nullptr));
	ASSERT_TRUE(archive->writeTrailer());
	// Archives are reference counted. The writer's only reference is given up before the file is
	// read back.
	archive->release();
	ResourceBytes file = readResourceFile(temp / "empty.vqa");
	ASSERT_EQ(file.size(), 73u);
	EXPECT_EQ(std::string(file.begin(), file.begin() + 25), "Quillmark Resource File\r\n");
	EXPECT_EQ(ResourceBytes(file.begin() + 25, file.begin() + 57), ResourceBytes(32, 0));
	EXPECT_EQ(le(file, 57, 4), 0);
	EXPECT_EQ(le(file, 61, 4), 0);
	EXPECT_EQ(le(file, 65, 4), 48);
	EXPECT_EQ(std::string(file.end() - 4, file.end()), "VQA3");

	FResourceArchive reader(temp / "empty.vqa");
	EXPECT_TRUE(reader.readDirectory());
	EXPECT_EQ(reader.getRoot()->countChildren(), 0);
}

TEST_F(ResourceArchiveTest, FolderWithOneFileIsTheFormatsBytes)
{
	fs::create_directories(temp / "src/d");
	writeResourceFile(temp / "src/d/a.txt", "hi");
	auto* archive = new FResourceArchive(temp / "one.vqa");
	ASSERT_TRUE(archive->createFromFolder(temp / "src", FResourceArchive::kDescend, nullptr, nullptr));
	archive->release();

	ResourceBytes expected;
	const std::string header = "Quillmark Resource File\r\nhi";
	expected.insert(expected.end(), header.begin(), header.end());
	// A plain version 3 record is 20 bytes of flags, offset and stored size, then the name and a
	// zero byte. Folders have flags 9 and neither offset nor size, and a folder record named ".."
	// closes the open folder.
	auto record = [&](int32 flags, int64 offset, int64 size, const std::string& name) {
		put(expected, flags, 4);
		put(expected, offset, 8);
		put(expected, size, 8);
		expected.insert(expected.end(), name.begin(), name.end());
		expected.push_back(0);
	};
	record(9, 0, 0, "d");
	record(10, 25, 2, "a.txt");
	record(9, 0, 0, "..");
	expected.insert(expected.end(), 32, 0);
	// The directory's size: 22 bytes for "d", 26 for "a.txt" and 23 for "..".
	put(expected, 71, 4);
	put(expected, 3, 4);
	put(expected, 48, 4);
	expected.insert(expected.end(), {'V', 'Q', 'A', '3'});
	// 25 for the header, 2 of data, 71 of directory and 48 of trailer.
	ASSERT_EQ(expected.size(), 146u);
	EXPECT_EQ(readResourceFile(temp / "one.vqa"), expected);

	FResourceArchive reader(temp / "one.vqa");
	ASSERT_TRUE(reader.readDirectory());
	EXPECT_EQ(entryText(reader, "/d/a.txt"), "hi");
	EXPECT_EQ(entryText(reader, "d"), "<none>");
}

// The name follows 20 fixed bytes. Beyond ASCII it takes three mark bytes, its UTF-8 and a zero,
// here 3 + 5 + 1 = 9, so the first record ends at 29. The second name is plain ASCII and gets no
// mark: 20 bytes, ten digits and a zero.
TEST_F(ResourceArchiveTest, NamesBeyondAsciiCarryTheMarkAndUtf8)
{
	FMemoryStream* stream = new FMemoryStream;
	FResourceEntry cafe(false);
	cafe.setName(u"caf\u00e9");
	ASSERT_TRUE(cafe.write(*stream, 3));
	FResourceEntry ascii(false);
	ascii.setName(u"0123456789");
	ASSERT_TRUE(ascii.write(*stream, 3));
	ResourceBytes bytes(stream->getData(), stream->getData() + stream->getSize());
	EXPECT_EQ(ResourceBytes(bytes.begin() + 20, bytes.begin() + 29), (ResourceBytes{0xEF, 0xBB, 0xBF, 'c', 'a', 'f', 0xC3, 0xA9, 0}));
	EXPECT_EQ(bytes.size(), 29u + 20u + 11u);

	// A name of 2048 units is refused and writes nothing.
	FResourceEntry tooLong(false);
	tooLong.setName(std::u16string(2048, u'x').c_str());
	int64 before = stream->getSize();
	EXPECT_FALSE(tooLong.write(*stream, 3));
	EXPECT_EQ(stream->getSize(), before);
	stream->release();

	// The name hash is FNV-1a over the UTF-16 units, low byte first.
	EXPECT_EQ(FResourceEntry::hashName(u"a", 1), ((0xcbf29ce484222325ull ^ 'a') * 0x100000001b3ull) * 0x100000001b3ull);
}

TEST_F(ResourceArchiveTest, IndependentReaderParsesWrittenArchives)
{
	installEngine();
	fs::create_directories(temp / "src/sub/empty");
	fs::create_directories(temp / "src/none");
	writeResourceFile(temp / "src/top.bin", "0123456789");
	writeResourceFile(temp / "src/sub/packed.txt", std::string(1000, 'a'));
	writeResourceFile(temp / "src/sub/caf\xC3\xA9.txt", "caf\xC3\xA9");
	writeResourceFile(temp / "src/zero", "");
	auto* archive = new FResourceArchive(temp / "built.vqa");
	// kSkipEmptyFolders drops src/none and src/sub/empty, which hold no file. Compression is kept
	// only where it saves space: the 1000 equal bytes shrink to 8, while the ten digits of top.bin
	// would grow to 20 and the five bytes of the caf file to 10, so those are stored as they are.
	ASSERT_TRUE(archive->createFromFolder(temp / "src", FResourceArchive::kDescend | FResourceArchive::kCompress |
	                                                        FResourceArchive::kSkipEmptyFolders,
	                                      nullptr, &RunLengthEngine::kId));
	archive->release();

	Parsed parsed = parseArchive(readResourceFile(temp / "built.vqa"));
	EXPECT_EQ(parsed.code, "VQA3");
	EXPECT_EQ(parsed.engine, engineIdText());
	// sub/, caf.txt, packed.txt, .., top.bin, zero: 4 files and 1 folder.
	ASSERT_EQ(parsed.count, 6);
	EXPECT_EQ(parsed.records[0].flags, 9);
	EXPECT_EQ(parsed.records[1].name, "\xEF\xBB\xBF" "caf\xC3\xA9.txt");
	EXPECT_EQ(parsed.records[2].name, "packed.txt");
	// 14 is the 10 of a plain file plus bit 4, which marks a compressed entry. Such a record
	// carries its uncompressed size as well.
	EXPECT_EQ(parsed.records[2].flags, 14);
	EXPECT_EQ(parsed.records[2].uncompressed, 1000);
	EXPECT_EQ(parsed.records[3].name, "..");
	EXPECT_EQ(parsed.records[4].flags, 10);
	EXPECT_EQ(parsed.records[5].name, "zero");
	// The data lies in record order without gaps, and records with bit 1, the folders, have none.
	// Traced here: the caf file at 25, packed.txt at 30, top.bin at 38 and zero at 48.
	int64 next = 25;
	for(const Record& r : parsed.records)
		if(!(r.flags & 1))
		{
			EXPECT_EQ(r.offset, next) << r.name;
			next += r.stored;
		}

	FResourceArchive reader(temp / "built.vqa");
	ASSERT_TRUE(reader.readDirectory());
	EXPECT_EQ(entryText(reader, "/sub/packed.txt"), std::string(1000, 'a'));
	FStream* packed = reader.openRead("/sub/packed.txt");
	// The stream's size is that of the unpacked data, not of the 8 bytes stored.
	EXPECT_EQ(reader.getStreamSize(packed), 1000);
	packed->release();
	EXPECT_EQ(entryText(reader, "/sub/caf\xC3\xA9.txt"), "caf\xC3\xA9");
	EXPECT_EQ(entryText(reader, "/top.bin"), "0123456789");

	// Without the engine the archive does not open.
	removeEngine();
	FResourceArchive withoutEngine(temp / "built.vqa");
	EXPECT_FALSE(withoutEngine.readDirectory());
	// A failed opening has to leave the archive closed and without an engine, not half set up.
	EXPECT_FALSE(withoutEngine.isOpen());
	EXPECT_EQ(withoutEngine.getEngine(), nullptr);
}

TEST_F(ResourceArchiveTest, ReadsAllThreeVersionsOfTheIndependentWriter)
{
	installEngine();
	// A name ending in "/" opens a folder, ".." closes it, and a third member of true asks for
	// compression. Folder f thus holds b.bin, the empty g and c, and the root has the three
	// children a.txt, f and last. The bytes of b.bin need an explicit length because they begin
	// with a zero.
	const std::vector<Item> items = {
		{"a.txt", "alpha"}, {"f/", ""}, {"b.bin", std::string("\0\1\2", 3)}, {"g/", ""}, {"..", ""},
		{"c", std::string(300, 'c'), true}, {"..", ""}, {"last", "z"},
	};
	for(int version : {1, 2, 3})
	{
		// The engine's id is handed over for versions 2 and 3 only, yet f/c is a compressed item
		// in all three and has to unpack in each.
		writeResourceFile(temp / "v.vqa", buildArchive(version, items, version == 1 ? "" : engineIdText()));
		FResourceArchive reader(temp / "v.vqa");
		ASSERT_TRUE(reader.readDirectory()) << version;
		EXPECT_EQ(reader.getVersion(), version);
		EXPECT_EQ(entryText(reader, "/a.txt"), "alpha");
		EXPECT_EQ(entryText(reader, "/f/b.bin"), std::string("\0\1\2", 3));
		EXPECT_EQ(entryText(reader, "/f/c"), std::string(300, 'c'));
		EXPECT_EQ(entryText(reader, "/last"), "z");
		EXPECT_NE(reader.findNode("/f/g"), nullptr);
		EXPECT_EQ(reader.getRoot()->countChildren(), 3);
	}

	// A ".." record without the folder flag ends no folder; as a file it has no name of its own
	// and is left out.
	ResourceBytes file = buildArchive(3, {{"f/", ""}, {"x", "1"}, {"..", ""}, {"do", "2"}, {"tail", "3"}});
	Parsed parsed = parseArchive(file);
	// The directory ends where the 48 bytes of the trailer begin.
	size_t at = file.size() - 48 - parsed.directorySize;
	// Steps over the records of "f/", "x" and "..": 20 fixed bytes, then the name up to its zero.
	// This works because none of them is compressed; such a record has 8 bytes more.
	for(int i = 0; i < 3; i++)
	{
		at += 20;
		while(file[at])
			at++;
		at++;
	}
	// Rename the file "do" to ".." by hand.
	file[at + 20] = '.';
	file[at + 21] = '.';
	writeResourceFile(temp / "dots.vqa", file);
	FResourceArchive dots(temp / "dots.vqa");
	ASSERT_TRUE(dots.readDirectory());
	ASSERT_EQ(dots.getRoot()->countChildren(), 2);
	EXPECT_EQ(entryText(dots, "/tail"), "3");
	EXPECT_EQ(entryText(dots, "/f/x"), "1");
	EXPECT_EQ(entryText(dots, "/.."), "<none>");
}

// Opening reads the first and the last block of the file whole and serves entries that lie in
// one of them from memory: an entry in either block, across the edge of one, between them, or
// compressed must read the same as from the file, on a file and over a caller's stream.
TEST_F(ResourceArchiveTest, EntriesReadTheSameWhereverTheyLieAgainstTheBlocksOpeningRead)
{
	installEngine();
	// The bytes repeat every 251, which divides no power of two, so data taken from a place that
	// is off by a block's length does not match by chance. The seed makes the entries differ from
	// one another.
	auto pattern = [](size_t size, int seed) {
		std::string bytes(size, '\0');
		for(size_t i = 0; i < size; i++)
			bytes[i] = static_cast<char>((i * 7 + static_cast<size_t>(seed)) % 251);
		return bytes;
	};
	// Laid end to end after the header, with 4 bytes for the packed one, the entries start at 25,
	// 125, 8125, 8129, 18129, 22129 and 22179. The notes beside them hold while the first block
	// ends between 125 and 8125 and the last one begins inside /intoTail. If the size of the
	// blocks changes, these sizes have to follow.
	const std::vector<std::pair<std::string, std::string>> expected = {
	    {"/first", pattern(100, 1)},       // in the first block
	    {"/across", pattern(8000, 2)},     // from the first block past its end
	    {"/packed", std::string(300, 'p')}, // compressed
	    {"/middle", pattern(10000, 3)},    // in neither
	    {"/intoTail", pattern(4000, 4)},   // from before the last block into it
	    {"/last", pattern(50, 5)},         // in the last block
	    {"/empty", ""},
	};
	std::vector<Item> items;
	for(const auto& [path, bytes] : expected)
		items.push_back({path.substr(1), bytes, path == "/packed"});
	ResourceBytes file = buildArchive(3, items, engineIdText());
	writeResourceFile(temp / "large.vqa", file);
	for(bool overStream : {false, true})
	{
		// Made in both rounds, though only the second reads from it. It is released after the
		// archive that may be using it.
		auto* memory = new FMemoryStream(file.data(), static_cast<int64>(file.size()));
		auto* archive = overStream ? new FResourceArchive(static_cast<FStream*>(memory)) : new FResourceArchive(temp / "large.vqa");
		EXPECT_TRUE(archive->readDirectory()) << overStream;
		for(const auto& [path, bytes] : expected)
			EXPECT_EQ(entryText(*archive, path.c_str()), bytes) << path << " " << overStream;
		archive->release();
		memory->release();
	}
	// Kept blocks hand out the plain entries lying wholly inside them, byte for byte as read,
	// and nothing for any other.
	auto* archive = new FResourceArchive(temp / "large.vqa");
	// The flag has to be set before open(), as that is when the blocks are read.
	archive->setFlags(archive->getFlags() | FFileArchive::kKeepOpeningBlocks);
	ASSERT_TRUE(archive->open());
	for(const auto& [path, bytes] : expected)
	{
		const uint8* kept = archive->keptStoredBytes(archive->findNode(path.c_str()));
		// The empty entry counts as inside a block: it gets a pointer, but there is no byte to
		// read through it. /packed gets null wherever it lies, since its stored bytes are not its
		// content.
		bool inBlock = path == "/first" || path == "/last" || path == "/empty";
		EXPECT_EQ(kept != nullptr, inBlock) << path;
		if(kept && inBlock)
			EXPECT_EQ(std::string(reinterpret_cast<const char*>(kept), bytes.size()), bytes) << path;
	}
	EXPECT_EQ(archive->keptStoredBytes(nullptr), nullptr);
	archive->close();
	EXPECT_EQ(archive->keptStoredBytes(archive->findNode("/first")), nullptr);
	archive->release();
}

TEST_F(ResourceArchiveTest, DamagedFilesFailOrOpenSafely)
{
	// 97 bytes: 25 of header, 2 of data, a directory of 22 and the trailer of 48. Each case below
	// changes one thing in a copy of it.
	ResourceBytes good = buildArchive(3, {{"a", "hi"}});
	struct Case
	{
		const char* what;
		ResourceBytes bytes;
		bool opens;
	};
	std::vector<Case> cases;
	ResourceBytes lfOnly = good;
	// Index 23 is the "\r", so the header line now ends in "\n" alone.
	lfOnly.erase(lfOnly.begin() + 23);
	// The offset of "a" is still 25, one byte off now, but the file opens.
	cases.push_back({"LF alone", lfOnly, true});
	ResourceBytes blank = good;
	blank[23] = ' ';
	cases.push_back({"trailing blank", blank, false});
	ResourceBytes lower = good;
	lower[0] = 'q';
	cases.push_back({"other case", lower, false});
	ResourceBytes code = good;
	code.back() = '9';
	cases.push_back({"unknown code", code, false});
	// 30 bytes hold the whole header line but no trailer of 48.
	cases.push_back({"too short", ResourceBytes(good.begin(), good.begin() + 30), false});
	ResourceBytes huge = good;
	// Makes the record count 0x7FFFFFFF. The file is still expected to open, so reading has to end
	// where the directory ends and not go by the count.
	huge[huge.size() - 12] = 0xFF;
	huge[huge.size() - 11] = 0xFF;
	huge[huge.size() - 10] = 0xFF;
	huge[huge.size() - 9] = 0x7F;
	cases.push_back({"huge record count", huge, true});
	ResourceBytes badDirectory = good;
	// The low byte of the directory size goes from 22 to 240, more than the 97 bytes of the file.
	badDirectory[badDirectory.size() - 16] = 0xF0;
	cases.push_back({"directory larger than the file", badDirectory, true});
	ResourceBytes trailer = good;
	// The trailer states 16 bytes instead of its 48. The code at the end still says version 3, and
	// the file has to open.
	trailer[trailer.size() - 8] = 16;
	cases.push_back({"trailer size of another version", trailer, true});
	for(const Case& c : cases)
	{
		writeResourceFile(temp / "bad.vqa", c.bytes);
		FResourceArchive reader(temp / "bad.vqa");
		EXPECT_EQ(reader.readDirectory(), c.opens) << c.what;
		EXPECT_EQ(reader.isOpen(), c.opens) << c.what;
	}

	// Offsets and sizes outside the file give no data; so do negative 32-bit offsets.
	for(int version : {2, 3})
	{
		ResourceBytes file = buildArchive(version, {{"a", "hi"}, {"b", "there"}});
		Parsed parsed = parseArchive(file);
		size_t at = file.size() - 48 - parsed.directorySize;
		// Sets the top bit of the first record's offset, which makes it negative. The field
		// follows the 4 bytes of flags and is 8 bytes wide in version 3 but 4 in version 2, hence
		// byte 7 or byte 3. Entry b has to stay readable beside it.
		file[at + 4 + (version == 3 ? 7 : 3)] = 0x80;
		writeResourceFile(temp / "neg.vqa", file);
		FResourceArchive reader(temp / "neg.vqa");
		ASSERT_TRUE(reader.readDirectory());
		EXPECT_LT(reader.findNode("a")->getOffset(), 0);
		EXPECT_EQ(entryText(reader, "a"), "<none>");
		EXPECT_EQ(entryText(reader, "b"), "there");
	}

	// Ten thousand nested folders stop at the nesting bound instead of exhausting the stack.
	std::vector<Item> deep;
	// No ".." follows, so each folder lies inside the one before.
	for(int i = 0; i < 10000; i++)
		deep.push_back({"d/", ""});
	writeResourceFile(temp / "deep.vqa", buildArchive(3, deep));
	FResourceArchive reader(temp / "deep.vqa");
	ASSERT_TRUE(reader.readDirectory());
	// Counts the steps from the root along the first children down to a folder without any. The
	// root is not counted itself, so the deepest folder kept lies kMaxNesting + 1 levels below it.
	int32 depth = 0;
	for(FResourceEntry* node = reader.getRoot(); node->countChildren() > 0; node = node->getChild(0))
		depth++;
	EXPECT_EQ(depth, FResourceArchive::kMaxNesting + 1);
}

// Records whose names would give an entry no path of its own (no name, ".", a "/" in it,
// the very name of an earlier sibling) are left out, a folder with everything it holds: its
// path would name its parent, another entry or nothing. Every other entry reads where it is, and
// a walk of the folders by their paths meets each one once.
TEST_F(ResourceArchiveTest, EveryEntryHasAPathOfItsOwn)
{
	struct Case
	{
		const char* what;
		std::vector<Item> items;
		// What the walk should meet, sorted by byte value, so "/F" comes before "/d/". A folder is
		// written as its path and "/", a file as its path, "=" and its text, which also shows
		// which of two files with one name was kept.
		std::vector<std::string> walked;
	};
	const Case cases[] = {
	    {"folders without a name",
	     {{"a/", ""}, {"/", ""}, {"/", ""}, {"lost", "x"}, {"..", ""}, {"..", ""}, {"f", "x"}, {"..", ""}, {"b", "y"}},
	     {"/a/", "/a/f=x", "/b=y"}},
	    {"a folder named /", {{"//", ""}, {"lost", "x"}, {"..", ""}, {"b", "y"}}, {"/b=y"}},
	    {"a folder and a file named .", {{"./", ""}, {"lost", "x"}, {"..", ""}, {".", "x"}, {"b", "y"}}, {"/b=y"}},
	    {"names holding a /", {{"a/b", "x"}, {"c/d/", ""}, {"lost", "x"}, {"..", ""}, {"b", "y"}}, {"/b=y"}},
	    {"siblings of one name",
	     {{"d/", ""}, {"d/", ""}, {"..", ""}, {"d/", ""}, {"lost", "x"}, {"..", ""}, {"..", ""},
	      {"d/", ""}, {"lost", "x"}, {"..", ""}, {"f", "1"}, {"f", "2"}, {"F", "3"}},
	     {"/F=3", "/d/", "/d/d/", "/f=1"}},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		writeResourceFile(temp / "names.vqa", buildArchive(3, c.items));
		FResourceArchive reader(temp / "names.vqa");
		ASSERT_TRUE(reader.readDirectory());
		std::vector<std::string> walked;
		std::vector<std::string> folders;
		// Descends by path alone, as a user of the file system would, so two folders with one path
		// would lead to the same place. It returns nothing because ASSERT_NE can only be used in a
		// function returning void; a failure there leaves just this call.
		std::function<void(FPath*)> walk = [&](FPath* folder) {
			FFileIterator* iterator = reader.createIterator(folder, false, false);
			ASSERT_NE(iterator, nullptr);
			while(FPath* item = iterator->next())
			{
				const std::string text = item->getText8();
				if(!item->isFolder())
				{
					walked.push_back(text + "=" + entryText(reader, text.c_str()));
					continue;
				}
				// Noted before the test for known folders: a path met twice then appears twice and
				// fails the comparison, while the test keeps the walk from going round without
				// end.
				walked.push_back(text + "/");
				if(std::find(folders.begin(), folders.end(), text) != folders.end())
					continue;
				folders.push_back(text);
				// The inner walk gets a copy of its own, so it does not depend on how long the
				// iterator keeps its item.
				IPtr<FPath> inner = owned(static_cast<FPath*>(item->clone()));
				walk(inner.get());
			}
			iterator->release();
		};
		FPath root(u"/", FPath::kFolder);
		walk(&root);
		std::sort(walked.begin(), walked.end());
		EXPECT_EQ(walked, c.walked);
	}
}

TEST_F(ResourceArchiveTest, ArchiveOverACallersStream)
{
	installEngine();
	ResourceBytes file = buildArchive(3, {{"p", std::string(64, 'p'), true}, {"q", "plain"}}, engineIdText());
	FMemoryStream* memory = new FMemoryStream;
	memory->writeRaw(file.data(), static_cast<int64>(file.size()));
	FResourceArchive archive(memory);
	// The test gives up its reference at once. The reads below work only because the archive holds
	// one of its own.
	memory->release();
	ASSERT_TRUE(archive.readDirectory());
	EXPECT_EQ(entryText(archive, "p"), std::string(64, 'p'));
	EXPECT_EQ(entryText(archive, "q"), "plain");
	// Closing must not use up the caller's stream. The second opening has to find the directory
	// again wherever the reads above left the position.
	ASSERT_TRUE(archive.close());
	EXPECT_TRUE(archive.readDirectory());
}

TEST_F(ResourceArchiveTest, SaveRewritesAndKeepsTheFileOnFailure)
{
	installEngine();
	writeResourceFile(temp / "s.vqa", buildArchive(3, {{"keep", std::string(100, 'k')}, {"gone", "xyz"}, {"raw", std::string(50, 'r')},
	                                         {"mixed", "0123456789", true}},
	                                        engineIdText()));
	// A foreign file already has a name with the "~" that marks the archive's temporary files.
	// save() has to get by without touching it.
	writeResourceFile(temp / "~s.vqa", "in the way");
	FResourceArchive archive(temp / "s.vqa");
	ASSERT_TRUE(archive.readDirectory());
	archive.findNode("gone")->setNodeFlags(FResourceEntry::kDeleted);
	// This entry has to stay raw although its 50 equal bytes would pack into 2.
	archive.findNode("raw")->setNodeFlags(FResourceEntry::kStoreUncompressed);
	ASSERT_TRUE(archive.save(0, nullptr));
	EXPECT_EQ(readResourceFile(temp / "~s.vqa"), ResourceBytes({'i', 'n', ' ', 't', 'h', 'e', ' ', 'w', 'a', 'y'}));
	// s.vqa and the foreign ~s.vqa, so the save has left no temporary file.
	EXPECT_EQ(std::distance(fs::directory_iterator(temp.path), fs::directory_iterator()), 2);

	Parsed parsed = parseArchive(readResourceFile(temp / "s.vqa"));
	ASSERT_EQ(parsed.count, 4);
	EXPECT_EQ(parsed.records[0].flags, 14); // compressible, so compressed
	EXPECT_EQ(parsed.records[0].offset, 25);
	EXPECT_EQ(parsed.records[1].name, "gone"); // deleted, still listed, without data
	EXPECT_EQ(parsed.records[1].stored, 0);
	EXPECT_EQ(parsed.records[2].flags, 10);
	// keep packs into one pair and gone has no data, so raw starts at 25 + 2 = 27.
	EXPECT_EQ(parsed.records[2].offset, 25 + parsed.records[0].stored);
	// Stored compressed before, but packing would not shrink it: raw now, without the flag.
	EXPECT_EQ(parsed.records[3].flags, 10);
	EXPECT_EQ(parsed.records[3].stored, 10);
	// Read through the archive object that did the save, so its nodes have to match the rewritten
	// file.
	EXPECT_EQ(entryText(archive, "mixed"), "0123456789");
	EXPECT_EQ(entryText(archive, "keep"), std::string(100, 'k'));
	EXPECT_EQ(entryText(archive, "raw"), std::string(50, 'r'));

	// A save that cannot read an entry fails, leaves the file as it was and the tree intact.
	ResourceBytes before = readResourceFile(temp / "s.vqa");
	FResourceEntry* raw = archive.findNode("raw");
	int64 offset = raw->getOffset();
	// One GiB, far beyond the end of this small file, so the entry cannot be copied.
	raw->setOffset(1 << 30);
	EXPECT_FALSE(archive.save(0, nullptr));
	EXPECT_EQ(readResourceFile(temp / "s.vqa"), before);
	EXPECT_EQ(archive.findNode("keep")->getOffset(), 25);
	raw->setOffset(offset);
	EXPECT_EQ(entryText(archive, "raw"), std::string(50, 'r'));
	EXPECT_EQ(std::distance(fs::directory_iterator(temp.path), fs::directory_iterator()), 2);
}

TEST_F(ResourceArchiveTest, ReplaceEntryDataMovesOnlyWhatFollows)
{
	const std::vector<Item> items = {{"a", "AAAA"}, {"d/", ""}, {"b", "BBBBBB"}, {"..", ""}, {"c", "CC"}};
	struct Case
	{
		std::string replacement;
		int64 delta;
	};
	// The data starts at 25 for a, 29 for b and 35 for c. Replacing the 6 bytes of b moves c by
	// the new length minus 6: it stays at 35 or goes to 70029, 30 or 29, and the file's size
	// changes by the same number.
	for(const Case& c : {Case{"bbbbbb", 0}, Case{std::string(70000, 'x'), 70000 - 6}, Case{"b", -5}, Case{"", -6}})
	{
		writeResourceFile(temp / "r.vqa", buildArchive(3, items));
		writeResourceFile(temp / "new.bin", c.replacement);
		ResourceBytes before = readResourceFile(temp / "r.vqa");
		Parsed old = parseArchive(before);
		ASSERT_TRUE(FResourceArchive::replaceEntryData(temp / "r.vqa", "/d/b", temp / "new.bin"));
		ResourceBytes after = readResourceFile(temp / "r.vqa");
		EXPECT_EQ(static_cast<int64>(after.size()), static_cast<int64>(before.size()) + c.delta);
		Parsed parsed = parseArchive(after);
		// Record 4 is c; the folder d, b and the closing ".." are records 1 to 3.
		EXPECT_EQ(parsed.records[4].offset, old.records[4].offset + c.delta);
		EXPECT_EQ(parsed.records[0].offset, 25);
		if(c.delta == 0)
		{
			EXPECT_EQ(std::string(after.begin() + 29, after.begin() + 35), "bbbbbb");
		}
		FResourceArchive reader(temp / "r.vqa");
		ASSERT_TRUE(reader.readDirectory());
		EXPECT_EQ(entryText(reader, "/a"), "AAAA");
		EXPECT_EQ(entryText(reader, "/d/b"), c.replacement);
		EXPECT_EQ(entryText(reader, "/c"), "CC");
	}

	// Refusals write nothing: a missing entry, a folder, a missing source, an overflowing offset.
	writeResourceFile(temp / "r.vqa", buildArchive(3, items));
	ResourceBytes original = readResourceFile(temp / "r.vqa");
	// new.bin exists, left empty by the last round, so the first two calls are refused for their
	// entry and not for their source.
	EXPECT_FALSE(FResourceArchive::replaceEntryData(temp / "r.vqa", "/nope", temp / "new.bin"));
	EXPECT_FALSE(FResourceArchive::replaceEntryData(temp / "r.vqa", "/d", temp / "new.bin"));
	EXPECT_FALSE(FResourceArchive::replaceEntryData(temp / "r.vqa", "/a", temp / "missing.bin"));
	EXPECT_EQ(readResourceFile(temp / "r.vqa"), original);

	ResourceBytes overflowing = buildArchive(3, {{"a", "AAAA"}, {"z", ""}});
	Parsed parsed = parseArchive(overflowing);
	// Start of z's record, after the 20 + 2 bytes of a's. The loop fills the offset field, 4 bytes
	// in, with 0x7FFFFFFFFFFFFFFF, the largest int64. Growing a from 4 to 8 bytes would have to
	// move z by 4 more, which no longer fits, although z itself is empty.
	size_t at = overflowing.size() - 48 - parsed.directorySize + 20 + 2;
	for(int i = 0; i < 8; i++)
		overflowing[at + 4 + i] = i == 7 ? 0x7F : 0xFF;
	writeResourceFile(temp / "o.vqa", overflowing);
	writeResourceFile(temp / "new.bin", "AAAAAAAA");
	EXPECT_FALSE(FResourceArchive::replaceEntryData(temp / "o.vqa", "/a", temp / "new.bin"));
	EXPECT_EQ(readResourceFile(temp / "o.vqa"), overflowing);

	// A damaged record pointing a terabyte past the file would put the trailer there.
	ResourceBytes far = buildArchive(3, {{"a", "AAAA"}, {"z", "zz"}});
	parsed = parseArchive(far);
	at = far.size() - 48 - parsed.directorySize + 20 + 2;
	// Byte 5 of a little-endian number counts in steps of 2^40, so the 1 adds one terabyte to z's
	// offset.
	far[at + 4 + 5] = 0x01;
	writeResourceFile(temp / "far.vqa", far);
	EXPECT_FALSE(FResourceArchive::replaceEntryData(temp / "far.vqa", "/a", temp / "new.bin"));
	EXPECT_EQ(readResourceFile(temp / "far.vqa"), far);
}

namespace {

// Writes past the limit fail as on a full disk; the signal such writes raise is ignored meanwhile.
struct FileSizeLimit
{
	// Lowers only the soft limit. The hard one stays as it was, so the destructor can raise the
	// soft limit again without special rights. The limit holds for every file the process writes,
	// so an object of this type should live no longer than the writes under test.
	explicit FileSizeLimit(rlim_t bytes)
	{
		getrlimit(RLIMIT_FSIZE, &saved);
		// Comes before the limit is set, because SIGXFSZ ends the process by default. Once it is
		// ignored, a write past the limit returns an error instead.
		previous = signal(SIGXFSZ, SIG_IGN);
		rlimit limit = saved;
		limit.rlim_cur = bytes;
		setrlimit(RLIMIT_FSIZE, &limit);
	}
	~FileSizeLimit()
	{
		// The limit goes first, so it is never in force with the old signal handling back in
		// place.
		setrlimit(RLIMIT_FSIZE, &saved);
		signal(SIGXFSZ, previous);
	}
	rlimit saved{};
	void (*previous)(int) = nullptr;
};

} // namespace

TEST_F(ResourceArchiveTest, FailedWritesAreReportedAndLoseNothing)
{
	// A Linux device on which every write fails for lack of space. writeHeader() has to report
	// that itself, not leave it to a later call.
	auto* full = new FResourceArchive(std::string("/dev/full"));
	EXPECT_FALSE(full->writeHeader(0, nullptr));
	full->release();

	// The data fits, the directory does not.
	fs::create_directories(temp / "src");
	writeResourceFile(temp / "src/a", std::string(100, 'a'));
	{
		// Header and data take 25 + 100 = 125 bytes and fit under 140. With 22 of directory and 48
		// of trailer the file would need 195.
		FileSizeLimit limit(140);
		auto* built = new FResourceArchive(temp / "built.vqa");
		EXPECT_FALSE(built->createFromFolder(temp / "src", 0, nullptr, nullptr));
		built->release();
	}

	const std::vector<Item> items = {{"a", std::string(100, 'a')}, {"b", std::string(100, 'b')}};
	writeResourceFile(temp / "w.vqa", buildArchive(3, items));
	ResourceBytes before = readResourceFile(temp / "w.vqa");
	writeResourceFile(temp / "new.bin", std::string(400, 'n'));
	{
		// w.vqa has 25 + 200 + 44 + 48 = 317 bytes. Rewritten without compression it needs as many
		// and ends 10 short of them, and the replacement of a needs 300 more.
		FileSizeLimit limit(before.size() - 10);
		FResourceArchive archive(temp / "w.vqa");
		ASSERT_TRUE(archive.readDirectory());
		archive.findNode("b")->setNodeFlags(FResourceEntry::kStoreUncompressed);
		EXPECT_FALSE(archive.save(0, nullptr));
		EXPECT_EQ(entryText(archive, "b"), std::string(100, 'b'));
		EXPECT_FALSE(FResourceArchive::replaceEntryData(temp / "w.vqa", "/a", temp / "new.bin"));
	}
	EXPECT_EQ(readResourceFile(temp / "w.vqa"), before);

	// A source that fails partway is not taken for one that ended.
	struct FailingSource : FMemoryStream
	{
		// Gives at most 3 bytes at the start and fails with -1 everywhere after it. A copy that
		// took every result below 1 for the end would report success with 3 of the 6 bytes.
		int64 readRaw(void* buffer, int64 size) override
		{
			return tell() > 0 ? -1 : FMemoryStream::readRaw(buffer, size < 3 ? size : 3);
		}
	};
	auto* source = new FailingSource;
	source->writeRaw("abcdef", 6);
	auto* target = new FMemoryStream;
	FResourceArchive copier(temp / "w.vqa");
	FResourceEntry entry(false);
	EXPECT_FALSE(copier.copyEntryData(source, target, &entry, nullptr));
	target->release();
	source->release();

	for(const fs::directory_entry& item : fs::directory_iterator(temp.path))
		EXPECT_NE(item.path().filename().string()[0], '~') << "temporary file left behind";
}

#include "core/ProgressHook.h"

namespace {

// Cancels as soon as the first entry is done.
class CancellingHook : public ProgressHook
{
public:
	// save() is cancelled from here, after an entry has been counted.
	void advance(int32 delta) override
	{
		advanced += delta;
		// There is a flag only while an operation has lent one to the hook, so it can be null.
		if(char8* flag = getAbortFlag())
			*flag = 1;
	}
	void setProgress(int32 progress) override
	{
		positions++;
		if(cancelOnPosition)
			if(char8* flag = getAbortFlag())
				*flag = 1;
	}
	int32 advanced = 0;
	int32 positions = 0;
	bool cancelOnPosition = false;
};

} // namespace

TEST_F(ResourceArchiveTest, CancelledWritesLeaveTheFileAlone)
{
	writeResourceFile(temp / "c.vqa", buildArchive(3, {{"one", "1111"}, {"two", "2222"}}));
	ResourceBytes before = readResourceFile(temp / "c.vqa");
	FResourceArchive archive(temp / "c.vqa");
	ASSERT_TRUE(archive.readDirectory());
	auto* hook = new CancellingHook;
	EXPECT_FALSE(archive.save(0, hook));
	// One entry was counted and the second no longer, so the flag is looked at between entries.
	// Afterwards save() has to take its flag back, or the hook would point at something that is
	// gone.
	EXPECT_EQ(hook->advanced, 1);
	EXPECT_EQ(hook->getAbortFlag(), nullptr);
	EXPECT_EQ(readResourceFile(temp / "c.vqa"), before);
	EXPECT_EQ(entryText(archive, "two"), "2222");
	EXPECT_EQ(std::distance(fs::directory_iterator(temp.path), fs::directory_iterator()), 1);

	// Building from a folder stops at the first cancelled copy.
	fs::create_directories(temp / "src");
	writeResourceFile(temp / "src/a", "aaaa");
	writeResourceFile(temp / "src/b", "bbbb");
	// From here on setProgress() cancels too, so the copy of a file can be stopped before the
	// entry is finished.
	hook->cancelOnPosition = true;
	auto* built = new FResourceArchive(temp / "built.vqa");
	EXPECT_FALSE(built->createFromFolder(temp / "src", 0, hook, nullptr));
	// A cancelled build keeps no entry in its tree, not even for files copied before the stop.
	EXPECT_EQ(built->getRoot()->countChildren(), 0);
	built->release();
	hook->release();
}

#include "files/FFileType.h"
#include "files/FNPath.h"
#include "files/FVfsHandler.h"

TEST_F(ResourceArchiveTest, FileTypeIsRegisteredOnce)
{
	// Called twice on purpose, since a second call must do no harm.
	FResourceArchive::registerType();
	FResourceArchive::registerType();
	FFileType* type = FFileType::findByExtension(u"vqa");
	ASSERT_NE(type, nullptr);
	ResourceBytes file = buildArchive(3, {});
	FMemoryStream* stream = new FMemoryStream;
	stream->writeRaw(file.data(), static_cast<int64>(file.size()));
	// Writing left the position at the end. The stream was given no file name, so the type has to
	// be found from the bytes at its start.
	stream->rewind();
	EXPECT_EQ(FFileType::findByRodarid(stream), type);
	stream->release();

	// The virtual file system opens resource archives through the handler of the type.
	FVfsHandler* handler = FVfsHandler::findHandler(*type);
	ASSERT_NE(handler, nullptr);
	writeResourceFile(temp / "h.vqa", buildArchive(3, {{"a.txt", "hi"}}));
	writeResourceFile(temp / "bad.vqa", "not an archive");
	FNPath good(temp / "h.vqa", FPath::kFile);
	FNPath bad(temp / "bad.vqa", FPath::kFile);
	FFileSystem* opened = handler->open(&good);
	ASSERT_NE(opened, nullptr);
	FPath entry(u"/a.txt", FPath::kFile);
	EXPECT_TRUE(opened->fileExists(&entry));
	opened->release();
	// A file that is no archive gives no file system at all, not an empty one.
	EXPECT_EQ(handler->open(&bad), nullptr);
}

#include "components/FComponentRegistry.h"
#include "files/FCompressionEngine.h"

namespace {

// The same run-length form as an engine of the stream layer, as the component registry offers
// engines.
class StreamRunLengthEngine : public FCompressionEngine
{
public:
	static constexpr FUID kId{0x5A5A0001, 0x00000002, 0x00000003, 0x00000004};

	// Packs each write() by itself and passes the pairs straight on, so finish() and flush() have
	// nothing left to do. A run split between two writes becomes two pairs, which unpack to the
	// same bytes. init() has to come first, as target is null until then.
	class Compressor : public ICompressor
	{
	public:
		bool init(IBStream* stream, float) override
		{
			target = stream;
			return true;
		}
		bool write(const void* data, int64 size) override
		{
			std::vector<uint8> packed;
			RunLengthEngine().compress(static_cast<const uint8*>(data), size, 0.5f, packed);
			int32 written = 0;
			// A short write counts as failed too; the pairs missing from the stream would
			// otherwise go unnoticed.
			return target->write(packed.data(), int32(packed.size()), &written) == ResultOk &&
			       written == int32(packed.size());
		}
		void finish() override {}
		void flush() override {}
		IBStream* target = nullptr;
	};
	// Unpacks on demand. left and value hold the rest of a run that did not fit into the caller's
	// buffer: of a run of 255 a read of 128 takes the first part, and the next read begins with
	// the 127 that remain.
	class Decompressor : public IDecompressor
	{
	public:
		bool init(IBStream* stream) override
		{
			source = stream;
			return true;
		}
		int32 read(void* buffer, int64 size) override
		{
			auto* out = static_cast<uint8*>(buffer);
			int32 produced = 0;
			while(produced < size)
			{
				// A pair with a count of 0 leaves left at 0, so the loop simply goes on to the
				// next pair.
				if(left == 0)
				{
					uint8 pair[2];
					int32 count = 0;
					// Running out of pairs ends the loop with what was produced so far, 0 once
					// nothing is left. Whether that is too little is for the caller to judge from
					// the declared size.
					if(source->read(pair, 2, &count) != ResultOk || count != 2)
						break;
					left = pair[0];
					value = pair[1];
				}
				out[produced++] = value;
				left--;
			}
			return produced;
		}
		void close() override {}
		// Only forward reading is offered, so going back to the start of an entry means unpacking
		// it anew.
		bool canSeek() override { return false; }
		int64 seek(int64, int32) override { return -1; }
		IBStream* source = nullptr;
		int32 left = 0;
		uint8 value = 0;
	};

	ICompressor* createCompressor() override { return new Compressor; }
	IDecompressor* createDecompressor() override { return new Decompressor; }
	void getClassID(FUID& cid) override { cid = kId; }
	int32 getFlags() override { return 0; }
};

FUnknown* makeStreamEngine(FUnknown*, FComponentDescription*)
{
	return static_cast<IDependent*>(new StreamRunLengthEngine);
}

} // namespace

TEST_F(ResourceArchiveTest, EnginesOfTheComponentRegistryCompressAndDecompress)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	registry->registerCompiledIn("Compression Engine", "Test Run Length", 0, makeStreamEngine, StreamRunLengthEngine::kId);
	ResourceCompression::setLookup(nullptr);
	fs::create_directories(temp / "src");
	writeResourceFile(temp / "src/packed.txt", std::string(3000, 'z'));
	auto* archive = new FResourceArchive(temp / "reg.vqa");
	ASSERT_TRUE(archive->createFromFolder(temp / "src", FResourceArchive::kCompress, nullptr, &StreamRunLengthEngine::kId));
	archive->release();
	Parsed parsed = parseArchive(readResourceFile(temp / "reg.vqa"));
	ASSERT_EQ(parsed.count, 1);
	EXPECT_EQ(parsed.records[0].flags, 14);
	// 3000 equal bytes make eleven runs of 255, together 2805, and one of 195: twelve pairs.
	EXPECT_EQ(parsed.records[0].stored, 2 * 12);

	FResourceArchive reader(temp / "reg.vqa");
	ASSERT_TRUE(reader.readDirectory());
	EXPECT_EQ(entryText(reader, "/packed.txt"), std::string(3000, 'z'));
	reader.close();
	registry->removeComponent(StreamRunLengthEngine::kId);
	// The engine is looked up again on each opening, so an archive that opened before fails once
	// the engine is gone.
	EXPECT_FALSE(reader.readDirectory());
}

#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "files/FCompressionStream.h"

namespace {

struct RecordingDialog : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		return {};
	}
	std::vector<std::u16string> messages;
};

} // namespace

TEST_F(ResourceArchiveTest, AMissingEngineAlertsOnlyWhenAlertsAreOn)
{
	// The archive names the run-length engine, which the fixture has removed. Opening fails for
	// the name alone, as the one entry is not compressed.
	writeResourceFile(temp / "e.vqa", buildArchive(3, {{"a", "hi"}}, engineIdText()));
	Core::IAppContext* root = Core::createAppContext();
	RecordingDialog dialog;
	// A borrowed record points to the dialog on this function's stack without owning it, so it has
	// to leave the registry before the function returns.
	root->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&dialog));
	Alert::getDialog(true);
	bool before = FCompressionStream::getCompressionAlerts();
	for(bool alerts : {false, true})
	{
		FCompressionStream::setCompressionAlerts(alerts);
		FResourceArchive reader(temp / "e.vqa");
		EXPECT_FALSE(reader.readDirectory());
	}
	FCompressionStream::setCompressionAlerts(before);
	// Two openings failed but only the one with alerts on may have sent a message.
	ASSERT_EQ(dialog.messages.size(), 1u);
	EXPECT_EQ(dialog.messages[0], u"Resource File Error: Compression not supported!");
	root->registry().remove("Alert::IDialog");
	Core::createAppContext();
	Alert::getDialog(true);
}

TEST_F(ResourceArchiveTest, BuildingIntoItsOwnFolderLeavesItselfOut)
{
	// Without that the archive would be added to itself while it grows, until the disk is full;
	// the limit stops such a run early.
	writeResourceFile(temp / "a.txt", "aaaa");
	writeResourceFile(temp / "~self.1.vqa", "a temporary of this archive");
	writeResourceFile(temp / "~other.1.vqa", "someone else's file");
	// 1 MiB is ample for the few bytes archived here.
	FileSizeLimit limit(1 << 20);
	auto* archive = new FResourceArchive(temp / "self.vqa");
	ASSERT_TRUE(archive->createFromFolder(temp.path, 0, nullptr, nullptr));
	archive->release();
	Parsed parsed = parseArchive(readResourceFile(temp / "self.vqa"));
	std::vector<std::string> names;
	for(const Record& record : parsed.records)
		names.push_back(record.name);
	std::sort(names.begin(), names.end());
	// self.vqa and its temporary ~self.1.vqa are left out. ~other.1.vqa stays in: the "~" alone
	// does not exclude a file, the name after it has to be this archive's.
	EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "~other.1.vqa"}));
}

namespace {

// Sets the declared uncompressed size of the directory's record at the index (version 3).
void declareSize(ResourceBytes& file, int32 index, int64 size)
{
	Parsed parsed = parseArchive(file);
	// The directory lies directly before the trailer.
	size_t at = file.size() - parsed.trailerSize - parsed.directorySize;
	for(int32 i = 0; i < index; i++)
	{
		// A compressed record, bit 4, has 8 more bytes for its uncompressed size ahead of the
		// name. That of "e" takes 20 + 8 + 2 = 30.
		at += 20 + ((parsed.records[i].flags & 4) ? 8 : 0);
		at += parsed.records[i].name.size() + 1;
	}
	// Writes the size low byte first. The record at the index has to be a compressed one; in a
	// plain record these bytes are the name and what follows it.
	for(int i = 0; i < 8; i++)
		file[at + 20 + i] = static_cast<uint8>(static_cast<uint64>(size) >> (8 * i));
}

// The entry's bytes and whether a read failed on the way.
std::pair<std::string, bool> readEntry(FStream* stream)
{
	std::string text;
	char buffer[128];
	int64 n;
	// The buffer is smaller than the entries read with it, so their data arrives over several
	// reads. 0 ends an entry and a negative result is a failure, whatever was read before it.
	while((n = stream->readRaw(buffer, sizeof buffer)) > 0)
		text.append(buffer, static_cast<size_t>(n));
	return {text, n < 0};
}

} // namespace

TEST_F(ResourceArchiveTest, CompressedEntriesAreReadPieceByPieceUpToTheirDeclaredSize)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	registry->registerCompiledIn("Compression Engine", "Test Run Length", 0, makeStreamEngine, StreamRunLengthEngine::kId);
	char8 id[33];
	StreamRunLengthEngine::kId.toString(id);
	struct Case
	{
		int64 declared;
		std::string text;
		bool failed;
	} cases[] = {
	    {1000, std::string(1000, 'w'), false},
	    // Data that inflates past its declared size is cut at that size.
	    {600, std::string(600, 'w'), false},
	    // Data that ends before it is no shorter entry but a failed read.
	    {1500, std::string(1000, 'w'), true},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.declared);
		ResourceBytes file = buildArchive(3, {{"e", std::string(1000, 'w'), true}, {"p", "plain"}}, id);
		// The stored pairs always unpack to 1000 bytes. Only the number in the directory changes,
		// so the three cases are equal, too small and too large.
		declareSize(file, 0, c.declared);
		writeResourceFile(temp / "s.vqa", file);
		FResourceArchive onPath(temp / "s.vqa");
		ASSERT_TRUE(onPath.readDirectory());
		auto* callerStream = new FMemoryStream;
		callerStream->writeRaw(file.data(), static_cast<int64>(file.size()));
		FResourceArchive overStream(callerStream);
		callerStream->release();
		ASSERT_TRUE(overStream.readDirectory());
		// Every case runs on a file the archive opened itself and on a stream the caller supplied.
		for(FResourceArchive* archive : {&onPath, &overStream})
		{
			FStream* stream = archive->openRead("/e");
			ASSERT_NE(stream, nullptr);
			EXPECT_EQ(archive->getStreamSize(stream), c.declared);
			auto [text, failed] = readEntry(stream);
			EXPECT_EQ(failed, c.failed);
			// After a failure the text is left unchecked, since how much arrives before the error
			// is not laid down.
			if(!c.failed)
				EXPECT_EQ(text, c.text);
			// Read again from the start.
			stream->rewind();
			// Rewinding has to work after a clean end and after a failed read, although the
			// decompressor cannot seek.
			EXPECT_EQ(readEntry(stream).first.substr(0, 10), std::string(10, 'w'));
			stream->release();
			// Unpacking /e must not upset the place from which a plain entry is read afterwards.
			EXPECT_EQ(entryText(*archive, "/p"), "plain");
		}
	}
	registry->removeComponent(StreamRunLengthEngine::kId);
}

TEST_F(ResourceArchiveTest, TheArchiveFileStreamKeepsItsPlaceAndTellsWhatCannotBeOpened)
{
	std::string path = temp / "stream.bin";
	ArchiveFileStream* file =
	    ArchiveFileStream::open(path, ArchiveFileStream::kRead | ArchiveFileStream::kWrite | ArchiveFileStream::kCreate);
	ASSERT_NE(file, nullptr);
	EXPECT_EQ(file->writeRaw("0123456789", 10), 10);
	EXPECT_EQ(file->tell(), 10);
	// Seeking returns the new position: 10 - 4 = 6. Four bytes remain from there, so the read of 8
	// gives 4.
	EXPECT_EQ(file->seek(-4, IBStream::kSeekEnd), 6);
	char bytes[8] = {};
	EXPECT_EQ(file->readRaw(bytes, 8), 4);
	EXPECT_EQ(std::string(bytes, 4), "6789");
	EXPECT_EQ(file->readRaw(bytes, 8), 0) << "at the end";
	// A place before the start leaves the position where it was.
	EXPECT_EQ(file->seek(-11, IBStream::kSeekCur), 10);
	EXPECT_EQ(file->seek(2, IBStream::kSeekSet), 2);
	EXPECT_EQ(file->writeRaw("ab", 2), 2);
	// The write ended at 4, so reading and writing share one position: 4 - 3 = 1.
	EXPECT_EQ(file->seek(-3, IBStream::kSeekCur), 1);
	EXPECT_EQ(file->readRaw(bytes, 4), 4);
	EXPECT_EQ(std::string(bytes, 4), "1ab4");
	// Past the end a write leaves a gap of zero bytes.
	EXPECT_EQ(file->seek(12, IBStream::kSeekSet), 12);
	EXPECT_EQ(file->writeRaw("z", 1), 1);
	EXPECT_EQ(file->getSize(), 13);
	file->closeHandle();
	// Once the handle is closed the object still answers until release(): tell() and seek() give
	// -1 and a read gives nothing.
	EXPECT_EQ(file->tell(), -1);
	EXPECT_EQ(file->seek(0, IBStream::kSeekSet), -1);
	EXPECT_EQ(file->readRaw(bytes, 1), 0);
	file->release();
	EXPECT_EQ(readResourceFile(path), ResourceBytes({'0', '1', 'a', 'b', '4', '5', '6', '7', '8', '9', 0, 0, 'z'}));

	// Neither a pipe nor a folder is opened, and a pipe without a writer is not waited for.
	std::string pipe = temp / "pipe.bin";
	// Opening a pipe for reading normally waits until someone opens it for writing, which would
	// hang the test here. kNoBlock prevents that.
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0666), 0);
	for(const std::string& other : {pipe, temp.path})
	{
		bool notRegular = false;
		EXPECT_EQ(ArchiveFileStream::open(other, ArchiveFileStream::kRead | ArchiveFileStream::kNoBlock, &notRegular),
		          nullptr);
		EXPECT_TRUE(notRegular) << other;
	}
	// A file taken at its size when opened: what is written behind that end later is not there.
	writeResourceFile(temp / "growing.bin", "0123456789");
	ArchiveFileStream* fixed = ArchiveFileStream::open(temp / "growing.bin", ArchiveFileStream::kRead | ArchiveFileStream::kSizeAtOpen);
	ArchiveFileStream* current = ArchiveFileStream::open(temp / "growing.bin", ArchiveFileStream::kRead);
	ASSERT_TRUE(fixed && current);
	// Rewrites the same file in place, so both open streams refer to the longer content.
	writeResourceFile(temp / "growing.bin", "0123456789abcde");
	EXPECT_EQ(fixed->getSize(), 10);
	// Counted from the size kept at opening: 10 - 2 = 8, not 15 - 2. The read then stops at 10 as
	// well.
	EXPECT_EQ(fixed->seek(-2, IBStream::kSeekEnd), 8);
	EXPECT_EQ(fixed->readRaw(bytes, 8), 2);
	EXPECT_EQ(fixed->readRaw(bytes, 8), 0);
	EXPECT_EQ(current->getSize(), 15);
	fixed->release();
	current->release();

	// Starts as true, so the check below also shows that open() clears it.
	bool notRegular = true;
	EXPECT_EQ(ArchiveFileStream::open(temp / "missing.bin", ArchiveFileStream::kRead, &notRegular), nullptr);
	EXPECT_FALSE(notRegular) << "a missing file is not told apart as a special one";
}
