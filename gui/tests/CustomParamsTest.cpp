// The '|'-separated custom-draw and custom-data parameters: pieces, first integers, hashes,
// unchecked indexes answered safely and the attributes of the node being built.

#include "gui/tests/SkinTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/Params.h"
#include "gui/skin/UIDescription.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Custom {
namespace {

// Both types are reference counted, so the smart pointers give their reference back through
// release() where the default deleter would call delete. The two overloads let one deleter serve
// both pointer types.
struct CustomParamsRelease
{
	void operator()(UIDescription* description) const { description->release(); }
	void operator()(Params* params) const { params->release(); }
};

struct CustomParamsCase
{
	const char8* text;
	std::vector<std::string> pieces;
	std::vector<int64> numbers;
};

TEST(CustomParams, PiecesAndTheirFirstIntegers)
{
	constexpr int64 top = std::numeric_limits<int64>::max();
	constexpr int64 bottom = std::numeric_limits<int64>::min();
	// One separator more gives one piece more, so "" still has one piece and "x|" has two. A
	// number starts at the first digit, and a minus counts only right before it: " +-5" gives -5,
	// "- 4" gives 4. Values outside int64 clamp to the nearer limit.
	const CustomParamsCase cases[] = {
	    {"knob|3|rect24", {"knob", "3", "rect24"}, {0, 3, 24}},
	    {"size-12", {"size-12"}, {-12}},
	    {"a||b", {"a", "", "b"}, {0, 0, 0}},
	    {"", {""}, {0}},
	    {"x|", {"x", ""}, {0, 0}},
	    {" 7 | +-5|- 4", {" 7 ", " +-5", "- 4"}, {7, -5, 4}},
	    {"99999999999999999999|-99999999999999999999", {"99999999999999999999", "-99999999999999999999"}, {top, bottom}},
	    {"9223372036854775807|-9223372036854775808", {"9223372036854775807", "-9223372036854775808"}, {top, bottom}},
	};
	for(const CustomParamsCase& test : cases)
	{
		Params params(test.text);
		ASSERT_EQ(params.count(), static_cast<int32>(test.pieces.size())) << test.text;
		EXPECT_TRUE(params.hasEntries());
		for(uint32 i = 0; i < test.pieces.size(); i++)
		{
			EXPECT_EQ(params.getText(i), test.pieces[i]) << test.text << " #" << i;
			EXPECT_TRUE(params.textEquals(i, test.pieces[i]));
			EXPECT_EQ(params.getNumber(i), test.numbers[i]) << test.text << " #" << i;
			EXPECT_TRUE(params.numberEquals(i, test.numbers[i]));
			EXPECT_EQ(params.getHash(i), hashParamText(test.pieces[i]));
		}
	}
}

TEST(CustomParams, HashesWrapModuloTheirBaseAndSignExtendBytes)
{
	// Each step multiplies the hash by 64 and adds the next byte: "ab" is 97 * 64 + 98 = 6306.
	EXPECT_EQ(hashParamText(""), 0);
	EXPECT_EQ(hashParamText("a"), 97);
	EXPECT_EQ(hashParamText("ab"), 97 * 64 + 98);
	// The product passes 2^32 and keeps its low 32 bits (wide arithmetic gives 0x1abf6bd0).
	EXPECT_EQ(hashParamText("abcdefgh"), 0x3255ed28);
	// The byte 0xe4 enters as 0xffffffe4, which lies above the base, so one subtraction leaves
	// 0x5432edb0. Taken as unsigned it would hash to 228.
	EXPECT_EQ(hashParamText("\xe4"), static_cast<int32>(0xffffffe4u % 0xabcd1234u));
	Params params("a||b");
	// The empty middle piece exists and hashes to 0, so this matches; the same question about a
	// missing index is answered with false.
	EXPECT_TRUE(params.hashEquals(1, 0));
	EXPECT_TRUE(params.hashEquals(0, 97));
}

TEST(CustomParams, AnIndexAtOrBeyondTheCountAnswersEmpty)
{
	Params params("knob|3");
	// 2 is the count itself, the first index out of range; 0xFFFFFFFF is what -1 becomes as uint32
	// and would pass a signed comparison with the count.
	for(uint32 index : {2u, 3u, 0xFFFFFFFFu})
	{
		EXPECT_EQ(params.getText(index), "");
		EXPECT_EQ(params.getNumber(index), 0);
		EXPECT_EQ(params.getHash(index), 0);
		// The comparisons fail even against the values the getters return here, which lets a
		// caller tell a missing piece from an empty one.
		EXPECT_FALSE(params.textEquals(index, ""));
		EXPECT_FALSE(params.numberEquals(index, 0));
		EXPECT_FALSE(params.hashEquals(index, 0));
	}
}

TEST(CustomParams, FromTheAttributesOfTheNodeBeingBuilt)
{
	// Registered before the skin is parsed, so that the tag has a node factory. The creator may
	// return null because the test reads attributes and builds no control.
	registerAppControl("custom-knob", [](const CreatorParams&) -> UControl* { return nullptr; },
	                   [] { return static_cast<FTagNode*>(new AppControlNode); });
	std::string error;
	std::unique_ptr<UIDescription, CustomParamsRelease> skin(SkinTesting::parseSkin(
	    "<skin><custom-knob name='drawn' custom-draw='meter|2'/><custom-knob name='plain' custom-data=''/></skin>",
	    &error));
	ASSERT_TRUE(skin) << error;
	CreatorParams drawn(skin->getRoot()->findChild("drawn"), nullptr);
	CreatorParams plain(skin->getRoot()->findChild("plain"), nullptr);
	EXPECT_TRUE(hasCustomDraw(drawn));
	EXPECT_FALSE(hasCustomData(drawn));
	EXPECT_FALSE(hasCustomDraw(plain));
	EXPECT_FALSE(hasCustomData(plain)) << "empty counts as absent";

	std::unique_ptr<Params, CustomParamsRelease> made(Params::fromAttribute(drawn, "custom-draw"));
	ASSERT_EQ(made->count(), 2);
	EXPECT_EQ(made->getText(0), "meter");
	EXPECT_EQ(made->getNumber(1), 2);
	// A missing attribute acts like an empty text, so index 0 is valid even here.
	std::unique_ptr<Params, CustomParamsRelease> absent(Params::fromAttribute(plain, "custom-draw"));
	ASSERT_EQ(absent->count(), 1) << "always one entry";
	EXPECT_EQ(absent->getText(0), "");
	EXPECT_EQ(absent->getHash(0), 0);
}

} // namespace
} // namespace Quillmark::AppUI::Custom
