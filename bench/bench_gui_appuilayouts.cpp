// Ten thousand layout passes of a text entry's layout (symbol, value and widget in a gadget
// beside a title) and of a value box's with its widget, over changing sizes, against a plain
// function that computes the same rectangles from the same numbers into an array
// (ratio_to_plain; goal: at most 3). The layouts' share is what they add around the arithmetic:
// measuring the texts through their accessors and handing each rectangle through the product
// to the renderer of its part.

#include "SmokeSize.h"

#include "gui/appui/layouts/FullGadgetLayouts.h"
#include "gui/appui/layouts/OptionalPartLayouts.h"
#include "gui/tests/LayoutTestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;
using namespace Quillmark::AppUI::Layouts;
using namespace Quillmark::AppUI::Layouts::LayoutTesting;
using namespace Quillmark::AppUI::Renderers;

namespace {

template <class Function>
double seconds(Function&& function)
{
	auto start = std::chrono::steady_clock::now();
	function();
	return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int32 clampTo(int32 value, int32 lo, int32 hi) { return value < lo ? lo : (value > hi ? hi : value); }

struct Numbers
{
	int32 W, H, L, R, titleWidth, valueWidth;
};

// The insets as the measurements make them from the texts' fonts (half the size each).
Numbers numbersFor(int32 width, int32 height, TextFixture& title, TextFixture& value)
{
	Numbers n{width, height, int32(height * 0.25), int32(height * 0.25), title.width, value.width};
	n.L = int32(title.fontSize / 2);
	if((value.alignment & 0xF) == 1)
		n.L = int32(value.fontSize / 2);
	else
		n.R = int32(value.fontSize / 2);
	return n;
}

int32 fit(const TextFixture& text, int32 available) { return available >= text.width ? text.width : 0; }

// Title, gadget, value, symbol, widget and the text entry of a control with a symbol, a widget
// and a title.
void plainTextEntry(const Numbers& n, const TextFixture& title, const TextFixture& value, Rect* out)
{
	const int32 s = n.H, w = n.H;
	const int32 g = clampTo(n.valueWidth + s + w, s, n.W);
	int32 a = clampTo(n.W - (n.L + n.R + g), 0, n.W);
	const int32 t = fit(title, a);
	int32 G = g;
	if(t == 0)
	{
		G = n.W;
		a = 0;
	}
	fit(value, clampTo(G - (s + w), 0, n.W));
	out[0] = Rect(n.L, 0, n.L + a, n.H - 1);
	out[1] = Rect(n.W - G, 0, n.W, n.H);
	out[2] = Rect(n.W - G + s, 0, n.W - w, n.H - 1);
	out[3] = Rect(n.W - G, 0, n.W - G + s, n.H);
	out[4] = Rect(n.W - w, 0, n.W, n.H);
	out[5] = out[1];
	out[5].subtract(out[3]);
}

// Gadget, value and widget of a left-justified value box with its widget.
void plainValueBox(const Numbers& n, const TextFixture& value, Rect* out)
{
	const int32 w = n.H;
	fit(value, n.W - w - n.L);
	out[0] = Rect(0, 0, n.W, n.H);
	out[1] = Rect(n.L, 0, n.W - w, n.H - 1);
	out[2] = Rect(n.W - w, 0, n.W, n.H);
}

void BM_LayoutPassesOverChangingSizes(benchmark::State& state)
{
	const int32 passes = Bench::smokeSize(10000, 100);
	TextFixture title(60, 1, 12.5f), entryValue(40, 1, 12.5f), boxValue(40, 1, 12.5f);
	SymbolFixture symbol;
	WidgetFixture widget;
	// One control of each kind for every width from 100 to 399, 25 high, so that the passes
	// meet changing sizes without resizing a view in between; each with the renderers of the
	// parts its control type has.
	struct Sized
	{
		IPtr<LayoutProductView> entry, box;
		Core::ReferencePtr<ILayout> entryLayout, boxLayout;
	};
	std::vector<Sized> sized;
	for(int32 width = 100; width < 400; ++width)
	{
		Sized one{owned(new LayoutProductView(Rect(0, 0, width, 25), {kTitlePart, kGadgetPart, kValuePart, kSymbolPart,
		                                                                kWidgetPart, kTextEntryPlaceholderPart})),
		          owned(new LayoutProductView(Rect(0, 0, width, 25), {kGadgetPart, kValuePart, kWidgetPart})),
		          Core::ReferencePtr<ILayout>::adopt(new OptTitleGadgetOptSymbolValueWidget(true)),
		          Core::ReferencePtr<ILayout>::adopt(new GadgetValueWidget)};
		one.entry->setTitleAccessor(&title);
		one.entry->setValueAccessor(&entryValue);
		one.entry->setSymbolAccessor(&symbol);
		one.entry->setWidgetAccessor(&widget);
		one.box->setValueAccessor(&boxValue);
		one.box->setWidgetAccessor(&widget);
		one.entry->setLayout(one.entryLayout.get());
		one.box->setLayout(one.boxLayout.get());
		sized.push_back(std::move(one));
	}
	auto indexOf = [&](int32 pass) { return size_t(pass * 37) % sized.size(); };

	Rect plain[6];
	int64 sum = 0;
	auto layoutPasses = [&] {
		for(int32 pass = 0; pass < passes; ++pass)
		{
			Sized& one = sized[indexOf(pass)];
			one.entryLayout->layout();
			one.boxLayout->layout();
		}
		Rect gadget;
		sized[0].entry->getPartRect(Renderers::kGadgetPart, gadget);
		sum += gadget.left;
	};
	auto plainPasses = [&] {
		for(int32 pass = 0; pass < passes; ++pass)
		{
			const int32 width = 100 + int32(indexOf(pass));
			plainTextEntry(numbersFor(width, 25, title, entryValue), title, entryValue, plain);
			benchmark::DoNotOptimize(plain);
			plainValueBox(numbersFor(width, 25, title, boxValue), boxValue, plain);
			benchmark::DoNotOptimize(plain);
		}
	};

	double layoutTime = 0, plainTime = 0;
	int64 round = 0;
	for(auto _ : state)
	{
		if(round++ % 2 == 0)
		{
			layoutTime += seconds(layoutPasses);
			plainTime += seconds(plainPasses);
		}
		else
		{
			plainTime += seconds(plainPasses);
			layoutTime += seconds(layoutPasses);
		}
	}
	benchmark::DoNotOptimize(sum);
	state.counters["ratio_to_plain"] = plainTime > 0 ? layoutTime / plainTime : 0;
	state.SetItemsProcessed(state.iterations() * passes * 2);
	for(Sized& one : sized)
	{
		one.entry->setTitleAccessor(nullptr);
		one.entry->setValueAccessor(nullptr);
		one.box->setValueAccessor(nullptr);
	}
}

} // namespace

BENCHMARK(BM_LayoutPassesOverChangingSizes)->Unit(benchmark::kMillisecond)->Iterations(20);
