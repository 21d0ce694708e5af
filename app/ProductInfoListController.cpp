#include "app/ProductInfoListController.h"

#include "library/LibraryMover.h"

#include "app/AppTexts.h"
#include "app/ProductInfoController.h"
#include "app/entry/ProgramEntry.h"
#include "app/RodaridManagerViewController.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "files/FNPath.h"
#include "gui/app/UController.h"
#include "gui/app/UDataConverter.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/FloatValue.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UScrollView.h"
#include "library/FilePrimitives.h"
#include "library/LibraryAlerts.h"
#include "library/LibraryChecks.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"
#include "library/WQDStateThreadProgress.h"
#include "ui/context/ViewContext.h"
#include "ui/context/ViewListeners.h"
#include "ui/platform/IDataSource.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unordered_set>
#include <utility>

namespace Quillmark::WQD {

namespace ProductListDetail {

std::string lowered(const std::string& text)
{
	std::string out = text;
	for(char& c : out)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return out;
}

// Whether a sorts before b once both are lowered, as lowered(a) < lowered(b), without making
// the lowered copies: a sort compares each name many times.
bool loweredBefore(const std::string& a, const std::string& b)
{
	return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
		return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
	});
}

std::vector<std::string> splitWords(const std::string& text)
{
	std::vector<std::string> words;
	std::string word;
	for(char c : text)
		if(c == ' ' || c == '\t')
		{
			if(!word.empty())
				words.push_back(word);
			word.clear();
		}
		else
			word += c;
	if(!word.empty())
		words.push_back(word);
	return words;
}

// A dropped item that is a file or folder on disk; empty for one that names nothing.
std::string droppedPath(FUnknown* item)
{
	IPtr<FPath> path = UDataConverter::pathFromPlatform(item);
	if(!path)
		return std::string();
	std::string text = WQD::pathBytes(*path);
	std::error_code error;
	if(text.empty())
		return std::string();
	auto status = std::filesystem::status(text, error);
	if(error || !(std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status)))
		return std::string();
	return text;
}

} // namespace ProductListDetail

// Hands the scroll view's drags to the list controller.
class ProductInfoListController::DragAdapter : public UI::IDragAdapter<UI::IDragObserver>
{
public:
	explicit DragAdapter(ProductInfoListController& list) : list(list) {}
	bool dragEnter(UI::DragEvent& event) override { return list.canAcceptDrop(dataOf(event)); }
	bool dragLeave(UI::DragEvent& event) override { return list.canAcceptDrop(dataOf(event)); }
	bool dragMove(UI::DragEvent& event) override { return list.canAcceptDrop(dataOf(event)); }
	bool canAcceptDrop(UI::DragEvent& event) override { return list.canAcceptDrop(dataOf(event)); }
	uint8 drop(UI::DragEvent& event) override
	{
		if(!list.canAcceptDrop(dataOf(event)))
			return kDropRefused;
		list.drop(dataOf(event));
		return kDropAccepted;
	}

private:
	static IDataSource* dataOf(UI::DragEvent& event) { return event.details.data; }
	ProductInfoListController& list;
};

ProductInfoListController::Hooks& ProductInfoListController::hooks()
{
	static Hooks installed;
	return installed;
}

ProductInfoListController::ProductInfoListController(RodaridManagerViewController* owner, WQDState& state,
                                                     WQDStateThreadProgress* progress)
: model(state), scanner(progress), linesWaitForScan(progress != nullptr), owner(owner)
{
	overallProgress = owned(new Binding::FloatValue(0.0f, 1.0f));
	showOverallProgress = owned(new Binding::Value);
	overallProgressText = owned(new Binding::StringValue);
	overallProgressText->setEnabled(false);
	running = owned(new Binding::Value);
	running->setValue(1);
	refresh = owned(new Binding::Value);
	refresh->setListener(static_cast<CmObject*>(this), 0, false);
	resolveIssues = owned(new Binding::Value);
	resolveIssues->setListener(static_cast<CmObject*>(this), 0, false);
	resolveIssues->setEnabled(false);
	hasIssues = owned(new Binding::Value);
	total = owned(new Binding::StringValue);
	dragAdapter = std::make_unique<DragAdapter>(*this);
	mainTimer = Timer::create(this, kTickInterval);
	stopCheck = Host::RunLoop::main().addIdleHandler(kStopCheckOrder, [this] {
		if(stopSignal() && !stoppingOnSignal)
			requestTick();
		return false;
	});
	if(scanner)
		scanner->setEndNotice([this] { requestTick(); });
	buildRows();
}

