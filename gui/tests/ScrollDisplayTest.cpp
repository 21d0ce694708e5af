// Tickers on the headless platform: one pass and stop, the fast run with three steps per tick,
// pause mode, no timer while the text fits with "only-if-hidden", rates that would make 0 ms
// timers, the drag that wraps around, clicks that toggle, copies with their own parts, and the
// skin element's defaults. Ticks are the timer's "Timer" messages, sent by the test.

#include "BitmapViewTestSupport.h"
#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "base/FMessage.h"
#include "gui/controls/UScrollDisplay.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/skin/UIDescription.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/view/UTimer.h"
#include "gui/views/UBitmapTextDisplay.h"

namespace Quillmark::HeadlessTesting {

class ScrollDisplayTest : public ControlWindowTest
{
protected:
	void TearDown() override
	{
		text.reset();
		run.reset();
		ControlWindowTest::TearDown();
	}
	UScrollDisplay* open(const char16* shown, int32 style, bool withRunValue = false)
	{
		text = owned(new Binding::StringValue(shown));
		if(withRunValue)
			run = owned(new Binding::IntValue(0, 1));
		return openInWindow(new UScrollDisplay(Rect(0, 0, 60, 20), text, 0, nullptr, run, nullptr, style), 60, 20);
	}
	static void tick(UScrollDisplay* display)
	{
		IPtr<FMessage> message = owned(new FMessage("Timer"));
		EXPECT_EQ(display->notify(message), 1);
	}
	// A press and release on the spot: no drag.
	void gestureClick(UScrollDisplay*)
	{
		controller->advanceTime(2000);
		controller->postMouse(platform, Record::kMove, 10, 10, 0);
		controller->postMouse(platform, Record::kDown, 10, 10, 1);
		controller->postMouse(platform, Record::kUp, 10, 10, 1);
		controller->processAll();
	}
	static int32 position(UScrollDisplay* display) { return display->getScrollValue()->getValue(); }

