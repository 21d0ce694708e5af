/*
 * Remembers which view was built for which command and lights the matching control briefly when an
 * action arrives. Build notifications enter through controlBuilt and watch; view notifications
 * then keep a record's window current or drop the record. Performed actions and undo history
 * changes meet in onAction, which goes through highlight and findCandidate to setHighlight, and
 * the timer started on the way ends the look and is dropped once nothing is lit. The records
 * vector holds the references, while byKey and byView hold plain pointers to the same objects, so
 * the three have to change together.
 */
#include "gui/appui/controls/Watcher.h"

#include "core/ProcessClock.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/appui/controls/UndoManagerAdapterBase.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/IProduct.h"
#include "gui/appui/core/Properties.h"
#include "gui/controls/ControlTimer.h"
#include "gui/skin/IController.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark::AppUI::Controls {

namespace {

// Returns 0 for a null view and for one without a core; watch takes 0 as a view it cannot record.
uint64 keyOfView(UView* view)
{
	return view && view->getCore() ? view->getCore()->id : 0;
}

// Counts ancestors: a view without a parent has depth 0, a child of its child depth 2. The view
// must not be null.
int32 depthOf(UView* view)
{
	int32 depth = 0;
	for(UView* parent = view->getParent(); parent; parent = parent->getParent())
		++depth;
	return depth;
}

// The walk starts at the parent, so the view itself is not tested, and any enclosing base view
// counts, not just the nearest.
bool belongsToController(UView* view, IController* controller)
{
	for(UView* parent = view->getParent(); parent; parent = parent->getParent())
		if(parent->isTypeOf(UBaseView::kClassName) && static_cast<UBaseView*>(parent)->getOwnController() == controller)
			return true;
	return false;
}

// Keeps the candidates that pass when any does.
template <class Test>
void narrow(std::vector<WatcherImpl::Record*>& candidates, Test test)
{
	std::vector<WatcherImpl::Record*> passed;
	for(WatcherImpl::Record* record : candidates)
		if(test(*record))
			passed.push_back(record);
	if(!passed.empty())
		candidates.swap(passed);
}

UWindow* currentWindow()
{
	UDesktop* desktop = UDesktop::getInstance();
	if(!desktop)
		return nullptr;
	UWindow* window = desktop->getActiveWindow();
	return window ? window : desktop->getMainWindow();
}

} // namespace

void WatcherImpl::Record::setWindow(UWindow* given)
{
	window = given;
	windowAlive = given ? Core::ReferencePtr<Core::WeakAddressRef>::adopt(
	                          Core::WeakAddressRef::add(static_cast<UView*>(given)->Core::WeakGuard::address()))
	                    : Core::ReferencePtr<Core::WeakAddressRef>();
}

bool WatcherImpl::Record::isInWindow(const UWindow* current) const
{
	return current && window == current && windowAlive && windowAlive->isAlive();
}

WatcherImpl::WatcherImpl()
{
	getBuildListeners().addBuildListener(this);
	setActionWatcher(this);
	actionWatcherInstalled = true;
	setUndoManagerAdapter(owned<UndoManagerAdapterBase>(new DefaultUndoManagerAdapter));
}

WatcherImpl::~WatcherImpl()
{
	getBuildListeners().removeBuildListener(this);
	stopListening();
	for(const RecordPtr& record : records)
		record->view->removeViewListener(this);
	records.clear();
	byKey.clear();
	byView.clear();
	timer.reset();
}

WatcherImpl& WatcherImpl::instance()
{
	static WatcherImpl watcher;
	return watcher;
}

// Shared by terminate and the destructor, so it has to bear a second run, which finds the flag
// cleared and no adapter. Build and view notifications go on after it.
void WatcherImpl::stopListening()
{
	// Another watcher may have been installed since; that one is left in place.
	if(actionWatcherInstalled && getActionWatcher() == this)
		setActionWatcher(nullptr);
	actionWatcherInstalled = false;
	setUndoManagerAdapter({});
}

void WatcherImpl::terminate()
{
	stopListening();
}

uint64 WatcherImpl::makeKey(const std::string& category, const std::string& name)
{
	// Recording and look-up must join alike: "Edit" and "Undo" are hashed as "EditUndo" on both
	// sides.
	return hashPropertyName((category + name).c_str());
}

void WatcherImpl::watch(UView* view, const std::string& category, const std::string& name)
{
	const uint64 viewKey = keyOfView(view);
	// keyOfView accepts null, so the view can be tested after it. Turning away a view already in
	// byView also keeps this listener from being added to it twice.
	if(!view || !viewKey || byView.count(viewKey))
		return;
	auto record = RecordPtr::adopt(new Record);
	record->key = makeKey(category, name);
	record->category = category;
	record->name = name;
	record->view = view;
	record->viewKey = viewKey;
	records.push_back(record);
	byKey[record->key].push_back(record.get());
	byView.emplace(viewKey, record.get());
	view->addViewListener(this);
}

void WatcherImpl::controlBuilt(IProduct* product, const CreatorParams& params)
{
	UView* view = product ? product->getView() : nullptr;
	if(!view || !view->isTypeOf("UControl"))
		return;
	std::string category, name;
	if(!splitCommandName(params.getAttribute("command"), category, name))
		return;
	watch(view, category, name);
}

