// Building and drawing a panel of 1,000 newer-layer controls of mixed types from a skin, against
// making and drawing 1,000 classic text displays with the same values. Ours: the wizard builds
// the panel's template (every creator builds its control through the control builder: value,
// behaviour, layout, renderers, finish), the panel goes into a render window and the whole
// window is drawn into an offscreen, so that every control runs its first update pass and
// draws. The baseline makes the same 1,000 text displays on the same values at the same places
// and draws the same window. "vs_plain" is ours over the baseline's time (goal: at most 3).

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "graphics/gtk/Bitmap.h"
#include "graphics/gtk/Offscreen.h"
#include "gui/appui/builder/BuilderReportControl.h"
#include "gui/appui/builder/ControlComposition.h"
#include "gui/appui/builder/DisplayCreators.h"
#include "gui/appui/builder/TabCreators.h"
#include "gui/appui/builder/ValueTextComposition.h"
#include "gui/appui/core/AppCreatorRegistry.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URenderWindow.h"

#include <cstdlib>
#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::AppUI;

namespace {

const int32 kControls = Bench::smokeSize(1000, 40);
constexpr int32 kColumns = 20, kWidth = 100, kHeight = 25, kValues = 16;

// The mix, in the order of registration: buttons, status lines, sliders, tabs, displays, entries,
// text values, boxes and zone controls, each with the attributes it is mostly used with.
struct Kind
{
	const char* type;
	ControlCreator creator;
	const char* attributes;
};

const std::vector<Kind>& kinds()
{
	using namespace Controls;
	static const std::vector<Kind> list = {
	    {"radio-button", [](const CreatorParams& p) { return createRadioButtonControl(p, false); }, "title='One'"},
	    {"status-line-display", &createStatusLineDisplay, "title='Sync'"},
	    {"status-line-onoff-display", &createStatusLineOnoffDisplay, "title='Click' symbol='x'"},
	    {"strip-value-slider", [](const CreatorParams& p) { return createStripValueSliderControl(p, false); },
	     "title='Pan'"},
	    {"nav-tab-top", &createNavTabTop, "title='Edit'"},
	    {"nav-tab-side", &createNavTabSide, "title='Mix'"},
	    {"text-display", &createTextDisplay, "title='Time'"},
	    {"text-display-block", &createTextDisplayBlock, ""},
	    {"text-entry", &createTextEntry, ""},
	    {"text-search", &createTextSearch, ""},
	    {"text-value", [](const CreatorParams& p) { return createTextValueControl(p, false, false); }, ""},
	    {"text-value-bold", [](const CreatorParams& p) { return createTextValueControl(p, false, true); }, ""},
	    {"value-box", [](const CreatorParams& p) { return createValueBoxControl(p, false, true); }, ""},
	    {"wheel-box", [](const CreatorParams& p) { return createValueBoxControl(p, false, false); }, ""},
	    {"zone-tab-handle", &createZoneTabHandle, "title='Zone'"},
	    {"zone-option-menu", &createZoneOptionMenu, ""},
	    {"state-text-value", &createStateTextValue, ""},
	};
	return list;
}

// The values by name, made once and handed out for every build.
class PanelController : public FController
{
public:
	PanelController()
	{
		for(int32 i = 0; i < kValues; i++)
		{
			auto value = owned(new Binding::IntValue(0, 100));
			value->setValue(i * 6);
			values.push_back(value);
		}
	}
	Binding::Value* getValue(const char8* name) override
	{
		const int32 index = name && name[0] == 'v' ? std::atoi(name + 1) : -1;
		return index >= 0 && index < kValues ? values[size_t(index)].get() : nullptr;
	}

	std::vector<IPtr<Binding::IntValue>> values;
};

// Every child a built control, none of them a report of an authoring error.
bool allBuilt(UView* panel)
{
	if(!panel || panel->getChildCount() != kControls)
		return false;
	for(int32 i = 0; i < kControls; i++)
		if(!castTo<UControl>(panel->getChild(i)) || dynamic_cast<Controls::BuilderReportControl*>(panel->getChild(i)))
			return false;
	return true;
}

Rect placeOf(int32 index)
{
	const int32 left = (index % kColumns) * kWidth, top = (index / kColumns) * kHeight;
	return Rect(left, top, left + kWidth, top + kHeight);
}

void BM_AppUIControlsFromASkin(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	for(const Kind& kind : kinds())
		registerAppControl(kind.type, kind.creator, [] { return static_cast<FTagNode*>(new AppControlNode); });
	const int32 width = kColumns * kWidth, height = ((kControls + kColumns - 1) / kColumns) * kHeight;
	std::string skin = "<skin><templates><template name='panel' size='0,0," + std::to_string(width) + "," +
	                   std::to_string(height) + "'>";
	for(int32 i = 0; i < kControls; i++)
	{
		const Kind& kind = kinds()[size_t(i) % kinds().size()];
		const Rect place = placeOf(i);
		skin += "<" + std::string(kind.type) + " name='v" + std::to_string(i % kValues) + "' rect='" +
		        std::to_string(place.left) + "," + std::to_string(place.top) + "," + std::to_string(kWidth) + "," +
		        std::to_string(kHeight) + "' " + kind.attributes + "/>";
	}
	skin += "</template></templates></skin>";
	UIWizard* wizard = UIWizard::getInstance();
	if(!wizard->parseDescription(skin.c_str()))
		return state.SkipWithError("the skin did not parse");

	IPtr<PanelController> controller = owned(new PanelController);
	IPtr<URenderWindow> window = owned(new URenderWindow(Rect(0, 0, width, height), 0, nullptr));
	window->setBackgroundBrush(GTK::Brush(GTK::Color(0xFFFFFFFFu)));
	window->open();
	GTK::Bitmap canvas(width, height, 0, 1.0);
	auto device = Core::ReferencePtr<GTK::Offscreen>::adopt(new GTK::Offscreen(&canvas));
	auto drawAll = [&] {
		DirtyRectList all;
		all.add({{0, 0}, {double(width), double(height)}});
		window->drawWindow(*device, all);
	};

	double ours = 0, plain = 0;
	for(auto _ : state)
	{
		IPtr<UView> built;
		ours += Bench::secondsOf([&] {
			built = owned(wizard->createView("panel", controller.get(), nullptr));
			if(built)
				window->addView(built);
			drawAll();
		});
		if(!allBuilt(built.get()))
		{
			state.SkipWithError("the panel did not build every control");
			break;
		}
		if(window->removeView(built.get()))
			built->release();
		built.reset();

		IPtr<UView> parent = owned(new UView(Rect(0, 0, width, height), nullptr));
		plain += Bench::secondsOf([&] {
			for(int32 i = 0; i < kControls; i++)
				parent->addView(static_cast<UView*>(
				    new UTextDisplay(placeOf(i), 0, controller->values[size_t(i % kValues)].get(), nullptr, -1)));
			window->addView(parent);
			drawAll();
		});
		if(window->removeView(parent.get()))
			parent->release();
	}
	window->close();
	state.SetItemsProcessed(int64(state.iterations()) * kControls);
	Bench::reportAgainst(state, "ours", ours, "plain", plain);
}
BENCHMARK(BM_AppUIControlsFromASkin)->Unit(benchmark::kMillisecond);

} // namespace
