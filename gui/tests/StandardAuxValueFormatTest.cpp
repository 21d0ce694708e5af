// Aux-value formats from skin patterns: texts of the referenced values through "%s" and "%%"
// only, "%Err" for what cannot be served, and entered texts taken apart word by word within
// their bounds.

#include "base/values/StringValue.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/appui/values/StandardAuxValueFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::AppUI::Values {
namespace {

// A proxy over three string values: the main one and aux values 0 and 1.
struct FormatTestValues
{
	// The parameters hide the members of the same name, hence this->main and its like where the
	// proxy needs the new value objects and not the texts.
	FormatTestValues(const char16* main, const char16* first, const char16* second)
	: main(owned(new Binding::StringValue(main))), first(owned(new Binding::StringValue(first))),
	  second(owned(new Binding::StringValue(second))),
	  proxy(createAuxValueProxy(AuxValueSpec(this->main), AuxValueSpec(this->first), AuxValueSpec(this->second)))
	{
	}

	// Replaces the format of the shared proxy, so one object can serve many patterns in turn.
	std::string show(std::string_view pattern)
	{
		proxy->setFormat(createAuxValueFormat(pattern));
		return toUtf8Text(*proxy);
	}

	IPtr<Binding::StringValue> main;
	IPtr<Binding::StringValue> first;
	IPtr<Binding::StringValue> second;
	// Declared last because members are initialised in this order and the proxy is built from the
	// three values above.
	IPtr<AuxValueProxy> proxy;
};

TEST(StandardAuxValueFormat, TextsOfThePattern)
{
	// References count from the main value: #0 is "m", #1 is "a", #2 is "b". A negative or
	// unreadable one is dropped, so "%s|#-1|#2" shows "b"; a number far too large keeps its place
	// but shows empty, "<>". Missing references also show empty as long as there is at least one;
	// with none the result is "%Err". Five references or five conversions are refused.
	struct
	{
		const char8* pattern;
		const char8* shown;
	} const cases[] = {
	    {"%s|#0", "m"},
	    {"%s / %s|#1|#0", "a / m"},
	    {"%s dB", "%Err"},
	    {"%s\\t%s|#0|#1", "m \\ a"},
	    {"%s\t%s|#0|#1", "m \\ a"},
	    {"%s%%|#0", "m%"},
	    {"[%-3s][%3s][%.1s]|#0|#1|#2", "[m  ][  a][b]"},
	    {"%s %s %s|#0", "m  "},
	    {"%s|#0|#1|#2|#3|#4", "%Err"},
	    {"%s|#-1|#2", "b"},
	    {"<%s>|#99999999999", "<>"},
	    {"%s|#x|# 1", "a"},
	    // Conversions that would read texts as numbers or write through them.
	    {"%d|#0", "%Err"},
	    {"%n|#0", "%Err"},
	    {"%ls|#0", "%Err"},
	    {"%*s|#0", "%Err"},
	    {"%5%|#0", "%Err"},
	    {"%s%s%s%s%s|#0|#1|#2", "%Err"},
	    {"%s %|#0", "%Err"},
	};
	FormatTestValues values(u"m", u"a", u"b");
	for(const auto& test : cases)
		EXPECT_EQ(values.show(test.pattern), test.shown) << test.pattern;
}

TEST(StandardAuxValueFormat, OnlyAPercentBeforeAnyBarMakesAStandardFormat)
{
	EXPECT_TRUE(createAuxValueFormat("%s|#0"));
	// The percent comes after the bar here, so it does not count.
	EXPECT_FALSE(createAuxValueFormat("mute|%s"));
	EXPECT_FALSE(createAuxValueFormat("plain"));
	// The list is shared by the whole program and the entry stays after this test, so its name
	// must not clash with others. Names have to match in full: the shortened one below finds
	// nothing.
	getAuxValueFormatFactories().push_back({"format-test-named", [] {
		                                        return Core::ReferencePtr<IAuxValueFormat>::adopt(
		                                            new StandardAuxValueFormat("%s|#0"));
	                                        }});
	EXPECT_TRUE(createAuxValueFormat("format-test-named"));
	EXPECT_FALSE(createAuxValueFormat("format-test-name"));
}

TEST(StandardAuxValueFormat, TheCacheIsFilledOnceNullsIncluded)
{
	IPtr<Binding::StringValue> main = owned(new Binding::StringValue(u"m"));
	IPtr<AuxValueProxy> proxy = createAuxValueProxy(AuxValueSpec(main));
	// The proxy has no aux value yet, so #1 finds nothing, and the first text remembers that.
	proxy->setFormat(createAuxValueFormat("%s+%s|#0|#1"));
	EXPECT_EQ(toUtf8Text(*proxy), "m+");
	IPtr<Binding::StringValue> late = owned(new Binding::StringValue(u"late"));
	proxy->addAuxValue(AuxValueSpec(late));
	EXPECT_EQ(toUtf8Text(*proxy), "m+") << "a reference without a value at the first text stays empty";
	// What is remembered is the value object, not its text, so a change of the main value still
	// shows.
	main->fromString(u"n");
	EXPECT_EQ(toUtf8Text(*proxy), "n+");
}

std::u16string formatTestRepeat(const char16* piece, size_t count)
{
	std::u16string text;
	for(size_t i = 0; i < count; i++)
		text += piece;
	return text;
}

TEST(StandardAuxValueFormat, EnteredTextsAreTakenApartWithinTheirBounds)
{
	// Each sign takes three bytes in UTF-8, so 84 of them make 252 bytes, which still fits.
	std::string euros;
	for(int i = 0; i < 84; i++)
		euros += "\xe2\x82\xac";
	struct
	{
		const char8* pattern;
		std::u16string entered;
		// Values that the entered text does not reach keep their starting texts m, x and y. In "a
		// - b" the slash fails to match after the first word, so only main changes. A %s reads up
		// to the next space, so "5%6" goes whole into main, while a width splits "abc" into "ab"
		// and "c".
		std::vector<std::string> expected; // main, aux 0, aux 1
	} const cases[] = {
	    {"%s / %s|#1|#0", u"a / b", {"a", "b", "y"}},
	    {"%s / %s|#0|#1", u"  a  /b", {"a", "b", "y"}},
	    {"%s / %s|#0|#1", u"a - b", {"a", "x", "y"}},
	    {"%s / %s|#0|#1", u"", {"m", "x", "y"}},
	    {"%s%%%s|#0|#1", u"5%6", {"5%6", "x", "y"}},
	    {"%s %% %s|#0|#1", u"5 % 6", {"5", "6", "y"}},
	    {"%2s%s|#0|#1", u"abc", {"ab", "c", "y"}},
	    {"%s|#0", u"\u00e4\u00f6 rest", {"\xc3\xa4\xc3\xb6", "x", "y"}},
	    {"%s|#0", formatTestRepeat(u"w", 254), {std::string(254, 'w'), "x", "y"}},
	    {"%s|#0", formatTestRepeat(u"w", 255), {"m", "x", "y"}},
	    // 254 units of three bytes each are 762 bytes: too long, taken as nothing.
	    {"%s / %s|#0|#1", formatTestRepeat(u"\u20ac", 254), {"m", "x", "y"}},
	    {"%s / %s|#0|#1", formatTestRepeat(u"\u20ac", 84), {euros, "x", "y"}},
	    {"%d|#0", u"12", {"m", "x", "y"}},
	    {"%n|#0", u"12", {"m", "x", "y"}},
	    {"%s|#-1|#0", u"z", {"z", "x", "y"}},
	    {"%s|#99999999999", u"z", {"m", "x", "y"}},
	};
	for(const auto& test : cases)
	{
		// Made anew for each case, since entering a text changes the values.
		FormatTestValues values(u"m", u"x", u"y");
		values.proxy->setFormat(createAuxValueFormat(test.pattern));
		values.proxy->fromString(test.entered.c_str());
		std::vector<std::string> got = {toUtf8Text(*values.main), toUtf8Text(*values.first), toUtf8Text(*values.second)};
		EXPECT_EQ(got, test.expected) << test.pattern;
	}
}

} // namespace
} // namespace Quillmark::AppUI::Values
