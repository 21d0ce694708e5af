#include "gui/zones/TabContainerView.h"

#include "gui/appui/core/IProduct.h"
#include "gui/appui/layouts/ILayout.h"
#include "ui/context/View.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::ZoneViews {

namespace {

uint64 uiIdOf(const UView* view)
{
	UI::View* core = view ? view->getUIView() : nullptr;
	return core ? core->id : 0;
}

// The AppUI layout's wish, when the view is an AppUI control whose layout has one.
bool layoutWish(UView* view, Point& size)
{
	void* face = nullptr;
	if(view->queryInterface(AppUI::IProduct::iid, &face) != ResultOk || !face)
		return false;
	IPtr<AppUI::IProduct> product = owned(static_cast<AppUI::IProduct*>(face));
	AppUI::Layouts::ILayout* layout = product->getLayout();
	return layout && layout->getWishSize(size);
}

} // namespace

TabContainerView::TabContainerView(const Rect& frame) : UView(frame, nullptr) {}

TabContainerView::~TabContainerView()
{
	for(const Entry& entry : entries)
		entry.view->removeViewListener(this);
}

void TabContainerView::addItem(UView* view, uint8 mode)
{
	if(!view)
		return;
	view->addViewListener(this);
	entries.push_back(Entry{view, 0, 0, 0, mode});
	if(!addView(view))
	{
		view->removeViewListener(this);
		entries.pop_back();
		view->release();
	}
}

UView* TabContainerView::findChild(uint64 uiId) const
{
	for(const Entry& entry : entries)
		if(uiIdOf(entry.view) == uiId)
			return entry.view;
	return nullptr;
}

bool TabContainerView::attached(UView* parent)
{
	bool done = UView::attached(parent);
	measure();
	layout();
	return done;
}

bool TabContainerView::onSized(const Rect& oldClient)
{
	bool done = UView::onSized(oldClient);
	layout();
	invalidRect(getFrameBounds());
	return done;
}

void TabContainerView::viewRemoved(const UI::ViewEvent& event)
{
	forget(event.viewId);
}

void TabContainerView::viewDestroyed(const UI::ViewEvent& event)
{
	// A view taken out while the row was not in a window tells only its end.
	forget(event.viewId);
}

void TabContainerView::forget(uint64 uiId)
{
	auto found = std::find_if(entries.begin(), entries.end(), [uiId](const Entry& entry) { return uiIdOf(entry.view) == uiId; });
	if(found == entries.end())
		return;
	found->view->removeViewListener(this);
	entries.erase(found);
}

void TabContainerView::measure()
{
	const int32 rowHeight = getClientRect().getHeight();
	int32 sum = 0;
	for(Entry& entry : entries)
	{
		entry.width = entry.view->getClientRect().getWidth();
		entry.height = rowHeight;
		Point wish;
		if(layoutWish(entry.view, wish))
		{
			entry.width = wish.x;
			entry.height = wish.y;
		}
		if(entry.mode == kSharing)
			sum += entry.width;
	}
	for(Entry& entry : entries)
		if(entry.mode == kSharing)
			entry.share = sum != 0 ? float(entry.width) / float(sum) : 0.f;
}

void TabContainerView::layout()
{
	if(entries.empty())
		return;
	int32 fixed = 0;
	for(const Entry& entry : entries)
		if(entry.mode == kFixed)
			fixed += entry.width;
	// Fixed entries wider than the row leave nothing to share, not a negative width.
	const double free = std::max(0, getClientRect().getWidth() - fixed);
	double x = 0;
	for(const Entry& entry : entries)
	{
		double width = entry.mode == kSharing ? std::min(double(entry.width), entry.share * free) : double(entry.width);
		width = std::max(0.0, width);
		const Rect& current = entry.view->getFrameRect();
		Rect frame(int32(x), 0, int32(x + width), current.getHeight());
		if(!(frame == current))
			entry.view->setFrameRect(frame);
		x += width;
	}
}

} // namespace Quillmark::ZoneViews
