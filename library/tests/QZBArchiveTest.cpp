#include "files/FFileType.h"
#include "files/FNPath.h"
#include "files/FVFileSystem.h"
#include "library/ArchiveInfoParser.h"
#include "library/QZBArchive.h"
#include "library/tests/support/ContainerFixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::LibraryFixtures;
using QuMedia::ArchiveInfo;

namespace {

using Infos = std::vector<std::pair<std::string, std::string>>;

const char* const kBraced = "{00112233-4455-6677-8899-AABBCCDDEEFF}";

// The names of the root's entries, in order.
std::vector<std::string> rootNames(QZBArchive& bank)
{
	std::vector<std::string> names;
	for(int32 i = 0; i < bank.getRoot()->countChildren(); i++)
		names.push_back(utf8Text(bank.getRoot()->getChild(i)->getName()));
	return names;
}

Infos completeInfos()
{
	return {{"FriendlyName", "Grand Strings"}, {"ShortName", "Strings"}, {"GUID", kBraced},
	        {"Manufacturer", "Quillmark"},     {"Comment", "A & B"},      {"EncryptionKey", "00FF"},
	        {"Website", "https://example.org"}, {"Unknown", "ignored"}};
}

class QZBArchiveTest : public ::testing::Test
{
protected:
	std::string bankFile(const std::string& description)
	{
		std::string path = root / ("bank" + std::to_string(++count) + ".qzb");
		EXPECT_TRUE(writeBankFile(path, description));
		return path;
	}
	QZBArchive* openBank(const std::string& description)
	{
		FNPath path(bankFile(description), FPath::kFile);
		return static_cast<QZBArchive*>(QZBArchive::openBankFile(&path));
	}

	ScratchRoot root;
	int32 count = 0;
};

} // namespace

TEST_F(QZBArchiveTest, OpensWithItsDescriptionMappedOntoTheRecord)
{
	std::string path = bankFile(bankDescription(completeInfos()));
	const std::string before = readBytes(path);
	FNPath file(path, FPath::kFile);
	auto* bank = static_cast<QZBArchive*>(QZBArchive::openBankFile(&file));
	ASSERT_NE(bank, nullptr);
	const ArchiveInfo& info = bank->getInfo();
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kLongName)), "Grand Strings");
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kShortName)), "Strings");
	EXPECT_EQ(utf8Text(info.getGUIDText()), "00112233445566778899AABBCCDDEEFF");
	EXPECT_EQ(info.getGUID(), FUID(0x00112233, 0x44556677, 0x8899AABB, 0xCCDDEEFF));
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kComment)), "A & B");
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kEncryptionKey)), "00FF");
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kWebsite)), "https://example.org");
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kArchiveInfoVersion)), "1");
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kVersion)), "1");
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kBrowseable)), "1");
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kLongFamilyName)), "Carvel 3.x Rodarid");
	EXPECT_EQ(utf8Text(info.get(ArchiveInfo::kShortFamilyName)), "Carvel3 Rodarid");
	EXPECT_STREQ(bank->getArchiveTypeName(), "archive");
	EXPECT_TRUE(bank->isTypeOf("RodaridPack"));

	// The bank program carries the bank's name, the categories are hidden, the file is unchanged.
	EXPECT_EQ(rootNames(*bank), (std::vector<std::string>{"archive.xml", "Grand Strings.fxb"}));
	EXPECT_EQ(entryText(*bank, "/Grand Strings.fxb"), "CcnK program bank");
	bank->release();
	EXPECT_TRUE(readBytes(path) == before);

	auto* copy = new QZBArchive(path);
	ASSERT_TRUE(copy->open());
	auto* cloned = static_cast<CmObject*>(copy->clone());
	ASSERT_NE(cloned, nullptr);
	EXPECT_TRUE(cloned->isTypeOf("QZBArchive"));
	cloned->release();
	copy->release();
}

