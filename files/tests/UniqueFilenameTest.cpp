/*
 * Checks the search for a free file name: how number suffixes are made and stripped, which name
 * each algorithm settles on, and when it gives up with "?". Most tests run an algorithm against a
 * fake client that answers from memory and records the names it was asked about, so both the
 * result and the order of the look-ups can be compared exactly. The last test swaps the fake for
 * the real helper and looks at files in a temporary folder.
 */
#include "files/UniqueFilename.h"

#include "files/FNPath.h"
#include "files/tests/FilesTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

using namespace Quillmark;
using Quillmark::Testing::u8;

namespace {

// Answers from a set of taken bases and a length limit, and notes every existence check.
class FakeClient : public IUniqueFilenameClient
{
public:
	FakeClient(std::set<std::string> taken, size_t maxLength = 1000) : taken(std::move(taken)), maxLength(maxLength) {}
	bool exists(const String& candidate, const String& extension) override
	{
		// Noted before the answer and in call order, repeats included, since the gallop test
		// compares the whole sequence.
		checks.push_back(u8(candidate));
		return taken.count(u8(candidate)) != 0;
	}
	bool isLengthValid(const String& candidate, const String& extension) override
	{
		// Counts base and extension without the dot between them, so "song" with "kpxsound" is 4 +
		// 8 = 12.
		return size_t(candidate.length() + extension.length()) <= maxLength;
	}

	std::set<std::string> taken;
	size_t maxLength;
	std::vector<std::string> checks;
};

std::string run(IUniqueFilenameAlgorithm& algorithm, FakeClient& client, const char16* base, bool expected = true)
{
	String result;
	// On failure the result is still written, and the tests that expect false read "?" from it.
	EXPECT_EQ(algorithm.makeUnique(client, String(base), String(u"kpxsound"), result), expected);
	return u8(result);
}

} // namespace

TEST(UniqueFilename, CandidatesAndSuffixes)
{
	EXPECT_EQ(u8(UniqueFilename::candidate(String(u"song"), 1)), "song-01");
	EXPECT_EQ(u8(UniqueFilename::candidate(String(u"song"), 7)), "song-07");
	EXPECT_EQ(u8(UniqueFilename::candidate(String(u"song"), 123)), "song-123");
	struct Case
	{
		const char16* base;
		int32 number;
		const char* rest;
	};
	// Only the last hyphen with its digits is taken off. Without a hyphen the base stays whole and
	// the number is -1; a number too large for int32 is held at INT32_MAX.
	const Case cases[] = {
	    {u"song-07", 7, "song"}, {u"song07", -1, "song07"}, {u"song", -1, "song"},
	    {u"-5", 5, ""},          {u"a-b-12", 12, "a-b"},    {u"x-99999999999", INT32_MAX, "x"},
	};
	for(const Case& c : cases)
	{
		String base(c.base);
		// The call shortens base in place, which the next check relies on.
		EXPECT_EQ(UniqueFilename::stripSuffix(base), c.number) << u8(ConstString(c.base));
		EXPECT_EQ(u8(base), c.rest);
	}
}

TEST(UniqueFilename, GallopsThenSearches)
{
	struct Case
	{
		std::set<std::string> taken;
		const char16* base;
		int32 mode;
		const char* result;
		std::vector<std::string> checks;
	};
	// With 01 to 05 taken, the numbers double through 1, 2 and 4 until 8 is free; then the gap
	// between 4 and 8 is halved: 6 is free, 5 is taken, so 6 wins. Mode 1 drops a taken base's own
	// suffix and counts from 01, mode 0 appends a second suffix to it.
	const Case cases[] = {
	    {{}, u"song", 1, "song", {"song"}},
	    {{"song"}, u"song", 1, "song-01", {"song", "song-01"}},
	    {{"song", "song-01"}, u"song", 1, "song-02", {"song", "song-01", "song-02"}},
	    {{"song", "song-01", "song-02", "song-03", "song-04", "song-05"},
	     u"song",
	     1,
	     "song-06",
	     {"song", "song-01", "song-02", "song-04", "song-08", "song-06", "song-05"}},
	    {{"song-07", "song-01"}, u"song-07", 1, "song-02", {"song-07", "song-01", "song-02"}},
	    {{"song-07"}, u"song-07", 0, "song-07-01", {"song-07", "song-07-01"}},
	};
	for(const Case& c : cases)
	{
		FakeClient client(c.taken);
		UniqueFilenameAlgorithm algorithm(c.mode);
		EXPECT_EQ(run(algorithm, client, c.base), c.result);
		EXPECT_EQ(client.checks, c.checks) << c.result;
	}
}