ProductInfoListController::~ProductInfoListController()
{
	if(scanner)
		scanner->setEndNotice({});
	Host::RunLoop::main().removeIdleHandler(stopCheck);
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<FUnknown*>(static_cast<CmObject*>(this)));
	moveRequests.clear();
	if(mainTimer)
	{
		mainTimer->stop();
		mainTimer->release();
		mainTimer = nullptr;
	}
	stopProgressTimer();
	stopLinesTimer();
	stopDescriptionsTimer();
	libraryFilter.reset();
	writeProgressFile(kProgressComplete);
	if(UScrollView* scroll = scrollView.get())
		if(scroll->getUIView())
			UI::ViewContext::setDragObserver(*scroll->getUIView(), nullptr);
	refresh->setListener(nullptr, 0, false);
	resolveIssues->setListener(nullptr, 0, false);
	// The rows go before the lists that hold their line views may still ask them.
	for(auto& group : groups)
		group.clear();
	allRows.clear();
	rowsInGroups.clear();
	releasedRows.clear();
	resolveDialogController.reset();
}

void ProductInfoListController::stopProgressTimer()
{
	if(progressTimer)
	{
		progressTimer->stop();
		progressTimer->release();
		progressTimer = nullptr;
	}
}

Binding::Value* ProductInfoListController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	const struct
	{
		const char8* name;
		Binding::Value* value;
	} table[] = {{"Refresh", refresh},
	             {"Running", running},
	             {"HasIssues", hasIssues},
	             {"ResolveIssues", resolveIssues},
	             {"OverallProgress", overallProgress},
	             {"ShowOverallProgress", showOverallProgress},
	             {"OverallProgressText", overallProgressText},
	             {"Total", total}};
	for(const auto& entry : table)
		if(std::strcmp(entry.name, name) == 0)
			return entry.value;
	return nullptr;
}

void ProductInfoListController::buildRows()
{
	// The model lock keeps the scan's insertions out while the rows are made (the scan's result
	// lock is held for a whole scan and would stop the window until the scan ends). While the
	// scan runs, the rows' pictures wait for its end, so no container is opened under the lock.
	WQDState::ModelGuard guard = model.lockModel();
	// What a running scan found so far it has reported too, and the list's first look at the
	// report makes those rows: the scan, which needs this lock for every container, does not
	// wait here for rows that nobody sees while it runs. A window that stays hidden takes an
	// ended scan's report the same way, at its first tick, as when the scan ends after it.
	if(scanner && (isScanning() || isWindowHidden()))
	{
		std::vector<const WQDKPXSound*> present;
		for(const auto& manufacturer : model.getManufacturers())
			for(const auto& entry : manufacturer.second->getLibraries())
				entry.second->forEachKPXSound([&](const WQDKPXSound* container) {
					present.push_back(container);
					return false;
				});
		if(scanner->holdsReported(present))
			return;
	}
	for(const auto& manufacturer : model.getManufacturers())
		for(const auto& entry : manufacturer.second->getLibraries())
		{
			IPtr<ProductInfoController> row = owned(new ProductInfoController(this));
			row->setLibrary(*entry.second);
			const int32 groupIndex = groupOf(entry.second->getFamilyIndex());
			insertSorted(groups[groupIndex], row);
			insertSorted(allRows, row);
			rowsInGroups.emplace(std::make_pair(groupIndex, static_cast<const WQDLibrary*>(entry.second.get())), row.get());
		}
}

void ProductInfoListController::insertSorted(std::vector<IPtr<ProductInfoController>>& list, ProductInfoController* row)
{
	auto position = std::upper_bound(list.begin(), list.end(), row,
	                                 [this](ProductInfoController* a, const IPtr<ProductInfoController>& b) {
		                                 return sortsBefore(a, b.get(), sortMode);
	                                 });
	list.insert(position, IPtr<ProductInfoController>(row));
}

