/*
 * Draws a knob as one frame of a film strip and keeps the strip scaled to the view. The strip sits
 * in a UScaledBitmapPtr, which drawHandle and frameAlphaAt ask for the bitmap of the current
 * scale. Both derive the frame from the normalized value, so a press is tested against the picture
 * on screen before it goes on to UKnob.
 */
#include "gui/views/UAnimatedKnob.h"

#include "graphics/UFilmStrip.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/PixelIterator.h"
#include "gui/window/UWindow.h"

#include <cmath>

namespace Quillmark {

namespace UAnimatedKnobDetail {

// Presses on pixels less opaque than this go through a "shaped" knob.
constexpr int32 kShapedMinimumAlpha = 50;

} // namespace UAnimatedKnobDetail

UAnimatedKnob::UAnimatedKnob(const Rect& rect, int32 style, Binding::Value* value, UBitmap* strip)
: UKnob(rect, style, value), filmStrip(strip ? owned(new UScaledBitmapPtr(strip)) : IPtr<UScaledBitmapPtr>())
{
	// A first frame 40 wide and 60 high gives 1.5. A plain bitmap fails the cast and keeps 1,
	// which onSized treats as square.
	if(auto* frames = castTo<UFilmStrip>(strip))
	{
		const Rect first = frames->getFrameRect(0);
		// A strip of frames without width has no shape to keep: it counts as square.
		if(first.getWidth() > 0)
			frameAspect = float(first.getHeight()) / float(first.getWidth());
	}
}

UAnimatedKnob::UAnimatedKnob(const UAnimatedKnob& other) : UKnob(other), frameAspect(other.frameAspect)
{
	// The copy gets a scaled bitmap of its own over the same source, because setSize on a shared
	// one would resize the other knob's strip too.
	if(other.filmStrip)
	{
		filmStrip = owned(new UScaledBitmapPtr(other.filmStrip->getSource()));
		filmStrip->setSize(other.filmStrip->getWidth(), other.filmStrip->getHeight());
	}
}

UAnimatedKnob::~UAnimatedKnob() = default;

void UAnimatedKnob::drawHandle(GTK::IDevice& device, const Point& point)
{
	if(filmStrip)
		if(auto* strip = castTo<UFilmStrip>(filmStrip->getBitmapForScale(device.getScale())))
			strip->drawAtPosition(device, Point(0, 0), getNormalizedValue(getValue()));
	lastHandlePoint = point;
}

int32 UAnimatedKnob::frameAlphaAt(const Point& where)
{
	UWindow* window = getWindow();
	const double scale = window ? window->getPixelScaleFactor() : 1.0;
	auto* strip = filmStrip ? castTo<UFilmStrip>(filmStrip->getBitmapForScale(scale > 0 ? scale : 1.0)) : nullptr;
	if(!strip)
		return 0;
	const Rect frame = strip->getFrameRect(strip->getFrameForPosition(getNormalizedValue(getValue())));
	// Outside the frame lies the next frame (or no pixel at all): nothing to press there.
	if(where.x < 0 || where.y < 0 || where.x >= frame.getWidth() || where.y >= frame.getHeight())
		return 0;
	GTK::BitmapRepresentation representation = strip->getRepresentationForScale(-1);
	if(!representation)
		return 0;
	const double pixels = representation.scale > 0 ? representation.scale : 1.0;
	// The point moves from the frame to the strip and then to bitmap pixels: with the frame's top
	// at 300 and 2 pixels per unit, y 5 gives row 610.
	const int64 column = int64(std::floor(double(where.x + frame.left) * pixels));
	const int64 row = int64(std::floor(double(where.y + frame.top) * pixels));
	GTK::PixelIterator access(representation.bitmap, Graphics::kLockRead);
	if(column < 0 || row < 0 || column >= access.getWidth() || row >= access.getHeight())
		return 0;
	const uint8* line = access.rowStart(int32(row));
	return line ? line[column * 4 + access.alphaOffset] : 0;
}

bool UAnimatedKnob::onMouseDown(const Point& where)
{
	if((getStyle() & kShaped) && frameAlphaAt(where) < UAnimatedKnobDetail::kShapedMinimumAlpha)
		return false;
	return UKnob::onMouseDown(where);
}

void UAnimatedKnob::setBitmapSize(const Point& size)
{
	if(filmStrip)
		filmStrip->setSize(size.x, size.y);
}

bool UAnimatedKnob::onSized(const Rect& oldClient)
{
	if(getStyle() & kSizable)
	{
		const Rect client = getClientRect();
		// A square frame takes the width for both sides: a client of 60 by 40 gives 60 by 60.
		setBitmapSize(frameAspect == 1.0f ? Point(client.right, client.right) : Point(client.right, client.bottom));
	}
	return UKnob::onSized(oldClient);
}

} // namespace Quillmark
