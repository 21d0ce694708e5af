/*
 * Builds small containers on disk and checks how their text entries are read: dependencies,
 * replacements, the location word and permissions. The earlier tests write a container through a
 * fixture, hand the unopened archive to a WQD reader, compare what comes back and release the
 * archive. The later ones read the same file in two ways, by opening the archive in full and
 * through the records that ResourceEntryFinder takes from the stream, and ask for equal results.
 * Some of those files come from rawArchive, which lays the bytes out by hand so that names, order
 * and counts can be chosen freely.
 */
#include "archive/ArchiveFileStream.h"
#include "archive/FResourceArchive.h"
#include "archive/ResourceEntryFinder.h"
#include "base/Buffer.h"
#include "files/FMemoryStream.h"
#include "library/ContainerTextEntries.h"
#include "library/RodaridPack.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::LibraryFixtures;

namespace {

// The leading 00 matters: a first pair that is no hex digits reads as zero, so "zz" or "ZZ" in
// front of the remaining thirty digits gives this same GUID again.
const char* const kGUIDA = "00112233445566778899AABBCCDDEEFF";
const char* const kGUIDB = "0102030405060708090A0B0C0D0E0F10";

FUID guidOf(const char* text)
{
	FUID id;
	id.fromString(text);
	return id;
}

class ContainerTextEntriesTest : public ::testing::Test
{
protected:
	// A container holding the text entries, opened lazily by the readers.
	FResourceArchive* container(const ContainerFixture& fixture)
	{
		// The counter gives each container of a test its own file, so a later one does not
		// overwrite the file of an earlier one.
		std::string path = root / ("c" + std::to_string(++count) + ".kpxsound");
		// EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
		// stand in a function that returns a pointer.
		EXPECT_TRUE(writeContainer(path, fixture));
		// The caller owns the archive and has to release it. It is handed out unopened, which
		// leaves the opening to the reader under test.
		return new FResourceArchive(path);
	}
	// Takes the text through a real container file, so a test of line layout also covers storing
	// and finding the entry. The set is returned by value and outlives the archive.
	WQD::GUIDSet dependenciesOf(const std::string& text)
	{
		ContainerFixture fixture;
		fixture.textEntry("kpxsounddependencies.txt", text);
		FResourceArchive* archive = container(fixture);
		WQD::GUIDSet set;
		WQD::readDependencies(archive, set);
		archive->release();
		return set;
	}

	ScratchRoot root;
	// Numbers the files of both container() and the lean reading test. GoogleTest makes a new
	// fixture object for each test, so it starts at 0 each time.
	int32 count = 0;
};

} // namespace

