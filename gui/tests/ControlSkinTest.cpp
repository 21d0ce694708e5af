// A small skin of controls bound to a value container: built by the wizard, shown in a headless
// window, and redrawn as the container's values change.

#include "ValueTestSupport.h"

#include "base/ToUtf8String.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/controls/URationalValueBox.h"
#include "gui/controls/USlider.h"
#include "gui/controls/USwitch.h"
#include "gui/controls/UUpDownBox.h"
#include "gui/controls/UValueBox.h"
#include "gui/controls/UValueContainer.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/RationalValue.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark::HeadlessTesting {

namespace ControlSkinTesting {

// The switches give no width or height and take them from one frame of their bitmap. The value
// names have to match those in the container; two sliders name "level" on purpose, to show two
// views of one value. The tests fetch children by position, so the order of the nodes matters.
constexpr const char8* kControlSkin =
    "<skin><resources><dbitmap name='power' size='40,80'/><dbitmap name='mode' size='30,120'/></resources>"
    "<templates><template name='panel' size='0,0,300,120'>"
    "<switch name='power' bitmap='power' size='10,10,0,0' style='onoff'/>"
    "<switch name='mode' bitmap='mode' size='60,10,0,0' style='multiple'/>"
    "<slider name='level' size='100,10,180,16' style='horizontal lightstriplinear'"
    " fgcolor='#E08000' bgcolor='#202020' handlecolor='#FFFFFF'/>"
    "<slider name='level' size='100,40,180,16' style='horizontal popup'"
    " fgcolor='#0080E0' bgcolor='#404040' handlecolor='#FFFFFF'/>"
    "<slider name='pan' size='10,70,280,20' style='horizontal jump'/>"
    "</template>"
    "<template name='boxes' size='0,0,240,130'>"
    "<text name='title' size='10,10,100,20' style='border'/>"
    "<valuebox name='level' size='10,40,100,24' style='horiz-valuebar'/>"
    "<rationalbox name='ratio' size='120,40,82,28'/>"
    "<edit name='title' size='10,80,100,20'/>"
    "<updownbox name='mode' size='120,80,16,20' style='updown'/>"
    "</template></templates></skin>";

// Fills a strip of frames of the given height, one colour each.
void paintFrames(UBitmap* strip, int32 frameHeight, std::initializer_list<uint32> colours)
{
	// Draws straight into the strip's own pixels. Frame count times frame height has to give the
	// bitmap's height: 4 * 20 = 80 for "power" and 6 * 20 = 120 for "mode".
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(strip));
	int32 top = 0;
	for(uint32 colour : colours)
	{
		device->setBrush(GTK::Brush(GTK::Color(colour)));
		device->fillRect(Rect(0, top, strip->getWidth(), top + frameHeight));
		top += frameHeight;
	}
}

class ControlSkinTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		// The base is set up first and torn down last, so the container and the views live
		// entirely within its set-up.
		HeadlessTest::SetUp();
		container = owned(new UValueContainer);
		container->addIntValue(0, 1, nullptr, 1, "power");
		container->addIntValue(0, 2, nullptr, 2, "mode");
		// The tests work out handle positions from this 60.
		container->addIntValue(0, 100, nullptr, 3, "level")->setValue(60);
		container->addIntValue(-50, 50, nullptr, 4, "pan");
		// A failure returns from SetUp with the parser's text, before the bitmaps of a description
		// that did not parse are asked for.
		ASSERT_TRUE(wizard.parseDescription(kControlSkin)) << toUtf8String(wizard.getErrorText());
		// On/off: off normal, off pressed, on normal, on pressed; multiple: three states of two.
		paintFrames(wizard.getDescription()->getBitmap("power"), 20, {0xFFC03030u, 0xFF802020u, 0xFF30C030u, 0xFF208020u});
		paintFrames(wizard.getDescription()->getBitmap("mode"), 20,
		            {0xFF3030C0u, 0xFF202080u, 0xFFC0C030u, 0xFF808020u, 0xFFC030C0u, 0xFF802080u});
	}
	void TearDown() override
	{
		// Null when an assertion ended the test before the window was made. The window is closed
		// before the container is let go because its controls show the container's values.
		if(shown)
			shown->closeAndRelease();
		shown.reset();
		container.reset();
		HeadlessTest::TearDown();
	}
	// Deferred notices go out first: they tell the controls of changed values, and the flush then
	// paints the result. Pixels read without this could still show the old state.
	void refresh()
	{
		Testing::deliverDeferred();
		controller->flush();
	}

	UIWizard wizard;
	IPtr<UValueContainer> container;
	IPtr<UWindow> shown;
	// Belongs to `shown` and is set once that window is open.
	HeadlessWindow* platform = nullptr;
};