	IPtr<Binding::StringValue> text;
	IPtr<Binding::IntValue> run;
};

TEST_F(ScrollDisplayTest, TheTickerMakesOnePassAndStops)
{
	UScrollDisplay* display = open(u"A ticker text far wider than its display", 0);
	ASSERT_NE(display->getTimer(), nullptr);
	EXPECT_EQ(display->getTimer()->getInterval(), 40);
	const int32 wrap = display->getWrapPoint();
	const int32 width = display->getFirstTextView()->getFrameRect().getWidth();
	EXPECT_GT(width, 60);
	EXPECT_EQ(wrap, width + 10) << "the gap after the text";
	EXPECT_EQ(display->getSecondTextView()->getFrameRect().left, wrap);
	int32 ticks = 0;
	while(display->getTimer() && ticks < 10000)
	{
		tick(display);
		ticks++;
	}
	EXPECT_EQ(ticks, wrap) << "one pixel per tick, once round";
	EXPECT_EQ(position(display), 0);
	EXPECT_FALSE(display->isRunning());

	// A click starts it again; the interval changed while stopped starts nothing.
	display->setInterval(80);
	EXPECT_EQ(display->getTimer(), nullptr);
	gestureClick(display);
	ASSERT_NE(display->getTimer(), nullptr);
	EXPECT_EQ(display->getTimer()->getInterval(), 80);
}

TEST_F(ScrollDisplayTest, TheRunValueMakesItTenTimesFasterWithThreeStepsATick)
{
	UScrollDisplay* display = open(u"A ticker text far wider than its display", 0, true);
	run->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(display->getTimer(), nullptr);
	EXPECT_EQ(display->getTimer()->getInterval(), 4);
	const int32 start = position(display);
	EXPECT_EQ(start, display->getFirstTextView()->getFrameRect().getWidth() + 10 - 60);
	tick(display);
	EXPECT_EQ(position(display), start + 3);
	// Rates under 10 would make a 0 ms timer: 1 ms at least.
	display->setInterval(5);
	EXPECT_EQ(display->getTimer()->getInterval(), 1);
	EXPECT_EQ(UScrollDisplay::timerInterval(0, false), 1);
	EXPECT_EQ(UScrollDisplay::timerInterval(-7, true), 1);
	// While it runs fast, a pass does not stop it.
	for(int32 i = 0; i < 200; i++)
		tick(display);
	EXPECT_NE(display->getTimer(), nullptr);
}

TEST_F(ScrollDisplayTest, PauseModeAndTextsThatFit)
{
	UScrollDisplay* paused = open(u"A ticker text far wider than its display", UScrollDisplay::kPauseMode, true);
	EXPECT_EQ(paused->getTimer(), nullptr) << "pause mode waits for the run value";
	run->setValue(1);
	Testing::deliverDeferred();
	ASSERT_NE(paused->getTimer(), nullptr);
	EXPECT_EQ(paused->getTimer()->getInterval(), 40);
	tick(paused);
	tick(paused);
	EXPECT_EQ(position(paused), 2);
	run->setValue(0);
	Testing::deliverDeferred();
	EXPECT_EQ(paused->getTimer(), nullptr);
	EXPECT_EQ(position(paused), 0);
	closeWindow();

	UScrollDisplay* short_ = open(u"ok", UScrollDisplay::kOnlyIfHidden);
	EXPECT_FALSE(short_->needsScroll());
	EXPECT_EQ(short_->getTimer(), nullptr);
	EXPECT_EQ(short_->getWrapPoint(), 60) << "at least the width of the display";
	// A longer text makes it scroll.
	text->setString(u"A ticker text far wider than its display");
	Testing::deliverDeferred();
	EXPECT_TRUE(short_->needsScroll());
	EXPECT_NE(short_->getTimer(), nullptr);
}

TEST_F(ScrollDisplayTest, DraggingWrapsAroundAndCopiesBuildTheirOwnParts)
{
	// Pause mode: no timer moves the text while the test drags it.
	UScrollDisplay* display = open(u"A ticker text far wider than its display", UScrollDisplay::kPauseMode);
	const int32 wrap = display->getWrapPoint();
	// 30 pixels to the right start the drag, back to 7 right of the press: past 0, so the
	// position wraps to the end of the text.
	controller->advanceTime(2000);
	controller->postMouse(platform, Record::kMove, 30, 10, 0);
	controller->postMouse(platform, Record::kDown, 30, 10, 1);
	controller->postMouse(platform, Record::kMove, 60, 10, 1);
	controller->postMouse(platform, Record::kMove, 37, 10, 1);
	controller->postMouse(platform, Record::kUp, 37, 10, 1);
	controller->processAll();
	EXPECT_EQ(position(display), wrap - 7);
	EXPECT_FALSE(display->isRunning());
	EXPECT_EQ(display->getTimer(), nullptr);
	EXPECT_FALSE(display->getScrollValue()->isEditing());

	IPtr<UScrollDisplay> copy = owned(static_cast<UScrollDisplay*>(display->clone()));
	EXPECT_NE(copy->getFirstTextView(), display->getFirstTextView());
	EXPECT_NE(copy->getScrollValue(), display->getScrollValue());
	EXPECT_EQ(copy->getTimer(), nullptr) << "no timer until it is open";
	EXPECT_EQ(copy->getValue(), display->getValue());
	EXPECT_FALSE(copy->isPluggable());

	// A drag whose release never comes ends when the window closes.
	closeWindow();
	display = open(u"A ticker text far wider than its display", UScrollDisplay::kPauseMode);
	IPtr<UScrollDisplay> held(display);
	controller->advanceTime(2000);
	controller->postMouse(platform, Record::kMove, 30, 10, 0);
	controller->postMouse(platform, Record::kDown, 30, 10, 1);
	controller->postMouse(platform, Record::kMove, 60, 10, 1);
	controller->postJob([this] { closeWindow(); });
	controller->processAll();
	EXPECT_FALSE(display->getScrollValue()->isEditing());

	// Click-through leaves clicks alone.
	closeWindow();
	UScrollDisplay* through = open(u"x", UScrollDisplay::kClickThrough);
	EXPECT_FALSE(through->onMouseDown(Point(5, 5)));
}

// The bitmap-font definition: its text views are bitmap text displays in its font, measured by
// that font, and drawn at chosen pixels; a copy holds the same font.
TEST_F(ScrollDisplayTest, ABitmapFontTickerMeasuresAndDrawsInItsFont)
{
	constexpr uint32 kGlyph = 0xFF20A040u;
	IPtr<UBitmapFont> font = BitmapViewTesting::glyphFont(kGlyph);
	IPtr<UBitmapScrollDisplayDef> definition = owned(new UBitmapScrollDisplayDef(font));
	text = owned(new Binding::StringValue(u"Twelve chars"));
	auto* display = openInWindow(
	    new UScrollDisplay(Rect(0, 0, 60, 20), text, 0, definition, nullptr, nullptr, UScrollDisplay::kPauseMode), 60, 20);
	auto* first = castTo<UBitmapTextDisplay>(display->getFirstTextView());
	ASSERT_NE(first, nullptr);
	EXPECT_EQ(first->getBitmapFont(), font.get());
	EXPECT_NE(castTo<UBitmapTextDisplay>(display->getSecondTextView()), nullptr);
	EXPECT_EQ(first->getFrameRect().getWidth(), 12 * 6) << "twelve cells 6 wide";
	EXPECT_EQ(display->getWrapPoint(), 12 * 6 + 10);
	controller->flush();
	savePicture(platform, "bitmap-ticker.png");
	// Centred on 20 points of height: the glyphs cover rows 5..14, from x = 4 (the left margin).
	EXPECT_EQ(platform->pixelAt(6, 10), kGlyph);
	EXPECT_NE(platform->pixelAt(6, 17), kGlyph);

	IPtr<UBitmapScrollDisplayDef> copy = owned(static_cast<UBitmapScrollDisplayDef*>(definition->clone()));
	EXPECT_EQ(copy->getBitmapFont(), font.get());
	IPtr<UBitmapScrollDisplayDef> bare = owned(new UBitmapScrollDisplayDef(nullptr));
	IPtr<UView> made = owned(bare->createTextView(Rect(0, 0, 10, 10), text));
	EXPECT_EQ(bare->measureText(made), 0) << "no font measures nothing";
	IPtr<UView> other = owned(UScrollDisplayDef().createTextView(Rect(0, 0, 10, 10), text));
	EXPECT_EQ(definition->measureText(other), 0) << "not a bitmap text display";
}

} // namespace Quillmark::HeadlessTesting

