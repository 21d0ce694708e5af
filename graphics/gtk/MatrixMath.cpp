#include "graphics/gtk/MatrixMath.h"

#include <algorithm>

namespace Quillmark {

Graphics::RectF mapRectThroughMatrix(double x, double y, double width, double height, double a, double b, double c,
                                     double d, double tx, double ty)
{
	const double xs[2] = {x, x + width}, ys[2] = {y, y + height};
	double left = 0, top = 0, right = 0, bottom = 0;
	bool first = true;
	for(double px : xs)
		for(double py : ys)
		{
			double mx = a * px + c * py + tx, my = b * px + d * py + ty;
			left = first ? mx : std::min(left, mx);
			right = first ? mx : std::max(right, mx);
			top = first ? my : std::min(top, my);
			bottom = first ? my : std::max(bottom, my);
			first = false;
		}
	return {left, top, right - left, bottom - top};
}

namespace GTK {

Graphics::Transform invertedMatrix(const Graphics::Transform& m)
{
	double determinant = m.a * m.d - m.c * m.b;
	if(determinant == 0)
		return {};
	return {m.d / determinant,
	        -m.b / determinant,
	        -m.c / determinant,
	        m.a / determinant,
	        (m.c * m.ty - m.d * m.tx) / determinant,
	        (m.b * m.tx - m.a * m.ty) / determinant};
}

} // namespace GTK

} // namespace Quillmark
