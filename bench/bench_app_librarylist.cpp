// The main window's library list for 2,000 libraries: the list view built from the program's
// skin (one line per library, with its picture, texts, badges and buttons) and laid out, against
// 2,000 plain rows of fixed size in one column. "vs_plain" is ours over the time of the rows added
// to the column as it takes them, laid out again on every addition; the goal is at most 2.
// "vs_plain_suspended" is ours over the same rows added with the column's layout suspended and
// laid out once, as the list adds its lines: what building the lines costs beyond the rows.

#include "app/DisabledView.h"
#include "app/ProductInfoListController.h"
#include "app/ProductPictures.h"
#include "app/RodaridManagerViewController.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScrollView.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"

using namespace Quillmark;

namespace {

constexpr int32 kLibraries = 2000;

void fillModel(WQDState& model)
{
	for(int32 i = 0; i < kLibraries; i++)
	{
		WQDManufacturer* maker = model.findOrAddManufacturer("Maker " + std::to_string(i % 40));
		FUID setId;
		for(int32 b = 0; b < 16; b++)
			setId.bytes()[b] = uint8((i >> (b % 4 * 8)) + b + 1);
		std::string name = "Library " + std::to_string(i);
		auto library = std::make_unique<WQDLibrary>(maker, name, "", CmUID(setId), i % 7 == 0 ? 3 : 2, "");
		auto container = std::make_unique<WQDKPXSound>();
		container->setFileLocation(Core::URI::fromPath("/nowhere/" + name + ".kpxsound"));
		container->setFileSize(1000 + i);
		library->addKPXSound(std::move(container));
		std::string key = WQDManufacturer::libraryKey(*library);
		maker->addLibrary(key, std::move(library));
	}
}

void BM_LibraryList(benchmark::State& state)
{
	IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
	if(!factory)
		return state.SkipWithError("no graphics library");
	GTK::setHiDPIBitmapDrawing(factory);
	UI::Platform::Headless::Options options;
	options.graphics = factory;
	if(!UI::Platform::Headless::install(options))
		return state.SkipWithError("no headless platform");
	Core::IAppContext* application = Core::createAppContext();
	UI::Config config;
	UI::registerContext(application->registry(), config);
	{
		IPtr<UDesktop> desktop = owned(new UDesktop);
		WQD::DisabledView::registerCreator();
		UIWizard wizard;
		UIWizard::AlternateWizard scope(&wizard);
		if(!wizard.loadSkin(std::string(SHELFWRIGHT_SKIN_DIR) + "/skin.xml"))
			return state.SkipWithError("no skin");
		WQDState model;
		fillModel(model);
		IPtr<WQD::RodaridManagerViewController> controller = owned(new WQD::RodaridManagerViewController(&model, nullptr));
		WQD::ProductInfoListController* list = controller->getListController();
		list->setPage(WQD::ProductInfoListController::kAllRowsPage);
		double ours = 0, plain = 0, plainSuspended = 0;
		int32 lines = 0;
		for(auto _ : state)
		{
			ours += Bench::secondsOf([&] {
				IPtr<UView> view = owned(wizard.createView("RodaridManager", controller, nullptr));
				if(URowColumn* column = list->getListView())
				{
					column->relayout();
					lines = column->getChildCount();
				}
				benchmark::DoNotOptimize(view.get());
			});
			plain += Bench::secondsOf([&] {
				IPtr<URowColumn> column = owned(new URowColumn(Rect(0, 0, 880, 400), URowColumn::kVertical));
				for(int32 i = 0; i < kLibraries + 1; i++)
					column->addView(IPtr<UView>(owned(new UView(Rect(0, 0, 880, 72), nullptr))));
				benchmark::DoNotOptimize(column.get());
			});
			plainSuspended += Bench::secondsOf([&] {
				IPtr<URowColumn> column = owned(new URowColumn(Rect(0, 0, 880, 400), URowColumn::kVertical));
				{
					URowColumn::Suspender suspended(*column, column, false);
					for(int32 i = 0; i < kLibraries + 1; i++)
						column->addView(IPtr<UView>(owned(new UView(Rect(0, 0, 880, 72), nullptr))));
				}
				column->relayout();
				benchmark::DoNotOptimize(column.get());
			});
		}
		state.counters["lines"] = lines;
		Bench::reportAgainst(state, "ours", ours, "plain_suspended", plainSuspended);
		Bench::reportAgainst(state, "ours", ours, "plain", plain);
		controller.reset();
	}
	WQD::ProductPictures::resetProcessState();
	UI::unregisterContext(application->registry());
	UI::Platform::Headless::uninstall();
}
BENCHMARK(BM_LibraryList)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
