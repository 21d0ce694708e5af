// The one-line text renderers: fitting to a width through alternatives and shortening (units
// dropped first), the colour and style rule of each class over the control's state, and
// alignment, underline and visibility as drawn.

#include "AppUIRenderTestSupport.h"

#include "gui/appui/strings/IShortTextProvider.h"
#include "gui/appui/strings/TextShortening.h"
#include "gui/appui/strings/TitleBase.h"
#include "gui/appui/strings/ValueBase.h"

#include <gtest/gtest.h>

#include <functional>

namespace Quillmark::AppUI::Strings {
namespace {

using namespace RenderTesting;

// Each node sets at most one attribute, and a test picks the one it needs by name. In string-color
// the second entry belongs to the on state: the "state value on" row expects 0xFF00CC00, which is
// #00CC00 with full alpha.
const char* const kTextSkin = "<container name='nodes'>"
                          "<text-node name='plain'/>"
                          "<text-node name='units' units='dB'/>"
                          "<text-node name='placeholder' placeholder='Empty'/>"
                          "<text-node name='state' string-color='#FF0000|#00CC00'/>"
                          "<hyperlink-switch name='link'/>"
                          "</container>";

// A text value that also offers shorter forms of itself.
class ShortTextValue : public TextValue, public IShortTextProvider
{
public:
	ShortTextValue(std::u16string text, std::vector<std::u16string> shorter) : TextValue(std::move(text)), shorter(std::move(shorter)) {}
	// The cast matters because the provider is the second base class, whose address can differ
	// from that of the object itself. Any other interface is left to TextValue.
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IShortTextProvider::iid)
		{
			addRef();
			*obj = static_cast<IShortTextProvider*>(this);
			return ResultOk;
		}
		return TextValue::queryInterface(iid, obj);
	}
	// Both bases need these two methods, and sending them to TextValue keeps one count for
	// references taken through either interface.
	uint32 addRef() override { return TextValue::addRef(); }
	uint32 release() override { return TextValue::release(); }
	void getShortValueTexts(std::vector<std::u16string>& texts) override { texts = shorter; }
	void getShortTitleTexts(std::vector<std::u16string>&) override {}
	// Ordered from longest to shortest, since the renderer takes the first one that fits.
	std::vector<std::u16string> shorter;
};

// A state title with a fixed update mask, used by the "state title inactive" row.
class TitleWithMask : public StateTitle
{
public:
	using StateTitle::StateTitle;
	uint16 getUpdateMask() const override { return 0x8c5; }
};

class TextRenderersTest : public RenderedControlTest
{
protected:
	void SetUp() override
	{
		RenderedControlTest::SetUp();
		// Registered before the load because the nodes in the skin text use these two element
		// names.
		registerTypes({"text-node", "hyperlink-switch"});
		ASSERT_TRUE(skin.load());
	}
	TestSkin skin{kTextSkin};
};

