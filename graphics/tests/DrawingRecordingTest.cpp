// The graphics library's recording: devices that record, pictures with the bounds of what they
// drew and erased, and the player that paints them into a device, directly or through the
// devices in front of it.

#include "graphics/painters/DrawDeviceOffsetLayer.h"
#include "graphics/tests/GraphicsTestSupport.h"
#include "platform/flatcanvas/IRecording.h"

#include <gtest/gtest.h>

namespace Quillmark::GTK {
namespace {

using Testing::pixelAt;
using Testing::platformBitmap;

// Gives each test a fresh recording interface and player from the loaded library. The assertions
// in SetUp end a test early when either is missing, so the test bodies use both without checking.
class DrawingRecordingTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		recording = queryInterfaceOf<Graphics::IDrawingRecording>(Testing::loadedFactory());
		ASSERT_TRUE(recording);
		player = owned(recording->createPlayer());
		ASSERT_TRUE(player);
	}

	Graphics::RectF boundsOf(Graphics::IPicture* picture)
	{
		// Starts at -1 so that a call which reports success without writing the bounds cannot pass
		// for an empty picture.
		Graphics::RectF bounds{-1, -1, -1, -1};
		EXPECT_EQ(picture->getBounds(bounds), ResultOk);
		return bounds;
	}

	IPtr<Graphics::IDrawingRecording> recording;
	IPtr<Graphics::IPicturePlayer> player;
};

TEST_F(DrawingRecordingTest, APictureHasTheBoundsOfWhatWasDrawnAndErased)
{
	IPtr<Graphics::IDrawDevice> device = owned(recording->createRecordingDevice(100, 80));
	ASSERT_TRUE(device);
	IPtr<Graphics::IPicture> empty = owned(recording->endRecording(device));
	ASSERT_TRUE(empty);
	Graphics::RectF none = boundsOf(empty);
	EXPECT_EQ(none.width, 0);
	EXPECT_EQ(none.height, 0);
	EXPECT_EQ(recording->endRecording(device), nullptr) << "a recording ends once";

	device = owned(recording->createRecordingDevice(100, 80));
	device->setFillColor(0xFFFF0000);
	// The bounds are in the device's space, after this shift by 10, 5. The filled area covers x 10
	// to 30 and y 5 to 15, the erased one x 60 to 65 and y 55 to 60; together they span 55 by 55.
	device->concatTransform({1, 0, 0, 1, 10, 5});
	device->drawRect({0, 0, 20, 10}, Graphics::kDrawFill);
	device->clearRect({50, 50, 5, 5});
	IPtr<Graphics::IPicture> picture = owned(recording->endRecording(device));
	Graphics::RectF bounds = boundsOf(picture);
	EXPECT_EQ(bounds.x, 10);
	EXPECT_EQ(bounds.y, 5);
	EXPECT_EQ(bounds.width, 55) << "the erased area counts";
	EXPECT_EQ(bounds.height, 55);
	// Drawing on an ended device goes nowhere.
	EXPECT_EQ(device->drawRect({0, 0, 100, 80}, Graphics::kDrawFill), ResultOk);

	EXPECT_EQ(recording->createDrawCommandRecorder(), nullptr);
	EXPECT_EQ(recording->createRecordingDevice(-1, 10), nullptr);
	EXPECT_EQ(recording->createRecordingDevice(10, std::numeric_limits<double>::infinity()), nullptr);
	IPtr<Graphics::IPlatformBitmap> bitmap = platformBitmap(4, 4);
	IPtr<Graphics::IDrawDevice> plain = createDrawDevice(bitmap);
	// A device that was not created for recording gives no picture, just like null.
	EXPECT_EQ(recording->endRecording(plain), nullptr);
	EXPECT_EQ(recording->endRecording(nullptr), nullptr);
}

TEST_F(DrawingRecordingTest, PlayingPaintsOverTheTargetAndErasesWhatThePictureErased)
{
	IPtr<Graphics::IPlatformBitmap> bitmap = platformBitmap(40, 40);
	IPtr<Graphics::IDrawDevice> target = createDrawDevice(bitmap);
	target->setFillColor(0xFF0000FF);
	target->drawRect({0, 0, 40, 40}, Graphics::kDrawFill);

	// Drawn, then partly erased in the same picture, and erased where the target had pixels.
	IPtr<Graphics::IDrawDevice> device = owned(recording->createRecordingDevice(40, 40));
	device->setFillColor(0xFFFF0000);
	device->drawRect({0, 0, 20, 20}, Graphics::kDrawFill);
	// The clip limits erasing too: of the 40 by 40 clear, the strip with x from 0 to 10 remains.
	// It removes the left half of the red square and, when played, the blue below it.
	device->setClipRect({0, 0, 10, 40});
	device->clearRect({0, 0, 40, 40});
	IPtr<Graphics::IPicture> picture = owned(recording->endRecording(device));

	// The last argument limits how many elements are played: 0 succeeds without painting, -1 plays
	// them all, and the partial count 2 is refused.
	EXPECT_EQ(player->play(picture, target, 0), ResultOk);
	EXPECT_EQ(pixelAt(bitmap, 5, 5), 0xFF0000FFu) << "no elements played";
	EXPECT_EQ(player->play(picture, target, 2), ResultNotImplemented);
	EXPECT_EQ(player->play(nullptr, target, -1), ResultInvalidArgument);
	EXPECT_EQ(player->play(picture, nullptr, -1), ResultInvalidArgument);
	ASSERT_EQ(player->play(picture, target, -1), ResultOk);
	EXPECT_EQ(pixelAt(bitmap, 5, 5), 0u) << "erased inside the clip, drawing and target alike";
	EXPECT_EQ(pixelAt(bitmap, 5, 30), 0u);
	EXPECT_EQ(pixelAt(bitmap, 15, 15), 0xFFFF0000u);
	EXPECT_EQ(pixelAt(bitmap, 30, 30), 0xFF0000FFu) << "untouched outside the picture";

	// Through a device in front, moved by its offset; a picture is not bound to one play.
	IPtr<Graphics::IPlatformBitmap> moved = platformBitmap(40, 40);
	IPtr<Graphics::IDrawDevice> movedTarget = createDrawDevice(moved);
	auto* layer = new Graphics::DrawDeviceOffsetLayer(movedTarget);
	// The shift set on the layer moves the whole picture, so the red at 15, 15 lands at 35, 15.
	// The bitmap's own 15, 15 lies left of the picture and keeps its initial 0.
	layer->concatTransform({1, 0, 0, 1, 20, 0});
	EXPECT_EQ(player->play(picture, layer, -1), ResultOk);
	EXPECT_EQ(pixelAt(moved, 35, 15), 0xFFFF0000u);
	EXPECT_EQ(pixelAt(moved, 15, 15), 0u);
	// The layer was created with new and is held by a plain pointer, so its first reference has to
	// be given back by hand.
	layer->release();
}

} // namespace
} // namespace Quillmark::GTK
