// The list's one-second tick over a scripted scanner: containers handed over while and after a
// scan, the end-of-scan steps, drops, move requests that cannot start, the closing alert and
// auto close, the progress file, installation dates, the issue flags and the container rank.

#include "MainWindowTestSupport.h"

#include "app/ResolveDialogController.h"
#include "app/tests/DialogTestSupport.h"

#include "base/FMessenger.h"
#include "files/FNPath.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScrollView.h"
#include "gui/app/UStdDataPackage.h"
#include "helper/protocol/HelperProtocol.h"
#include "library/ApplicationLog.h"
#include "library/DuplicateDetection.h"
#include "library/InstallTimes.h"
#include "library/WQDStateThreadProgress.h"
#include "platform/host/HostInfo.h"
#include "platform/host/RunLoop.h"
#include "platform/host/tests/support/StateWait.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <fstream>
#include <sstream>

namespace Quillmark::MainWindowTesting {

// A scanner whose state and findings the test sets.
class ScriptedScanner : public WQDStateThreadProgress
{
public:
	void reportItem(WQDKPXSound* container) override { reported.push_back(container); }
	void takeReportedItems(std::vector<WQDKPXSound*>& items) override
	{
		items.insert(items.end(), reported.begin(), reported.end());
		reported.clear();
	}
	bool start() override
	{
		starts++;
		running = true;
		return true;
	}
	// Only where the test asks: a scanner that holds every container of the model as reported.
	bool holdsReported(const std::vector<const WQDKPXSound*>& containers) override
	{
		if(!answersReported)
			return false;
		for(const WQDKPXSound* container : containers)
			if(std::find(reported.begin(), reported.end(), container) == reported.end())
				return false;
		return true;
	}
	bool isCancelled() override { return false; }
	void lockItems() override {}
	void unlockItems() override {}
	bool isRunning() override { return running; }
	void lockResults() override {}
	void unlockResults() override {}
	void setEndNotice(std::function<void()> notice) override { endNotice = std::move(notice); }
	// The scan's end as its thread tells it.
	void end()
	{
		running = false;
		if(endNotice)
			endNotice();
	}

	std::function<void()> endNotice;
	bool answersReported = false;
	bool running = true;
	int32 starts = 0;
	std::vector<WQDKPXSound*> reported;
};

std::string readWhole(const std::string& path)
{
	std::ifstream file(path);
	std::stringstream text;
	text << file.rdbuf();
	return text.str();
}

class LibraryListTickTest : public MainWindowTest
{
protected:
	void openWithScanner()
	{
		controller = owned(new WQD::RodaridManagerViewController(&state(), &scanner));
		root = owned(wizard.createView("RodaridManager", controller, nullptr));
		ASSERT_TRUE(root);
		window->addView(IPtr<UView>(root));
		list = controller->getListController();
		ASSERT_TRUE(list);
	}
	// Opened on the page of all families, the scan ended and seen by a tick.
	void openAfterTheScan()
	{
		openWithScanner();
		if(HasFatalFailure())
			return;
		list->setPage(7);
		scanner.running = false;
		list->tick();
	}
	ScriptedScanner scanner;
};

TEST_F(LibraryListTickTest, TheScanFillsTheListAndItsEndEnablesTheRows)
{
	openWithScanner();
	list->setPage(7);
	EXPECT_EQ(list->getValue("Running")->getValue(), 1);
	// While the scan runs an empty page shows only the closing line.
	EXPECT_FALSE(list->getPlaceholder());
	EXPECT_EQ(list->getListView()->getChildCount(), 1);

	WQDLibrary* strings = addLibrary({"Acme Audio", "Strings", 0, 2, 100, 1, 0});
	std::vector<WQDKPXSound*> containers;
	strings->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		containers.push_back(container);
		return false;
	});
	// A container reported twice is shown once.
	scanner.reported = {containers[0], containers[0], containers[1]};
	list->tick();
	ASSERT_EQ(list->getAllRows().size(), 1u);
	WQD::ProductInfoController* row = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(row);
	EXPECT_EQ(row->getContainerRows().size(), 2u);
	// Found while the first scan runs: not yet enabled; its family switch is open; its picture,
	// which opens the library's containers, waits for the scan's end. Its line and the sort menu
	// wait too, since the scan's end may choose another page and order.
	EXPECT_FALSE(row->getValue("Move")->isEnabled());
	EXPECT_TRUE(controller->getFamilySwitch(0)->isOpen());
	EXPECT_TRUE(row->isPictureWaiting());
	EXPECT_FALSE(row->getProductPicture());
	EXPECT_TRUE(shownLibraries().empty());
	EXPECT_EQ(openLines(), 1);
	ASSERT_TRUE(controller->getSortMenu());
	EXPECT_FALSE(controller->getSortMenu()->isOpen());

	// The scan ends between two ticks: the next one runs the end-of-scan steps.
	scanner.running = false;
	list->tick();
	EXPECT_EQ(list->getValue("Running")->getValue(), 0);
	EXPECT_TRUE(list->getValue("Refresh")->isEnabled());
	EXPECT_TRUE(row->getValue("Move")->isEnabled());
	EXPECT_FALSE(row->isPictureWaiting());
	EXPECT_TRUE(row->getProductPicture());
	EXPECT_EQ(shownLibraries(), std::vector<std::string>{"Strings"});
	EXPECT_TRUE(controller->getSortMenu()->isOpen());
	// Without any issue the page stays.
	EXPECT_EQ(list->getValue("HasIssues")->getValue(), 0);
	EXPECT_FALSE(list->getValue("ResolveIssues")->isEnabled());

	// A later scan keeps the lines shown and adds those it finds at once, in their place.
	controller->startScan();
	EXPECT_EQ(scanner.starts, 1);
	WQDLibrary* brass = addLibrary({"Acme Audio", "Brass", 0, 1, 100, 10, 0});
	brass->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		scanner.reported.push_back(container);
		return false;
	});
	list->tick();
	EXPECT_EQ(shownLibraries(), (std::vector<std::string>{"Brass", "Strings"}));
}

