/*
 * Checks the archive record class from outside: the XML document it writes, the attribute tree and
 * binary archive it passes through, and its comparisons, copies and file saves. Most tests build a
 * record, send it through one of these routes and compare the result with a literal or with a
 * second route taken as the reference. Writing a record can rewrite its Substitute text, so
 * helpers take records by non-const reference and some tests work on copies or take a state just
 * once. Streams, trees and records made with new are reference counted and are given up with
 * release().
 */
#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "archive/FStreamProxy.h"
#include "base/ClassFactory.h"
#include "components/ApplicationVersionStrings.h"
#include "files/FMemoryStream.h"
#include "files/FNPath.h"
#include "library/ArchiveInfo.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>
#include <string>

using namespace Quillmark;
using QuMedia::ArchiveInfo;

namespace {

// The record of the document test: a fixed GUID and time, one wide text, one additional value.
ArchiveInfo fixedRecord(const char8* layoutVersion)
{
	// Fields not set here, such as Website or Comment, stay as the constructor leaves them: empty
	// and wide. The narrow literals make narrow texts, and only the u"" literal makes a wide one,
	// so the document shows both forms. The Substitute text carries two entries that are no GUIDs
	// and a lower-case GUID between blanks, which writing has to clean up.
	ArchiveInfo info;
	info.setGUID(FUID(0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF));
	info.set(ArchiveInfo::kArchiveInfoVersion, String(layoutVersion));
	info.set(ArchiveInfo::kVersion, String("2.1"));
	info.set(ArchiveInfo::kShortName, String("Keys"));
	info.set(ArchiveInfo::kLongName, String(u"Keys & Strings \u00e9"));
	info.set(ArchiveInfo::kManufacturer, String("Quillmark"));
	info.set(ArchiveInfo::kLicenseLevel, String("2"));
	info.set(ArchiveInfo::kProductFamilyName, String("Carvel"));
	info.set(ArchiveInfo::kSubstitute, String("x, ffeeddccbbaa99887766554433221100 ,y"));
	info.set(ArchiveInfo::kCreationDateTime, String("2024-01-02T03:04:05Z"));
	info.setAdditionalAttribute("Origin", "factory");
	return info;
}

// Takes the record by non-const reference because writing normalises it: the Substitute text
// afterwards holds only the GUIDs in their written form.
std::string documentOf(ArchiveInfo& info)
{
	return LibraryFixtures::infoDocument(info);
}

ArchiveInfo recordFromDocument(const std::string& text)
{
	// A failed load is reported but does not stop the caller, which then gets the record in
	// whatever state the load left it. The cast only satisfies the stream's constructor; the text
	// belongs to the caller and outlives the stream, which is released before the return.
	ArchiveInfo info;
	auto* stream = new FMemoryStream(const_cast<char*>(text.data()), static_cast<int64>(text.size()));
	EXPECT_TRUE(info.loadFromStream(stream));
	stream->release();
	return info;
}

} // namespace

// The comparison is byte for byte, so a change in key order, indentation, line end or the wide
// attribute fails here even if the document could still be read.
TEST(ArchiveInfoTest, WritesTheDocumentOfAFixedRecord)
{
	ArchiveInfo info = fixedRecord("7");
	// Each line ends in a carriage return alone, with no line feed.
	auto line = [](const std::string& text) { return text + "\r"; };
	auto value = [&](const char* key, const char* text) {
		return line(std::string("   <string name=\"") + key + "\" value=\"" + text + "\"/>");
	};
	// A field that was never set is still written, with an empty value. It carries wide="true"
	// because a new record's texts are wide until a narrow one replaces them.
	auto empty = [&](const char* key) { return line(std::string("   <string name=\"") + key + "\" value=\"\" wide=\"true\"/>"); };
	// Layout version 7 brings in LicenseLevel and ProductFamilyName; the specification keys are
	// absent because the record names no specification. The ampersand in LongName is escaped and
	// its accented letter becomes the two UTF-8 bytes C3 A9. Of the Substitute text "x, ffee...
	// ,y" only the GUID remains, in upper case and without blanks.
	std::string expected = line("<?xml version=\"1.0\" encoding=\"utf-8\"?>") + line("<ArchiveInfo>") +
	                       value("ArchiveInfoVersion", "7") + value("GUID", "00112233445566778899AABBCCDDEEFF") +
	                       value("Version", "2.1") + value("ShortName", "Keys") +
	                       line("   <string name=\"LongName\" value=\"Keys &amp; Strings \xC3\xA9\" wide=\"true\"/>") +
	                       empty("ShortFamilyName") + empty("LongFamilyName") + value("Manufacturer", "Quillmark") +
	                       empty("Website") + empty("Comment") + empty("Optional") + empty("License") +
	                       empty("EncryptionKey") + empty("SortwellVersion") + empty("BinaryFlags") + empty("Browseable") +
	                       line("   <member name=\"Additional Attributes\">") +
	                       line("      <string name=\"Origin\" value=\"factory\"/>") + line("   </member>") +
	                       value("LicenseLevel", "2") + value("ProductFamilyName", "Carvel") +
	                       value("Substitute", "FFEEDDCCBBAA99887766554433221100") +
	                       value("CreationDateTime", "2024-01-02T03:04:05Z") + empty("CreatorApplicationName") +
	                       empty("CreatorApplicationVersion") + empty("RodaridSetGUID") + line("</ArchiveInfo>");
	EXPECT_EQ(documentOf(info), expected);

	// Read back, every text keeps its value and its width.
	ArchiveInfo read = recordFromDocument(expected);
	EXPECT_TRUE(read.isEqual(&info));
	EXPECT_EQ(read.getGUIDText().compare(String("00112233445566778899AABBCCDDEEFF")), 0);
	// This relies on the field ids running from 0 to kFieldCount - 1 without gaps. Substitute
	// matches too, although the record was filled with extra entries, because writing the document
	// above has already normalised the text in info itself.
	for(int32 field = 0; field < ArchiveInfo::kFieldCount; field++)
	{
		auto key = ArchiveInfo::Field(field);
		EXPECT_EQ(LibraryFixtures::utf8Text(read.get(key)), LibraryFixtures::utf8Text(info.get(key))) << ArchiveInfo::keyOf(key);
		EXPECT_EQ(read.get(key).isWideString(), info.get(key).isWideString()) << ArchiveInfo::keyOf(key);
	}
	EXPECT_STREQ(read.getAdditionalAttribute("Origin"), "factory");
	// A missing name gives null, not an empty text, so a caller has to check before using the
	// pointer.
	EXPECT_EQ(read.getAdditionalAttribute("Missing"), nullptr);
}