bool ProductInfoListController::sortsBefore(const ProductInfoController* a, const ProductInfoController* b, int32 mode)
{
	WQDLibrary* la = a ? a->getLibrary() : nullptr;
	WQDLibrary* lb = b ? b->getLibrary() : nullptr;
	auto namesBefore = [](WQDLibrary* first, WQDLibrary* second) {
		static const std::string none;
		return ProductListDetail::loweredBefore(first ? first->getName() : none, second ? second->getName() : none);
	};
	switch(mode)
	{
	case kSortBySize:
	{
		uint64 sa = la ? static_cast<uint64>(la->getTotalSize()) : 0;
		if(!lb)
			return sa != 0;
		return sa > static_cast<uint64>(lb->getTotalSize());
	}
	case kSortByDate:
	{
		uint32 da = la ? la->getInstallTime().getSeconds() : 0;
		uint32 db = lb ? lb->getInstallTime().getSeconds() : 0;
		return da > db;
	}
	case kSortByIssue:
	{
		bool ia = a && a->hasIssuesOrScattered();
		bool ib = b && b->hasIssuesOrScattered();
		if(ia != ib)
			return ia;
		return namesBefore(la, lb);
	}
	default:
		return namesBefore(la, lb);
	}
}

UView* ProductInfoListController::createView(FViewNode* node, UIDescription*)
{
	if(!node || std::strcmp(node->getName(), "ProductList") != 0)
		return nullptr;
	Rect rect = node->getRect();
	auto* scroll = new UScrollView(rect, nullptr, UScrollView::kVScroll | UScrollView::kTransparent, 0);
	auto* list = new URowColumn(rect, URowColumn::kVertical);
	list->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	scroll->setClientView(list);
	scrollView = scroll;
	listView = list;
	// A scan that ended before the window was built ends here too, not at the next tick: the
	// window's first paint then shows the page and the order it keeps. A window that stays
	// hidden paints nothing: the scan's end is taken at the tick asked for here, as the end's
	// own notice would have asked had the list listened then, so that a run that only writes
	// its lists opens no container for the rows' issues and dates before it writes them.
	const bool scanEndedBefore = scanner && scanWasRunning && !isScanning();
	if(scanEndedBefore && !isWindowHidden())
		takeScanResults();
	else
		rebuildList(lineWidth(), false);
	if(scanEndedBefore && isWindowHidden())
		requestTick();
	if(UI::View* core = scroll->getUIView())
		UI::ViewContext::setDragObserver(*core, dragAdapter.get());
	return scroll;
}

void ProductInfoListController::update(CmObject* changed, int32)
{
	if(changed == static_cast<CmObject*>(refresh.get()))
	{
		if(refresh->getValue() != 0)
		{
			refresh->setValue(0);
			refreshList();
		}
	}
	else if(changed == static_cast<CmObject*>(resolveIssues.get()))
	{
		if(resolveIssues->getValue() > 0)
		{
			resolveIssues->setValue(0);
			runResolveDialog();
		}
	}
}

int32 ProductInfoListController::notify(FMessage* message)
{
	if(message && message->nameEquals(kTickMessage))
	{
		tick();
		return 0;
	}

	return FController::notify(message);
}

void ProductInfoListController::stopLinesTimer()
{
	if(!linesTimer)
		return;
	linesTimer->stop();
	linesTimer->release();
	linesTimer = nullptr;
}

void ProductInfoListController::requestTick()
{
	if(FMessenger* messenger = FMessenger::instance())
		messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(this)), new FMessage(kTickMessage), true, 0);
}

void ProductInfoListController::onTimer(Timer* timer)
{
	if(timer && timer == mainTimer)
		tick();
	else if(timer && timer == progressTimer)
		progressTick();
	else if(timer && timer == linesTimer)
	{
		stopLinesTimer();
		if(linesPending)
			refreshList();
	}
	else if(timer && timer == descriptionsTimer)
	{
		// A scan begun meanwhile judges the issues anew at its end.
		if(isScanning())
			stopDescriptionsTimer();
		else
			describeMissingArchives(true);
	}
}

// ---- drops ----

bool ProductInfoListController::canAcceptDrop(IDataSource* source)
{
	if(!source || !source->hasFiles())
		return false;
	return !isScanning() && !progressTimer && !closeWhenDone && moveRequests.empty();
}

int32 ProductInfoListController::drop(IDataSource* source)
{
	if(!canAcceptDrop(source))
		return 0;
	std::vector<std::string> paths;
	for(uint32 index = 0; index < source->getFileCount(); index++)
	{
		// Items that name nothing, or nothing that is a file or folder, are passed over.
		std::string path = ProductListDetail::droppedPath(source->getFile(index));
		if(!path.empty())
			paths.push_back(path);
	}
	for(const std::string& path : paths)
		if(hooks().openFile)
			hooks().openFile(path);
	return 0;
}