TEST(UniqueFilename, GivesUpWhenNamesGrowTooLong)
{
	FakeClient tight({"song"}, 12); // "song" + "kpxsound" fits, "song-01" does not
	UniqueFilenameAlgorithm algorithm(1);
	EXPECT_EQ(run(algorithm, tight, u"song", false), "?");
	FakeClient none({}, 3);
	EXPECT_EQ(run(algorithm, none, u"song", false), "?");
	// The length is tested before the first look-up: 12 characters against a limit of 3 ask the
	// client nothing.
	EXPECT_TRUE(none.checks.empty());

	// Every candidate taken up to the gallop's end: stops when the numbers grow too long.
	std::set<std::string> many;
	many.insert("s");
	for(int i = 1; i < 17000; i++)
		many.insert(u8(UniqueFilename::candidate(String(u"s"), uint32(i))));
	// Leaves six characters for the base: "s-8192" still fits, while the next doubling, "s-16384",
	// has seven.
	FakeClient crowded(many, 8 + 6);
	EXPECT_EQ(run(algorithm, crowded, u"s", false), "?");
}

TEST(UniqueFilename, IncrementCountsUpFromTheBasesNumber)
{
	IncrementFilenameAlgorithm increment;
	FakeClient free({});
	// The base itself is not a candidate: "song-07" is free here, yet the answer is the number
	// after it.
	EXPECT_EQ(run(increment, free, u"song-07"), "song-08");
	EXPECT_EQ(run(increment, free, u"song"), "song-01");
	FakeClient taken({"song-08", "song-09"});
	EXPECT_EQ(run(increment, taken, u"song-07"), "song-10");
	FakeClient tooLong({}, 10);
	EXPECT_EQ(run(increment, tooLong, u"song", false), "?");
}

TEST(UniqueFilename, HelperChecksTheDisk)
{
	char pattern[] = "/tmp/sw-unique-XXXXXX";
	std::string folder = mkdtemp(pattern);
	FILE* file = std::fopen((folder + "/song.kpxsound").c_str(), "w");
	std::fclose(file);

	FNPath path(folder + "/anything.kpxsound");
	UniqueFilenameHelper helper(path);
	EXPECT_TRUE(helper.exists(String(u"song"), String(u"kpxsound")));
	EXPECT_FALSE(helper.exists(String(u"song-01"), String(u"kpxsound")));
	EXPECT_FALSE(helper.exists(String(u"song"), String(u"")));

	// The whole path as long as the system takes one, its terminator beside it.
	std::u16string room(PATH_MAX - 1 - (folder.size() + 1) - 9, u'x');
	// Folder, slash, name and the nine characters of ".kpxsound" add up to PATH_MAX - 1.
	EXPECT_TRUE(helper.isLengthValid(String(room.c_str()), String(u"kpxsound")));
	room += u'x';
	EXPECT_FALSE(helper.isLengthValid(String(room.c_str()), String(u"kpxsound")));

	// A folder that leaves no room for the name gives "?".
	FNPath deep(std::string(PATH_MAX - 10, 'd'), FPath::kFile);
	deep.setFolder(String(std::u16string(PATH_MAX - 10, u'd').c_str()).text16());
	deep.setName(u"a.kpxsound");
	UniqueFilenameAlgorithm algorithm(1);
	EXPECT_FALSE(deep.makeUnique(algorithm));
	// Only the base turns into "?"; the extension stays.
	EXPECT_EQ(u8(deep.getName()), "?.kpxsound");
	std::system(("rm -rf '" + folder + "'").c_str());
}
