// Image views drawn into a window's offscreen and checked at chosen pixels, and the bound value
// that selects their bitmap.

#include "ValueTestSupport.h"
#include "ViewTestSupport.h"

#include "base/values/IntValue.h"
#include "graphics/UFilmStrip.h"
#include "gui/UAnimator.h"
#include "gui/views/DeviceView.h"
#include "gui/views/UAnimatedImage.h"
#include "gui/views/UImage.h"
#include "gui/views/UImageViewer.h"

namespace Quillmark {

namespace {

constexpr uint32 kImageWhite = 0xFFFFFFFFu, kImageGreen = 0xFF00FF00u, kImageRed = 0xFFFF0000u,
                 kImageBlue = 0xFF0000FFu;

// A 6 × 6 bitmap: a green border two points wide around a red centre.
IPtr<UBitmap> makeFramedBitmap()
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(6, 6, 1.0));
	if(!bitmap)
		return {};
	// Adopting takes over the reference that new created, so the device goes away by itself when
	// the function returns.
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(bitmap));
	device->setBrush(GTK::Brush(GTK::Color(kImageGreen)));
	device->fillRect(Rect(0, 0, 6, 6));
	device->setBrush(GTK::Brush(GTK::Color(kImageRed)));
	// The corners are left, top, right and bottom, so red covers columns and rows 2 and 3. It has
	// to follow the green fill, which would otherwise paint over it.
	device->fillRect(Rect(2, 2, 4, 4));
	return bitmap;
}

IPtr<UBitmap> makeSolidBitmap(uint32 color)
{
	IPtr<UBitmap> bitmap = owned(UBitmap::create(4, 4, 1.0));
	// A failed creation passes through as null instead of being coloured.
	if(bitmap)
		bitmap->colorize(GTK::Color(color), 0);
	return bitmap;
}

class ImageViewTest : public ViewTesting::ViewTest
{
protected:
	// Removing a view hands the window's reference back.
	void removeFromWindow(UView* view)
	{
		// The callers still hold their own pointer to the view, so this release does not destroy
		// it under them.
		if(window->removeView(view))
			view->release();
	}
};

} // namespace

TEST_F(ImageViewTest, StylesDrawAtChosenPixels)
{
	IPtr<UBitmap> framed = makeFramedBitmap();
	ASSERT_TRUE(framed);
	// White occurs nowhere in the framed bitmap, so a white probe proves that the image left that
	// pixel alone.
	window->setBackgroundBrush(GTK::Brush(GTK::Color(kImageWhite)));
	struct Probe
	{
		int32 x, y;
		uint32 colour;
	};
	// The view covers (10, 10) to (40, 30): 30 × 20.
	const struct
	{
		const char8* what;
		int32 style;
		// Probes are in window coordinates. Repeated: (25, 19) is 15 and 9 from the view's corner,
		// 3 and 3 modulo 6, hence red. Nine parts: the borders stay two wide, so x = 13 is already
		// red and x = 39 is green. Keep aspect: the square grows to 20 × 20 and is centred,
		// covering x from 15 to 35, so 12 and 38 stay white.
		std::vector<Probe> probes;
	} cases[] = {
	    {"natural size", 0, {{10, 10, kImageGreen}, {13, 13, kImageRed}, {17, 12, kImageWhite}, {13, 17, kImageWhite}}},
	    {"scaled", UImage::kScale, {{10, 10, kImageGreen}, {25, 20, kImageRed}, {39, 29, kImageGreen}}},
	    {"repeated", UImage::kHRepeat | UImage::kVRepeat,
	     {{16, 10, kImageGreen}, {19, 13, kImageRed}, {25, 19, kImageRed}, {37, 25, kImageRed}}},
	    {"nine parts", UImage::kTiledMargin,
	     {{10, 10, kImageGreen}, {25, 20, kImageRed}, {13, 20, kImageRed}, {39, 20, kImageGreen}, {25, 29, kImageGreen}}},
	    {"keep aspect", UImage::kKeepAspect,
	     {{12, 20, kImageWhite}, {16, 11, kImageGreen}, {25, 20, kImageRed}, {38, 20, kImageWhite}}},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.what);
		// The margins of 2 match the width of the green border, which is what keeps the nine-part
		// corners and edges green.
		IPtr<UView> view = owned(UImage::createImageView(Rect(10, 10, 40, 30), framed, entry.style, Rect(2, 2, 2, 2)));
		ASSERT_TRUE(view->isTypeOf("UImage"));
		window->addView(view);
		GTK::Bitmap bitmap(300, 200, 0, 1.0);
		ViewTesting::renderWindow(*window, bitmap);
		for(const Probe& probe : entry.probes)
			EXPECT_EQ(ViewTesting::pixelOf(bitmap, probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
		// Without this the next style would be drawn over the previous image, and its white probes
		// would fail.
		removeFromWindow(view);
	}
}

TEST_F(ImageViewTest, TheSelectorValuePicksTheBitmap)
{
	IPtr<UBitmap> red = makeSolidBitmap(kImageRed), green = makeSolidBitmap(kImageGreen), blue = makeSolidBitmap(kImageBlue);
	IPtr<UImage> image = owned(new UImage(Rect(0, 0, 4, 4), nullptr));
	EXPECT_EQ(image->getBitmap(), nullptr);
	// A null bitmap is ignored and takes up no index, so red becomes index 0 below.
	image->addBitmap(nullptr);
	EXPECT_EQ(image->getBitmapCount(), 0);
	image->addBitmap(red);
	image->addBitmap(green);
	image->addBitmap(blue);
	EXPECT_EQ(image->getBitmap(), red.get()) << "the first bitmap is shown";

	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 5));
	value->setValue(1);
	// Binding reads the value at once: green is index 1 and shows without any deferred delivery.
	image->setSelectorValue(value);
	EXPECT_EQ(image->getBitmap(), green.get());
	value->setValue(2);
	// Later changes reach the image through deferred notices, so they have to be delivered before
	// the bitmap is compared.
	Testing::deliverDeferred();
	EXPECT_EQ(image->getBitmap(), blue.get());
	// The bitmaps have indices 0 to 2, so 5 selects none of them and blue stays.
	value->setValue(5);
	Testing::deliverDeferred();
	EXPECT_EQ(image->getBitmap(), blue.get()) << "an index past the bitmaps changes nothing";

	image->setSelectorValue(nullptr);
	// Index 0 would bring back red if the image were still listening.
	value->setValue(0);
	Testing::deliverDeferred();
	EXPECT_EQ(image->getBitmap(), blue.get()) << "an unbound value selects nothing";
	image->clearBitmaps();
	EXPECT_EQ(image->getBitmap(), nullptr);
	EXPECT_EQ(image->getBitmapCount(), 0);
	// After clearing, the first bitmap added is shown again, whatever index was selected before.
	image->addBitmap(green);
	EXPECT_EQ(image->getBitmap(), green.get());
}

