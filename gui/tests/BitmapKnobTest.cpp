// Knobs drawn from skin bitmaps: the film-strip knob sized from its strip and taking presses
// only on the opaque part of its current frame, the bitmap knob's background and handle, the
// turned handle, the radius an offset leaves, and copies that outlive their originals.

#include "BitmapViewTestSupport.h"
#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"
#include "ViewCreationSupport.h"

#include "graphics/UFilmStrip.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/FloatValue.h"
#include "gui/views/UAnimatedKnob.h"
#include "gui/views/UBitmapKnob.h"

#include <fstream>
#include <string>

namespace Quillmark::HeadlessTesting {

namespace BitmapKnobTesting {

constexpr uint32 kRed = 0xFFFF0000;
constexpr uint32 kBlue = 0xFF0000FF;
constexpr uint32 kBlack = 0xFF000000;

// A bitmap painted by rectangles of colour on a transparent ground.
IPtr<UBitmap> painted(int32 width, int32 height, const std::vector<std::pair<Rect, uint32>>& areas)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(width, height, 1.0));
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap.get()));
	for(const auto& [rect, colour] : areas)
	{
		device->setBrush(GTK::Brush(GTK::Color(colour)));
		device->fillRect(rect);
	}
	return bitmap;
}

// Four frames of 20 × 20: the right half of every frame is opaque; the left half only in
// frames 1 and 3.
IPtr<UFilmStrip> shapedStrip()
{
	IPtr<UBitmap> pixels = painted(20, 80, {{Rect(10, 0, 20, 80), kRed}, {Rect(0, 20, 10, 40), kRed}, {Rect(0, 60, 10, 80), kRed}});
	return owned(UFilmStrip::create(pixels, 4));
}

bool isRedish(uint32 pixel)
{
	return (pixel >> 24) > 0x80 && ((pixel >> 16) & 0xFF) > 0x80 && ((pixel >> 8) & 0xFF) < 0x60;
}

} // namespace BitmapKnobTesting

using namespace BitmapKnobTesting;

class BitmapKnobTest : public ControlWindowTest
{
protected:
	// The window's pixel once everything pending is drawn.
	uint32 pixel(int32 x, int32 y)
	{
		Testing::deliverDeferred();
		controller->flush();
		return platformOf(*controlWindow)->pixelAt(x, y);
	}
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0, 1));
};

TEST_F(BitmapKnobTest, AFilmStripElementWithoutRectangleTakesTheFrameSize)
{
	PictureTesting::TemporaryFolder folder;
	PictureTesting::writeFile(folder.path() + "/strip.png", PictureTesting::makePng(24, 96, 0xFF336699u));
	PictureTesting::writeFile(folder.path() + "/back.png", PictureTesting::makePng(40, 40, 0xFF000000u));
	{
		std::ofstream skin(folder.path() + "/skin.xml");
		skin << "<skin><resources><filmstrip name='strip' file='strip.png' frames='4'/>"
		        "<bitmap name='back' file='back.png'/></resources>"
		        "<templates><template name='t' size='0,0,200,100'>"
		        "<knob name='v' bitmap='strip' style='shaped' title='Strip'/>"
		        "<knob name='v' background='back' offset='3,4' size='50,0,90,40' style='rotate-handle'/>"
		        "<knob name='v' size='100,0,140,40'/>"
		        "</template></templates></skin>";
	}
	UIWizard wizard;
	ASSERT_TRUE(wizard.loadSkin(folder.path() + "/skin.xml"));
	IPtr<ViewCreationTesting::RecordingController> skinController = owned(new ViewCreationTesting::RecordingController);
	skinController->addValue("v");
	IPtr<UView> root = owned(wizard.createView("t", skinController, nullptr));
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 3);

	auto* strip = castTo<UAnimatedKnob>(root->getChild(0));
	ASSERT_NE(strip, nullptr);
	EXPECT_EQ(strip->getFrameRect(), Rect(0, 0, 24, 24));
	EXPECT_EQ(strip->getFrameAspect(), 1.0f);
	EXPECT_EQ(strip->getStyle(), UKnob::kShaped);
	EXPECT_EQ(std::u16string(strip->getName().text16()), u"Strip");

	auto* bitmapKnob = castTo<UBitmapKnob>(root->getChild(1));
	ASSERT_NE(bitmapKnob, nullptr);
	EXPECT_EQ(bitmapKnob->getOffset(), Point(3, 4));
	EXPECT_EQ(bitmapKnob->getHandleBitmap(), nullptr);
	EXPECT_EQ(bitmapKnob->getBackgroundBitmap()->getWidth(), 40);

	UView* plain = root->getChild(2);
	EXPECT_EQ(castTo<UBitmapKnob>(plain), nullptr);
	EXPECT_NE(castTo<UKnob>(plain), nullptr);
}

