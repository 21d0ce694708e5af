#pragma once
// What the main window's tests share: a scratch root with a hand-made library model whose
// containers are real files, the program's own skin loaded into a wizard of the test, and the
// main window controller with its window content built from the "RodaridManager" template.

#include "../../gui/tests/ValueTestSupport.h"
#include "app/AppTexts.h"
#include "app/ProductInfoController.h"
#include "app/ProductInfoListController.h"
#include "app/RodaridManagerViewController.h"
#include "app/RodaridManagerWindowView.h"
#include "app/DisabledView.h"
#include "app/ProductPictures.h"
#include "core/AlertDialog.h"
#include "core/JobQueue.h"
#include "core/NoEventQueue.h"
#include "core/ComponentContext.h"
#include "core/ComponentRegistry.h"
#include "files/SystemFolders.h"
#include "gui/skin/UIWizard.h"
#include "base/values/StringValue.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"
#include "library/tests/support/ReportModel.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace Quillmark::MainWindowTesting {

// Jobs posted for the main thread reach the process-wide queue while it lives; runJobs runs
// those pending, as the main loop's idle work does.
class QueuedJobs
{
public:
	QueuedJobs() { Core::getAppContext()->registry().set(Core::makeBorrowedRecord<Model::IEventQueue>(&queue)); }
	~QueuedJobs()
	{
		Threading::getJobQueue().clear();
		Core::getAppContext()->registry().remove(Model::IEventQueue::interfaceName);
	}
	QueuedJobs(const QueuedJobs&) = delete;
	QueuedJobs& operator=(const QueuedJobs&) = delete;
	void runJobs() { Threading::getJobQueue().processAll(); }

private:
	Threading::EventQueue queue;
};

// The alert service of the window's tests, registered in the test's own application context:
// each alert is recorded and answered with the next scripted button text (none: closed).
class WindowAlerts final : public Alert::IDialog
{
public:
	struct Shown
	{
		int32 kind = -1;
		std::string message;
		std::vector<std::string> buttons;
	};

	WindowAlerts()
	{
		Core::getAppContext()->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(this));
		Alert::getDialog(true);
	}
	~WindowAlerts()
	{
		Core::getAppContext()->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);
	}
	WindowAlerts(const WindowAlerts&) = delete;
	WindowAlerts& operator=(const WindowAlerts&) = delete;

	WindowAlerts& then(const std::string& button)
	{
		script.push_back(button);
		return *this;
	}

	Alert::Result run(const Alert::Configuration& configuration) override
	{
		Shown alert;
		alert.kind = configuration.kind;
		alert.message = toUtf8String(String(configuration.message.c_str()));
		for(const std::u16string* text : {&configuration.firstButton, &configuration.secondButton, &configuration.thirdButton})
			if(!text->empty())
				alert.buttons.push_back(toUtf8String(String(text->c_str())));
		shown.push_back(alert);
		if(onShow)
			onShow();
		Alert::Result result;
		if(script.empty())
			return result;
		std::string button = script.front();
		script.erase(script.begin());
		for(size_t index = 0; index < alert.buttons.size(); index++)
			if(alert.buttons[index] == button)
				result.answer = static_cast<int32>(index) + 1;
		return result;
	}

	std::vector<Shown> shown;
	std::vector<std::string> script;
	// Called as each alert shows, to look at what holds then.
	std::function<void()> onShow;
};

// A library of the model: its first container's spec, family and how many containers it has.
struct LibrarySpec
{
	std::string manufacturer = "Acme Audio";
	std::string library = "Strings";
	int32 family = 0;
	int32 containers = 1;
	int64 size = 1000;
	uint8 guid = 1;
	uint32 installTime = 0;
};