TEST_F(QZBArchiveTest, DescriptionCases)
{
	struct Case
	{
		const char* name;
		Infos infos;
		bool opens;
		const char* shortName;
	} cases[] = {
	    {"FriendlyName without ShortName", {{"FriendlyName", "F"}, {"GUID", kBraced}}, false, ""},
	    {"empty value changes nothing",
	     {{"FriendlyName", "F"}, {"ShortName", "S"}, {"ShortName", ""}, {"GUID", kBraced}},
	     true,
	     "S"},
	    {"later one wins", {{"FriendlyName", "F"}, {"ShortName", "S1"}, {"ShortName", "S2"}, {"GUID", kBraced}}, true, "S2"},
	    {"GUID not braced",
	     {{"FriendlyName", "F"}, {"ShortName", "S"}, {"GUID", "00112233445566778899AABBCCDDEEFF"}},
	     false,
	     ""},
	    {"no GUID", {{"FriendlyName", "F"}, {"ShortName", "S"}}, false, ""},
	};
	for(const Case& c : cases)
	{
		QZBArchive* bank = openBank(bankDescription(c.infos));
		EXPECT_EQ(bank != nullptr, c.opens) << c.name;
		if(bank)
		{
			EXPECT_EQ(utf8Text(bank->getInfo().get(ArchiveInfo::kShortName)), c.shortName) << c.name;
			bank->release();
		}
	}

	// Only "info" elements inside "ArchiveInfo" count.
	std::string outside = "<Bank><info name=\"ShortName\" value=\"Outside\"/><ArchiveInfo>"
	                      "<info name=\"FriendlyName\" value=\"F\"/><info name=\"GUID\" value=\"" +
	                      std::string(kBraced) +
	                      "\"/><infos name=\"ShortName\" value=\"Plural\"/><info name=\"ShortName\" value=\"S\">"
	                      "<!-- a comment --></info></ArchiveInfo><info name=\"ShortName\" value=\"After\"/></Bank>";
	QZBArchive* bank = openBank(outside);
	ASSERT_NE(bank, nullptr);
	EXPECT_EQ(utf8Text(bank->getInfo().get(ArchiveInfo::kShortName)), "S");
	bank->release();
}

TEST_F(QZBArchiveTest, BankNamesThatWouldLeaveTheEntryNameKeepAllFxb)
{
	for(const char* longName : {"A/B Strings", "../x", "Line\nBreak", "Back\\slash"})
	{
		Infos infos = completeInfos();
		infos[0].second = longName;
		QZBArchive* bank = openBank(bankDescription(infos));
		ASSERT_NE(bank, nullptr) << longName;
		EXPECT_EQ(rootNames(*bank), (std::vector<std::string>{"archive.xml", "all.fxb"})) << longName;
		bank->release();
	}
}

TEST_F(QZBArchiveTest, DamagedDescriptionsFailCleanly)
{
	std::string deep = "<ArchiveInfo>";
	for(int32 i = 0; i < 100000; i++)
		deep += "<x>";
	EXPECT_EQ(openBank(deep), nullptr) << "nested far beyond the parser's depth";
	EXPECT_EQ(openBank("<ArchiveInfo><info name=\"ShortName\" value=\"S\"></ArchiveInfo"), nullptr);
	EXPECT_EQ(openBank(bankDescription(completeInfos()) + std::string(2 << 20, ' ')), nullptr) << "above 1 MiB";

	// Without a description there is nothing to open.
	ContainerFixture fixture;
	fixture.infoEntries = InfoEntries::kNone;
	fixture.add("all.fxb", "bank");
	ASSERT_TRUE(writeContainer(root / "plain.qzb", fixture));
	FNPath plain(root / "plain.qzb", FPath::kFile);
	EXPECT_EQ(QZBArchive::openBankFile(&plain), nullptr);
}

TEST_F(QZBArchiveTest, OpensThroughTheVirtualFileSystemByItsType)
{
	FFileType* type = FFileType::findByExtension(u"qzb");
	ASSERT_NE(type, nullptr);
	EXPECT_EQ(utf8Text(type->getName()), "Carvel 3 Rodarid File");
	FNPath container(bankFile(bankDescription(completeInfos())), FPath::kFile);
	auto* files = new FVFileSystem(&container, true);
	ASSERT_TRUE(files->isValid());
	FPath program(u"/Grand Strings.fxb", FPath::kFile);
	FPath categories(u"/patchcategories.bin", FPath::kFile);
	EXPECT_TRUE(files->fileExists(&program));
	EXPECT_FALSE(files->fileExists(&categories));
	files->release();
}