// A container a later scan reports joins its library's row; once that row is gone (its
// containers were), a container of the library found again makes a row of its own.
TEST_F(LibraryListTickTest, AContainerReportedAgainJoinsItsLibrarysRowOrMakesOneWhereItIsGone)
{
	WQDLibrary* strings = addLibrary({"Acme Audio", "Strings", 0, 2, 100, 1, 0});
	std::vector<WQDKPXSound*> containers;
	strings->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		containers.push_back(container);
		return false;
	});
	openAfterTheScan();
	IPtr<WQD::ProductInfoController> row(list->findRowByLibraryName("Strings"));
	ASSERT_TRUE(row);
	scanner.running = true;
	scanner.reported = {containers[1]};
	list->tick();
	EXPECT_EQ(list->findRowByLibraryName("Strings"), row.get());
	EXPECT_EQ(list->getAllRows().size(), 1u);

	list->removeRow(row.get());
	EXPECT_FALSE(list->findRowByLibraryName("Strings"));
	scanner.reported = {containers[0]};
	list->tick();
	WQD::ProductInfoController* again = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(again);
	EXPECT_NE(again, row.get());
	EXPECT_EQ(list->getAllRows().size(), 1u);
	EXPECT_EQ(again->getContainerRows().size(), containers.size());
}

TEST_F(LibraryListTickTest, AModelWithABrokenLinkShowsAllLibrariesIssuesFirst)
{
	addLibrary({"Acme Audio", "Strings", 0, 1, 100, 1, 0});
	state().getBrokenLinks()[Core::URI::fromPath(scratch->path() + "/links/gone.kpxsound")] =
	    Core::URI::fromPath(scratch->path() + "/nowhere.kpxsound");
	scanner.running = false;
	openWithScanner();
	list->tick();
	EXPECT_EQ(list->getIssueFlags(), uint32(WQD::ProductInfoListController::kBroken));
	EXPECT_EQ(list->getValue("HasIssues")->getValue(), 1);
	EXPECT_TRUE(list->getValue("ResolveIssues")->isEnabled());
	Testing::deliverDeferred();
	EXPECT_EQ(controller->getValue("RodaridPages")->getValue(), 7);
	EXPECT_EQ(controller->getValue("SortMode")->getValue(), 3);
	EXPECT_EQ(list->getPage(), 7);
	EXPECT_EQ(list->getSortMode(), 3);
}

TEST_F(LibraryListTickTest, AScanEndedBeforeTheWindowShowsTheOrderItKeepsAtOnce)
{
	addLibrary({"Acme Audio", "Brass", 0, 1, 100, 1, 0});
	// A library in a downloads folder is scattered: it shows an issue and sorts first.
	addLibrary({"Acme Audio", "Zither Download", 0, 1, 100, 10, 0});
	state().getBrokenLinks()[Core::URI::fromPath(scratch->path() + "/links/gone.kpxsound")] =
	    Core::URI::fromPath(scratch->path() + "/nowhere.kpxsound");
	scanner.running = false;
	openWithScanner();
	// Before any tick: enabled lines on the page and in the order the scan's end chose.
	EXPECT_EQ(list->getPage(), 7);
	EXPECT_EQ(list->getSortMode(), 3);
	EXPECT_EQ(shownLibraries(), (std::vector<std::string>{"Zither Download", "Brass"}));
	EXPECT_TRUE(controller->getSortMenu()->isOpen());
	std::vector<UView*> lines;
	for(const auto& row : list->getAllRows())
	{
		EXPECT_TRUE(row->getValue("Move")->isEnabled());
		lines.push_back(row->getLineView());
	}
	// The first tick keeps them.
	list->tick();
	Testing::deliverDeferred();
	EXPECT_EQ(shownLibraries(), (std::vector<std::string>{"Zither Download", "Brass"}));
	for(size_t index = 0; index < lines.size(); index++)
		EXPECT_EQ(list->getAllRows()[index]->getLineView(), lines[index]);
}

