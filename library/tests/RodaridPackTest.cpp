#include "archive/ArchiveFileStream.h"
#include "archive/FAttributes.h"
#include "components/FComponentRegistry.h"
#include "components/FEncryptionKey.h"
#include "core/ProgressHook.h"
#include "files/FFileType.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "files/FVFileSystem.h"
#include "files/tests/DeepPaths.h"
#include "library/ArchiveXMLPathFilter.h"
#include "library/ContainerTextEntries.h"
#include "library/IMetadataBuilder.h"
#include "library/RodaridPack.h"
#include "library/RodaridPackIterator.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <filesystem>
#include <limits.h>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::LibraryFixtures;
using QuMedia::ArchiveInfo;
using QuMedia::RodaridPack;

namespace {

// How many of the process's descriptors are open on the file.
int32 descriptorsOn(const std::string& path)
{
	char wanted[PATH_MAX];
	// The links under /proc/self/fd hold resolved absolute paths, so the wanted path must be
	// resolved the same way before comparing. A file that does not exist gives -1, which no
	// expected count equals.
	if(!realpath(path.c_str(), wanted))
		return -1;
	int32 count = 0;
	for(const auto& item : std::filesystem::directory_iterator("/proc/self/fd"))
	{
		char target[PATH_MAX];
		// readlink writes no terminator, so one byte of the buffer is kept back for the zero set
		// below.
		ssize_t length = readlink(item.path().c_str(), target, sizeof target - 1);
		if(length > 0)
		{
			target[length] = 0;
			// Counts descriptors, not files: two handles open on the same path give 2.
			count += std::string(target) == wanted ? 1 : 0;
		}
	}
	return count;
}

// Changes the long name only. The short name stays what sampleInfo(7) gives, and the metadata
// builder test relies on that.
ArchiveInfo namedInfo(const char* longName, const char* layoutVersion = "4")
{
	ArchiveInfo info = sampleInfo(7, layoutVersion);
	info.set(ArchiveInfo::kLongName, String(longName));
	return info;
}

// An engine that packs nothing and records the keys it is handed, as hex texts.
class RecordingKeyEngine : public FCompressionEngine
{
public:
	static constexpr FUID kId{0x4B455945, 0x4E47494E, 0x45000000, 0x00000001};
	// The registry's factory creates the engines, so a test never holds one. The list is therefore
	// shared by all instances and must be cleared before each step that is to be measured.
	static std::vector<std::string>& calls()
	{
		static std::vector<std::string> recorded;
		return recorded;
	}
	ICompressor* createCompressor() override { return nullptr; }
	IDecompressor* createDecompressor() override { return nullptr; }
	void getClassID(FUID& cid) override { cid = kId; }
	int32 getFlags() override { return 0; }
	void setSelectionKey(const FEncryptionKey* key) override { record("selection", key); }
	void setArchiveKey(const FEncryptionKey* key) override { record("archive", key); }

private:
	// One text per call, such as "archive:000102..." in the digits toHex writes, or
	// "selection:none" for a null key. A null key is thus told apart from no call at all.
	static void record(const char* kind, const FEncryptionKey* key)
	{
		String hex;
		if(key)
			key->toHex(hex);
		calls().push_back(std::string(kind) + ":" + (key ? utf8Text(hex) : "none"));
	}
};

// Receives the texts of a progress and remembers the highest position.
class RecordingHook : public ProgressHook
{
public:
	void setInfoText(const char16* text) override { texts.push_back(utf8Text(String(text))); }
	void setProgress(int32 progress) override { position = progress; }
	int32 getProgress() override { return position; }

	std::vector<std::string> texts;
	int32 position = 0;
};

// The test framework makes a new fixture object for each test, so every test starts with its own
// ScratchRoot.
class RodaridPackTest : public ::testing::Test
{
protected:
	std::string write(const std::string& name, const ContainerFixture& fixture)
	{
		std::string path = root / name;
		// An EXPECT, since an ASSERT returns without a value and cannot stand in a function that
		// returns the path. A failed write is reported here and the test goes on.
		EXPECT_TRUE(writeContainer(path, fixture)) << name;
		return path;
	}

	ScratchRoot root;
};

} // namespace

