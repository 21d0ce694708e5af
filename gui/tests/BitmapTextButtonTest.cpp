// Bitmap-font text buttons and switches: the font set's defaults, the automatic width by
// attachment, clicks that count only when released inside, the shortcut's underline and tool
// tip, and the switch's font by state.

#include "BitmapViewTestSupport.h"
#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "gui/views/UBmpTextButton.h"

namespace Quillmark::HeadlessTesting {

class BitmapTextButtonTest : public ControlWindowTest
{
};

TEST_F(BitmapTextButtonTest, MissingFontsTakeTheirDefaults)
{
	IPtr<UBitmapFont> n = BitmapViewTesting::glyphFont(0xFF000001u), p = BitmapViewTesting::glyphFont(0xFF000002u),
	                  r = BitmapViewTesting::glyphFont(0xFF000003u), d = BitmapViewTesting::glyphFont(0xFF000004u);
	struct Case
	{
		const char* name;
		UBitmapFont* given[4];
		UBitmapFont* expected[4];
	};
	const Case cases[] = {
	    {"only normal", {n, nullptr, nullptr, nullptr}, {n, n, n, n}},
	    {"normal and rollover", {n, nullptr, r, nullptr}, {n, n, r, r}},
	    {"normal and pressed", {n, p, nullptr, nullptr}, {n, p, p, p}},
	    {"all four", {n, p, r, d}, {n, p, r, d}},
	    {"none", {nullptr, nullptr, nullptr, nullptr}, {nullptr, nullptr, nullptr, nullptr}},
	};
	for(const Case& c : cases)
	{
		BitmapFontSet set;
		set.setFonts(c.given[0], c.given[1], c.given[2], c.given[3]);
		EXPECT_EQ(set.fontNormal, c.expected[0]) << c.name;
		EXPECT_EQ(set.fontPressed, c.expected[1]) << c.name;
		EXPECT_EQ(set.fontRollover, c.expected[2]) << c.name;
		EXPECT_EQ(set.fontDisabled, c.expected[3]) << c.name;
	}
	BitmapFontSet all;
	all.setFonts(n, p, r, d);
	EXPECT_EQ(all.getFont(false, true, true), d.get());
	EXPECT_EQ(all.getFont(true, true, true), p.get());
	EXPECT_EQ(all.getFont(true, false, true), r.get());
	EXPECT_EQ(all.getFont(true, false, false), n.get());
}

// A button 60 wide whose title is 70 wide in the bitmap font needs 90.
TEST_F(BitmapTextButtonTest, TheButtonGrowsToItsTitleByItsAttachment)
{
	IPtr<UBitmapFont> font = BitmapViewTesting::glyphFont(0xFF203040u, 7);
	struct Case
	{
		const char* name;
		uint32 attach;
		Rect expected;
	};
	const Case cases[] = {
	    {"left", UView::kAttachLeft, Rect(100, 0, 190, 20)},
	    {"right", UView::kAttachRight, Rect(70, 0, 160, 20)},
	    {"both", UView::kAttachLeft | UView::kAttachRight, Rect(85, 0, 175, 20)},
	    {"neither", 0, Rect(85, 0, 175, 20)},
	};
	for(const Case& c : cases)
	{
		IPtr<UBmpTextButton> button = owned(new UBmpTextButton(Rect(100, 0, 160, 20), u"", nullptr, 0, nullptr));
		button->setFonts(font, nullptr, nullptr, nullptr);
		button->setAttachFlags(c.attach);
		button->setName(u"ABCDEFGHIJ");
		EXPECT_EQ(button->getFrameRect(), c.expected) << c.name;
	}
	// Wide enough already: unchanged; an empty title measures nothing.
	IPtr<UBmpTextButton> wide = owned(new UBmpTextButton(Rect(0, 0, 200, 20), u"", nullptr, 0, nullptr));
	wide->setFonts(font, nullptr, nullptr, nullptr);
	wide->setName(u"ABCDEFGHIJ");
	EXPECT_EQ(wide->getFrameRect(), Rect(0, 0, 200, 20));
	IPtr<UBmpTextButton> sized = owned(new UBmpTextButton(Rect(), nullptr, nullptr, 0, nullptr));
	EXPECT_EQ(sized->getFrameRect(), Rect(0, 0, UScheme::getDefault()->getMetric(2), UScheme::getDefault()->getMetric(1)));
}

TEST_F(BitmapTextButtonTest, OnlyAReleaseInsideSetsTheMaximum)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 3));
	IPtr<UBitmapFont> font = BitmapViewTesting::glyphFont(0xFFFFFFFFu);
	auto* button = openInWindow(new UBmpTextButton(Rect(0, 0, 80, 20), u"Go", value, 0, nullptr), 120, 40);
	button->setFonts(font, nullptr, nullptr, nullptr);
	struct Case
	{
		const char* name;
		std::vector<Point> path;
		int32 expected;
	};
	const Case cases[] = {
	    {"released outside", {{10, 10}, {100, 30}}, 0},
	    {"back inside", {{10, 10}, {100, 30}, {20, 10}}, 3},
	};
	for(const Case& c : cases)
	{
		value->setValue(0);
		controller->advanceTime(2000);
		mouse(Record::kMove, c.path.front().x, c.path.front().y, 0);
		controller->postMouse(platform, Record::kDown, c.path.front().x, c.path.front().y, 1);
		for(size_t i = 1; i < c.path.size(); i++)
			controller->postMouse(platform, Record::kMove, c.path[i].x, c.path[i].y, 1);
		controller->postMouse(platform, Record::kUp, c.path.back().x, c.path.back().y, 1);
		controller->processAll();
		EXPECT_EQ(value->getValue(), c.expected) << c.name;
		EXPECT_EQ(button->getButtonFlags() & (UBmpTextButton::kPressed | UBmpTextButton::kMouseIn), 0) << c.name;
	}
	// The flat look while the mouse is away: "Gray 50" behind the title.
	controller->flush();
	EXPECT_EQ(platform->pixelAt(2, 2), GTK::Color(GTK::StandardColor(7)).toARGB() | 0xFF000000u);
	EXPECT_EQ(button->notify(owned(new FMessage("Wheel")).get()), 0);

	// A press whose release never comes ends with the window, and sets nothing.
	value->setValue(0);
	IPtr<UBmpTextButton> kept(button);
	controller->advanceTime(2000);
	mouse(Record::kMove, 10, 10, 0);
	controller->postMouse(platform, Record::kDown, 10, 10, 1);
	controller->postJob([this] { closeWindow(); });
	controller->processAll();
	EXPECT_EQ(value->getValue(), 0);
}

