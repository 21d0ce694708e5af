// Texts over several lines, spread as words, or shown as markdown: the font size of a "lines"
// attribute, truncation and height of the lines, the clip that drawing leaves as it found it,
// words reaching both edges, and markdown drawn whatever its rectangle.

#include "AppUIRenderTestSupport.h"

#include "graphics/gtk/Offscreen.h"
#include "gui/appui/core/FontSizeCurve.h"
#include "gui/appui/strings/MultiLineRenderers.h"
#include "gui/view/ViewDrawPortFactory.h"

#include <gtest/gtest.h>

#include <limits>

namespace Quillmark::AppUI::Strings {
namespace {

using namespace RenderTesting;

// The nodes differ only in "lines": one leaves it out, one holds a usable count, and three hold
// values that can't divide a height.
const char* const kLinesSkin = "<container name='nodes'>"
                          "<lines-node name='plain'/>"
                          "<lines-node name='two' lines='2'/>"
                          "<lines-node name='zero' lines='0'/>"
                          "<lines-node name='negative' lines='-1'/>"
                          "<lines-node name='letters' lines='abc'/>"
                          "</container>";

// Both sides of a comparison pass through a real font, so whatever setSize does to the number on
// its way to getSize affects the expected value as well.
float sizeFor(double height)
{
	GTK::Font font;
	font.setSize(float(fontSizeForHeight(height)));
	return font.getSize();
}

class MultiLineTextTest : public RenderedControlTest
{
protected:
	void SetUp() override
	{
		RenderedControlTest::SetUp();
		// The node type is registered before the skin that uses it is loaded. A failed load is
		// fatal, and a fatal failure in SetUp keeps the test body from running.
		registerTypes({"lines-node"});
		ASSERT_TRUE(skin.load());
	}
	IPtr<Binding::Value> text(const char16* content)
	{
		return owned(static_cast<Binding::Value*>(new TextValue(content)));
	}
	TestSkin skin{kLinesSkin};
};

TEST_F(MultiLineTextTest, TheLinesAttributeSizesTheFontForOneLine)
{
	struct Case
	{
		const char8* node;
		float size;
	};
	// Two lines share 40 pixels, so each gets the font for 40 / 2 = 20. Zero, negative, unreadable
	// and missing counts all give the font for the undivided 40.
	for(const Case& c : {Case{"two", sizeFor(20)}, Case{"zero", sizeFor(40)}, Case{"negative", sizeFor(40)},
	                     Case{"letters", sizeFor(40)}, Case{"plain", sizeFor(40)}})
	{
		SCOPED_TRACE(c.node);
		IPtr<Binding::Value> value = text(u"x");
		auto* lines = new ValueLines(TextStyle{});
		auto* title = new TitleLines(TextStyle{});
		IPtr<Controls::UniControl> control = owned(makeControl(value, {lines, title}, c.node));
		EXPECT_FLOAT_EQ(lines->getFontSize(), c.size);
		EXPECT_FLOAT_EQ(title->getFontSize(), c.size);
		// The casts give both pointers the same type. An interface base can sit at another address
		// than the renderer itself, so the accessors are compared as interfaces.
		EXPECT_EQ(control->getValueAccessor(), static_cast<ITextAccessor*>(lines));
		EXPECT_EQ(control->getTitleAccessor(), static_cast<ITextAccessor*>(title));
	}
	// A view shrunk below nothing sizes for nothing.
	IPtr<Binding::Value> value = text(u"x");
	auto* lines = new ValueLines(TextStyle{});
	auto* control = new Controls::UniControl(value);
	// The control is built by hand to get a height of -40. Divided by two lines that would be -20,
	// yet the font size must not go below zero. The rectangle is set before setup, which reads the
	// node.
	control->setRect(Rect(0, 0, 100, -40), true);
	control->createDefaults();
	control->addRenderer(lines);
	lines->release();
	FTagNode* two = node("two");
	control->setup(CreatorParams(two, nullptr));
	EXPECT_GE(lines->getFontSize(), 0.0f);
	control->release();
}

TEST_F(MultiLineTextTest, LinesWrapTruncateMeasureTheirHeightAndGiveTheClipBack)
{
	TextStyle style;
	style.alignment = kAlignWordWrap | kAlignLeft | kAlignTop;
	IPtr<Binding::Value> value = text(u"alpha beta gamma");
	auto* lines = new ValueLines(style);
	lines->retain();
	auto* title = new TitleLines(style);
	title->retain();
	IPtr<Controls::UniControl> control = owned(makeControl(value, {lines, title}, "plain"));
	control->setName(u"alpha beta gamma");
	// The width holds exactly the first two words and the space after them, so "gamma" has to move
	// to a second line and the first segment keeps its trailing space.
	const int32 width = lines->getFont().getStringWidth(u"alpha beta ");
	control->setPartRect(Renderers::kValuePart, Rect(0, 0, width, 40));
	control->setPartRect(Renderers::kTitlePart, Rect(0, 0, width, 40));
	lines->updateText(control);
	title->updateText(control);
	control->addDirtyFlags(kDirtySetup);
	control->bringUpToDate();

	EXPECT_EQ(lines->getLineCount(), 2);
	EXPECT_EQ(title->getLineCount(), 2);
	EXPECT_EQ(std::u16string(lines->getLines().getSegments()[0].text.text16()), u"alpha beta ");
	const float size = lines->getFontSize();
	// The spacing is cut to a whole number before it enters the sums below. With a size of 21,
	// 25.2 becomes 25, the height is 42 + 25 = 67, and the truncation test compares 21 + 50 = 71
	// with 40.
	const int32 spacing = int32(size * 1.2);
	EXPECT_EQ(lines->getLineSpacing(), spacing);
	EXPECT_EQ(lines->getTextHeight(), int32(2.0 * size + spacing));
	EXPECT_EQ(lines->isTruncated(), 0 + size + 2.0 * spacing > 40.0);
	EXPECT_TRUE(lines->isTruncated()) << "two lines of a font for 40 pixels";
	EXPECT_FALSE(title->isTruncated()) << "titles never are";
	EXPECT_EQ(lines->fitToWidth(7), 7);
	EXPECT_EQ(lines->getLineCount(), 2) << "fitting changes nothing";

	// Drawing clips to the inner rectangle and gives the port's clip back.
	GTK::Bitmap target(200, 100, 0, 1.0);
	// The bitmap is declared first and so is destroyed last, after the offscreen that points to it
	// and the factory that was given the offscreen.
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&target));
	UI::ViewDrawPortFactory factory(offscreen.get());
	{
		UI::IViewDrawPortFactory& ports = factory;
		GTK::ViewDrawPort port = ports.createDrawPort(0, 0, {{0, 0}, {200, 100}});
		// This clip matches neither the whole port nor the text rectangle, so a renderer that
		// merely reset the clip would be noticed.
		const Rect clip(1, 2, 150, 90);
		port.getDevice()->setClipRect(clip);
		lines->draw(port);
		title->draw(port);
		Rect after;
		port.getDevice()->getClipRect(after);
		EXPECT_EQ(after, clip);
	}
	lines->release();
	title->release();
}