void WatcherImpl::viewAttached(const UI::ViewEvent& event)
{
	auto found = byView.find(event.viewId);
	if(found == byView.end())
		return;
	// A view that reports no window leaves the last one in the record. Until a first attach with a
	// window the record matches none.
	if(UWindow* window = found->second->view->getWindow())
		found->second->setWindow(window);
}

void WatcherImpl::viewDestroyed(const UI::ViewEvent& event)
{
	auto found = byView.find(event.viewId);
	if(found == byView.end())
		return;
	// The view is reached through the record, so the listener is taken off before the record goes.
	found->second->view->removeViewListener(this);
	removeRecordsOf(event.viewId);
}

void WatcherImpl::removeRecordsOf(uint64 viewKey)
{
	auto found = byView.find(viewKey);
	if(found == byView.end())
		return;
	Record* gone = found->second;
	byView.erase(found);
	if(auto sameKey = byKey.find(gone->key); sameKey != byKey.end())
	{
		std::erase(sameKey->second, gone);
		if(sameKey->second.empty())
			byKey.erase(sameKey);
	}
	// Has to come last: it drops the vector's reference, which may be the final one, and the key
	// was still read from the record above.
	std::erase_if(records, [gone](const RecordPtr& record) { return record.get() == gone; });
}

void WatcherImpl::onAction(const GAction& action)
{
	highlight(action.getCategory().text8(), action.getName().text8());
}

void WatcherImpl::actionPerformed(GAction* action)
{
	if(action)
		onAction(*action);
}

void WatcherImpl::highlight(const std::string& category, const std::string& name)
{
	// The reference keeps the record alive while setHighlight runs the product's code.
	RecordPtr record = findCandidate(makeKey(category, name));
	if(!record)
		return;
	if(!timer)
		timer = owned(ControlTimer::create(this, kTickMilliseconds));
	// A control already lit is not extended: an action at 1000 ms sets the end to 1100, and
	// another at 1050 changes nothing.
	if(record->highlightEnd == 0)
		setHighlight(*record, true, Time::getSystemMilliseconds() + kHighlightMilliseconds);
}

void WatcherImpl::setHighlight(Record& record, bool on, int64 end)
{
	// The record is updated before the product is asked, so a view without a product still runs
	// out its time, and a nested highlight of a record being lit finds its end already set.
	record.highlighted = on ? 1 : 0;
	record.highlightEnd = end;
	void* face = nullptr;
	if(!record.view || record.view->queryInterface(IProduct::iid, &face) != ResultOk || !face)
		return;
	IPtr<IProduct> product = owned(static_cast<IProduct*>(face));
	product->setState(kStateValueOn, on);
	product->addDirtyFlags(UniControl::kPendingValue);
}

void WatcherImpl::onTimer(Timer* tick)
{
	if(!tick || tick != timer.get())
		return;
	const int64 now = Time::getSystemMilliseconds();
	bool running = false;
	// Lighting a control may run code that drops records: walk a copy.
	std::vector<RecordPtr> current = records;
	for(const RecordPtr& record : current)
	{
		// With an end of 1100, the tick at 1090 keeps the timer running and one at 1100 switches
		// the look off. Records that are not lit have end 0 and highlighted 0 and take neither
		// branch.
		if(now < record->highlightEnd)
			running = true;
		else if(record->highlighted == 1)
			setHighlight(*record, false, 0);
	}
	if(!running)
		timer.reset();
}

WatcherImpl::RecordPtr WatcherImpl::findCandidate(uint64 key)
{
	UWindow* window = currentWindow();
	if(!window)
		return {};
	auto found = byKey.find(key);
	if(found == byKey.end())
		return {};
	std::vector<Record*> candidates;
	for(Record* record : found->second)
		if(record->isInWindow(window))
			candidates.push_back(record);
	if(candidates.empty())
		return {};
	if(IController* controller = window->getController())
	{
		// Both tests are preferences, not conditions: with three candidates and none below a base
		// view of this controller, all three go on to the filter.
		narrow(candidates, [controller](Record& record) { return belongsToController(record.view, controller); });
		void* face = nullptr;
		if(controller->queryInterface(IWatcherCandidateFilter::iid, &face) == ResultOk && face)
		{
			IPtr<IWatcherCandidateFilter> filter = owned(static_cast<IWatcherCandidateFilter*>(face));
			narrow(candidates, [&filter](Record& record) {
				return filter->accepts(record.view, record.category.c_str(), record.name.c_str());
			});
		}
	}
	// The shallowest; of equally deep ones the first recorded.
	Record* best = candidates.front();
	int32 bestDepth = depthOf(best->view);
	for(size_t i = 1; i < candidates.size(); ++i)
		if(const int32 depth = depthOf(candidates[i]->view); depth < bestDepth)
		{
			best = candidates[i];
			bestDepth = depth;
		}
	return RecordPtr(best);
}

void WatcherImpl::setUndoManagerAdapter(const IPtr<UndoManagerAdapterBase>& given)
{
	// The callback captures this, so it is cleared in case someone else still holds the old
	// adapter. The same adapter given again just has its callback set anew.
	if(adapter && adapter.get() != given.get())
	{
		adapter->setCallback({});
		adapter.reset();
	}
	if(!given)
		return;
	adapter = given;
	adapter->setCallback([this](const GAction& action) { onAction(action); });
}

} // namespace Quillmark::AppUI::Controls
