// One wheel event of 10^12 notches against one of 5 on each class of stepped value: 1,000
// events each way over a control's gadget, up and down in turn, on a wrapping integer of 360
// values, a wrapping and a held integer of the full int32 range, a wrapping float of 360 whole
// steps, a held float of step 0.001 over 0..1000 (a step without an exact binary grid, so that
// its steps are added up along the float's spacings), a wrapping one of that step (a million and
// one points of its grid a turn), a fraction, a proxy of a wrapping integer of a million values,
// a menu of 3,000 items, a tag menu whose repeated tag sends the steps round, a colour value, a
// plug-in's parameter of a million values and a scroll value of a million positions. "vs_five"
// is the time of the huge events over that of the small ones: a huge event costs a bounded
// number of steps, not n. The same for stepBy of INT32_MAX against 5, each way in turn. And
// stepBy of the int32 limits against 1,000 steps from a start off the grid of a wrapping float
// whose step neither divides its span nor has an exact binary form, where the sums drift by a
// rounding a turn for tens of thousands of turns before they land on the grid: "vs_thousand".

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/SmokeSize.h"
#include "gui/appui/controls/MouseWheelEditCapture.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/menus/UMenuValue.h"
#include "gui/plugview/UPluginValue.h"
#include "gui/values/FloatValue.h"
#include "gui/values/RationalValue.h"
#include "gui/values/UColorValue.h"
#include "gui/values/ValueProxy.h"
#include "gui/view/UScrollValue.h"
#include "ui/context/UIEvents.h"

#include <algorithm>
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

IPtr<Binding::Value> colour()
{
	auto* made = new UColorValue;
	made->setColor(0x80808080u, false);
	return IPtr<Binding::Value>(owned(static_cast<Binding::Value*>(made)));
}

// The value holds its parameter.
IPtr<Binding::Value> plugInParameter()
{
	IPtr<Binding::Value> parameter = integer(0, 999999, false);
	parameter->setValue(500000);
	return IPtr<Binding::Value>(owned(static_cast<Binding::Value*>(new UPluginValue(parameter->asValue2(), "gain"))));
}

IPtr<Binding::Value> scroll()
{
	auto* made = new UScrollValue;
	made->setMax(999999);
	made->setValue(500000);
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
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, colourValue, [] { return colour(); })->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, plugInParameterOfAMillion, [] { return plugInParameter(); })
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WheelOfHugeAgainstFiveNotches, scrollValueOfAMillion, [] { return scroll(); })->Unit(benchmark::kMillisecond);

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

// stepBy of the int32 limits against 1,000 steps, up and down in turn, each from the same start
// off the grid.
void BM_StepByOffTheGridAgainstAThousand(benchmark::State& state, float maximum, float offset)
{
	IPtr<Binding::Value> value = number(0, maximum, 0.3f, true);
	auto* stepped = static_cast<Binding::FloatValue*>(value.get());
	const float start = offset * 0.3f;
	const int32 events = std::max(kEvents / 10, 2);
	auto turn = [&](int32 steps, int32 down) {
		for(int32 i = 0; i < events; i++)
		{
			stepped->setFloat(start);
			value->stepBy(i % 2 == 0 ? steps : down);
		}
	};
	double huge = 0, thousand = 0;
	for(auto _ : state)
	{
		huge += Bench::secondsOf([&] { turn(INT32_MAX, INT32_MIN); });
		thousand += Bench::secondsOf([&] { turn(1000, -1000); });
	}
	benchmark::DoNotOptimize(stepped->getFloat());
	state.SetItemsProcessed(int64(state.iterations()) * events * 2);
	Bench::reportAgainst(state, "huge", huge, "thousand", thousand);
}

BENCHMARK_CAPTURE(BM_StepByOffTheGridAgainstAThousand, zeroToTenStepThreeTenths, 10.f, 0.37f)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepByOffTheGridAgainstAThousand, zeroToTwoStepThreeTenths, 2.f, 0.625f)->Unit(benchmark::kMillisecond);

} // namespace