TEST_F(RodaridPackTest, OpensWithTheInformationEntryItPrefers)
{
	struct Case
	{
		const char* name;
		InfoEntries entries;
		// Not a document but a switch: "Old", "large" or "bad" selects which second information
		// entry the loop adds, and an empty text adds none.
		std::string extraInfoXml;
		bool opens;
		const char* longName;
	} cases[] = {
	    {"info.kpxsound", InfoEntries::kInfoXml, "", true, "New"},
	    {"old.kpxsound", InfoEntries::kArchiveXml, "", true, "New"},
	    {"none.kpxsound", InfoEntries::kNone, "", false, ""},
	    // Both: archive_info.xml holds "New", archive.xml an older record.
	    {"both.kpxsound", InfoEntries::kInfoXml, "Old", true, "New"},
	    // Above 1 MiB the preferred entry counts as absent.
	    {"large.kpxsound", InfoEntries::kArchiveXml, "large", true, "New"},
	    {"bad.kpxsound", InfoEntries::kNone, "bad", false, ""},
	};
	for(const Case& c : cases)
	{
		ContainerFixture fixture;
		fixture.info = namedInfo("New");
		fixture.infoEntries = c.entries;
		if(c.extraInfoXml == "Old")
		{
			ArchiveInfo old = namedInfo("Old");
			// The fixture itself writes archive_info.xml with "New", so the older record goes
			// under the other name and both entries are present.
			fixture.add(".quillmark/archive.xml", infoDocument(old));
		}
		else if(c.extraInfoXml == "large")
		{
			ArchiveInfo padded = namedInfo("Padded");
			// 1,100,000 characters of comment alone pass 1 MiB, which is 1,048,576 bytes. The
			// entry is well formed, so its size is the one reason to fall back to archive.xml.
			padded.set(ArchiveInfo::kComment, String(std::string(1100000, 'c').c_str()));
			fixture.add(".quillmark/archive_info.xml", infoDocument(padded));
		}
		else if(c.extraInfoXml == "bad")
			fixture.add(".quillmark/archive_info.xml", "<?xml version=\"1.0\"?><ArchiveInfo><string name=");
		auto* pack = new RodaridPack(write(c.name, fixture));
		EXPECT_EQ(pack->open(), c.opens) << c.name;
		EXPECT_EQ(pack->isOpen(), c.opens) << c.name;
		// Checked after a failed open too: the information must then be empty, not half read.
		EXPECT_EQ(utf8Text(pack->getInfo().get(ArchiveInfo::kLongName)), c.longName) << c.name;
		pack->release();
	}
}

TEST_F(RodaridPackTest, WritesTheInformationEntryByLayoutVersionAndStoresItRaw)
{
	struct Case
	{
		// The last case is two digits long on purpose: compared as text, "12" sorts before "4" and
		// would choose archive.xml. The test holds the choice to the number.
		const char* layoutVersion;
		const char* entry;
		const char* typeName;
	} cases[] = {{"1", "archive.xml", "tonecase"},
	             {"2", "archive.xml", "kpxsound"},
	             {"3", "archive.xml", "kpxsound"},
	             {"4", "archive_info.xml", "kpxsound"},
	             {"12", "archive_info.xml", "kpxsound"}};
	for(const Case& c : cases)
	{
		std::string path = root / (std::string("v") + c.layoutVersion + ".kpxsound");
		auto* pack = new RodaridPack(path);
		// The header names an engine, so the entry could have been packed; that it is raw below is
		// the pack's choice for this entry.
		ASSERT_TRUE(pack->writeHeader(FResourceArchive::kUseEngine, &ZLib::ZLibEngine::kClassID));
		ArchiveInfo info = namedInfo("Written", c.layoutVersion);
		ASSERT_TRUE(pack->setArchiveInfo(&info));
		EXPECT_STREQ(pack->getArchiveTypeName(), c.typeName);
		// Nothing here asks for the information entry by itself: the trailer call writes it from
		// the information set before, so setArchiveInfo has to come first.
		ASSERT_TRUE(pack->writeTrailer()) << c.layoutVersion;
		pack->release();

		std::string bytes = readBytes(path);
		ResourceArchiveBytes::Parsed parsed =
		    ResourceArchiveBytes::parseArchive(ResourceArchiveBytes::Bytes(bytes.begin(), bytes.end()));
		ASSERT_EQ(parsed.records.size(), 3u) << "the folder, the entry and the folder's end";
		EXPECT_EQ(parsed.records[0].name, ".quillmark");
		EXPECT_EQ(parsed.records[1].name, c.entry);
		// Bit 4 in a record's flags marks packed data; it is clear for an entry stored as it is.
		EXPECT_EQ(parsed.records[1].flags & 4, 0) << "stored raw";
		// Offset and stored size come from the parsed directory, so this cuts the entry's bytes
		// straight out of the file without going through a pack.
		std::string stored = bytes.substr(static_cast<size_t>(parsed.records[1].offset),
		                                  static_cast<size_t>(parsed.records[1].stored));
		EXPECT_EQ(stored, infoDocument(info));

		auto* reader = new RodaridPack(path);
		EXPECT_TRUE(reader->open()) << c.layoutVersion;
		EXPECT_TRUE(reader->isEqual(&info));
		EXPECT_EQ(reader->compareVersion(&info), 0);
		reader->release();
	}
}