// The licence keys start at layout version 7: "6" leaves them out and "7" writes them. "v12"
// counts as high enough in spite of its leading letter, and an empty version counts as too low.
// The specification keys ignore the layout version, as the last case shows: no version, yet both
// are written.
TEST(ArchiveInfoTest, LayoutVersionDecidesTheLicenceKeysAndSpecificationItsOwn)
{
	struct Case
	{
		const char8* layoutVersion;
		const char8* specification;
		bool licenceKeys;
	} cases[] = {{"3", "", false}, {"6", "", false}, {"7", "", true}, {"v12", "Spec", true}, {"", "Spec", false}};
	for(const Case& c : cases)
	{
		ArchiveInfo info = fixedRecord(c.layoutVersion);
		info.set(ArchiveInfo::kSpecification, String(c.specification));
		// Set in every case, so that its absence from the tree can only come from the empty
		// Specification: the two keys are written together or not at all.
		info.set(ArchiveInfo::kSpecificationVersion, String("1"));
		auto* tree = new FAttributes;
		ASSERT_TRUE(info.writeAttributes(*tree));
		EXPECT_EQ(tree->contains("LicenseLevel"), c.licenceKeys) << c.layoutVersion;
		EXPECT_EQ(tree->contains("ProductFamilyName"), c.licenceKeys) << c.layoutVersion;
		bool specified = c.specification[0] != 0;
		EXPECT_EQ(tree->contains("Specification"), specified) << c.layoutVersion;
		EXPECT_EQ(tree->contains("SpecificationVersion"), specified) << c.layoutVersion;
		tree->release();
	}
}

// The text is split at commas, blanks around an entry are dropped, and an entry stays only if 32
// characters are left. In "a, 0011... , b" the entries "a" and "b" fall away. What stays is
// written in upper case and joined with a comma and one blank. The length decides, not the digits:
// "zz11..." has 32 characters, so it is kept and its first pair becomes 00.
TEST(ArchiveInfoTest, SubstituteKeepsOnlyTheGUIDsItNames)
{
	struct Case
	{
		const char8* text;
		const char8* written;
	} cases[] = {
	    {"a, 00112233445566778899aabbccddeeff , b", "00112233445566778899AABBCCDDEEFF"},
	    {"00112233445566778899AABBCCDDEEFF,FFEEDDCCBBAA99887766554433221100",
	     "00112233445566778899AABBCCDDEEFF, FFEEDDCCBBAA99887766554433221100"},
	    {"0011223344556677 8899AABBCCDDEEFF", ""}, // 33 characters with the blank
	    {"", ""},
	    {",,,", ""},
	    // A pair that does not start with a hex digit gives 0.
	    {"zz112233445566778899AABBCCDDEEFF", "00112233445566778899AABBCCDDEEFF"},
	};
	for(const Case& c : cases)
	{
		ArchiveInfo info;
		info.set(ArchiveInfo::kSubstitute, String(c.text));
		auto* tree = new FAttributes;
		ASSERT_TRUE(info.writeAttributes(*tree));
		String written;
		// The key has to be in the tree even when no entry survives; ",,," gives an empty text,
		// not a missing key.
		ASSERT_TRUE(tree->getString("Substitute", written)) << c.text;
		EXPECT_EQ(LibraryFixtures::utf8Text(written), c.written) << c.text;
		tree->release();
	}
}

