// Triangulating rings of 100, 1,000 and 10,000 points (stars: every other point pulled in),
// against a plain baseline in the same run: copying the ring's points into the float buffer a
// mesh needs, which every triangulation has to do at least.

#include "bench/BenchSupport.h"
#include "graphics/gtk/DevicePaths.h"

#include <cmath>
#include <numbers>

using namespace Quillmark;

namespace {

Geometry::Polygon star(int64 points)
{
	Geometry::Polygon ring(static_cast<size_t>(points));
	for(int64 i = 0; i < points; i++)
	{
		double angle = 2 * std::numbers::pi * double(i) / double(points);
		double radius = i % 2 ? 300 : 500;
		ring.addPoint({radius * std::cos(angle), radius * std::sin(angle)});
	}
	return ring;
}

void BM_Triangulate(benchmark::State& state)
{
	Geometry::Polygon ring = star(state.range(0));
	double ours = 0, copying = 0;
	for(auto _ : state)
	{
		auto start = std::chrono::steady_clock::now();
		std::vector<float> triangles = GTK::triangulate(ring);
		benchmark::DoNotOptimize(triangles.data());
		ours += Bench::secondsSince(start);
		start = std::chrono::steady_clock::now();
		std::vector<float> flat;
		for(size_t i = 0; i < ring.count(); i++)
			flat.insert(flat.end(), {float(ring[i].x), float(ring[i].y)});
		benchmark::DoNotOptimize(flat.data());
		copying += Bench::secondsSince(start);
	}
	state.SetItemsProcessed(int64(state.iterations()) * state.range(0));
	Bench::reportAgainst(state, "ours", ours, "copy", copying);
}
BENCHMARK(BM_Triangulate)->Arg(100)->Arg(1000)->Arg(10000);

} // namespace
