// Bitmap, multi-handle and ribbon sliders: tiled caps and middle tiles on a background whose
// columns carry their index, the split and segment halves at a position, the disabled dimming,
// the value-text handle size, ribbon frames with a multiplier, and the selected handle.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "graphics/UFilmStrip.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/controls/UBitmapSlider.h"
#include "gui/controls/UMultiHandleBitmapSlider.h"
#include "gui/controls/URibbonSlider.h"
#include "gui/controls/UVolumeSlider.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

namespace Quillmark::HeadlessTesting {

namespace BitmapSliderTesting {

// Column c is coloured 0xFF0000cc, row halves differ in green: top 0x00, bottom 0x80.
IPtr<UBitmap> columnBitmap(int32 width, int32 height)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(width, height, 1.0));
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap.get()));
	for(int32 x = 0; x < width; x++)
		for(int32 half = 0; half < 2; half++)
		{
			device->setBrush(GTK::Brush(GTK::Color(0xFF000000u | uint32(half ? 0x8000 : 0) | uint32(x))));
			device->fillRect(Rect(x, half * height / 2, x + 1, (half + 1) * height / 2));
		}
	return bitmap;
}

IPtr<UBitmap> filled(int32 width, int32 height, uint32 colour)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(width, height, 1.0));
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap.get()));
	device->setBrush(GTK::Brush(GTK::Color(colour)));
	device->fillRect(Rect(0, 0, width, height));
	return bitmap;
}

} // namespace BitmapSliderTesting

using namespace BitmapSliderTesting;

class BitmapSliderTest : public ControlWindowTest
{
protected:
	void openWith(UView* view) { openInWindow(view, 300, 100); }
	uint32 pixel(int32 x, int32 y) { return platform->pixelAt(x, y); }
};

TEST_F(BitmapSliderTest, TiledTracksKeepTheirCapsAndRepeatTheMiddle)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(100);
	auto* slider = new UBitmapSlider(Rect(0, 0, 250, 20), USlider::kHorizontal | UBitmapSlider::kTiled, value,
	                                 filled(10, 4, 0xFFFFFFFF), columnBitmap(100, 20), Point());
	openWith(slider);
	savePicture(platform, "tiled-slider.png");
	struct Probe
	{
		int32 x;
		uint32 column;
	};
	// Caps of 5 pixels, middle tiles of 90 pixels from x = 5 up to 245.
	for(const Probe& probe : {Probe{0, 0}, Probe{4, 4}, Probe{5, 5}, Probe{94, 94}, Probe{95, 5}, Probe{184, 94}, Probe{185, 5},
	                          Probe{230, 50}})
		EXPECT_EQ(pixel(probe.x, 2) & 0xFF, probe.column) << "x " << probe.x;

	// A middle of no width is no endless loop: no tiles.
	auto* narrow = new UBitmapSlider(Rect(0, 40, 250, 60), USlider::kHorizontal | UBitmapSlider::kTiled, value,
	                                 filled(20, 4, 0xFFFFFFFF), columnBitmap(20, 20), Point());
	controlWindow->addView(narrow);
	controller->flush();
}

TEST_F(BitmapSliderTest, SplitAndSegmentsLightTheTrackUpToThePosition)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	value->setValue(50);
	auto* split = new UBitmapSlider(Rect(0, 0, 100, 10), USlider::kHorizontal | UBitmapSlider::kSplit, value, nullptr,
	                                columnBitmap(100, 20), Point());
	auto* segments = new UBitmapSlider(Rect(0, 20, 100, 30), USlider::kHorizontal | UBitmapSlider::kSegments, value, nullptr,
	                                   columnBitmap(100, 20), Point());
	openWith(split);
	controlWindow->addView(segments);
	controller->flush();
	// Lit (the bitmap's bottom half) before the position, unlit after it.
	EXPECT_EQ(pixel(20, 5), 0xFF008014u);
	EXPECT_EQ(pixel(70, 5), 0xFF000046u);
	EXPECT_EQ(pixel(20, 25), 0xFF008014u);
	EXPECT_EQ(pixel(70, 25), 0xFF000046u);
}

