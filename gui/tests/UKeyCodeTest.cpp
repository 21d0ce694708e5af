#include "gui/menus/UKeyCode.h"

#include <gtest/gtest.h>

using namespace Quillmark;

namespace {

std::u16string displayOf(UKeyCode key, bool modifiersOnly = false)
{
	String text = key.makeDisplayString(false, modifiersOnly);
	return text.text16() ? std::u16string(text.text16()) : std::u16string();
}

UKeyCode parsed(const char16* text, bool translated = false)
{
	UKeyCode key(u'x', 1, 1);
	key.fromString(text, translated);
	return key;
}

TEST(UKeyCode, NormalFormFoldsCaseKeysAndImpliedShift)
{
	EXPECT_EQ(UKeyCode(u'a', 0, 0), UKeyCode(u'A', 0, 0));
	EXPECT_EQ(UKeyCode(u'a', 0, 0), UKeyCode(0, 145, 0));
	EXPECT_EQ(UKeyCode(u'!', 0, UKeyCode::kShift), UKeyCode(u'!', 0, 0));
	EXPECT_NE(UKeyCode(u'a', 0, UKeyCode::kShift), UKeyCode(u'a', 0, 0));
	UKeyCode space(u' ', 0, 0);
	space.normalize();
	EXPECT_EQ(space.getRaw(), 7u << 16);
	EXPECT_EQ(UKeyCode(0x12345678u).getRaw(), 0x12345678u);
}

TEST(UKeyCode, DisplayTexts)
{
	struct Case
	{
		UKeyCode key;
		bool modifiersOnly;
		const char16* expected;
	};
	const Case cases[] = {
	    {UKeyCode(u's', 0, UKeyCode::kCommand | UKeyCode::kShift), false, u"Command+Shift+S"},
	    {UKeyCode(0, 11, UKeyCode::kOption), false, u"Option+Left Arrow"},
	    {UKeyCode(u'!', 0, UKeyCode::kShift), false, u"!"},
	    {UKeyCode(u' ', 0, 0), false, u"Space"},
	    {UKeyCode(0, 0, UKeyCode::kCommand | UKeyCode::kControl), false, u""},
	    {UKeyCode(0, 0, UKeyCode::kCommand | UKeyCode::kControl), true, u"Command+Control"},
	    {UKeyCode(u'\u00e9', 0, UKeyCode::kShift), false, u"Shift+\u00c9"},
	    {UKeyCode(0, 100, 0), false, u""},
	};
	for(const Case& c : cases)
		EXPECT_EQ(displayOf(c.key, c.modifiersOnly), c.expected);
	EXPECT_EQ(std::u16string(UKeyCode::makeModifierString(15).text16()), u"Shift+Command+Option+Control");
	EXPECT_EQ(UKeyCode::parseModifiers(ConstString(u"Ctrl+Alt+Meta")), 14u);
}

TEST(UKeyCode, ParsingTexts)
{
	struct Case
	{
		const char16* text;
		bool translated;
		UKeyCode expected; // raw fields, not normalised
	};
	const Case cases[] = {
	    {u"Command+a", false, UKeyCode(u'a', 145, UKeyCode::kCommand)},
	    {u"Shift", false, UKeyCode(0, 54, 0)},
	    {u"Shift++", false, UKeyCode(u'+', 0, UKeyCode::kShift)},
	    {u"Shift+", false, UKeyCode(0, 0, UKeyCode::kShift)},
	    {u"Space", false, UKeyCode(u' ', 7, 0)},
	    {u"space", false, UKeyCode()},
	    {u"Next", false, UKeyCode(0, 8, 0)},
	    {u"", false, UKeyCode()},
	};
	for(const Case& c : cases)
		EXPECT_EQ(parsed(c.text, c.translated).getRaw(), c.expected.getRaw()) << std::string(c.text, c.text + std::char_traits<char16>::length(c.text));
}

} // namespace