TEST_F(ContainerTextEntriesTest, DependencyLinesGiveTheSameSetHoweverTheyAreLaidOut)
{
	const WQD::GUIDSet clean = dependenciesOf(std::string(kGUIDA) + "\n" + kGUIDB);
	EXPECT_EQ(clean, (WQD::GUIDSet{guidOf(kGUIDA), guidOf(kGUIDB)}));
	// The same two GUIDs behind an empty first line, with blanks and a tab around them and empty
	// lines between and after them. None of this may add or lose an element.
	EXPECT_EQ(dependenciesOf(std::string("\r\n") + kGUIDA + "  \r\n\r\n\t" + kGUIDB + " \t\r\n\n"), clean);
	// A lone carriage return ends a line too. If it did not, the three GUIDs would be one line of
	// 98 characters and the set would be empty.
	EXPECT_EQ(dependenciesOf(std::string(kGUIDA) + "\r" + kGUIDB + "\r" + kGUIDA), clean) << "duplicates collapse";

	// The size is the number of GUIDs expected from one line. A line of 31 digits and one of 33
	// both give none, so a GUID needs exactly 32 characters. Pairs that are no digits do not spoil
	// a line of the right length, as the "zz" case shows, while two well-formed values are left
	// out of the set.
	struct Case
	{
		std::string line;
		size_t size;
	} cases[] = {
	    {std::string(kGUIDA).substr(0, 31), 0},
	    {std::string(kGUIDA) + "0", 0},
	    {std::string(32, '0'), 0}, // the all-zero GUID is ignored
	    {"5A1E000000001C0ED000000000000002", 0},
	    {"zz112233445566778899aabbccddeeff", 1},
	    {"not a guid at all", 0},
	};
	for(const Case& c : cases)
		EXPECT_EQ(dependenciesOf(c.line).size(), c.size) << c.line;
	EXPECT_EQ(*dependenciesOf("zz112233445566778899aabbccddeeff").begin(), guidOf("00112233445566778899AABBCCDDEEFF"));
	// One bad digit zeroes its whole pair: "1z" becomes 00, not 10 or 01.
	EXPECT_EQ(*dependenciesOf("1z112233445566778899aabbccddeeff").begin(), guidOf("00112233445566778899AABBCCDDEEFF"));

	// Replacements read the same way from their own entry.
	ContainerFixture fixture;
	fixture.textEntry("replacements.txt", kGUIDB);
	FResourceArchive* archive = container(fixture);
	// Starts with one GUID to show that the readers add to the caller's set and do not clear it.
	// readReplacements brings the second, and readDependencies finds no entry of its own here and
	// leaves the set as it is.
	WQD::GUIDSet replaced{guidOf(kGUIDA)};
	WQD::readReplacements(archive, replaced);
	WQD::readDependencies(archive, replaced);
	EXPECT_EQ(replaced, (WQD::GUIDSet{guidOf(kGUIDA), guidOf(kGUIDB)}));
	archive->release();
}

TEST_F(ContainerTextEntriesTest, LocationWordIsHandedOnOnlyWhenItIsASafeFolderName)
{
	// An unsafe word still means the entry is there (the container is no legacy one); only the
	// word is held back, and the caller learns that it was refused.
	struct Case
	{
		// The entry and how it is stored come first, then the three expected results: the return
		// value, the word handed on and the refusal. An empty word alone is ambiguous, since ""
		// and "../x" both give one; the refused flag tells them apart.
		std::string entry;
		bool compressed;
		bool present;
		std::string word;
		bool refused;
	} cases[] = {
	    {"  Strings \t\r\n", false, true, "Strings", false},
	    {"", false, true, "", false},
	    {"\r\n\r\n", false, true, "", false},
	    {"../x", false, true, "", true},
	    {"../../etc", false, true, "", true},
	    {"a/b", false, true, "", true},
	    {"..", false, true, "", true},
	    {"a\\b", false, true, "a\\b", false}, // a backslash is a folder name's own character
	    {"two\nlines", false, true, "", true},
	    {sampleText(4000), true, false, "", false}, // a compressed entry counts as absent
	    {std::string(2 << 20, 'x'), false, false, "", false},
	};
	for(const Case& c : cases)
	{
		ContainerFixture fixture;
		// The last case stores 2 << 20 = 2,097,152 bytes, above the 1 MiB limit on text entries,
		// so it reads as absent, just as the compressed one does.
		fixture.textEntry("kpxsoundlocation.txt", c.entry, c.compressed);
		FResourceArchive* archive = container(fixture);
		String word;
		word.assign("");
		// Starts as the opposite of what is expected, so the check passes only if the reader
		// writes the flag. That includes the cases in which it reports the entry as absent.
		bool refused = !c.refused;
		// The message is cut to 20 characters, as one of the entries is 2 MiB long.
		EXPECT_EQ(WQD::readLocationText(archive, word, &refused), c.present) << c.entry.substr(0, 20);
		EXPECT_EQ(utf8Text(word), c.word) << c.entry.substr(0, 20);
		EXPECT_EQ(refused, c.refused) << c.entry.substr(0, 20);
		archive->release();
	}

	// Without the entry there is no word.
	FResourceArchive* archive = container(ContainerFixture());
	String word;
	// The flag for a refused word may be left out by callers that do not need it.
	EXPECT_FALSE(WQD::readLocationText(archive, word));
	archive->release();
}