// The title goes through an offscreen of the client's size; a client wider than 4096 gets none
// and its title is drawn in the outline font, and an empty one draws no title at all.
TEST_F(BitmapTextButtonTest, OversizedButtonsDrawTheirTitleWithoutAnOffscreen)
{
	constexpr uint32 kGlyph = 0xFF20A040u;
	IPtr<UBitmapFont> font = BitmapViewTesting::glyphFont(kGlyph);
	struct Case
	{
		const char* name;
		Rect frame;
		bool bitmapTitle;
	};
	// Each frame centres its 48-wide title on x = 50 of the window; the glyphs' rows are 11..21.
	const Case cases[] = {
	    {"fits", Rect(0, 0, 100, 30), true},
	    {"wider than 4096", Rect(-2450, 0, 2550, 30), false},
	};
	for(const Case& c : cases)
	{
		auto* button = openInWindow(new UBmpTextButton(c.frame, u"WWWWWWWW", nullptr, 0, nullptr), 100, 30);
		button->setFonts(font, nullptr, nullptr, nullptr);
		button->invalid();
		controller->flush();
		EXPECT_EQ(platform->pixelAt(50, 15) == kGlyph, c.bitmapTitle) << c.name;
		closeWindow();
	}
	auto* empty = openInWindow(new UBmpTextButton(Rect(10, 10, 10, 10), u"W", nullptr, 0, nullptr), 100, 30);
	empty->setFonts(font, nullptr, nullptr, nullptr);
	empty->setRect(Rect(10, 10, 10, 10), true);
	controller->flush();
	EXPECT_NE(platform->pixelAt(10, 10), kGlyph);
}