TEST_F(RodaridPackTest, AnOpenPackHoldsNoFileAndReadsEachEntryThroughItsOwn)
{
	const std::string text = sampleText(70000);
	ContainerFixture fixture;
	fixture.add("a.txt", "plain").add("packed.txt", text, true);
	std::string path = write("fd.kpxsound", fixture);
	auto* pack = new RodaridPack(path);
	// Constructing the pack must not touch the file; the counts that follow rise only while an
	// entry stream is alive.
	ASSERT_EQ(descriptorsOn(path), 0);
	ASSERT_TRUE(pack->open());
	EXPECT_TRUE(pack->isOpen());
	EXPECT_EQ(descriptorsOn(path), 0);
	FStream* entry = pack->openRead("/a.txt");
	ASSERT_NE(entry, nullptr);
	EXPECT_EQ(descriptorsOn(path), 1);
	// The entry stream owns its handle, so releasing the stream is what brings the count back to
	// 0. A stream left unreleased would keep the file open.
	entry->release();
	EXPECT_EQ(descriptorsOn(path), 0);
	EXPECT_EQ(entryText(*pack, "/a.txt"), "plain");
	EXPECT_TRUE(entryText(*pack, "/packed.txt") == text);
	EXPECT_EQ(descriptorsOn(path), 0);
	EXPECT_TRUE(pack->close());
	EXPECT_FALSE(pack->isOpen());
	pack->release();

	// Over a caller's stream the pack opens as well and keeps the stream.
	std::string bytes = readBytes(path);
	auto* memory = new FMemoryStream;
	// The stream is handed over just as the writing left it, with no seek back to the start.
	memory->writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
	auto* overStream = new RodaridPack(static_cast<FStream*>(memory));
	// The test gives up its own reference here; the pack's reference keeps the stream alive for
	// the reads below.
	memory->release();
	ASSERT_TRUE(overStream->open());
	EXPECT_EQ(entryText(*overStream, "/a.txt"), "plain");
	EXPECT_EQ(overStream->clone(), nullptr) << "a second pack would share the caller's stream";
	overStream->release();
}

TEST_F(RodaridPackTest, ALentFileServesEveryReadAndStaysTheLenders)
{
	const std::string text = sampleText(70000);
	ContainerFixture fixture;
	fixture.textEntry("kpxsoundlocation.txt", "Content\n").add("packed.txt", text, true);
	std::string path = write("lent.kpxsound", fixture);
	ArchiveFileStream* file = ArchiveFileStream::open(path, ArchiveFileStream::kRead);
	ASSERT_NE(file, nullptr);
	auto* pack = new RodaridPack(path);
	// Lent before open, so that the opening's reads use this handle as well; otherwise the count
	// of 1 below would say nothing about them.
	pack->lendFile(file);
	ASSERT_TRUE(pack->open());
	EXPECT_EQ(utf8Text(pack->getInfo().getGUIDText()), utf8Text(fixture.info.getGUIDText()));
	// Every read, the opening's included, goes through the one handle, which stays open.
	EXPECT_EQ(descriptorsOn(path), 1);
	String word;
	EXPECT_TRUE(WQD::readLocationText(pack, word));
	// The entry holds "Content" and a line end; readLocationText returns the word without it,
	// while entryText further down still shows the stored bytes.
	EXPECT_EQ(utf8Text(word), "Content");
	EXPECT_TRUE(entryText(*pack, "/packed.txt") == text);
	EXPECT_EQ(descriptorsOn(path), 1);
	// Ends the loan before the lender closes the handle. After this the pack must no longer use
	// the file.
	pack->lendFile(nullptr);
	char header[9] = {};
	// A seek and a read that both succeed show that the handle is still live. The nine bytes read
	// are the mark at the start of the file.
	EXPECT_EQ(file->seek(0, IBStream::kSeekSet), 0);
	EXPECT_EQ(file->readRaw(header, 9), 9) << "the pack left the lender's handle open";
	EXPECT_EQ(std::string(header, 9), "Quillmark");
	file->closeHandle();
	file->release();
	EXPECT_EQ(descriptorsOn(path), 0);
	// After the loan the pack reads through handles of its own again.
	EXPECT_EQ(entryText(*pack, "/.quillmark/kpxsoundlocation.txt"), "Content\n");
	EXPECT_EQ(descriptorsOn(path), 0);
	pack->release();
}

TEST_F(RodaridPackTest, ListsHiddenEntriesOnlyWhenAsked)
{
	ContainerFixture fixture;
	fixture.add("a.txt", "a").add(".hidden", "h").add("folder/b.txt", "b");
	auto* pack = new RodaridPack(write("list.kpxsound", fixture));
	ASSERT_TRUE(pack->open());
	FPath rootFolder(u"/", FPath::kFolder);
	FFileIterator* iterator = pack->createIterator(&rootFolder, false, false);
	ASSERT_NE(iterator, nullptr);
	auto names = [](FFileIterator* it) {
		std::vector<std::string> found;
		// Resetting first lets the same iterator be listed more than once, as the checks below do
		// before and after the setting changes.
		it->reset();
		while(FPath* item = it->next())
			found.push_back(utf8Text(item->getName()));
		return found;
	};
	// Only the folder's own level is listed: "folder" appears, its b.txt does not. The .quillmark
	// folder that the fixture writes counts as hidden by its leading dot, like .hidden.
	EXPECT_EQ(names(iterator), (std::vector<std::string>{"a.txt", "folder"}));
	QuMedia::IConfigureInvisible* configure = nullptr;
	// The setting is reached through a second interface of the iterator. The query hands out a
	// reference, which configure->release() gives back.
	ASSERT_EQ(iterator->queryInterface(QuMedia::IConfigureInvisible::iid, reinterpret_cast<void**>(&configure)),
	          ResultOk);
	EXPECT_FALSE(configure->getShowInvisible());
	configure->setShowInvisible(true);
	// Cloned after the setting was switched on, so a copy that fell back to the default would list
	// two names instead of four.
	auto* copy = static_cast<FFileIterator*>(iterator->clone());
	EXPECT_EQ(names(iterator), (std::vector<std::string>{".quillmark", "a.txt", ".hidden", "folder"}));
	EXPECT_EQ(names(copy), names(iterator)) << "a copy keeps the setting";
	configure->release();
	copy->release();
	iterator->release();
	FPath missing(u"/nothing", FPath::kFolder);
	// A folder that is not in the container gives no iterator rather than an empty one, so callers
	// have to check for null.
	EXPECT_EQ(pack->createIterator(&missing, false, false), nullptr);
	pack->release();
}