// ---- the list ----

void ProductInfoListController::setPage(int32 newPage)
{
	if(static_cast<uint32>(newPage) > static_cast<uint32>(kAllRowsPage))
		return;
	page = newPage;
	refreshList();
	scrollToTop();
}

const std::vector<IPtr<ProductInfoController>>& ProductInfoListController::getPageRows() const
{
	return page == kAllRowsPage ? allRows : groups[page];
}

void ProductInfoListController::setSortMode(int32 mode)
{
	if(mode == sortMode)
		return;
	sortMode = mode;
	auto order = [mode](const IPtr<ProductInfoController>& a, const IPtr<ProductInfoController>& b) {
		return sortsBefore(a.get(), b.get(), mode);
	};
	for(auto& group : groups)
		std::sort(group.begin(), group.end(), order);
	std::sort(allRows.begin(), allRows.end(), order);
	refreshList();
	scrollToTop();
}

void ProductInfoListController::setNameFilter(const std::string& text)
{
	if(text == nameFilter)
		return;
	nameFilter = ProductListDetail::lowered(text);
	filterWords = ProductListDetail::splitWords(nameFilter);
	refreshList();
	scrollToTop();
}

bool ProductInfoListController::matchesNameFilter(const ProductInfoController& row) const
{
	if(filterWords.empty())
		return true;
	WQDLibrary* library = row.getLibrary();
	if(!library)
		return false;
	std::string name = ProductListDetail::lowered(library->getName());
	std::string maker = library->getManufacturer() ? ProductListDetail::lowered(library->getManufacturer()->getName())
	                                               : std::string();
	for(const std::string& word : filterWords)
		if(name.find(word) == std::string::npos && (!library->getManufacturer() || maker.find(word) == std::string::npos))
			return false;
	return true;
}

void ProductInfoListController::setLibraryFilter(std::set<FUID>* filter)
{
	libraryFilter.reset(filter);
	refreshList();
	scrollToTop();
}

bool ProductInfoListController::isInLibraryFilter(const WQDLibrary* library) const
{
	if(!libraryFilter)
		return true;
	return library && libraryFilter->count(library->getRodaridSetID()) != 0;
}

void ProductInfoListController::refreshList()
{
	URowColumn* list = listView.get();
	UScrollView* scroll = scrollView.get();
	if(!list || !scroll || refreshHeld)
		return;
	rebuildList(lineWidth(), false);
}

int32 ProductInfoListController::lineWidth() const
{
	// The lines end where the scroll bar begins: under it their right-hand buttons would be cut
	// off, and a native button given less than it needs draws no title.
	UScrollView* scroll = scrollView.get();
	return scroll ? scroll->getWidth() - scroll->getVScrollBarWidth() : 0;
}

void ProductInfoListController::scrollToTop()
{
	// A page or order the user chose shows its first lines; the one the scan's end chooses
	// keeps an End pressed during the scan.
	if(!refreshHeld)
		endWanted = false;
	if(UScrollView* scroll = scrollView.get())
		scroll->setVScrollPosition(0);
}

UView* ProductInfoListController::makeLine(const char8* templateName, IController* controller, int32 width)
{
	UView* line = UIWizard::getActiveWizard()->createView(templateName, controller, nullptr);
	if(!line)
		return nullptr;
	Rect frame = line->getFrameRect();
	frame.right = frame.left + width;
	line->setRect(frame, false);
	line->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	// A library's line opens and closes on every page, filter and sort change: it keeps its
	// native buttons meanwhile rather than making them again.
	if(controller)
		line->setStaysAttachedWhenClosed(true);
	return line;
}

bool ProductInfoListController::showsRow(const ProductInfoController& row, bool showAll) const
{
	WQDLibrary* library = row.getLibrary();
	if(!library || !library->hasVisibleKPXSound())
		return false;
	if(!showAll && row.isDeleted())
		return false;
	return isInLibraryFilter(library) && matchesNameFilter(row);
}

void ProductInfoListController::totalOfShownRows(bool showAll)
{
	int32 count = 0;
	int64 bytes = 0;
	if(!linesWaitForScan)
		for(const auto& row : getPageRows())
			if(showsRow(*row, showAll))
			{
				count++;
				bytes += row->getLibrary()->getTotalSize();
			}
	showTotal(count, bytes);
}

