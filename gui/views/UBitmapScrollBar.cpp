/*
 * Paints a scroll bar by looking up bitmaps by index in one collection and placing them in the
 * rectangles passed to the drawing methods. The track bitmap sets the bar's thickness in
 * updateClientRect(), and the decrement button's bitmap sets the button size that the track and
 * both buttons are laid out with. Track and thumb follow one pattern: end pieces are drawn first,
 * the remaining rectangle shrinks, and the middle fills what is left within the device's clip.
 * Fetching a middle piece through selectBitmap() changes the collection's selection.
 */
#include "gui/views/UBitmapScrollBar.h"

#include "graphics/UFilmStrip.h"
#include "graphics/gtk/ImageTiling.h"
#include "graphics/gtk/PortDevice.h"
#include "graphics/gtk/ViewDrawPort.h"

#include <algorithm>

namespace Quillmark {

namespace BitmapScrollBarDetail {

// Truncated edges: left = int(x), right = int(x + width).
Rect integerRect(const Geometry::Rect& rect)
{
	// The far edge is truncated from the sum, not from the width: x 0.6 with width 10.6 gives 0 to
	// 11. Two pieces that share an edge therefore also share the pixel boundary.
	return Rect(int32(rect.origin.x), int32(rect.origin.y), int32(rect.origin.x + rect.size.width),
	            int32(rect.origin.y + rect.size.height));
}

// A bitmap without pixels along one side draws nothing: repeating it would never end.
bool drawable(const UBitmap* bitmap)
{
	return bitmap && bitmap->getWidth() > 0 && bitmap->getHeight() > 0;
}

// The part of a piece that shows, within the device's clip: a skin's bar may be far longer than
// any screen, and its track and thumb are repeated or stretched along all of it, so only this
// part is drawn.
Rect shownPart(GTK::IDevice& device, const Rect& piece)
{
	// Where piece and clip do not meet, the result is inverted: a piece from 0 to 10 against a
	// clip from 20 to 30 gives left 20 and right 10. Callers must test isEmpty() before drawing.
	Rect clip;
	device.getClipRect(clip);
	return Rect(std::max(piece.left, clip.left), std::max(piece.top, clip.top), std::min(piece.right, clip.right),
	            std::min(piece.bottom, clip.bottom));
}

} // namespace BitmapScrollBarDetail

UBitmapScrollBar::UBitmapScrollBar(const Rect& rect, Binding::Value* value, int32 style, UBitmapCollection* collection)
: UCustomScrollBar(rect, value, style), bitmaps(collection)
{
	// The base's construction measured the bar without the bitmaps.
	updateClientRect();
}

IPtr<UBitmap> UBitmapScrollBar::bitmapAt(int32 index) const
{
	// A bar without a collection gets null here, so most callers need to test just the bitmap.
	return bitmaps ? bitmaps->getBitmap(index) : IPtr<UBitmap>();
}

IPtr<UBitmap> UBitmapScrollBar::selectBitmap(int32 index)
{
	if(!bitmaps)
		return {};
	bitmaps->select(index);
	// A missing index leaves the earlier selection, which is some other part.
	return bitmaps->getSelectedIndex() == index ? bitmaps->getSelected() : IPtr<UBitmap>();
}

void UBitmapScrollBar::updateClientRect()
{
	const Rect& frame = getFrameRect();
	// The track bitmap decides the thickness, whatever the skin gave the bar.
	IPtr<UBitmap> track = bitmapAt(isVertical() ? kVerticalTrack : kHorizontalTrack);
	// Only the thickness comes from the bitmap; the length stays the frame's. Without a track
	// bitmap the client area has no thickness.
	if(isVertical())
		setClientRect(Rect(0, 0, track ? track->getWidth() : 0, frame.getHeight()));
	else
		setClientRect(Rect(0, 0, frame.getWidth(), track ? track->getHeight() : 0));
	// Comes last, so the metrics are renewed after the new client rectangle is in place.
	updateMetrics();
}

Geometry::Size UBitmapScrollBar::getButtonSize()
{
	if(getStyle() & kScrollBarNoButtons)
		return {0, 0};
	// One bitmap, the up or left button's, supplies the size for both buttons, so the pair is
	// expected to match.
	IPtr<UBitmap> button = bitmapAt(isVertical() ? kUpButton : kLeftButton);
	if(!button)
		return {0, 0};
	// A skin gives a vertical button's two looks, stacked, as a film strip: one frame is one look.
	if(auto* looks = castTo<UFilmStrip>(button.get()))
		return {double(looks->getFrameWidth()), double(looks->getFrameHeight())};
	return {double(button->getWidth()), double(button->getHeight())};
}

void UBitmapScrollBar::drawBarBackground(GTK::ViewDrawPort& port)
{
	using namespace BitmapScrollBarDetail;
	GTK::IDevice* device = port.getDevice();
	if(!device || !bitmaps)
		return;
	const Geometry::Rect& client = getPreciseClientRect();
	const int32 w = int32(client.size.width), h = int32(client.size.height);
	const double length = getButtonLength();
	// The truncated length places the track's start, while the far end is computed from the full
	// value and truncated afterwards. A bar 200 high with buttons of 16 gets a track from 16 to
	// 185.
	const int32 b = int32(length);
	const bool vertical = isVertical();
	// The track reaches one pixel into the increment button.
	Rect track = vertical ? Rect(0, b, w, int32(h - length + 1)) : Rect(b, 0, int32(w - length + 1), h);
	if(getStyle() & kScrollBarEndCaps)
	{
		if(vertical)
		{
			if(IPtr<UBitmap> top = bitmapAt(kTrackTopCap))
			{
				device->drawBitmapAt(top.get(), Point(0, track.top), 0);
				// The first cap's height is taken off both ends, so the two caps are expected to
				// be equally high. A track from 16 to 185 with caps of 5 becomes 21 to 180.
				track.inset(0, top->getHeight(), 0, top->getHeight());
			}
			// The one pixel taken off undoes the track's reach into the button: with the track now
			// ending at 180, a cap of 5 covers 179 to 184 and meets a button that starts at 184.
			if(IPtr<UBitmap> bottom = bitmapAt(kTrackBottomCap))
				device->drawBitmapAt(bottom.get(), Point(0, track.bottom - 1), 0);
		}
		else
		{
			// The same steps as for the vertical bar, with widths in place of heights.
			if(IPtr<UBitmap> left = bitmapAt(kTrackLeftCap))
			{
				device->drawBitmapAt(left.get(), Point(track.left, 0), 0);
				track.inset(left->getWidth(), 0, left->getWidth(), 0);
			}
			if(IPtr<UBitmap> right = bitmapAt(kTrackRightCap))
				device->drawBitmapAt(right.get(), Point(track.right - 1, 0), 0);
		}
	}
	IPtr<UBitmap> tile = selectBitmap(vertical ? kVerticalTrack : kHorizontalTrack);
	// The emptiness test also catches a bar so short that the buttons and caps leave no track
	// between them.
	if(!drawable(tile.get()) || track.isEmpty())
		return;
	const Rect noMargins(0, 0, 0, 0);
	const Rect shown = shownPart(*device, track);
	if(shown.isEmpty())
		return;
	if(vertical)
		GTK::ImageTiling::drawTiledMarginVerti(*device, tile.get(), track, shown, noMargins);
	else
		GTK::ImageTiling::drawTiledMarginHoriz(*device, tile.get(), track, shown, noMargins);
}

void UBitmapScrollBar::drawButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect, int32 index, int32 part)
{
	using namespace BitmapScrollBarDetail;
	GTK::PortDevice* device = port.getPortDevice();
	IPtr<UBitmap> bitmap = bitmapAt(index);
	// Leaves before the clip is touched, so every path that changes the clip also reaches the line
	// that restores it.
	if(!device || !bitmap)
		return;
	const Rect destination = integerRect(rect);
	Rect previousClip;
	device->getClipRect(previousClip);
	// The clip keeps a look that is larger than the button's rectangle from spilling over its
	// neighbours.
	device->setClipRect(destination);
	const double length = getButtonLength();
	const int32 b = int32(length);
	const int32 breadth = int32(getButtonBreadth());
	// The pressed look lies behind the normal one in the bitmap.
	const bool pressed = getPressedPart() == part;
	// With a length of 16 the normal look is read from 0 to 16 and the pressed one from 16 to 32,
	// along the bar's direction.
	const int32 start = pressed ? b : 0;
	const int32 end = pressed ? int32(2 * length) : b;
	if(isVertical())
		device->drawBitmap(bitmap.get(), Rect(0, start, breadth, end),
		                   Rect(destination.left, destination.top, destination.left + breadth, destination.top + end - start), 0);
	else
		device->drawBitmap(bitmap.get(), Rect(start, 0, end, breadth),
		                   Rect(destination.left, destination.top, destination.left + end - start, destination.top + breadth), 0);
	// The device serves the rest of the bar too; left at the button's rectangle, the clip would
	// cut off whatever is drawn next.
	device->setClipRect(previousClip);
}