TEST(ArchiveXMLPathFilterTest, RefusesToolFilesAnywhereInThePath)
{
	// Stands behind the tested filter. A path is accepted only if both agree: /src/refused.wav
	// breaks none of the outer rules and is turned down by this one alone.
	struct RefusingInner : IResourceArchivePathFilter
	{
		bool accept(const std::string& path) override { return path.find("refused") == std::string::npos; }
		void willWriteEntry(FResourceArchive*, FResourceEntry*) override { written++; }
		void entryNotReadable(FResourceArchive*, FResourceEntry*, int32& flags) override { flags = 0; }
		int32 written = 0;
	} inner;
	QuMedia::ArchiveXMLPathFilter filter(&inner);
	// "CVS" is matched by case and anywhere in a name, so myCVSfiles is refused and cvs passes.
	// The .quillmark folder is not refused as a whole: the two information documents stay out,
	// permissions.txt goes in.
	struct Case
	{
		const char* path;
		bool accepted;
	} cases[] = {
	    {"/src/Piano/a.wav", true},     {"/src/.svn/entries", false},         {"/src/CVS/Root", false},
	    {"/src/myCVSfiles/a.wav", false}, {"/src/cvs/a.wav", true},           {"/src/.DS_Store", false},
	    {"/src/a.ignore", false},       {"/src/._a.wav", false},              {"/src/Thumbs.db", false},
	    {"/src/.quillmark/archive.xml", false}, {"/src/.quillmark/archive_info.xml", false},
	    {"/src/.quillmark/permissions.txt", true}, {"/src/refused.wav", false}, {"", false},
	};
	// Accepted paths are collected in the order they were asked for; refused ones must leave no
	// trace in the list.
	std::vector<std::string> expected;
	for(const Case& c : cases)
	{
		EXPECT_EQ(filter.accept(c.path), c.accepted) << c.path;
		if(c.accepted)
			expected.push_back(c.path);
	}
	EXPECT_EQ(filter.getAcceptedItems(), expected);
	filter.willWriteEntry(nullptr, nullptr);
	// Starts at 1 so that the inner filter's 0 shows the call was passed on and its answer came
	// back through the reference.
	int32 flags = 1;
	filter.entryNotReadable(nullptr, nullptr, flags);
	EXPECT_EQ(inner.written, 1);
	EXPECT_EQ(flags, 0);
}

TEST_F(RodaridPackTest, HandsTheEngineOnlyAWholeSixteenByteKey)
{
	FComponentRegistry* registry = FComponentRegistry::instance();
	registry->registerCompiledIn(
	    CompressionEngines::kCategory, "Recording Key Engine", FComponentDescription::kManyInstances,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IDependent*>(new RecordingKeyEngine); },
	    RecordingKeyEngine::kId);
	// Keys are hex texts, two digits a byte: 32 digits give the 16 bytes that are handed on. 30 or
	// 34 digits, or none, lead to no call at all, not to a call with a null key.
	struct Case
	{
		const char* keyText;
		std::vector<std::string> calls;
	} cases[] = {
	    {"000102030405060708090A0B0C0D0E0F", {"archive:000102030405060708090a0b0c0d0e0f"}},
	    {"000102030405060708090A0B0C0D0E", {}}, // 15 bytes
	    {"", {}},
	    {"000102030405060708090A0B0C0D0E0F10", {}}, // 17 bytes
	};
	for(const Case& c : cases)
	{
		ContainerFixture fixture;
		fixture.engineId = RecordingKeyEngine::kId;
		fixture.info.set(ArchiveInfo::kEncryptionKey, String(c.keyText));
		std::string path = write("key.kpxsound", fixture);
		// Cleared after the container is written, so that the list holds only what opening this
		// pack causes.
		RecordingKeyEngine::calls().clear();
		auto* pack = new RodaridPack(path);
		ASSERT_TRUE(pack->open()) << c.keyText;
		// No key at the selection while opening: the information is read after it.
		EXPECT_EQ(RecordingKeyEngine::calls(), c.calls) << c.keyText;
		RecordingKeyEngine::calls().clear();
		// A later selection hands the key over through the other operation.
		EXPECT_TRUE(pack->findCompressionEngine(&RecordingKeyEngine::kId));
		std::vector<std::string> selected;
		// Keeps the part from the colon on: "archive:0001..." becomes "selection:0001...". A case
		// without calls expects none here either.
		for(const std::string& call : c.calls)
			selected.push_back("selection" + call.substr(call.find(':')));
		EXPECT_EQ(RecordingKeyEngine::calls(), selected) << c.keyText;
		pack->release();
	}
	// The registry is one for the whole process, so an engine left in it would still be there for
	// later tests.
	registry->removeComponent(RecordingKeyEngine::kId);

	// A container naming an engine this program lacks does not open.
	ContainerFixture fixture;
	fixture.engineId = FUID(0x0DDBA11, 0, 0, 1);
	// Registered just long enough to write the container. Once it is removed, opening meets an id
	// that no component answers to.
	registry->registerCompiledIn(
	    CompressionEngines::kCategory, "Temporary", FComponentDescription::kManyInstances,
	    [](FUnknown*, FComponentDescription*) -> FUnknown* { return static_cast<IDependent*>(new RecordingKeyEngine); },
	    fixture.engineId);
	std::string path = write("unknown.kpxsound", fixture);
	registry->removeComponent(fixture.engineId);
	auto* pack = new RodaridPack(path);
	EXPECT_FALSE(pack->open());
	EXPECT_FALSE(pack->isOpen());
	pack->release();
}

