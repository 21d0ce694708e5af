/*
 * Collects coordinates and hands them to the device when a batch is flushed. Pen and brush are set
 * only then, so other drawing may change them on the device between adding a shape and flushing
 * it.
 */
#include "graphics/gtk/DrawBatch.h"

#include <algorithm>

namespace Quillmark::GTK {

LineBatch::LineBatch(IDevice& device, const Pen& pen, int32 capacity)
: DrawBatch(device), pen(pen), capacity(std::max(capacity, 1))
{
	// Room for four values a line up to the capacity, where addLine flushes, so filling the batch
	// never reallocates.
	values.reserve(size_t(this->capacity) * 4);
}

void LineBatch::addLine(int32 x1, int32 y1, int32 x2, int32 y2)
{
	if(count() >= capacity)
		flush();
	values.insert(values.end(), {x1, y1, x2, y2});
}

void LineBatch::flush()
{
	if(values.empty())
		return;
	device.setPen(pen);
	device.fastLines(values.data(), int32(values.size()));
	values.clear();
}

RectBatch::RectBatch(IDevice& device, const Brush& brush, const Pen& pen)
: DrawBatch(device), brush(brush), pen(pen), fill(true), rects(kInitialRects, -1)
{
}

RectBatch::RectBatch(IDevice& device, const Pen& pen) : DrawBatch(device), pen(pen), fill(false), rects(kInitialRects, -1)
{
}

void RectBatch::flush()
{
	if(rects.total() == 0)
		return;
	if(fill)
	{
		device.setBrush(brush);
		device.fastRects(rects, true);
	}
	device.setPen(pen);
	device.fastRects(rects, false);
	rects.removeAll();
}

} // namespace Quillmark::GTK
