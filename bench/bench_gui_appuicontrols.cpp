// Building the newer layer's controls from the skin against building classic switches from it:
// a template of 500 check boxes, push buttons and value boxes (one in three each) bound to the
// controller's values, against a template of 500 bitmap switches of the same sizes bound to
// the same values, each built by the skin wizard and released again. "vs_classic" is the newer
// controls' time over the classic switches' (goal: at most 3).

#include "base/values/IntValue.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "core/ComponentContext.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/core/Startup.h"
#include "gui/skin/IController.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UView.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"

#include <map>
#include <string>

using namespace Quillmark;

namespace {

constexpr int32 kControls = 500;
constexpr int32 kColumns = 10;
constexpr int32 kCellWidth = 100;
constexpr int32 kCellHeight = 25;

// The same grid of cells for both templates: element NAME with the attributes, at cell i.
std::string cells(const char* const (&elements)[3], const std::string& attributes)
{
	std::string text;
	for(int32 i = 0; i < kControls; i++)
	{
		const int32 x = (i % kColumns) * kCellWidth, y = (i / kColumns) * kCellHeight;
		text += std::string("<") + elements[i % 3] + " name='v" + std::to_string(i) + "' size='" + std::to_string(x) +
		        "," + std::to_string(y) + "," + std::to_string(kCellWidth) + "," + std::to_string(kCellHeight) +
		        "'" + attributes + "/>";
	}
	return text;
}

std::string controlsSkin()
{
	const char* const appui[3] = {"check-box", "push-button", "value-box"};
	const char* const classic[3] = {"switch", "switch", "switch"};
	const std::string size = "0,0," + std::to_string(kColumns * kCellWidth) + "," +
	                         std::to_string(kControls / kColumns * kCellHeight);
	return "<skin><resources><dbitmap name='strip' size='" + std::to_string(kCellWidth) + "," +
	       std::to_string(kCellHeight * 6) + "'/></resources><templates><template name='appui' size='" + size + "'>" +
	       cells(appui, " title='Option'") + "</template><template name='classic' size='" + size + "'>" +
	       cells(classic, " bitmap='strip' style='onoff'") + "</template></templates></skin>";
}

// One on/off value per control, found by name.
class ValuesController : public FController
{
public:
	ValuesController()
	{
		for(int32 i = 0; i < kControls; i++)
			values["v" + std::to_string(i)] = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
	}
	Binding::Value* getValue(const char8* name) override
	{
		auto found = values.find(name ? name : "");
		return found == values.end() ? nullptr : found->second.get();
	}
	std::map<std::string, IPtr<Binding::Value>> values;
};

void BM_AppUIControlsFromTheSkin(benchmark::State& state)
{
	if(!Bench::loadGraphicsOnce())
		return state.SkipWithError("no graphics library");
	UI::Platform::Headless::Options options;
	options.graphics = GTK::getHiDPIBitmapDrawing();
	if(!UI::Platform::Headless::install(options))
		return state.SkipWithError("no headless platform");
	Core::IAppContext* application = Core::createAppContext();
	UI::Config config;
	UI::registerContext(application->registry(), config);
	AppUI::runPreInitializers();
	{
		UIWizard wizard;
		UIWizard::AlternateWizard currentWizard{&wizard};
		IPtr<UDesktop> desktop = owned(new UDesktop);
		IPtr<ValuesController> controller = owned(new ValuesController);
		if(!wizard.parseDescription(controlsSkin().c_str()))
			state.SkipWithError("the skin did not parse");
		else
		{
			int32 built = 0;
			auto build = [&](const char* name) {
				IPtr<UView> view = owned(wizard.createView(name, controller.get(), nullptr));
				built = view ? view->getChildCount() : 0;
			};
			double ours = 0, classic = 0;
			int64 round = 0;
			for(auto _ : state)
			{
				// Alternated, so that neither side always finds the caches warm.
				if(round++ % 2 == 0)
				{
					ours += Bench::secondsOf([&] { build("appui"); });
					classic += Bench::secondsOf([&] { build("classic"); });
				}
				else
				{
					classic += Bench::secondsOf([&] { build("classic"); });
					ours += Bench::secondsOf([&] { build("appui"); });
				}
			}
			if(built != kControls)
				state.SkipWithError("not every element became a control");
			state.SetItemsProcessed(int64(state.iterations()) * kControls);
			Bench::reportAgainst(state, "appui", ours, "classic", classic);
		}
	}
	UI::unregisterContext(application->registry());
	UI::Platform::Headless::uninstall();
}
BENCHMARK(BM_AppUIControlsFromTheSkin)->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(40, 2));

} // namespace