// Reading is a merge: a key the tree lacks leaves the field alone, so Comment stays "kept" while
// ShortName changes from "old" to "new". The same record and tree are used for three reads in a
// row, so each step builds on the state before it.
TEST(ArchiveInfoTest, ReadingKeepsWhatIsMissingAndTakesOnlyAWholeGUIDText)
{
	ArchiveInfo info;
	info.set(ArchiveInfo::kComment, String("kept"));
	info.set(ArchiveInfo::kShortName, String("old"));
	auto* tree = new FAttributes;
	tree->setString8("ShortName", "new");
	tree->setString8("LongName", "Long");
	tree->setString8("Version", "1");
	ASSERT_TRUE(info.readAttributes(*tree));
	EXPECT_EQ(LibraryFixtures::utf8Text(info.get(ArchiveInfo::kComment)), "kept");
	EXPECT_EQ(LibraryFixtures::utf8Text(info.get(ArchiveInfo::kShortName)), "new");
	// The read itself succeeded without a GUID, so its result says nothing about whether the
	// record is usable; isValid() has to be asked separately.
	EXPECT_FALSE(info.getGUID().isValid());
	EXPECT_FALSE(info.isValid()) << "no GUID";

	// Sixteen digits are half a GUID. They are not padded or taken in part, and the read still
	// returns true.
	tree->setString8("GUID", "0011223344556677");
	ASSERT_TRUE(info.readAttributes(*tree));
	EXPECT_FALSE(info.getGUID().isValid()) << "a text of another length leaves the bytes";
	tree->setString8("GUID", "0102030405060708090A0B0C0D0E0F10");
	ASSERT_TRUE(info.readAttributes(*tree));
	// The text's digits fill the four 32-bit values from left to right, eight digits each:
	// "01020304" becomes 0x01020304. With names and version read earlier, the GUID was the last
	// thing isValid() needed.
	EXPECT_EQ(info.getGUID(), FUID(0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10));
	EXPECT_TRUE(info.isValid());
	tree->release();

	// A document that is no record reads nothing.
	ArchiveInfo other;
	// The document breaks off inside a start tag, before the tag's closing bracket.
	const std::string broken = "<?xml version=\"1.0\"?><ArchiveInfo><string name=\"Version\" value=\"1\"";
	auto* stream = new FMemoryStream(const_cast<char*>(broken.data()), static_cast<int64>(broken.size()));
	EXPECT_FALSE(other.loadFromStream(stream));
	stream->release();
}

// Two questions are kept apart. isBrowseableValue() looks only at the record's text: empty, "1"
// and "x1" give true, while "0", "2" and "none" give false. isBrowseable() lets the GUID lists
// decide first and falls back on that value for a GUID on neither list. So "0" with a GUID of the
// first list is browseable, and "1" with one of the second is not.
TEST(ArchiveInfoTest, BrowseRuleUsesTheListsOfTheMakersArchives)
{
	// GUIDs from the lists (placeholders of the maker's own archives).
	const FUID always(0x5A1E0000, 0x0000B0B5, 0xE0000000, 0x00000003);
	const FUID never(0x5A1E0000, 0x0000DEAD, 0xB0000000, 0x00000016);
	// On neither list, so both results have to agree for it.
	const FUID other(0x12345678, 0, 0, 1);
	struct Case
	{
		const char8* browseable;
		FUID id;
		bool value;
		bool browseableResult;
	} cases[] = {
	    {"0", other, false, false}, {"0", always, false, true},    {"2", always, false, true},
	    {"", never, true, false},   {"1", never, true, false},     {"1", other, true, true},
	    {"", other, true, true},    {"x1", always, true, true},    {"none", other, false, false},
	};
	for(const Case& c : cases)
	{
		ArchiveInfo info;
		info.setGUID(c.id);
		info.set(ArchiveInfo::kBrowseable, String(c.browseable));
		EXPECT_EQ(info.isBrowseableValue(), c.value) << c.browseable;
		EXPECT_EQ(info.isBrowseable(), c.browseableResult) << c.browseable;
	}
}

