// The scroll bar drawn from a skin collection: its thickness from the track bitmap, the track
// with its end caps, the buttons' pressed looks and the thumb's pieces, read at pixels.

#include "BitmapViewTestSupport.h"
#include "ControlWindowTestSupport.h"

#include "gui/view/UScrollValue.h"
#include "gui/views/UBitmapScrollBar.h"
#include "graphics/UFilmStrip.h"
#include "graphics/gtk/PhysicalDevice.h"
#include "graphics/gtk/ViewDrawPort.h"

namespace Quillmark::HeadlessTesting {

namespace BitmapScrollBarTesting {

using BitmapViewTesting::indexColour;

// A button bitmap as the skin's classes hand it over: it answers the size of one look, the
// pressed look lying below it.
class OneLookBitmap : public UBitmap
{
public:
	explicit OneLookBitmap(const UBitmap& both) : UBitmap(both) {}
	int32 getHeight() const override { return UBitmap::getHeight() / 2; }
};

// Sizes of the 16 parts: vertical parts 15 wide, horizontal ones 12 high; caps 3 long.
std::vector<Point> partSizes()
{
	return {{15, 32}, {15, 32}, {15, 4}, {15, 4}, {15, 5}, {15, 5},   // vertical
	        {32, 16}, {32, 16}, {4, 12}, {4, 12}, {5, 12}, {5, 12},   // horizontal
	        {15, 3},  {15, 3},  {3, 12}, {3, 12}};                     // caps
}

// A device without a draw device that writes down where each bitmap is asked to go.
class PieceCounter : public GTK::PhysicalDevice
{
public:
	void drawBitmap(const GTK::Bitmap* bitmap, const Rect&, const Rect& destination, int32) override
	{
		pieces.push_back({bitmap, destination});
	}
	std::vector<std::pair<const GTK::Bitmap*, Rect>> pieces;
};

IPtr<UScrollValue> scrollValue(int32 maximum, int32 visible, double position)
{
	IPtr<UScrollValue> value = owned(new UScrollValue);
	value->setMax(maximum);
	value->setPageSize(visible);
	value->setPosition(position);
	return value;
}

} // namespace BitmapScrollBarTesting

using namespace BitmapScrollBarTesting;

class BitmapScrollBarTest : public ControlWindowTest
{
};

TEST_F(BitmapScrollBarTest, TheTrackBitmapSetsTheThicknessAndTheButtonBitmapTheButtons)
{
	IPtr<UBitmapCollection> parts = BitmapViewTesting::collection(partSizes());
	IPtr<UBitmapScrollBar> horizontal = owned(new UBitmapScrollBar(Rect(0, 0, 100, 40), nullptr, 0, parts));
	EXPECT_EQ(horizontal->getClientRect(), Rect(0, 0, 100, 12));
	EXPECT_DOUBLE_EQ(horizontal->getButtonLength(), 16);
	IPtr<UBitmapScrollBar> vertical =
	    owned(new UBitmapScrollBar(Rect(0, 0, 40, 200), nullptr, UCustomScrollBar::kScrollBarVertical, parts));
	EXPECT_EQ(vertical->getClientRect(), Rect(0, 0, 15, 200));
	EXPECT_DOUBLE_EQ(vertical->getButtonLength(), 32);
	IPtr<UBitmapScrollBar> noButtons = owned(new UBitmapScrollBar(
	    Rect(0, 0, 40, 200), nullptr, UCustomScrollBar::kScrollBarVertical | UCustomScrollBar::kScrollBarNoButtons, parts));
	EXPECT_DOUBLE_EQ(noButtons->getButtonLength(), 0);

	// Without a collection the bar has no thickness and draws nothing, without failing.
	IPtr<UBitmapScrollBar> bare = owned(new UBitmapScrollBar(Rect(0, 0, 100, 20), nullptr, 0, nullptr));
	EXPECT_EQ(bare->getClientRect(), Rect(0, 0, 100, 0));
	openInWindow(new UBitmapScrollBar(Rect(0, 0, 100, 20), nullptr, 0, nullptr), 120, 40);
	controller->flush();
}

// A horizontal bar 100 wide with 16-long buttons and 3-wide caps: the track runs from 16 to
// 85, the left cap stands at 16, the track repeats over 19..82 and the right cap at 81 ends
// where the increment button begins.
TEST_F(BitmapScrollBarTest, EndCapsFrameTheRepeatedTrack)
{
	IPtr<UBitmapCollection> parts = BitmapViewTesting::collection(partSizes());
	IPtr<UScrollValue> value = scrollValue(100, 100, 0);
	value->setEnabled(false);
	openInWindow(new UBitmapScrollBar(Rect(0, 0, 100, 12), value, UCustomScrollBar::kScrollBarEndCaps, parts), 100, 12);
	controller->flush();
	savePicture(platform, "bitmap-scrollbar-caps.png");
	struct Probe
	{
		int32 x;
		uint32 colour;
	};
	const Probe probes[] = {
	    {15, indexColour(6)},  {16, indexColour(14)}, {18, indexColour(14)}, {19, indexColour(8)},
	    {50, indexColour(8)},  {81, indexColour(8)},  {82, indexColour(15)}, {83, indexColour(15)},
	    {84, indexColour(7)},  {99, indexColour(7)},
	};
	for(const Probe& probe : probes)
		EXPECT_EQ(platform->pixelAt(probe.x, 6), probe.colour) << probe.x;
}

TEST_F(BitmapScrollBarTest, APressedButtonShowsItsSecondLookAndTheThumbItsPieces)
{
	std::vector<Point> sizes = partSizes();
	IPtr<UBitmapCollection> parts = owned(new UBitmapCollection);
	// Button 0 has its normal look in rows 0..16 and its pressed one in 16..32.
	const uint32 normal = 0xFF2040A0u, pressed = 0xFFA04020u;
	IPtr<UBitmap> looks = BitmapViewTesting::bands(15, 32, {normal, pressed});
	parts->addBitmap(owned(new OneLookBitmap(*looks)).get());
	for(size_t i = 1; i < sizes.size(); i++)
		parts->addBitmap(BitmapViewTesting::solid(sizes[i].x, sizes[i].y, indexColour(int32(i))).get());
	// Bitmap 0 answers 15 x 16: buttons 16 long; the thumb covers half of a 200 - 32 track.
	IPtr<UScrollValue> value = scrollValue(200, 100, 0);
	auto* bar = openInWindow(new UBitmapScrollBar(Rect(0, 0, 15, 200), value, UCustomScrollBar::kScrollBarVertical, parts),
	                         15, 200);
	controller->flush();
	EXPECT_EQ(platform->pixelAt(7, 5), normal);
	// The thumb starts at the track: its top piece 5 high, then the middle, the bottom piece
	// at its end; the track below.
	const Geometry::Rect& thumb = bar->getDrawnThumbRect();
	const int32 top = int32(thumb.top()), bottom = int32(thumb.bottom());
	ASSERT_GT(bottom - top, 12);
	EXPECT_EQ(top, 16);
	EXPECT_EQ(platform->pixelAt(7, top + 1), indexColour(4));
	EXPECT_EQ(platform->pixelAt(7, (top + bottom) / 2), indexColour(3));
	EXPECT_EQ(platform->pixelAt(7, bottom - 2), indexColour(5));
	EXPECT_EQ(platform->pixelAt(7, bottom + 10), indexColour(2));

	press(7, 5);
	controller->flush();
	savePicture(platform, "bitmap-scrollbar-pressed.png");
	EXPECT_EQ(bar->getPressState() ? bar->getPressState()->part : -1, int32(UCustomScrollBar::kDecrementButton));
	EXPECT_EQ(platform->pixelAt(7, 5), pressed);
	EXPECT_EQ(platform->pixelAt(7, 15), pressed);
	EXPECT_EQ(platform->pixelAt(7, 16), indexColour(4));
	mouse(Record::kUp, 7, 5, 1);
	controller->flush();
	EXPECT_EQ(platform->pixelAt(7, 5), normal);
}

TEST_F(BitmapScrollBarTest, EmptyPartsDrawNothingInsteadOfTilingForEver)
{
	// The horizontal thumb middle has no pixels: there is nothing to repeat or stretch.
	std::vector<Point> sizes = partSizes();
	IPtr<UBitmapCollection> parts = owned(new UBitmapCollection);
	for(size_t i = 0; i < sizes.size(); i++)
	{
		IPtr<UBitmap> part = i == 9 ? owned(new UBitmap) : BitmapViewTesting::solid(sizes[i].x, sizes[i].y, indexColour(int32(i)));
		parts->addBitmap(part.get());
	}
	ASSERT_EQ(parts->getCount(), 16);
	for(int32 style : {0, int32(UCustomScrollBar::kScrollBarStretchThumb)})
	{
		IPtr<UScrollValue> value = scrollValue(200, 100, 0);
		openInWindow(new UBitmapScrollBar(Rect(0, 0, 200, 12), value, style, parts), 200, 12);
		controller->flush();
		EXPECT_EQ(platform->pixelAt(5, 6), indexColour(6)) << style;
		// The thumb's end pieces still stand at its ends.
		EXPECT_EQ(platform->pixelAt(18, 6), indexColour(10)) << style;
		EXPECT_EQ(platform->pixelAt(60, 6), indexColour(8)) << style;
		closeWindow();
	}
}

// A skin hands a vertical button's two looks over as a film strip of two frames: the button is
// one frame long and its pressed look is the second frame.
TEST_F(BitmapScrollBarTest, AFilmStripButtonIsOneFrameLongAndPressesIntoItsSecondFrame)
{
	std::vector<Point> sizes = partSizes();
	IPtr<UBitmapCollection> parts = owned(new UBitmapCollection);
	const uint32 normal = 0xFF2040A0u, pressed = 0xFFA04020u;
	IPtr<UBitmap> looks = BitmapViewTesting::bands(15, 32, {normal, pressed});
	IPtr<UFilmStrip> strip = owned(UFilmStrip::create(looks.get(), 2));
	ASSERT_TRUE(strip);
	parts->addBitmap(strip.get());
	for(size_t i = 1; i < sizes.size(); i++)
		parts->addBitmap(BitmapViewTesting::solid(sizes[i].x, sizes[i].y, indexColour(int32(i))).get());
	IPtr<UScrollValue> value = scrollValue(200, 100, 0);
	auto* bar = openInWindow(new UBitmapScrollBar(Rect(0, 0, 15, 200), value, UCustomScrollBar::kScrollBarVertical, parts),
	                         15, 200);
	controller->flush();
	EXPECT_DOUBLE_EQ(bar->getButtonLength(), 16);
	EXPECT_EQ(platform->pixelAt(7, 15), normal);
	EXPECT_EQ(platform->pixelAt(7, 17), indexColour(4)) << "the thumb starts after one frame";
	press(7, 5);
	controller->flush();
	EXPECT_EQ(platform->pixelAt(7, 5), pressed);
	EXPECT_EQ(platform->pixelAt(7, 15), pressed);
	mouse(Record::kUp, 7, 5, 1);
	controller->flush();
}

// A skin's bar may be far longer than any screen: its repeated track and its repeated or
// stretched thumb send only the pieces that meet the part being drawn, however long the bar.
TEST_F(BitmapScrollBarTest, AVeryLongBarDrawsOnlyThePiecesThatShow)
{
	IPtr<UBitmapCollection> parts = BitmapViewTesting::collection(partSizes());
	const Graphics::RectF shown{0, 0, 15, 200};
	const Rect visible(0, 0, 15, 200);
	const Geometry::Rect thumb{{0, 16}, {15, 500000}};
	for(int32 style : {0, int32(UCustomScrollBar::kScrollBarStretchThumb)})
	{
		SCOPED_TRACE(style);
		IPtr<UBitmapScrollBar> bar = owned(
		    new UBitmapScrollBar(Rect(0, 0, 15, 1000000), scrollValue(200, 100, 0), UCustomScrollBar::kScrollBarVertical | style, parts));
		auto device = Core::ReferencePtr<PieceCounter>::adopt(new PieceCounter);
		{
			GTK::ViewDrawPort port(*device, 0, 0, shown);
			bar->drawBarBackground(port);
			bar->drawThumb(port, thumb);
		}
		const GTK::Bitmap* track = parts->getBitmap(UBitmapScrollBar::kVerticalTrack).get();
		const GTK::Bitmap* middle = parts->getBitmap(UBitmapScrollBar::kVerticalThumbMiddle).get();
		int32 repeated = 0, beyond = 0;
		for(const auto& [bitmap, destination] : device->pieces)
		{
			if(bitmap != track && bitmap != middle)
				continue;
			repeated++;
			// A piece reaches beyond the part shown by less than its own length.
			if(destination.top >= visible.bottom || destination.bottom <= visible.top || destination.getHeight() > 4)
				beyond++;
		}
		EXPECT_EQ(beyond, 0);
		// The track's and the repeated thumb's 4-long pieces over 200 shown pixels.
		EXPECT_LE(repeated, (200 / 4 + 2) * (style ? 1 : 2));
		EXPECT_GT(repeated, 0);
	}
}

// The stretched thumb of a very long bar shows, where it is drawn, the part of its bitmap that
// the whole stretch puts there: the top of a two-coloured middle near the thumb's top.
TEST_F(BitmapScrollBarTest, AStretchedThumbFarLongerThanTheWindowShowsItsPartThere)
{
	std::vector<Point> sizes = partSizes();
	IPtr<UBitmapCollection> parts = owned(new UBitmapCollection);
	const uint32 upper = 0xFF30A050u, lower = 0xFFA03050u;
	for(size_t i = 0; i < sizes.size(); i++)
		parts->addBitmap(i == UBitmapScrollBar::kVerticalThumbMiddle
		                     ? BitmapViewTesting::bands(15, 4, {upper, lower}).get()
		                     : BitmapViewTesting::solid(sizes[i].x, sizes[i].y, indexColour(int32(i))).get());
	IPtr<UScrollValue> value = scrollValue(200, 100, 0);
	auto* bar = openInWindow(new UBitmapScrollBar(Rect(0, 0, 15, 4000000), value,
	                                              UCustomScrollBar::kScrollBarVertical | UCustomScrollBar::kScrollBarStretchThumb, parts),
	                         15, 200);
	controller->flush();
	savePicture(platform, "bitmap-scrollbar-long-stretched.png");
	const Geometry::Rect& drawn = bar->getDrawnThumbRect();
	ASSERT_GT(drawn.bottom(), 1000000);
	EXPECT_EQ(int32(drawn.top()), 32);
	EXPECT_EQ(platform->pixelAt(7, 32 + 1), indexColour(4));
	for(int32 y : {40, 100, 199})
		EXPECT_EQ(platform->pixelAt(7, y), upper) << y;
}

} // namespace Quillmark::HeadlessTesting
