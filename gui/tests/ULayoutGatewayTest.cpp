// The layout engine's way into classic views: named children, spacings and the presets.

#include "ViewTestSupport.h"

#include "core/ComponentProvider.h"
#include "gui/view/ULayoutGateway.h"
#include "gui/view/UViewCore.h"
#include "ui/layout/Flow.h"

namespace Quillmark {

namespace {

UI::TypedHandle handleOf(UView* view)
{
	return {UI::Layout::kViewType, view};
}

class LayoutGatewayTest : public ViewTesting::ViewTest
{
protected:
	ULayoutGateway gateway;
};

} // namespace

TEST_F(LayoutGatewayTest, NamedChildrenAreFoundByTheirExactName)
{
	ViewTesting::PaintView* parent = add(window, Rect(0, 0, 100, 100), "parent");
	ViewTesting::PaintView* unnamed = add(parent, Rect(0, 0, 10, 10));
	ViewTesting::PaintView* first = add(parent, Rect(0, 10, 10, 20));
	ViewTesting::PaintView* twin = add(parent, Rect(0, 20, 10, 30));
	unnamed->setUIViewName("");
	first->setUIViewName("knob");
	twin->setUIViewName("knob");
	struct Case
	{
		const char* name;
		UView* found;
	};
	const Case cases[] = {{"", nullptr}, {"knob", first}, {"Knob", nullptr}, {"kno", nullptr}};
	for(const Case& c : cases)
	{
		UI::TypedHandle found = gateway.findChildView(handleOf(parent), Core::StringView(c.name));
		EXPECT_EQ(found.object, c.found) << '"' << c.name << '"';
		EXPECT_STREQ(found.type, UI::Layout::kViewType);
	}
	EXPECT_EQ(gateway.findChildView({"UI::View", parent}, Core::StringView("knob")).object, nullptr)
	    << "only view handles are followed";
}

TEST_F(LayoutGatewayTest, SpacingsMoveTheClientRectOnlyWhenAskedTo)
{
	ViewTesting::PaintView* view = add(window, Rect(0, 0, 100, 50), "view");
	EXPECT_FALSE(gateway.hasSpacings(handleOf(view)));
	const UI::Spacings spacings{{5, 6}, {7, 8}};
	ASSERT_TRUE(gateway.setSpacings(handleOf(view), spacings, false));
	EXPECT_TRUE(gateway.hasSpacings(handleOf(view)));
	EXPECT_EQ(view->getPreciseClientRect(), (Geometry::Rect{{0, 0}, {100, 50}}));
	ASSERT_TRUE(gateway.setSpacings(handleOf(view), spacings, true));
	EXPECT_EQ(view->getPreciseClientRect(), (Geometry::Rect{{5, 6}, {88, 36}}));
	ASSERT_TRUE(gateway.setSpacings(handleOf(view), {{0, 0}, {0, 1}}, true));
	EXPECT_TRUE(gateway.hasSpacings(handleOf(view))) << "one spacing is enough";

	EXPECT_FALSE(gateway.setSpacings({UI::Layout::kViewType, nullptr}, spacings, true));
	EXPECT_FALSE(gateway.hasSpacings({UI::Layout::kViewType, nullptr}));
	EXPECT_FALSE(gateway.setSizeLimits({UI::Layout::kViewType, nullptr}, {}));
	EXPECT_FALSE(gateway.setLayout({UI::Layout::kViewType, nullptr}, {}));
}

TEST_F(LayoutGatewayTest, AViewTakesItsLayoutAtOnceWithUpToDateLimits)
{
	ViewTesting::PaintView* row = add(window, Rect(0, 0, 100, 50), "row");
	ViewTesting::PaintView* left = add(row, Rect(0, 0, 10, 10), "left");
	ViewTesting::PaintView* right = add(row, Rect(0, 20, 10, 30), "right");
	ASSERT_TRUE(gateway.setLayout(handleOf(row), UI::LayoutRef::adopt(new UI::Layout::Flow)));
	EXPECT_NE(row->getCore()->layout, nullptr);
	EXPECT_GE(right->getFrameRect().left, left->getFrameRect().right) << "the children stand side by side";
	EXPECT_TRUE(row->getCore()->limitsValid);
}

TEST(ULayoutGateway, PresetsGiveEqualSpacingsAndGaps)
{
	struct Case
	{
		int preset;
		double spacing, gap;
		Geometry::Orientation direction;
	};
	const Case cases[] = {{UI::kPresetColumn, 0, 5, Geometry::kVertical},    {UI::kPresetPage, 15, 25, Geometry::kHorizontal},
	                      {UI::kPresetRow, 0, 3, Geometry::kHorizontal},     {UI::kPresetSubpage, 0, 15, Geometry::kHorizontal},
	                      {UI::kPresetGroupColumn, 0, 4, Geometry::kVertical}, {UI::kPresetGroupRow, 0, 4, Geometry::kHorizontal},
	                      {UI::kPresetUnset, 0, 0, Geometry::kHorizontal},   {7, 0, 0, Geometry::kHorizontal},
	                      {255, 0, 0, Geometry::kHorizontal}};
	ULayoutGateway gateway;
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.preset);
		UI::Layout::PresetDefaults defaults = gateway.getPresetDefaults(static_cast<UI::LayoutPreset>(c.preset));
		EXPECT_EQ(defaults.spacings, (UI::Spacings{{c.spacing, c.spacing}, {c.spacing, c.spacing}}));
		EXPECT_EQ(defaults.gap, (Geometry::Point{c.gap, c.gap}));
		EXPECT_EQ(defaults.direction, c.direction);
	}
}

TEST(ULayoutGateway, InstallingMakesAFreshGatewayOnRequest)
{
	auto* previous = Core::currentProvider<UI::Layout::IViewGateway>;
	ULayoutGateway::install();
	auto* provider = Core::currentProvider<UI::Layout::IViewGateway>;
	ASSERT_NE(provider, nullptr);
	UI::Layout::IViewGateway* made = provider->get();
	EXPECT_NE(dynamic_cast<ULayoutGateway*>(made), nullptr);
	EXPECT_EQ(provider->get(), made) << "made once";
	ULayoutGateway::install();
	EXPECT_EQ(Core::currentProvider<UI::Layout::IViewGateway>, provider);
	EXPECT_NE(dynamic_cast<ULayoutGateway*>(provider->get()), nullptr);
	Core::currentProvider<UI::Layout::IViewGateway> = previous;
}

} // namespace Quillmark
