// The install-times file: reading it back as written, the library keys, and the rewrite through
// the real helper.

#include "base/CmUID.h"
#include "library/InstallTimes.h"
#include "LibraryTestSupport.h"

using namespace Quillmark;
using namespace Quillmark::LibraryTest;

namespace {

struct InstallTimesCase
{
	const char* name;
	std::string text;
	WQD::InstallTimes expected;
};

class InstallTimesTest : public OperationsRoot
{
protected:
	std::string timesFile() { return WQD::getInstallTimesPath().getText8(); }
};

} // namespace

TEST(InstallTimesText, ReadsWhatItCanAndSkipsTheRest)
{
	const InstallTimesCase cases[] = {
	    {"plain lines", "B lib:20\nA lib:10\n", {{"A lib", 10}, {"B lib", 20}}},
	    {"CR LF and CR alone", "a:1\r\nb:2\rc:3", {{"a", 1}, {"b", 2}, {"c", 3}}},
	    {"blanks and tabs around a line are cut", "  \t a b :4 \t\n\n   \n", {{"a b ", 4}}},
	    {"no colon, or nothing before it", "nothing\n:5\nok:6\n", {{"ok", 6}}},
	    {"the last colon splits", "a:b:7\n", {{"a:b", 7}}},
	    {"the first line of a key wins", "k:1\nk:2\n", {{"k", 1}}},
	    {"a time that is no decimal number", "a:\nb:x\nc:1x\nd:-1\ne: 2\nf:+3\ng:0x10\nh:8\n", {{"h", 8}}},
	    {"64 bits and one more", "max:18446744073709551615\nover:18446744073709551616\n",
	     {{"max", 18446744073709551615ull}}},
	    {"empty text", "", {}},
	};
	for(const auto& c : cases)
	{
		WQD::InstallTimes times;
		WQD::parseInstallTimes(c.text, times);
		EXPECT_EQ(times, c.expected) << c.name;
	}

	WQD::InstallTimes kept{{"k", 99}};
	WQD::parseInstallTimes("k:1\nother:2\n", kept);
	EXPECT_EQ(kept, (WQD::InstallTimes{{"k", 99}, {"other", 2}})) << "an entry in the map stays";

	WQD::InstallTimes written{{"b", 2}, {"a", 1}};
	EXPECT_EQ(WQD::composeInstallTimes(written), "a:1\nb:2\n");
	EXPECT_EQ(WQD::composeInstallTimes({}), "");
}

TEST(InstallTimesText, KeysKeepOnlyAsciiLettersDigitsAndBlanksAndReadBack)
{
	CmUID id(0x01234567, 0x89ABCDEF, 0x02468ACE, 0x13579BDF);
	char8 packed[CmUID::kPackedLength + 1];
	id.toPackedString(packed);
	std::string prefix = std::string(packed) + " ";
	const std::pair<std::string, std::string> cases[] = {
	    {"Strings & Keys", "Strings  Keys"},
	    {"Act: One", "Act One"},
	    {"Caf\xC3\xA9 B\xC3\xBC" "hne", "Caf Bhne"},
	    {"Two\nLines\r\nHere", "TwoLinesHere"},
	    {"Tab\tand\vfeed\f", "Tab\tand\vfeed\f"},
	    {"", ""},
	};
	for(const auto& [name, kept] : cases)
	{
		std::string key = WQD::makeInstallTimesKey(id, name);
		EXPECT_EQ(key, prefix + kept) << name;
		WQD::InstallTimes times;
		WQD::parseInstallTimes(WQD::composeInstallTimes({{key, 42}}), times);
		EXPECT_EQ(times, (WQD::InstallTimes{{key, 42}})) << "read back: " << name;
	}
}

TEST_F(InstallTimesTest, ReadingAMissingOrOddFileAddsNothing)
{
	WQD::InstallTimes times{{"k", 1}};
	WQD::readInstallTimes(times);
	EXPECT_EQ(times.size(), 1u);

	std::string file = timesFile();
	ASSERT_TRUE(HelperFileManager::createDirectory(file.substr(0, file.rfind('/'))).ok());
	ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
	WQD::readInstallTimes(times);
	EXPECT_EQ(times.size(), 1u) << "a FIFO is not waited on";
}

TEST_F(InstallTimesTest, OneStampForEveryRecordOldEntriesKept)
{
	std::string file = timesFile();
	EXPECT_EQ(file, root + "/Library/Application Support/Quillmark/Shelfwright/InstallTimes");

	// No file yet: the helper makes the folder; an empty list writes an empty text.
	WQD::updateInstallTimes({});
	struct stat info;
	ASSERT_EQ(::stat(file.c_str(), &info), 0);
	EXPECT_EQ(readFile(file), "");

	writeFile(file, "old:5\nsame:7\n");
	WQD::updateInstallTimes({"new one", "same", "new one"});
	WQD::InstallTimes times;
	WQD::readInstallTimes(times);
	ASSERT_EQ(times.size(), 3u) << readFile(file);
	EXPECT_EQ(times["old"], 5u);
	EXPECT_GT(times["same"], 7u);
	EXPECT_EQ(times["same"], times["new one"]);
	EXPECT_EQ(HelperTest::countOf(readFile(file), "\n"), 3);

	std::string before = readFile(file);
	WQD::updateInstallTimes({});
	EXPECT_EQ(readFile(file), before) << "an empty list rewrites the old entries unchanged";
}