TEST_F(ImageViewTest, ViewersShowTheirPictureByTheirOptions)
{
	IPtr<UBitmap> framed = makeFramedBitmap();
	window->setBackgroundBrush(GTK::Brush(GTK::Color(kImageWhite)));
	struct Probe
	{
		int32 x, y;
		uint32 colour;
	};
	// The viewer covers (10, 10) to (40, 30).
	const struct
	{
		uint32 options;
		// Centred, the 6 × 6 picture starts (30 - 6) / 2 = 12 and (20 - 6) / 2 = 7 in, at (22,
		// 17). Fitting alone does not enlarge, so its probes equal those of no options. With
		// enlarging it becomes 20 × 20 at the left edge, ending at x = 30, and the four options
		// together centre that square from 15 to 35.
		std::vector<Probe> probes;
	} cases[] = {
	    {0, {{10, 10, kImageGreen}, {13, 13, kImageRed}, {17, 12, kImageWhite}}},
	    {UImageViewer::kCenter, {{22, 17, kImageGreen}, {25, 20, kImageRed}, {21, 20, kImageWhite}}},
	    {UImageViewer::kFit, {{10, 10, kImageGreen}, {13, 13, kImageRed}, {17, 12, kImageWhite}}},
	    {0xF, {{12, 20, kImageWhite}, {16, 11, kImageGreen}, {25, 20, kImageRed}, {38, 20, kImageWhite}}},
	    {UImageViewer::kFit | UImageViewer::kEnlarge, {{11, 11, kImageGreen}, {20, 20, kImageRed}, {35, 20, kImageWhite}}},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.options);
		IPtr<UImageViewer> viewer = owned(new UImageViewer(Rect(10, 10, 40, 30)));
		// The upper four bits are added on purpose: the getter must give back just the lower four.
		viewer->setOptions(entry.options | 0xF0);
		EXPECT_EQ(viewer->getOptions(), entry.options);
		viewer->setBitmap(framed);
		window->addView(IPtr<UView>(viewer.get()));
		GTK::Bitmap bitmap(300, 200, 0, 1.0);
		ViewTesting::renderWindow(*window, bitmap);
		for(const Probe& probe : entry.probes)
			EXPECT_EQ(ViewTesting::pixelOf(bitmap, probe.x, probe.y), probe.colour) << probe.x << "," << probe.y;
		removeFromWindow(viewer.get());
	}
}

