/*
 * Turns a position into a frame number, that into a rectangle of the strip, and draws the
 * rectangle unscaled.
 */
#include "graphics/UFilmStrip.h"

#include <algorithm>
#include <cmath>

namespace Quillmark {

SW_DEFINE_CLASS(UFilmStrip, UBitmap)

UFilmStrip* UFilmStrip::create(UBitmap* pixels, int32 frames)
{
	// Zero frames would divide by zero, more frames than points give frames without pixels.
	if(!pixels || frames < 1 || frames > pixels->getHeight())
		return nullptr;
	return new UFilmStrip(pixels, frames);
}

Rect UFilmStrip::getFrameRect(int32 frame) const
{
	int32 height = getFrameHeight();
	// The inner max keeps the upper bound from falling below the lower one, which std::clamp
	// requires.
	frame = std::clamp(frame, 0, std::max(frames - 1, 0));
	// A height of 100 with 3 frames gives 33 each: frame 2 covers 66 to 99 and the last row
	// belongs to no frame.
	return Rect(0, frame * height, getFrameWidth(), (frame + 1) * height);
}

int32 UFilmStrip::getFrameForPosition(double position) const
{
	if(frames <= 1 || !(position > 0))
		return 0;
	// With 5 frames, 0.6 gives round(2.4) = 2, and 1.7 gives 7, cut to 4.
	return int32(std::min(std::round(double(frames - 1) * position), double(frames - 1)));
}

void UFilmStrip::drawAtPosition(GTK::IDevice& device, const Point& topLeft, double position) const
{
	Rect source = getFrameRect(getFrameForPosition(position));
	Rect destination(topLeft.x, topLeft.y, topLeft.x + source.getWidth(), topLeft.y + source.getHeight());
	device.drawBitmap(this, source, destination, 0);
}

UBitmap* UFilmStrip::createSameKind(UBitmap* pixels) const
{
	return create(pixels, frames);
}

} // namespace Quillmark