// A result of -1 means either lower or not comparable. "1.10" against "1.2" gives -1, and so does
// the reverse, because a middle part of 10 is out of range; a third part of 100 and a negative
// version act the same way. "2" against "1.9.99" gives 1, so 9 and 99 are still in range. A
// missing part counts as zero: "1.0" equals "1". Callers must not swap the sides and expect the
// sign to turn.
TEST(ArchiveInfoTest, ComparesVersionsAndCreationTimes)
{
	struct Case
	{
		const char8* mine;
		const char8* theirs;
		int32 result;
	} cases[] = {
	    {"1.2", "1.2", 0},  {"2", "1.9.99", 1}, {"1.0", "1", 0},     {"1.2.3", "1.2.4", -1},
	    {"1.10", "1.2", -1}, {"1.2", "1.10", -1}, {"-1", "0", -1},    {"0", "-1", -1},
	    {"1.2.100", "1", -1}, {"1", "1.2.100", -1}, {"3", "2.5", 1},  {"1.2.34", "1.2.5", 1},
	};
	for(const Case& c : cases)
	{
		ArchiveInfo mine, theirs;
		mine.set(ArchiveInfo::kVersion, String(c.mine));
		theirs.set(ArchiveInfo::kVersion, String(c.theirs));
		EXPECT_EQ(mine.compareVersion(&theirs), c.result) << c.mine << " against " << c.theirs;
	}
	ArchiveInfo one;
	one.set(ArchiveInfo::kVersion, String("1"));
	EXPECT_EQ(one.compareVersion(nullptr), -1);
	// An object of another class, like null, compares as -1 instead of being read as a record.
	auto* notARecord = new FMemoryStream;
	EXPECT_EQ(one.compareVersion(notARecord), -1);
	EXPECT_EQ(one.compare(notARecord), -1);
	EXPECT_EQ(one.compare(nullptr), -1);
	notARecord->release();

	// The third record has no creation time. Against it the result is 0 from either side, so 0
	// does not prove that two times are equal.
	ArchiveInfo earlier, later, unknown;
	earlier.set(ArchiveInfo::kCreationDateTime, String("2020-05-01T10:00:00Z"));
	later.set(ArchiveInfo::kCreationDateTime, String("2021-01-01T00:00:00Z"));
	EXPECT_LT(earlier.compareCreationDateTime(&later), 0);
	EXPECT_GT(later.compareCreationDateTime(&earlier), 0);
	EXPECT_EQ(later.compareCreationDateTime(&unknown), 0);
	EXPECT_EQ(unknown.compareCreationDateTime(&later), 0);
}

TEST(ArchiveInfoTest, BinaryArchiveRoundTrip)
{
	ArchiveInfo info = fixedRecord("7");
	auto* stream = new FMemoryStream;
	{
		// The flag selects the direction: true writes, false reads. Each archive lives in a block
		// of its own, so the writing one is gone before the stream is rewound for the reading one.
		FNewArchive archive(stream, true);
		ASSERT_TRUE(info.write(archive));
	}
	stream->rewind();
	ArchiveInfo read;
	{
		FNewArchive archive(stream, false);
		ASSERT_TRUE(read.read(archive));
	}
	stream->release();
	EXPECT_EQ(read.getGUID(), info.getGUID());
	// Only the characters are compared here; unlike the document test, this one makes no claim
	// about the width of the texts.
	for(int32 field = 0; field < ArchiveInfo::kFieldCount; field++)
		EXPECT_EQ(LibraryFixtures::utf8Text(read.get(ArchiveInfo::Field(field))), LibraryFixtures::utf8Text(info.get(ArchiveInfo::Field(field))));
	EXPECT_STREQ(read.getAdditionalAttribute("Origin"), "factory");

	// The class registry makes records by name, as attribute trees and archives need.
	auto* made = ClassFactory::instance()->createInstance("ArchiveInfo");
	// The registry hands out a new instance that the caller owns, hence the release at the end.
	ASSERT_NE(made, nullptr);
	EXPECT_TRUE(CmObject::fromUnknown(made)->isTypeOf("ArchiveInfo"));
	made->release();
}

TEST(ArchiveInfoTest, CopiesOwnTheirAdditionalAttributes)
{
	// Each copy is freed first once; AddressSanitizer sees any shared list.
	for(bool originalFirst : {true, false})
	{
		// Three ways of copying are covered: the copy constructor here, clone() and then
		// assignment. The assigned record is on the stack and outlives the other two, so its
		// attributes are read once more after both are freed.
		auto* original = new ArchiveInfo(fixedRecord("4"));
		auto* copy = static_cast<ArchiveInfo*>(original->clone());
		ArchiveInfo assigned;
		assigned = *original;
		copy->setAdditionalAttribute("Origin", "copy");
		EXPECT_STREQ(original->getAdditionalAttribute("Origin"), "factory");
		// The two records now differ in "Origin" and still count as equal: isEqual() does not look
		// at additional attributes.
		EXPECT_TRUE(copy->isEqual(original));
		if(originalFirst)
		{
			original->release();
			EXPECT_STREQ(copy->getAdditionalAttribute("Origin"), "copy");
			copy->release();
		}
		else
		{
			copy->release();
			EXPECT_STREQ(original->getAdditionalAttribute("Origin"), "factory");
			original->release();
		}
		EXPECT_STREQ(assigned.getAdditionalAttribute("Origin"), "factory");
	}
}

