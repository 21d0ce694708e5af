// Spacers of a fixed size, the legacy zone decor on a headless window (its title strip, the
// window it names and colours, its own fill colour and the presses it lets through), and the
// scheme's sequencer and spectral palettes.

#include "ViewTestSupport.h"

#include "gui/app/UController.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/views/SchemeColors.h"
#include "gui/appui/views/Spacer.h"
#include "gui/appui/views/ZoneDecorLegacy.h"
#include "gui/view/UScheme.h"

namespace Quillmark::AppUI {

// Adds a pixel probe to the headless window, so that tests can check what a decor really paints
// beside what its getters answer.
class AppUISpacersZoneDecorTest : public ViewTesting::ViewTest
{
protected:
	// Renders the whole window anew on each call, so the answer reflects every change made before
	// it. If no bitmap comes back, the odd constant makes the comparison fail recognizably.
	uint32 pixelAt(int32 x, int32 y)
	{
		IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
		return bitmap ? ViewTesting::pixelOf(*bitmap, x, y) : 0xDEADBEEFu;
	}
};

TEST(AppUISpacers, SomeTypesHaveASizeOfTheirOwn)
{
	struct Case
	{
		const char* type;
		bool fixed;
		int32 side;
	};
	for(const Case& c : {Case{"sub-spacer", true, 10}, Case{"subspacer", true, 10}, Case{"gap-spacer", true, 5},
	                     Case{"empty-spacer", true, 0}, Case{"spacer", false, 0}, Case{"fixed-width-spacer", false, 0}})
	{
		// The starting rectangle has an origin other than zero to show that a fixed type replaces
		// position and size alike, while other types leave it untouched.
		Rect rect(3, 4, 50, 60);
		EXPECT_EQ(Spacer::getFixedRect(c.type, rect), c.fixed) << c.type;
		EXPECT_EQ(rect, c.fixed ? Rect(0, 0, c.side, c.side) : Rect(3, 4, 50, 60)) << c.type;
	}
	IPtr<Spacer> spacer = owned(new Spacer(Rect(0, 0, 5, 5)));
	EXPECT_STREQ(spacer->isA(), "Spacer");
	// A spacer cannot be duplicated through clone(), so callers must expect null.
	EXPECT_EQ(spacer->clone(), nullptr);
}

TEST_F(AppUISpacersZoneDecorTest, ANameAddsTheTitleStripAndNamesAnUntitledWindow)
{
	window->setTitle(u"");
	auto* decor = new ZoneDecorLegacy(Rect(0, 0, 200, 150), nullptr, GTK::Color(uint32(0)));
	window->addView(decor);
	EXPECT_EQ(decor->getClientRect(), Rect(5, 5, 195, 145));
	EXPECT_EQ(decor->getTitleRect(), Rect());
	// Adding the decor changes the window's own background too, which matters to any test that
	// sets that colour itself.
	EXPECT_EQ(window->getBackgroundColor().toARGB(), Colors::getAppColor(3));
	// The rendered pixel is opaque, so the palette colour is compared with its alpha forced to
	// full.
	EXPECT_EQ(pixelAt(0, 0), Colors::getAppColor(3) | 0xFF000000u) << "the full frame's background";
	EXPECT_EQ(pixelAt(100, 100), Colors::getAppColor(11) | 0xFF000000u);

	decor->setName(u"Zone");
	// The name moves the top of the client area from 5 to 21, making 16 pixels of room for the
	// title, which spans rows 1 to 16. The rule follows in row 17.
	EXPECT_EQ(decor->getClientRect(), Rect(5, 21, 195, 145));
	EXPECT_EQ(decor->getTitleRect(), Rect(17, 1, 183, 17));
	EXPECT_EQ(pixelAt(100, 17), Colors::getAppColor(13) | 0xFF000000u) << "the rule under the title";

	// This decor has its name before it joins the window, and the empty window title is filled
	// from it when it is added.
	auto* named = new ZoneDecorLegacy(Rect(0, 0, 100, 100), u"Mixer", GTK::Color(uint32(0)));
	window->removeView(decor);
	// Removing the view leaves a reference with the test, which has to give it up itself.
	decor->release();
	window->addView(named);
	EXPECT_EQ(std::u16string(window->getTitle().text16()), u"Mixer");
	named->setName(u"Other");
	EXPECT_EQ(std::u16string(window->getTitle().text16()), u"Mixer") << "named once, when it has no title";
}

TEST_F(AppUISpacersZoneDecorTest, ACustomColourFillsOnlyInsideTheOutline)
{
	auto* decor = new ZoneDecorLegacy(Rect(0, 0, 120, 100), nullptr, GTK::Color(0xFF3060C0u));
	window->addView(decor);
	// A window colour of its own shows where the decor paints nothing.
	window->setBackgroundColor(GTK::Color(0xFFFF0000u));
	EXPECT_EQ(pixelAt(60, 50), 0xFF3060C0u);
	EXPECT_EQ(pixelAt(0, 0), 0xFFFF0000u) << "the corner outside the outline stays unpainted";

	auto* plain = new ZoneDecorLegacy(Rect(150, 0, 270, 100), nullptr, GTK::Color(uint32(0)));
	window->addView(plain);
	// Adding a decor sets the window background again, so the red must be restored after each
	// addView or the probe would compare against the wrong colour.
	window->setBackgroundColor(GTK::Color(0xFFFF0000u));
	EXPECT_EQ(pixelAt(150, 0), Colors::getAppColor(3) | 0xFF000000u) << "without a colour the whole frame is filled";
}

TEST_F(AppUISpacersZoneDecorTest, OnlyRightButtonPressesFallThrough)
{
	auto* decor = new ZoneDecorLegacy(Rect(0, 0, 100, 100), nullptr, GTK::Color(uint32(0)));
	window->addView(decor);
	UController& controller = UController::instance();
	// Only the exact value 4 falls through; 5 combines it with button 1 and is consumed.
	for(uint32 buttons : {1u, 2u, 4u, 5u})
	{
		// onMouseDown receives just a point, so the pressed buttons have to be set in the
		// controller beforehand.
		controller.setMouseDown(Geometry::Point{10, 10}, buttons);
		EXPECT_EQ(decor->onMouseDown(Point(10, 10)), buttons != 4) << buttons;
	}
	// The controller is a shared instance, so the press is cleared for whatever test runs next.
	controller.setMouseUp(0);
}

TEST(AppUISchemeColors, PaletteIndicesResolveThroughTheSchemesNamedColours)
{
	UScheme scheme;
	// Declared after the scheme and therefore destroyed before it, so the current scheme never
	// outlives its object.
	UScheme::ScopedCurrent current(&scheme);
	scheme.setNamedColor("sequencer.stop", GTK::Color(0xFF102030u));
	scheme.setNamedColor("sequencer.stepinput", GTK::Color(0x80405060u));
	EXPECT_EQ(getSequencerColor(0), 0xFF102030u);
	// The alpha of 0x80 survives the lookup; it is not forced to opaque.
	EXPECT_EQ(getSequencerColor(21), 0x80405060u);
	for(int32 index : {1, 22, -1})
		EXPECT_EQ(getSequencerColor(index), 0xFF000000u) << index << ": unnamed or outside the palette";

	// These are the lookup keys exactly as spelled, in palette order. A key changed on one side
	// only would no longer find its colour.
	const char* spectral[] = {"red",   "red-orange",  "orange", "yellow-orange", "yellow", "yellow-green",
	                          "green", "blue-green", "blue",   "blue-voilet",   "voilet", "red-voilet"};
	// The colours count from 1, so index 0 gives 0xFF000001 and no entry can be mistaken for the
	// opaque black that stands for an index outside the palette.
	for(int32 i = 0; i < 12; i++)
		scheme.setNamedColor((std::string("spectral.") + spectral[i]).c_str(), GTK::Color(0xFF000000u | uint32(i + 1)));
	for(int32 i = 0; i < 12; i++)
		EXPECT_EQ(getSpectralColor(i), 0xFF000000u | uint32(i + 1)) << spectral[i];
	EXPECT_EQ(getSpectralColor(12), 0xFF000000u);
}

} // namespace Quillmark::AppUI
