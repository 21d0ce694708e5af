#include "gui/appui/core/FocusBlinker.h"

#include "core/ProcessClock.h"
#include "gui/appui/controls/InteractionTiming.h"
#include "gui/appui/core/IProduct.h"
#include "gui/controls/ControlTimer.h"
#include "gui/view/UView.h"
#include "gui/view/UViewCore.h"

#include <algorithm>

namespace Quillmark::AppUI::Helpers {

FocusBlinker& FocusBlinker::instance()
{
	static FocusBlinker blinker;
	return blinker;
}

void FocusBlinker::blink(FUnknown* control, uint32 stateBits)
{
	instance().add(control, stateBits);
}

FocusBlinker::~FocusBlinker()
{
	timer.reset();
	for(Entry& entry : entries)
		if(entry.viewCore && entry.view)
			entry.view->removeViewListener(this);
}

void FocusBlinker::add(FUnknown* control, uint32 stateBits)
{
	void* face = nullptr;
	if(!control || control->queryInterface(IProduct::iid, &face) != ResultOk || !face)
		return;
	IPtr<IProduct> product = owned(static_cast<IProduct*>(face));
	UView* view = product->getView();
	UViewCore* viewCore = product->getViewCore();
	const int64 deadline = Time::getSystemMilliseconds() + Controls::Behaviors::flashDuration();
	product->setState(stateBits, true);
	product->addDirtyFlags(kDirtyBlink);
	removeFinished();
	for(Entry& entry : entries)
		if(entry.viewCore == viewCore)
		{
			// A second blink only moves the deadline; the entry keeps the bits it was made with.
			entry.deadline = deadline;
			return;
		}
	entries.push_back({product, view, viewCore, stateBits, deadline});
	if(view)
		view->addViewListener(this);
	timer = owned(ControlTimer::create(this, kTimerPeriod));
}

void FocusBlinker::removeFinished()
{
	entries.erase(std::remove_if(entries.begin(), entries.end(), [](const Entry& entry) { return !entry.viewCore; }),
	              entries.end());
}

void FocusBlinker::onTimer(Timer*)
{
	const int64 now = Time::getSystemMilliseconds();
	// Products are let go only after the list is settled: the last reference may destroy a view,
	// which must find the blinker no longer listening.
	std::vector<IPtr<IProduct>> finished;
	for(Entry& entry : entries)
	{
		if(!entry.viewCore || entry.deadline == 0 || entry.deadline >= now)
			continue;
		entry.viewCore = nullptr;
		entry.product->setState(entry.stateBits, false);
		entry.product->addDirtyFlags(kDirtyBlink);
		if(entry.view)
			entry.view->removeViewListener(this);
		finished.push_back(std::move(entry.product));
	}
	removeFinished();
	// Nothing left to switch off: the main loop need not wake for the blinker any more.
	if(entries.empty())
		timer.reset();
}

void FocusBlinker::viewRemoved(const UI::ViewEvent& event)
{
	std::vector<IPtr<IProduct>> finished;
	for(Entry& entry : entries)
		if(entry.viewCore && entry.viewCore->id == event.viewId)
		{
			if(entry.view)
				entry.view->removeViewListener(this);
			entry.viewCore = nullptr;
			finished.push_back(std::move(entry.product));
		}
	removeFinished();
	if(entries.empty())
		timer.reset();
}

} // namespace Quillmark::AppUI::Helpers