void ProductInfoListController::rebuildList(int32 width, bool showAll)
{
	URowColumn* list = listView.get();
	if(!list)
		return;
	// A window that stays hidden shows no line: none is made, and the total is what the lines
	// would add up to.
	if(isWindowHidden())
	{
		totalOfShownRows(showAll);
		return;
	}
	int32 count = 0;
	int64 bytes = 0;
	int32 rowHeight = -1;
	// A view scrolled to the end of the lines made so far (End, or the scroll bar's end) while
	// passes still make lines keeps its end as they come, so that it reaches the last library.
	const bool keepsEnd = (linesPending && isScrolledToTheEnd()) || endWanted;
	std::optional<URowColumn::Suspender> suspended(std::in_place, *list, list, false);
	std::vector<UView*> front;
	front.reserve(size_t(list->getChildCount()) + 2);
	std::vector<IPtr<ProductInfoController>> rows;
	if(!linesWaitForScan)
		rows = getPageRows();
	int32 made = 0;
	const int32 budget = std::clamp(list->getChildCount(), kLinesPerPass, kMostLinesPerPass);
	// A later pass's lines go in front of the closing line, where they belong: the column need
	// not be ordered again.
	UView* closingBefore = lastLine.get() && lastLine->getParent() == list ? lastLine.get() : nullptr;
	bool pending = false;
	for(const auto& row : rows)
	{
		if(!showsRow(*row, showAll))
			continue;
		WQDLibrary* library = row->getLibrary();
		UView* line = row->getLineView();
		if(line && line->getParent() == list)
		{
			if(line->getWidth() != width)
			{
				Rect frame = line->getFrameRect();
				frame.right = frame.left + width;
				line->setRect(frame, false);
			}
		}
		else if(made == budget)
		{
			// Shown, and counted, once a later pass has made its line.
			pending = true;
			count++;
			bytes += library->getTotalSize();
			continue;
		}
		else
		{
			line = makeLine("ProductInfoLine", row, width);
			if(!line)
				continue;
			made++;
			row->setLineView(line);
			if(closingBefore)
			{
				if(!list->addViewBefore(line, closingBefore))
					line->release();
			}
			else
				list->addView(IPtr<UView>(owned(line)));
		}
		front.push_back(line);
		count++;
		bytes += library->getTotalSize();
		int32 height = line->getHeight();
		if(rowHeight < 0 || height < rowHeight)
			rowHeight = height;
	}
	linesPending = pending;
	if(pending && !linesTimer)
		linesTimer = Timer::create(this, kLinesPauseMilliseconds);
	if(UView* old = placeholder.get())
	{
		placeholder = nullptr;
		if(list->removeView(old))
			old->release();
	}
	if(count == 0 && !isScanning() && !linesWaitForScan)
		if(UView* line = makeLine(page == 2 ? "NoProductLine" : "NoRegisteredProductLine", nullptr, width))
		{
			placeholder = line;
			list->addView(IPtr<UView>(owned(line)));
			front.push_back(line);
		}
	UView* closing = lastLine.get();
	if(!closing || closing->getParent() != list)
		if((closing = makeLine("ProductInfoLastLine", nullptr, width)))
		{
			lastLine = closing;
			list->addView(IPtr<UView>(owned(closing)));
		}
	if(closing)
		front.push_back(closing);
	// The lines of the rows not shown stay, closed, behind the closing line; a line whose row
	// has gone goes with it.
	std::unordered_set<UView*> shown(front.begin(), front.end());
	std::unordered_set<UView*> rowLines;
	for(const auto& row : allRows)
		if(UView* line = row->getLineView())
			rowLines.insert(line);
	std::vector<UView*> order = front;
	std::vector<UView*> orphans;
	for(int32 index = 0; index < list->getChildCount(); index++)
	{
		UView* child = list->getChild(index);
		if(shown.count(child) != 0)
			continue;
		if(rowLines.count(child) != 0)
			order.push_back(child);
		else
			orphans.push_back(child);
	}
	for(UView* orphan : orphans)
		if(list->removeView(orphan))
			orphan->release();
	bool reordered = false;
	for(int32 index = 0; index < int32(order.size()) && !reordered; index++)
		reordered = list->getChild(index) != order[size_t(index)];
	if(reordered)
	{
		// The column keeps its references: only the order of its children changes.
		list->removeAllChildCores();
		for(UView* child : order)
			list->appendChildCore(child);
	}
	for(size_t index = 0; index < order.size(); index++)
	{
		UView* child = order[index];
		bool open = index < front.size();
		if(open != child->hasFlag(UView::kOpen))
			child->setOpen(open);
	}
	suspended.reset();
	list->relayout();
	list->sizeToFit(0, 0);
	if(rowHeight > 0)
		if(UScrollView* scroll = scrollView.get())
			scroll->setScrollSteps(-1, rowHeight);
	if(keepsEnd)
		if(UScrollView* scroll = scrollView.get())
			if(Binding::Value* position = scroll->getVScrollValue())
			{
				position->setValue(position->getMax());
				// Once the view could reach its end it keeps it by being there, as after an
				// End pressed now: scrolled away meanwhile, it stays where the user put it.
				if(position->getMax() > position->getMin() || (!pending && !linesWaitForScan))
					endWanted = false;
			}
	showTotal(count, bytes);
}

