// The main window over registered content and the real helper: a move from a library line with
// its progress and the close it refuses meanwhile, the overall progress and the progress file,
// a deletion from a line, the resolve actions over duplicated, broken, misplaced and scattered
// registrations, and a row that goes while its library moves.

#include "MainWindowTestSupport.h"

#include "app/ProductInfoController.h"
#include "base/FMessage.h"
#include "library/LibraryChecks.h"
#include "library/LibraryMover.h"
#include "library/tests/support/OperationsFixture.h"
#include "platform/host/tests/support/StateWait.h"

#include <atomic>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace Quillmark::MainWindowTesting {

class MainWindowMovesTest : public LibraryTest::OperationsModelRoot
{
protected:
	void SetUp() override
	{
		OperationsModelRoot::SetUp();
		if(IsSkipped() || HasFatalFailure())
			return;
		ASSERT_TRUE(UI::Platform::Headless::install(HeadlessTesting::testOptions()));
		application = Core::createAppContext();
		ASSERT_TRUE(UI::registerContext(application->registry(), config));
		desktop = owned(new UDesktop);
		window = owned(static_cast<UWindow*>(new URenderWindow(Rect(100, 100, 1000, 700), 0, u"main")));
		window->open();
		WQD::DisabledView::registerCreator();
		WQD::ProductPictures::resetProcessState();
		scope = std::make_unique<UIWizard::AlternateWizard>(&wizard);
		ASSERT_TRUE(wizard.loadSkin(std::string(SHELFWRIGHT_SKIN_DIR) + "/skin.xml"));
		WQD::ProductInfoListController::hooks() = {};
		WQD::ProductInfoListController::hooks().isModal = [] { return false; };
		WQD::ProductInfoListController::hooks().quit = [this] { quits++; };
		alerts = std::make_unique<WindowAlerts>();
		jobs = std::make_unique<QueuedJobs>();
		installed = true;
	}
	void TearDown() override
	{
		if(installed)
		{
			if(content && window->removeView(content))
				content->release();
			content.reset();
			controller.reset();
			jobs.reset();
			alerts.reset();
			WQD::ProductInfoListController::hooks() = {};
			scope.reset();
			window->close();
			window.reset();
			desktop.reset();
			UI::unregisterContext(application->registry());
			Core::createAppContext();
			UI::Platform::Headless::uninstall();
		}
		OperationsModelRoot::TearDown();
	}

	void openWindow()
	{
		controller = owned(new WQD::RodaridManagerViewController(model.get(), nullptr));
		content = owned(wizard.createView("RodaridManager", controller, nullptr));
		ASSERT_TRUE(content);
		window->addView(IPtr<UView>(content));
		list = controller->getListController();
		list->setPage(7);
	}

	// Ticks the moving rows and the list until no row moves.
	bool finishMoves()
	{
		return StateWait::waitUntil([&] {
			if(!list->isAnyRowMoving())
				return true;
			for(const auto& row : std::vector<IPtr<WQD::ProductInfoController>>(list->getAllRows()))
				if(row->isMoving())
					row->onMoveTick();
			if(list->hasProgressTimer())
				list->progressTick();
			return false;
		}, std::chrono::milliseconds(10));
	}

	std::string text(Binding::Value* value)
	{
		auto* string = castTo<Binding::StringValue>(value);
		return string ? WQD::utf8Text(string->getText()) : std::string();
	}

	static std::string readWhole(const std::string& path)
	{
		std::ifstream file(path);
		std::stringstream content;
		content << file.rdbuf();
		return content.str();
	}

	Core::IAppContext* application = nullptr;
	UI::Config config;
	IPtr<UDesktop> desktop;
	IPtr<UWindow> window;
	UIWizard wizard;
	std::unique_ptr<UIWizard::AlternateWizard> scope;
	std::unique_ptr<WindowAlerts> alerts;
	std::unique_ptr<QueuedJobs> jobs;
	IPtr<WQD::RodaridManagerViewController> controller;
	IPtr<UView> content;
	WQD::ProductInfoListController* list = nullptr;
	int32 quits = 0;
	bool installed = false;
};

