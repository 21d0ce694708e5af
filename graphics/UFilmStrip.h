#pragma once
// A bitmap of equal frames stacked from top to bottom (a knob's or a switch's positions), drawn
// one frame at a time.

#include "graphics/UBitmap.h"
#include "graphics/gtk/IDevice.h"

namespace Quillmark {

class UFilmStrip : public UBitmap
{
public:
	SW_OBJECT_CLASS(UFilmStrip, UBitmap)
	SW_CLASS_RECORD

	UFilmStrip() = default;
	UFilmStrip(const UFilmStrip& other) = default;

	// A strip sharing the pixels of the bitmap, with one reference for the caller. Null for a
	// frame count below 1 or above the bitmap's height in points (frames would be empty).
	static UFilmStrip* create(UBitmap* pixels, int32 frames);

	int32 getFrameCount() const { return frames; }
	int32 getFrameWidth() const { return getWidth(); }
	// The bitmap's height divided by the frame count (whole points).
	int32 getFrameHeight() const { return frames > 0 ? getHeight() / frames : 0; }
	// Frame n's rectangle in points; the rectangle of the nearest frame for an n outside.
	Rect getFrameRect(int32 frame) const;
	// The frame for a position of 0 to 1: round((frames - 1) × position), clamped.
	int32 getFrameForPosition(double position) const;
	// Draws that frame with its top-left corner at the point.
	void drawAtPosition(GTK::IDevice& device, const Point& topLeft, double position) const;

	UBitmap* createSameKind(UBitmap* pixels) const override;
	CmObject* clone() const override { return new UFilmStrip(*this); }

private:
	UFilmStrip(UBitmap* pixels, int32 frames) : UBitmap(*pixels), frames(frames) {}

	int32 frames = 1;
};

} // namespace Quillmark
