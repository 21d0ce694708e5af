/*
 * Solves once, in the constructor, for the coefficients of each segment, so that evaluate only has
 * to find a segment and compute its cubic. Without points it yields 0, with one point that point's
 * value.
 */
#include "gui/appui/core/CubicSpline.h"

#include <cstddef>

namespace Quillmark::AppUI {

CubicSpline::CubicSpline(const std::vector<std::pair<double, double>>& points)
{
	const size_t n = points.empty() ? 0 : points.size() - 1;
	for(const auto& [px, py] : points)
	{
		x.push_back(px);
		a.push_back(py);
	}
	if(n == 0)
		return;
	std::vector<double> h(n), alpha(n + 1, 0.0), l(n + 1, 1.0), mu(n + 1, 0.0), z(n + 1, 0.0);
	for(size_t i = 0; i < n; i++)
		h[i] = x[i + 1] - x[i];
	for(size_t i = 1; i < n; i++)
		alpha[i] = 3 / h[i] * (a[i + 1] - a[i]) - 3 / h[i - 1] * (a[i] - a[i - 1]);
	for(size_t i = 1; i < n; i++)
	{
		l[i] = 2 * (x[i + 1] - x[i - 1]) - h[i - 1] * mu[i - 1];
		mu[i] = h[i] / l[i];
		z[i] = (alpha[i] - h[i - 1] * z[i - 1]) / l[i];
	}
	c.assign(n + 1, 0.0);
	b.assign(n, 0.0);
	d.assign(n, 0.0);
	// Runs backwards because c[j] needs c[j + 1]. For (0,0), (1,1), (2,0), c[1] is -1.5, giving
	// b[0] = 1.5 and d[0] = -0.5.
	for(size_t j = n; j-- > 0;)
	{
		c[j] = z[j] - mu[j] * c[j + 1];
		b[j] = (a[j + 1] - a[j]) / h[j] - h[j] * (c[j + 1] + 2 * c[j]) / 3;
		d[j] = (c[j + 1] - c[j]) / (3 * h[j]);
	}
}

double CubicSpline::evaluate(double at) const
{
	if(b.empty())
		return a.empty() ? 0.0 : a[0];
	size_t i = 0;
	// A point's own x belongs to the segment on its left; NaN ends in the last segment.
	while(i + 1 < b.size() && !(at <= x[i + 1]))
		i++;
	const double t = at - x[i];
	return a[i] + b[i] * t + c[i] * t * t + d[i] * t * t * t;
}

} // namespace Quillmark::AppUI
