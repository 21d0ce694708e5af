// Symbols: the kind of a symbol text, string-list expansion, scale suffixes, the entry each
// step shows, the placing of masks and glyphs, the colour by state, and what is drawn (bitmaps,
// a mask in the state colour, an icon-font glyph, the search glyph), also after the skin that
// gave the bitmaps was replaced.

#include "AppUIRenderTestSupport.h"

#include "base/values/IntValue.h"
#include "graphics/IconFonts.h"
#include "graphics/gtk/Renderer.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/appui/glyphs/FontGlyph.h"
#include "gui/appui/symbols/Symbol.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::Symbols {
namespace {

using namespace RenderTesting;

const char* const kSymbolSkin = "<resources>"
                          "<bitmap name='bmRed' file='red.png'/><bitmap name='bmBlue' file='blue.png'/>"
                          "<bitmap name='asDot' file='dot.png'/>"
                          "<propertycollection name='pair'><property name='item' value='a'/>"
                          "<property name='item' value='b'/></propertycollection>"
                          "</resources>"
                          "<container name='nodes'>"
                          "<symbol-node name='bitmaps' symbol='bmRed|bmBlue'/>"
                          "<symbol-node name='mask' symbol='none|asDot' symbol-color='none|#00CC00'/>"
                          "<symbol-node name='star' symbol='star'/>"
                          "<symbol-node name='search' symbol='widgetSearchGlyph'/>"
                          "<symbol-node name='coloured' symbol='star' symbol-color='#FF0000|#00CC00'/>"
                          "<symbol-node name='firstListed' symbol='star' symbol-color='#00CC00|none'/>"
                          "<symbol-node name='bmRed'/>"
                          "<symbol-node name='empty' symbol=''/>"
                          "</container>";

IPtr<Binding::Value> stepped(int32 max, int32 current)
{
	IPtr<Binding::Value> value = owned(static_cast<Binding::Value*>(new Binding::IntDefValue(0, max, 0)));
	value->setValue(current);
	return value;
}

class SymbolsTest : public RenderedControlTest
{
protected:
	void SetUp() override
	{
		RenderedControlTest::SetUp();
		// Masks live in the renderer environment; one made earlier in the process stays.
		if(!GTK::Renderer::getEnvironmentProvider())
			GTK::Renderer::installDefaultEnvironment();
		IconFonts::registerIconFont("symbol-test", GTK::Font(u"DejaVu Sans", 0, 0, 12, 1.0f), {{"star", "\xE2\x96\x88"}});
		registerTypes({"symbol-node"});
		skin.writeFile("red.png", png(6, 6, 0xFFFF0000));
		skin.writeFile("blue.png", png(6, 6, 0xFF0000FF));
		skin.writeFile("dot.png", png(9, 9, 0xFFFFFFFF));
		ASSERT_TRUE(skin.load());
	}
	void TearDown() override
	{
		IconFonts::unregisterIconFont("symbol-test");
		RenderedControlTest::TearDown();
	}
	static std::string png(int32 width, int32 height, uint32 argb)
	{
		const std::vector<uint8> bytes = PictureTesting::makePng(width, height, argb);
		return std::string(bytes.begin(), bytes.end());
	}
	// A control of the value showing the node's symbol in a 20 × 20 rectangle at (40, 10) of
	// the control, open in its window; a gadget's mask makes value changes update it.
	Controls::UniControl* showSymbol(Binding::Value* value, const char8* nodeName, Symbol** made = nullptr,
	                                 const Rect& rect = Rect(40, 10, 60, 30))
	{
		auto* symbol = new Symbol(SymbolColorIds{});
		if(made)
			*made = symbol;
		Controls::UniControl* control = makeControl(value, {new PartRenderer(Renderers::kGadgetPart, 0x40), symbol}, nodeName);
		control->setPartRect(Renderers::kSymbolPart, rect);
		return open(control);
	}
	// The pixel at a point of the control.
	uint32 pixel(Controls::UniControl* control, int32 x, int32 y, const char* name = nullptr)
	{
		auto shown = picture(control, name);
		return GTK::Testing::pixelAt(shown, x + 10, y + 10);
	}