TEST_F(ContainerTextEntriesTest, TextEntriesAppendTheirLinesToTheCallersText)
{
	ContainerFixture fixture;
	// The run of line ends between the two words counts as one break, and the blanks around the
	// first word go. The reader puts a line break between the text it was given and its first
	// line.
	fixture.textEntry("permissions.txt", " DenyRemove \r\n\r\nHide\n");
	fixture.textEntry("kpxsounddependencies.txt", std::string(2 << 20, 'x'));
	FResourceArchive* archive = container(fixture);
	String text("Earlier");
	EXPECT_TRUE(WQD::readPermissionsText(archive, text));
	EXPECT_EQ(utf8Text(text), "Earlier\nDenyRemove\nHide");
	EXPECT_TRUE(archive->isOpen()) << "the reader opens the archive itself";

	String large;
	EXPECT_FALSE(WQD::readArchiveTextEntry(archive, WQD::kDependenciesEntry, large)) << "above 1 MiB";
	// The dependency reader gives no error for an entry above the limit; the caller just gets no
	// GUIDs from it.
	WQD::GUIDSet set;
	WQD::readDependencies(archive, set);
	EXPECT_TRUE(set.empty());
	archive->release();

	// An archive object can be made for a file that does not exist. The failure shows when the
	// reader tries to open it, and is reported like a missing entry.
	auto* missing = new FResourceArchive(root / "missing.kpxsound");
	String none;
	EXPECT_FALSE(WQD::readPermissionsText(missing, none));
	missing->release();
}

// True with no text is the answer for an entry whose record is found but whose data cannot be had.
// It differs from the false given for a missing, compressed or oversized entry.
TEST_F(ContainerTextEntriesTest, AnEntryThatCannotBeReadIsPresentAndEmpty)
{
	ContainerFixture fixture;
	fixture.textEntry("permissions.txt", "Hide");
	std::string path = root / "damaged.kpxsound";
	ASSERT_TRUE(writeContainer(path, fixture));
	// Point the entry's data past the end of the file.
	std::string bytes = readBytes(path);
	// Searches from the end and includes the terminating zero, to hit the name in the directory,
	// which lies behind the data.
	size_t name = bytes.rfind(std::string("permissions.txt") + '\0');
	ASSERT_NE(name, std::string::npos);
	// The 16 bytes before a name are its data offset and its size, eight bytes each with the low
	// byte first. Byte 6 of the offset becomes 0x7F, which adds 0x7F << 48. That is far beyond the
	// file yet still positive as a signed 64-bit number, because byte 7 with the sign stays
	// untouched.
	bytes[name - 16 + 6] = 0x7F;
	ASSERT_TRUE(writeBytes(path, bytes));

	auto* archive = new FResourceArchive(path);
	String text;
	text.assign("");
	EXPECT_TRUE(WQD::readPermissionsText(archive, text));
	EXPECT_TRUE(text.isEmpty());
	archive->release();
}

