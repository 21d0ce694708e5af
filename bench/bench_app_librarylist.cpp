// The main window's library list: the list view built from the program's skin (one line per
// library, with its picture, texts, badges and buttons) and laid out, and the changes a user
// makes to it afterwards.
//
// BM_LibraryList (2,000 libraries) against plain rows of fixed size in one column: "vs_plain" is
// ours over the time of the rows added to the column as it takes them, laid out again on every
// addition; the goal is at most 2. "vs_plain_suspended" is ours over the same rows added with the
// column's layout suspended and laid out once, as the list adds its lines: what building the
// lines costs beyond the rows.
//
// BM_LibraryListChange over 300 and 2,000 libraries, as built above and in an open window that
// is drawn after each step: a filter change (clearing a filter that showed a few lines), a sort
// change (by size, then back by name) and a page change (from one family back to all
// libraries), each timed as "change" and set against building the same lines once
// ("vs_build"); the goal is at most 0.1. "build_vs_plain" is that first build over plain rows
// laid out as they are added (as "vs_plain" above; its goal, at most 2, is that of 2,000
// libraries).

#include "app/DisabledView.h"
#include "app/ProductInfoListController.h"
#include "app/ProductPictures.h"
#include "app/RodaridManagerViewController.h"
#include "bench/BenchSupport.h"
#include "bench/GuiBenchSupport.h"
#include "bench/SmokeSize.h"
#include "core/ComponentContext.h"
#include "gui/app/UDesktop.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "platform/headless/Controller.h"
#include "platform/headless/Headless.h"
#include "ui/context/Context.h"

using namespace Quillmark;

