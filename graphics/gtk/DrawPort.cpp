/*
 * Records drawing values in the top state of a stack and sends them to the draw device late.
 * Setters store a value and set its change bit; drawing methods call applyState, which sends the
 * pending values their mode needs, clears those bits and tells whether drawing can go on. The
 * state stack runs in step with the device's own saves, with one extra state at the bottom. Shapes
 * such as polygons are first built as paths and then drawn with the device's drawPath.
 */
#include "graphics/gtk/DrawPort.h"

#include "base/ToUtf8String.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/DevicePaths.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "graphics/gtk/MatrixMath.h"
#include "graphics/gtk/Rounding.h"

#include <cmath>

namespace Quillmark::GTK {

DrawPort::DrawPort(Graphics::IDrawDevice* device) : device(device)
{
	// The other methods use states.back() without a check, so one state must exist from the start;
	// restoreState never removes it.
	states.emplace_back();
}

DrawPort::~DrawPort()
{
	// Counting starts at 1 because the bottom state has no device save behind it: three states
	// mean two restores.
	if(device)
		for(size_t i = 1; i < states.size(); i++)
			device->restoreState();
}

void DrawPort::setLineStyle(const DashPattern& style)
{
	State& state = states.back();
	if(state.lineStyle == style)
		return;
	state.lineStyle = style;
	state.changes |= kLineStyleChanged;
}

void DrawPort::setLineWidth(double width)
{
	State& state = states.back();
	// The comparison is with the stored width, which stays unchanged when a step is too small, so
	// several tiny steps add up until one passes kEpsilon.
	if(std::abs(state.lineWidth - width) <= kEpsilon)
		return;
	state.lineWidth = width;
	state.changes |= kLineWidthChanged;
}

void DrawPort::setStrokeColor(uint32 color)
{
	State& state = states.back();
	if(state.strokeColor == color)
		return;
	state.strokeColor = color;
	state.changes |= kStrokeColorChanged;
}

void DrawPort::setFillColor(uint32 color)
{
	State& state = states.back();
	if(state.fillColor == color)
		return;
	state.fillColor = color;
	state.changes |= kFillColorChanged;
}

void DrawPort::setAntialias(bool on)
{
	State& state = states.back();
	if(state.antialias == on)
		return;
	state.antialias = on;
	state.changes |= kAntialiasChanged;
}

void DrawPort::setClipRect(double x, double y, double width, double height)
{
	State& state = states.back();
	const Graphics::RectF& bound = state.clipBound;
	// Works on edges, not sizes: a bound of 0, 0, 60, 40 and a request of 10, 10, 100, 50 give the
	// edges 10, 10, 60, 40 and so the clip 10, 10, 50, 30.
	double left = std::max(bound.x, x), top = std::max(bound.y, y);
	double right = std::min(bound.x + bound.width, x + width), bottom = std::min(bound.y + bound.height, y + height);
	// Comparisons with NaN are false, so an extent that is NaN has to be tested for by itself; it
	// gives the empty clip too.
	if(right <= left || bottom <= top || std::isnan(right - left) || std::isnan(bottom - top))
		state.clip = {};
	else
		state.clip = {left, top, right - left, bottom - top};
	state.changes |= kClipChanged;
}

void DrawPort::setClipBound(double x, double y, double width, double height)
{
	// The bound is read by later setClipRect calls; the clip already stored is not cut again and
	// nothing is marked for sending.
	states.back().clipBound = {x, y, width, height};
}

void DrawPort::concatTransform(const Graphics::Transform& m)
{
	// A pending clip was given in the coordinates from before the transform, so it must reach the
	// device first. Mode 0 leaves stroke and fill values pending.
	applyState(0);
	if(device)
		device->concatTransform(m);
	// The bound has to cover the same area as before, now told in the new coordinates, hence the
	// inverse: under a scale by 2, a bound 200 wide becomes 100 wide.
	Graphics::Transform inverse = invertedMatrix(m);
	Graphics::RectF& bound = states.back().clipBound;
	bound = mapRectThroughMatrix(bound.x, bound.y, bound.width, bound.height, inverse.a, inverse.b, inverse.c, inverse.d,
	                             inverse.tx, inverse.ty);
}

Graphics::Transform DrawPort::getTransform() const
{
	Graphics::Transform matrix;
	IPtr<Graphics::IDrawDeviceExt2> extension = queryInterfaceOf<Graphics::IDrawDeviceExt2>(device);
	if(!extension || extension->getTransform(matrix) != ResultOk)
		return {};
	return matrix;
}

void DrawPort::saveState()
{
	if(device)
		device->saveState();
	// The copy takes the pending change bits along. A value not yet sent is sent inside the save,
	// and the state below keeps its own bit and sends it again after the restore.
	states.push_back(states.back());
}

void DrawPort::restoreState()
{
	// The bottom state is never popped.
	if(states.size() < 2)
		return;
	states.pop_back();
	if(device)
		device->restoreState();
	// These bits are added to those the uncovered state still held, so its line style and colours
	// are sent again at the next stroke or fill even if they were sent before the save.
	states.back().changes |= kLineStyleChanged | kStrokeColorChanged | kFillColorChanged;
}

// After new stroke and fill colours, a call with mode 1 sends the stroke colour and leaves
// kFillColorChanged set until a call whose mode has the fill bit. Without a device the bits stay
// as they are and the answer is false, so a caller that got true can use the device without its
// own null check.
bool DrawPort::applyState(int32 mode)
{
	State& state = states.back();
	if(device)
	{
		if(mode & Graphics::kDrawStroke)
		{
			if(state.changes & kLineWidthChanged)
				device->setLineWidth(state.lineWidth);
			if(state.changes & kStrokeColorChanged)
				device->setStrokeColor(state.strokeColor);
			if(state.changes & kLineStyleChanged)
				device->setLineStyle(state.lineStyle);
			state.changes &= ~(kLineWidthChanged | kStrokeColorChanged | kLineStyleChanged);
		}
		if(mode & Graphics::kDrawFill)
		{
			if(state.changes & kFillColorChanged)
				device->setFillColor(state.fillColor);
			state.changes &= ~kFillColorChanged;
		}
		// Antialias and clip matter to every operation, so they are sent whatever the mode, 0
		// included.
		if(state.changes & kAntialiasChanged)
			device->setAntialias(state.antialias);
		if(state.changes & kClipChanged)
			device->setClipRect(state.clip);
		state.changes &= ~(kAntialiasChanged | kClipChanged);
	}
	// Values are sent even when the clip is empty; only the drawing that would follow is left out.
	return device && state.clip.width != 0 && state.clip.height != 0;
}

void DrawPort::strokeLine(double x1, double y1, double x2, double y2)
{
	if(applyState(Graphics::kDrawStroke))
		device->drawLine({x1, y1}, {x2, y2});
}

void DrawPort::strokeLines(const Segment* segments, size_t count)
{
	if(!segments || count == 0 || !applyState(Graphics::kDrawStroke))
		return;
	for(size_t i = 0; i < count; i++)
		device->drawLine(segments[i].from, segments[i].to);
}

void DrawPort::drawRect(int32 mode, const Graphics::RectF& rect)
{
	if(applyState(mode))
		device->drawRect(rect, mode);
}

void DrawPort::drawEllipse(int32 mode, const Graphics::RectF& rect)
{
	if(applyState(mode))
		device->drawEllipse(rect, mode);
}

void DrawPort::drawRoundRect(int32 mode, double radius, const Graphics::RectF& rect)
{
	if(!applyState(mode))
		return;
	if(IPtr<Graphics::IGraphicsPath> path = createRoundRectPath(rect.x, rect.y, rect.width, rect.height, radius))
		device->drawPath(path, mode, 0);
}

void DrawPort::drawPath(Graphics::IGraphicsPath* path, int32 mode)
{
	if(path && applyState(mode))
		device->drawPath(path, mode, 0);
}

void DrawPort::drawPolygon(int32 mode, const Graphics::PointF* points, size_t count)
{
	if(!points || count == 0 || !applyState(mode))
		return;
	IPtr<Graphics::IGraphicsPath> path = createPath();
	IPtr<Graphics::IGraphicsPathSink> sink = path ? owned(path->openSink()) : IPtr<Graphics::IGraphicsPathSink>();
	if(!sink)
		return;
	// The figure is marked as filled only when the mode has the fill bit; a stroke alone leaves it
	// hollow.
	sink->beginFigure(points[0], (mode & Graphics::kDrawFill) != 0);
	for(size_t i = 1; i < count; i++)
		sink->addLine(points[i]);
	sink->endFigure(true);
	// The sink is released before the path goes to the device; keep this order, here and in
	// strokePolyline.
	sink.reset();
	device->drawPath(path, mode, 0);
}

void DrawPort::strokePolyline(const Graphics::PointF* points, size_t count)
{
	if(!points || count == 0 || !applyState(Graphics::kDrawStroke))
		return;
	IPtr<Graphics::IGraphicsPath> path = createPath();
	IPtr<Graphics::IGraphicsPathSink> sink = path ? owned(path->openSink()) : IPtr<Graphics::IGraphicsPathSink>();
	if(!sink)
		return;
	sink->beginFigure(points[0], false);
	for(size_t i = 1; i < count; i++)
		sink->addLine(points[i]);
	// Unlike drawPolygon, the last point is not joined to the first.
	sink->endFigure(false);
	sink.reset();
	device->drawPath(path, Graphics::kDrawStroke, 0);
}

void DrawPort::drawShape(int32 mode, Graphics::PathFillFunction fill)
{
	if(!applyState(mode))
		return;
	// A device with this interface takes the fill function itself. Otherwise the function writes
	// into a new path through an accessor, which is released before the path is drawn.
	if(IPtr<Graphics::IDrawDeviceOneTimePathDrawing> oneTime =
	       queryInterfaceOf<Graphics::IDrawDeviceOneTimePathDrawing>(device))
	{
		oneTime->drawPath({mode, Graphics::Transform{}, fill});
		return;
	}
	IPtr<Graphics::IGraphicsPath> path = createPath();
	IPtr<Graphics::IGraphicsPathAccessible> accessible = queryInterfaceOf<Graphics::IGraphicsPathAccessible>(path);
	IPtr<Graphics::IGraphicsPathAccessor> accessor =
	    accessible ? owned(accessible->openAccessor()) : IPtr<Graphics::IGraphicsPathAccessor>();
	if(!accessor)
		return;
	fill(*accessor);
	accessor.reset();
	device->drawPath(path, mode, 0);
}

void DrawPort::clearRect(const Graphics::RectF& rect)
{
	if(applyState(0))
		device->clearRect(rect);
}

void DrawPort::drawString(const char16* text, int32 horizontal, int32 vertical, double inset, const Graphics::RectF& rect)
{
	State& state = states.back();
	// Font and text colour have no change bits, because they travel with each drawText call; mode
	// 0 is therefore enough.
	if(!text || !state.fontFace || !applyState(0))
		return;
	Graphics::RectF box = rect;
	// An inset of 4 turns x 10 and width 100 into x 14 and width 92.
	if(std::abs(inset) > kEpsilon)
	{
		box.x += inset;
		box.width -= 2 * inset;
	}
	// A code other than 1 or 2 adds no flag.
	int32 flags = horizontal == 1 ? Graphics::kTextCenterH : horizontal == 2 ? Graphics::kTextRight : 0;
	flags |= vertical == 1 ? Graphics::kTextCenterV : vertical == 2 ? Graphics::kTextBottom : 0;
	std::string utf8 = utf16ToUtf8(text, strlen16(text));
	device->drawText(utf8.c_str(), box, state.fontFace, state.textColor, flags);
}

void DrawPort::drawString(const char16* text, Graphics::PointF baseline)
{
	State& state = states.back();
	if(!text || !state.fontFace || !applyState(0))
		return;
	Graphics::FontMetrics metrics;
	double width = 0;
	state.fontFace->getMetrics(metrics, device);
	state.fontFace->getTextWidth(text, int32(strlen16(text)), width);
	std::string utf8 = utf16ToUtf8(text, strlen16(text));
	// The box is built around the baseline: with y 100, ascent 12 and descent 4 it starts at 88
	// and is 16 high.
	device->drawText(utf8.c_str(), {baseline.x, baseline.y - metrics.ascent, width, metrics.ascent + metrics.descent},
	                 state.fontFace, state.textColor, 0);
}

void DrawPort::fillMesh(const float* vertices, int32 count)
{
	if(!applyState(Graphics::kDrawFill))
		return;
	// A device without the mesh interface draws nothing, though the fill state has been sent by
	// then.
	if(IPtr<Graphics::IDrawDeviceMesh> mesh = queryInterfaceOf<Graphics::IDrawDeviceMesh>(device))
		mesh->fillMesh(vertices, count);
}

IPtr<Graphics::IFastLines> DrawPort::createFastLines(int32 count)
{
	// Without a device the result is a null pointer, which drawFastLines accepts and ignores.
	return device ? owned(device->createFastLines(count)) : IPtr<Graphics::IFastLines>();
}

IPtr<Graphics::IFastRects> DrawPort::createFastRects(int32 count)
{
	return device ? owned(device->createFastRects(count)) : IPtr<Graphics::IFastRects>();
}

void DrawPort::drawFastLines(Graphics::IFastLines* lines)
{
	if(lines && applyState(Graphics::kDrawStroke))
		device->drawFastLines(lines);
}

void DrawPort::drawFastRects(Graphics::IFastRects* rects, int32 mode)
{
	if(rects && applyState(mode))
		device->drawFastRects(rects, mode);
}

void DrawPort::drawBitmap(const Bitmap& bitmap, Graphics::PointF point, double opacity)
{
	if(applyState(0))
		bitmap.drawAt(device, {0, 0, double(bitmap.getWidth()), double(bitmap.getHeight())}, point, opacity);
}

void DrawPort::drawBitmap(const Bitmap& bitmap, const Graphics::RectF& source, const Graphics::RectF& destination,
                          double opacity)
{
	if(!applyState(0))
		return;
	if(source.width == destination.width && source.height == destination.height)
		bitmap.drawAt(device, source, {destination.x, destination.y}, opacity);
	else if(source.width == bitmap.getWidth() && source.height == bitmap.getHeight())
		bitmap.drawStretched(device, destination, opacity, Graphics::kInterpolationLinear);
}

void DrawPort::drawWithDrawDevice(int32 mode, DrawDeviceFunction function)
{
	// The state is applied before the save, so the bits are cleared in the state that stays and
	// the values sent belong to it. The overload called below sends nothing itself.
	if(!device || !applyState(mode))
		return;
	drawWithDrawDevice(function);
}

void DrawPort::drawWithDrawDevice(DrawDeviceFunction function)
{
	if(!device)
		return;
	// Whatever state the function changes directly on the device must not leak into later drawing,
	// so it runs between a save and a restore.
	saveState();
	function(*device);
	restoreState();
}

IPtr<Graphics::IGraphicsPath> DrawPort::createPath() const
{
	// Nothing here comes from the device, so a path can be made on a port that has none.
	return getHiDPIBitmapDrawingObject();
}

} // namespace Quillmark::GTK