TEST_F(RodaridPackTest, OpensThroughTheVirtualFileSystemByItsType)
{
	FFileType* type = FFileType::findByExtension(u"kpxsound");
	ASSERT_NE(type, nullptr);
	EXPECT_EQ(utf8Text(type->getTypeIdentifier()), "com.quillmark.kpxsound");
	EXPECT_EQ(utf8Text(type->getName()), "Quillmark KPX Sound Archive");
	ASSERT_NE(FFileType::findByExtension(u"tonecase"), nullptr);

	ContainerFixture fixture;
	fixture.add("Samples/a.txt", "through the file system");
	FNPath container(write("vfs.kpxsound", fixture), FPath::kFile);
	auto* files = new FVFileSystem(&container, true);
	ASSERT_TRUE(files->isValid());
	FPath inner(u"/Samples/a.txt", FPath::kFile);
	EXPECT_TRUE(files->fileExists(&inner));
	FStream* stream = files->openFile(&inner, FFileSystem::kModeRead, nullptr);
	ASSERT_NE(stream, nullptr);
	char buffer[64] = {};
	// The text is 23 bytes long, less than the 64 asked for: the read returns what there is. The
	// zeroed buffer supplies the terminator for the comparison below.
	EXPECT_EQ(stream->readRaw(buffer, sizeof buffer), 23);
	EXPECT_STREQ(buffer, "through the file system");
	// The stream goes back through the file system that opened it, not by a release of its own.
	files->closeFile(stream);
	files->release();

	// A file that is no container gives no file system.
	writeBytes(root / "plain.kpxsound", "not an archive");
	FNPath plain(root / "plain.kpxsound", FPath::kFile);
	auto* none = new FVFileSystem(&plain, true);
	EXPECT_FALSE(none->isValid());
	none->release();
}

TEST_F(RodaridPackTest, ClonesAndAttributesKeepTheContainer)
{
	ContainerFixture fixture;
	fixture.add("a.txt", "a");
	std::string path = write("clone.kpxsound", fixture);
	auto* pack = new RodaridPack(path);
	ASSERT_TRUE(pack->open());
	auto* copy = static_cast<RodaridPack*>(pack->clone());
	ASSERT_NE(copy, nullptr);
	EXPECT_TRUE(copy->isOpen());
	EXPECT_TRUE(copy->isEqual(pack));
	EXPECT_EQ(copy->compare(pack), 0);
	EXPECT_TRUE(copy->pathQuery2(nullptr));
	// The original goes first, so a copy that leaned on its stream or directory would fail at the
	// next read.
	pack->release();
	EXPECT_EQ(entryText(*copy, "/a.txt"), "a") << "the copy reads on its own";

	auto* tree = new FAttributes;
	ASSERT_TRUE(copy->writeAttributes(*tree));
	copy->release();
	// Made without a path: whatever open needs must come out of the attributes.
	auto* restored = new RodaridPack;
	ASSERT_TRUE(restored->readAttributes(*tree));
	tree->release();
	EXPECT_TRUE(restored->getInfo().isValid());
	ASSERT_TRUE(restored->open()) << "the path came back with the information";
	EXPECT_EQ(entryText(*restored, "/a.txt"), "a");
	restored->release();
}

namespace {

// Adds one text entry; counts its calls.
class TextBuilder : public QuMedia::IMetadataBuilder
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		*obj = nullptr;
		return -1;
	}
	uint32 addRef() override { return ++references; }
	// Counts without deleting, since the builder lives on the test's stack. The count shows how
	// many references the pack holds.
	uint32 release() override { return --references; }
	bool build(ArchiveInfo& info, const std::vector<std::string>& items, FUnknown* context, String& text,
	           String& path, bool& storeUncompressed) override
	{
		calls++;
		text.assign("made for ");
		// The short name comes from the information handed in, which gives "made for Sample 7" in
		// the finished container.
		text.append(info.get(ArchiveInfo::kShortName));
		path.assign("/.quillmark/meta.txt");
		storeUncompressed = true;
		// Yes to the first call only. The builder is listed twice, so the second call shows that a
		// builder may decline without making the trailer fail.
		return calls == 1;
	}
	int32 references = 1;
	int32 calls = 0;
};

} // namespace

