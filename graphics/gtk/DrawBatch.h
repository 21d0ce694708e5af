#pragma once
// Batched drawing: shapes collected over one drawing pass and sent to the device together
// (one fastLines or fastRects call per flush) instead of one call per shape. A batch flushes
// what it holds when it is destroyed; the device must outlive it.

#include "base/TArray.h"
#include "graphics/gtk/IDevice.h"

#include <vector>

namespace Quillmark::GTK {

class DrawBatch
{
public:
	// Rectangle batches start with room for this many and grow.
	static constexpr int32 kInitialRects = 100;

	DrawBatch(const DrawBatch&) = delete;
	DrawBatch& operator=(const DrawBatch&) = delete;

protected:
	explicit DrawBatch(IDevice& device) : device(device) {}
	~DrawBatch() = default;

	IDevice& device;
};

// Lines with one pen. A batch holding its capacity flushes before it takes the next line.
class LineBatch : public DrawBatch
{
public:
	LineBatch(IDevice& device, const Pen& pen, int32 capacity);
	~LineBatch() { flush(); }

	void addLine(int32 x1, int32 y1, int32 x2, int32 y2);
	// Sets the pen and draws every line held with one fastLines call; nothing when empty.
	void flush();
	int32 count() const { return int32(values.size() / 4); }

private:
	Pen pen;
	int32 capacity;
	std::vector<int32> values;
};

// Rectangles filled with a brush and then outlined with a pen (or only outlined).
class RectBatch : public DrawBatch
{
public:
	// Filled with the brush, then outlined with the pen.
	RectBatch(IDevice& device, const Brush& brush, const Pen& pen);
	// Outlined with the pen only.
	RectBatch(IDevice& device, const Pen& pen);
	~RectBatch() { flush(); }

	void addRect(const Rect& rect) { rects.add(rect); }
	// One fastRects call filled (with a brush), then one outlined; nothing when empty.
	void flush();
	int32 count() const { return rects.total(); }

private:
	Brush brush;
	Pen pen;
	bool fill;
	TArray<Rect> rects;
};

} // namespace Quillmark::GTK