// End pressed in the main window while the scan still runs, before the list has anything to
// scroll: once the scan has ended (and chosen its page and order) and the passes have made every
// line, the view shows the last library. Another of the list's keys after End lets it go.
TEST_F(LibraryListTickTest, EndPressedWhileTheScanRunsShowsTheLastLibraryOnceTheLinesCome)
{
	constexpr int32 kLibraries = 250;
	std::vector<WQDLibrary*> libraries;
	for(int32 i = 0; i < kLibraries; i++)
		libraries.push_back(addLibrary({"Acme Audio", "Library " + std::to_string(1000 + i), 0, 1, 1000, uint8(i), 0}));
	const UKeyCode end(0, 9, 0);
	const UKeyCode up(0, UKeyCode::kUpArrow, 0);
	const struct
	{
		const char* name;
		bool issues; // the scan's end chooses the page of all libraries, issues first
		std::vector<UKeyCode> keys;
		bool atTheEnd;
	} cases[] = {
	    {"End", false, {end}, true},
	    {"End, then the scan's end chooses the page and order", true, {end}, true},
	    {"End, then Up", false, {end, up}, false},
	};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.name);
		state().getBrokenLinks().clear();
		if(entry.issues)
			state().getBrokenLinks()[Core::URI::fromPath(scratch->path() + "/links/gone.kpxsound")] =
			    Core::URI::fromPath(scratch->path() + "/nowhere.kpxsound");
		scanner.running = true;
		scanner.reported.clear();
		makeController(&scanner);
		IPtr<WQD::RodaridManagerWindowView> main = makeRootView();
		ASSERT_TRUE(main);
		ASSERT_TRUE(list);
		list->setPage(7);
		IPtr<UWindow> shown = main->setWindowState(UBaseView::kDocument);
		Testing::deliverDeferred();
		HeadlessTest::controller->flush();
		ASSERT_TRUE(shown);
		ASSERT_EQ(desktop->getActiveWindow(), shown.get());
		for(WQDLibrary* library : libraries)
			library->forEachKPXSoundMutable([&](WQDKPXSound* container) {
				scanner.reported.push_back(container);
				return false;
			});
		list->tick();
		ASSERT_TRUE(list->areLinesWaitingForScan());
		Binding::Value* position = list->getScrollView()->getVScrollValue();
		ASSERT_TRUE(position);
		ASSERT_EQ(position->getMax(), position->getMin()) << "the list has something to scroll during the scan";
		for(const UKeyCode& key : entry.keys)
			EXPECT_TRUE(UController::instance().keyDown(key));

		scanner.end();
		list->tick();
		EXPECT_EQ(list->getPage(), 7);
		EXPECT_EQ(list->getSortMode(), entry.issues ? 3 : 0);
		EXPECT_EQ(Host::RunLoop::main().runUntil([&] { return !list->areLinesPending(); },
		                                               std::chrono::duration_cast<std::chrono::milliseconds>(StateWait::kNeverAfter)),
		          Host::RunLoop::RunResult::finished);
		ASSERT_GT(position->getMax(), position->getMin());
		EXPECT_EQ(position->getValue(), entry.atTheEnd ? position->getMax() : position->getMin());
		if(entry.atTheEnd)
		{
			const std::string lastName = "Library " + std::to_string(1000 + kLibraries - 1);
			WQD::ProductInfoController* last = list->findRowByLibraryName(lastName);
			ASSERT_TRUE(last);
			ASSERT_TRUE(last->getLineView());
			Testing::deliverDeferred();
			URowColumn* lines = list->getListView();
			const int32 bottom = lines->getFrameRect().top + last->getLineView()->getFrameRect().bottom;
			EXPECT_GE(lines->getFrameRect().top + last->getLineView()->getFrameRect().top, 0);
			EXPECT_LE(bottom, lines->getParent()->getHeight()) << "the last library's line is not in sight";
		}
		// The lines go while their containers are still there.
		if(shown->removeView(main))
			main->release();
		shown->close();
		main = nullptr;
		list = nullptr;
		controller = nullptr;
	}
}

// A window that stays hidden, built after the scan it was given had ended, takes that end at the
// tick it asks for, as when the scan ends after it: before, it makes no row (nor judges their
// issues or dates), and no row ever looks up its picture, which would open the containers for
// nobody to see. A run that only writes its lists writes them before any of that.
TEST_F(LibraryListTickTest, AHiddenWindowBuiltAfterTheScanEndedTakesTheEndAtItsTick)
{
	WQD::ProductInfoListController::hooks().isWindowHidden = [] { return true; };
	addLibrary({"Acme Audio", "Brass", 0, 2, 100, 1, 0});
	addLibrary({"Acme Audio", "Zither", 0, 1, 100, 10, 0});
	for(const auto& [name, manufacturer] : state().getManufacturers())
		for(const auto& [key, library] : manufacturer->getLibraries())
			library->forEachKPXSound([this](const WQDKPXSound* container) {
				scanner.reported.push_back(const_cast<WQDKPXSound*>(container));
				return false;
			});
	ASSERT_EQ(scanner.reported.size(), 3u);
	scanner.answersReported = true;
	scanner.running = false;
	openWithScanner();
	EXPECT_TRUE(list->getAllRows().empty());
	EXPECT_TRUE(list->areLinesWaitingForScan());
	EXPECT_EQ(scanner.reported.size(), 3u) << "nothing was taken from the scan yet";
	FMessenger::instance()->deliverMessages();
	EXPECT_TRUE(scanner.reported.empty());
	EXPECT_FALSE(list->areLinesWaitingForScan());
	ASSERT_EQ(list->getAllRows().size(), 2u);
	for(const auto& row : list->getAllRows())
	{
		EXPECT_TRUE(row->isPictureWaiting()) << row->getLibrary()->getName();
		EXPECT_EQ(row->getLineView(), nullptr);
	}
	EXPECT_EQ(text(list->getValue("Total")), "300 Bytes in 2 Libraries");
}