TEST_F(RodaridPackTest, MetadataBuildersAddTheirEntriesWhenThereIsAContext)
{
	TextBuilder builder;
	std::string path = root / "meta.kpxsound";
	auto* pack = new RodaridPack(path);
	ASSERT_TRUE(pack->writeHeader(0, nullptr));
	ArchiveInfo info = namedInfo("Meta");
	pack->setArchiveInfo(&info);
	EXPECT_TRUE(pack->writeMetadata()) << "without builders";
	pack->setMetadataBuilders({&builder, &builder});
	// One reference of the test's own and one for each place in the list, though both places name
	// the same builder: 1 + 2 = 3. They are given back when the pack goes.
	EXPECT_EQ(builder.references, 3);
	EXPECT_FALSE(pack->writeMetadata()) << "builders without a context";
	EXPECT_EQ(builder.calls, 0);
	auto* context = new FMemoryStream;
	// The stream serves only as some object to be the context; the pack keeps a reference, so the
	// test can release its own at once.
	pack->setMetadataContext(static_cast<IDependent*>(context));
	context->release();
	// The trailer runs the builders itself. The earlier refusal for want of a context does not
	// stick to the pack.
	ASSERT_TRUE(pack->writeTrailer());
	EXPECT_EQ(builder.calls, 2) << "the second call answers no";
	pack->release();
	EXPECT_EQ(builder.references, 1);

	auto* reader = new RodaridPack(path);
	ASSERT_TRUE(reader->open());
	EXPECT_EQ(entryText(*reader, "/.quillmark/meta.txt"), "made for Sample 7");
	reader->release();
}

namespace {

// Files of a source folder, written under the folder.
void writeTree(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files)
{
	for(const auto& [name, data] : files)
	{
		// The parent folders are made first, so names in the list may be nested and come in any
		// order.
		std::filesystem::create_directories(std::filesystem::path(folder + "/" + name).parent_path());
		writeBytes(folder + "/" + name, data);
	}
}

// The stored bytes of a record, found by name.
std::string storedBytes(const std::string& file, const std::string& name, int32* flags = nullptr)
{
	ResourceArchiveBytes::Parsed parsed =
	    ResourceArchiveBytes::parseArchive(ResourceArchiveBytes::Bytes(file.begin(), file.end()));
	// Records carry only the last part of a path, so "Sounds/same.txt" is looked up as "same.txt".
	// The first match wins, so file names in these tests must differ across folders. Without a
	// match, flags stays untouched.
	for(const ResourceArchiveBytes::Record& record : parsed.records)
		if(record.name == name)
		{
			if(flags)
				*flags = record.flags;
			return file.substr(static_cast<size_t>(record.offset), static_cast<size_t>(record.stored));
		}
	return "<none>";
}

} // namespace

