#pragma once
// The controller behind the main window's library list: one row controller per library, kept
// in seven family groups and one list of all rows in the current sort order; the scrolling
// list view with its filters, which keeps each row's line once made and only orders, shows and
// hides the lines when the page, a filter or the order changes; the one-second tick that takes
// newly scanned containers, follows the scan and starts queued moves and resolve actions; the
// installation dates, issue flags and resolve actions; the overall progress of moves and the
// progress file.

#include "app/AppCommands.h"
#include "base/Timer.h"
#include "gui/skin/IController.h"
#include "gui/window/GuardedPtr.h"
#include "library/LibraryMover.h"
#include "library/MissingDependencyReport.h"
#include "platform/host/RunLoop.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Quillmark {

class IDataSource;
class URowColumn;
class UScrollView;
class UView;
class WQDKPXSound;
class WQDLibrary;
class WQDState;
class WQDStateThreadProgress;

namespace Binding {
class FloatValue;
class StringValue;
class Value;
} // namespace Binding

namespace WQD {

class ProductInfoController;
class ProductInfoListController;
class RodaridManagerViewController;

// Runs the resolve dialog over the list: false when it was not confirmed; else the chosen
// action bits and the destination of the scattered libraries.
bool runResolveDialog(ProductInfoListController& list, uint32& actions, Core::URI& scatteredDestination);

class ProductInfoListController : public FController, public ITimerCallback
{
public:
	SW_OBJECT_CLASS(ProductInfoListController, FController)

	static constexpr int32 kFamilyGroups = 7;
	static constexpr int32 kAllRowsPage = 7;
	static constexpr int32 kTickInterval = 1000;
	// The order of the stop check among the main run loop's idle work.
	static constexpr int32 kStopCheckOrder = 60;
	static constexpr int32 kProgressInterval = 100;
	static constexpr int32 kProgressComplete = 101;
	static constexpr const char8* kTickMessage = "list_tick";
	// The pause after a pass of lines before the next (rebuildList makes a pass of them at a
	// time): the loop waits meanwhile, and the window paints what it has.
	static constexpr uint32 kLinesPauseMilliseconds = 16;
	// The lines the first pass makes, more than any screen shows at once; each later pass makes
	// as many as there are, up to a limit, so that the column is laid out a few times only.
	static constexpr int32 kLinesPerPass = 32;
	static constexpr int32 kMostLinesPerPass = 256;

	enum IssueBits : uint32
	{
		kDuplicates = 1,
		kNotOptimized = 2,
		kScattered = 4,
		kBroken = 8,
		kIssueMask = 15
	};

	enum SortMode : int32
	{
		kSortByName = 0,
		kSortBySize = 1,
		kSortByDate = 2,
		kSortByIssue = 3
	};

	// What the list needs of its surroundings; each has a default that needs nothing.
	struct Hooks
	{
		// The move dialog: a destination for the libraries, false when cancelled.
		std::function<bool(const std::string& proposal, const std::vector<WQDLibrary*>& libraries, Core::URI& destination)>
		    askMoveDestination;
		// The application's install of dropped content, one path at a time.
		std::function<void(const std::string& path)> openFile;
		// The resolve dialog: false when not confirmed; else the chosen action bits and the
		// destination of scattered libraries.
		std::function<bool(ProductInfoListController& list, uint32& actions, Core::URI& scatteredDestination)>
		    runResolveDialog;
		// Quitting the application when a move request asked for it.
		std::function<void()> quit;
		// Whether a modal dialog is open.
		std::function<bool()> isModal;
		// Whether the list's window stays hidden all through the run: no row then looks up its
		// picture, which would open every container of its library for nobody to see.
		std::function<bool()> isWindowHidden;
	};
	static Hooks& hooks();

	ProductInfoListController(RodaridManagerViewController* owner, WQDState& state, WQDStateThreadProgress* progress);
	~ProductInfoListController() override;

	CmObject* clone() const override { return nullptr; }

