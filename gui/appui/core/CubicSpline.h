#pragma once
// A natural cubic spline (second derivative 0 at both ends) through points of increasing x.

#include <utility>
#include <vector>

namespace Quillmark::AppUI {

class CubicSpline
{
public:
	// At least two points, x strictly increasing.
	explicit CubicSpline(const std::vector<std::pair<double, double>>& points);

	// Outside the points the end segments' cubics are continued.
	double evaluate(double x) const;

private:
	std::vector<double> x;
	// Per segment a + b·t + c·t² + d·t³ with t = x − x_i; a and c hold one entry more.
	std::vector<double> a, b, c, d;
};

} // namespace Quillmark::AppUI