TEST_F(RodaridPackTest, NewVersionCopiesUnchangedEntriesAsTheyAreStored)
{
	const std::string same = sampleText(100000, 1);
	const std::string raw = randomBytes(30000, 2);
	const std::string before = sampleText(5000, 3);
	std::string after = before;
	// Changes one byte and keeps the length at 5,000, so sizes alone cannot reveal the change: the
	// contents have to be compared.
	after[100] = after[100] == 'x' ? 'y' : 'x';
	ContainerFixture fixture;
	fixture.info.set(ArchiveInfo::kVersion, String("2.5"));
	fixture.add("Sounds/same.txt", same, true).add("raw.bin", raw).add("changed.txt", before, true).add("gone.txt", "x");
	auto* pack = new RodaridPack(write("old.kpxsound", fixture));
	ASSERT_TRUE(pack->open());
	// Even with no path filter set, CVS/Entries must stay out of the new version, as checked
	// below.
	pack->setPathFilter(nullptr);

	std::string source = root / "source";
	ArchiveInfo folderInfo = namedInfo("Next Version");
	// Lower than the old container's 2.5 on purpose. The new version's number follows the
	// container and becomes 3, while the long name is taken from the folder.
	folderInfo.set(ArchiveInfo::kVersion, String("1.0"));
	writeTree(source, {{"Sounds/same.txt", same},
	                   {"raw.bin", raw},
	                   {"changed.txt", after},
	                   {"new.txt", "new"},
	                   {"empty.txt", ""},
	                   {"CVS/Entries", "tool file"},
	                   {".quillmark/archive_info.xml", infoDocument(folderInfo)}});
	std::filesystem::create_directory_symlink(source + "/Sounds", source + "/LinkedSounds");
	// An item deeper than the framework's old buffers is taken like any other.
	const std::string deepItem = Testing::pathOfLength(source + "/Deep", 1100, "deep.txt");
	writeBytes(deepItem, "deep");
	// The target exists already, so a successful build has to replace it.
	writeBytes(root / "new.kpxsound", "the previous version");

	RecordingHook hook;
	ASSERT_TRUE(pack->buildNewVersion(source, root / "new.kpxsound", &hook));
	const std::string oldFile = readBytes(root / "old.kpxsound");
	const std::string newFile = readBytes(root / "new.kpxsound");
	int32 flags = 0;
	// Equal packed bytes and bit 4 still set: the entry was carried over in its stored form.
	EXPECT_TRUE(storedBytes(newFile, "same.txt", &flags) == storedBytes(oldFile, "same.txt")) << "copied raw";
	EXPECT_EQ(flags & 4, 4);
	EXPECT_TRUE(storedBytes(newFile, "raw.bin") == raw);
	EXPECT_EQ(storedBytes(newFile, "gone.txt"), "<none>");
	EXPECT_EQ(storedBytes(newFile, "Entries"), "<none>") << "tool files stay out";
	// An empty source file gets no record at all, the same result as for a file that is not there.
	EXPECT_EQ(storedBytes(newFile, "empty.txt"), "<none>");
	EXPECT_EQ(storedBytes(newFile, "LinkedSounds"), "<none>") << "folder links are not followed";
	EXPECT_EQ(storedBytes(newFile, "deep.txt"), "deep") << deepItem.size();
	EXPECT_NE(std::find(hook.texts.begin(), hook.texts.end(), "Raw copy of same.txt"), hook.texts.end());
	EXPECT_NE(std::find(hook.texts.begin(), hook.texts.end(), "Inserting new or changed changed.txt"),
	          hook.texts.end());
	EXPECT_GT(hook.position, 0);

	auto* built = new RodaridPack(root / "new.kpxsound");
	ASSERT_TRUE(built->open());
	EXPECT_EQ(utf8Text(built->getInfo().get(ArchiveInfo::kVersion)), "3");
	EXPECT_EQ(utf8Text(built->getInfo().get(ArchiveInfo::kLongName)), "Next Version");
	EXPECT_TRUE(entryText(*built, "/Sounds/same.txt") == same);
	EXPECT_TRUE(entryText(*built, "/changed.txt") == after);
	EXPECT_EQ(entryText(*built, "/new.txt"), "new");
	built->release();

	// Nothing but the two containers and the source is left beside the root's own folders.
	int32 items = 0;
	for(const auto& item : std::filesystem::directory_iterator(root.path()))
		items += item.path().filename().string()[0] == '~' ? 100 : 1;
	EXPECT_EQ(items, 6);
	pack->release();
}

TEST_F(RodaridPackTest, AFailedNewVersionLeavesTheTargetAsItWas)
{
	ContainerFixture fixture;
	fixture.info.set(ArchiveInfo::kVersion, String("4"));
	auto* pack = new RodaridPack(write("old.kpxsound", fixture));
	ASSERT_TRUE(pack->open());
	std::string source = root / "source";
	ArchiveInfo folderInfo = namedInfo("Next");
	// Random bytes hardly shrink when packed, so these 200,000 are sure to pass the limit of
	// 100,000 set below.
	writeTree(source, {{"big.bin", randomBytes(200000)}, {".quillmark/archive.xml", infoDocument(folderInfo)}});
	const std::string previous = randomBytes(1000, 5);
	writeBytes(root / "target.kpxsound", previous);
	{
		// The limit ends with this block. The later builds must fail for their own reasons and not
		// for want of room.
		FileSizeLimit limit(100000);
		EXPECT_FALSE(pack->buildNewVersion(source, root / "target.kpxsound", nullptr));
	}
	EXPECT_TRUE(readBytes(root / "target.kpxsound") == previous);
	for(const auto& item : std::filesystem::directory_iterator(root.path()))
		EXPECT_NE(item.path().filename().string()[0], '~') << item.path();

	// Folders nested deeper than the builder goes fail the build as well.
	std::string deep = source + "/d";
	// One level from the line above and 299 from the loop make 300 nested folders.
	for(int32 level = 1; level < 300; level++)
		deep += "/d";
	writeTree(deep, {{"leaf.txt", "leaf"}});
	EXPECT_FALSE(pack->buildNewVersion(source, root / "target.kpxsound", nullptr));
	EXPECT_TRUE(readBytes(root / "target.kpxsound") == previous);
	// Taken away before the next case; left in place, it would make that build fail whatever
	// happened to the long path.
	std::filesystem::remove_all(source + "/d");

	// So does an item whose path is longer than the system takes: left out, it would be missing
	// from the new version without a word. It is made from inside its folder.
	const std::string far = Testing::pathOfLength(source + "/far", PATH_MAX - 100, "F");
	std::filesystem::create_directories(far);
	char here[PATH_MAX];
	ASSERT_NE(::getcwd(here, sizeof here), nullptr);
	// From inside the folder the item's name is only 200 bytes long, so it can be created although
	// its full path could not be used.
	ASSERT_EQ(::chdir(far.c_str()), 0);
	writeBytes(std::string(200, 'n'), "past the system's limit");
	// The working folder belongs to the whole process, so it is put back at once, before the
	// folder is removed and other tests run.
	ASSERT_EQ(::chdir(here), 0);
	EXPECT_FALSE(pack->buildNewVersion(source, root / "target.kpxsound", nullptr));
	EXPECT_TRUE(readBytes(root / "target.kpxsound") == previous);
	EXPECT_EQ(std::system(("rm -rf '" + source + "/far'").c_str()), 0);

	// Without valid information in the folder, or with a version that does not read, nothing is
	// built.
	std::filesystem::remove(source + "/.quillmark/archive.xml");
	EXPECT_FALSE(pack->buildNewVersion(source, root / "target.kpxsound", nullptr));
	EXPECT_TRUE(readBytes(root / "target.kpxsound") == previous);
	pack->release();
}

