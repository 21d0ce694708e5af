#include "archive/FResourceArchive.h"
#include "base/Buffer.h"
#include "files/FMemoryStream.h"
#include "library/ContainerTextEntries.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;
using namespace Quillmark::LibraryFixtures;

namespace {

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
		std::string path = root / ("c" + std::to_string(++count) + ".kpxsound");
		EXPECT_TRUE(writeContainer(path, fixture));
		return new FResourceArchive(path);
	}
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
	int32 count = 0;
};

} // namespace

TEST_F(ContainerTextEntriesTest, DependencyLinesGiveTheSameSetHoweverTheyAreLaidOut)
{
	const WQD::GUIDSet clean = dependenciesOf(std::string(kGUIDA) + "\n" + kGUIDB);
	EXPECT_EQ(clean, (WQD::GUIDSet{guidOf(kGUIDA), guidOf(kGUIDB)}));
	EXPECT_EQ(dependenciesOf(std::string("\r\n") + kGUIDA + "  \r\n\r\n\t" + kGUIDB + " \t\r\n\n"), clean);
	EXPECT_EQ(dependenciesOf(std::string(kGUIDA) + "\r" + kGUIDB + "\r" + kGUIDA), clean) << "duplicates collapse";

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
	EXPECT_EQ(*dependenciesOf("1z112233445566778899aabbccddeeff").begin(), guidOf("00112233445566778899AABBCCDDEEFF"));

	// Replacements read the same way from their own entry.
	ContainerFixture fixture;
	fixture.textEntry("replacements.txt", kGUIDB);
	FResourceArchive* archive = container(fixture);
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
	    {"a\\b", false, true, "", true},
	    {"two\nlines", false, true, "", true},
	    {sampleText(4000), true, false, "", false}, // a compressed entry counts as absent
	    {std::string(2 << 20, 'x'), false, false, "", false},
	};
	for(const Case& c : cases)
	{
		ContainerFixture fixture;
		fixture.textEntry("kpxsoundlocation.txt", c.entry, c.compressed);
		FResourceArchive* archive = container(fixture);
		String word;
		word.assign("");
		bool refused = !c.refused;
		EXPECT_EQ(WQD::readLocationText(archive, word, &refused), c.present) << c.entry.substr(0, 20);
		EXPECT_EQ(utf8Text(word), c.word) << c.entry.substr(0, 20);
		EXPECT_EQ(refused, c.refused) << c.entry.substr(0, 20);
		archive->release();
	}

	// Without the entry there is no word.
	FResourceArchive* archive = container(ContainerFixture());
	String word;
	EXPECT_FALSE(WQD::readLocationText(archive, word));
	archive->release();
}

TEST_F(ContainerTextEntriesTest, TextEntriesAppendTheirLinesToTheCallersText)
{
	ContainerFixture fixture;
	fixture.textEntry("permissions.txt", " DenyRemove \r\n\r\nHide\n");
	fixture.textEntry("kpxsounddependencies.txt", std::string(2 << 20, 'x'));
	FResourceArchive* archive = container(fixture);
	String text("Earlier");
	EXPECT_TRUE(WQD::readPermissionsText(archive, text));
	EXPECT_EQ(utf8Text(text), "Earlier\nDenyRemove\nHide");
	EXPECT_TRUE(archive->isOpen()) << "the reader opens the archive itself";

	String large;
	EXPECT_FALSE(WQD::readArchiveTextEntry(archive, WQD::kDependenciesEntry, large)) << "above 1 MiB";
	WQD::GUIDSet set;
	WQD::readDependencies(archive, set);
	EXPECT_TRUE(set.empty());
	archive->release();

	auto* missing = new FResourceArchive(root / "missing.kpxsound");
	String none;
	EXPECT_FALSE(WQD::readPermissionsText(missing, none));
	missing->release();
}

TEST_F(ContainerTextEntriesTest, AnEntryThatCannotBeReadIsPresentAndEmpty)
{
	ContainerFixture fixture;
	fixture.textEntry("permissions.txt", "Hide");
	std::string path = root / "damaged.kpxsound";
	ASSERT_TRUE(writeContainer(path, fixture));
	// Point the entry's data past the end of the file.
	std::string bytes = readBytes(path);
	size_t name = bytes.rfind(std::string("permissions.txt") + '\0');
	ASSERT_NE(name, std::string::npos);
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
		memory->rewind();
		String text;
		text.assign(before);
		Buffer line;
		while(memory->readLine(line, true))
		{
			if(!text.isEmpty())
				text.append("\n");
			text.append(line.getFill() > 0 ? line.str8() : "");
		}
		memory->release();
		return utf8Text(text);
	};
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
			EXPECT_TRUE(WQD::readPermissionsText(archive, text));
			EXPECT_EQ(utf8Text(text), streamLines(bytes, before)) << bytes.substr(0, 40) << " after '" << before << "'";
			archive->release();
		}
}