TEST_F(MainWindowMovesTest, AMoveFromALineShowsProgressAndRefusesTheClose)
{
	std::vector<std::string> files;
	for(uint8 guid : {1, 2, 3})
		files.push_back(write("disk/strings/part" + std::to_string(guid) + ".kpxsound",
		                      [guid] {
			                      LibraryFixtures::SoundContainer container;
			                      container.guid = guid;
			                      container.payload = 200000;
			                      return container;
		                      }()));
	registerAndScan(files);
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row);
	row->setEnabled(true);
	std::string destination = root + "/disk/moved";
	ASSERT_TRUE(HelperFileManager::createDirectory(destination).ok());
	WQD::ProductInfoListController::hooks().askMoveDestination =
	    [&destination](const std::string&, const std::vector<WQDLibrary*>& libraries, Core::URI& chosen) {
		    EXPECT_EQ(libraries.size(), 1u);
		    chosen = Core::URI::fromPath(destination);
		    return true;
	    };
	auto* request = new WQD::AppCommands;
	request->progressFile = Core::URI::fromPath(root + "/tmp/progress.txt");
	list->queueMoveRequest(request);
	list->tick();

	row->getValue("Move")->performEdit(1);
	ASSERT_TRUE(row->isMoving());
	EXPECT_EQ(row->getValue("showProgress")->getValue(), 1);
	EXPECT_FALSE(row->getValue("Move")->isEnabled());
	EXPECT_FALSE(row->getValue("Delete")->isEnabled());
	// A second press while the task runs is refused.
	EXPECT_FALSE(row->moveTo(Core::URI::fromPath(destination), *std::make_unique<WQD::MoveOptions>()));
	// A close request while the move runs is refused and the row explains why.
	IPtr<FMessage> close = owned(new FMessage("MsgCloseRequest"));
	alerts->shown.clear();
	EXPECT_EQ(controller->notify(close), -1);
	ASSERT_EQ(alerts->shown.size(), 1u);
	EXPECT_EQ(alerts->shown[0].message, "The Shelfwright cannot be closed while moving libraries!");
	// The list follows the move with the overall progress.
	list->tick();
	EXPECT_TRUE(list->hasProgressTimer());
	EXPECT_EQ(list->getValue("ShowOverallProgress")->getValue(), 1);
	EXPECT_EQ(readWhole(root + "/tmp/progress.txt"), "0\n");

	ASSERT_TRUE(finishMoves());
	row->onMoveTick();
	EXPECT_EQ(row->getValue("showProgress")->getValue(), 0);
	EXPECT_TRUE(row->getValue("Move")->isEnabled());
	EXPECT_TRUE(row->getValue("Delete")->isEnabled());
	EXPECT_FLOAT_EQ(row->getValue("Progress")->getFloatValue(), 1.0f);
	for(uint8 guid : {1, 2, 3})
		EXPECT_TRUE(LibraryTest::existsAt(destination + "/part" + std::to_string(guid) + ".kpxsound")) << int(guid);
	list->tick();
	EXPECT_FALSE(list->hasProgressTimer());
	EXPECT_EQ(list->getValue("ShowOverallProgress")->getValue(), 0);
	EXPECT_EQ(readWhole(root + "/tmp/progress.txt"), "complete\n");
	// Nothing moves any more: the window may close.
	EXPECT_NE(controller->notify(close), -1);
}