void ProductInfoListController::keepEndAsLinesCome(bool keep)
{
	// Only while the list fills: a finished list's End is the scroll view's alone, and a later
	// refresh of it does not leap to its end.
	endWanted = keep && (linesWaitForScan || linesPending || isScanning());
}

bool ProductInfoListController::isScrolledToTheEnd() const
{
	UScrollView* scroll = scrollView.get();
	Binding::Value* position = scroll ? scroll->getVScrollValue() : nullptr;
	return position && position->getMax() > position->getMin() && position->getValue() >= position->getMax();
}

void ProductInfoListController::updateTotal()
{
	URowColumn* list = listView.get();
	if(!list)
		return;
	if(isWindowHidden() || linesPending)
	{
		totalOfShownRows(false);
		return;
	}
	int32 count = 0;
	int64 bytes = 0;
	for(const auto& row : getPageRows())
	{
		UView* line = row->getLineView();
		WQDLibrary* library = row->getLibrary();
		if(library && line && line->getParent() == list && line->hasFlag(UView::kOpen))
		{
			count++;
			bytes += library->getTotalSize();
		}
	}
	showTotal(count, bytes);
}

void ProductInfoListController::showTotal(int32 count, int64 bytes)
{
	String text;
	formatSize(text, 4, static_cast<double>(bytes));
	std::string totalText = utf8Text(text);
	if(count > 0)
		totalText += " in " + std::to_string(count) + " Libraries";
	total->setString(wideText(totalText).text16());
}

void ProductInfoListController::showNewRow(ProductInfoController* row)
{
	URowColumn* list = listView.get();
	UScrollView* scroll = scrollView.get();
	WQDLibrary* library = row ? row->getLibrary() : nullptr;
	if(!list || !scroll || !library || linesWaitForScan)
		return;
	if(page != kAllRowsPage && page != groupOf(library->getFamilyIndex()))
		return;
	if(!library->hasVisibleKPXSound() || !isInLibraryFilter(library))
		return;
	if(isWindowHidden())
	{
		if(!takingScanResults)
			updateTotal();
		return;
	}
	UView* line = makeLine("ProductInfoLine", row, lineWidth());
	if(!line)
		return;
	row->setLineView(line);
	// In front of the next shown line of the page, else of the closing line: the closed lines
	// of rows not shown lie behind it.
	UView* before = lastLine.get() && lastLine->getParent() == list ? lastLine.get() : nullptr;
	const auto& rows = getPageRows();
	for(auto entry = std::find(rows.begin(), rows.end(), row); entry != rows.end(); ++entry)
	{
		UView* next = (*entry)->getLineView();
		if(next && next != line && next->getParent() == list && next->hasFlag(UView::kOpen))
		{
			before = next;
			break;
		}
	}
	list->addViewBefore(line, before);
	if(UView* empty = placeholder.get())
	{
		if(list->removeView(empty))
			empty->release();
		placeholder = nullptr;
	}
	// What a scan hands over counts once it is all taken.
	if(!takingScanResults)
		updateTotal();
}

// ---- rows ----

void ProductInfoListController::startScan()
{
	if(scanner)
		scanner->start();
	requestTick();
}

bool ProductInfoListController::isScanning() const
{
	return scanner && scanner->isRunning();
}

bool ProductInfoListController::canCloseAll(bool)
{
	for(auto& group : groups)
		for(auto& row : std::vector<IPtr<ProductInfoController>>(group))
			if(!row->canClose())
				return false;
	return true;
}