	// "Refresh", "Running", "HasIssues", "ResolveIssues", "OverallProgress",
	// "ShowOverallProgress", "OverallProgressText", "Total".
	Binding::Value* getValue(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	void onTimer(Timer* timer) override;

	// ---- drops ----
	bool canAcceptDrop(IDataSource* data);
	// Hands every dropped file or folder to the application, one by one; 0.
	int32 drop(IDataSource* data);

	// ---- the list ----
	void setPage(int32 page);
	int32 getPage() const { return page; }
	void setSortMode(int32 mode);
	int32 getSortMode() const { return sortMode; }
	void setNameFilter(const std::string& text);
	const std::vector<std::string>& getFilterWords() const { return filterWords; }
	bool matchesNameFilter(const ProductInfoController& row) const;
	void setLibraryFilter(std::set<FUID>* filter);
	bool isInLibraryFilter(const WQDLibrary* library) const;
	void refreshList();
	// Orders the column's lines as the page's shown rows, making the lines rows do not have yet,
	// a pass of them at a time: the first pass makes those the view shows first, and each later
	// pass follows a pause of the loop, in which the window paints (it shows what it has without
	// waiting for thousands of lines it does not); the lines of rows not shown stay, closed,
	// behind the closing line.
	// Whether the page shows the row's line (the rows that are deleted too, with showAll).
	bool showsRow(const ProductInfoController& row, bool showAll) const;
	// The total of the rows the page shows, without their lines.
	void totalOfShownRows(bool showAll);
	void rebuildList(int32 width, bool showAll);
	// The footer's total ("Total") of the lines shown now: each delete, move, registration and
	// new line changes it.
	void updateTotal();
	// True until the list's first scan has ended: the lines wait for it, so that the first
	// order the window paints is the one it keeps (the end of the scan may choose another page
	// and order).
	bool areLinesWaitingForScan() const { return linesWaitForScan; }
	// Missing archives wait to be described once the window has painted its first lines.
	bool areMissingArchivesWaiting() const { return descriptionsTimer != nullptr; }
	// True while rows the page shows wait for their lines in a later pass.
	bool areLinesPending() const { return linesPending; }
	// End (keep true) or another of the list's keys: End pressed while the list is still
	// filling (the scan running, lines still to come) takes the view to the end at the next
	// pass, also when there was nothing to scroll yet, and it keeps its end from then on.
	void keepEndAsLinesCome(bool keep);
	URowColumn* getListView() const { return listView.get(); }
	UScrollView* getScrollView() const { return scrollView.get(); }
	UView* getPlaceholder() const { return placeholder.get(); }
	// True when a sorts before b in the mode.
	static bool sortsBefore(const ProductInfoController* a, const ProductInfoController* b, int32 mode);

	// ---- rows ----
	void startScan();
	bool isScanning() const;
	// True while a tick hands the containers found to the rows: their pictures, which open the
	// library's containers, and their totals wait until all are in, and are then brought up to
	// date once per row.
	bool isTakingScanResults() const { return takingScanResults; }
	// True when the rows' pictures are not shown in this run (Hooks::isWindowHidden).
	static bool arePicturesHidden() { return isWindowHidden(); }
	// True when the list's window stays hidden all through the run (Hooks::isWindowHidden):
	// nothing the rows only show is needed.
	static bool isWindowHidden() { return hooks().isWindowHidden && hooks().isWindowHidden(); }
	bool canCloseAll(bool quitting);
	void removeRow(ProductInfoController* row);
	std::string getDefaultPath() const;
	WQDState& getModel() const { return model; }
	const std::vector<IPtr<ProductInfoController>>& getPageRows() const;
	const std::vector<IPtr<ProductInfoController>>& getFamilyGroup(int32 index) const { return groups[index]; }
	const std::vector<IPtr<ProductInfoController>>& getAllRows() const { return allRows; }
	static int32 groupOf(int32 familyIndex) { return familyIndex >= 0 && familyIndex < kFamilyGroups ? familyIndex : 2; }
	void selectAll(bool on);
	void showDetails(bool on);
	ProductInfoController* findRowByLibraryName(const std::string& name) const;
	ProductInfoController* findRowByLibraryID(const FUID& id) const;
	ProductInfoController* findRowByKPXSound(const WQDKPXSound* container) const;
	void addScannedKPXSound(WQDKPXSound* container);
	bool askDestination(const std::string& proposal, const std::vector<WQDLibrary*>& libraries, Core::URI& destination);

	// ---- dates, issues and resolve actions ----
	void _updateInstallationDates();
	// scanJustEnded: called as the scan's results are taken, before anything else could change
	// the files the scan found.
	void _updateIssues(bool scanJustEnded = false);
	// The missing archives that the rows with lines need described, then, once the window has
	// painted them, the others; the lines' tooltips follow. With `all` everything waiting is
	// described at once.
	void describeMissingArchives(bool all);
	void stopDescriptionsTimer();
	uint32 getIssueFlags() const { return issueFlags; }
	uint32 getResolveActions() const { return resolveActions; }
	int32 rankContainer(const WQDKPXSound& container) const;
	bool getDuplicatesArray(std::vector<std::pair<std::string, std::vector<std::string>>>& result);
	std::vector<WQDLibrary*> getScatteredLibraries() const;
	// A row's own removal takes every copy but the keeper, whatever a resolve dialog listed.
	void markRemoveDuplicates()
	{
		resolveActions |= kDuplicates;
		listedDuplicates.reset();
	}
	// The pairs the resolve dialog listed: its removal takes only copies listed under their
	// keeper (a scan that ended since may have found others, which are logged and left).
	void setListedDuplicates(const std::vector<std::pair<std::string, std::vector<std::string>>>& pairs)
	{
		listedDuplicates = std::make_unique<std::vector<std::pair<std::string, std::vector<std::string>>>>(pairs);
	}
	void markOptimizeRegistrations()
	{
		resolveActions |= kNotOptimized;
		requestTick();
	}
	void setResolveActions(uint32 actions, const Core::URI& destination);
	void runResolveDialog();
	bool performResolveActions();

	// ---- moves and progress ----
	void queueMoveRequest(AppCommands* request);
	size_t countQueuedRequests() const { return moveRequests.size(); }
	// The action runs once, at the first tick that finds every queued request started and no
	// move under way (before the closing alert and quitting); a later call replaces it.
	void whenMovesEnd(std::function<void()> action)
	{
		movesEndedAction = std::move(action);
		requestTick();
	}
	void appendMessage(const std::string& text);
	// The row's move has failed: no message says that what it was part of succeeded.
	void noteMoveFailed(const ProductInfoController* row);
	const std::string& getMessageBuffer() const { return messageBuffer; }
	void moveSelectedLibraries();
	void _startNextMoveRequest();
	float computeOverallProgress(int64& done, int64& total);
	void writeProgressFile(int32 percent);
	bool isAnyRowMoving() const;
	bool hasProgressTimer() const { return progressTimer != nullptr; }
	bool isCloseWhenDone() const { return closeWhenDone; }

	// The handler of the remove-duplicates action: the copies but the keeper go, unless the
	// keeper's own file has gone since the scan. A copy that stays is told in stayed (when given).
	static bool removeDuplicateKeepingOne(WQDKPXSound& keeper, std::vector<WQDKPXSound*>& copies,
	                                      std::vector<std::string>* stayed = nullptr);
	// Reads the creation moment of a file, or of a link itself, in the framework's seconds.
	using CreationTimeReader = std::function<bool(const std::string& path, bool ofLink, uint32& seconds)>;
	static CreationTimeReader& creationTimeReader();

	// The one-second tick (tests drive it directly). Its timer runs only while there is work for
	// it (hasWorkForTicks): what starts such work asks for a tick, which starts the timer again.
	void tick();
	// A tick as soon as the main loop comes round: the end of the scan or of a move, or a new
	// request, is taken at once instead of at the next second.
	void requestTick();
	// A scan, moves asked for or under way, or what they leave to do (the resolve actions, the
	// alert of their messages, the issues, quitting, rows to release).
	bool hasWorkForTicks() const;
	bool isTicking() const { return mainTimer != nullptr; }
	// After a stop signal: starts no further move, asks the rows' moves to stop after what is
	// under way, and quits once they have ended.
	void stopOnSignal();
	void progressTick();

private:
	class DragAdapter;

	void buildRows();
	// The list's vertical position is at the end of what it holds (and it holds more than it shows).
	bool isScrolledToTheEnd() const;
	// The tick's scan steps: the containers found since the last one and, when the scan has
	// ended, the rows enabled, the dates and issues brought up to date and the list ordered.
	// Whether the scan runs.
	bool takeScanResults();
	// A new page, filter or order shows its first lines.
	void scrollToTop();
	void insertSorted(std::vector<IPtr<ProductInfoController>>& list, ProductInfoController* row);
	void showNewRow(ProductInfoController* row);
	void showTotal(int32 count, int64 bytes);
	UView* makeLine(const char8* templateName, IController* controller, int32 width);
	// The width of a line: the list's, less its scroll bar.
	int32 lineWidth() const;
	void stopProgressTimer();
	void stopLinesTimer();

	std::string messageBuffer;
	// The started requests' messages for when their moves have ended, each with the rows whose
	// moves it tells of: a move of those that fails drops it, for that move's alert says why.
	struct MessageWhenMoved
	{
		std::string text;
		std::set<const ProductInfoController*> rows;
	};
	std::vector<MessageWhenMoved> messagesWhenMoved;
	IPtr<Binding::FloatValue> overallProgress;
	IPtr<Binding::Value> showOverallProgress;
	IPtr<Binding::StringValue> overallProgressText;
	IPtr<Binding::Value> running;
	IPtr<Binding::Value> refresh;
	IPtr<Binding::Value> resolveIssues;
	IPtr<Binding::Value> hasIssues;
	IPtr<Binding::StringValue> total;
	bool scanWasRunning = true;
	bool takingScanResults = false;
	WQDState& model;
	WQDStateThreadProgress* scanner;
	std::array<std::vector<IPtr<ProductInfoController>>, kFamilyGroups> groups;
	std::vector<IPtr<ProductInfoController>> releasedRows;
	IPtr<FController> resolveDialogController;
	std::vector<IPtr<ProductInfoController>> allRows;
	// Each row by its family group and its library, as the groups hold it.
	std::map<std::pair<int32, const WQDLibrary*>, ProductInfoController*> rowsInGroups;
	GuardedPtr<URowColumn> listView;
	GuardedPtr<UScrollView> scrollView;
	int32 page = 0;
	int32 sortMode = 0;
	std::string nameFilter;
	std::vector<std::string> filterWords;
	Timer* mainTimer = nullptr;
	// Looks for a stop signal in every round of the main run loop, which the signal wakes.
	Host::RunLoop::Id stopCheck = 0;
	Timer* progressTimer = nullptr;
	// Runs while lines are pending.
	Timer* linesTimer = nullptr;
	// Runs while missing archives wait to be described (describeMissingArchives), and which.
	Timer* descriptionsTimer = nullptr;
	WQD::WaitingArchives waitingArchives;
	uint64 progressStart = 0;
	GuardedPtr<UView> placeholder;
	GuardedPtr<UView> lastLine;
	bool linesWaitForScan = false;
	bool linesPending = false;
	// End was pressed while the list was still filling (keepEndAsLinesCome).
	bool endWanted = false;
	// Set while the end of a scan updates dates and issues, which may change the page and the
	// order: the list is ordered once afterwards.
	bool refreshHeld = false;
	std::deque<std::unique_ptr<AppCommands>> moveRequests;
	std::function<void()> movesEndedAction;
	std::unique_ptr<std::set<FUID>> libraryFilter;
	bool closeWhenDone = false;
	bool stoppingOnSignal = false;
	Core::URI progressFile;
	int32 lastProgressWritten = -1;
	// Why the progress file could not be written last time: each reason is logged once.
	std::string progressFileFailure;
	uint32 issueFlags = 0;
	uint32 resolveActions = 0;
	std::unique_ptr<std::vector<std::pair<std::string, std::vector<std::string>>>> listedDuplicates;
	Core::URI scatteredDestination;
	std::unordered_set<ProductInfoController*> rowsInProgressRun;
	RodaridManagerViewController* owner;
	bool issuesWanted = false;
	std::unique_ptr<DragAdapter> dragAdapter;
};

} // namespace WQD
} // namespace Quillmark