// createDefault() returns a record the caller owns and must release. It has a GUID, layout
// version, version and manufacturer but no names, so it is not valid until the caller sets them.
TEST(ArchiveInfoTest, DefaultsAndCreatorStamp)
{
	ArchiveInfo* info = ArchiveInfo::createDefault();
	EXPECT_TRUE(info->getGUID().isValid());
	EXPECT_EQ(info->getGUIDText().length(), 32);
	EXPECT_EQ(LibraryFixtures::utf8Text(info->get(ArchiveInfo::kArchiveInfoVersion)), "3");
	EXPECT_EQ(LibraryFixtures::utf8Text(info->get(ArchiveInfo::kVersion)), "1");
	EXPECT_EQ(LibraryFixtures::utf8Text(info->get(ArchiveInfo::kManufacturer)), "Quillmark");
	EXPECT_EQ(LibraryFixtures::utf8Text(info->get(ArchiveInfo::kBinaryFlags)), std::string(32, '0'));
	// Width tells which fields the defaults touched: Comment was set to a narrow text, while
	// LicenseLevel still has the wide text of the constructor.
	EXPECT_FALSE(info->get(ArchiveInfo::kComment).isWideString());
	EXPECT_TRUE(info->get(ArchiveInfo::kLicenseLevel).isWideString()) << "left as constructed";
	EXPECT_FALSE(info->isValid()) << "no names yet";

	info->stampCreator();
	const String* versions = getApplicationVersionStrings();
	// The expected text follows the stamp's own rule: the build is added only if there is one. A
	// version "1.2" with build "34" would give "1.2 build 34 MAC", and without a build "1.2 MAC".
	std::string version = LibraryFixtures::utf8Text(versions[kApplicationVersion]);
	if(!versions[kApplicationBuild].isEmpty())
		version += " build " + LibraryFixtures::utf8Text(versions[kApplicationBuild]);
	EXPECT_EQ(LibraryFixtures::utf8Text(info->get(ArchiveInfo::kCreatorApplicationVersion)), version + " MAC");
	EXPECT_FALSE(info->get(ArchiveInfo::kCreatorApplicationVersion).isWideString());
	std::string stamp = LibraryFixtures::utf8Text(info->get(ArchiveInfo::kCreationDateTime));
	// The form is that of "2024-01-02T03:04:05Z": ten characters of date, then the T at index 10,
	// eight of time and the closing Z, twenty in all.
	EXPECT_EQ(stamp.size(), 20u);
	EXPECT_EQ(stamp[10], 'T');
	info->release();

	String text;
	ArchiveInfo::generateGUIDText(text);
	EXPECT_EQ(text.length(), 32);
}

TEST(ArchiveInfoTest, SavingToAFileReplacesItWholeOrNotAtAll)
{
	LibraryFixtures::ScratchRoot root;
	FNPath path(root / "info.xml", FPath::kFile);
	ArchiveInfo info = fixedRecord("7");
	ASSERT_TRUE(info.saveToFile(&path));
	ArchiveInfo read;
	ASSERT_TRUE(read.loadFromFile(&path));
	EXPECT_TRUE(read.isEqual(&info));

	// A write that fails half way leaves the earlier file as it was, and nothing beside it.
	const std::string before = LibraryFixtures::readBytes(root / "info.xml");
	// The comment alone takes 20000 bytes, far above the 4096 that the limit below allows a file,
	// so the save is bound to fail after it has begun.
	info.set(ArchiveInfo::kComment, String(std::string(20000, 'c').c_str()));
	{
		// The limit holds only inside this block; the reads and checks after it run without it.
		LibraryFixtures::FileSizeLimit limit(4096);
		EXPECT_FALSE(info.saveToFile(&path));
	}
	EXPECT_EQ(LibraryFixtures::readBytes(root / "info.xml"), before);
	// Counts the regular files lying directly in the folder. One is info.xml itself, so a second
	// would be a leftover of the failed save.
	int32 files = 0;
	for(const auto& item : std::filesystem::directory_iterator(root.path()))
		files += item.is_regular_file() ? 1 : 0;
	EXPECT_EQ(files, 1);

	// Saving does not create a missing parent folder; it fails, and so does loading.
	FNPath nowhere(root / "missing/info.xml", FPath::kFile);
	EXPECT_FALSE(info.saveToFile(&nowhere));
	EXPECT_FALSE(read.loadFromFile(&nowhere));
}

namespace {

// Everything a record holds, each text with its width, as one text to compare.
std::string recordState(ArchiveInfo& info)
{
	// Each text becomes its width, a mark for a null pointer, and its characters. A narrow "Keys"
	// gives "n:Keys|", and a wide text without a buffer gives "w0:|". Two records that print alike
	// but differ in width or in null against empty therefore get different states.
	std::string state;
	auto put = [&state](const String& text) {
		bool wide = text.isWideString();
		// The pointer is asked for in the text's own width, so that the null test concerns the
		// buffer the text really has.
		bool none = wide ? text.text16() == nullptr : text.text8() == nullptr;
		state += std::string(wide ? "w" : "n") + (none ? "0:" : ":") + LibraryFixtures::utf8Text(text) + "|";
	};
	for(int32 field = 0; field < ArchiveInfo::kFieldCount; field++)
		put(info.get(static_cast<ArchiveInfo::Field>(field)));
	// The GUID goes in twice, as the text the record gives and as digits made from the id, so a
	// disagreement between the two shows up.
	put(info.getGUIDText());
	// 32 digits and the closing zero.
	char8 digits[33];
	info.getGUID().toString(digits);
	state += digits;
	auto* document = new FMemoryStream;
	// The document comes last because writing it normalises the Substitute text, while the fields
	// above were recorded before that. A second call on the same record can thus give another
	// state. The document is also the only part that shows additional attributes.
	info.saveToStream(document);
	state += "|" + std::string(reinterpret_cast<const char*>(document->getData()), static_cast<size_t>(document->getSize()));
	document->release();
	return state;
}

} // namespace