class MainWindowTest : public HeadlessTesting::HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		scratch = std::make_unique<LibraryFixtures::ScratchRoot>();
		SystemFolders::resetCaches();
		WQD::ProductPictures::resetProcessState();
		WQD::DisabledView::registerCreator();
		scope = std::make_unique<UIWizard::AlternateWizard>(&wizard);
		ASSERT_TRUE(wizard.loadSkin(std::string(SHELFWRIGHT_SKIN_DIR) + "/skin.xml")) << WQD::utf8Text(wizard.getErrorText());
		WQD::ProductInfoListController::hooks() = {};
		WQD::ProductInfoListController::hooks().isModal = [] { return false; };
		WQD::ProductInfoListController::hooks().quit = [this] { quitRequests++; };
	}
	void TearDown() override
	{
		closeWindow();
		controller.reset();
		model.reset();
		WQD::ProductInfoListController::hooks() = {};
		WQD::ProductPictures::resetProcessState();
		scope.reset();
		scratch.reset();
		SystemFolders::resetCaches();
		HeadlessTest::TearDown();
	}

	WQDState& state()
	{
		if(!model)
			model = std::make_unique<WQDState>();
		return *model;
	}

	// Files the library's containers as real files below the scratch root.
	WQDLibrary* addLibrary(const LibrarySpec& spec)
	{
		WQDLibrary* library = nullptr;
		for(int32 i = 0; i < spec.containers; i++)
		{
			ReportModel::Spec container;
			container.manufacturer = spec.manufacturer;
			container.library = spec.library;
			container.guid = ReportModel::reportGuid(uint8(spec.guid + i));
			container.setId = ReportModel::reportGuid(uint8(100 + spec.guid));
			container.size = spec.size;
			std::string folder = scratch->path() + "/content/" + spec.manufacturer + "/" + spec.library;
			std::filesystem::create_directories(folder);
			container.path = folder + "/part" + std::to_string(i) + ".kpxsound";
			container.write = true;
			WQDKPXSound* made = ReportModel::addContainer(state(), container);
			library = made->getLibrary();
			if(!library)
				for(const auto& maker : state().getManufacturers())
					for(const auto& entry : maker.second->getLibraries())
						if(entry.second->containsKPXSound(made))
							library = entry.second.get();
		}
		if(library)
		{
			library->setFamilyIndex(spec.family);
			CmTime time;
			time.setSeconds(spec.installTime);
			library->setInstallTime(time);
		}
		return library;
	}

	// The main view's controller and its list, before any window shows them; with a scanner,
	// the list takes what it finds.
	void makeController(WQDStateThreadProgress* scanner = nullptr)
	{
		controller = owned(new WQD::RodaridManagerViewController(&state(), scanner));
		list = controller->getListController();
	}
	// The main window's root view over the controller, as the program builds it: the content
	// goes into the root view. Null when the skin made none.
	IPtr<WQD::RodaridManagerWindowView> makeRootView()
	{
		IPtr<WQD::RodaridManagerWindowView> main = owned(new WQD::RodaridManagerWindowView);
		UView* made = wizard.createView("RodaridManager", controller, main);
		if(!made)
			return {};
		if(made != main.get())
			made->release();
		return main;
	}
	// The controller and the window's content from the program's skin.
	void openWindow()
	{
		makeController();
		root = owned(wizard.createView("RodaridManager", controller, nullptr));
		ASSERT_TRUE(root);
		window->addView(IPtr<UView>(root));
		ASSERT_TRUE(list);
		ASSERT_TRUE(list->getListView());
	}
	// The program's own window: the content from the skin in a window of the skin's size on
	// every family page, open and drawn once. Null (with a failure) when the skin makes no view.
	IPtr<UWindow> openMainWindow()
	{
		IPtr<UWindow> main = owned(new UWindow(Rect(100, 100, 1100, 800), 0, u"Shelfwright"));
		root = owned(wizard.createView("RodaridManager", controller, nullptr));
		if(!root)
		{
			ADD_FAILURE() << "the skin made no main view";
			return {};
		}
		main->addView(IPtr<UView>(root));
		list->setPage(7);
		main->open();
		Testing::deliverDeferred();
		HeadlessTest::controller->flush();
		return main;
	}
	void closeWindow()
	{
		if(root && root->getParent() == window.get() && window->removeView(root))
			root->release();
		root.reset();
		list = nullptr;
	}

	// The library names of the list's open lines, in order (the placeholder and closing lines
	// are left out).
	std::vector<std::string> shownLibraries()
	{
		std::vector<std::string> names;
		URowColumn* view = list->getListView();
		for(int32 i = 0; view && i < view->getChildCount(); i++)
		{
			UView* line = view->getChild(i);
			if(line->hasFlag(UView::kOpen))
				for(const auto& row : list->getAllRows())
					if(row->getLineView() == line)
						names.push_back(row->getLibrary()->getName());
		}
		return names;
	}
	// The list's open lines, the placeholder and closing lines with them.
	int32 openLines()
	{
		int32 count = 0;
		URowColumn* view = list->getListView();
		for(int32 i = 0; view && i < view->getChildCount(); i++)
			count += view->getChild(i)->hasFlag(UView::kOpen) ? 1 : 0;
		return count;
	}

	std::string text(Binding::Value* value)
	{
		auto* string = castTo<Binding::StringValue>(value);
		return string ? WQD::utf8Text(string->getText()) : std::string();
	}

	UIWizard wizard;
	std::unique_ptr<UIWizard::AlternateWizard> scope;
	std::unique_ptr<LibraryFixtures::ScratchRoot> scratch;
	std::unique_ptr<WQDState> model;
	IPtr<WQD::RodaridManagerViewController> controller;
	IPtr<UView> root;
	WQD::ProductInfoListController* list = nullptr;
	int32 quitRequests = 0;
};

} // namespace Quillmark::MainWindowTesting