// A move that fails tells what holds here: what did not move stays where it was, and nothing
// more where its cause (a file gone from under it) is none that rights or room could mend. It
// offers no button that would do nothing.
TEST_F(MainWindowMovesTest, AFailedMoveSaysWhatIsTrueHereAndOffersNoButtonThatDoesNothing)
{
	std::vector<std::string> files;
	for(uint8 guid : {1, 2})
		files.push_back(write("disk/strings/part" + std::to_string(guid) + ".kpxsound", [guid] {
			LibraryFixtures::SoundContainer container;
			container.guid = guid;
			return container;
		}()));
	registerAndScan(files);
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row);
	row->setEnabled(true);
	const std::string destination = root + "/disk/moved";
	ASSERT_TRUE(HelperFileManager::createDirectory(destination).ok());
	WQD::ProductInfoListController::hooks().askMoveDestination = [&destination](const std::string&,
	                                                                            const std::vector<WQDLibrary*>&,
	                                                                            Core::URI& chosen) {
		chosen = Core::URI::fromPath(destination);
		return true;
	};
	// The second container's file goes after the scan: its move fails.
	ASSERT_TRUE(std::filesystem::remove(files[1]));
	alerts->shown.clear();
	row->getValue("Move")->performEdit(1);
	ASSERT_TRUE(finishMoves());
	row->onMoveTick();
	ASSERT_EQ(alerts->shown.size(), 1u);
	EXPECT_EQ(alerts->shown[0].message,
	          "Move '" + files[1] + "' to '" + destination + "' failed!\nCan not read source file!\n\nThe containers that were "
	          "not moved stay where they were.");
	EXPECT_EQ(alerts->shown[0].buttons, std::vector<std::string>{"OK"});
	EXPECT_TRUE(LibraryTest::existsAt(destination + "/part1.kpxsound"));
	EXPECT_TRUE(row->getValue("Move")->isEnabled());
}

TEST_F(MainWindowMovesTest, ADeletedLibraryLeavesTheList)
{
	std::string file = write("disk/brass/brass.kpxsound", [] {
		LibraryFixtures::SoundContainer container;
		container.guid = 9;
		container.library = "Brass";
		return container;
	}());
	std::string other = write("disk/strings/strings.kpxsound", LibraryFixtures::SoundContainer{});
	registerAndScan({file, other});
	openWindow();
	WQD::ProductInfoController* row = list->findRowByLibraryName("Brass");
	ASSERT_TRUE(row);
	row->setEnabled(true);
	EXPECT_EQ(text(list->getValue("Total")).find(" in 2 Libraries") != std::string::npos, true);
	// The user refuses first: nothing changes.
	alerts->then("Cancel");
	row->getValue("Delete")->performEdit(1);
	EXPECT_EQ(text(row->getValue("TotalSize")).empty(), false);
	EXPECT_FALSE(row->isDeleted());
	alerts->then("To Trash");
	row->getValue("Delete")->performEdit(1);
	EXPECT_TRUE(row->isDeleted());
	EXPECT_EQ(text(row->getValue("TotalSize")), "Deleted");
	EXPECT_FALSE(row->getValue("Move")->isEnabled());
	EXPECT_FALSE(row->getValue("Delete")->isEnabled());
	EXPECT_FALSE(LibraryTest::existsAt(file));
	// On the next turn of the event queue the line goes, and the row with its library; the
	// footer's total follows at once, before anything else refreshes the list.
	Testing::deliverDeferred();
	jobs->runJobs();
	String remaining;
	WQD::formatSize(remaining, 4, double(library("Strings")->getTotalSize()));
	EXPECT_EQ(text(list->getValue("Total")), WQD::utf8Text(remaining) + " in 1 Libraries");
	list->tick();
	EXPECT_EQ(list->findRowByLibraryName("Brass"), nullptr);
	list->refreshList();
	EXPECT_NE(text(list->getValue("Total")).find(" in 1 Libraries"), std::string::npos);
}

