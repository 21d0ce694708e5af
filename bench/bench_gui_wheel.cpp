// Wheel routing against calling the wheel handler directly: 10,000 wheel events go through the
// desktop's dispatchMouseWheel to the view that took the gesture, in a window of 1,000 views,
// against handing the same events straight to that view's wheel dispatch in a loop.
// "vs_direct" is the routed time over the direct time.

#include "bench/BenchSupport.h"
#include "gui/app/UDesktop.h"
#include "gui/view/URenderWindow.h"
#include "ui/context/UIEvents.h"

using namespace Quillmark;

namespace {

class WheelCountingView : public UView
{
public:
	WheelCountingView(const Rect& frame, bool takes) : UView(frame, nullptr), takes(takes) {}
	void onMouseWheel(UI::MouseEvent& event) override
	{
		if(!takes)
			return;
		++wheels;
		event.consumed = 1;
	}
	bool takes;
	int64 wheels = 0;
};

constexpr int32 kWheelEvents = 10000;

void BM_WheelToRememberedView(benchmark::State& state)
{
	IPtr<UDesktop> desktop = owned(new UDesktop);
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, 512, 512), 0, nullptr));
	WheelCountingView* target = nullptr;
	for(int32 i = 0; i < 1000; i++)
	{
		Rect r(i * 7 % 480, i * 13 % 490, i * 7 % 480 + 30, i * 13 % 490 + 20);
		auto* view = new WheelCountingView(r, i == 999);
		window->addView(view);
		if(i == 999)
			target = view;
	}
	window->open();
	const Rect frame = target->getFrameRect();
	UI::MouseEvent event;
	event.position = {double(frame.left + 5), double(frame.top + 5)};
	event.deltaY = 1;
	// Stamped as the window's peer stamps every wheel event it hands on.
	event.time = UI::eventTime();
	if(!desktop->dispatchMouseWheel(window, event) || desktop->getWheelTarget() != target)
		return state.SkipWithError("the wheel found no target");
	UI::MouseEvent direct = event;
	direct.position = {5, 5};

	double ours = 0, theirs = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			for(int32 i = 0; i < kWheelEvents; i++)
				desktop->dispatchMouseWheel(window, event);
		});
		theirs += Bench::secondsOf([&] {
			for(int32 i = 0; i < kWheelEvents; i++)
			{
				UI::MouseEvent copy = direct;
				target->dispatchMouseWheel(copy);
			}
		});
	}
	benchmark::DoNotOptimize(target->wheels);
	if(desktop->getWheelTarget() != target)
		state.SkipWithError("the gesture lost its view");
	window->close();
	state.SetItemsProcessed(int64(state.iterations()) * kWheelEvents);
	Bench::reportAgainst(state, "ours", ours, "direct", theirs);
}
BENCHMARK(BM_WheelToRememberedView)->Unit(benchmark::kMillisecond);

} // namespace