// The resolve dialog's view of the model, as the list hands it over.
class MissingContentSource : public WQD::IResolveIssuesSource
{
public:
	explicit MissingContentSource(WQDState& model) : model(model) {}
	bool getDuplicatesArray(std::vector<DuplicatePair>&) override { return false; }
	std::vector<WQDLibrary*> getScatteredLibraries() override { return {}; }
	bool hasScatteredLibraries() override { return false; }
	std::string getDefaultPath() override { return std::string(); }
	WQDState* getModel() override { return &model; }
	WQDState& model;
};

// A container declaring an archive that no installed one satisfies: once the scan has ended,
// its line carries the badge and names what is missing, and the resolve dialog lists it.
TEST_F(LibraryListTickTest, ADependencyNothingSatisfiesShowsOnItsLineAndInTheResolveDialog)
{
	addLibrary({"Acme Audio", "Strings", 0, 1, 100, 1, 0});
	ReportModel::Spec needing;
	needing.manufacturer = "Acme Audio";
	needing.library = "Choir";
	needing.guid = ReportModel::reportGuid(0x40);
	needing.setId = ReportModel::reportGuid(0x41);
	needing.path = scratch->path() + "/content/choir.kpxsound";
	needing.write = true;
	needing.dependencies = {ReportModel::reportGuid(0x30), ReportModel::reportGuid(1)};
	needing.descriptions = {{ReportModel::reportGuid(0x30), "Cello Pack"}};
	ReportModel::addContainer(state(), needing)->getLibrary()->setFamilyIndex(0);
	openAfterTheScan();

	WQD::ProductInfoController* choir = list->findRowByLibraryName("Choir");
	WQD::ProductInfoController* strings = list->findRowByLibraryName("Strings");
	ASSERT_TRUE(choir && strings);
	EXPECT_EQ(choir->getValue("HasIssues")->getValue(), 1);
	EXPECT_EQ(strings->getValue("HasIssues")->getValue(), 0);
	ASSERT_TRUE(choir->getLineView());
	EXPECT_EQ(WQD::utf8Text(choir->getLineView()->getTooltipText()), "Cello Pack is missing");

	MissingContentSource source(state());
	IPtr<WQD::ResolveDialogController> dialog = owned(new WQD::ResolveDialogController(source));
	EXPECT_EQ(dialog->getValue("hasMissingDependencies")->getValue(), 1);
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='Missing' size='0,0,300,100'>"
	                                    "<view name='missingList' size='0,0,300,100'/></template></templates></skin>"));
	IPtr<UView> shown = owned(wizard.createView("Missing", dialog, nullptr));
	ASSERT_TRUE(shown && shown->getChildCount() == 1);
	EXPECT_EQ(DialogTesting::listLines(shown->getChild(0)), (std::vector<std::string>{"", "  -    Cello Pack"}));
}

// More libraries than the window's first lines, each with a container that declares an archive
// nothing satisfies and describes it; the archive of the library at an index is "Archive <index>".
constexpr int32 kDescribedLibraries = 40;

void addDescribingLibraries(WQDState& model, const std::string& folder)
{
	std::filesystem::create_directories(folder);
	for(int32 i = 0; i < kDescribedLibraries; i++)
	{
		ReportModel::Spec needing;
		needing.manufacturer = "Acme Audio";
		needing.library = "Library " + std::to_string(1000 + i);
		needing.guid = ReportModel::reportGuid(uint8(0x40 + i));
		needing.setId = ReportModel::reportGuid(uint8(0x70 + i));
		needing.path = folder + "/library" + std::to_string(i) + ".kpxsound";
		needing.write = true;
		needing.dependencies = {ReportModel::reportGuid(uint8(0xA0 + i))};
		needing.descriptions = {{ReportModel::reportGuid(uint8(0xA0 + i)), "Archive " + std::to_string(i)}};
		ReportModel::addContainer(model, needing)->getLibrary()->setFamilyIndex(0);
	}
}

int32 libraryIndex(const WQD::ProductInfoController& row)
{
	return std::stoi(row.getLibrary()->getName().substr(std::string("Library ").size())) - 1000;
}

