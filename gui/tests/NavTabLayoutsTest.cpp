// The navigation-tab layouts: one row per placement (band over the widget strip, the symbol
// square, the title after it, a widget of height 0, a margin wider than half the control), with
// the width the title was fitted into and the wish; then the answers both classes share.

#include "LayoutTestSupport.h"

#include "gui/appui/builder/NavTabLayouts.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Quillmark::AppUI::Controls {
namespace {

using namespace Layouts::LayoutTesting;

struct TabRow
{
	const char* label;
	Layouts::ILayout* (*make)();
	int32 W, H;
	bool symbol;
	int32 widgetWidth, widgetHeight; // no widget when both are 0
	std::string parts;
	int32 fitted; // the width the title was fitted into
	std::string wish;
	float titleFont = 15; // half the height: insets of 7 at a height of 30
	bool title = true;
};

TEST(NavTabLayouts, PlaceTheBandTheStripAndTheTitleAfterTheSymbol)
{
	const TabRow rows[] = {
	    {"top: band 23 over a strip of 4, the symbol wider than high", &makeLayout<NavTabTopLayout>, 120, 30, true, 10, 4,
	     "T(29,0,113,23) G(0,0,120,23) W(0,26,120,30) S(0,0,26,23)", 76, "64x30"},
	    {"top without a symbol: the title from the margin", &makeLayout<NavTabTopLayout>, 120, 30, false, 10, 4,
	     "T(7,0,113,23) G(0,0,120,23) W(0,26,120,30)", 106, "64x30"},
	    {"top with a widget of height 0: an empty strip at the bottom", &makeLayout<NavTabTopLayout>, 120, 30, true, 0,
	     0, "T(33,0,113,29) G(0,0,120,29) W(0,30,120,30) S(0,0,30,29)", 76, "54x30"},
	    {"top without a title: the wish is the insets and the widget", &makeLayout<NavTabTopLayout>, 120, 30, false, 10,
	     4, "T(7,0,113,23) G(0,0,120,23) W(0,26,120,30)", -1, "24x30", 15, false},
	    {"side: a square symbol, the title at H + m/2, no widget", &makeLayout<NavTabSideLayout>, 120, 30, true, 10, 4,
	     "T(33,0,113,29) G(0,0,120,30) S(0,0,30,30)", 76, "64x30"},
	    {"side without a symbol", &makeLayout<NavTabSideLayout>, 120, 30, false, 0, 0, "T(7,0,113,29) G(0,0,120,30)",
	     106, "54x30"},
	    {"side: a margin above half the width leaves the title inverted", &makeLayout<NavTabSideLayout>, 40, 30, false,
	     0, 0, "T(66,0,-26,29) G(0,0,40,30)", -30, "110x30", 200},
	};
	for(const TabRow& row : rows)
	{
		IPtr<LayoutProductView> product = owned(new LayoutProductView(Rect(0, 0, row.W, row.H)));
		std::optional<TextFixture> title;
		if(row.title)
		{
			title.emplace(40, 1, row.titleFont);
			product->setTitleAccessor(&*title);
		}
		SymbolFixture symbol;
		if(row.symbol)
			product->setSymbolAccessor(&symbol);
		WidgetFixture widget;
		widget.width = row.widgetWidth;
		widget.height = row.widgetHeight;
		if(row.widgetWidth || row.widgetHeight)
			product->setWidgetAccessor(&widget);

		auto layout = Core::ReferencePtr<Layouts::ILayout>::adopt(row.make());
		product->setLayout(layout.get());
		product->markParts();
		layout->layout();
		EXPECT_EQ(product->describeParts(), row.parts) << row.label;
		if(title)
		{
			EXPECT_EQ(title->lastFit, row.fitted) << row.label;
		}
		Point size(-1, -1);
		ASSERT_TRUE(layout->getWishSize(size)) << row.label;
		EXPECT_EQ(std::to_string(size.x) + "x" + std::to_string(size.y), row.wish) << row.label;
		product->setTitleAccessor(nullptr);
	}
}

TEST(NavTabLayouts, LayOutAgainOnTheSameBitsAndStandForTheControlWithTheGadget)
{
	for(auto* make : {&makeLayout<NavTabTopLayout>, &makeLayout<NavTabSideLayout>})
	{
		auto layout = Core::ReferencePtr<Layouts::ILayout>::adopt(make());
		EXPECT_EQ(layout->getDirtyMask(), 0x381);
		EXPECT_EQ(layout->getPrimaryPart(), 5);
	}
}

} // namespace
} // namespace Quillmark::AppUI::Controls
