// The placing layouts, one table per family: each row a layout on a control of a size with its
// texts (natural width, justification, shortest shown width), symbol, widget, value-text width,
// range and state bits, and the rectangles of every part it set and its wish. Then the
// optional-part layout short of room and grown back, and the text-only widget.

#include "LayoutTestSupport.h"

#include "base/values/StringValue.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/skin/FViewNode.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace Quillmark::AppUI::Layouts {
namespace {

using namespace LayoutTesting;

// One text of a row, copied into a TextFixture by runRow. A width of 0 differs from -1: it still
// gives the product an accessor, with an empty text, and a layout such as WidgetTitle then keeps
// both insets, lighting up 25 + 6 + 6 = 37 pixels.
struct Text
{
	int32 width = -1; // -1: no text accessor
	// 0 is centred and 1 is left in these tables. Several layouts pick other rectangles for a
	// centred text, so the value decides more than where the text is drawn.
	uint32 just = 1;
	int32 shortest = -1;
	// Counts in the height wishes at 15 pixels a line for a control 25 high: two lines ask for 30,
	// three for 45.
	int32 lines = 1;
};

// The tables fill these fields by position, so their order is part of every row: a field inserted
// in the middle shifts the values after it. A field at the end can be left out, as wish is where
// no answer is expected.
struct Row
{
	const char* label;
	// Returns a new layout whose reference runRow adopts. Being a plain function pointer, it takes
	// makeLayout<> as well as a lambda without captures.
	ILayout* (*make)();
	int32 W, H;
	Text title = {};
	Text value = {};
	bool symbol = false;
	int32 widget = 0; // its side; 0: none
	// Passed on as a multiple of 25 pixels, so 80 becomes 3.2. Some layouts drop the widget below
	// this width unless the mouse is inside; -1 leaves the locale data unset.
	double valueTextWidth = -1; // pixels, a whole number of 25ths
	// Smallest and largest width in units of 25 pixels, whatever the control's height: "3,4"
	// raises a gadget of 52 to 75, and "2,3" cuts a wish of 138 at height 24 to 75, not to 72.
	// When empty, the node gets no such attribute at all.
	const char* range = "";
	uint32 state = 0;
	int32 parentWidth = 0; // 0: no parent
	// Left, top, right and bottom of each part, in the form describeParts writes. A part the
	// layout left alone is missing here, while one it emptied is listed with no width, such as
	// W(60,0,60,20).
	std::string parts;
	std::string wish = ""; // "WxH", empty when it answers none
};

// The parts after one pass, and the wish asked afterwards.
struct Outcome
{
	std::string parts;
	std::string wish;
};

// Builds a product view from the row, runs one layout pass on it and reads the result back as
// text. Everything is created anew for each call, so no row sees sizes or states left by the one
// before.
Outcome runRow(const Row& row)
{
	// Declared before the parent and the fixtures, so it is destroyed after them; that is why the
	// text accessors have to be cleared before the function returns.
	IPtr<LayoutProductView> product = owned(new LayoutProductView(Rect(0, 0, row.W, row.H)));
	IPtr<UView> parent;
	if(row.parentWidth > 0)
	{
		// Some layouts measure the parent instead of the control. At height 25 the limit of 4.5 H
		// is 112.5, so a parent of 100 costs the widget its place and one of 120 keeps it.
		parent = owned(new UView(Rect(0, 0, row.parentWidth, row.H), nullptr));
		// The parent's reference, released when it goes before the product.
		product->addRef();
		parent->addView(product.get());
	}
	// Fonts of half the height give the insets the height alone would.
	const float fontSize = 0.5f * float(row.H);
	// Held in optionals at function scope: the product keeps pointers to them until the end, and a
	// text the row does not have is never constructed.
	std::optional<TextFixture> title, value;
	if(row.title.width >= 0)
	{
		title.emplace(row.title.width, row.title.just, fontSize);
		title->shortest = row.title.shortest;
		title->lines = row.title.lines;
		product->setTitleAccessor(&*title);
	}
	if(row.value.width >= 0)
	{
		value.emplace(row.value.width, row.value.just, fontSize);
		value->shortest = row.value.shortest;
		value->lines = row.value.lines;
		product->setValueAccessor(&*value);
	}
	SymbolFixture symbol;
	if(row.symbol)
		product->setSymbolAccessor(&symbol);
	WidgetFixture widget;
	// Widgets are square here. With a side of 0 the accessor is not set, which a layout can tell
	// from a widget that is merely small.
	widget.width = widget.height = row.widget;
	if(row.widget > 0)
		product->setWidgetAccessor(&widget);

	// Lives as long as params, which holds its address while setup reads the attributes.
	FControlNode node;
	if(*row.range)
		node.setAttribute("value-unit-range", row.range);
	CreatorParams params(&node, nullptr);
	if(row.valueTextWidth >= 0)
	{
		// The flag goes in together with the width, and only for rows that give one, so the other
		// rows run on parameters without locale data.
		LocaleData locale;
		locale.flags = LocaleData::kValueTextUnitWidth;
		locale.valueTextUnitWidth = row.valueTextWidth / 25.0;
		params.setLocaleData(locale);
	}
	// make returns an object that already carries one reference; adopt takes that one over instead
	// of adding another, so the layout goes away with this variable.
	auto layout = Core::ReferencePtr<ILayout>::adopt(row.make());
	product->setLayout(layout.get());
	layout->setup(params);
	// The state has to be in place before the pass: the mouse bit decides whether a narrow control
	// shows its widget, and the auto-size bits decide whether a wish is answered.
	product->setStateDirect(row.state, true);
	// Comes right before the pass, so that describeParts tells the parts this pass set from those
	// it left alone.
	product->markParts();
	layout->layout();
	Outcome outcome{product->describeParts(), ""};
	// Starts at an impossible size: a layout that says yes without filling it in would show up as
	// "-1x-1" instead of passing as a plausible wish.
	Point size(-1, -1);
	if(layout->getWishSize(size))
		outcome.wish = std::to_string(size.x) + "x" + std::to_string(size.y);
	// The text fixtures die before the product does, so it must not keep pointing at them.
	product->setTitleAccessor(nullptr);
	product->setValueAccessor(nullptr);
	return outcome;
}

// Uses expectations, not assertions, so a failing row is reported under its label and the rest of
// the table still runs.
void checkRows(std::initializer_list<Row> rows)
{
	for(const Row& row : rows)
	{
		const Outcome outcome = runRow(row);
		EXPECT_EQ(outcome.parts, row.parts) << row.label;
		EXPECT_EQ(outcome.wish, row.wish) << row.label;
	}
}

// Short names for the tables. They are separate requests: Title answers a wish for kHeight but
// none for kWidth alone, while SymbolTitle answers for kWidth.
constexpr uint32 kWidth = kStateAutoWidth, kHeight = kStateAutoHeight;

// At height 25 the side insets are 6, so a text alone in 200 pixels runs from 6 to 194.
// SymbolTitle wishes for the symbol's square, both insets and the text: 25 + 6 + 60 + 6 = 97. The
// rule of TitleDivider starts where the shown title ends, 6 + 60 = 66, and falls back to 6 when a
// title of 300 cannot be shown.
TEST(PlacingLayouts, TextSymbolAndSquareLayouts)
{
	// Odd remainders are cut down when a square is centred: (100 - 25) / 2 = 37.5 gives 37. Over a
	// title band of 25 the square's side is the smaller of the width and H - 25: 60 for a control
	// of 60 x 110, but 85 for 100 x 110, where it starts at 7.
	checkRows({
	    {"a title and its lines' height", &makeLayout<Title>, 200, 25, {.width = 80, .lines = 2}, {}, false, 0, -1, "",
	     kHeight, 0, "T(6,0,194,24)", "200x30"},
	    {"no height wish without 0x80000", &makeLayout<Title>, 200, 25, {.width = 80}, {}, false, 0, -1, "", kWidth, 0,
	     "T(6,0,194,24)"},
	    {"a value", &makeLayout<Value>, 200, 25, {}, {.width = 40, .just = 2, .lines = 3}, false, 0, -1, "", kHeight, 0,
	     "V(6,0,194,24)", "200x45"},
	    {"info", &makeLayout<Info>, 200, 25, {}, {.width = 40}, false, 0, -1, "", 0, 0, "V(6,0,194,24)"},
	    {"the rule starts after the title, the title at 0", &makeLayout<TitleDivider>, 200, 25, {.width = 60}, {},
	     false, 0, -1, "", 0, 0, "T(0,0,194,24) G(66,13,200,14)"},
	    {"a hidden title: the rule starts at L", &makeLayout<TitleDivider>, 200, 25, {.width = 300}, {}, false, 0, -1,
	     "", 0, 0, "T(0,0,194,24) G(6,13,200,14)"},
	    {"fixed margins, not the insets", &makeLayout<ValueBlock>, 200, 40, {}, {.width = 40}, false, 0, -1, "", 0, 0,
	     "V(6,3,194,39) G(0,0,200,40)"},
	    {"symbol", &makeLayout<Symbol>, 50, 25, {}, {}, true, 0, -1, "", 0, 0, "S(0,0,50,25)"},
	    {"symbol and title (or value text), width wished", &makeLayout<SymbolTitle>, 200, 25, {.width = 60}, {}, true,
	     0, -1, "", kWidth, 0, "T(31,0,194,25) V(31,0,194,25) S(0,0,25,25)", "97x25"},
	    {"gadget", &makeLayout<Gadget>, 80, 25, {}, {}, false, 0, -1, "", 0, 0, "G(0,0,80,25)"},
	    {"meter", &makeLayout<GadgetMeter>, 80, 25, {}, {}, false, 0, -1, "", 0, 0, "G(0,0,80,25)"},
	    {"gadget and symbol", &makeLayout<GadgetSymbol>, 80, 25, {}, {}, true, 0, -1, "", 0, 0,
	     "G(0,0,80,25) S(0,0,80,25)"},
	    {"a centred square", &makeLayout<GadgetSquare>, 100, 25, {}, {}, true, 0, -1, "", 0, 0,
	     "G(37,0,62,25) S(37,0,62,25)"},
	    {"one pixel wider than a narrower control", &makeLayout<GadgetSquare>, 24, 25, {}, {}, true, 0, -1, "", 0, 0,
	     "G(0,0,25,25) S(0,0,25,25)"},
	    {"the title band reaches above a low control", &makeLayout<TitleGadgetSquare>, 200, 20, {.width = 60}, {},
	     true, 0, -1, "", 0, 0, "T(5,-2,175,22) G(180,0,200,20) S(180,0,200,20)"},
	    {"a square as wide as the control over the band", &makeLayout<GadgetSquareOverTitle>, 60, 110, {.width = 30},
	     {}, true, 0, -1, "", 0, 0, "T(7,60,53,84) G(0,0,60,60) S(0,0,60,60)"},
	    {"a square of H - 25 over the band", &makeLayout<GadgetSquareOverTitle>, 100, 110, {.width = 30}, {}, true, 0,
	     -1, "", 0, 0, "T(12,85,88,109) G(7,0,92,85) S(7,0,92,85)"},
	});
}

// The lit part ends one inset after the text: 25 + 6 + 80 + 6 = 117, or 108 with a widget of 16,
// whose top is (25 - 16) / 2, cut to 4.
TEST(PlacingLayouts, WidgetAndTitleLayouts)
{
	// WidgetTitleGadget ignores the widget's own side of 25: at height 20 it takes 0.7 * 20 = 14,
	// so with insets of 5 the title begins at 19 and the gadget at 19 + 80 + 5 = 104. The block
	// layout wishes for 2 * 15 + 1 = 31.
	checkRows({
	    {"lit up to the end of the text", &makeLayout<WidgetTitle>, 200, 25, {.width = 80}, {}, false, 25, -1, "", 0,
	     0, "T(31,0,194,24) W(0,0,25,25) H(0,0,117,25)"},
	    {"an empty title lights up the widget and insets", &makeLayout<WidgetTitle>, 200, 25, {.width = 0}, {}, false,
	     25, -1, "", 0, 0, "T(31,0,194,24) W(0,0,25,25) H(0,0,37,25)"},
	    {"a small widget centred vertically", &makeLayout<WidgetTitle>, 200, 25, {.width = 80}, {}, false, 16, -1, "",
	     0, 0, "T(22,0,194,24) W(0,4,16,20) H(0,0,108,25)"},
	    {"the width wished", &makeLayout<WidgetTitle>, 200, 25, {.width = 80}, {}, false, 25, -1, "", kWidth | kHeight,
	     0, "T(31,0,194,24) W(0,0,25,25) H(0,0,117,25)", "117x25"},
	    {"the height wished, one more than the lines", &makeLayout<WidgetTitleBlock>, 200, 25, {.width = 80, .lines = 2},
	     {}, false, 25, -1, "", kHeight, 0, "T(31,0,194,24) W(0,0,25,25) H(0,0,117,25)", "200x31"},
	    {"the whole control lights up", &makeLayout<TitleWidget>, 200, 25, {.width = 80}, {}, false, 25, -1, "", 0, 0,
	     "T(6,0,169,24) W(175,0,200,25) H(0,0,200,25)"},
	    {"0.7 H, not the widget's width", &makeLayout<WidgetTitleGadget>, 300, 20, {.width = 80}, {}, false, 25, -1, "",
	     0, 0, "T(19,0,295,19) G(104,11,300,12) W(0,0,14,20) H(0,0,104,20)"},
	});
}

// A centred value is moved only when it would run into the widget. In 100 pixels a text of 30
// covers 35 to 65, clear of the widget at 80, so its rectangle spans the control. A text of 75
// would reach 87, so the rectangle shrinks to 75 + 2 * 5 = 85 and the centred text then ends
// exactly at 80.
TEST(PlacingLayouts, FullGadgetLayouts)
{
	// GadgetTitleValue at height 24 puts 12 at either end and 24 between the texts, so it wishes
	// for 12 + 50 + 24 + 40 + 12 = 138. For a centred title between symbol and widget the sum is
	// 25 + 60 + 25 = 110, which the range "2,4" holds to 100.
	checkRows({
	    {"narrow, no mouse: no widget", &makeLayout<GadgetValueWidget>, 60, 20, {}, {.width = 30}, false, 0, 80, "", 0,
	     0, "V(5,0,55,19) G(0,0,60,20) W(60,0,60,20)"},
	    {"narrow, mouse inside: the widget", &makeLayout<GadgetValueWidget>, 60, 20, {}, {.width = 30}, false, 0, 80, "",
	     kStateMouseInside, 0, "V(5,0,40,19) G(0,0,60,20) W(40,0,60,20)"},
	    {"a short centred value spans the control", &makeLayout<GadgetValueWidget>, 100, 20, {}, {.width = 30, .just = 0},
	     false, 0, -1, "", 0, 0, "V(0,0,100,19) G(0,0,100,20) W(80,0,100,20)"},
	    {"a long centred value moves left", &makeLayout<GadgetValueWidget>, 100, 20, {}, {.width = 75, .just = 0}, false,
	     0, -1, "", 0, 0, "V(0,0,85,19) G(0,0,100,20) W(80,0,100,20)"},
	    {"value", &makeLayout<GadgetValue>, 200, 25, {}, {.width = 40}, false, 0, -1, "", 0, 0,
	     "V(6,0,194,24) G(0,0,200,25)"},
	    {"the title's width whatever the state", &makeLayout<GadgetTitle>, 200, 25, {.width = 60}, {}, false, 0, -1, "",
	     0, 0, "T(6,0,194,24) G(0,0,200,25)", "72x25"},
	    {"title and widget", &makeLayout<GadgetTitleWidget>, 200, 25, {.width = 60}, {}, false, 25, -1, "", 0, 0,
	     "T(6,0,169,24) G(0,0,200,25) W(175,0,200,25)"},
	    {"the widget covers the gadget", &makeLayout<GadgetWidget>, 200, 25, {}, {}, false, 25, -1, "", 0, 0,
	     "G(0,0,200,25) W(0,0,200,25)"},
	    {"space and widget", &makeLayout<GadgetSpaceWidget>, 200, 25, {}, {}, false, 25, -1, "", 0, 0,
	     "G(0,0,200,25) W(175,0,200,25)"},
	    {"symbol, widget", &makeLayout<GadgetSymbolWidget>, 200, 25, {}, {}, true, 25, -1, "", 0, 0,
	     "G(0,0,200,25) W(175,0,200,25) S(0,0,25,25)"},
	    {"widget, symbol", &makeLayout<GadgetWidgetSymbol>, 200, 25, {}, {}, true, 25, -1, "", 0, 0,
	     "G(0,0,200,25) W(0,0,25,25) S(175,0,200,25)"},
	    {"widget, title, symbol", &makeLayout<GadgetWidgetTitleSymbol>, 200, 25, {.width = 60}, {}, true, 25, -1, "", 0,
	     0, "T(25,0,175,24) G(0,0,200,25) W(0,0,25,25) S(175,0,200,25)"},
	    {"a short title reaches W - R", &makeLayout<GadgetTitleAndSymbol>, 200, 25, {.width = 100}, {}, true, 0, -1, "",
	     0, 0, "T(6,0,194,24) G(0,0,200,25) S(175,0,200,25)"},
	    {"a long title stops at the symbol", &makeLayout<GadgetTitleAndSymbol>, 200, 25, {.width = 160}, {}, true, 0, -1,
	     "", 0, 0, "T(6,0,175,24) G(0,0,200,25) S(175,0,200,25)"},
	    {"a short title after the symbol", &makeLayout<GadgetSymbolAndTitle>, 200, 25, {.width = 100}, {}, true, 0, -1,
	     "", 0, 0, "T(25,0,175,24) G(0,0,200,25) S(0,0,25,25)"},
	    {"a long title after the symbol", &makeLayout<GadgetSymbolAndTitle>, 200, 25, {.width = 160}, {}, true, 0, -1,
	     "", 0, 0, "T(25,0,194,24) G(0,0,200,25) S(0,0,25,25)"},
	    {"the gadget a square, the symbol on it", &makeLayout<GadgetSymbolTitle>, 200, 25, {.width = 60}, {}, true, 0,
	     -1, "", 0, 0, "T(31,0,200,25) G(0,0,25,25) S(0,0,25,25)"},
	    {"with a symbol", &makeLayout<GadgetOptSymbolValue>, 200, 25, {}, {.width = 40}, true, 0, -1, "", 0, 0,
	     "V(25,0,194,24) G(0,0,200,25) S(0,0,25,25)"},
	    {"without a symbol: all zeros", &makeLayout<GadgetOptSymbolValue>, 200, 25, {}, {.width = 40}, false, 0, -1, "",
	     0, 0, "V(6,0,194,24) G(0,0,200,25) S(0,0,0,0)"},
	    {"a left title empties symbol and widget", &makeLayout<GadgetSymbolTitleWidget>, 200, 25, {.width = 60}, {},
	     true, 25, -1, "", 0, 0, "T(6,0,194,25) G(0,0,200,25) W(0,0,0,0) S(0,0,0,0)"},
	    {"a centred title between symbol and widget", &makeLayout<GadgetSymbolTitleWidget>, 200, 25,
	     {.width = 60, .just = 0}, {}, true, 25, -1, "2,4", kWidth, 0, "T(25,0,175,25) G(0,0,200,25) W(150,0,175,25) S(0,0,25,25)",
	     "100x25"},
	    {"the previous value width, none at first", &makeLayout<GadgetValueOverWidget>, 200, 25, {}, {.width = 40},
	     false, 25, -1, "", 0, 0, "V(6,1,194,18) G(0,0,200,25) W(0,15,200,25)"},
	    {"title and value half a height in", &makeLayout<GadgetTitleValue>, 200, 24, {.width = 50}, {.width = 40}, false,
	     0, -1, "", kWidth, 0, "T(12,0,124,23) V(148,0,188,23) G(0,0,200,24)", "138x24"},
	    {"the wish within the range", &makeLayout<GadgetTitleValue>, 200, 24, {.width = 50}, {.width = 40}, false, 0, -1,
	     "2,3", kWidth, 0, "T(12,0,124,23) V(148,0,188,23) G(0,0,200,24)", "75x24"},
	    {"symbol, title, value", &makeLayout<GadgetSymbolTitleValue>, 300, 24, {.width = 50}, {.width = 40}, true, 0, -1,
	     "", kWidth, 0, "T(39,0,236,23) V(248,0,288,23) G(0,0,300,24) S(12,0,36,24)", "150x24"},
	});
}

// The gadget is as wide as its value with both insets, 40 + 12 = 52, and sits at the right: 250 -
// 52 = 198, with the title ending 6 before it. A range overrules that width even at the value's
// cost: with a maximum of 50 the value keeps only 38 of its 40 pixels.
TEST(PlacingLayouts, TitleAndBoundedGadgetLayouts)
{
	// With a widget the gadget grows to 6 + 40 + 25 = 71. A centred value there gets 52 pixels and
	// overlaps the widget, but on a gadget of 100 its text covers 230 to 270 and stays clear of
	// the widget at 275. In SpaceGadgetTitle the title sets the width, 60 + 24 = 84, until it
	// exceeds the control.
	checkRows({
	    {"as wide as the value needs", &makeLayout<TitleGadgetValue>, 250, 25, {.width = 100}, {.width = 40}, false, 0,
	     -1, "", 0, 0, "T(6,0,192,24) V(204,0,244,24) G(198,0,250,25)"},
	    {"raised to the range's minimum", &makeLayout<TitleGadgetValue>, 250, 25, {.width = 100}, {.width = 40}, false,
	     0, -1, "3,4", 0, 0, "T(6,0,169,24) V(181,0,244,24) G(175,0,250,25)"},
	    {"held to the range's maximum", &makeLayout<TitleGadgetValue>, 250, 25, {.width = 100}, {.width = 40}, false, 0,
	     -1, "1,2", 0, 0, "T(6,0,194,24) V(206,0,244,24) G(200,0,250,25)"},
	    {"no title: the gadget takes the row", &makeLayout<TitleGadgetValue>, 250, 25, {}, {.width = 40}, false, 0, -1,
	     "", 0, 0, "T(6,0,192,24) V(6,0,244,24) G(0,0,250,25)"},
	    {"a value wider than the control hides the title", &makeLayout<TitleGadgetValue>, 250, 25, {.width = 100},
	     {.width = 300}, false, 0, -1, "", 0, 0, "T(6,0,6,24) V(6,0,244,24) G(0,0,250,25)"},
	    {"an empty square gadget", &makeLayout<TitleEmptyGadget>, 250, 25, {.width = 100}, {}, false, 0, -1, "", 0, 0,
	     "T(6,0,219,24) G(225,0,250,25)"},
	    {"an empty gadget at the left", &makeLayout<EmptyGadgetTitle>, 250, 25, {.width = 100}, {}, false, 0, -1, "", 0,
	     0, "T(31,0,244,24) G(0,0,25,25)"},
	    {"half the width", &makeLayout<TitleGadgetMeter>, 250, 25, {.width = 100}, {}, false, 0, -1, "", 0, 0,
	     "T(6,0,119,24) G(125,0,250,25)"},
	    {"or the range's minimum", &makeLayout<TitleGadgetMeter>, 250, 25, {.width = 100}, {}, false, 0, -1, "2,3", 0,
	     0, "T(6,0,194,24) G(200,0,250,25)"},
	    {"a left value ends at the widget", &makeLayout<TitleGadgetValueWidget>, 300, 25, {.width = 100}, {.width = 40},
	     false, 25, -1, "", 0, 0, "T(6,0,223,24) V(235,0,275,24) G(229,0,300,25) W(275,0,300,25)"},
	    {"a centred value on a gadget wide enough: on the whole gadget", &makeLayout<TitleGadgetValueWidget>, 300, 25,
	     {.width = 100}, {.width = 40, .just = 0}, false, 25, -1, "4,5", 0, 0,
	     "T(6,0,194,24) V(200,0,300,24) G(200,0,300,25) W(275,0,300,25)"},
	    {"a centred value covering part of the widget", &makeLayout<TitleGadgetValueWidget>, 300, 25, {.width = 100},
	     {.width = 40, .just = 0}, false, 25, -1, "", 0, 0, "T(6,0,223,24) V(229,0,281,24) G(229,0,300,25) W(275,0,300,25)"},
	    {"value over a widget strip", &makeLayout<TitleGadgetValueOverWidget>, 250, 25, {.width = 100}, {.width = 40},
	     false, 25, -1, "", 0, 0, "T(6,0,192,24) V(204,1,244,18) G(198,0,250,25) W(198,15,250,25)"},
	    {"a widget over the whole gadget", &makeLayout<TitleGadgetWidgetHoriz>, 250, 25, {.width = 100}, {.width = 40},
	     false, 25, -1, "", 0, 0, "T(6,0,119,24) V(131,1,244,18) G(125,0,250,25) W(125,0,250,25)"},
	    {"below the value-text width no widget without the mouse", &makeLayout<TitleGadgetWidget>, 250, 25,
	     {.width = 100}, {.width = 40}, false, 25, 80, "", 0, 0,
	     "T(6,0,192,24) V(204,1,244,18) G(198,0,250,25) W(250,0,250,25)"},
	    {"and with it", &makeLayout<TitleGadgetWidget>, 250, 25, {.width = 100}, {.width = 40}, false, 25, 80, "",
	     kStateMouseInside, 0, "T(6,0,192,24) V(204,1,244,18) G(198,0,250,25) W(225,0,250,25)"},
	    {"the gadget at the left, no value rectangle", &makeLayout<GadgetWidgetTitle>, 250, 25, {.width = 100},
	     {.width = 40}, false, 25, -1, "", 0, 0, "T(58,0,244,24) G(0,0,52,25) W(27,0,52,25)"},
	    {"a unit band under the gadget", &makeLayout<GadgetWidgetOverTitle>, 100, 60, {.width = 40}, {}, false, 25, -1,
	     "", 0, 0, "T(7,35,93,59) G(0,0,100,35) W(0,0,100,35)"},
	    {"the title inside a gadget at the right", &makeLayout<SpaceGadgetTitle>, 200, 25, {.width = 60}, {}, false, 0,
	     -1, "", 0, 0, "T(128,0,188,24) G(116,0,200,25)"},
	    {"a title wider than the control: the gadget is W", &makeLayout<SpaceGadgetTitle>, 200, 25, {.width = 300}, {},
	     false, 0, -1, "", 0, 0, "T(12,0,188,24) G(0,0,200,25)"},
	});
}

// A title with no room in the narrower title rectangle of the value-over-widget member: it is
// fitted into that rectangle's width, so it hides and the gadget takes the row.
TEST(PlacingLayouts, TheValueOverWidgetTitleFitsItsOwnRectangle)
{
	// Narrow on purpose: almost nothing of the 50 pixels is left for a title beside a gadget of
	// 31.
	IPtr<LayoutProductView> product = owned(new LayoutProductView(Rect(0, 0, 50, 31)));
	TextFixture title(240, 1, 25);
	// The title may be shortened, but not below 3 pixels. The single pixel left for it is too
	// little, so it has to hide completely.
	title.shortest = 3;
	TextFixture value(0, 2, 15.5f);
	product->setTitleAccessor(&title);
	product->setValueAccessor(&value);
	auto layout = Core::ReferencePtr<ILayout>::adopt(new TitleGadgetValueOverWidget);
	product->setLayout(layout.get());
	FControlNode node;
	// The parameters are a temporary and end with this statement; only the node outlives the call.
	layout->setup(CreatorParams(&node, nullptr));
	product->markParts();
	layout->layout();
	// L = 9 and R = 5 after the scaling of a narrow control: the title rectangle is
	// W - (g + 2L) = 50 - (31 + 18) = 1 wide.
	EXPECT_EQ(product->describeParts(), "T(9,0,10,30) V(9,1,45,21) G(0,0,50,31) W(0,19,50,31)");
	// The rectangles alone would not reveal a title fitted to a wrong width, so the fixture's
	// record of the last fit and of the shown width is checked as well.
	EXPECT_LE(title.lastFit, 1);
	EXPECT_EQ(title.shown, 0);
	product->setTitleAccessor(nullptr);
	product->setValueAccessor(nullptr);
}

// Layouts whose constructor takes arguments come from captureless lambdas, which turn into the
// function pointer of the row. Parts dropped for lack of room keep a rectangle without width, at
// the edge where they would have been, or all zeros in some layouts.
TEST(PlacingLayouts, OptionalPartLayouts)
{
	// With a title column the wish is 6 + 60 + 6 for the title and 25 + 40 + 25 for symbol, value
	// and widget, 162 in all. Over a widget strip a quarter of the height, rounded, is kept free
	// below texts and symbol: 26 / 4 = 6.5 becomes 7, leaving 19, and 25 / 4 becomes 6, leaving 19
	// too.
	checkRows({
	    {"a tall control: widget over the symbol, title band under", [] { return static_cast<ILayout*>(new OptTitleGadgetWidgetOverOptSymbol(0)); },
	     50, 150, {.width = 20}, {}, true, 25, -1, "", 0, 0, "T(8,125,42,149) G(0,0,50,125) W(0,8,50,75) S(0,75,50,125)"},
	    {"the band inside, above the symbol", [] { return static_cast<ILayout*>(new OptTitleGadgetWidgetOverOptSymbol(1)); },
	     50, 150, {.width = 20}, {}, true, 25, -1, "", 0, 0, "T(8,75,42,100) G(0,0,50,150) W(0,8,50,75) S(0,100,50,150)"},
	    {"symbol, value and widget with a title column", [] { return static_cast<ILayout*>(new OptTitleGadgetOptSymbolValueWidget(true)); },
	     300, 25, {.width = 60}, {.width = 40}, true, 25, -1, "", kWidth, 0,
	     "T(6,0,204,24) V(235,0,275,24) G(210,0,300,25) W(275,0,300,25) S(210,0,235,25) E(235,0,300,25)", "162x25"},
	    {"narrow, no mouse: neither symbol nor widget", [] { return static_cast<ILayout*>(new OptTitleGadgetOptSymbolValueWidget(true)); },
	     100, 25, {}, {.width = 40}, true, 25, 150, "", 0, 0,
	     "T(6,0,6,24) V(6,0,94,24) G(0,0,100,25) W(100,0,100,25) S(0,0,0,25) E(0,0,100,25)"},
	    {"a centred value stays centred beside the widget", [] { return static_cast<ILayout*>(new OptTitleGadgetOptSymbolValueWidget(true)); },
	     200, 25, {}, {.width = 40, .just = 0}, false, 25, -1, "", 0, 0,
	     "T(6,0,6,24) V(25,0,175,24) G(0,0,200,25) W(175,0,200,25) S(0,0,0,25) E(0,0,200,25)"},
	    {"a title of 3 pixels counts as none", [] { return static_cast<ILayout*>(new GadgetOptSymbolOptTitleValueWidget(false)); },
	     200, 25, {.width = 3}, {.width = 40}, false, 0, -1, "", 0, 0,
	     "T(6,0,6,24) V(12,0,194,24) G(0,0,200,25) W(200,0,200,25) S(0,0,0,0)"},
	    {"symbol, title, value and widget", [] { return static_cast<ILayout*>(new GadgetOptSymbolOptTitleValueWidget(true)); },
	     300, 25, {.width = 60}, {.width = 40}, true, 25, -1, "", 0, 0,
	     "T(25,0,85,24) V(91,0,275,24) G(0,0,300,25) W(275,0,300,25) S(0,0,25,25)"},
	    {"texts 19 high over the widget strip from 15", &makeLayout<GadgetOptSymbolOptTitleValueOverWidget>, 200, 25,
	     {.width = 30}, {.width = 40}, false, 0, -1, "", 0, 0,
	     "T(6,0,36,19) V(42,0,194,19) G(0,0,200,25) W(0,15,200,25) S(0,0,0,0)"},
	    {"q of 6.5 rounds to 7", &makeLayout<GadgetOptSymbolOptTitleValueOverWidget>, 200, 26, {.width = 30},
	     {.width = 40}, true, 0, -1, "", 0, 0, "T(19,0,49,19) V(55,0,194,19) G(0,0,200,26) W(0,16,200,26) S(0,0,19,19)"},
	    {"a parent below 4.5 H: no widget", [] { return static_cast<ILayout*>(new GadgetOptWidgetOptTitleOptSymbol(false)); },
	     100, 25, {.width = 40}, {}, false, 25, -1, "", 0, 100, "T(6,0,94,24) V(94,0,94,24) G(0,0,100,25) W(0,0,0,25) S(100,0,100,25)"},
	    {"a parent above it: the widget", [] { return static_cast<ILayout*>(new GadgetOptWidgetOptTitleOptSymbol(false)); },
	     100, 25, {.width = 40}, {}, false, 25, -1, "", 0, 120, "T(25,0,94,24) V(94,0,94,24) G(0,0,100,25) W(0,0,25,25) S(100,0,100,25)"},
	    {"never a widget", [] { return static_cast<ILayout*>(new GadgetOptWidgetOptTitleOptSymbol(true)); }, 100, 25,
	     {.width = 40}, {.width = 20}, true, 25, -1, "", 0, 120,
	     "T(6,0,25,24) V(25,0,69,24) G(0,0,100,25) W(0,0,0,25) S(75,0,100,25)"},
	});
}

// One product, layout and value go through all widths in turn, unlike the table rows, because the
// point is what an earlier pass leaves behind. The last step repeats the first and must give the
// same rectangles and justification.
TEST(PlacingLayouts, TheOptionalPartsGoAsRoomShrinksAndTheValueGetsItsJustificationBack)
{
	IPtr<LayoutProductView> product = owned(new LayoutProductView(Rect(0, 0, 300, 25)));
	TextFixture value(30, 2, 12.5f);
	value.shortest = 0;
	SymbolFixture symbol;
	product->setValueAccessor(&value);
	product->setSymbolAccessor(&symbol);
	auto layout = Core::ReferencePtr<ILayout>::adopt(new OptTitleGadgetOptSymbolWidgetOptValue);
	product->setLayout(layout.get());
	// The value takes 30 + 2 * 6 = 42 pixels at the right and the symbol 25 at the left. At 300
	// the widget therefore runs from 25 to 258; at 80 it would run from 25 to 38, the 13 pixels
	// that start the removals below.
	const struct
	{
		int32 width;
		std::string parts;
		uint32 just;
	} steps[] = {
	    {300, "T(6,0,244,24) V(264,0,294,25) G(0,0,300,25) W(25,0,258,25) S(0,0,25,25)", 2},
	    // The widget is 13 wide: the value goes and it reaches 74, still below 50, so the symbol
	    // goes and it begins at 6: 68 is room enough.
	    {80, "T(6,0,24,24) V(74,0,74,25) G(0,0,80,25) W(6,0,74,25) S(0,0,0,25)", 2},
	    // 48 is not: the value takes the gadget, centred.
	    {60, "T(6,0,6,24) V(6,0,54,25) G(0,0,60,25) W(0,0,0,0) S(0,0,0,0)", 0},
	    {300, "T(6,0,244,24) V(264,0,294,25) G(0,0,300,25) W(25,0,258,25) S(0,0,25,25)", 2},
	};
	for(const auto& step : steps)
	{
		product->setRect(Rect(0, 0, step.width, 25), false);
		product->markParts();
		layout->layout();
		EXPECT_EQ(product->describeParts(), step.parts) << step.width;
		// The layout writes the justification into the text itself, so centring at width 60 would
		// stick unless a later pass restores the 2 given at the start.
		EXPECT_EQ(value.alignment, step.just) << step.width;
	}
	product->setValueAccessor(nullptr);
}

// Works without setup() and without accessors: only the text of the product's value decides
// whether the widget gets its square.
TEST(PlacingLayouts, ATextOnlyWidgetFollowsTheStringValueBehindTheProxy)
{
	IPtr<LayoutProductView> product = owned(new LayoutProductView(Rect(0, 0, 200, 25)));
	IPtr<Binding::StringValue> text = owned(new Binding::StringValue(u""));
	IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy(Values::AuxValueSpec(text));
	ASSERT_TRUE(proxy);
	product->value = proxy.get();
	auto layout = Core::ReferencePtr<ILayout>::adopt(new OptTitleGadgetOptSymbolValueWidget(true, true));
	product->setLayout(layout.get());
	// Runs a fresh pass on each call, so every check below sees the value's text as it is at that
	// moment.
	auto widget = [&] {
		layout->layout();
		Rect rect;
		product->getPartRect(Renderers::kWidgetPart, rect);
		return rect;
	};
	EXPECT_EQ(widget(), Rect(200, 0, 200, 25)) << "an empty search text";
	// Changes the string value itself, not the proxy the product holds, so the layout has to look
	// through the proxy to notice it.
	text->fromString(u"a");
	EXPECT_EQ(widget(), Rect(175, 0, 200, 25));
	Rect entry;
	product->getPartRect(Renderers::kTextEntryPlaceholderPart, entry);
	EXPECT_EQ(entry, Rect(6, 0, 175, 24)) << "the value without the widget's square";
	// The text is still "a", so the same square is expected when the product holds the string
	// value directly.
	product->value = text.get();
	EXPECT_EQ(widget(), Rect(175, 0, 200, 25)) << "a string value without a proxy";
}

} // namespace
} // namespace Quillmark::AppUI::Layouts
