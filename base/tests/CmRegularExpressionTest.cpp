/*
 * Tests wildcard matching and the ways an expression is stored. A table runs patterns against
 * texts, a second test guards the running time, and the last two send an expression through an
 * archive and through attributes and match again with what comes back.
 */
#include "base/CmRegularExpression.h"

#include "archive/FAttributes.h"
#include "archive/FNewArchive.h"
#include "files/FMemoryStream.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quillmark;

TEST(CmRegularExpression, Matching)
{
	struct Case
	{
		const char16* pattern;
		bool caseSensitive;
		const char16* text;
		bool expected;
	};
	// A star takes any run of characters, even none, and a question mark takes one or none. A
	// backslash makes the next star literal. Two stars in a row turn the whole pattern into plain
	// text, so "a**c" matches only itself, though case is still ignored on request.
	const Case cases[] = {
	    {u"a*c", true, u"abc", true},     {u"a*c", true, u"ac", true},      {u"a*c", true, u"abbbc", true},
	    {u"a*c", true, u"abcd", false},   {u"a?c", true, u"abc", true},     {u"a?c", true, u"ac", true},
	    {u"a?c", true, u"abbc", false},   {u"a\\*c", true, u"a*c", true},   {u"a\\*c", true, u"abc", false},
	    {u"a**c", true, u"a**c", true},   {u"a**c", true, u"abc", false},   {u"*", true, u"", true},
	    {u"*", true, u"anything", true},  {u"?", true, u"", true},          {u"?", true, u"x", true},
	    {u"?", true, u"xy", false},       {u"ABC*", false, u"abcdef", true}, {u"ABC*", true, u"abcdef", false},
	    {u"**x", true, u"**x", true},     {u"**x", false, u"**X", true},    {u"**x", true, u"abx", false},
	    {u"", true, u"", true},           {u"", true, u"a", false},         {u"a\\**", true, u"a*bc", true},
	    {u"\u00C9*", false, u"\u00E9t\u00E9", true},
	};
	for(const Case& c : cases)
	{
		CmRegularExpression expression(c.pattern, c.caseSensitive);
		EXPECT_EQ(expression.matches(c.text), c.expected)
		    << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
	}
	EXPECT_TRUE(CmRegularExpression::usesWildcards(u"*"));
	EXPECT_FALSE(CmRegularExpression::usesWildcards(u"**"));
	// The first star is escaped, but the second one still counts as a wildcard.
	EXPECT_TRUE(CmRegularExpression::usesWildcards(u"a\\**"));
}

TEST(CmRegularExpression, ManyStarsStayFast)
{
	// Thirty stars over 2000 equal letters: a matcher that retried every split at every star would
	// practically never finish, so coming to an end is part of the check.
	std::u16string pattern;
	for(int i = 0; i < 30; i++)
		pattern += u"a*";
	pattern += u"b";
	std::u16string text(2000, u'a');
	CmRegularExpression expression(pattern.c_str(), true);
	EXPECT_FALSE(expression.matches(text.c_str()));
	text += u'b';
	EXPECT_TRUE(expression.matches(text.c_str()));
}

TEST(CmRegularExpression, ArchiveRoundTrip)
{
	FMemoryStream stream;
	{
		FNewArchive archive(&stream, true);
		IPtr<CmRegularExpression> expression = owned(new CmRegularExpression(u"Take ?*", false));
		archive.writeObject(expression);
		EXPECT_EQ(archive.checkResult(), 0);
	}
	// The writing archive is gone by now; reading starts again at the first byte.
	stream.rewind();
	FNewArchive archive(&stream, false);
	IPtr<CmObject> read = owned(archive.readObject("CmRegularExpression"));
	ASSERT_TRUE(read);
	auto* expression = static_cast<CmRegularExpression*>(read.get());
	EXPECT_FALSE(expression->isCaseSensitive());
	// The lower-case "t" matches only if the case flag was restored along with the pattern.
	EXPECT_TRUE(expression->matches(u"take 12"));
	IPtr<CmObject> copy = owned(expression->clone());
	EXPECT_TRUE(static_cast<CmRegularExpression*>(copy.get())->matches(u"TAKE 1"));
}

TEST(CmRegularExpression, AttributeRoundTrip)
{
	CmRegularExpression expression(u"a?c", false);
	IPtr<FAttributes> attributes = owned(new FAttributes);
	EXPECT_TRUE(expression.writeAttributes(*attributes));
	// A start value of -1 tells a stored 0 from an attribute that was never written.
	int64 flag = -1;
	EXPECT_TRUE(attributes->getInt64("CaseSensitive", flag));
	EXPECT_EQ(flag, 0);
	CmRegularExpression back;
	EXPECT_TRUE(back.readAttributes(*attributes));
	EXPECT_FALSE(back.isCaseSensitive());
	EXPECT_TRUE(back.matches(u"AC"));

	IPtr<FAttributes> empty = owned(new FAttributes);
	// Missing attributes are no failure: the old pattern "a?c" is replaced by an empty one, which
	// matches only empty text.
	EXPECT_TRUE(back.readAttributes(*empty));
	EXPECT_FALSE(back.isCaseSensitive());
	EXPECT_TRUE(back.matches(u""));
	EXPECT_FALSE(back.matches(u"a"));
}
