// Writes the seed corpora of the library's fuzz targets from the fixture writer when
// SW_WRITE_FUZZ_SEEDS names the corpus folder (fuzz/corpus); otherwise there is nothing to do.
#include "library/ArchiveInfo.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Quillmark;
using namespace Quillmark::LibraryFixtures;
using QuMedia::ArchiveInfo;

namespace {

// The container is written to a file and read back. Every call uses the same file name, which is
// fine because the bytes are returned before the next call writes.
std::string containerBytes(const ScratchRoot& root, const ContainerFixture& fixture)
{
	std::string path = root / "seed.kpxsound";
	EXPECT_TRUE(writeContainer(path, fixture));
	return readBytes(path);
}

// Copies by range, so zero bytes inside the archive do not end the text early.
std::string asText(const ResourceArchiveBytes::Bytes& bytes)
{
	return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(LibraryFuzzSeeds, WrittenWhenAsked)
{
	const char* corpus = std::getenv("SW_WRITE_FUZZ_SEEDS");
	if(!corpus)
		GTEST_SKIP() << "SW_WRITE_FUZZ_SEEDS names the corpus folder to write the seeds into";
	// Made only after the check above, so a skipped run leaves no scratch folder behind.
	ScratchRoot root;
	// Each target has its own folder: the target container and the name info_only give
	// library_container/info_only below the corpus folder, which is made when missing.
	auto seed = [&](const std::string& target, const std::string& name, const std::string& bytes) {
		std::string folder = std::string(corpus) + "/library_" + target;
		std::filesystem::create_directories(folder);
		EXPECT_TRUE(writeBytes(folder + "/" + name, bytes));
	};

	// Containers.
	ContainerFixture plain;
	seed("container", "info_only", containerBytes(root, plain));
	ContainerFixture full;
	full.info.set(ArchiveInfo::kSubstitute, String("00112233445566778899AABBCCDDEEFF"));
	// Well-formed and odd entries side by side: two proper identifiers separated by a CRLF, a
	// replacement that starts with zz and so is not hexadecimal, and a location with spaces around
	// it.
	full.add("Samples/keys.txt", sampleText(3000), true)
	    .add(".hidden", "h")
	    .textEntry("kpxsounddependencies.txt", "00112233445566778899AABBCCDDEEFF\r\n0102030405060708090A0B0C0D0E0F10\n")
	    .textEntry("replacements.txt", "zz112233445566778899AABBCCDDEEFF")
	    .textEntry("kpxsoundlocation.txt", " Strings \n")
	    .textEntry("permissions.txt", "DenyRemove\nHide");
	const std::string fullBytes = containerBytes(root, full);
	seed("container", "full", fullBytes);
	// The first half of the same bytes, so the beginning is intact and the data stops in the
	// middle.
	seed("container", "cut", fullBytes.substr(0, fullBytes.size() / 2));
	ContainerFixture both;
	both.infoEntries = InfoEntries::kBoth;
	both.textEntry("kpxsoundlocation.txt", "../x");
	seed("container", "both_info_entries", containerBytes(root, both));
	ContainerFixture large;
	// The fixture's own information entry is turned off, because one with a comment of 1,100,000
	// characters, more than a mebibyte, is added by hand.
	large.infoEntries = InfoEntries::kNone;
	ArchiveInfo padded = sampleInfo();
	padded.set(ArchiveInfo::kComment, String(std::string(1100000, 'c').c_str()));
	large.add(".quillmark/archive_info.xml", infoDocument(padded), true);
	seed("container", "large_info_entry", containerBytes(root, large));
	ContainerFixture badXml;
	badXml.infoEntries = InfoEntries::kNone;
	// The document ends right after an equals sign, before the attribute has a value.
	badXml.add(".quillmark/archive_info.xml", "<?xml version=\"1.0\"?><ArchiveInfo><string name=\"GUID\" value=");
	seed("container", "bad_info_xml", containerBytes(root, badXml));
	ArchiveInfo old = sampleInfo(3, "1");
	// Format version 1, with the information under archive.xml instead of archive_info.xml as in
	// the seed after it.
	seed("container", "v1_zlib",
	     asText(archiveBytes(1, {{".quillmark/", ""}, {"archive.xml", infoDocument(old), true}, {"..", ""}}, false)));
	seed("container", "dictionary_entry",
	     asText(ResourceArchiveBytes::buildArchive(
	         3, {{".quillmark/", ""}, {"archive_info.xml", infoDocument(old), true}, {"..", ""}},
	         "443752F15680439CAC5CB48A13A8D6DE", [](const std::string& text) { return dictionaryPacked(text); })));
	std::string huge = containerBytes(root, plain);
	// An otherwise intact container in which four bytes, starting twelve before the end, become FF
	// FF FF 7F. Read with the low byte first that is 0x7FFFFFFF, or 2147483647, the largest signed
	// 32-bit number.
	huge[huge.size() - 12] = '\xFF';
	huge[huge.size() - 11] = '\xFF';
	huge[huge.size() - 10] = '\xFF';
	huge[huge.size() - 9] = '\x7F';
	seed("container", "count_7fffffff", huge);

	// Information documents.
	ArchiveInfo record = sampleInfo(9, "7");
	// Holds a character outside ASCII and three that XML treats specially, so the writer's
	// escaping ends up in the seed.
	record.set(ArchiveInfo::kLongName, String(u"Wide \u00e9 & <name>"));
	record.set(ArchiveInfo::kBrowseable, String("0"));
	record.set(ArchiveInfo::kSpecification, String("Spec"));
	record.setAdditionalAttribute("Origin", "factory");
	seed("archiveinfo", "full", infoDocument(record));
	ArchiveInfo empty;
	seed("archiveinfo", "empty", infoDocument(empty));
	seed("archiveinfo", "cut", infoDocument(record).substr(0, 300));
	std::string nested = "<?xml version=\"1.0\"?><ArchiveInfo>";
	// Two hundred elements are opened and none is closed, so the input ends at its deepest point.
	for(int i = 0; i < 200; i++)
		nested += "<member name=\"m\">";
	seed("archiveinfo", "nested", nested);
	// The common form, which is read straight from memory, and near misses that go to the tokenizer.
	ArchiveInfo common = sampleInfo(4, "3");
	common.set(ArchiveInfo::kLongName, String(u"Wide \u00e9 & \"quoted\" <name>"));
	seed("archiveinfo", "plain", infoDocument(common));
	// Packs many liberties into one short document: both kinds of quotes, tabs and line breaks
	// between attributes, a numeric reference, an unknown entity, no space between two attributes
	// and a name given twice.
	seed("archiveinfo", "plain_spacing",
	     "\r\n<?xml version='1.0' encoding=\"utf-8\"\t?>\r\n<ArchiveInfo >\t<string\tvalue='a&apos;b&#x41;&bad;'"
	     " wide='1'\r\nname='ShortName'/><string name=\"LongName\"value=\"x>y\" name=\"Comment\"/></ArchiveInfo>\n");
	// Differs by a line break before the end of the declaration, spaces around an equals sign, a
	// closing tag that merely begins with the right name, and text after it.
	seed("archiveinfo", "plain_near_miss",
	     "<?xml version=\"1.0\"\n?><ArchiveInfo><string name = \"Version\" value=\"1\"/></ArchiveInfoTail> x");

	// Bank files: descriptions and whole files.
	const std::string description = bankDescription({{"FriendlyName", "Grand Strings"},
	                                                 {"ShortName", "Strings"},
	                                                 {"GUID", "{00112233-4455-6677-8899-AABBCCDDEEFF}"},
	                                                 {"EncryptionKey", "000102030405060708090A0B0C0D0E0F"}});
	seed("bankfile", "description", description);
	std::string deep = "<ArchiveInfo>";
	for(int i = 0; i < 400; i++)
		deep += "<x>";
	seed("bankfile", "deep", deep);
	// One element stands before the root, and the one inside is called infos rather than info.
	seed("bankfile", "outside", "<info name=\"ShortName\" value=\"S\"/><ArchiveInfo><infos name=\"GUID\" value=\"x\"/>");
	// Fatal on failure, since the next seed is read from this file.
	ASSERT_TRUE(writeBankFile(root / "seed.qzb", description));
	seed("bankfile", "bank_file", readBytes(root / "seed.qzb"));

	// zlib data.
	const std::string text = sampleText(20000);
	// The level 6 stream is also the source of the cut and damaged seeds below.
	const std::string packed = zlibPacked(text, 6);
	seed("zlib", "level6", packed);
	// Level 0 stores the text without compressing it.
	seed("zlib", "stored", zlibPacked(sampleText(3000), 0));
	seed("zlib", "empty", zlibPacked("", 6));
	seed("zlib", "dictionary", dictionaryPacked(text));
	// A zlib stream ends in a four-byte checksum, so losing seven bytes removes it and the last
	// three bytes of the compressed data.
	seed("zlib", "cut", packed.substr(0, packed.size() - 7));
	std::string damaged = packed;
	// Flips four bits of the middle byte and keeps the length, so the header and the checksum stay
	// as they were.
	damaged[damaged.size() / 2] ^= 0x55;
	seed("zlib", "damaged", damaged);
}