TEST_F(ContainerTextEntriesTest, TextEntriesAreCutIntoLinesAsAStreamReadsLines)
{
	// The lines that FStream::readLine gives with blanks trimmed, joined as the readers join them.
	auto streamLines = [](const std::string& bytes, const char8* before) {
		auto* memory = new FMemoryStream;
		memory->writeRaw(bytes.data(), static_cast<int64>(bytes.size()));
		// Writing leaves the position at the end, so without this the first readLine would find
		// nothing.
		memory->rewind();
		String text;
		text.assign(before);
		Buffer line;
		while(memory->readLine(line, true))
		{
			// The break depends on the text so far, not on the line's number. An empty line read
			// while the text is still empty leaves no trace, but behind "kept" it adds a break.
			// That is why the cases run with both beginnings.
			if(!text.isEmpty())
				text.append("\n");
			// An empty buffer is not asked for its string. Appending it as a C string also ends
			// the line at its first zero byte, so "x", a zero and "hidden" give just "x".
			text.append(line.getFill() > 0 ? line.str8() : "");
		}
		memory->release();
		return utf8Text(text);
	};
	// Zero bytes are put in as one-character strings, since a zero inside a literal would end the
	// std::string made from it. The long case has 70,000 + 1 + 20,000 + 1 = 90,002 bytes: a line
	// of more than 65,536 characters and a long run of blanks, but well below the 1 MiB limit.
	const std::string cases[] = {
	    "",
	    "one",
	    "one\n",
	    "  a b \r\n\r\n\tc\n \n d",
	    "\n\n\nlate",
	    " \t \nafter a blank first line",
	    "x" + std::string(1, '\0') + "hidden\nnext",
	    std::string(1, '\0') + "\n" + std::string(1, '\0'),
	    "\r\r\n\n\r",
	    "tail blanks  \t",
	    "  ",
	    "a\n \t ",
	    "two  \r\nlines  ",
	    "z " + std::string(1, '\0') + " ",
	    std::string(70000, 'w') + "\n" + std::string(20000, ' ') + "z",
	};
	for(const std::string& bytes : cases)
		for(const char8* before : {"", "kept"})
		{
			ContainerFixture fixture;
			fixture.textEntry("permissions.txt", bytes);
			FResourceArchive* archive = container(fixture);
			String text;
			text.assign(before);
			// True even for the empty entry and for those of blanks alone: the result tells that
			// the entry is there, not that it has text.
			EXPECT_TRUE(WQD::readPermissionsText(archive, text));
			EXPECT_EQ(utf8Text(text), streamLines(bytes, before)) << bytes.substr(0, 40) << " after '" << before << "'";
			archive->release();
		}
}

namespace {

// What a scan takes from a container: the information's fields and the text entries.
struct ScanReading
{
	// Says whether the information could be read. When it is false the other members may be empty
	// or partly filled and are not to be compared.
	bool ok = false;
	std::vector<std::string> info;
	WQD::ContainerTexts texts;
};

// Turns the information into plain strings, in the order of the field numbers with the GUID last,
// so that one EXPECT_EQ compares it all and prints the field that differs.
std::vector<std::string> fieldsOf(const QuMedia::ArchiveInfo& info)
{
	std::vector<std::string> fields;
	for(int32 field = 0; field < QuMedia::ArchiveInfo::kFieldCount; field++)
		fields.push_back(utf8Text(info.get(QuMedia::ArchiveInfo::Field(field))));
	fields.push_back(utf8Text(info.getGUIDText()));
	return fields;
}

// As the scan opens a container in full.
ScanReading readInFull(const std::string& path)
{
	ScanReading reading;
	auto* pack = new QuMedia::RodaridPack(path);
	// The flags have to be set before open(), which is when they take effect on how the file is
	// read.
	pack->setFlags((pack->getFlags() & ~FFileArchive::kBuffered) | FFileArchive::kNoSweep | FFileArchive::kKeepOpeningBlocks);
	QuMedia::ArchiveInfo info;
	if(pack->open() && pack->getArchiveInfo(&info))
	{
		// Set on the information alone. What readContainerTexts returns is not part of it, so a
		// container without text entries still counts as read.
		reading.ok = true;
		reading.info = fieldsOf(info);
		WQD::readContainerTexts(pack, reading.texts);
	}
	pack->release();
	return reading;
}

// The lean way; not ok where it leaves the container to the full opening.
ScanReading readLean(const std::string& path)
{
	ScanReading reading;
	ArchiveFileStream* file =
	    ArchiveFileStream::open(path, ArchiveFileStream::kRead | ArchiveFileStream::kNoBlock | ArchiveFileStream::kSizeAtOpen);
	if(!file)
		return reading;
	ResourceEntryFinder finder;
	QuMedia::ArchiveInfo loaded, info;
	// The order matters: the finder must have read the records before anything can be looked up in
	// them, and the first step that fails ends the chain. Texts may already be filled when a later
	// step fails, but ok then stays false.
	if(finder.read(*file) && QuMedia::RodaridPack::readFoundArchiveInfo(finder, *file, loaded) &&
	   WQD::readContainerTexts(finder, *file, reading.texts) && loaded.copyTo(&info))
	{
		reading.ok = true;
		reading.info = fieldsOf(info);
	}
	file->closeHandle();
	file->release();
	return reading;
}

// A version-3 archive of records as they are stored, with no engine named: folder records
// (flags 1, ".." ends a folder) and file records with their bytes.
struct RawRecord
{
	// The builders here use 1 for a folder and 2 for a file. Records nest by order alone: those
	// after a folder belong to it until its ".." record.
	int32 flags;
	std::string name;
	std::string data;
};

// Writes the signature, the data of the records, the directory, and a trailer that tells a reader
// how to find the directory from the end of the file. Nothing is checked, so a test can write
// duplicates, odd names or folders in any order.
std::string rawArchive(const std::vector<RawRecord>& records)
{
	std::string bytes = "Quillmark Resource File\r\n";
	std::string directory;
	// Writes the low byte first: put(0x0102, 4) appends 02 01 00 00.
	auto put = [&directory](uint64 value, int count) {
		for(int i = 0; i < count; i++)
			directory.push_back(char(value >> (8 * i)));
	};
	for(const RawRecord& record : records)
	{
		put(uint32(record.flags), 4);
		// The offset counts from the start of the file and must be taken before the data is
		// appended below. The signature has 25 bytes, so the first record with data gets 25, and
		// one with 4 bytes moves the next to 29. A record without data gets 0.
		put(record.data.empty() ? 0 : bytes.size(), 8);
		put(record.data.size(), 8);
		directory += record.name;
		directory.push_back('\0');
		bytes += record.data;
	}
	std::string trailer(32, '\0');
	// Directory size, record count and trailer size, four bytes each. With the 32 zero bytes
	// before them and the four-character mark behind, 48 bytes follow the directory.
	for(uint32 value : {uint32(directory.size()), uint32(records.size()), uint32(FResourceArchive::kTrailerSize)})
		for(int i = 0; i < 4; i++)
			trailer.push_back(char(value >> (8 * i)));
	return bytes + directory + trailer + "VQA3";
}

} // namespace

