// Feeds arbitrary rings to the triangulation: points as 16-bit integers (many equal, collinear
// and crossing points) or as raw doubles (NaN, infinities, huge values). It must end, and answer
// whole triangles made of the ring's own points.
#include "graphics/gtk/DevicePaths.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>

using namespace Quillmark;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size < 1)
		return 0;
	bool raw = data[0] & 1;
	data++;
	size--;
	Geometry::Polygon ring;
	std::set<std::pair<double, double>> points;
	size_t step = raw ? 16 : 4;
	for(size_t i = 0; i + step <= size && ring.count() < 3000; i += step)
	{
		double x, y;
		if(raw)
		{
			std::memcpy(&x, data + i, 8);
			std::memcpy(&y, data + i + 8, 8);
		}
		else
		{
			int16_t v[2];
			std::memcpy(v, data + i, 4);
			x = v[0];
			y = v[1];
		}
		ring.addPoint({x, y});
		points.insert({x, y});
	}
	std::vector<float> triangles = GTK::triangulate(ring);
	if(triangles.size() % 6 != 0)
		__builtin_trap();
	// Every vertex is one of the ring's points (as floats); integer rings convert exactly.
	for(size_t i = 0; !raw && i < triangles.size(); i += 2)
		if(!points.count({triangles[i], triangles[i + 1]}))
			__builtin_trap();
	return 0;
}
