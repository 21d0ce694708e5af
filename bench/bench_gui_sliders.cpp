// Slider drags against setting the value directly: 100,000 drag moves of the slider logic on a
// float value, against a plain loop that computes the same normalized positions and sets them
// on the value. "vs_direct" is the logic's time over the plain loop's.

#include "bench/BenchSupport.h"
#include "gui/controls/SliderLogicImpl.h"
#include "gui/values/FloatValue.h"
#include "gui/view/UView.h"

#include <algorithm>

using namespace Quillmark;

namespace {

// A slider 100 points wide with a handle of 10.
class BenchSlider : public ISliderComponent
{
public:
	explicit BenchSlider(Binding::Value* value) : value(value), view(owned(new UView(Rect(0, 0, 100, 20), u"slider"))) {}
	UView* getControl() override { return view; }
	Binding::Value* getValue() override { return value; }
	Rect getBounds() override { return Rect(0, 0, 100, 20); }
	int32 getHandleThickness(int32 handleSize) override { return handleSize; }

private:
	Binding::Value* value;
	IPtr<UView> view;
};

constexpr int32 kMoves = 100000;

// The pointer sweeps across the track and back, so that every move changes the value.
int32 pointerAt(int32 i)
{
	int32 phase = i % 180;
	return phase < 90 ? phase + 5 : 185 - phase;
}

void BM_SliderDragMoves(benchmark::State& state)
{
	IPtr<Binding::FloatValue> value = owned(new Binding::FloatValue(0.f, 1.f));
	BenchSlider slider(value);
	Core::ReferencePtr<SliderLogicImpl> logic =
	    Core::ReferencePtr<SliderLogicImpl>::adopt(new SliderLogicImpl(0, SliderLogicImpl::kJump));
	logic->setComponent(&slider);
	logic->setHandleSize(10);
	logic->attached();

	double ours = 0, theirs = 0;
	float checksum = 0;
	for(auto _ : state)
	{
		value->setFloat(0.f);
		// Grab the handle at its middle: the grab offset is 5.
		logic->onMouseDown(Point(5, 10));
		ours += Bench::secondsOf([&] {
			for(int32 i = 0; i < kMoves; i++)
				logic->onMouseMoved(Point(pointerAt(i), 10));
		});
		logic->onMouseUp(Point(0, 0));
		checksum += value->getFloat();
		theirs += Bench::secondsOf([&] {
			for(int32 i = 0; i < kMoves; i++)
			{
				float w = std::clamp(float(pointerAt(i) - 5) / 90.f, 0.f, 1.f);
				value->setNormalizedValue(w, true);
			}
		});
		checksum += value->getFloat();
	}
	benchmark::DoNotOptimize(checksum);
	logic->setComponent(nullptr);
	state.SetItemsProcessed(int64(state.iterations()) * kMoves);
	Bench::reportAgainst(state, "ours", ours, "direct", theirs);
}
BENCHMARK(BM_SliderDragMoves)->Unit(benchmark::kMillisecond);

} // namespace