// The lean reading may decline a container, which then goes to the full opening, but what it does
// take must equal the full result. The expected values are thus not spelled out: the two readings
// are held against each other.
TEST_F(ContainerTextEntriesTest, TheLeanReadingGivesWhatTheFullOpeningGivesOrLeavesTheContainerToIt)
{
	QuMedia::ArchiveInfo sample = sampleInfo(3);
	const std::string document = infoDocument(sample);
	// A second, different document for entries that compete with the right one. If the two
	// readings chose different entries, their fields would differ.
	QuMedia::ArchiveInfo other = sampleInfo(4);
	const std::string otherDocument = infoDocument(other);
	const std::string guids = std::string(kGUIDA) + "\r\n" + kGUIDB + "\n";
	auto withTexts = [&](ContainerFixture fixture) {
		return fixture.textEntry("kpxsoundlocation.txt", "Strings")
		    .textEntry("permissions.txt", "DenyRemove\nHide")
		    .textEntry("kpxsounddependencies.txt", guids)
		    .textEntry("replacements.txt", kGUIDB);
	};
	auto fixtureWith = [](InfoEntries infoEntries) {
		ContainerFixture fixture;
		fixture.infoEntries = infoEntries;
		return fixture;
	};
	ContainerFixture manyEntries = withTexts(ContainerFixture());
	for(int i = 0; i < 300; i++)
		manyEntries.add("Samples/sample " + std::to_string(i) + ".wav", "x");
	// Random data of 9,000 bytes on either side keeps the information away from both the start and
	// the end of the file.
	ContainerFixture infoInTheMiddle = fixtureWith(InfoEntries::kNone);
	infoInTheMiddle.add("Samples/a.bin", randomBytes(9000)).add(".quillmark/archive_info.xml", document);
	infoInTheMiddle.add("Samples/b.bin", randomBytes(9000));
	ContainerFixture compressedInfo = fixtureWith(InfoEntries::kNone);
	compressedInfo.add(".quillmark/archive_info.xml", document + std::string(2000, ' '), true);
	// GUID lines as a stream cuts them: blanks around them, runs of line ends, a zero byte that
	// ends a line's text behind a GUID or inside one, digits of either case, pairs that are no
	// digits, the ignored GUID, and a last line without its end.
	const std::string a(kGUIDA), b(kGUIDB), zero(1, '\0');
	std::string lower = b;
	for(char& c : lower)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	// Read by the rules of the first test this gives both GUIDs and nothing else. The line of 16
	// digits, a zero byte and 15 digits is 32 bytes long, so a check of its byte length alone
	// would take it, though its text ends after 16.
	const std::string laidOut = " \t" + a + " \r\r\n" + b + zero + "tail\n" + a.substr(0, 16) + zero + b.substr(17) + "\n\n" +
	                            lower + "\n" + std::string(32, '0') + "\rZZ" + a.substr(2) + "  ";
	// The first line is again 32 bytes with 31 digits of text and gives nothing; the second is a
	// GUID with a zero byte behind it and counts.
	const std::string reversed = b.substr(0, 31) + zero + "\n" + a + zero;
	const RawRecord folderEnd{1, "..", ""};
	const std::string mark = "\xEF\xBB\xBF";
	std::string manyRecords = rawArchive({{1, ".quillmark", ""}, {2, "archive_info.xml", document}, folderEnd});
	// Twelve bytes from the end is where the record count starts, ahead of the trailer size and
	// the closing mark. E8 03 with the low byte first is 1000, while the directory holds three
	// records.
	manyRecords[manyRecords.size() - 12] = '\xE8';
	manyRecords[manyRecords.size() - 11] = '\x03';

	struct Case
	{
		const char* what;
		std::string bytes; // the container's bytes, or empty for the fixture
		ContainerFixture fixture;
		bool lean;         // whether the lean reading takes it
		bool opens = true; // whether the full opening reads it
	};
	const Case cases[] = {
	    {"all four text entries", "", withTexts(ContainerFixture()), true},
	    {"GUID lines laid out every way", "",
	     ContainerFixture().textEntry("kpxsoundlocation.txt", "Keys").textEntry("kpxsounddependencies.txt", laidOut)
	         .textEntry("replacements.txt", reversed), true},
	    {"no location entry", "", ContainerFixture().textEntry("replacements.txt", kGUIDA).textEntry("permissions.txt", "Hide"), true},
	    {"a location word held back", "", ContainerFixture().textEntry("kpxsoundlocation.txt", "../Up"), true},
	    {"an empty location entry", "", ContainerFixture().textEntry("kpxsoundlocation.txt", ""), true},
	    {"the information under its old name", "", withTexts(fixtureWith(InfoEntries::kArchiveXml)), true},
	    {"both information entries", "", fixtureWith(InfoEntries::kBoth), true},
	    {"a compressed text entry", "",
	     ContainerFixture().textEntry("kpxsoundlocation.txt", "Keys").textEntry("permissions.txt", sampleText(600), true), true},
	    {"a directory larger than the end block", "", manyEntries, true},
	    {"the information in neither block", "", infoInTheMiddle, true},
	    {"a compressed information entry", "", compressedInfo, false},
	    {"no information", "", withTexts(fixtureWith(InfoEntries::kNone)), false, false},
	    {"names in other case", rawArchive({{1, ".QUILLMARK", ""}, {2, "Archive_Info.XML", document},
	                                        {2, "KPXSOUNDLOCATION.TXT", "Keys"}, folderEnd}), {}, true},
	    {"the exact name before one in other case",
	     rawArchive({{1, ".Quillmark", ""}, {2, "archive_info.xml", otherDocument}, folderEnd,
	                 {1, ".quillmark", ""}, {2, "ARCHIVE_INFO.XML", otherDocument}, {2, "archive_info.xml", document}, folderEnd}),
	     {}, true},
	    {"a file of the folder's name first",
	     rawArchive({{2, ".quillmark", "x"}, {1, ".quillmark", ""}, {2, "archive_info.xml", document}, folderEnd}), {}, false, false},
	    {"names behind a byte order mark",
	     rawArchive({{1, mark + ".quillmark", ""}, {2, mark + "archive_info.xml", document},
	                 {2, mark + "permissions.txt", "DenyMove"}, {2, "kpxsoundlocation.txt", ""}, folderEnd}), {}, true},
	    {"a name outside ASCII",
	     rawArchive({{1, mark + ".quillmar\xE2\x84\xAA", ""}, {2, "archive_info.xml", document}, folderEnd,
	                 {1, ".quillmark", ""}, {2, "archive.xml", otherDocument}, {2, mark + "Arch\xC3\xAFve_info.xml", ""}, folderEnd}),
	     {}, true},
	    {"a folder ended by a terminator behind a mark",
	     rawArchive({{1, "Samples", ""}, {2, "a.wav", "x"}, {1, mark + "..", ""}, {1, ".quillmark", ""},
	                 {2, "archive_info.xml", document}, folderEnd}), {}, true},
	    {"more records counted than the directory holds", manyRecords, {}, true},
	    {"no trailer", "Quillmark Resource File\r\n" + document, {}, false, false},
	};
	for(const Case& item : cases)
	{
		SCOPED_TRACE(item.what);
		std::string path = root / ("lean" + std::to_string(++count) + ".kpxsound");
		// Cases with bytes of their own skip the fixture; an empty string selects it.
		ASSERT_TRUE(item.bytes.empty() ? writeContainer(path, item.fixture) : writeBytes(path, item.bytes));
		ScanReading full = readInFull(path);
		ScanReading lean = readLean(path);
		EXPECT_EQ(full.ok, item.opens);
		EXPECT_EQ(lean.ok, item.lean);
		// A case that one of the readings does not take ends here, after its two flags were
		// checked, as there is no pair of results to compare.
		if(!lean.ok || !full.ok)
			continue;
		EXPECT_EQ(lean.info, full.info);
		EXPECT_EQ(lean.texts.replacements, full.texts.replacements);
		EXPECT_EQ(lean.texts.hasLocation, full.texts.hasLocation);
		EXPECT_EQ(lean.texts.locationRefused, full.texts.locationRefused);
		EXPECT_EQ(utf8Text(lean.texts.location), utf8Text(full.texts.location));
		EXPECT_EQ(lean.texts.hasPermissions, full.texts.hasPermissions);
		EXPECT_EQ(utf8Text(lean.texts.permissions), utf8Text(full.texts.permissions));
		EXPECT_EQ(lean.texts.dependencies, full.texts.dependencies);
	}
}