	TestSkin skin{kSymbolSkin};
};

TEST_F(SymbolsTest, TheKindOfASymbolText)
{
	struct Case
	{
		const char* text;
		SymbolKind kind;
	};
	const Case cases[] = {
	    {"asPlay", SymbolKind::Mask},       {"asplay", SymbolKind::Font},
	    {"as", SymbolKind::Font},           {"bmKnob", SymbolKind::Bitmap},
	    {"widgetSearchGlyph", SymbolKind::Widget}, {"star", SymbolKind::Font},
	    {"none", SymbolKind::None},         {"none|none", SymbolKind::None},
	    {"none|bmKnob", SymbolKind::Bitmap}, {"bmKnob|asPlay", SymbolKind::Mixed},
	    {"bmKnob|asPlay|bmKnob", SymbolKind::Mixed}, {"", SymbolKind::Mixed},
	    {"star||star", SymbolKind::Font},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.text);
		EXPECT_EQ(getSymbolKind(c.text), c.kind);
		const bool made = c.kind != SymbolKind::None && c.kind != SymbolKind::Mixed;
		EXPECT_EQ(createSymbolData(c.text, SymbolColorIds{}) != nullptr, made);
	}

	// A string list of the skin stands for its items; an unknown list leaves the text whole.
	EXPECT_EQ(expandSymbolText("list:pair"), "a|b");
	EXPECT_EQ(expandSymbolText("list:nothing"), "list:nothing");
	EXPECT_EQ(getSymbolKind(expandSymbolText("list:nothing")), SymbolKind::Font);
	EXPECT_EQ(createSymbolDataFromText("list:pair", SymbolColorIds{})->getEntryCount(), 2);
}

TEST_F(SymbolsTest, ScaleSuffixes)
{
	struct Case
	{
		const char* piece;
		const char* name;
		double scale;
	};
	const Case cases[] = {
	    {"widgetSearchGlyph%80", "widgetSearchGlyph", 0.8}, {"star%83", "star", 0.8},
	    {"star%150", "star", 1.5},                          {"star%", "star", 1.0},
	    {"star%99999999999", "star", 1.0},                  {"star%-5", "star", 1.0},
	    {"star%1001", "star", 1.0},                         {"star", "star", 1.0},
	    {"star%1000", "star", 10.0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.piece);
		double scale = 0;
		EXPECT_EQ(splitSymbolScale(c.piece, scale), c.name);
		EXPECT_DOUBLE_EQ(scale, c.scale);
	}
	// Only the search glyph is a widget glyph; another widget name is an empty entry.
	SymbolDataPtr widgets = createSymbolData("widgetSearchGlyph%80|widgetOther", SymbolColorIds{});
	ASSERT_NE(widgets, nullptr);
	EXPECT_EQ(widgets->getEntryCount(), 2);
}

TEST_F(SymbolsTest, BitmapsByStepCentredOneRightAndKeptAfterTheSkinIsReplaced)
{
	IPtr<Binding::Value> value = stepped(1, 0);
	Symbol* symbol = nullptr;
	Controls::UniControl* control = showSymbol(value, "bitmaps", &symbol);
	ASSERT_TRUE(symbol->hasSymbol());
	EXPECT_EQ(control->getSymbolAccessor(), static_cast<ISymbolAccessor*>(symbol));
	auto* data = static_cast<SymbolBitmapData*>(symbol->getData());
	// 20 wide, 6 wide: left + 7, then one right.
	EXPECT_EQ(data->getPosition(), Point(48, 17));
	EXPECT_EQ(pixel(control, 50, 20), 0xFFFF0000u) << "off: the first";
	value->setValue(1);
	control->update(static_cast<CmObject*>(value.get()), 1);
	EXPECT_EQ(pixel(control, 50, 20), 0xFF0000FFu) << "on: the second";
	closeWindow();

	// Five steps for two entries: step 0 the first, any other the last.
	for(int32 step : {0, 1, 4})
	{
		SCOPED_TRACE(step);
		IPtr<Binding::Value> five = stepped(4, step);
		Controls::UniControl* shown = showSymbol(five, "bitmaps");
		EXPECT_EQ(pixel(shown, 50, 20), step == 0 ? 0xFFFF0000u : 0xFF0000FFu);
		closeWindow();
	}

	// The skin goes while the symbol shows its bitmaps.
	IPtr<Binding::Value> kept = stepped(1, 1);
	Controls::UniControl* shown = showSymbol(kept, "bitmaps");
	TestSkin other("<resources><bitmap name='bmRed' file='missing.png'/></resources>");
	ASSERT_TRUE(other.load());
	EXPECT_EQ(pixel(shown, 50, 20), 0xFF0000FFu);
}