TEST_F(ControlSkinTest, TheWizardBuildsAndDrawsControlsOfTheContainersValues)
{
	IPtr<UView> panel = owned(wizard.createView("panel", container, nullptr));
	ASSERT_NE(panel, nullptr);
	// Guards the fixed child positions used next.
	ASSERT_EQ(panel->getChildCount(), 5);
	auto* power = castTo<USwitch>(panel->getChild(0));
	auto* mode = castTo<USwitch>(panel->getChild(1));
	auto* lit = castTo<USlider>(panel->getChild(2));
	auto* popup = castTo<USlider>(panel->getChild(3));
	// castTo gives null for a control of another class, so this also proves which class the wizard
	// chose.
	ASSERT_TRUE(power && mode && lit && popup);
	EXPECT_EQ(power->getValue(), container->getValue("power"));
	EXPECT_EQ(lit->getValue(), popup->getValue()) << "two views of one value";
	// One frame of 40 by 80 / 4 = 20, placed at 10,10.
	EXPECT_EQ(power->getFrameRect(), Rect(10, 10, 50, 30));
	EXPECT_EQ(mode->getFrameRect(), Rect(60, 10, 90, 30));

	shown = owned(new UWindow(Rect(100, 100, 400, 220), 0, u"controls"));
	shown->addView(panel);
	shown->open();
	platform = platformOf(*shown);
	// Paints the opened window, so that the pixels read below exist.
	controller->flush();
	savePicture(platform, "control-skin.png");
	EXPECT_EQ(platform->pixelAt(20, 20), 0xFFC03030u) << "off";
	EXPECT_EQ(platform->pixelAt(70, 20), 0xFF3030C0u) << "mode 0";
	// The lit track: 180 long, handle 16 at 60 % of the 164 of travel.
	EXPECT_EQ(platform->pixelAt(150, 18), 0xFFE08000u);
	// 60 % of 164 is 98.4, cut to 98. The handle therefore starts at 198, and 8 more is its middle
	// at 206. The point 150 lies on the filled side and 270 on the empty one.
	EXPECT_EQ(platform->pixelAt(100 + 98 + 8, 18), 0xFFFFFFFFu) << "the handle";
	EXPECT_EQ(platform->pixelAt(270, 18), 0xFF202020u);
	EXPECT_EQ(platform->pixelAt(150, 48), 0xFF0080E0u);

	// Clicks and the container's own setters reach the same values. Each click is taken before
	// the next one comes: a press tracks the mouse until its release.
	controller->postClick(platform, 20, 20);
	controller->processAll();
	// "mode" is clicked twice and goes from 0 by way of 1 to 2, while the single click on "power"
	// turns it from 0 to 1.
	controller->postClick(platform, 70, 20);
	controller->processAll();
	controller->postClick(platform, 70, 20);
	controller->processAll();
	// At 10 % the handle starts at 100 + 16 and ends at 132, so x 150 changes from the filled to
	// the empty side in both sliders.
	container->setNamedValue("level", 10);
	refresh();
	savePicture(platform, "control-skin-changed.png");
	EXPECT_EQ(container->getNamedValue("power"), 1);
	EXPECT_EQ(container->getNamedValue("mode"), 2);
	EXPECT_EQ(platform->pixelAt(20, 20), 0xFF30C030u) << "on";
	EXPECT_EQ(platform->pixelAt(70, 20), 0xFFC030C0u) << "mode 2";
	EXPECT_EQ(platform->pixelAt(150, 18), 0xFF202020u) << "the strip shrank with the level";
	EXPECT_EQ(platform->pixelAt(150, 48), 0xFF404040u);
}

TEST_F(ControlSkinTest, TheWizardBuildsAndDrawsBoxesOfTheContainersValues)
{
	// This test adds "title" and "ratio" itself, before createView(), because the boxes are bound
	// to the values by name as they are built.
	container->addStringValue(nullptr, 5, "title")->fromString(u"Shelf");
	auto* ratio = new Binding::RationalValue;
	ratio->setRational(3, 4);
	container->insertValue(ratio, nullptr, 6, "ratio");
	IPtr<UView> boxes = owned(wizard.createView("boxes", container, nullptr));
	ASSERT_NE(boxes, nullptr);
	ASSERT_EQ(boxes->getChildCount(), 5);
	auto* level = castTo<UValueBox>(boxes->getChild(1));
	auto* fraction = castTo<URationalValueBox>(boxes->getChild(2));
	auto* arrows = castTo<UUpDownBox>(boxes->getChild(4));
	ASSERT_TRUE(level && fraction && arrows);
	EXPECT_EQ(level->getValue(), container->getValue("level"));
	EXPECT_EQ(fraction->getRational(), ratio);

	shown = owned(new UWindow(Rect(100, 100, 340, 230), 0, u"boxes"));
	shown->addView(boxes);
	shown->open();
	platform = platformOf(*shown);
	controller->flush();
	savePicture(platform, "box-skin.png");
	// The value bar's handle (green without skin colours) at 60 % of its stripe.
	const Rect handle = level->getValueBarHandle();
	// One pixel in from the handle's left edge. The handle is given in the box's own coordinates,
	// so the point is converted to the window's before the pixel is read.
	Point at(handle.left + 1, handle.top);
	level->frameToWindow(at);
	EXPECT_EQ(platform->pixelAt(at.x, at.y), 0xFF00FF00u);

	// The arrow box and the fraction's denominator arrows step the container's values.
	controller->postClick(platform, 128, 84);
	controller->processAll();
	EXPECT_EQ(container->getNamedValue("mode"), 1);
	// Steps the denominator from 4 to 5 and leaves the numerator at 3.
	fraction->getDenominatorBox()->increment();
	String text;
	ratio->toString(text);
	EXPECT_EQ(std::u16string(text.text16()), u"3/5");
	// A new level moves the bar's handle.
	container->setNamedValue("level", 0);
	refresh();
	// `handle` still holds the position taken at 60, so at 0 the new one has to lie further left.
	EXPECT_LT(level->getValueBarHandle().left, handle.left);
}

} // namespace ControlSkinTesting

} // namespace Quillmark::HeadlessTesting
