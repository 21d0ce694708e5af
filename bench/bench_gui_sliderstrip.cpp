// A horizontal slim slider strip of 200 × 25 through 10,000 value changes: each change runs the
// strip's colours, layout and state and draws it into an offscreen, against a plain loop that
// computes the same track, fill and handle rectangles and fills two rounded rectangles and an
// ellipse with the offscreen's draw device directly ("vs_plain": ours over the plain time; goal:
// at most 2). The frames have no colour, so that both sides draw the same three shapes.

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/ComplexShape.h"
#include "graphics/gtk/DevicePaths.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/renderers/RendererBase.h"
#include "gui/appui/widgets/SliderStripWidgets.h"
#include "gui/view/ViewDrawPortFactory.h"
#include "platform/flatcanvas/IDrawDevice.h"

#include <algorithm>

using namespace Quillmark;
using namespace Quillmark::AppUI;

namespace {

const int32 kChanges = Bench::smokeSize(10000, 100);
constexpr int32 kWidth = 200;
constexpr int32 kHeight = 25;
constexpr uint32 kTrack = 0xFF404040u, kFill = 0xFF2080E0u, kHandle = 0xFFE0E0E0u;

// The strip's track, fill and handle colours; its frames have none.
class FillColors : public Colors::CustomAlgorithm
{
public:
	uint32 getColorById(uint16 id) override
	{
		switch(id)
		{
		case 40: return kTrack;
		case 41: return kFill;
		case 36: return kHandle;
		default: return 0;
		}
	}
};

// Holds the gadget's rectangle, as a control's gadget renderer does.
class GadgetPart : public Renderers::RendererBase
{
public:
	uint16 getUpdateMask() const override { return 0; }
	uint8 getPart() const override { return Renderers::kGadgetPart; }
	void draw(GTK::ViewDrawPort&) override {}
};

void BM_SliderStripValueChanges(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 1000));
	IPtr<Controls::UniControl> control = owned(new Controls::UniControl(value));
	control->setRect(Rect(0, 0, kWidth, kHeight), false);
	control->createDefaults();
	auto* gadget = new GadgetPart;
	control->addRenderer(gadget);
	gadget->release();
	auto* strip = new Widgets::SlimSliderStripHorizWidget(Widgets::kExtentLeft);
	control->addRenderer(strip);
	strip->release();
	CreatorParams params(nullptr, nullptr);
	control->setup(params);
	control->setStateDirect(kStateBuilding, false);
	control->setStateDirect(kStateEnabled, true);
	const Rect frame(0, 0, kWidth, kHeight);
	control->setPartRect(Renderers::kGadgetPart, frame);
	control->setPartRect(Renderers::kWidgetPart, frame);
	FillColors colors;

	GTK::Bitmap canvas(kWidth, kHeight, 0, 1.0);
	auto offscreen = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	UI::ViewDrawPortFactory factory(offscreen.get());
	UI::IViewDrawPortFactory& ports = factory;

	double ours = 0, plain = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			for(int32 i = 0; i < kChanges; i++)
			{
				value->setValue(i % 1001);
				strip->updateColors(control, &colors);
				strip->updateLayout(control);
				strip->updateState(control, &colors);
				GTK::ViewDrawPort port = ports.createDrawPort(0, 0, {{0, 0}, {double(kWidth), double(kHeight)}});
				strip->draw(port);
			}
		});
		plain += Bench::secondsOf([&] {
			for(int32 i = 0; i < kChanges; i++)
			{
				const double v = double(i % 1001) / 1000;
				const double h = kHeight, inset = h / Widgets::getCrossDivisor(h);
				const Graphics::RectF track{h * 0.125, inset, kWidth - h * 0.25, h - 2 * inset};
				const double size = track.height * 2.25;
				const Graphics::RectF handle{track.x - 1 + (track.width + 2 - size) * v, (h - size) * 0.5, size, size};
				const Graphics::RectF fill{track.x, track.y, std::max(0.0, handle.x + 2 - track.x), track.height};
				offscreen->drawWithDevice(false, [&](Graphics::IDrawDevice& device) {
					device.setAntialias(true);
					device.setFillColor(kTrack);
					device.drawPath(GTK::createRoundRectPath(track.x, track.y, track.width, track.height, 1), Graphics::kDrawFill, 0);
					device.setFillColor(kFill);
					device.drawPath(GTK::createRoundRectPath(fill.x, fill.y, fill.width, fill.height, 1), Graphics::kDrawFill, 0);
					device.setFillColor(kHandle);
					device.drawEllipse(handle, Graphics::kDrawFill);
				});
			}
		});
	}
	state.SetItemsProcessed(int64(state.iterations()) * kChanges);
	Bench::reportAgainst(state, "ours", ours, "plain", plain);
}
BENCHMARK(BM_SliderStripValueChanges)->Unit(benchmark::kMillisecond);

} // namespace