void ProductInfoListController::removeRow(ProductInfoController* row)
{
	if(!row)
		return;
	releasedRows.emplace_back(row);
	requestTick();
	auto drop = [row](std::vector<IPtr<ProductInfoController>>& list) {
		list.erase(std::remove_if(list.begin(), list.end(), [row](const IPtr<ProductInfoController>& entry) {
			           return entry.get() == row;
		           }),
		           list.end());
	};
	for(auto& group : groups)
		drop(group);
	drop(allRows);
	for(auto entry = rowsInGroups.begin(); entry != rowsInGroups.end();)
		entry = entry->second == row ? rowsInGroups.erase(entry) : std::next(entry);
}

std::string ProductInfoListController::getDefaultPath() const
{
	return owner ? owner->getDefaultPath() : std::string();
}

void ProductInfoListController::selectAll(bool on)
{
	for(auto& row : std::vector<IPtr<ProductInfoController>>(getPageRows()))
		if(row->isLineViewOpen())
			row->setSelected(on);
}

void ProductInfoListController::showDetails(bool on)
{
	for(auto& row : std::vector<IPtr<ProductInfoController>>(getPageRows()))
		if(row->isLineViewOpen())
			if(Binding::Value* details = row->getValue("Details"))
				details->performEdit(on ? 1 : 0);
}

ProductInfoController* ProductInfoListController::findRowByLibraryName(const std::string& name) const
{
	for(const auto& group : groups)
		for(const auto& row : group)
			if(row->getLibrary() && row->getLibrary()->getName() == name)
				return row;
	return nullptr;
}

ProductInfoController* ProductInfoListController::findRowByLibraryID(const FUID& id) const
{
	for(const auto& group : groups)
		for(const auto& row : group)
			if(row->getLibrary() && FUID(row->getLibrary()->getRodaridSetID()) == id)
				return row;
	return nullptr;
}

ProductInfoController* ProductInfoListController::findRowByKPXSound(const WQDKPXSound* container) const
{
	for(const auto& group : groups)
		for(const auto& row : group)
			if(row->getLibrary() && row->getLibrary()->containsKPXSound(container))
				return row;
	return nullptr;
}

bool ProductInfoListController::askDestination(const std::string& proposal, const std::vector<WQDLibrary*>& libraries,
                                               Core::URI& destination)
{
	if(hooks().askMoveDestination)
		return hooks().askMoveDestination(proposal, libraries, destination);
	// The move dialog of the library operations.
	const std::vector<const WQDLibrary*> asked(libraries.begin(), libraries.end());
	return WQD::askMoveDestination(proposal, asked, destination);
}

void ProductInfoListController::addScannedKPXSound(WQDKPXSound* container)
{
	WQDLibrary* library = container ? container->getLibrary() : nullptr;
	if(!library)
		return;
	if(library->hasVisibleKPXSound() && owner)
		owner->showFamily(library->getFamilyIndex());
	const int32 groupIndex = groupOf(library->getFamilyIndex());
	auto& group = groups[groupIndex];
	// Looked up, not searched for: a scan of thousands of libraries reports each of their
	// containers, and the rows made already from the model take them again.
	if(auto known = rowsInGroups.find({groupIndex, library}); known != rowsInGroups.end())
	{
		known->second->addKPXSound(container);
		return;
	}
	IPtr<ProductInfoController> row = owned(new ProductInfoController(this));
	row->setLibrary(*library);
	insertSorted(group, row);
	insertSorted(allRows, row);
	rowsInGroups[{groupIndex, library}] = row.get();
	row->setEnabled(!scanWasRunning);
	showNewRow(row);
}

void ProductInfoListController::stopOnSignal()
{
	const int signal = stopSignal();
	if(!signal || stoppingOnSignal)
		return;
	stoppingOnSignal = true;
	reportRunFailure("Stopped by signal " + std::to_string(signal) +
	                 ": no further move starts; the moves under way end and are registered.");
	getRunFailures().stoppedBySignal = true;
	moveRequests.clear();
	for(const auto& group : groups)
		for(const auto& row : group)
			row->requestMoveStop();
	closeWhenDone = true;
}