TEST_F(ImageViewTest, AnimatedImagesRunThroughTheirFrames)
{
	const uint32 colours[4] = {kImageRed, kImageGreen, kImageBlue, kImageWhite};
	IPtr<UBitmap> pixels = owned(UBitmap::create(4, 16, 1.0));
	{
		auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(pixels));
		for(int32 i = 0; i < 4; i++)
		{
			device->setBrush(GTK::Brush(GTK::Color(colours[i])));
			// The frames are stacked downwards, frame i in rows i * 4 to i * 4 + 3, so frame 1 is
			// the green one.
			device->fillRect(Rect(0, i * 4, 4, i * 4 + 4));
		}
	}
	IPtr<UFilmStrip> strip = owned(UFilmStrip::create(pixels, 4));
	uint64 now = 1000;
	// The animator reads the local variable through this lambda, so time moves just when the test
	// moves it.
	UAnimator::setClock([&] { return now; });
	auto tick = [&] {
		// The time goes forward before the animator runs, by exactly one interval, so that a tick
		// means one frame.
		now += UAnimatedImage::kFrameInterval;
		UAnimator::instance()->tick();
	};

	IPtr<UView> view = owned(UImage::createImageView(Rect(0, 0, 4, 4), strip, UImage::kAnimate, Rect()));
	// The animate style makes the factory choose the animated class, which the cast below depends
	// on.
	ASSERT_TRUE(view->isTypeOf("UAnimatedImage"));
	auto* image = static_cast<UAnimatedImage*>(view.get());
	ASSERT_NE(image->getAnimation(), nullptr);
	EXPECT_FALSE(image->getAnimation()->isRunning());
	window->addView(view);
	EXPECT_TRUE(image->getAnimation()->isRunning()) << "attaching starts it";
	std::vector<int32> frames;
	for(int32 i = 0; i < 5; i++)
	{
		tick();
		frames.push_back(image->getFrame());
	}
	// The run starts at frame 0 and wraps after the fourth frame.
	EXPECT_EQ(frames, (std::vector<int32>{1, 2, 3, 0, 1}));
	GTK::Bitmap rendered(300, 200, 0, 1.0);
	ViewTesting::renderWindow(*window, rendered);
	EXPECT_EQ(ViewTesting::pixelOf(rendered, 2, 2), kImageGreen) << "the current frame is drawn";

	// Backward from frame 1, two ticks go to 0 and then wrap to 3.
	image->getAnimation()->setModeBits(UAnimatedImage::kBackward);
	tick();
	tick();
	EXPECT_EQ(image->getFrame(), 3);
	removeFromWindow(view);
	EXPECT_FALSE(image->getAnimation()->isRunning());

	// Driven by a value: on runs, off ends the pass (or stops at once when interrupting).
	IPtr<UView> driven = owned(UImage::createImageView(Rect(0, 0, 4, 4), strip, UImage::kAnimate, Rect()));
	auto* drivenImage = static_cast<UAnimatedImage*>(driven.get());
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1));
	drivenImage->setValue(value);
	// Set before the view is added, because attaching would otherwise start the animation
	// regardless of the value.
	drivenImage->setStartOnAttach(false);
	window->addView(driven);
	EXPECT_FALSE(drivenImage->getAnimation()->isRunning());
	value->setValue(1);
	Testing::deliverDeferred();
	EXPECT_TRUE(drivenImage->getAnimation()->isRunning());
	tick();
	value->setValue(0);
	Testing::deliverDeferred();
	// One tick has led to frame 1, so two more reach the last frame. The remaining ticks show that
	// it stays there.
	for(int32 i = 0; i < 4; i++)
		tick();
	EXPECT_FALSE(drivenImage->getAnimation()->isRunning());
	EXPECT_EQ(drivenImage->getFrame(), 3) << "the pass ends at the last frame";
	drivenImage->getAnimation()->setModeBits(UAnimatedImage::kInterrupt);
	value->setValue(1);
	Testing::deliverDeferred();
	// No tick lies between on and off, so the stop checked below cannot come from a finished pass.
	value->setValue(0);
	Testing::deliverDeferred();
	EXPECT_FALSE(drivenImage->getAnimation()->isRunning());
	removeFromWindow(driven);
	// The clock lambda refers to a local of this test and must be gone before that local is.
	UAnimator::setClock(nullptr);
}

TEST_F(ImageViewTest, DevicesNameTheViewTheyDrawFor)
{
	ViewTesting::PaintView* view = add(window, Rect(0, 0, 10, 10));
	{
		GTK::PortDevice port(view);
		EXPECT_EQ(getDeviceView(&port), view);
	}
	IPtr<UBitmap> canvas = owned(UBitmap::create(4, 4, 1.0));
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(canvas));
	// An offscreen draws into a bitmap and has no view to name; a null device is accepted and
	// gives the same answer.
	EXPECT_EQ(getDeviceView(offscreen.get()), nullptr);
	EXPECT_EQ(getDeviceView(nullptr), nullptr);
}

} // namespace Quillmark