TEST_F(BitmapKnobTest, AShapedKnobTakesPressesOnlyOnTheOpaquePartOfItsFrame)
{
	IPtr<UFilmStrip> strip = shapedStrip();
	ASSERT_NE(strip, nullptr);
	auto* knob = openInWindow(new UAnimatedKnob(Rect(10, 10, 30, 30), UKnob::kShaped, value, strip), 60, 60);
	EXPECT_FLOAT_EQ(knob->getFrameAspect(), 1.0f);

	const struct
	{
		float position;
		Point where;
		int32 alpha;
	} cases[] = {
	    {0, Point(15, 5), 255},
	    {0, Point(3, 5), 0},
	    // Frame 3 (position 1) is opaque on the left as well.
	    {1, Point(3, 5), 255},
	    // Frame 1's pixel lies below frame 0: outside the frame counts as transparent.
	    {0, Point(3, 25), 0},
	    {0, Point(-1, 5), 0},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(std::to_string(entry.where.x) + "," + std::to_string(entry.where.y));
		value->setNormalized(entry.position);
		EXPECT_EQ(knob->frameAlphaAt(entry.where), entry.alpha);
	}

	// A press on the transparent corner starts no drag and leaves the value alone.
	value->setNormalized(0);
	press(10 + 3, 10 + 5);
	EXPECT_FALSE(knob->isDragging());
	mouse(Record::kUp, 13, 15, 1);
	press(10 + 15, 10 + 5);
	EXPECT_TRUE(knob->isDragging());
	mouse(Record::kUp, 25, 15, 1);
	EXPECT_FALSE(knob->isDragging());
}

TEST_F(BitmapKnobTest, AFilmStripKnobDrawsTheFrameOfItsValue)
{
	IPtr<UBitmap> pixels = BitmapViewTesting::bands(20, 40, {kRed, kBlue});
	IPtr<UFilmStrip> strip = owned(UFilmStrip::create(pixels, 2));
	openInWindow(new UAnimatedKnob(Rect(0, 0, 20, 20), 0, value, strip), 20, 20);
	EXPECT_EQ(pixel(10, 10), kRed);
	value->setNormalized(1);
	Testing::deliverDeferred();
	EXPECT_EQ(pixel(10, 10), kBlue);
}

TEST_F(BitmapKnobTest, WithoutHandleTheBackgroundAndTheGreyLineAreDrawn)
{
	IPtr<UBitmap> back = BitmapViewTesting::solid(60, 60, kBlue);
	value->setNormalized(0.5f);
	openInWindow(new UBitmapKnob(Rect(0, 0, 60, 60), 0, value, nullptr, back, Point(0, 0)), 60, 60);
	pixel(0, 0);
	savePicture(platformOf(*controlWindow), "bitmap-knob-line.png");
	EXPECT_EQ(pixel(10, 50), kBlue);
	// At 0.5 the line runs from the centre straight up, in grey.
	const uint32 line = pixel(30, 15);
	EXPECT_NE(line, kBlue);
	EXPECT_NEAR(int32((line >> 16) & 0xFF), int32(line & 0xFF), 8) << std::hex << line;
}

TEST_F(BitmapKnobTest, TheRotatedHandleTurnsWithTheValue)
{
	const struct
	{
		float position;
		float degrees;
	} angles[] = {{0, 135}, {0.5f, 0}, {1, 225}, {0.25f, 67.5f}};
	for(const auto& entry : angles)
		EXPECT_NEAR(UBitmapKnob::rotationOf(entry.position), entry.degrees, 1e-3) << entry.position;

	// A bar pointing up from the centre of a handle as large as the background.
	IPtr<UBitmap> handle = painted(40, 40, {{Rect(18, 2, 22, 18), kRed}});
	IPtr<UBitmap> back = BitmapViewTesting::solid(40, 40, kBlack);
	auto* knob = openInWindow(new UBitmapKnob(Rect(0, 0, 40, 40), UKnob::kRotateHandle, value, handle, back, Point(0, 0)), 40, 40);
	EXPECT_TRUE(knob->hasRotatedHandle()) << "made at once";
	const struct
	{
		float position;
		Point tip;
		const char* picture;
	} turns[] = {
	    // The filter turns clockwise: at 0, 135° put the bar to the lower right; at 1, 225° to
	    // the lower left.
	    {0.5f, Point(20, 6), "rotated-handle-half.png"},
	    {0, Point(29, 29), "rotated-handle-0.png"},
	    {1, Point(11, 29), "rotated-handle-1.png"},
	};
	for(const auto& entry : turns)
	{
		SCOPED_TRACE(entry.picture);
		value->setNormalized(entry.position);
		Testing::deliverDeferred();
		EXPECT_FALSE(knob->hasRotatedHandle()) << "a change turns it again";
		pixel(0, 0);
	savePicture(platformOf(*controlWindow), entry.picture);
		EXPECT_TRUE(isRedish(pixel(entry.tip.x, entry.tip.y)))
		    << std::hex << pixel(entry.tip.x, entry.tip.y);
		EXPECT_FALSE(isRedish(pixel(20, 6)) && entry.position != 0.5f);
	}
}