namespace Quillmark::ViewCreationTesting {

using ScrollDisplaySkinTest = WizardFixture;

TEST_F(ScrollDisplaySkinTest, ZeroAttributesKeepTheDefaults)
{
	controller->values["news"] = new Binding::StringValue(u"headline");
	controller->values["mode"] = new Binding::IntValue(0, 1);
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t' size='0,0,300,200'>"
	                                    "<scrolldisplay name='news' size='0,0,100,20' step='0' rate='0'/>"
	                                    "<scrolldisplay name='news' size='0,30,100,20' step='2' distance='30' rate='25'"
	                                    " modeval='mode' style='scroll-via-modeval only-if-hidden'/>"
	                                    "</template></templates></skin>"))
	    << utf8(wizard.getErrorText());
	UView* root = wizard.createView("t", controller, nullptr);
	ASSERT_NE(root, nullptr);
	auto* plain = castTo<UScrollDisplay>(root->getChild(0));
	auto* tuned = castTo<UScrollDisplay>(root->getChild(1));
	ASSERT_NE(plain, nullptr);
	ASSERT_NE(tuned, nullptr);
	EXPECT_EQ(plain->getStep(), 1);
	EXPECT_EQ(plain->getInterval(), 40);
	EXPECT_EQ(plain->getGap(), 10);
	EXPECT_EQ(tuned->getStep(), 2);
	EXPECT_EQ(tuned->getInterval(), 25);
	EXPECT_EQ(tuned->getGap(), 30);
	EXPECT_EQ(tuned->getRunValue(), controller->values["mode"]);
	EXPECT_EQ(tuned->getStyle(), UScrollDisplay::kPauseMode | UScrollDisplay::kOnlyIfHidden);
	EXPECT_EQ(plain->getValue(), controller->values["news"]);
	root->release();
}

