#pragma once
// Pictures made by the library's recording devices and the player that paints them.

#include "platform/flatcanvas/IRecording.h"
#include "platform/flatcanvas/src/Counted.h"

#include <cairo.h>

namespace Quillmark::Graphics::FlatCanvas {

class Picture : public Counted<IPicture>
{
public:
	// Takes a reference on each surface; `erased` may be null when nothing was erased.
	Picture(cairo_surface_t* drawn, cairo_surface_t* erased);
	~Picture() override;

	tresult getBounds(RectF& result) override;

	cairo_surface_t* getDrawn() const { return drawn; }
	cairo_surface_t* getErased() const { return erased; }
	// In the recording's units; width or height 0 when the picture holds nothing.
	const RectF& bounds() const { return area; }

private:
	cairo_surface_t* drawn;
	cairo_surface_t* erased;
	RectF area{0, 0, 0, 0};
};

class PicturePlayer : public Counted<IPicturePlayer>
{
public:
	tresult play(IPicture* picture, IDrawDevice* device, int32 count) override;
};

// The picture of a recording device of this library, null for any other device.
IPicture* endRecordingOf(IDrawDevice* device);


} // namespace Quillmark::Graphics::FlatCanvas