TEST_F(BitmapKnobTest, AnOffsetShrinksTheRadiusAndTheHandleStaysInside)
{
	IPtr<UBitmap> handle = BitmapViewTesting::solid(10, 10, kRed);
	IPtr<UBitmap> back = BitmapViewTesting::solid(100, 100, kBlue);
	IPtr<UBitmapKnob> centred = owned(new UBitmapKnob(Rect(0, 0, 100, 100), 0, value, handle, back, Point(0, 0)));
	EXPECT_EQ(centred->getRadius(), 50);
	EXPECT_EQ(centred->getHandleInset(), 5);

	value->setNormalized(0.5f);
	auto* knob = openInWindow(new UBitmapKnob(Rect(0, 0, 100, 100), 0, value, handle, back, Point(5, 5)), 100, 100);
	EXPECT_EQ(knob->getRadius(), 45);
	pixel(0, 0);
	savePicture(platformOf(*controlWindow), "bitmap-knob-offset.png");
	// The handle's top-left sits on the circle's top: (45, 0) to (55, 10).
	EXPECT_EQ(pixel(50, 5), kRed);
	EXPECT_EQ(pixel(50, 12), kBlue);
	// At 1 the top-left is at the right end of the lower gap, the handle still inside.
	value->setNormalized(1);
	Testing::deliverDeferred();
	const Point at = UKnob::handlePointOf(1, false, 45);
	EXPECT_LE(at.x + 10, 100);
	EXPECT_LE(at.y + 10, 100);
	EXPECT_EQ(pixel(at.x + 5, at.y + 5), kRed);
}

TEST_F(BitmapKnobTest, AKnobWithoutExtentCentresItsHandle)
{
	IPtr<UBitmap> handle = BitmapViewTesting::solid(10, 10, kRed);
	IPtr<UBitmapKnob> knob = owned(new UBitmapKnob(Rect(0, 0, 0, 0), 0, value, handle, nullptr, Point(0, 0)));
	EXPECT_EQ(knob->getRadius(), 0);
	IPtr<UBitmap> target = owned(UBitmap::create(20, 20, 1.0));
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(target.get()));
		knob->drawHandle(*device, knob->getHandlePoint());
	}
	EXPECT_EQ(ViewTesting::pixelOf(*target, 2, 2), kRed) << "centred on the empty client area";
	EXPECT_EQ(ViewTesting::pixelOf(*target, 8, 8), 0u);
}

TEST_F(BitmapKnobTest, ACopyOutlivesItsOriginal)
{
	IPtr<UBitmap> handle = painted(40, 40, {{Rect(18, 2, 22, 18), kRed}});
	IPtr<UBitmap> back = BitmapViewTesting::solid(40, 40, kBlack);
	IPtr<UBitmap> pixels = BitmapViewTesting::bands(20, 40, {kRed, kBlue});
	IPtr<UFilmStrip> strip = owned(UFilmStrip::create(pixels, 2));
	IPtr<UBitmapKnob> original = owned(new UBitmapKnob(Rect(0, 0, 40, 40), UKnob::kRotateHandle, value, handle, back, Point(0, 0)));
	IPtr<UAnimatedKnob> stripOriginal = owned(new UAnimatedKnob(Rect(0, 0, 20, 20), 0, value, strip));
	ASSERT_TRUE(original->hasRotatedHandle());
	IPtr<UBitmapKnob> copy = owned(static_cast<UBitmapKnob*>(original->clone()));
	IPtr<UAnimatedKnob> stripCopy = owned(static_cast<UAnimatedKnob*>(stripOriginal->clone()));
	EXPECT_FALSE(copy->hasRotatedHandle()) << "the copy makes its own";
	original.reset();
	stripOriginal.reset();

	auto* shown = openInWindow(copy.get(), 40, 40);
	copy->addRef();
	pixel(0, 0);
	EXPECT_TRUE(shown->hasRotatedHandle());
	EXPECT_EQ(stripCopy->getFilmStrip()->getSource(), strip.get());
}

} // namespace Quillmark::HeadlessTesting
