#include "gui/window/WindowBorderHitTest.h"

#include <algorithm>

namespace Quillmark {

namespace WindowBorderHitTestDetail {

// Left and top edges inside, right and bottom outside; computed wide so that no edge overflows.
bool inside(int64 left, int64 top, int64 right, int64 bottom, const Point& point)
{
	return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
}

} // namespace WindowBorderHitTestDetail

int32 windowBorderHitTest(int32 width, int32 height, const Point& point)
{
	using WindowBorderHitTestDetail::inside;
	const int64 w = width;
	const int64 h = height;
	const bool inner = inside(6, 6, w - 6, h - 6, point);
	if(!inner)
	{
		if(inside(w - 18, h - 18, w, h, point))
			return 12;
		if(inside(0, h - 18, 18, h, point))
			return 9;
		if(inside(w - 18, 0, w, 18, point))
			return 6;
		if(inside(0, 0, 18, 18, point))
			return 3;
	}
	const int64 x = point.x;
	const int64 y = point.y;
	if(x >= -5 && x < 6)
		return 1;
	if(x > w - 6 && x < w + 6)
		return 4;
	if(y >= -5 && y < 6)
		return 2;
	if(y > h - 6 && y < h + 6)
		return 8;
	return 0;
}

} // namespace Quillmark