TEST_F(SymbolsTest, AMaskInTheStateColourPlacedByItsOwnWidth)
{
	IPtr<Binding::Value> value = stepped(1, 0);
	Symbol* symbol = nullptr;
	Controls::UniControl* control = showSymbol(value, "mask", &symbol);
	auto* data = static_cast<SymbolMaskData*>(symbol->getData());
	ASSERT_NE(data, nullptr);
	EXPECT_EQ(pixel(control, 50, 20), kPaper) << "off: none";
	EXPECT_FALSE(data->isSelected()) << "an empty entry has no size";

	value->setValue(1);
	control->update(static_cast<CmObject*>(value.get()), 1);
	const uint32 shown = pixel(control, 50, 20, "appui-symbol-mask.png");
	EXPECT_TRUE(data->isSelected());
	EXPECT_EQ(data->getMaskSize(), Point(9, 9));
	// 20 wide, 9 wide: left + 5, then one right.
	EXPECT_EQ(data->getPosition(), Point(46, 15));
	EXPECT_EQ(shown, 0xFF00CC00u) << "the state colour";
	EXPECT_EQ(pixel(control, 45, 20), kPaper);
	EXPECT_NE(pixel(control, 46, 20), kPaper);

	// Removed from its window, the mask lets its renderer go.
	symbol->removed(control);
	EXPECT_FALSE(data->isSelected());
}

TEST_F(SymbolsTest, AFontGlyphTakesTheWidthOfATallRectangle)
{
	IPtr<Binding::Value> value = stepped(1, 1);
	Symbol* symbol = nullptr;
	Controls::UniControl* control = showSymbol(value, "star", &symbol, Rect(40, 5, 50, 35));
	auto* data = static_cast<SymbolFontData*>(symbol->getData());
	ASSERT_NE(data->getCurrent(), nullptr);
	ASSERT_NE(data->getCurrent()->getIcon(), nullptr);
	// 10 × 30: 6.8 points in a rectangle 7 high whose bottom is 35 - 11.5, truncated.
	EXPECT_FLOAT_EQ(data->getCurrent()->getIcon()->getSize(), GTK::Font::transformSize(6.8f));
	EXPECT_EQ(data->getDrawRect(), Rect(40, 16, 50, 23));
	picture(control, "appui-symbol-font.png");
	const Rect ink = inkBounds(picture(control), Rect(10, 10, 110, 50));
	ASSERT_FALSE(ink.isEmpty());
	EXPECT_TRUE(Rect(50, 26, 60, 33).rectInside(ink)) << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
	EXPECT_EQ(GTK::Testing::pixelAt(picture(control), ink.left + (ink.right - ink.left) / 2, ink.top + 3), kColor137);
}

TEST_F(SymbolsTest, TheColourByState)
{
	struct Case
	{
		const char* label;
		const char8* node;
		int32 value;
		bool enabled, forcedEnabled;
		uint32 color;
	};
	const Case cases[] = {
	    {"the state colour", "coloured", 1, true, false, 0xFF00CC00},
	    {"the normal id", "star", 1, true, false, kColor137},
	    {"the off id at the minimum", "star", 0, true, false, kColor138},
	    {"disabled despite the list", "coloured", 1, false, false, kColor139},
	    {"none listed for the state: the ids", "firstListed", 1, true, false, kColor137},
	    {"forced active: the first listed", "firstListed", 1, true, true, 0xFF00CC00},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		IPtr<Binding::Value> value = stepped(1, c.value);
		Symbol* symbol = nullptr;
		Controls::UniControl* control = showSymbol(value, c.node, &symbol);
		if(c.forcedEnabled)
			control->setState(kStateEnabled, true);
		control->setStateDirect(~0u, false);
		control->setStateDirect((c.enabled ? kStateEnabled : 0) | (c.value == 0 ? kStateAtMinimum : 0), true);
		symbol->getData()->pickColor(control, &scene->algorithm);
		EXPECT_EQ(symbol->getData()->getColor().toARGB(), c.color);
		closeWindow();
	}
}

TEST_F(SymbolsTest, TheSearchGlyphAndNodesWithoutASymbolText)
{
	IPtr<Binding::Value> value = stepped(1, 1);
	Controls::UniControl* control = showSymbol(value, "search");
	auto shown = picture(control, "appui-symbol-search.png");
	const Rect ink = inkBounds(shown, Rect(50, 20, 70, 40));
	ASSERT_FALSE(ink.isEmpty());
	EXPECT_TRUE(Rect(50, 20, 70, 40).rectInside(ink));
	closeWindow();

	// Without a "symbol" the value's name is the text; an empty one is none.
	Symbol* named = nullptr;
	showSymbol(value, "bmRed", &named);
	EXPECT_NE(dynamic_cast<SymbolBitmapData*>(named->getData()), nullptr);
	closeWindow();
	Symbol* empty = nullptr;
	showSymbol(value, "empty", &empty);
	EXPECT_FALSE(empty->hasSymbol());
}

} // namespace
} // namespace Quillmark::AppUI::Symbols