// A "bitmapfont" of the skin makes the ticker draw with it: a font with see-through glyphs
// scrolls over what lies below, an opaque one over the scheme's list ground.
TEST_F(ScrollDisplaySkinTest, ABitmapFontMakesABitmapTicker)
{
	const std::string skin = folder + "/skin";
	PictureTesting::writeFile(skin + "/opaque.png", PictureTesting::makePng(128, 60, 0xFFFFFFFFu));
	touch(skin + "/skin.xml",
	      "<skin><resources><bitmap name='opaque' file='opaque.png'/><dbitmap name='clear' size='128,60'/>"
	      "<bitmapfont name='solid' bitmap='opaque' size='8,10' first='32' widths='6,6,6'/>"
	      "<bitmapfont name='glass' bitmap='clear' size='8,10' first='32' widths='6,6,6'/></resources>"
	      "<templates><template name='t' size='0,0,300,200'>"
	      "<scrolldisplay name='news' size='0,0,100,20' bitmapfont='solid'/>"
	      "<scrolldisplay name='news' size='0,30,100,20' bitmapfont='glass'/>"
	      "<scrolldisplay name='news' size='0,60,100,20' bitmapfont='absent'/>"
	      "</template></templates></skin>");
	controller->values["news"] = new Binding::StringValue(u"!!");
	UScheme* scheme = UScheme::getDefault();
	const int32 listBack = UScheme::findColorIndex("listback");
	const GTK::Color saved = scheme->getColor(listBack).getColor();
	ASSERT_TRUE(wizard.loadSkin(skin + "/skin.xml")) << utf8(wizard.getErrorText());
	scheme->setColor(listBack, GTK::Color(0xFF123456u));
	UView* root = wizard.createView("t", controller, nullptr);
	scheme->setColor(listBack, saved);
	ASSERT_NE(root, nullptr);
	struct Case
	{
		const char* name;
		bool bitmapFont;
		bool listGround;
	};
	const Case cases[] = {{"opaque", true, true}, {"see-through", true, false}, {"absent", false, false}};
	for(int32 index = 0; index < 3; index++)
	{
		const Case& c = cases[index];
		auto* display = castTo<UScrollDisplay>(root->getChild(index));
		ASSERT_NE(display, nullptr) << c.name;
		auto* bitmapText = castTo<UBitmapTextDisplay>(display->getFirstTextView());
		EXPECT_EQ(bitmapText != nullptr, c.bitmapFont) << c.name;
		EXPECT_EQ(castTo<UBitmapScrollDisplayDef>(display->getDefinition()) != nullptr, c.bitmapFont) << c.name;
		if(bitmapText)
			EXPECT_EQ(bitmapText->getFrameRect().getWidth(), 12) << "two cells 6 wide: " << c.name;
		UScrollView* scroller = nullptr;
		for(int32 i = 0; i < display->getChildCount() && !scroller; i++)
			scroller = castTo<UScrollView>(display->getChild(i));
		ASSERT_NE(scroller, nullptr) << c.name;
		EXPECT_EQ(scroller->getClientBackgroundColor() == GTK::Color(0xFF123456u), c.listGround) << c.name;
	}
	root->release();
}

} // namespace Quillmark::ViewCreationTesting
