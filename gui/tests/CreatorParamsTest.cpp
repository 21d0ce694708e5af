// What a creator reads from its node: the name, type, title and tooltip, "property" children,
// a control node's attributes (other nodes answer empty) and justifications with the locale's.

#include "gui/tests/SkinTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Quillmark::AppUI {
namespace {

struct ReleaseDescription
{
	void operator()(UIDescription* description) const { description->release(); }
};

TEST(CreatorParams, ANodesTextsPropertiesAndAttributes)
{
	registerAppControl("params-knob", [](const CreatorParams&) -> UControl* { return nullptr; },
	                   [] { return static_cast<FTagNode*>(new AppControlNode); });
	std::string error;
	std::unique_ptr<UIDescription, ReleaseDescription> description(SkinTesting::parseSkin(
	    "<skin><container name='box'><view name='plain' title='Plain'/>"
	    "<params-knob name='gain' title='G\xc3\xa4in' tooltip='' steps='12' bad='12x' symbol='s' aux-command=''"
	    " title-just='right' just='center'><property name='flat' value='yes'/><property name='flat' value='no'/>"
	    "<property name='off' value='0'/></params-knob></container></skin>",
	    &error));
	ASSERT_TRUE(description) << error;
	FTagNode* box = description->getRoot()->findChild("box");
	ASSERT_NE(box, nullptr);
	FTagNode* knob = box->findChild("gain");
	FTagNode* plain = box->findChild("plain");
	ASSERT_NE(knob, nullptr);
	ASSERT_NE(plain, nullptr);

	CreatorParams params(knob, nullptr, Rect());
	EXPECT_EQ(params.findAncestor(115), box);
	EXPECT_EQ(params.findAncestor(134), nullptr);
	EXPECT_STREQ(params.getValueName(), "gain");
	EXPECT_STREQ(params.getTypeName(), "params-knob");
	EXPECT_TRUE(params.hasTitle());
	EXPECT_EQ(std::u16string(params.getTitle()), u"G\u00e4in");
	EXPECT_FALSE(params.hasTooltip());
	EXPECT_STREQ(params.findProperty("flat"), "yes") << "the first match";
	EXPECT_EQ(params.findProperty("none"), nullptr);
	EXPECT_TRUE(params.getPropertyBool("flat", false));
	EXPECT_FALSE(params.getPropertyBool("off", true));
	EXPECT_TRUE(params.getPropertyBool("none", true));
	EXPECT_EQ(params.getIntAttribute("steps", 3), 12);
	EXPECT_EQ(params.getIntAttribute("bad", 3), 3);
	EXPECT_EQ(params.getIntAttribute("none", 3), 3);
	EXPECT_TRUE(params.hasSymbol());
	EXPECT_FALSE(params.hasAuxCommand()) << "empty counts as absent";
	EXPECT_EQ(params.getTitleJust(0x10), 2);
	EXPECT_EQ(params.getJust(1), 0) << "center";
	ASSERT_NE(params.getAttributes(), nullptr);
	params.setAttribute("steps", "7");
	EXPECT_EQ(params.getIntAttribute("steps", 3), 7);

	// A view node is no control node.
	CreatorParams view(plain, nullptr, Rect());
	EXPECT_EQ(view.getAttributes(), nullptr);
	EXPECT_FALSE(view.hasAttribute("title"));
	view.setAttribute("steps", "7");
	EXPECT_FALSE(plain->hasAttribute("steps"));
	EXPECT_EQ(view.getJust(1), 1);
	EXPECT_EQ(std::u16string(view.getTitle()), u"Plain");

	// The locale's justification counts only when given.
	LocaleData locale;
	locale.titleTextJust = 1;
	locale.valueTextJust = 0x20;
	view.setLocaleData(locale);
	EXPECT_EQ(view.getTitleJust(2), 2);
	EXPECT_EQ(view.getValueJust(2), 2);
	locale.flags = LocaleData::kTitleTextJust | LocaleData::kValueTextJust;
	view.setLocaleData(locale);
	EXPECT_EQ(view.getTitleJust(2), 1);
	EXPECT_EQ(view.getValueJust(2), 0x20);

	CreatorParams none(nullptr, nullptr, Rect());
	EXPECT_STREQ(none.getTypeName(), "");
	EXPECT_FALSE(none.hasTitle());
	EXPECT_EQ(none.findAncestor(115), nullptr);
	EXPECT_EQ(none.getIntAttribute("steps", 5), 5);
}

} // namespace
} // namespace Quillmark::AppUI