TEST_F(MultiLineTextTest, TheHeightOfMoreLinesThanInt32CanHoldIsTheSmallestInt32)
{
	TextStyle style;
	// With 300000 lines, each has to add more than about 7158 pixels for the sum to pass
	// 2147483647. The largest factors used here bring that about.
	style.sizeFactor = 255.0f;
	style.lineSpacingPercent = 255;
	std::u16string many;
	for(int32 i = 0; i < 300000; i++)
		many += u"i\n";
	IPtr<Binding::Value> value = text(many.c_str());
	auto* lines = new ValueLines(style);
	IPtr<Controls::UniControl> control = owned(makeControl(value, {lines}, "plain"));
	lines->updateText(control);
	// Room for two letters keeps each "i" on one line, so the line count comes from the line
	// breaks alone.
	control->setPartRect(Renderers::kValuePart, Rect(0, 0, 2 * lines->getFont().getStringWidth(u"i"), 40));
	EXPECT_EQ(lines->getTextHeight(), std::numeric_limits<int32>::min());
}

TEST_F(MultiLineTextTest, WordsReachBothEdgesAndOneWordKeepsItsAlignment)
{
	struct Case
	{
		const char16* text;
		uint32 alignment;
	};
	// Each doubled backslash is one character in the text. Three segments are expected below, so
	// the backslashes don't count as words.
	for(const Case& c : {Case{u"ab \\ cd \\ ef", kAlignLeft}, Case{u"ab", kAlignRight}})
	{
		SCOPED_TRACE(int(c.alignment));
		TextStyle style;
		style.alignment = c.alignment;
		style.colorId = 5;
		IPtr<Binding::Value> value = text(c.text);
		auto* words = new ValueWords(style);
		// The extra reference keeps the renderer valid for the queries made after the control has
		// gone to the window.
		words->retain();
		Controls::UniControl* control = makeControl(value, {words}, "plain");
		control->setPartRect(Renderers::kValuePart, Rect(0, 0, 100, 40));
		control->addDirtyFlags(Controls::UniControl::kPendingValue);
		open(control);
		auto pixels = picture(control, c.alignment == kAlignLeft ? "appui-value-words.png" : nullptr);
		// Window coordinates: the control spans 10 to 110.
		const Rect all = inkBounds(pixels, Rect(10, 10, 110, 50));
		ASSERT_FALSE(all.isEmpty());
		EXPECT_GE(all.right, 108) << "up to a pixel from the right edge";
		if(c.alignment == kAlignLeft)
		{
			EXPECT_LE(all.left, 12) << "the first word at the left edge";
			ASSERT_EQ(words->getWords().getSegments().size(), 3u);
			const int32 middle = words->getWords().getSegments()[1].width;
			// The middle word lies halfway between the ends of its neighbours.
			const Rect centre = inkBounds(pixels, Rect(35, 10, 85, 50));
			ASSERT_FALSE(centre.isEmpty());
			EXPECT_NEAR((centre.left + centre.right) / 2.0, 60.0, middle / 2.0 + 1);
			EXPECT_GT(words->getWords().gap, 0.0f);
		}
		else
			EXPECT_GT(all.left, 80) << "one word alone is aligned by its flags";
		words->release();
		// Each pass opens its own window, so this one is closed before the next case.
		closeWindow();
	}
}

TEST_F(MultiLineTextTest, MarkdownIsDrawnWithAnEmptyRectangleInTheSizeFor25Pixels)
{
	TextStyle style;
	style.colorId = 5;
	IPtr<Binding::Value> value = text(u"**Loud** and clear");
	auto* markdown = new ValueMarkdown(style);
	markdown->retain();
	// No part rectangle is set here, unlike in the other tests. The size expected is the one for
	// 25 pixels although the control is 40 high, so it doesn't follow the control's height.
	Controls::UniControl* control = makeControl(value, {markdown}, "plain");
	control->addDirtyFlags(Controls::UniControl::kPendingValue);
	open(control);
	auto pixels = picture(control, "appui-value-markdown.png");
	EXPECT_FLOAT_EQ(markdown->getFontSize(), sizeFor(25));
	EXPECT_FALSE(inkBounds(pixels, Rect(10, 10, 110, 50)).isEmpty());
	markdown->release();
}

} // namespace
} // namespace Quillmark::AppUI::Strings