// loadFromStream() is the reference. The other ways of reading a document must return the same
// result and leave the same state, also for broken documents, so a faster path may not accept,
// reject or partly store anything differently.
TEST(ArchiveInfoTest, ADocumentInMemoryReadsAsTheStreamReaderReadsIt)
{
	ArchiveInfo plain = LibraryFixtures::sampleInfo(5);
	ArchiveInfo withExtras = fixedRecord("7");
	const std::string head = "<?xml version=\"1.0\"?>\n<ArchiveInfo>\n";
	// The value goes in as it stands, without escaping, so the cases can carry entities, stray
	// bytes and broken UTF-8.
	auto text = [](const char* name, const char* value) {
		return std::string("<string name=\"") + name + "\" value=\"" + value + "\"/>\n";
	};
	const std::string guid = text("GUID", "0102030405060708090A0B0C0D0E0F10");
	// The cases are std::string, not plain literals, so that the zero bytes joined on with
	// std::string(1, '\0') count in the length and reach the readers. Several cases come in pairs
	// that differ by one character or one unit of length, such as values of 2047 and 2048
	// characters, to keep the readers in step on both sides.
	const std::string cases[] = {
	    documentOf(plain),
	    documentOf(withExtras), // a wide text and additional attributes
	    head + guid + text("ShortName", "first") + text("ShortName", "second") + "</ArchiveInfo>",
	    head + "<int name=\"ShortName\" value=\"3\"/>" + text("ShortName", "text") + "</ArchiveInfo>",
	    head + "<string name=\"Comment\" value=\"on\" wide=\"true\"/></ArchiveInfo>",
	    head + "<string name=\"Comment\" value=\"caf\xC3\xA9\" wide=\"1\"/>" + text("Website", "\xE9t\xE9") + "</ArchiveInfo>",
	    head + "<string name=\"Comment\" value=\"bad \xC3\" wide=\"true\"/>" + text("Comment", "second") + "</ArchiveInfo>",
	    head + "<string name=\"Comment\" value=\"plain\" wide=\"no\"/><string name=\"License\" value=\"\" wide=\"true\"/></ArchiveInfo>",
	    head + "<string name=\"Comment\">as content</string></ArchiveInfo>",
	    head + text("Comment", "caf\xC3\xA9") + "</ArchiveInfo>",
	    head + text("Comment", "&amp;&lt;&#65;&#233;") + "</ArchiveInfo>",
	    head + text("Comment", "") + text("Unknown", "x") + guid + "</ArchiveInfo>",
	    head + text("GUID", "0011") + "</ArchiveInfo>",
	    head + "<string name=\"Comment\" value=\"outer\"><string name=\"Version\" value=\"9\"/></string></ArchiveInfo>",
	    head + "<string value=\"no name\"/>" + text("Version", "2") + "</ArchiveInfo>",
	    head + text("Additional Attributes", "x") + "</ArchiveInfo>",
	    head + "<ArchiveInfo>" + text("Version", "3") + "</ArchiveInfo></ArchiveInfo>",
	    head + "<rootObjects/>" + text("Version", "4") + "</ArchiveInfo>",
	    head + "<other/></ArchiveInfo>",
	    "<Other>" + text("Version", "5") + "</Other>",
	    text("Version", "6"),
	    head + text("Version", "7"),
	    head + "<string name=\"Version\" value=\"8\"",
	    "",
	    // Forms read straight from memory, and their near misses, which the tokenizer reads.
	    "\r\n\t<?xml version='1.0' encoding=\"utf-8\"  ?>\r\n<ArchiveInfo >\t" + guid +
	        "<string\tvalue='a&apos;b' wide='0'\r\nname='ShortName'/><string name=\"LongName\"value=\"x>y<z\" name=\"Comment\"/>"
	        "<string name=\"Website\" value=\"&#x41;&#0;&bogus;&amp\" unknown=\"\"/></ArchiveInfo>\n\n",
	    "<?xml version=\"1.0\"\n?>" + text("Version", "2") + "<ArchiveInfo>" + text("Version", "3") + "</ArchiveInfo>",
	    "<?xml\nversion=\"1.0\"?><ArchiveInfo>" + text("Version", "3") + "</ArchiveInfo>",
	    "<?xml?><ArchiveInfo>" + text("Version", "3") + "</ArchiveInfo>",
	    head + "<string name = \"Version\" value= \"4\"/></ArchiveInfo>",
	    head + "<string/>" + text("Version", "4") + "</ArchiveInfo>",
	    head + "<stringx name=\"Version\" value=\"4\"/></ArchiveInfo>",
	    head + text("Version", "5") + "</ArchiveInfoTail>",
	    head + text("Version", "5") + "</ArchiveInfo>" + text("Comment", "after the root"),
	    head + text("Version", "5") + "</ArchiveInfo> trailing text",
	    head + text("Version", "5") + "</ArchiveInfo>\n" + std::string(1, '\0') + "<junk",
	    head + "<string name=\"Version\" value=\"6" + std::string(1, '\0') + "\"/></ArchiveInfo>",
	    head + "<string name=\"Version\" value=\"6",
	    head + "<string name=\"Version\" value='6\"/></ArchiveInfo>",
	    head + "<string name=\"Version\" value=\"" + std::string(2047, '7') + "\"/></ArchiveInfo>",
	    head + "<string name=\"Version\" value=\"" + std::string(2048, '7') + "\"/></ArchiveInfo>",
	    head + "<string " + std::string(47, 'n') + "=\"\" name=\"Version\" value=\"8\"/></ArchiveInfo>",
	    head + "<string " + std::string(48, 'n') + "=\"\" name=\"Version\" value=\"8\"/></ArchiveInfo>",
	    head + "<string name=\"Version\" value=\"9\"/ ></ArchiveInfo>",
	    "<ArchiveInfo/>" + text("Version", "9"),
	    "\xEF\xBB\xBF" + head + text("Version", "9") + "</ArchiveInfo>",
	    // The content tools' form of an element, read at once, and its near misses.
	    head + "<string name=\"Version\" value=\"4\" />" + "<string name='ShortName' value='s'/></ArchiveInfo>",
	    head + "<string name=\"Version\"  value=\"4\"/><string name=\"Comment\" value=\"c\"wide=\"true\"/></ArchiveInfo>",
	    head + "<string name=\"Version\" value=\"4\" wide=\"true\" extra=\"1\"/></ArchiveInfo>",
	    head + "<string name=\"Comment\" value=\"c\" wide=\"true\" wide=\"false\"/></ArchiveInfo>",
	    head + "<string name=\"Version\" name=\"Comment\" value=\"4\"/></ArchiveInfo>",
	    head + "<string name=\"Ver&#115;ion\" value=\"4\"/><string name=\"Comment\" value=\"a&#0;b\" wide=\"true\"/></ArchiveInfo>",
	    head + "<string name=\"Version\" value=\"4\" wide=\"tr" + std::string(1, '\0') + "ue\"/></ArchiveInfo>",
	    head + "<string name=\"Version\" value=\"4\"/" + "</ArchiveInfo>",
	    // What a record carries over depends on its layout version, its specification and its
	    // substitutes.
	    head + text("ArchiveInfoVersion", "7") + text("LicenseLevel", "2") + text("ProductFamilyName", "Fam") +
	        text("Specification", "Spec") + text("SpecificationVersion", "3") + "</ArchiveInfo>",
	    head + text("ArchiveInfoVersion", "4") + text("LicenseLevel", "2") + text("ProductFamilyName", "Fam") +
	        text("Specification", "") + text("SpecificationVersion", "3") + guid + "</ArchiveInfo>",
	    head + text("Substitute", "0102030405060708090a0b0c0d0e0f10 , bad,1112131415161718191A1B1C1D1E1F20") +
	        "<string name=\"LongName\" value=\"\" wide=\"true\"/>" + text("ShortName", "") + "</ArchiveInfo>",
	};
	for(const std::string& document : cases)
		for(bool fresh : {true, false})
		{
			// A new record shows what the document sets; a filled one shows what it leaves alone,
			// since fields the document does not name must keep their old texts.
			ArchiveInfo byStream = fresh ? ArchiveInfo() : LibraryFixtures::sampleInfo(9);
			ArchiveInfo inMemory = fresh ? ArchiveInfo() : LibraryFixtures::sampleInfo(9);
			auto* stream = new FMemoryStream(const_cast<char*>(document.data()), static_cast<int64>(document.size()));
			bool streamRead = byStream.loadFromStream(stream);
			// The first load has moved the stream's position, so the second one needs it back at
			// the start.
			stream->rewind();
			EXPECT_EQ(inMemory.loadFromDocument(stream), streamRead) << document;
			// Taken once: writing a record out for its state settles its substitute text.
			const std::string expected = recordState(byStream);
			EXPECT_EQ(recordState(inMemory), expected) << document;
			// Through a stream that is not memory, the document goes to the tokenizer.
			ArchiveInfo tokenized = fresh ? ArchiveInfo() : LibraryFixtures::sampleInfo(9);
			auto* window = new FStreamProxy(stream, 0, static_cast<int64>(document.size()));
			EXPECT_EQ(tokenized.loadFromDocument(window), streamRead) << document;
			// The proxy is released before the stream it reads from.
			window->release();
			stream->release();
			EXPECT_EQ(recordState(tokenized), expected) << document;
			// Bytes lying in memory read as the memory stream does.
			ArchiveInfo fromBytes = fresh ? ArchiveInfo() : LibraryFixtures::sampleInfo(9);
			EXPECT_EQ(fromBytes.loadFromDocument(reinterpret_cast<const uint8*>(document.data()), document.size()),
			          streamRead)
			    << document;
			EXPECT_EQ(recordState(fromBytes), expected) << document;
			// takeDocument() is compared only for a new record; the filled round ends here.
			if(!fresh)
				continue;
			// Taken straight into a new record, a document leaves what loading it into another
			// and moving that one over leaves, text by text in width and extent.
			ArchiveInfo loaded, passed, taken;
			const auto* bytes = reinterpret_cast<const uint8*>(document.data());
			const bool read = loaded.loadFromDocument(bytes, document.size());
			// moveInto() refuses a record with additional attributes, and then copyTo() carries
			// everything over. If the document could not be read, passed stays a new record, so
			// takeDocument() must also leave its record like a new one on failure.
			if(read && !loaded.moveInto(passed))
				loaded.copyTo(&passed);
			EXPECT_EQ(taken.takeDocument(bytes, document.size()), read) << document;
			EXPECT_EQ(recordState(taken), recordState(passed)) << document;
		}
}