TEST_F(MainWindowMovesTest, ARowThatGoesWhileItsLibraryMovesDoesNotWaitForTheWholeMove)
{
	std::vector<std::string> files;
	for(uint8 guid = 1; guid <= 6; guid++)
		files.push_back(write("disk/strings/part" + std::to_string(guid) + ".kpxsound", [guid] {
			LibraryFixtures::SoundContainer container;
			container.guid = guid;
			return container;
		}()));
	registerAndScan(files);
	std::string destination = root + "/disk/moved";
	ASSERT_TRUE(HelperFileManager::createDirectory(destination).ok());
	WQDLibrary* strings = library("Strings");
	ASSERT_TRUE(strings);
	IPtr<WQD::ProductInfoController> row = owned(new WQD::ProductInfoController(nullptr));
	row->setLibrary(*strings);
	// The row goes while the first container is being handed to the helper: the hand-over waits
	// until the row's end has asked the mover to stop and waits for it.
	std::atomic<int32> handed{0};
	std::atomic<bool> inHandOver{false}, going{false};
	std::atomic<pid_t> ending{static_cast<pid_t>(::gettid())};
	WQD::LibraryMover::setBeforeHelperMoveHook([&](const std::string&, const std::string&) {
		if(handed++ != 0)
			return;
		inHandOver = true;
		StateWait::waitUntil([&] { return going.load(); });
		StateWait::waitUntilAsleep(ending);
	});
	// A copy goes one container at a time (moves within one volume go in batches).
	WQD::MoveOptions options;
	options.accessCheck = 2;
	ASSERT_TRUE(row->moveTo(Core::URI::fromPath(destination), options));
	ASSERT_TRUE(StateWait::waitUntil([&] { return inHandOver.load(); }));
	going = true;
	row.reset();
	WQD::LibraryMover::setBeforeHelperMoveHook(nullptr);
	// Every source stays; what reached the destination is complete.
	int32 copied = 0;
	for(uint8 guid = 1; guid <= 6; guid++)
	{
		std::string name = "/part" + std::to_string(guid) + ".kpxsound";
		EXPECT_TRUE(LibraryTest::existsAt(root + "/disk/strings" + name)) << name;
		if(LibraryTest::existsAt(destination + name))
		{
			copied++;
			EXPECT_EQ(readWhole(destination + name), readWhole(root + "/disk/strings" + name)) << name;
		}
	}
	// The mover stopped after the container in flight instead of copying the whole library.
	EXPECT_EQ(copied, 1);
}

TEST_F(MainWindowMovesTest, TheResolveActionsRepairTheTreeAndTouchNothingElse)
{
	auto sound = [](uint8 guid, const std::string& name) {
		LibraryFixtures::SoundContainer container;
		container.guid = guid;
		container.library = name;
		return container;
	};
	// "Strings" lies in two folders (scattered); "Brass" is present twice (a duplicate).
	std::vector<std::string> files = {write("disk/a/strings1.kpxsound", sound(1, "Strings")),
	                                  write("disk/b/strings2.kpxsound", sound(2, "Strings")),
	                                  write("disk/brass/brass.kpxsound", sound(9, "Brass")),
	                                  write("disk/copy/brass-copy.kpxsound", sound(9, "Brass"))};
	registerAndScan(files);
	// Something outside the content folders that nothing may touch.
	std::string bystander = root + "/disk/keep/notes.txt";
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/disk/keep").ok());
	HelperTest::writeFile(bystander, "mine");
	// A registration whose container has gone, and one that is not where it should be.
	std::string links = registrationFolder();
	std::string dangling = links + "/gone.kpxsound";
	ASSERT_EQ(::symlink((root + "/disk/nowhere.kpxsound").c_str(), dangling.c_str()), 0);
	model->getBrokenLinks()[Core::URI::fromPath(dangling)] = Core::URI::fromPath(root + "/disk/nowhere.kpxsound");
	std::string misplaced = links + "/old.lnk.kpxsound";
	std::string preferred = root + "/disk/preferred/old.kpxsound";
	ASSERT_TRUE(HelperFileManager::createDirectory(root + "/disk/preferred").ok());
	HelperTest::writeFile(preferred, "y");
	ASSERT_EQ(::symlink(preferred.c_str(), misplaced.c_str()), 0);
	model->getMisplacedLinks()[Core::URI::fromPath(misplaced)] = Core::URI::fromPath(preferred);

	openWindow();
	list->_updateIssues();
	EXPECT_EQ(list->getIssueFlags(), uint32(WQD::ProductInfoListController::kIssueMask));
	std::set<std::string> scattered;
	for(WQDLibrary* library : list->getScatteredLibraries())
		scattered.insert(library->getName());
	EXPECT_EQ(scattered, (std::set<std::string>{"Brass", "Strings"}));

	std::string gathered = root + "/disk/gathered";
	ASSERT_TRUE(HelperFileManager::createDirectory(gathered).ok());
	alerts->then("OK").then("OK").then("OK");
	list->setResolveActions(WQD::ProductInfoListController::kIssueMask, Core::URI::fromPath(gathered));
	list->tick();
	EXPECT_EQ(list->getResolveActions(), 0u);
	ASSERT_TRUE(finishMoves());

	// No broken registration is left, and the misplaced one was made anew.
	EXPECT_FALSE(LibraryTest::existsAt(dangling));
	EXPECT_TRUE(model->getBrokenLinks().empty());
	EXPECT_FALSE(LibraryTest::existsAt(misplaced));
	EXPECT_TRUE(LibraryTest::isLinkTo(links + "/old.kpxsound", preferred));
	// One copy of the duplicate is left, wherever the scattered moves took it.
	int32 copies = 0;
	for(const std::string& path : {files[2], files[3], gathered + "/brass.kpxsound", gathered + "/brass-copy.kpxsound"})
		copies += LibraryTest::existsAt(path) ? 1 : 0;
	EXPECT_EQ(copies, 1);
	// The scattered library lies in one folder now.
	EXPECT_TRUE(LibraryTest::existsAt(gathered + "/strings1.kpxsound"));
	EXPECT_TRUE(LibraryTest::existsAt(gathered + "/strings2.kpxsound"));
	EXPECT_FALSE(LibraryTest::existsAt(files[0]));
	EXPECT_FALSE(LibraryTest::existsAt(files[1]));
	EXPECT_EQ(readWhole(bystander), "mine");
}

} // namespace Quillmark::MainWindowTesting

