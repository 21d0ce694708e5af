// A control node's property bag: plain, extended and tip lists in skin order, first matches,
// the hashes of the names and the creator parameters that keep a bag only when it holds entries.

#include "gui/tests/SkinTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/Properties.h"
#include "gui/skin/UIDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quillmark::AppUI {
namespace {

// Both types are reference counted, so the smart pointers must call release() and not delete. Two
// overloads let one deleter serve skins and bags.
struct PropertiesTestRelease
{
	void operator()(UIDescription* description) const { description->release(); }
	void operator()(Properties* bag) const { bag->release(); }
};

using PropertiesTestSkin = std::unique_ptr<UIDescription, PropertiesTestRelease>;

// Wraps the body in a skin element and parses it. "bag-knob" is registered first so that the
// parser creates an AppControlNode for the tag. The creator returns null, as these tests read
// nodes and never build a control. On a parse error the result is null and the message is
// reported, so callers assert the skin before using it.
PropertiesTestSkin parsePropertiesSkin(const std::string& body)
{
	registerAppControl("bag-knob", [](const CreatorParams&) -> UControl* { return nullptr; },
	                   [] { return static_cast<FTagNode*>(new AppControlNode); });
	std::string error;
	PropertiesTestSkin skin(SkinTesting::parseSkin("<skin>" + body + "</skin>", &error));
	EXPECT_TRUE(skin) << error;
	return skin;
}

TEST(Properties, HashesSignExtendBytesAndKeepEmptyAndNullApart)
{
	// Each byte is combined by exclusive or and the result multiplied by the prime, wrapping at 64
	// bits. An empty name therefore leaves the basis, while null gives 0.
	constexpr uint64 basis = 0xcbf29ce484222325ull;
	constexpr uint64 prime = 0x100000001b3ull;
	EXPECT_EQ(hashPropertyName(""), basis);
	EXPECT_EQ(hashPropertyName(nullptr), 0u);
	EXPECT_EQ(hashPropertyName("a"), (basis ^ 0x61) * prime);
	// The byte 0xe4 is widened as a signed char to 0xffffffffffffffe4 before it is combined.
	// hashTypeName widens it to 0xe4, so the two functions agree for plain ASCII only and cannot
	// be exchanged for other names.
	EXPECT_EQ(hashPropertyName("\xe4"), (basis ^ 0xffffffffffffffe4ull) * prime);
	EXPECT_EQ(hashPropertyName("a"), hashTypeName("a"));
	EXPECT_NE(hashPropertyName("\xe4"), hashTypeName("\xe4")) << "type names hash unsigned bytes";
}

TEST(Properties, ListsKeepSkinOrderAndLookUpsFindTheFirst)
{
	// The seven properties interleave the three lists and repeat "mode" and "tip", so both the
	// sorting into lists and the order inside each one show.
	PropertiesTestSkin skin = parsePropertiesSkin(
	    "<bag-knob name='k'><property name='mode' value='first'/><property name='tip' title='Off'/>"
	    "<property name='aux-value' value='Gain' extra='gain'/><property name='mode' value='second'/>"
	    "<property name='tip-selector' value='Gain'/><property name='tip' title='On'/>"
	    "<property name='gr\xc3\xb6\xc3\x9f' value='big'/></bag-knob>");
	ASSERT_TRUE(skin);
	FTagNode* knob = skin->getRoot()->findChild("k");
	ASSERT_NE(knob, nullptr);
	// The caller owns the bag that getProperties() returns, hence the releasing pointer.
	std::unique_ptr<Properties, PropertiesTestRelease> bag(CreatorParams(knob, nullptr).getProperties());
	ASSERT_NE(bag, nullptr);

	EXPECT_EQ(bag->findValue("mode"), "first");
	EXPECT_EQ(bag->findValueByHash(hashPropertyName("mode")), "first");
	// Checks that storing and looking up widen such bytes in the same way. If only one side did
	// so, the name could not be found.
	EXPECT_EQ(bag->findValue("gr\xc3\xb6\xc3\x9f"), "big") << "a name with bytes above 0x7F";
	EXPECT_EQ(bag->findValue(nullptr), "");
	EXPECT_EQ(bag->findValue("aux-value"), "") << "extended names are not plain";
	EXPECT_EQ(bag->findExtendedValue("aux-value"), "Gain");
	EXPECT_EQ(bag->findExtendedValueByHash(hashPropertyName("tip-selector")), "Gain");
	EXPECT_EQ(bag->findExtendedValue("mode"), "");

	// Duplicates are kept in the list, so "mode" counts twice and gives three with the last name.
	// A look-up by name stops at the first, and the second is reachable by index alone.
	ASSERT_EQ(bag->getValues().size(), 3u);
	EXPECT_EQ(bag->getValues()[1].value, "second");
	EXPECT_EQ(bag->getValues()[1].extra, "");
	ASSERT_EQ(bag->getExtendedValues().size(), 2u);
	EXPECT_EQ(bag->getExtendedValues()[0].extra, "gain");
	EXPECT_EQ(bag->getExtendedValues()[1].extra, "") << "tip-selector without extra";

	ASSERT_EQ(bag->countTips(), 2u);
	EXPECT_EQ(bag->getTip(0), u"Off");
	EXPECT_EQ(bag->getTip(1), u"On");
	// An index past the end yields the text "Error" and not an empty string.
	EXPECT_EQ(bag->getTip(2), u"Error");
	EXPECT_EQ(bag->getTips()[1].nameHash, hashPropertyName("tip"));
}

TEST(Properties, ABagOfTipsOnlyAndNoBagWithoutProperties)
{
	// Declared ahead of the skin and so destroyed after it, which means the bag is released when
	// the skin's own reference has already gone.
	std::unique_ptr<Properties, PropertiesTestRelease> tipsOnly;
	PropertiesTestSkin skin = parsePropertiesSkin(
	    "<bag-knob name='t'><property name='tip' title='A'/></bag-knob><bag-knob name='none'/>");
	ASSERT_TRUE(skin);
	tipsOnly.reset(CreatorParams(skin->getRoot()->findChild("t"), nullptr).getProperties());
	ASSERT_NE(tipsOnly, nullptr);
	EXPECT_TRUE(tipsOnly->hasTips());
	EXPECT_FALSE(tipsOnly->hasValues());
	EXPECT_FALSE(tipsOnly->hasExtendedValues());
	// countTips() is one past the last index, the nearest one that is out of range.
	EXPECT_EQ(tipsOnly->getTip(tipsOnly->countTips()), u"Error");
	// A node without properties and a null node both give null, so code that asks for a bag has to
	// test the result.
	EXPECT_EQ(CreatorParams(skin->getRoot()->findChild("none"), nullptr).getProperties(), nullptr);
	EXPECT_EQ(CreatorParams(nullptr, nullptr).getProperties(), nullptr);
}

} // namespace
} // namespace Quillmark::AppUI
