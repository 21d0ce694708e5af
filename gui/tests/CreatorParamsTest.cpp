// What a creator reads from its node: the name, type, title and tooltip, "property" children,
// a control node's attributes (other nodes answer empty) and justifications with the locale's.

#include "gui/tests/SkinTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/UIDescription.h"
#include "gui/view/UView.h"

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

	CreatorParams params(knob, nullptr);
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
	CreatorParams view(plain, nullptr);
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

	CreatorParams none(nullptr, nullptr);
	IPtr<UView> orphan = owned(new UView(Rect(), nullptr));
	EXPECT_EQ(none.initView(orphan.get()), nullptr);
	EXPECT_EQ(params.initView(nullptr), nullptr);
	EXPECT_STREQ(none.getTypeName(), "");
	EXPECT_FALSE(none.hasTitle());
	EXPECT_EQ(none.findAncestor(115), nullptr);
	EXPECT_EQ(none.getIntAttribute("steps", 5), 5);
}

TEST(CreatorParams, InitViewGivesTheNodesTextsRectangleAndResizableDefault)
{
	std::string error;
	std::unique_ptr<UIDescription, ReleaseDescription> description(SkinTesting::parseSkin(
	    "<skin><container name='box'><view name='in' title='[v] left' unit-size='2,1' attach='right'/>"
	    "<view name='fixed' resizable='none'/></container><view name='out' unit-rect='1,0,4,1'/></skin>",
	    &error));
	ASSERT_TRUE(description) << error;
	FTagNode* box = description->getRoot()->findChild("box");
	ASSERT_NE(box, nullptr);
	auto* in = dynamic_cast<FViewNode*>(box->findChild("in"));
	auto* fixed = dynamic_cast<FViewNode*>(box->findChild("fixed"));
	auto* out = dynamic_cast<FViewNode*>(description->getRoot()->findChild("out"));
	ASSERT_TRUE(in && fixed && out);

	IPtr<UView> view = owned(new UView(Rect(), nullptr));
	EXPECT_EQ(CreatorParams(in, nullptr).initView(view.get()), view.get());
	EXPECT_EQ(std::u16string(view->getName().text16()), u"[v] left") << "nothing to substitute";
	EXPECT_EQ(view->getFrameRect(), Rect(0, 0, 50, 25));
	EXPECT_EQ(view->getAttachFlags(), in->getAttachFlags() & UView::kAttachMask);
	EXPECT_NE(view->getAttachFlags(), 0u);
	EXPECT_STREQ(in->getResizable(), "horizontal") << "inside a container";

	IPtr<UView> kept = owned(new UView(Rect(), nullptr));
	CreatorParams(fixed, nullptr).initView(kept.get());
	EXPECT_STREQ(fixed->getResizable(), "none");

	LocaleData locale;
	locale.flags = LocaleData::kResizable;
	locale.resizable = "vertical";
	CreatorParams outside(out, nullptr);
	IPtr<UView> placed = owned(new UView(Rect(), nullptr));
	outside.initView(placed.get());
	EXPECT_EQ(out->getResizable(), nullptr) << "outside a container and without the locale's";
	EXPECT_EQ(placed->getFrameRect(), Rect(25, 0, 125, 25));
	outside.setLocaleData(locale);
	outside.initView(placed.get());
	EXPECT_STREQ(out->getResizable(), "vertical");
}

} // namespace
} // namespace Quillmark::AppUI
