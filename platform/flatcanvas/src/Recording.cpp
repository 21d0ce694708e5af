/*
 * Measures a recording's ink once, when its picture is made, and hands pictures to devices for
 * painting. A picture holds a reference on each of its surfaces for its whole life, and its bounds
 * join the ink of both. Playing asks the device for its picture-drawing interface; a device
 * without it is answered with 3.
 */
#include "platform/flatcanvas/src/Recording.h"

#include "platform/flatcanvas/src/DrawDevice.h"

#include <algorithm>

namespace Quillmark::Graphics::FlatCanvas {

namespace RecordingDetail {

// The ink extents of a recording; empty when nothing was drawn on it.
RectF inkOf(cairo_surface_t* surface)
{
	if(!surface)
		return {0, 0, 0, 0};
	double x = 0, y = 0, width = 0, height = 0;
	cairo_recording_surface_ink_extents(surface, &x, &y, &width, &height);
	if(!(width > 0 && height > 0))
		return {0, 0, 0, 0};
	return {x, y, width, height};
}

RectF unite(const RectF& a, const RectF& b)
{
	// An empty side is left out so that its zero origin cannot stretch the result: {10, 10, 20,
	// 20} with {0, 0, 0, 0} stays as it is instead of becoming {0, 0, 30, 30}.
	if(!(a.width > 0 && a.height > 0))
		return b;
	if(!(b.width > 0 && b.height > 0))
		return a;
	double left = std::min(a.x, b.x), top = std::min(a.y, b.y);
	double right = std::max(a.x + a.width, b.x + b.width), bottom = std::max(a.y + a.height, b.y + b.height);
	return {left, top, right - left, bottom - top};
}

} // namespace RecordingDetail

Picture::Picture(cairo_surface_t* drawnSurface, cairo_surface_t* erasedSurface)
: drawn(cairo_surface_reference(drawnSurface)), erased(erasedSurface ? cairo_surface_reference(erasedSurface) : nullptr)
{
	area = RecordingDetail::unite(RecordingDetail::inkOf(drawn), RecordingDetail::inkOf(erased));
}

Picture::~Picture()
{
	cairo_surface_destroy(drawn);
	if(erased)
		cairo_surface_destroy(erased);
}

tresult Picture::getBounds(RectF& result)
{
	result = area;
	return ResultOk;
}

tresult PicturePlayer::play(IPicture* picture, IDrawDevice* device, int32 count)
{
	if(!picture || !device)
		return 2;
	if(count == 0)
		return ResultOk;
	// Only -1 reaches the device, for a single painting; 0 succeeds without touching it.
	if(count != -1)
		return 3;
	IPtr<IPictureDrawing> drawing = queryAs<IPictureDrawing>(device);
	return drawing ? drawing->drawPicture(picture) : 3;
}

IPicture* endRecordingOf(IDrawDevice* device)
{
	// Recording devices are only ever made by this library; anything else is refused.
	auto* ours = dynamic_cast<DrawDevice*>(device);
	return ours ? ours->endRecording() : nullptr;
}

} // namespace Quillmark::Graphics::FlatCanvas