// The route through an attribute tree is the reference for the two direct ones: writeInto(), which
// copies the texts, and moveInto(), which takes them from the source.
TEST(ArchiveInfoTest, WritingIntoARecordGivesWhatTheAttributeTreeGives)
{
	auto records = [] {
		std::vector<ArchiveInfo> list;
		list.push_back(ArchiveInfo());
		list.push_back(LibraryFixtures::sampleInfo(3, "4"));
		list.push_back(LibraryFixtures::sampleInfo(4, "7"));
		ArchiveInfo mixed = LibraryFixtures::sampleInfo(5, "9");
		mixed.set(ArchiveInfo::kLongName, String(u"Wide \u00e9"));
		mixed.set(ArchiveInfo::kComment, String(""));
		mixed.set(ArchiveInfo::kSpecification, String("Spec"));
		mixed.set(ArchiveInfo::kSpecificationVersion, String(u"2"));
		mixed.set(ArchiveInfo::kLicenseLevel, String("3"));
		mixed.set(ArchiveInfo::kSubstitute, String(u"x, ffeeddccbbaa99887766554433221100 ,y"));
		list.push_back(mixed);
		ArchiveInfo oldLayout = mixed;
		oldLayout.set(ArchiveInfo::kArchiveInfoVersion, String("5"));
		oldLayout.set(ArchiveInfo::kSpecification, String(""));
		list.push_back(oldLayout);
		ArchiveInfo shortGUID;
		shortGUID.set(ArchiveInfo::kVersion, String("1"));
		list.push_back(shortGUID);
		// Texts with a zero unit inside go over only up to it.
		ArchiveInfo zeros = LibraryFixtures::sampleInfo(6, "2");
		// The explicit length of 7 keeps the zero and the three characters after it in the text;
		// only the three units of "cut" may arrive in the target.
		zeros.set(ArchiveInfo::kComment, String("cut\0off", 7, false));
		zeros.set(ArchiveInfo::kWebsite, String(u"cut\0off", 7, false));
		list.push_back(zeros);
		return list;
	};
	std::vector<ArchiveInfo> sources = records();
	for(size_t s = 0; s < sources.size(); s++)
		for(bool fresh : {true, false})
		{
			// The filled target checks that the direct routes overwrite and keep the same fields
			// as the tree does, including those the source's layout version or empty specification
			// leaves out.
			ArchiveInfo viaTree = fresh ? ArchiveInfo() : fixedRecord("8");
			ArchiveInfo direct = fresh ? ArchiveInfo() : fixedRecord("8");
			ArchiveInfo source = sources[s];
			auto* tree = new FAttributes;
			source.writeAttributes(*tree);
			viaTree.readAttributes(*tree);
			tree->release();
			// Every route gets its own copy of the source, because writing normalises the record
			// and moving takes its texts away.
			ArchiveInfo second = sources[s];
			EXPECT_TRUE(second.writeInto(direct));
			EXPECT_EQ(recordState(direct), recordState(viaTree)) << "record " << s << (fresh ? " into a new one" : "");
			EXPECT_EQ(recordState(second), recordState(source)) << "the source is normalised alike";
			// Taking the texts instead of copying them gives the target the same, to the unit.
			ArchiveInfo taken = fresh ? ArchiveInfo() : fixedRecord("8");
			ArchiveInfo spent = sources[s];
			EXPECT_TRUE(spent.moveInto(taken));
			EXPECT_EQ(recordState(taken), recordState(direct)) << "record " << s << " taken";
			// The lengths are compared as well, since a taken buffer could still count the units
			// after a zero that a copy leaves behind.
			for(int32 field = 0; field < ArchiveInfo::kFieldCount; field++)
				EXPECT_EQ(taken.get(ArchiveInfo::Field(field)).length(), direct.get(ArchiveInfo::Field(field)).length())
				    << "record " << s << " field " << field;
		}
	// Additional attributes go over only through the tree.
	ArchiveInfo extras = fixedRecord("7");
	// The one additional attribute "Origin" is enough for both calls to return false. The refusal
	// comes before anything is stored: the target still has the state of a new record, and a
	// caller can go on to another route.
	ArchiveInfo target;
	EXPECT_FALSE(extras.writeInto(target));
	EXPECT_FALSE(extras.moveInto(target));
	// recordState() needs a non-const reference, which a temporary record cannot bind to; the
	// object behind the pointer can, and it lives until the end of the statement.
	EXPECT_EQ(recordState(target), recordState(*std::make_unique<ArchiveInfo>()));
}