// The widths are taken from the renderer's own font instead of being written as numbers, so the
// test holds for whatever font the machine supplies.
TEST_F(TextRenderersTest, FittingToAWidth)
{
	auto value = owned(static_cast<Binding::Value*>(new ShortTextValue(u"Volume", {u"Vol", u"V"})));
	auto* renderer = new Value(TextStyle{});
	// The extra reference belongs to the test, which reads the renderer directly and gives the
	// reference back when done.
	renderer->retain();
	IPtr<Controls::UniControl> control = owned(makeControl(value, {renderer}, "plain"));
	ITextAccessor* accessor = control->getValueAccessor();
	// The accessor and the renderer are one object, so the effect of calls through the accessor
	// can be read from the renderer.
	ASSERT_EQ(accessor, static_cast<ITextAccessor*>(renderer));
	// The font size comes before the text because the text is measured with that font.
	accessor->updateFontSize(control);
	accessor->updateText(control);
	const GTK::Font& font = renderer->getFont();
	const int32 whole = accessor->getTextWidth();
	const int32 vol = font.getStringWidth(u"Vol"), v = font.getStringWidth(u"V");
	// With "Vol" narrower than "Volume", a width of whole - 1 is too small for the full text but
	// still holds "Vol", as the third row needs.
	ASSERT_GT(whole, vol);

	struct Case
	{
		const char* label;
		int32 width;
		const char16* shown;
		bool visible, truncated;
	};
	// The rows run in order on one renderer. Width 0 hides the text but keeps the "Volume" of the
	// row before, and the last row shows that a shortened text returns in full once there is room
	// again.
	const Case cases[] = {
	    {"wider", whole + 5, u"Volume", true, false},
	    {"width 0 keeps the shown text", 0, u"Volume", false, false},
	    {"the first alternative that fits", whole - 1, u"Vol", true, true},
	    {"the next one", vol - 1, u"V", true, true},
	    {"exactly as wide", whole, u"Volume", true, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		accessor->fitToWidth(c.width);
		EXPECT_EQ(std::u16string(renderer->getShownText().text16()), c.shown);
		EXPECT_EQ(renderer->isVisible(), c.visible);
		EXPECT_EQ(accessor->isTruncated(), c.truncated);
	}
	// None fits: the last alternative is shortened.
	String expected;
	// A width of v - 3 is too small even for "V". The expected text comes from shortenText itself,
	// so the test does not depend on how the shortening looks.
	const int32 shortened = Strings::shortenText(String(u"V"), font, v - 3, expected);
	EXPECT_EQ(accessor->fitToWidth(v - 3), shortened);
	EXPECT_EQ(renderer->getShownText().compare(expected), 0);
	// Guards against both sides agreeing simply because nothing was shortened.
	EXPECT_NE(renderer->getShownText().compare(String(u"V")), 0);
	renderer->release();

	// Without alternatives the display text is shortened; with units the bare number is.
	auto number = owned(static_cast<Binding::Value*>(new TextValue(u"-12.5")));
	auto* withUnits = new Value(TextStyle{});
	withUnits->retain();
	IPtr<Controls::UniControl> second = owned(makeControl(number, {withUnits}, "units"));
	withUnits->updateFontSize(second);
	withUnits->updateText(second);
	EXPECT_EQ(std::u16string(withUnits->getDisplayText().text16()), u"-12.5 dB");
	const int32 bare = withUnits->getFont().getStringWidth(u"-12.5");
	// One pixel more than the number needs is still too little for "-12.5 dB", so the units go.
	// The result is the width of what is shown, and the text counts as truncated although the
	// number is complete.
	EXPECT_EQ(withUnits->fitToWidth(bare + 1), bare);
	EXPECT_EQ(std::u16string(withUnits->getShownText().text16()), u"-12.5");
	EXPECT_TRUE(withUnits->isTruncated());
	withUnits->release();
}

// One row gives a renderer, the node, text, state and dirty flags it runs under, and the colour,
// style, visibility and display text expected afterwards.
struct RuleCase
{
	const char* label;
	// A factory rather than an object, so that a renderer is made only when its row runs and is
	// owned by that row.
	std::function<TextRenderer*()> make;
	const char8* node;
	const char16* text; // of the bound value
	uint32 state;
	// Added to the control just before the updates. The placeholder rows depend on it: while
	// inactive, 0x40 shows no placeholder, but 0x41 shows it in kColor72.
	uint16 dirty;
	uint32 color;
	int32 style;
	bool visible;
	const char16* display;
};

TEST_F(TextRenderersTest, ColourAndStyleFollowTheStateByClass)
{
	// The on style is 1, so a 1 in the style column means the on style was applied, and a 2 comes
	// from the placeholder rule. The second id is 31, which is why inactive rows expect kColor31.
	auto style = [](uint16 colorId, std::vector<uint32> colors = {}) {
		TextStyle result;
		result.styleOn = 0x1;
		result.colorId = colorId;
		result.colorId2 = 31;
		result.colors = std::move(colors);
		return result;
	};
	// Returns a factory that runs later, so it captures the id and the colours by copy.
	auto value = [=](uint16 id, std::vector<uint32> colors = {}) {
		return [=] { return static_cast<TextRenderer*>(new Value(style(id, colors))); };
	};
	const uint32 on = kStateEnabled | kStateValueOn;
	// Its rectangle is empty because it is never drawn; it only supplies the colour algorithm for
	// the updates.
	IPtr<TestSceneView> colors = owned(new TestSceneView(Rect()));
	// Rows differ from a neighbour in as little as possible. A value with id 0 falls back to
	// kColor30, and a first colour of zero alpha hides the text while the font keeps kColor5. A
	// title uses its own first colour only with id 30: with id 5 the same list is ignored.
	const RuleCase cases[] = {
	    {"value, its id while active", value(5), "plain", u"7", kStateEnabled, 0, kColor5, 0, true, u"7"},
	    {"value on: the on style", value(5), "plain", u"7", on, 0, kColor5, 1, true, u"7"},
	    {"value inactive", value(5), "plain", u"7", 0, 0, kColor31, 0, true, u"7"},
	    {"value without id", value(0), "plain", u"7", kStateEnabled, 0, kColor30, 0, true, u"7"},
	    {"texts hidden", value(5), "plain", u"7", kStateEnabled | 0x100, 0, kColor5, 0, false, u"7"},
	    {"never shown", value(5, {0x00ffffff}), "plain", u"7", kStateEnabled, 0, kColor5, 0, false, u"7"},
	    {"placeholder while active", value(5), "placeholder", u"", kStateEnabled, 0x40, kColor73, 2, true, u"Empty"},
	    {"no placeholder while inactive", value(5), "placeholder", u"", 0, 0x40, kColor31, 0, true, u""},
	    {"placeholder just created", value(5), "placeholder", u"", 0, 0x41, kColor72, 2, true, u"Empty"},
	    {"placeholder forced over a text", value(5), "placeholder", u"7", kStateEnabled | 0x2000, 0x40, kColor73, 2, true,
	     u"Empty"},
	    {"forced without placeholder", value(5), "plain", u"7", kStateEnabled | 0x2000, 0x40, kColor73, 2, true, u""},
	    {"state value on", [=] { return static_cast<TextRenderer*>(new StateValue(style(5))); }, "state", u"1", on, 0,
	     0xFF00CC00, 1, true, u"1"},
	    {"state value inactive", [=] { return static_cast<TextRenderer*>(new StateValue(style(5))); }, "state", u"1", 0x200,
	     0, kColor31, 1, true, u"1"},
	    {"state value without colours", [=] { return static_cast<TextRenderer*>(new StateValue(style(5))); }, "plain",
	     u"1", on, 0, kColor5, 1, true, u"1"},
	    {"hidden when inactive", [=] { return static_cast<TextRenderer*>(new ValueHiddenWhenInactive(style(5))); },
	     "plain", u"7", 0, 0, kColor31, 0, true, u"7"},
	    {"title 30: the first colour while active",
	     [=] { return static_cast<TextRenderer*>(new Title(style(30, {0xFF0000FF}))); }, "plain", u"", on, 0, 0xFF0000FF, 1,
	     true, u""},
	    {"title 30 inactive: the second id", [=] { return static_cast<TextRenderer*>(new Title(style(30, {0xFF0000FF}))); },
	     "plain", u"", 0, 0, kColor31, 0, true, u""},
	    {"title of another id", [=] { return static_cast<TextRenderer*>(new Title(style(5, {0xFF0000FF}))); }, "plain", u"",
	     kStateEnabled, 0, kColor5, 0, true, u""},
	    {"state title inactive", [=] { return static_cast<TextRenderer*>(new TitleWithMask(style(5))); }, "plain", u"", 0,
	     0, kColor31, 0, true, u""},
	};
	for(const RuleCase& c : cases)
	{
		SCOPED_TRACE(c.label);
		TextRenderer* renderer = c.make();
		renderer->retain();
		auto bound = owned(static_cast<Binding::Value*>(new TextValue(c.text)));
		// The maximum is set first so that 1 is in range. The value then agrees with the on bit of
		// the row's state.
		bound->setMax(1);
		bound->setValue(c.state & kStateValueOn ? 1 : 0);
		IPtr<Controls::UniControl> control = owned(makeControl(bound, {renderer}, c.node));
		control->setPartRect(renderer->getPart(), Rect(0, 0, 100, 40));
		// Pending updates are worked off before the row's state is forced, so that they cannot
		// overwrite it afterwards.
		control->bringUpToDate();
		// Clears every state bit, so that the next line leaves exactly the row's state.
		control->setStateDirect(~0u, false);
		control->setStateDirect(c.state, true);
		control->addDirtyFlags(c.dirty);
		Colors::IAlgorithm* algorithm = &colors->algorithm;
		renderer->updateColors(control, algorithm);
		renderer->updateLayout(control);
		renderer->updateState(control, algorithm);
		EXPECT_EQ(renderer->getFont().getColor().toARGB(), c.color);
		EXPECT_EQ(renderer->getFont().getStyle(), c.style);
		EXPECT_EQ(renderer->isVisible(), c.visible);
		// Only value renderers are compared with the display column; in the title rows it is a
		// filler.
		if(renderer->getPart() == Renderers::kValuePart)
		{
			EXPECT_EQ(std::u16string(renderer->getDisplayText().text16()), c.display);
		}
		renderer->release();
	}
}

// The longest run of ink in one row of the area.
int32 longestInkRun(Graphics::IPlatformBitmap* bitmap, const Rect& area)
{
	int32 longest = 0;
	for(int32 y = area.top; y < area.bottom; y++)
	{
		// The run starts again in each row, so ink at the right end of one row never joins ink at
		// the left of the next.
		int32 run = 0;
		for(int32 x = area.left; x < area.right; x++)
		{
			// One paper pixel ends a run. Letters therefore give short runs, and an underline
			// gives one long run.
			run = GTK::Testing::pixelAt(bitmap, x, y) != kPaper ? run + 1 : 0;
			longest = std::max(longest, run);
		}
	}
	return longest;
}

TEST_F(TextRenderersTest, AlignmentUnderlineAndTitlesInAndBesideTheGadgetAsDrawn)
{
	// The area the control covers in the picture: the 100 x 40 part rectangles moved by (10, 10).
	const Rect control(10, 10, 110, 50);
	struct Case
	{
		const char* label;
		bool fromLocale;
	};
	for(const Case& c : {Case{"right", false}, Case{"left from the parameters", true}})
	{
		SCOPED_TRACE(c.label);
		TextStyle style;
		// The style asks for right in both cases. The second also passes locale data asking for
		// left, and the locale data wins.
		style.alignment = kAlignRight;
		style.colorId = 5;
		auto* renderer = new Value(style);
		LocaleData locale;
		// The flag marks valueTextJust as given.
		locale.flags = LocaleData::kValueTextJust;
		locale.valueTextJust = kAlignLeft;
		auto value = owned(static_cast<Binding::Value*>(new TextValue(u"42")));
		Controls::UniControl* made = makeControl(value, {renderer}, "plain", c.fromLocale ? &locale : nullptr);
		made->setPartRect(Renderers::kValuePart, Rect(0, 0, 100, 40));
		// The text is measured and shown when the value changes (without a layout to ask).
		made->addDirtyFlags(Controls::UniControl::kPendingValue);
		open(made);
		auto pixels = picture(made, "appui-value-align.png");
		const Rect ink = inkBounds(pixels, control);
		ASSERT_FALSE(ink.isEmpty());
		// The area runs from 10 to 110 with its middle at 60. Left-aligned ink starts within 3
		// pixels of the left edge and ends before the middle; right-aligned ink starts after the
		// middle and comes within 5 pixels of the right edge.
		if(c.fromLocale)
			EXPECT_TRUE(ink.left <= 13 && ink.right < 60) << ink.left << " " << ink.right;
		else
			EXPECT_TRUE(ink.left > 60 && ink.right >= 105) << ink.left << " " << ink.right;
		closeWindow();
	}

	// A hyperlink's title is underlined: one row of ink as wide as the text.
	for(const char8* nodeName : {"link", "plain"})
	{
		SCOPED_TRACE(nodeName);
		TextStyle style;
		style.colorId = 5;
		auto* title = new Title(style);
		title->retain();
		Controls::UniControl* made = makeControl(nullptr, {title}, nodeName);
		// The title takes its text from the control's name. The gaps between the stems of the
		// letter n keep runs short unless a line is drawn beneath them.
		made->setName(u"nnnnnn");
		made->setPartRect(Renderers::kTitlePart, Rect(0, 0, 100, 40));
		// As a layout would.
		title->updateText(made);
		open(made);
		auto pixels = picture(made, std::string(nodeName) == "link" ? "appui-title-link.png" : nullptr);
		const int32 textWidth = title->getShownWidth();
		// A very narrow text would make the comparison of run lengths below meaningless.
		ASSERT_GT(textWidth, 20);
		// For a text 40 pixels wide, the link needs a run of at least 36 and the plain title must
		// stay below 20.
		if(std::string(nodeName) == "link")
			EXPECT_GE(longestInkRun(pixels, control), textWidth * 9 / 10);
		else
			EXPECT_LT(longestInkRun(pixels, control), textWidth / 2);
		title->release();
		closeWindow();
	}

	// With the texts hidden, a title inside the gadget goes and one beside it stays.
	struct Placement
	{
		const char* label;
		Rect gadget, title;
		bool inked;
	};
	// The first title rectangle lies wholly within its gadget, while the second starts at x = 50,
	// past the gadget's right edge at 40.
	for(const Placement& p : {Placement{"inside", Rect(0, 0, 100, 40), Rect(10, 10, 90, 30), false},
	                          Placement{"beside", Rect(0, 0, 40, 40), Rect(50, 10, 100, 30), true}})
	{
		SCOPED_TRACE(p.label);
		TextStyle style;
		style.colorId = 5;
		auto* title = new Title(style);
		// The gadget renderer gives the control a gadget part but leaves no ink, as the "inside"
		// row shows, so ink found here comes from the title.
		Controls::UniControl* made = makeControl(nullptr, {new PartRenderer(Renderers::kGadgetPart), title}, "plain");
		made->setName(u"Go");
		title->updateText(made);
		made->setPartRect(Renderers::kGadgetPart, p.gadget);
		made->setPartRect(Renderers::kTitlePart, p.title);
		// The same state bit that makes the value invisible in the "texts hidden" rule row.
		made->setState(0x100, true);
		open(made);
		auto pixels = picture(made);
		EXPECT_EQ(!inkBounds(pixels, control).isEmpty(), p.inked);
		closeWindow();
	}
}

} // namespace
} // namespace Quillmark::AppUI::Strings