// The window reads the declarers of the archives its first lines name before it paints them, and
// the others once it has: each line names its archive, from the first pass on.
TEST_F(LibraryListTickTest, TheFirstLinesNameTheirMissingArchivesAndTheOthersFollowOnceThoseArePainted)
{
	addDescribingLibraries(state(), scratch->path() + "/content");
	openAfterTheScan();
	ASSERT_EQ(list->getAllRows().size(), size_t(kDescribedLibraries));
	ASSERT_TRUE(list->areMissingArchivesWaiting());
	int32 lined = 0;
	for(const auto& row : list->getAllRows())
	{
		const int32 index = libraryIndex(*row);
		const FUID archive = ReportModel::reportGuid(uint8(0xA0 + index));
		if(row->getLineView())
		{
			lined++;
			EXPECT_EQ(WQD::utf8Text(row->getLineView()->getTooltipText()), "Archive " + std::to_string(index) + " is missing");
			continue;
		}
		// Named by its ID until its declarer is read.
		WQDState::ModelGuard guard = state().lockModel();
		ASSERT_TRUE(state().getMissingArchives().count(archive));
		EXPECT_EQ(WQD::utf8Text(state().getMissingArchives()[archive].get(QuMedia::ArchiveInfo::kLongName)),
		          ReportModel::reportHex(archive));
	}
	ASSERT_GT(lined, 0);
	ASSERT_LT(lined, kDescribedLibraries);
	EXPECT_EQ(Host::RunLoop::main().runUntil([&] { return !list->areMissingArchivesWaiting() && !list->areLinesPending(); },
	                                               std::chrono::duration_cast<std::chrono::milliseconds>(StateWait::kNeverAfter)),
	          Host::RunLoop::RunResult::finished);
	for(const auto& row : list->getAllRows())
	{
		ASSERT_TRUE(row->getLineView());
		EXPECT_EQ(WQD::utf8Text(row->getLineView()->getTooltipText()), "Archive " + std::to_string(libraryIndex(*row)) + " is missing");
	}
}

// A resolve dialog opened while archives still wait to be described names every one of them.
TEST_F(LibraryListTickTest, AResolveDialogOpenedBeforeTheLastMissingArchivesAreDescribedNamesThemAll)
{
	addDescribingLibraries(state(), scratch->path() + "/content");
	openAfterTheScan();
	ASSERT_TRUE(list->areMissingArchivesWaiting());
	MissingContentSource source(state());
	IPtr<WQD::ResolveDialogController> dialog = owned(new WQD::ResolveDialogController(source));
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='Missing' size='0,0,300,100'>"
	                                    "<view name='missingList' size='0,0,300,100'/></template></templates></skin>"));
	IPtr<UView> shown = owned(wizard.createView("Missing", dialog, nullptr));
	ASSERT_TRUE(shown && shown->getChildCount() == 1);
	std::set<std::string> named, expected;
	for(const std::string& line : DialogTesting::listLines(shown->getChild(0)))
		if(!line.empty())
			named.insert(line.substr(line.find_first_not_of(" -")));
	for(int32 i = 0; i < kDescribedLibraries; i++)
		expected.insert("Archive " + std::to_string(i));
	EXPECT_EQ(named, expected);
}

// A missing archive is named as the list names a library, by its name and its maker, as far as
// the declaring container describes it; by its ID only where it names nothing.
TEST_F(LibraryListTickTest, AMissingDependencyIsNamedByItsNameAndMaker)
{
	ReportModel::Spec needing;
	needing.manufacturer = "Acme Audio";
	needing.library = "Choir";
	needing.guid = ReportModel::reportGuid(0x40);
	needing.setId = ReportModel::reportGuid(0x41);
	needing.path = scratch->path() + "/content/choir.kpxsound";
	needing.dependencies = {ReportModel::reportGuid(0x30), ReportModel::reportGuid(0x31), ReportModel::reportGuid(0x32)};
	LibraryFixtures::ContainerFixture fixture;
	fixture.info = ReportModel::infoOf(needing);
	const struct
	{
		uint8 guid;
		const char* name;
		const char* family;
		const char* maker;
	} described[] = {{0x30, "", "Cello Pack", "Bow Works"}, {0x31, "Viola Solo", "", "Bow Works"}};
	for(const auto& entry : described)
	{
		QuMedia::ArchiveInfo description;
		description.setGUID(ReportModel::reportGuid(entry.guid));
		description.set(QuMedia::ArchiveInfo::kArchiveInfoVersion, String("4"));
		description.set(QuMedia::ArchiveInfo::kVersion, String("1"));
		description.set(QuMedia::ArchiveInfo::kShortName, String("Needed"));
		description.set(QuMedia::ArchiveInfo::kLongName, String(entry.name));
		description.set(QuMedia::ArchiveInfo::kLongFamilyName, String(entry.family));
		description.set(QuMedia::ArchiveInfo::kManufacturer, String(entry.maker));
		fixture.add(".quillmark/kpxsounddependencies/" + ReportModel::reportHex(description.getGUID()),
		            LibraryFixtures::infoDocument(description));
	}
	std::filesystem::create_directories(scratch->path() + "/content");
	ASSERT_TRUE(LibraryFixtures::writeContainer(needing.path, fixture));
	ReportModel::addContainer(state(), needing)->getLibrary()->setFamilyIndex(0);
	openAfterTheScan();

	WQD::ProductInfoController* choir = list->findRowByLibraryName("Choir");
	ASSERT_TRUE(choir && choir->getLineView());
	EXPECT_EQ(WQD::utf8Text(choir->getLineView()->getTooltipText()),
	          "Cello Pack (Bow Works) is missing\nViola Solo (Bow Works) is missing\n" +
	              ReportModel::reportHex(ReportModel::reportGuid(0x32)) + " is missing");
}

