// The composed view types from skin nodes: the layout, state bits and renderers with their text
// styles and symbol colours of each, the symbol tile's layout by its side ratio, the one value
// name the rendered decor knows, which types take their value's text as title, a text block
// that follows its text's height, and the pixels of a caption and a text title before and after
// a scene update.

#include "AppUICreatorTestSupport.h"
#include "AppUIRenderTestSupport.h"
#include "ViewTestSupport.h"

#include "base/values/StringValue.h"
#include "gui/appui/colors/SceneUpdates.h"
#include "gui/appui/views/ComposedViewCreators.h"
#include "gui/appui/views/UniView.h"
#include "gui/skin/SkinString.h"

#include <gtest/gtest.h>

namespace Quillmark::AppUI::CreatorTesting {
namespace {

using namespace Views;

// Registers the composed view types with their creators and offers one text value, "Level". Most
// tests compare a one-line dump that gives the layout, the behaviour or "none", the forced state
// bits and then the renderers with their styles. The others check the view's name and height, and
// the last one draws a caption and a title inside a scene whose palette it changes.
class ComposedViewsTest : public CreatorTest
{
protected:
	void SetUp() override
	{
		CreatorTest::SetUp();
		const std::pair<const char8*, ViewCreator> types[] = {
		    {"caption", &createCaption},
		    {"sub-caption", &createSubCaption},
		    {"text-label", &createTextLabel},
		    {"text-label-block", &createTextLabelBlock},
		    {"text-title", &createTextTitle},
		    {"text-title-block", &createTextTitleBlock},
		    {"text-title-bold", &createTextTitleBold},
		    {"text-title-bold-block", &createTextTitleBoldBlock},
		    {"text-banner", &createTextBanner},
		    {"rendered-decor", &createRenderedDecor},
		    {"symbol", &createSymbolView},
		    {"symbol-tile", &createSymbolTile},
		};
		// SetUp runs before every test, so names that an earlier test has already registered are
		// skipped.
		for(const auto& [name, creator] : types)
			if(!isAppNodeRegistered(name))
				registerAppView(name, creator, [] { return static_cast<FTagNode*>(new AppViewNode); });
		skinController->values["Level"] = owned(static_cast<Binding::Value*>(new Binding::StringValue(u"-6 dB")));
	}
};

// The rows come in pairs that isolate one attribute. A caption ignores title-just and keeps j0x1,
// while a text title follows it. A block type adds the bit 0x80000 and draws TitleLines instead of
// Title, and auto-size='horizontal' turns 0x8008 into 0x48008. An empty symbol counts as none, and
// the rendered decor's name must match exactly, including case and trailing blanks.
TEST_F(ComposedViewsTest, EachTypesPartsAndStyles)
{
	const struct
	{
		const char* element;
		const char* built;
	} cases[] = {
	    {"<caption/>", "TitleDivider none +0x8: CaptionGadget#5 Title#3{1/1 j0x1 30/31}"},
	    {"<caption title-just='right'/>", "TitleDivider none +0x8: CaptionGadget#5 Title#3{1/1 j0x1 30/31}"},
	    {"<sub-caption/>", "TitleDivider none +0x8: CaptionGadget#5 Title#3{1/1 j0x1 30/31 85%}"},
	    {"<text-label/>", "Title none +0x8008: Title#3{2/2 j0x1 141/31}"},
	    {"<text-label-block/>", "Title none +0x88008: TitleLines#3{0/0 j0x41 141/31}"},
	    {"<text-title/>", "Title none +0x8008: Title#3{0/0 j0x1 30/31}"},
	    {"<text-title title-just='right'/>", "Title none +0x8008: Title#3{0/0 j0x2 30/31}"},
	    {"<text-title-block/>", "Title none +0x88008: TitleLines#3{0/0 j0x41 30/31}"},
	    {"<text-title-block title-just='center'/>", "Title none +0x88008: TitleLines#3{0/0 j0x40 30/31}"},
	    {"<text-title-bold/>", "Title none +0x8008: Title#3{1/1 j0x1 30/31}"},
	    {"<text-title-bold-block/>", "Title none +0x88008: TitleLines#3{1/1 j0x41 30/31}"},
	    {"<text-title auto-size='horizontal'/>", "Title none +0x48008: Title#3{0/0 j0x1 30/31}"},
	    {"<text-banner/>", "GadgetTitle none +0x8: TextBannerGadget#5 Title#3{1/1 j0x2 181/31}"},
	    {"<text-banner symbol=''/>", "GadgetTitle none +0x8: TextBannerGadget#5 Title#3{1/1 j0x2 181/31}"},
	    {"<text-banner symbol='play' title-just='left'/>",
	     "GadgetSymbolAndTitle none +0x8: TextBannerGadget#5 Symbol#8{137/138/139} Title#3{1/1 j0x1 181/31}"},
	    {"<rendered-decor name='value-display'/>", "Gadget none +0x8: ValueGadget#5"},
	    {"<rendered-decor name='Value-display'/>", "LayoutNull none:"},
	    {"<rendered-decor name='value-display '/>", "LayoutNull none:"},
	    {"<rendered-decor/>", "LayoutNull none:"},
	    {"<symbol name='play'/>", "Symbol none +0x8008: Symbol#8{137/138/139}"},
	    {"<symbol-tile symbol='play'/>", "GadgetSquare none +0x8008: SymbolTileGadget#5(Symbol#8{137/138/139})"},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = buildView(c.element);
		ASSERT_TRUE(dynamic_cast<UniView*>(view.get())) << c.element;
		EXPECT_EQ(dump(view.get()), c.built) << c.element;
		const std::string element = c.element;
		// The expected type name is cut from the element itself: in "<caption/>" the first blank
		// or slash is at 8, so seven characters from position 1 give "caption".
		EXPECT_EQ(productOf(view.get())->getTypeName(), element.substr(1, element.find_first_of(" /") - 1)) << c.element;
	}
	IPtr<UView> title = buildView("<text-title/>");
	// The view also exposes its type name as a property, expected in first place and as a string.
	auto* exposed = dynamic_cast<DevAzuva::Expose::ITeaExposed*>(title.get());
	ASSERT_TRUE(exposed);
	EXPECT_EQ(std::get<Core::String>(exposed->getExposedProperties().at(0).getter(*exposed)), Core::String("text-title"));
}

// Beside the square above the golden ratio, strictly; the title's size is a unit's share.
TEST_F(ComposedViewsTest, ASymbolTilePutsItsTitleBesideAWideSquareAndBelowANarrowOne)
{
	// The ratios are 1.5, 2.0, 1.62 and 1.6, so the last two lie just above and just below the
	// golden ratio of about 1.618. The title's percentage follows the height and not the layout:
	// 25 divided by 50, 100 and 125 gives 50, 25 and 20 %.
	const struct
	{
		const char* size;
		const char* built;
	} cases[] = {
	    {"0,0,75,50", "GadgetSquareOverTitle none +0x8008: Title#3{0/0 j0x0 30/31 50%} SymbolTileGadget#5(Symbol#8{137/138/139})"},
	    {"0,0,100,50", "TitleGadgetSquare none +0x8008: Title#3{0/0 j0x1 30/31 50%} SymbolTileGadget#5(Symbol#8{137/138/139})"},
	    {"0,0,162,100", "TitleGadgetSquare none +0x8008: Title#3{0/0 j0x1 30/31 25%} SymbolTileGadget#5(Symbol#8{137/138/139})"},
	    {"0,0,200,125", "GadgetSquareOverTitle none +0x8008: Title#3{0/0 j0x0 30/31 20%} SymbolTileGadget#5(Symbol#8{137/138/139})"},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = buildView(std::string("<symbol-tile symbol='play' title='Loop' rect='") + c.size + "'/>");
		EXPECT_EQ(dump(view.get()), c.built) << c.size;
	}
	// At this size the title would be centred with j0 below the square; title-just overrides that
	// with j2.
	IPtr<UView> right = buildView("<symbol-tile title='Loop' title-just='right' rect='0,0,75,50'/>");
	EXPECT_EQ(styles(right.get()), "Title 0/0 j2 30/31 50% Symbol 137/138/139") << "the node's justification first";
}

// The view's name holds the title text. A title attribute wins over the value's text, and the
// symbol, symbol tile and rendered decor types leave the name empty even though "Level" has a
// text.
TEST_F(ComposedViewsTest, TheTypesThatTakeTheirValuesTextAsTitle)
{
	const struct
	{
		const char* element;
		// The text expected from getName, not the name attribute of the node.
		const char16* name;
	} cases[] = {
	    {"<caption name='Level'/>", u"-6 dB"},
	    {"<caption name='Level' title='Mix'/>", u"Mix"},
	    {"<sub-caption name='Level'/>", u"-6 dB"},
	    {"<text-label-block name='Level'/>", u"-6 dB"},
	    {"<text-banner name='Level' symbol='play'/>", u"-6 dB"},
	    {"<symbol name='Level'/>", u""},
	    {"<symbol-tile name='Level'/>", u""},
	    {"<rendered-decor name='Level'/>", u""},
	};
	for(const auto& c : cases)
	{
		IPtr<UView> view = buildView(c.element);
		ASSERT_TRUE(view) << c.element;
		EXPECT_EQ(std::u16string(view->getName().text16()), c.name) << c.element;
	}
}

// A block is as high as its lines, at first and after each new text; a single line keeps the
// node's height.
TEST_F(ComposedViewsTest, ATextBlockFollowsItsTextsHeight)
{
	const std::string longText = "a text long enough to take several lines in a narrow block";
	IPtr<UView> shortBlock = buildView("<text-title-block title='Short' rect='0,0,120,20'/>");
	IPtr<UView> longBlock = buildView("<text-title-block title='" + longText + "' rect='0,0,120,20'/>");
	IPtr<UView> line = buildView("<text-title title='" + longText + "' rect='0,0,120,20'/>");
	ASSERT_TRUE(shortBlock && longBlock && line);
	// The heights are measured rather than written down, because they depend on the font. They
	// serve as the expected values when the texts are exchanged below.
	const int32 oneLine = shortBlock->getFrameRect().getHeight();
	const int32 lines = longBlock->getFrameRect().getHeight();
	EXPECT_GT(oneLine, 10);
	EXPECT_GT(lines, 2 * oneLine);
	EXPECT_EQ(line->getFrameRect().getHeight(), 20);

	// The short block is given the long text and must reach the height that the other block had
	// from the start, then shrink back. The new height is read from the layout spec rather than
	// from the frame.
	shortBlock->setName(SkinString(longText.c_str()).getUtf16());
	EXPECT_EQ(shortBlock->getLayoutSpec().size.height, lines);
	shortBlock->setName(u"Short");
	EXPECT_EQ(shortBlock->getLayoutSpec().size.height, oneLine);
	// The single line is compared with its own earlier height, since a new text must not change
	// it.
	const double lineHeight = line->getLayoutSpec().size.height;
	line->setName(u"Short");
	EXPECT_EQ(line->getLayoutSpec().size.height, lineHeight);
}

// The caption's title and rule and the text title's text in the scene's colours; a scene update
// repaints both in the new ones.
TEST_F(ComposedViewsTest, ACaptionAndATextTitleTakeNewColoursInASceneUpdate)
{
	// Three distinct colours, so that a pixel count can tell old from new and rule from text.
	constexpr uint32 kRule = 0xFF3050D0, kNewText = 0xFFC02060, kNewRule = 0xFF10A0A0;
	controlWindow = owned(new UWindow(Rect(100, 100, 300, 160), 0, u"views"));
	auto* scene = new RenderTesting::TestSceneView(Rect(0, 0, 200, 60));
	// The palette entry 182 colours the caption's rule, and entry 30 the text of both views. The
	// rule's colour is set before the views are drawn for the first time.
	scene->algorithm.setCustomColor(182, kRule);
	controlWindow->addView(scene);
	IPtr<UView> caption = buildView("<caption title='Mixer' rect='0,0,200,20'/>");
	IPtr<UView> title = buildView("<text-title title='Level' rect='0,30,200,50'/>");
	ASSERT_TRUE(caption && title);
	// The scene takes over one reference per view through addView, so each view needs another for
	// the local IPtr.
	caption->addRef();
	title->addRef();
	scene->addView(caption.get());
	scene->addView(title.get());
	controlWindow->open();
	platform = platformOf(*controlWindow);

	// Counts exact matches only, with the right and bottom edges excluded. Blended pixels at the
	// edges of letters do not count, which is why the text checks ask for more than 5 and not for
	// a fixed number.
	auto count = [](UBitmap& bitmap, const Rect& area, uint32 color) {
		int32 found = 0;
		for(int32 y = area.top; y < area.bottom; y++)
			for(int32 x = area.left; x < area.right; x++)
				found += ViewTesting::pixelOf(bitmap, x, y) == color;
		return found;
	};
	// The rule's area is 100 pixels wide and starts to the right of the text, so a count of
	// exactly 100 means a single full row. The pixel at (150, 11) then fixes which row it is.
	const Rect captionText(0, 0, 60, 20), rule(100, 0, 200, 20), titleText(0, 30, 200, 50);
	IPtr<UBitmap> before = picture("composed-caption-before");
	ASSERT_TRUE(before);
	EXPECT_GT(count(*before, captionText, RenderTesting::kColor30), 5);
	EXPECT_EQ(count(*before, rule, kRule), 100) << "one line from the text to the right edge";
	EXPECT_EQ(ViewTesting::pixelOf(*before, 150, 11), kRule);
	EXPECT_GT(count(*before, titleText, RenderTesting::kColor30), 5);

	scene->algorithm.setCustomColor(30, kNewText);
	scene->algorithm.setCustomColor(182, kNewRule);
	// The new palette is set first, then the update is requested and run at once, so it has taken
	// place before the second picture.
	Colors::SceneUpdates::requestUpdate();
	Colors::SceneUpdates::runPendingUpdates();
	IPtr<UBitmap> after = picture("composed-caption-after");
	ASSERT_TRUE(after);
	// No old colour may remain in the text areas; finding the new one alone would not show that
	// the old text was painted over.
	EXPECT_EQ(count(*after, captionText, RenderTesting::kColor30), 0);
	EXPECT_GT(count(*after, captionText, kNewText), 5);
	EXPECT_EQ(count(*after, rule, kNewRule), 100);
	EXPECT_EQ(count(*after, titleText, RenderTesting::kColor30), 0);
	EXPECT_GT(count(*after, titleText, kNewText), 5);
}

} // namespace
} // namespace Quillmark::AppUI::CreatorTesting
