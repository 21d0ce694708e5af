// One wheel event of 10^12 notches against one of 5 on each class of stepped value: 1,000
// events each way over a control's gadget, up and down in turn, on a wrapping integer of 360
// values, a wrapping and a held integer of the full int32 range, a wrapping float of 360 whole
// steps, a held float of step 0.001 over 0..1000 (a step without an exact binary grid, so that
// its steps are added up along the float's spacings), a wrapping one of that step (a million and
// one points of its grid a turn), a fraction, a proxy of a wrapping integer of a million values,
// a menu of 3,000 items and a tag menu whose repeated tag sends the steps round. "vs_five" is the
// time of the huge events over that of the small ones: a huge event costs a bounded number of
// steps, not n. The same for stepBy of INT32_MAX against 5, each way in turn.

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/SmokeSize.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/menus/UMenuValue.h"
#include "gui/values/FloatValue.h"
#include "gui/values/RationalValue.h"
#include "gui/values/ValueProxy.h"
#include "ui/context/UIEvents.h"

#include <functional>

using namespace Quillmark;
using namespace Quillmark::AppUI;

namespace {

const int32 kEvents = Bench::smokeSize(1000, 20);

// Holds the gadget's rectangle, as a control's gadget renderer does.
class GadgetPart : public Renderers::RendererBase
{
public:
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return Renderers::kGadgetPart; }
	void draw(GTK::ViewDrawPort&) override {}
};

IPtr<Binding::Value> integer(int32 minimum, int32 maximum, bool wrapping)
{
	auto* made = new Binding::IntValue(minimum, maximum);
	made->setWrapping(wrapping);
	return IPtr<Binding::Value>(owned(made));
}

IPtr<Binding::Value> number(float minimum, float maximum, float step, bool wrapping)
{
	auto* made = new Binding::FloatValue(minimum, maximum);
	made->setStep(step);
	made->setWrapping(wrapping);
	return IPtr<Binding::Value>(owned(made));
}

IPtr<Binding::Value> fraction()
{
	auto* made = new Binding::RationalValue;
	made->setRational(3, 4);
	return IPtr<Binding::Value>(owned(made));
}

IPtr<Binding::Value> proxyOf(IPtr<Binding::Value> target)
{
	return IPtr<Binding::Value>(owned(static_cast<Binding::Value*>(new Binding::ValueProxy(target))));
}

// 3,000 items, every fifth disabled and a separator after every seventh; or the tags 5, 7, 5, 9.
IPtr<Binding::Value> menu(bool repeatedTags)
{
	IPtr<UMenu> items = owned(new UMenu(u"Steps"));
	if(repeatedTags)
		for(int32 tag : {5, 7, 5, 9})
			items->addCommandItem(u"tag", tag);
	else
		for(int32 i = 0; i < 3000; i++)
		{
			UMenuItem* item = items->addCommandItem(u"item", i);
			if(i % 5 == 4)
				item->setEnabled(false);
			if(i % 7 == 6)
				items->addSeparator();
		}
	auto* made = new UMenuValue(items, repeatedTags ? UMenuValue::kTagMode : 0);
	made->setValue(repeatedTags ? 5 : 1500);
	return IPtr<Binding::Value>(owned(static_cast<Binding::Value*>(made)));
}

void BM_WheelOfHugeAgainstFiveNotches(benchmark::State& state, std::function<IPtr<Binding::Value>()> make)
{
	IPtr<Binding::Value> value = make();
	// Stepped whatever its range: a wide range would slide by a fraction of it instead.
	value->setClientFlagA(true);
	IPtr<Controls::UniControl> control = owned(new Controls::UniControl(value));
	control->setRect(Rect(0, 0, 200, 40), false);
	control->createDefaults();
	auto* gadget = new GadgetPart;
	control->addRenderer(gadget);
	gadget->release();
	CreatorParams params(nullptr, nullptr);
	control->setup(params);
	control->setStateDirect(kStateBuilding, false);
	control->setPartRect(Renderers::kGadgetPart, Rect(0, 0, 200, 40));

	auto turn = [&](double notches) {
		for(int32 i = 0; i < kEvents; i++)
		{
			UI::MouseEvent event;
			event.position = {50, 20};
			event.deltaY = (i % 2 == 0) ? notches : -notches;
			if(!Controls::Behaviors::editValueByWheel(*control, event, nullptr, false))
				return false;
		}
		return true;
	};
	double huge = 0, five = 0;
	bool stepped = true;
	for(auto _ : state)
	{
		huge += Bench::secondsOf([&] { stepped = turn(1e12) && stepped; });
		five += Bench::secondsOf([&] { stepped = turn(5) && stepped; });
	}
	Controls::Behaviors::MouseWheelEditCapture::instance().finish();
	if(!stepped)
		return state.SkipWithError("a wheel event did not step the value");
	benchmark::DoNotOptimize(value->getValue());
	state.SetItemsProcessed(int64(state.iterations()) * kEvents * 2);
	Bench::reportAgainst(state, "huge", huge, "five", five);
}

BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, wrappingIntegerOf360, [] { return integer(0, 359, true); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, wrappingFullInt32, [] { return integer(INT32_MIN, INT32_MAX, true); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, heldFullInt32, [] { return integer(INT32_MIN, INT32_MAX, false); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, wrappingFloatOf360, [] { return number(0, 359, 1, true); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, heldFloatOfStepOneThousandth, [] { return number(0, 1000, 0.001f, false); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, fraction, [] { return fraction(); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, wrappingFloatOfStepOneThousandth, [] { return number(0, 1000, 0.001f, true); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, proxyOfAWrappingMillion, [] { return proxyOf(integer(0, 999999, true)); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, menuOf3000Items, [] { return menu(false); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, tagMenuRoundARepeatedTag, [] { return menu(true); })
    ->Unit(benchmark::kMillisecond);

// stepBy of INT32_MAX against 5 on the same classes, up and down in turn.
void BM_StepByOfHugeAgainstFive(benchmark::State& state, std::function<IPtr<Binding::Value>()> make)
{
	IPtr<Binding::Value> value = make();
	auto turn = [&](int32 steps) {
		for(int32 i = 0; i < kEvents; i++)
			value->stepBy(i % 2 == 0 ? steps : (steps == INT32_MAX ? INT32_MIN : -steps));
	};
	double huge = 0, five = 0;
	for(auto _ : state)
	{
		huge += Bench::secondsOf([&] { turn(INT32_MAX); });
		five += Bench::secondsOf([&] { turn(5); });
	}
	benchmark::DoNotOptimize(value->getValue());
	state.SetItemsProcessed(int64(state.iterations()) * kEvents * 2);
	Bench::reportAgainst(state, "huge", huge, "five", five);
}

BENCHMARK_CAPTURE(BM_StepByOfHugeAgainstFive, wrappingIntegerOfAMillion, [] { return integer(0, 999999, true); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepByOfHugeAgainstFive, wrappingFloatOfStepOneThousandth, [] { return number(0, 1000, 0.001f, true); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepByOfHugeAgainstFive, heldFloatOfStepOneThousandth, [] { return number(0, 1000, 0.001f, false); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepByOfHugeAgainstFive, fraction, [] { return fraction(); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepByOfHugeAgainstFive, proxyOfAWrappingMillion, [] { return proxyOf(integer(0, 999999, true)); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepByOfHugeAgainstFive, menuOf3000Items, [] { return menu(false); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepByOfHugeAgainstFive, tagMenuRoundARepeatedTag, [] { return menu(true); })->Unit(benchmark::kMillisecond);

} // namespace