TEST_F(LibraryListTickTest, DropsAreRefusedWhileSomethingIsPending)
{
	scanner.running = false;
	openWithScanner();
	std::vector<std::string> opened;
	WQD::ProductInfoListController::hooks().openFile = [&opened](const std::string& path) { opened.push_back(path); };
	std::string folder = scratch->path() + "/dropped";
	std::filesystem::create_directories(folder + "/sub");
	LibraryFixtures::writeBytes(folder + "/a.kpxsound", "a");
	LibraryFixtures::writeBytes(folder + "/b.kpxsound", "b");
	IPtr<IDataPackage> package = owned(UStdDataPackage::create());
	for(std::string path : {folder + "/a.kpxsound", folder + "/missing.kpxsound", folder + "/sub", folder + "/b.kpxsound"})
		package->addPath(new FNPath(path)); // the package takes the reference
	IDataSource* data = package.get();
	ASSERT_TRUE(list->canAcceptDrop(data));
	list->drop(data);
	// One call per file or folder; an item that names nothing is passed over.
	EXPECT_EQ(opened, (std::vector<std::string>{folder + "/a.kpxsound", folder + "/sub", folder + "/b.kpxsound"}));
	// A queued request, and a running scan, refuse drops.
	list->queueMoveRequest(new WQD::AppCommands);
	EXPECT_FALSE(list->canAcceptDrop(data));
	opened.clear();
	list->drop(data);
	EXPECT_TRUE(opened.empty());
	list->tick();
	EXPECT_TRUE(list->canAcceptDrop(data));
	scanner.running = true;
	EXPECT_FALSE(list->canAcceptDrop(data));
	EXPECT_FALSE(list->canAcceptDrop(nullptr));
}

TEST_F(LibraryListTickTest, RequestsThatCannotStartEndWithOneErrorAlertAndQuit)
{
	addLibrary({"Acme Audio", "Strings", 0, 1, 100, 1, 0});
	addLibrary({"Acme Audio", "Brass", 1, 1, 100, 10, 0});
	scanner.running = false;
	openWithScanner();
	list->tick();
	WindowAlerts alerts;
	auto* request = new WQD::AppCommands;
	request->autoClose = 1;
	request->libraryMovesById.push_back({ReportModel::reportGuid(77), Core::URI::fromPath("/x")});
	request->libraryMovesByName.push_back({"Strings", Core::URI::fromPath(scratch->path() + "/moved")});
	request->libraryMovesByName.push_back({"No Such Library", Core::URI::fromPath(scratch->path() + "/moved")});
	request->progressFile = Core::URI::fromPath(scratch->path() + "/progress.txt");
	controller->queueMoveRequest(request);
	// Queuing clears the filter so that every library shows.
	EXPECT_EQ(text(controller->getValue("NameFilter")), "");
	// The helper does not run here: the move of "Strings" cannot start.
	list->tick();
	EXPECT_EQ(list->countQueuedRequests(), 0u);
	EXPECT_TRUE(list->isCloseWhenDone());
	// The library operations explain the missing helper themselves; the list adds its summary
	// once, as an error (the text holds "!").
	ASSERT_FALSE(alerts.shown.empty());
	EXPECT_EQ(alerts.shown.back().kind, 0);
	EXPECT_EQ(alerts.shown.back().message, "Some KPX Sound files could not be moved to the desired location!\n");
	int32 summaries = 0;
	for(const auto& alert : alerts.shown)
		summaries += alert.message.find("could not be moved to the desired location") != std::string::npos ? 1 : 0;
	EXPECT_EQ(summaries, 1);
	EXPECT_EQ(quitRequests, 1);
	// No move ran: the progress file was never written.
	EXPECT_FALSE(std::filesystem::exists(scratch->path() + "/progress.txt"));
	// The same text is not added twice while it waits.
	list->appendMessage("Done.");
	list->appendMessage("Done.");
	list->appendMessage("");
	EXPECT_EQ(list->getMessageBuffer(), "Done.\n");
}

// An unattended run must not wait for the one-second timer: a new request and the scan's end
// each bring a tick with the next round of posted messages.
TEST_F(LibraryListTickTest, ARequestAndTheEndOfTheScanAreTakenWithoutWaitingForTheTimer)
{
	addLibrary({"Acme Audio", "Strings", 0, 1, 100, 1, 0});
	openWithScanner();
	WindowAlerts alerts;
	auto* request = new WQD::AppCommands;
	request->autoClose = 1;
	request->libraryMovesByName.push_back({"No Such Library", Core::URI::fromPath(scratch->path() + "/moved")});
	controller->queueMoveRequest(request);
	FMessenger::instance()->deliverMessages();
	// The scan runs: the request waits for its end.
	EXPECT_EQ(list->countQueuedRequests(), 1u);
	EXPECT_EQ(quitRequests, 0);

	scanner.end();
	FMessenger::instance()->deliverMessages();
	EXPECT_EQ(list->getValue("Running")->getValue(), 0);
	EXPECT_EQ(list->countQueuedRequests(), 0u);
	EXPECT_EQ(quitRequests, 1);
}