TEST_F(BitmapTextButtonTest, TheShortcutIsUnderlinedAndAddedToTheTipOnce)
{
	IPtr<UBitmapFont> font = BitmapViewTesting::glyphFont(0xFFFFFFFFu);
	IPtr<UBmpTextButton> button = owned(new UBmpTextButton(Rect(0, 0, 100, 30), u"Save", nullptr, 0, nullptr));
	button->setFonts(font, nullptr, nullptr, nullptr);
	button->setTooltip(u"Keep it");
	EXPECT_TRUE(button->setShortcutKey(UKeyCode(u'a', 0, UKeyCode::kCommand)));
	// "Save" is 24 wide: x0 = 38; the "a" covers 44..50; top = 10 + 10.
	EXPECT_EQ(button->getUnderline(), Rect(44, 20, 50, 22));
	String first;
	button->getTooltip(first);
	EXPECT_EQ(std::string(first.text8()).rfind("Keep it (", 0), 0u);
	button->setShortcutKey(UKeyCode(u'a', 0, UKeyCode::kCommand));
	String second;
	button->getTooltip(second);
	EXPECT_EQ(std::string(second.text8()), std::string(first.text8()));
	UKeyCode key;
	EXPECT_TRUE(button->getShortcutKey(key));
	EXPECT_EQ(key.character, u'a');

	// A character outside the title underlines nothing.
	button->setShortcutKey(UKeyCode(u'q', 0, UKeyCode::kCommand));
	EXPECT_TRUE(button->getUnderline().isEmpty());
	EXPECT_EQ(std::string(button->getDisplayTitle().text8()), "Save");
	// A click of the keyboard's focus action presses it.
	EXPECT_EQ(button->getFocusActions(), Structures::UInt32List{3});
	EXPECT_EQ(button->handleFocusAction(3), 0);
	EXPECT_EQ(button->handleFocusAction(4), 1);
}

TEST_F(BitmapTextButtonTest, TheSwitchDrawsInTheFontOfItsState)
{
	IPtr<UBitmapFont> n = BitmapViewTesting::glyphFont(0xFF000001u), p = BitmapViewTesting::glyphFont(0xFF000002u),
	                  r = BitmapViewTesting::glyphFont(0xFF000003u), d = BitmapViewTesting::glyphFont(0xFF000004u);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	IPtr<UBitmapTextSwitch> toggle = owned(new UBitmapTextSwitch(Rect(0, 0, 80, 20), nullptr, u"Loop", 1, value));
	toggle->setFonts(n, p, r, d);
	struct Case
	{
		const char* name;
		int32 on;
		bool hovered;
		bool enabled;
		UBitmapFont* expected;
	};
	const Case cases[] = {
	    {"off", 0, false, true, n}, {"on", 1, false, true, p}, {"off hovered", 0, true, true, r},
	    {"on hovered", 1, true, true, p}, {"disabled", 1, true, false, d},
	};
	for(const Case& c : cases)
	{
		value->setValue(c.on);
		value->setEnabled(c.enabled);
		toggle->setFlag(UView::kMouseInside, c.hovered);
		EXPECT_EQ(toggle->getStateFont(), c.expected) << c.name;
	}
	toggle->setTextMargin(3);
	EXPECT_EQ(toggle->getTextWidth(), 4 * 6 + 3);
	IPtr<UBitmapTextSwitch> plain = owned(new UBitmapTextSwitch(Rect(0, 0, 80, 20), nullptr, u"Loop", 1, value));
	EXPECT_EQ(plain->getTextWidth(), 0);
}

} // namespace Quillmark::HeadlessTesting