bool ProductInfoListController::takeScanResults()
{
	bool scanning = isScanning();
	std::vector<WQDKPXSound*> found;
	if(scanner)
		scanner->takeReportedItems(found);
	takingScanResults = true;
	for(WQDKPXSound* container : found)
		addScannedKPXSound(container);
	takingScanResults = false;
	for(auto& row : std::vector<IPtr<ProductInfoController>>(allRows))
		if(row->totalsWait)
		{
			row->totalsWait = false;
			row->updateTotals();
		}
	if(!found.empty())
		updateTotal();
	if(!scanning)
		for(auto& row : std::vector<IPtr<ProductInfoController>>(allRows))
			if(row->isPictureWaiting())
				row->updateProductImage();
	if(!found.empty() && !scanning && !scanWasRunning)
		scanWasRunning = true;
	if(scanning == scanWasRunning)
		return scanning;
	bool finished = scanWasRunning && !scanning;
	running->setValue(scanning ? 1 : 0);
	refresh->setEnabled(!scanning);
	for(auto& row : std::vector<IPtr<ProductInfoController>>(allRows))
		row->setEnabled(!scanning);
	scanWasRunning = scanning;
	if(!finished)
		return scanning;
	// The dates may re-sort the rows and the issues choose another page and order: the list
	// takes them in one go, after both, instead of showing each step.
	refreshHeld = true;
	_updateInstallationDates();
	// The sweep for missing files takes the scan's word for what it has just found.
	if(!closeWhenDone)
		_updateIssues(true);
	refreshHeld = false;
	linesWaitForScan = false;
	refreshList();
	if(!closeWhenDone && !isWindowHidden())
		describeMissingArchives(false);
	if(owner)
		owner->showSortMenu();
	return scanning;
}

void ProductInfoListController::tick()
{
	stopOnSignal();
	bool scanning = takeScanResults();
	bool modal = hooks().isModal ? hooks().isModal() : (UController::getInstance() && UController::getInstance()->isModal());
	if(!scanning && !modal)
	{
		_startNextMoveRequest();
		if(!isAnyRowMoving() && !closeWhenDone && performResolveActions())
			issuesWanted = true;
		if(isAnyRowMoving() && !progressTimer)
		{
			writeProgressFile(0);
			showOverallProgress->setValue(1);
			overallProgress->setFloatValue(0.0f, false);
			overallProgressText->setString(u"");
			progressTimer = Timer::create(this, kProgressInterval);
			progressStart = Quillmark::getSystemMilliseconds();
			rowsInProgressRun.clear();
		}
		if(!isAnyRowMoving())
		{
			if(progressTimer)
			{
				stopProgressTimer();
				writeProgressFile(kProgressComplete);
				issuesWanted = true;
			}
			showOverallProgress->setValue(0);
			if(movesEndedAction && moveRequests.empty())
			{
				std::function<void()> action = std::move(movesEndedAction);
				movesEndedAction = nullptr;
				action();
			}
			// The messages come once every queued move has been carried out: the alert holds
			// back the moves that wait while it is up, and what a move makes true is true only
			// once it has ended.
			if(moveRequests.empty())
			{
				for(const MessageWhenMoved& message : std::exchange(messagesWhenMoved, {}))
				{
					log(message.text, 0);
					appendMessage(message.text);
				}
				if(!messageBuffer.empty())
				{
					std::string text;
					text.swap(messageBuffer);
					runAlert(text.find('!') != std::string::npos ? 0 : 2, text, std::string());
				}
			}
			if(closeWhenDone && moveRequests.empty())
			{
				if(hooks().quit)
					hooks().quit();
				else if(UController* controller = UController::getInstance())
					controller->quit();
			}
		}
	}
	releasedRows.clear();
	if(issuesWanted && !closeWhenDone)
	{
		issuesWanted = false;
		_updateIssues();
	}
	// An idle window sleeps: the timer goes only while there is work for the ticks.
	if(!hasWorkForTicks())
	{
		if(mainTimer)
		{
			mainTimer->stop();
			mainTimer->release();
			mainTimer = nullptr;
		}
	}
	else if(!mainTimer)
		mainTimer = Timer::create(this, kTickInterval);
}

bool ProductInfoListController::hasWorkForTicks() const
{
	return isScanning() || scanWasRunning || !moveRequests.empty() || isAnyRowMoving() || progressTimer || closeWhenDone ||
	       movesEndedAction || !messageBuffer.empty() || !messagesWhenMoved.empty() || issuesWanted || resolveActions != 0 ||
	       !releasedRows.empty();
}

} // namespace Quillmark::WQD