// An idle window sleeps: once nothing is under way the ticks' timer stops, and what starts work
// (a scan, a message for the user) brings a tick that runs the timer again until it is done.
TEST_F(LibraryListTickTest, TheTimerRunsOnlyWhileThereIsWorkForTheTicks)
{
	addLibrary({"Acme Audio", "Strings", 0, 1, 100, 1, 0});
	openAfterTheScan();
	EXPECT_FALSE(list->isTicking());

	controller->startScan();
	FMessenger::instance()->deliverMessages();
	EXPECT_TRUE(list->isTicking());
	scanner.end();
	FMessenger::instance()->deliverMessages();
	EXPECT_FALSE(list->isTicking());

	WindowAlerts alerts;
	list->appendMessage("Done.");
	EXPECT_TRUE(list->hasWorkForTicks());
	FMessenger::instance()->deliverMessages();
	ASSERT_EQ(alerts.shown.size(), 1u);
	EXPECT_EQ(alerts.shown[0].message, "Done.\n");
	EXPECT_FALSE(list->isTicking());
}

TEST_F(LibraryListTickTest, TheProgressFileIsReplacedWholeAndWrittenOncePerValue)
{
	openWithScanner();
	std::string path = scratch->path() + "/progress.txt";
	// Without a progress file nothing is written.
	list->writeProgressFile(0);
	auto* request = new WQD::AppCommands;
	request->progressFile = Core::URI::fromPath(path);
	list->queueMoveRequest(request);
	list->_startNextMoveRequest();
	list->writeProgressFile(0);
	EXPECT_EQ(readWhole(path), "0\n");
	list->writeProgressFile(50);
	EXPECT_EQ(readWhole(path), "50\n");
	// The same value again leaves the file alone.
	std::filesystem::remove(path);
	list->writeProgressFile(50);
	EXPECT_FALSE(std::filesystem::exists(path));
	list->writeProgressFile(102);
	EXPECT_FALSE(std::filesystem::exists(path));
	list->writeProgressFile(WQD::ProductInfoListController::kProgressComplete);
	EXPECT_EQ(readWhole(path), "complete\n");
	// No temporary is left beside it.
	int32 files = 0;
	for(const auto& item : std::filesystem::directory_iterator(scratch->path()))
		files += item.path().filename().string().rfind("progress.txt", 0) == 0 ? 1 : 0;
	EXPECT_EQ(files, 1);
	int64 done = -1, total = -1;
	EXPECT_EQ(list->computeOverallProgress(done, total), 1.0f);
	EXPECT_EQ(done, 0);
	EXPECT_EQ(total, 0);
}

TEST_F(LibraryListTickTest, AProgressPathThatIsNoFileIsLeftAsItIsAndTheLogSaysWhy)
{
	openWithScanner();
	std::filesystem::create_directories(std::filesystem::path(WQD::logFilePath()).parent_path());
	const std::string pipe = scratch->path() + "/progress.pipe";
	ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
	auto* request = new WQD::AppCommands;
	request->progressFile = Core::URI::fromPath(pipe);
	list->queueMoveRequest(request);
	list->_startNextMoveRequest();
	list->writeProgressFile(10);
	list->writeProgressFile(20);
	EXPECT_TRUE(std::filesystem::is_fifo(pipe));
	const std::string log = readWhole(WQD::logFilePath());
	const std::string line = "Could not write the progress file: '" + pipe + "' is a device, pipe or socket";
	ASSERT_NE(log.find(line), std::string::npos) << log;
	EXPECT_EQ(log.find(line), log.rfind(line)) << "each reason is logged once";
}