TEST_F(BitmapSliderTest, ADisabledValueDimsEvenWithoutBackground)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	auto* slider = new UBitmapSlider(Rect(10, 10, 110, 30), USlider::kHorizontal | USlider::kNoBackground, value, nullptr, nullptr, Point());
	openWith(slider);
	const uint32 before = pixel(60, 20);
	value->setEnabled(false);
	Testing::deliverDeferred();
	slider->invalid();
	controller->flush();
	const uint32 after = pixel(60, 20);
	EXPECT_NE(before, after);
	// 40 % black over the background.
	EXPECT_NEAR(double(after & 0xFF), (before & 0xFF) * 0.6, 2.0);
}

TEST_F(BitmapSliderTest, TheValueTextSizesTheHandle)
{
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<UBitmapSlider> slider = owned(new UBitmapSlider(Rect(0, 0, 200, 20), USlider::kHorizontal | UBitmapSlider::kShowValue,
	                                                     value, filled(10, 10, 0xFF808080), nullptr, Point()));
	GTK::Font font(UScheme::getDefault()->getFont(6));
	String lowest, highest;
	value->toStringForValue(0, lowest);
	value->toStringForValue(100, highest);
	const int32 m = std::max(font.getStringWidth(lowest.text16()), font.getStringWidth(highest.text16()));
	EXPECT_EQ(slider->getHandleSize(), m + 12 + (m + 12) % 8);
	EXPECT_EQ((21 + 12 + (21 + 12) % 8), 34);
}

TEST_F(BitmapSliderTest, RibbonFramesAndTheSelectedHandle)
{
	IPtr<UFilmStrip> strip = owned(UFilmStrip::create(filled(10, 50, 0xFF000000), 5));
	ASSERT_NE(strip, nullptr);
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
	IPtr<URibbonSlider> ribbon = owned(new URibbonSlider(Rect(0, 0, 10, 10), USlider::kHorizontal, value, strip, 3, nullptr));
	value->setValue(50);
	EXPECT_NEAR(ribbon->framePosition(), 0.5, 1e-6);
	value->setValue(100);
	EXPECT_NEAR(ribbon->framePosition(), 0.0, 1e-6) << "a multiplied 1.0 shows frame 0";
	IPtr<URibbonSlider> plain = owned(new URibbonSlider(Rect(0, 0, 10, 10), USlider::kHorizontal, value, strip, 0, nullptr));
	EXPECT_NEAR(plain->framePosition(), 1.0, 1e-6);

	IPtr<UBitmap> handles[3] = {filled(4, 4, 0xFF000001), filled(4, 4, 0xFF000002), filled(4, 4, 0xFF000003)};
	IPtr<UMultiHandleBitmapSlider> multi =
	    owned(new UMultiHandleBitmapSlider(Rect(0, 0, 100, 10), USlider::kHorizontal, value, handles[0], nullptr, Point()));
	multi->addHandle(handles[1]);
	multi->addHandle(handles[2]);
	IPtr<Binding::Value> first = owned(new Binding::Value);
	IPtr<Binding::Value> second = owned(new Binding::Value);
	multi->addSelector(first);
	multi->addSelector(second);
	second->setValue(1);
	Testing::deliverDeferred();
	EXPECT_EQ(multi->getHandleBitmap(), handles[2].get());
	first->setValue(1);
	Testing::deliverDeferred();
	EXPECT_EQ(multi->getHandleBitmap(), handles[2].get()) << "index 3 names no handle";
	IPtr<UMultiHandleBitmapSlider> copy = owned(static_cast<UMultiHandleBitmapSlider*>(multi->clone()));
	multi.reset();
	second->setValue(0);
	Testing::deliverDeferred();
	EXPECT_EQ(copy->getHandleBitmap(), handles[1].get()) << "the copy hears its selectors";

	IPtr<UVolumeSlider> volume = owned(new UVolumeSlider(Rect(0, 0, 60, 10), nullptr));
	EXPECT_EQ(volume->getStyle(), 0x2A2);
}

} // namespace Quillmark::HeadlessTesting
