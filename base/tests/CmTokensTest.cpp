/*
 * Cuts texts into tokens and records, after each cut, the delimiter that ended it. The later test
 * shows what copying, assigning and comparing do with the reading position.
 */
#include "base/CmTokens.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quillmark;

namespace {

struct Step
{
	std::u16string token;
	char16 lastDelimiter;
};

std::vector<Step> run(CmTokens& tokens, const char16* delimiters, int count)
{
	std::vector<Step> steps;
	for(int i = 0; i < count; i++)
	{
		// The delimiter belongs to the latest cut, so it is read right after each call.
		std::u16string token = tokens.nextToken(delimiters);
		steps.push_back({token, tokens.getLastDelimiter()});
	}
	return steps;
}

bool operator==(const Step& a, const Step& b)
{
	return a.token == b.token && a.lastDelimiter == b.lastDelimiter;
}

} // namespace

TEST(CmTokens, Cutting)
{
	CmTokens repeated(u"a,,b");
	EXPECT_EQ(repeated.getLastDelimiter(), 10);
	EXPECT_EQ(run(repeated, u",", 3), (std::vector<Step>{{u"a", u','}, {u"b", 0}, {u"", 0}}));

	CmTokens framed(u",a,");
	// A delimiter in front is skipped, but one at the end gives an empty token before the text is
	// used up.
	EXPECT_EQ(run(framed, u",", 3), (std::vector<Step>{{u"a", u','}, {u"", u','}, {u"", 0}}));

	CmTokens whole(u"a b,c");
	EXPECT_EQ(run(whole, u"", 2), (std::vector<Step>{{u"a b,c", 0}, {u"", 0}}));

	CmTokens path(u"/usr//lib/");
	std::vector<Step> first = run(path, u"/", 3);
	path.reset();
	EXPECT_EQ(run(path, u"/", 3), first);
	EXPECT_EQ(first[1].token, u"lib");
}

TEST(CmTokens, CopiesAndComparison)
{
	CmTokens a(u"x;y");
	a.nextToken(u";");
	CmTokens b(a);
	// A copy starts again at the beginning, although its source had already moved past "x".
	EXPECT_EQ(std::u16string(b.nextToken(u";")), u"x");
	EXPECT_TRUE(a.isEqual(&b));
	EXPECT_EQ(a.compare(&b), 0);
	EXPECT_EQ(a.hash(97), b.hash(97));
	CmTokens other(u"x;z");
	EXPECT_FALSE(a.isEqual(&other));
	b = *&b; // assigned to itself
	// Self-assignment must not rewind: "x" was taken before, so "y" follows.
	EXPECT_EQ(std::u16string(b.nextToken(u";")), u"y");

	CmTokens empty;
	EXPECT_EQ(std::u16string(empty.nextToken(u",")), u"");
	EXPECT_EQ(empty.getLastDelimiter(), 0);
}