namespace {

constexpr int32 kLibraries = Bench::smokeSize(2000, 300);

void fillModel(WQDState& model, int32 libraries)
{
	for(int32 i = 0; i < libraries; i++)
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

// The headless platform with the graphics library, the UI context and the program's skin, for
// the life of one benchmark.
class ListScene
{
public:
	explicit ListScene(benchmark::State& state) : state(state)
	{
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		if(!factory)
		{
			state.SkipWithError("no graphics library");
			return;
		}
		GTK::setHiDPIBitmapDrawing(factory);
		UI::Platform::Headless::Options options;
		options.graphics = factory;
		if(!UI::Platform::Headless::install(options))
		{
			state.SkipWithError("no headless platform");
			return;
		}
		installed = true;
		application = Core::createAppContext();
		UI::Config config;
		UI::registerContext(application->registry(), config);
		desktop = owned(new UDesktop);
		WQD::DisabledView::registerCreator();
		scope = std::make_unique<UIWizard::AlternateWizard>(wizard.get());
		if(!wizard->loadSkin(std::string(SHELFWRIGHT_SKIN_DIR) + "/skin.xml"))
		{
			state.SkipWithError("no skin");
			return;
		}
		ready = true;
	}
	~ListScene()
	{
		controller.reset();
		scope.reset();
		wizard.reset();
		desktop.reset();
		if(!installed)
			return;
		WQD::ProductPictures::resetProcessState();
		UI::unregisterContext(application->registry());
		UI::Platform::Headless::uninstall();
	}
	ListScene(const ListScene&) = delete;
	ListScene& operator=(const ListScene&) = delete;

	// The model and the main window's controller, the list on the page of all libraries.
	WQD::ProductInfoListController* makeController(int32 libraries)
	{
		fillModel(model, libraries);
		controller = owned(new WQD::RodaridManagerViewController(&model, nullptr));
		WQD::ProductInfoListController* list = controller->getListController();
		list->setPage(WQD::ProductInfoListController::kAllRowsPage);
		return list;
	}
	// The main window's content from the skin, the list laid out; the count of its lines.
	IPtr<UView> build(WQD::ProductInfoListController& list, int32& lines)
	{
		IPtr<UView> view = owned(wizard->createView("RodaridManager", controller, nullptr));
		if(URowColumn* column = list.getListView())
		{
			column->relayout();
			lines = column->getChildCount();
		}
		return view;
	}

	bool ready = false;
	WQDState model;
	IPtr<WQD::RodaridManagerViewController> controller;

private:
	benchmark::State& state;
	bool installed = false;
	Core::IAppContext* application = nullptr;
	IPtr<UDesktop> desktop;
	std::unique_ptr<UIWizard> wizard = std::make_unique<UIWizard>();
	std::unique_ptr<UIWizard::AlternateWizard> scope;
};

// Plain rows of a line's size added to a column as it takes them, laid out on every addition.
double plainRowsSeconds(int32 rows)
{
	return Bench::secondsOf([rows] {
		IPtr<URowColumn> column = owned(new URowColumn(Rect(0, 0, 880, 400), URowColumn::kVertical));
		for(int32 i = 0; i < rows; i++)
			column->addView(IPtr<UView>(owned(new UView(Rect(0, 0, 880, 72), nullptr))));
		benchmark::DoNotOptimize(column.get());
	});
}

void BM_LibraryList(benchmark::State& state)
{
	ListScene scene(state);
	if(!scene.ready)
		return;
	WQD::ProductInfoListController* list = scene.makeController(kLibraries);
	double ours = 0, plain = 0, plainSuspended = 0;
	int32 lines = 0;
	for(auto _ : state)
	{
		ours += Bench::secondsOf([&] {
			IPtr<UView> view = scene.build(*list, lines);
			benchmark::DoNotOptimize(view.get());
		});
		plain += plainRowsSeconds(kLibraries + 1);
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
}
BENCHMARK(BM_LibraryList)->Unit(benchmark::kMillisecond)->Iterations(Bench::smokeSize(3, 1));

enum ListChange : int64
{
	kFilterChange = 0,
	kSortChange = 1,
	kPageChange = 2
};

// Builds the window's content once, then repeats the change: the change's time against the
// build's. With "window" 1 the content is in an open window, drawn after the build and after
// each change (its lines attach to the window and leave it as they open and close).
void BM_LibraryListChange(benchmark::State& state)
{
	ListScene scene(state);
	if(!scene.ready)
		return;
	const int64 change = state.range(0);
	const bool inWindow = state.range(2) != 0;
	WQD::ProductInfoListController* list = scene.makeController(int32(state.range(1)));
	UI::Platform::Headless::Controller* platform = UI::Platform::Headless::getController();
	auto settle = [&] {
		if(inWindow)
			platform->flush();
	};
	IPtr<UWindow> window;
	if(inWindow)
	{
		window = owned(new UWindow(Rect(100, 100, 1100, 800), 0, u"bench"));
		window->open();
		settle();
	}
	int32 lines = 0;
	IPtr<UView> view;
	const double build = Bench::secondsOf([&] {
		view = scene.build(*list, lines);
		if(window)
			window->addView(IPtr<UView>(view));
		settle();
	});
	double changed = 0;
	for(auto _ : state)
	{
		switch(change)
		{
		case kFilterChange:
			// Typed first (a few lines stay), then cleared: every line shows again.
			list->setNameFilter("library 1");
			settle();
			changed += Bench::secondsOf([&] {
				list->setNameFilter("");
				settle();
			});
			break;
		case kSortChange:
			changed += Bench::secondsOf([&] {
				list->setSortMode(WQD::ProductInfoListController::kSortBySize);
				settle();
				list->setSortMode(WQD::ProductInfoListController::kSortByName);
				settle();
			}) / 2;
			break;
		default:
			list->setPage(3);
			settle();
			changed += Bench::secondsOf([&] {
				list->setPage(WQD::ProductInfoListController::kAllRowsPage);
				settle();
			});
			break;
		}
		benchmark::DoNotOptimize(list->getListView());
	}
	if(window)
		window->closeAndRelease();
	view.reset();
	state.counters["lines"] = lines;
	const double runs = double(state.iterations());
	state.counters["build_s"] = build;
	state.counters["change_s"] = changed / runs;
	state.counters["vs_build"] = build > 0 ? changed / runs / build : 0;
	const double plain = plainRowsSeconds(lines);
	state.counters["build_vs_plain"] = plain > 0 ? build / plain : 0;
}
BENCHMARK(BM_LibraryListChange)
    ->ArgNames({"change", "libraries", "window"})
    ->ArgsProduct({{kFilterChange, kSortChange, kPageChange}, {Bench::smokeSize(300, 50), kLibraries}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Bench::smokeSize(3, 1));

} // namespace