TEST_F(RodaridPackTest, ANewVersionOfAContainerWithoutEngineNamesNone)
{
	const std::string text = sampleText(20000, 4);
	ContainerFixture fixture;
	fixture.withEngine = false;
	fixture.add("same.txt", text);
	auto* pack = new RodaridPack(write("plain.kpxsound", fixture));
	ASSERT_TRUE(pack->open());
	ASSERT_EQ(pack->getEngine(), nullptr);
	std::string source = root / "source";
	ArchiveInfo folderInfo = namedInfo("Plain");
	writeTree(source, {{"same.txt", text}, {"new.txt", text + "more"}, {".quillmark/archive_info.xml", infoDocument(folderInfo)}});
	ASSERT_TRUE(pack->buildNewVersion(source, root / "next.kpxsound", nullptr));
	pack->release();

	const std::string file = readBytes(root / "next.kpxsound");
	ResourceArchiveBytes::Parsed parsed =
	    ResourceArchiveBytes::parseArchive(ResourceArchiveBytes::Bytes(file.begin(), file.end()));
	EXPECT_EQ(parsed.engine, std::string(32, '\0')) << "no engine named";
	// Starts with every bit set: if the record were not found, bit 4 would still be set and the
	// check for 0 would fail.
	int32 flags = -1;
	EXPECT_TRUE(storedBytes(file, "new.txt", &flags) == text + "more") << "new entries stay raw";
	EXPECT_EQ(flags & 4, 0);
	EXPECT_TRUE(storedBytes(file, "same.txt", &flags) == text);
	EXPECT_EQ(flags & 4, 0);
	auto* built = new RodaridPack(root / "next.kpxsound");
	EXPECT_TRUE(built->open());
	// Without an engine, entries must also read back whole through a pack, not just lie in the
	// file unpacked.
	EXPECT_TRUE(entryText(*built, "/new.txt") == text + "more");
	built->release();
}

TEST_F(RodaridPackTest, DamagedContainersFailToOpenOrOpenSafely)
{
	ContainerFixture fixture;
	fixture.add("Samples/keys.txt", sampleText(3000), true).textEntry("permissions.txt", "Hide");
	const std::string good = readBytes(write("good.kpxsound", fixture));
	// Every cut loses the trailer: none opens.
	for(size_t length : {size_t(0), size_t(24), size_t(25), good.size() / 3, good.size() / 2, good.size() - 1})
	{
		writeBytes(root / "cut.kpxsound", good.substr(0, length));
		auto* pack = new RodaridPack(root / "cut.kpxsound");
		EXPECT_FALSE(pack->open()) << length;
		pack->release();
	}

	// A record count far beyond what the directory holds reads only what is there.
	std::string counted = good;
	// The record count lies 12 bytes before the end. These four bytes, lowest first, are
	// 0x7FFFFFFF or 2,147,483,647, so a reader that trusted the count would run far past the
	// directory.
	counted.replace(counted.size() - 12, 4, "\xFF\xFF\xFF\x7F");
	writeBytes(root / "count.kpxsound", counted);
	auto* pack = new RodaridPack(root / "count.kpxsound");
	ASSERT_TRUE(pack->open());
	EXPECT_TRUE(entryText(*pack, "/Samples/keys.txt") == sampleText(3000));
	pack->release();

	// Information that asks for a preset dictionary, or is damaged, does not read.
	ArchiveInfo info = sampleInfo();
	std::string document = infoDocument(info);
	std::string damaged = zlibPacked(document);
	// Flips four bits of one byte in the middle, so the start of the packed data still looks sound
	// and the damage shows only while unpacking.
	damaged[damaged.size() / 2] ^= 0x55;
	for(const std::string& packed : {dictionaryPacked(document), damaged})
	{
		// The packing callback ignores its input and returns the prepared bytes, so the container
		// around them is well formed and only the packed information is bad. The ".." record
		// closes the folder.
		ResourceArchiveBytes::Bytes bytes = ResourceArchiveBytes::buildArchive(
		    3, {{".quillmark/", ""}, {"archive_info.xml", document, true}, {"..", ""}},
		    "443752F15680439CAC5CB48A13A8D6DE", [&packed](const std::string&) { return packed; });
		writeBytes(root / "packed.kpxsound", std::string(bytes.begin(), bytes.end()));
		auto* reader = new RodaridPack(root / "packed.kpxsound");
		EXPECT_FALSE(reader->open());
		reader->release();
	}
}