TEST_F(LibraryListTickTest, InstallationDatesComeFromTheFileTheLinksOrTheFiles)
{
	WQDLibrary* listed = addLibrary({"Acme Audio", "Listed", 0, 1, 100, 1, 0});
	WQDLibrary* zeroKey = addLibrary({"Acme Audio", "Zero Key", 0, 1, 100, 10, 0});
	WQDLibrary* known = addLibrary({"Acme Audio", "Known", 0, 1, 100, 20, 555});
	WQDLibrary* linked = addLibrary({"Acme Audio", "Linked", 0, 2, 100, 30, 0});
	WQDLibrary* filed = addLibrary({"Acme Audio", "Filed", 0, 2, 100, 40, 0});
	std::string times = WQD::makeInstallTimesKey(listed->getRodaridSetID(), "Listed") + ":1000\n" +
	                    std::string(26, '0') + " Zero Key:2000\n" +
	                    WQD::makeInstallTimesKey(known->getRodaridSetID(), "Known") + ":3000\n";
	std::string timesPath = Host::systemPath(HelperProtocol::kInstallTimesPath);
	std::filesystem::create_directories(std::filesystem::path(timesPath).parent_path());
	ASSERT_TRUE(LibraryFixtures::writeBytes(timesPath, times));
	// Two links of "Linked" were made at 100 and 50; the files of "Filed" at 100 and 50.
	std::map<std::string, uint32> created;
	int32 index = 0;
	linked->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		std::string link = scratch->path() + "/link" + std::to_string(index);
		container->addLink(Core::URI::fromPath(link), false);
		created[link] = index++ == 0 ? 100 : 50;
		return false;
	});
	index = 0;
	filed->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		created[container->getFileLocation().getFilePath()] = index++ == 0 ? 100 : 50;
		return false;
	});
	auto saved = WQD::ProductInfoListController::creationTimeReader();
	WQD::ProductInfoListController::creationTimeReader() = [&created](const std::string& path, bool, uint32& seconds) {
		auto found = created.find(path);
		if(found == created.end())
			return false;
		seconds = found->second;
		return true;
	};
	openWindow();
	list->setSortMode(2);
	list->_updateInstallationDates();
	WQD::ProductInfoListController::creationTimeReader() = saved;
	EXPECT_EQ(listed->getInstallTime().getSeconds(), 1000u);
	EXPECT_EQ(zeroKey->getInstallTime().getSeconds(), 2000u);
	EXPECT_EQ(known->getInstallTime().getSeconds(), 555u);
	EXPECT_EQ(linked->getInstallTime().getSeconds(), 50u);
	EXPECT_EQ(filed->getInstallTime().getSeconds(), 100u);
	// The lists were sorted again by the new dates.
	list->setPage(7);
	EXPECT_EQ(shownLibraries(), (std::vector<std::string>{"Zero Key", "Listed", "Known", "Filed", "Linked"}));
	WQD::ProductInfoController* row = list->findRowByLibraryName("Listed");
	ASSERT_TRUE(row);
	EXPECT_EQ(text(row->getValue("InstallDate")).rfind("Installed: ", 0), 0u);
}

TEST_F(LibraryListTickTest, TheContainerRankAndTheDuplicatesArray)
{
	std::string defaultFolder = scratch->path() + "/default";
	WQDLibrary* library = nullptr;
	// Two copies of one archive: one in the default folder inside a folder named after the
	// manufacturer's registration folder, one elsewhere.
	for(const std::string& folder : {defaultFolder + "/KPX Sound - Acme Audio", scratch->path() + "/elsewhere"})
	{
		std::filesystem::create_directories(folder);
		ReportModel::Spec spec;
		spec.manufacturer = "Acme Audio";
		spec.library = "Strings";
		spec.guid = ReportModel::reportGuid(5);
		spec.setId = ReportModel::reportGuid(6);
		spec.path = folder + "/strings.kpxsound";
		spec.write = true;
		library = ReportModel::addContainer(state(), spec)->getLibrary();
	}
	ASSERT_TRUE(library);
	openWindow();
	controller->setDefaultPath(defaultFolder);
	std::vector<int32> ranks;
	library->forEachKPXSound([&](const WQDKPXSound* container) {
		ranks.push_back(list->rankContainer(*container));
		return false;
	});
	std::sort(ranks.begin(), ranks.end());
	// Default folder 2, manufacturer's folder 1, no "inconsistent" 1; elsewhere only the last.
	EXPECT_EQ(ranks, (std::vector<int32>{1, 4}));
	std::vector<std::pair<std::string, std::vector<std::string>>> pairs;
	EXPECT_TRUE(list->getDuplicatesArray(pairs));
	ASSERT_EQ(pairs.size(), 1u);
	EXPECT_EQ(pairs[0].first, defaultFolder + "/KPX Sound - Acme Audio/strings.kpxsound");
	EXPECT_EQ(pairs[0].second, std::vector<std::string>{"Remove:  '" + scratch->path() + "/elsewhere/strings.kpxsound'"});
}

TEST_F(LibraryListTickTest, TheKeeperThatHasGoneKeepsItsWholeGroup)
{
	std::vector<std::string> paths;
	for(const std::string& folder : {scratch->path() + "/one", scratch->path() + "/two"})
	{
		std::filesystem::create_directories(folder);
		ReportModel::Spec spec;
		spec.guid = ReportModel::reportGuid(5);
		spec.path = folder + "/strings.kpxsound";
		spec.write = true;
		ReportModel::addContainer(state(), spec);
		paths.push_back(spec.path);
	}
	std::string removedKeeper;
	int32 groups = WQD::processDuplicates(
	    state(),
	    [&](WQDKPXSound& keeper, std::vector<WQDKPXSound*>& copies) {
		    removedKeeper = keeper.getFileLocation().getFilePath();
		    std::filesystem::remove(removedKeeper);
		    return WQD::ProductInfoListController::removeDuplicateKeepingOne(keeper, copies);
	    },
	    [](const WQDKPXSound&) { return 0; });
	EXPECT_EQ(groups, 1);
	// The keeper vanished after the scan: the other copy is the only one left and stays.
	for(const std::string& path : paths)
		if(path != removedKeeper)
			EXPECT_TRUE(std::filesystem::exists(path)) << path;
}

} // namespace Quillmark::MainWindowTesting