namespace Quillmark::MainWindowTesting {

TEST_F(MainWindowMovesTest, TheResolveDialogsRemovalTakesOnlyTheCopiesItListed)
{
	LibraryFixtures::SoundContainer brass;
	brass.guid = 9;
	brass.library = "Brass";
	std::vector<std::string> files = {write("disk/brass/brass.kpxsound", brass), write("disk/copy1/brass-one.kpxsound", brass),
	                                  write("disk/copy2/brass-two.kpxsound", brass)};
	registerAndScan(files);
	openWindow();
	std::vector<std::pair<std::string, std::vector<std::string>>> pairs;
	ASSERT_TRUE(list->getDuplicatesArray(pairs));
	ASSERT_EQ(pairs.size(), 1u);
	ASSERT_EQ(pairs[0].second.size(), 2u);
	// The dialog showed the keeper with only one of its copies (a scan found the other later).
	const std::string keeper = pairs[0].first;
	const std::string listedLine = pairs[0].second[0];
	const std::string listed = listedLine.substr(std::string("Remove:  '").size(), listedLine.size() - 11);
	const std::string unlisted = pairs[0].second[1].substr(10, pairs[0].second[1].size() - 11);
	list->setListedDuplicates({{keeper, {listedLine}}});
	list->setResolveActions(WQD::ProductInfoListController::kDuplicates, Core::URI());
	list->tick();
	EXPECT_TRUE(LibraryTest::existsAt(keeper));
	EXPECT_FALSE(LibraryTest::existsAt(listed)) << listed;
	EXPECT_TRUE(LibraryTest::existsAt(unlisted)) << unlisted;
	EXPECT_NE(appLog().find("Duplicate not listed, left: " + unlisted), std::string::npos) << appLog();

	// A row's own removal is not limited by what a dialog listed before.
	list->setListedDuplicates({{keeper, {}}});
	list->markRemoveDuplicates();
	list->tick();
	EXPECT_TRUE(LibraryTest::existsAt(keeper));
	EXPECT_FALSE(LibraryTest::existsAt(unlisted));
}

} // namespace Quillmark::MainWindowTesting
