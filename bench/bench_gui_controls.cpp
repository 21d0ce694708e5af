// Value changes reaching their controls against the bare redraw bookkeeping: 10,000 controls,
// each bound to a value of its own, in a window that keeps its dirty list; one change of every
// value is delivered to its control, which follows the enabled flag and invalidates itself into
// the window's list. The baseline adds the same 10,000 rectangles to a DirtyRectList in a loop.
// "vs_plain" is the delivered time over the plain loop's time (goal: at most 5).

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/view/URenderWindow.h"

#include <vector>

using namespace Quillmark;

namespace {

template <class Work>
double controlSecondsOf(Work work)
{
	auto start = std::chrono::steady_clock::now();
	work();
	return Bench::secondsSince(start);
}

constexpr int32 kBoundControls = 10000;

void BM_ValueChangesReachTheirControls(benchmark::State& state)
{
	IPtr<UDesktop> desktop = owned(new UDesktop);
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 1000, 1000), 0, nullptr));
	std::vector<IPtr<Binding::IntValue>> values;
	std::vector<Geometry::Rect> rects;
	values.reserve(kBoundControls);
	rects.reserve(kBoundControls);
	for(int32 i = 0; i < kBoundControls; i++)
	{
		const Rect frame((i % 100) * 10, (i / 100) * 10, (i % 100) * 10 + 8, (i / 100) * 10 + 8);
		IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 100));
		// Delivered as it happens: the bench measures the delivery, not the queue.
		value->setImmediateUpdate(true);
		window->addView(new UControl(frame, nullptr, value, 0));
		values.push_back(value);
		rects.push_back({{double(frame.left), double(frame.top)}, {8.0, 8.0}});
	}
	window->open();

	double ours = 0, plain = 0;
	DirtyRectList list;
	for(auto _ : state)
	{
		window->clearDirtyRects();
		ours += controlSecondsOf([&] {
			for(auto& value : values)
				value->changed(1);
		});
		list.removeAll();
		plain += controlSecondsOf([&] {
			for(const auto& rect : rects)
				list.add(rect);
		});
	}
	benchmark::DoNotOptimize(list.count());
	if(window->getDirtyRects().count() < uint32(kBoundControls))
		state.SkipWithError("the controls did not invalidate themselves");
	window->close();
	state.SetItemsProcessed(int64(state.iterations()) * kBoundControls);
	Bench::reportAgainst(state, "ours", ours, "plain", plain);
}
BENCHMARK(BM_ValueChangesReachTheirControls)->Unit(benchmark::kMillisecond);

} // namespace