void UBitmapScrollBar::drawDecrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	drawButton(port, rect, isVertical() ? kUpButton : kLeftButton, kDecrementButton);
}

void UBitmapScrollBar::drawIncrementButton(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	drawButton(port, rect, isVertical() ? kDownButton : kRightButton, kIncrementButton);
}

void UBitmapScrollBar::drawThumb(GTK::ViewDrawPort& port, const Geometry::Rect& rect)
{
	using namespace BitmapScrollBarDetail;
	GTK::IDevice* device = port.getDevice();
	if(!device || !bitmaps)
		return;
	// This rectangle shrinks as the end pieces are placed and finally describes the middle. A
	// thumb from 40 to 100 with a top piece of 6 and a bottom piece of 8 leaves 46 to 92. A
	// missing piece takes nothing off, so the middle reaches that edge.
	Rect thumb = integerRect(rect);
	const bool vertical = isVertical();
	if(vertical)
	{
		if(IPtr<UBitmap> top = bitmapAt(kThumbTop))
		{
			device->drawBitmapAt(top.get(), Point(thumb.left, thumb.top), 0);
			thumb.top += top->getHeight();
		}
		if(IPtr<UBitmap> bottom = bitmapAt(kThumbBottom))
		{
			// Placed back from the end, so the piece finishes exactly at the thumb's edge whatever
			// its own height.
			device->drawBitmapAt(bottom.get(), Point(thumb.left, thumb.bottom - bottom->getHeight()), 0);
			thumb.bottom -= bottom->getHeight();
		}
	}
	else
	{
		if(IPtr<UBitmap> left = bitmapAt(kThumbLeft))
		{
			device->drawBitmapAt(left.get(), Point(thumb.left, thumb.top), 0);
			thumb.left += left->getWidth();
		}
		if(IPtr<UBitmap> right = bitmapAt(kThumbRight))
		{
			device->drawBitmapAt(right.get(), Point(thumb.right - right->getWidth(), thumb.top), 0);
			thumb.right -= right->getWidth();
		}
	}
	IPtr<UBitmap> middle = selectBitmap(vertical ? kVerticalThumbMiddle : kHorizontalThumbMiddle);
	// In a thumb shorter than its two end pieces together they overlap, the rest is empty, and no
	// middle is drawn.
	if(!drawable(middle.get()) || thumb.isEmpty())
		return;
	const Rect shown = shownPart(*device, thumb);
	if(shown.isEmpty())
		return;
	// Without the stretch style the middle is repeated at its own size.
	if(!(getStyle() & kScrollBarStretchThumb))
	{
		if(vertical)
			GTK::ImageTiling::drawTiledVerti(*device, middle.get(), thumb, shown);
		else
			GTK::ImageTiling::drawTiledHoriz(*device, middle.get(), thumb, shown);
	}
	else if(shown == thumb)
		device->drawBitmap(middle.get(), Rect(0, 0, middle->getWidth(), middle->getHeight()), thumb, 0);
	else
		GTK::ImageTiling::drawStretched(*device, middle.get(), thumb, shown);
}

} // namespace Quillmark
