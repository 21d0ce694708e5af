// The locale data a creator gets from the "locale" elements around its node, the scope in which
// a controller builds with that data current, and a builder's size in units.

#include "gui/tests/SkinTestSupport.h"

#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/BuilderBase.h"
#include "gui/appui/core/LocaleCache.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace Quillmark::AppUI {
namespace {

// The description is handed back with release() instead of being deleted, so a DescriptionPtr
// stands for one reference to it and not for the object itself.
struct ReleaseDescription
{
	void operator()(UIDescription* description) const { description->release(); }
};
using DescriptionPtr = std::unique_ptr<UIDescription, ReleaseDescription>;

// A skin that does not parse is recorded as a failure together with the parser's message, but the
// null pointer is still returned. Callers therefore check the result with ASSERT_TRUE before they
// use it.
DescriptionPtr parse(const std::string& skin)
{
	std::string error;
	DescriptionPtr description(SkinTesting::parseSkin(skin, &error));
	EXPECT_TRUE(description) << error;
	return description;
}

TEST(LocaleCache, NestedLocaleElementsFillWhatTheInnerOnesLeaveOpen)
{
	// Most attributes stand in just one of the two locale elements, so each value read below shows
	// which element supplied it. Where both give one, as with unit-size, the inner element wins.
	DescriptionPtr description = parse(
	    "<skin><locale unit-size='9,9' min-unit-size='0.3,0.1' max-unit-size='10000,10000' posture='row|top'"
	    " gadget-rounding='150%' value-display-text-just='right' focus-mode='no-focus' resizable='both'"
	    " list-item-height='1.5' value-text-unit-width-wish='2.1'>"
	    "<locale unit-size='1.1,0.6' posture='left' title-display-text-just='48' gadget-rounding='0.5'"
	    " max-unit-size='3,10000' value-display-unit-range='nan,2'>"
	    "<view name='inner'/></locale><view name='outer'/></locale><view name='none'/></skin>");
	ASSERT_TRUE(description);
	FTagNode* root = description->getRoot();
	FTagNode* outerLocale = root->getChild(0);
	ASSERT_NE(outerLocale, nullptr);
	// The outer element's first child is the inner locale element, and the view is looked up by
	// name below that.
	FTagNode* inner = outerLocale->getChild(0)->findChild("inner");
	ASSERT_NE(inner, nullptr);

	const LocaleData data = CreatorParams(inner, nullptr).getLocaleData();
	// A quarter that has been started counts in full: 1.1 is 4.4 quarters, which becomes 5, or
	// 1.25. In the same way 0.6 becomes 0.75 and the outer 0.3 becomes 0.5.
	EXPECT_EQ(data.unitWidth, 1.25) << "rounded up to quarter units";
	EXPECT_EQ(data.unitHeight, 0.75);
	EXPECT_EQ(data.maxUnitWidth, 3.0);
	EXPECT_EQ(data.minUnitWidth, 0.5) << "from the outer locale";
	EXPECT_EQ(data.minUnitHeight, 0.25);
	EXPECT_EQ(data.postureEdges, kPostureLeft) << "the inner locale gave the sides";
	EXPECT_EQ(data.postureArrangement, kPostureRow) << "the outer one the arrangement";
	// The form of the text picks the kind: the inner "0.5" has no percent sign and is read as
	// units, while the outer "150%" is a percentage.
	EXPECT_EQ(data.gadgetRoundingKind, kRoundingUnits);
	EXPECT_EQ(data.gadgetRounding.units, 0.5);
	EXPECT_FALSE(data.has(LocaleData::kTitleTextJust)) << "48 counts as not given";
	EXPECT_EQ(data.titleTextJust, LocaleData::kNoJust);
	// With the flag clear, the getter returns the default its caller passed in, here 7.
	EXPECT_EQ(CreatorParams(inner, nullptr).getTitleJust(7), 7) << "the default, not 48";
	EXPECT_EQ(data.valueTextJust, 2);
	EXPECT_EQ(data.focusMode, 2);
	EXPECT_EQ(data.resizable, "both");
	EXPECT_EQ(data.listItemHeight, 1.5);
	EXPECT_EQ(data.valueTextUnitWidth, 2.25);
	EXPECT_EQ(data.valueDisplayUnitRange[0], 0.0) << "what is not finite counts as 0";
	EXPECT_EQ(data.valueDisplayUnitRange[1], 2.0);
	// The mask has 15 bits. Gadget alignment and list header height appear in neither element, and
	// the title's 48 does not count, so those bits must be clear and the rest set.
	EXPECT_EQ(data.flags, 0x7fffu & ~uint32(LocaleData::kTitleTextJust | LocaleData::kGadgetAlignment |
	                                         LocaleData::kListHeaderHeight));

	// This view lies outside the inner element, so only the outer values reach it and nothing from
	// the inner one leaks outwards.
	const LocaleData outer = CreatorParams(outerLocale->findChild("outer"), nullptr).getLocaleData();
	EXPECT_FALSE(outer.has(LocaleData::kMaxUnitSize)) << "10000 is no maximum";
	EXPECT_EQ(outer.gadgetRoundingKind, kRoundingPercent);
	EXPECT_EQ(outer.postureEdges, kPostureTop);
	// A full percentage means half the shorter side: for 40 by 20 that is 10. Without the cap,
	// 150% would give 15.
	EXPECT_EQ(roundingRadius(Rect(0, 0, 40, 20), outer.gadgetRoundingKind, outer.gadgetRounding), 10.0)
	    << "a percentage is capped at 100";
	// A view with no locale element around it has no value marked as given.
	EXPECT_EQ(CreatorParams(root->findChild("none"), nullptr).getLocaleData().flags, 0u);
}

TEST(LocaleCache, AControllerBuildsWithTheNodesLocaleDataCurrent)
{
	// The controller records what is current at the moment it is asked for a view: the unit width,
	// or -1 when there is no current data. The initial 0 would mean that it was never asked.
	struct Controller : FController
	{
		UView* createView(FViewNode* node, UIDescription*) override
		{
			LocaleData current;
			seen = LocaleCache::getCurrentLocalData(current) ? current.unitWidth : -1.0;
			// Null declines the node, and the wizard then builds the view itself. That is how the
			// "plain" node still gets a view further down.
			return std::string(node->getName()) == "mine" ? new UView(Rect(0, 0, 7, 7), nullptr) : nullptr;
		}
		double seen = 0;
	};
	DescriptionPtr description =
	    parse("<skin><template name='t'><locale unit-size='2,1'><view name='mine'/></locale>"
	          "<view name='plain' size='0,0,5,5'/></template></skin>");
	ASSERT_TRUE(description);
	UIWizard wizard;
	wizard.setDescription(description.get());
	IPtr<Controller> owner = owned(new Controller);
	Controller& controller = *owner;
	// The nodes are taken from the template "t", where one view sits inside the locale element and
	// the other beside it.
	auto* tree = static_cast<FViewNode*>(description->getRoot()->findChild("t"));
	ASSERT_NE(tree, nullptr);
	FTagNode* locale = tree->getChild(0);
	IPtr<UView> mine = owned(wizard.createViewItem(nullptr, static_cast<FViewNode*>(locale->getChild(0)), &controller));
	ASSERT_TRUE(mine);
	EXPECT_EQ(mine->getFrameRect(), Rect(0, 0, 7, 7)) << "the controller's view";
	// The 2 is the width from unit-size='2,1', which was current while createView ran.
	EXPECT_EQ(controller.seen, 2.0);
	LocaleData after;
	EXPECT_FALSE(LocaleCache::getCurrentLocalData(after)) << "the scope ended";

	IPtr<UView> plain = owned(wizard.createViewItem(nullptr, static_cast<FViewNode*>(tree->findChild("plain")),
	                                                &controller));
	ASSERT_TRUE(plain) << "the classic view";
	// The value moved from 2 to -1, so the controller was asked again for this node and found
	// nothing left over from the first build.
	EXPECT_EQ(controller.seen, -1.0) << "no locale element: none current";

	// The same scope can be opened by hand. The callback gets a pointer to the data and also finds
	// it as the current data, its result is passed back, and the scope is closed on return.
	LocaleData given;
	given.unitWidth = 5;
	UView* made = LocaleCache::makeLocalDataFrom(given, [](const LocaleData* data) {
		LocaleData current;
		EXPECT_TRUE(data && LocaleCache::getCurrentLocalData(current) && current.unitWidth == 5);
		return static_cast<UView*>(nullptr);
	});
	EXPECT_EQ(made, nullptr);
	EXPECT_FALSE(LocaleCache::getCurrentLocalData(after));
}

TEST(LocaleCache, ABuildersUnitSizeInQuarterUnits)
{
	constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
	// With 25 pixels to a unit, a height of 24 still counts as a whole unit but 23 only as 0.75. A
	// unit-size with a part that is not finite is dropped as a whole: "nan,2" takes both numbers
	// from the locale. With no size at all, both come out as -1.
	struct Case
	{
		const char* rect;
		const char* unitSize;
		double localeWidth; // NaN: no locale unit size
		double width, height;
		// This is 100 divided by the height, cut to a whole number and at most 100: a height of 3
		// gives 33, 1.5 gives 66 and 0.75 stays at 100. The missing height of -1 also gives 100.
		uint8 percent; // with extra 0
	} cases[] = {
	    {"0,0,75,24", nullptr, kNaN, 3.0, 1.0, 100},
	    {"0,0,75,23", nullptr, kNaN, 3.0, 0.75, 100},
	    {"0,0,25,12", nullptr, kNaN, 1.0, 0.5, 100},
	    {"0,0,25,75", nullptr, kNaN, 1.0, 3.0, 33},
	    {nullptr, "2,1.5", kNaN, 2.0, 1.5, 66},
	    {nullptr, "nan,2", 4.0, 4.0, 4.0, 25},
	    {nullptr, nullptr, kNaN, -1.0, -1.0, 100},
	};
	for(const Case& c : cases)
	{
		AppViewNode node;
		// The rectangle has to come in through readAttributes, which parses "size", while the unit
		// size is set as a plain attribute.
		if(c.rect)
		{
			XmlAttributeList list;
			XmlAttributeList::setValue(list, "size", c.rect);
			node.readAttributes(list);
		}
		if(c.unitSize)
			node.setAttribute("unit-size", c.unitSize);
		CreatorParams params(&node, nullptr);
		if(!std::isnan(c.localeWidth))
		{
			LocaleData locale;
			// The flag marks the unit size as given, so it is set together with the numbers.
			locale.flags = LocaleData::kUnitSize;
			locale.unitWidth = locale.unitHeight = c.localeWidth;
			params.setLocaleData(locale);
		}
		const std::string label = std::string(c.rect ? c.rect : "") + (c.unitSize ? c.unitSize : "");
		const UnitSize size = unitSizeOf(params);
		EXPECT_EQ(size.width, c.width) << label;
		EXPECT_EQ(size.height, c.height) << label;
		// The quotient is formed in double and then narrowed, so that thirds such as 1.0 / 3.0
		// compare exactly with the float result.
		EXPECT_EQ(aspectRatioOf(size), float(c.width / c.height)) << label;
		EXPECT_EQ(percentPerUnitOf(size.height, 0), c.percent) << label;
	}
	// 0.75 and 1 make 1.75, and 100 / 1.75 is 57.14, cut to 57.
	EXPECT_EQ(percentPerUnitOf(0.75, 1), 57) << "the extra count adds to the height";
	// A height of 0 gives an infinite ratio, so callers have to expect a value that is not finite.
	EXPECT_TRUE(std::isinf(aspectRatioOf({1.0, 0.0})));
}

TEST(LocaleCache, TitlesWithABracketGoThroughTheCurrentWizardsVariables)
{
	UIWizard wizard;
	// The wizard has to be current while initView runs, because CreatorParams is not given one.
	// The variable and the scope end in reverse order, before the wizard itself is destroyed.
	UIWizard::AlternateWizard scope(&wizard);
	UIWizard::ScopedVariable variable(&wizard, "[v]", u"Gain");
	AppViewNode node;
	XmlAttributeList list;
	XmlAttributeList::setValue(list, "title", "[v] left");
	// An opening bracket that starts no known variable leaves the text as it is.
	XmlAttributeList::setValue(list, "tip", "plain [tip");
	node.readAttributes(list);
	IPtr<UView> view = owned(new UView(Rect(), nullptr));
	CreatorParams(&node, nullptr).initView(view.get());
	EXPECT_EQ(std::u16string(view->getName().text16()), u"Gain left");
	EXPECT_EQ(std::u16string(view->getTooltipText().text16()), u"plain [tip");
}

} // namespace
} // namespace Quillmark::AppUI