// Many names looked up at once find what a look-up of each finds, in the directory's blocks and
// in the opened archive alike: the exact name before an earlier one in other case, the first of
// two, a name behind a mark, names outside ASCII that equal one ignoring case only by Unicode
// case folding, a folder, and none where nothing matches.
TEST_F(ContainerTextEntriesTest, ManyNamesLookedUpAtOnceFindWhatEachLookUpFinds)
{
	const RawRecord folderEnd{1, "..", ""};
	const std::string mark = "\xEF\xBB\xBF";
	// The data tell the entries apart by their offsets.
	const std::string path = root / "many.kpxsound";
	ASSERT_TRUE(writeBytes(path, rawArchive({{1, ".quillmark", ""},
	                                         {2, "archive_info.xml", "info"},
	                                         {1, "Needs", ""},
	                                         {2, "bb", "1"},
	                                         {2, "AA", "2"},
	                                         {2, "BB", "3"},
	                                         {2, "CC", "4"},
	                                         {2, "CC", "5"},
	                                         {2, mark + "DD", "6"},
	                                         {2, mark + "\xEF\xAC\x80", "7"},     // the ligature "ff"
	                                         {2, mark + "1\xC3\x9F", "8"},        // "1" and sharp s
	                                         {2, mark + "k\xE2\x84\xAA", "9"},    // "k" and the Kelvin sign
	                                         {2, "E~", "10"},
	                                         {1, "EE", ""},
	                                         folderEnd,
	                                         folderEnd,
	                                         {2, "AA", "11"},
	                                         folderEnd})));
	// "BB" must give the later exact entry and "Bb" the earlier "bb", since no exact one exists.
	// "AA" is asked for twice and must be answered twice, from inside the folder and not from the
	// entry of that name beside it.
	const std::vector<std::string> wanted = {"AA", "BB", "bb", "Bb", "CC", "DD", "FF", "1SS", "KK",
	                                         "E~", "EE", "ee", "ZZ", "AA", "a"};

	ArchiveFileStream* file = ArchiveFileStream::open(path, ArchiveFileStream::kRead);
	ASSERT_NE(file, nullptr);
	ResourceEntryFinder finder;
	ASSERT_TRUE(finder.read(*file));
	// These are views into the strings of wanted, which must stay unchanged while they are in use.
	std::vector<std::string_view> names(wanted.begin(), wanted.end());
	std::vector<const ResourceEntryFinder::Record*> found;
	finder.findAll({".quillmark", "Needs"}, names, found);
	ASSERT_EQ(found.size(), wanted.size());
	std::vector<std::string> data;
	for(size_t k = 0; k < wanted.size(); k++)
	{
		// Compares the record pointers, so an equal name or equal data in another record would not
		// pass.
		EXPECT_EQ(found[k], finder.findPath({".quillmark", "Needs", wanted[k]})) << wanted[k];
		std::string_view bytes;
		std::string spill;
		// The bytes may lie in spill or in memory of the finder, so they are copied into a string
		// before both locals end with this round.
		data.push_back(!found[k] ? "none" : found[k]->isFolder() ? "folder"
		               : finder.storedBytes(*file, *found[k], bytes, spill) ? std::string(bytes) : "unread");
	}
	file->release();
	// Index 9 is "E~". Its two look-ups were already compared above, so just the fixed expectation
	// is dropped.
	data[9] = "-"; // how "~" reads depends on the code page
	EXPECT_EQ(data, (std::vector<std::string>{"2", "3", "1", "1", "4", "6", "7", "8", "9", "-", "folder", "folder", "none",
	                                          "2", "none"}));
	// A folder that is not there gives one null for each name, not an empty list, so callers can
	// index the result by name either way.
	std::vector<const ResourceEntryFinder::Record*> none;
	finder.findAll({".quillmark", "Missing"}, names, none);
	EXPECT_EQ(none, std::vector<const ResourceEntryFinder::Record*>(wanted.size(), nullptr));

	// The opened archive: the same entries, and a name with blanks around it found trimmed.
	IPtr<FResourceArchive> archive = owned(new FResourceArchive(path));
	ASSERT_TRUE(archive->open());
	FResourceEntry* folder = archive->findNode("/.quillmark/Needs");
	ASSERT_NE(folder, nullptr);
	std::vector<String> texts;
	for(const std::string& name : wanted)
		texts.emplace_back(String(name.c_str()));
	texts.emplace_back(String(" aa "));
	// The hash below is taken from the 16-bit characters, so the texts have to be wide before
	// text16() is used.
	for(String& text : texts)
		text.toWideString();
	std::vector<FFileArchiveNode*> nodes;
	FFileArchive::findChildNodes(folder, texts, nodes);
	ASSERT_EQ(nodes.size(), texts.size());
	for(size_t k = 0; k < texts.size(); k++)
	{
		FFileArchiveNode* each =
		    FFileArchive::findChildNode(folder, texts[k], FFileArchiveNode::hashName(texts[k].text16(), texts[k].length()));
		EXPECT_EQ(nodes[k], each) << k;
		// The last text, " aa ", has no partner in found, hence the bound. Offsets link the two
		// worlds, node and record, and -1 stands for no match on both sides.
		if(k < wanted.size())
			EXPECT_EQ(nodes[k] ? nodes[k]->getOffset() : -1, found[k] ? found[k]->offset : -1) << wanted[k];
	}
	EXPECT_NE(nodes.back(), nullptr);
	EXPECT_EQ(nodes.back(), nodes[0]);
	std::vector<FFileArchiveNode*> nowhere;
	FFileArchive::findChildNodes(nullptr, texts, nowhere);
	EXPECT_EQ(nowhere, std::vector<FFileArchiveNode*>(texts.size(), nullptr));
}
