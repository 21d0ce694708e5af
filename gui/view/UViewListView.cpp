/*
 * Keeps one view per shown item and places them in a row or column. A changed value reaches
 * update, which lets createItemViews add or remove views and then calls layoutItems. Drags,
 * resizes and restored state change an item's bestSize or the list's frame and end in layoutItems
 * too, where a calculator built anew from the description supplies the extents. The flags
 * inItemUpdate and inLayout cut off calls that come back into the list during these steps.
 */
#include "gui/view/UViewListView.h"

#include "archive/FAttributes.h"
#include "base/values/IntValue.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UWindow.h"

#include <algorithm>

namespace Quillmark {

namespace UViewListViewDetail {

FUnknown* asUnknown(UViewListView* view)
{
	return static_cast<FUnknown*>(static_cast<CmObject*>(view));
}

} // namespace UViewListViewDetail

using namespace UViewListViewDetail;

// ---- injection controller ----

Binding::Value* UViewListInjectionController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	// A name match ends the search even if that item has no value; later lists are then not asked.
	for(UViewListView* list : lists)
		if(UViewListDescription* description = list->getDescription())
			for(const IPtr<UViewListItem>& item : description->getItems())
				if(item->name == name)
					return item->getValue();
	return nullptr;
}

void UViewListInjectionController::addList(UViewListView* list)
{
	if(list && std::find(lists.begin(), lists.end(), list) == lists.end())
		lists.push_back(list);
}

void UViewListInjectionController::removeList(UViewListView* list)
{
	lists.erase(std::remove(lists.begin(), lists.end(), list), lists.end());
}

// ---- the list ----

UViewListView::UViewListView(const Rect& rect, UViewListDescription* description, IController* controller)
: UView(rect, description ? description->getTitle().text16() : nullptr), description(description), controller(controller)
{
	setFlag(kPersistentState, true);
	// The controller is a plain pointer, so its reference is taken by hand, before the early
	// return below, and the destructor gives it back.
	if(controller)
		controller->addRef();
	if(!description)
		return;
	for(const IPtr<UViewListItem>& item : description->getItems())
	{
		if(item->valueName.empty())
			continue;
		Binding::Value* value = controller ? controller->getValue(item->valueName.c_str()) : nullptr;
		IPtr<Binding::Value> made;
		if(value)
			value->setListener(asUnknown(this), value->getTag(), false);
		else
		{
			made = owned(static_cast<Binding::Value*>(new Binding::IntValue(0, 1)));
			value = made.get();
			value->setListener(asUnknown(this), 0, false);
			// The start value is set before the list becomes a dependent. A kDefaultHide item
			// starts at 0; with kInvert as well, isShown turns that 0 into shown.
			value->setValue((item->flags & UViewListItem::kDefaultHide) ? 0 : 1);
		}
		value->addDependent(static_cast<CmObject*>(this));
		item->setValue(value);
	}
	if(controller && !description->getControllerId().empty())
	{
		const char8* id = description->getControllerId().c_str();
		// Lists under one id share the controller found there. If none of the right type is there
		// and setObject refuses the new one, injection stays null and the list works without it.
		CmObject* existing = CmObject::fromUnknown(controller->getObject(id));
		if(existing && existing->isTypeOf("UViewListInjectionController", true))
			injection = static_cast<UViewListInjectionController*>(existing);
		else
		{
			IPtr<UViewListInjectionController> made = owned(new UViewListInjectionController);
			if(controller->setObject(static_cast<IController*>(made.get()), id, true))
				injection = made;
		}
		if(injection)
			injection->addList(this);
	}
	// The items need their values first, since an item without one counts as shown. Called from a
	// constructor, makeItemView and checkCondition resolve to this class's versions, not to
	// overrides.
	createItemViews(true);
}

UViewListView::~UViewListView()
{
	if(injection)
		injection->removeList(this);
	if(description)
		for(const IPtr<UViewListItem>& item : description->getItems())
		{
			if(Binding::Value* value = item->getValue())
			{
				// Values can belong to the controller and outlive the list, so both ways back to
				// it are cut.
				value->removeDependent(static_cast<CmObject*>(this));
				value->setListener(nullptr, value->getTag(), false);
			}
			item->setView(nullptr);
		}
	splitItem.reset();
	injection.reset();
	if(controller)
		controller->release();
}

bool UViewListView::isShown(const UViewListItem& item) const
{
	Binding::Value* value = item.getValue();
	if(!value)
		return true;
	const bool on = value->getValue() != 0;
	return (item.flags & UViewListItem::kInvert) ? !on : on;
}

UView* UViewListView::makeItemView(UViewListItem& item)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UView* view = wizard ? wizard->createView(item.name.c_str(), controller, nullptr) : nullptr;
	return view ? UIWizard::collapseSingleChildContainer(view) : nullptr;
}

bool UViewListView::checkCondition(const UViewListItem& item)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	return !wizard || wizard->evaluateCondition(item.condition.c_str(), controller);
}

void UViewListView::update(CmObject* changed, int32 message)
{
	if(message == kChanged && changed && changed->isTypeOf("Binding::Value", true))
	{
		if(!inItemUpdate)
			createItemViews(false);
		return;
	}
	UView::update(changed, message);
}

void UViewListView::createItemViews(bool initial)
{
	if(!description || inItemUpdate)
		return;
	inItemUpdate = true;
	IPtr<UView> keep(this);
	bool changed = false;
	UViewListItem* firstNew = nullptr;
	const bool vertical = description->isVertical();
	for(const IPtr<UViewListItem>& item : description->getItems())
	{
		if(!isShown(*item))
		{
			if(UView* view = item->getView())
			{
				// The reference from makeItemView went to the child list with addView; it is
				// released here only if removeView took the view out. The item's own reference
				// goes with setView.
				if(removeView(view))
					view->release();
				item->setView(nullptr);
				changed = true;
			}
			continue;
		}
		if(item->getView() || item->name.empty())
			continue;
		// Conditions are looked at only when a view is about to be made; a view already present
		// stays if its condition stops holding.
		if(!item->condition.empty() && !checkCondition(*item))
			continue;
		UView* view = makeItemView(*item);
		if(!view)
			continue;
		view->setAttachFlags(vertical ? (kAttachLeft | kAttachRight) : (kAttachTop | kAttachBottom));
		// The remembered size goes before the default, then the limits apply, the maximum last.
		// With bestSize -1, defaultSize 50 and minSize 80 the extent is 80; with no size and no
		// limits it stays -1 and the template's own extent is kept.
		int32 extent = item->bestSize > 0 ? item->bestSize : item->defaultSize;
		if(item->minSize > 0 && extent < item->minSize)
			extent = item->minSize;
		if(item->maxSize > 0 && extent > item->maxSize)
			extent = item->maxSize;
		if(extent > 0)
		{
			Rect frame = view->getFrameRect();
			if(vertical)
				frame.bottom = frame.top + extent;
			else
				frame.right = frame.left + extent;
			view->setRect(frame, false);
		}
		if(item->bestSize <= 0)
			item->bestSize = vertical ? view->getHeight() : view->getWidth();
		item->setView(view);
		addView(view);
		if(!firstNew)
			firstNew = item.get();
		changed = true;
	}
	inItemUpdate = false;
	if(changed)
		layoutItems(initial ? kSizeEmptyToChildren : kMayAskForRoom, initial ? nullptr : firstNew, false);
}

void UViewListView::layoutItems(int32 mode, UViewListItem* keep, bool restoreBest)
{
	if(!description || inLayout)
		return;
	inLayout = true;
	const bool vertical = description->isVertical();
	const int32 style = description->getStyle();
	// An empty width or height takes the largest child's, along the axis too: children of 120x20
	// and 80x40 give an empty list 120x40.
	if((mode & kSizeEmptyToChildren) && (getWidth() == 0 || getHeight() == 0))
	{
		int32 width = 0, height = 0;
		for(int32 index = 0; index < getChildCount(); ++index)
		{
			width = std::max(width, getChild(index)->getWidth());
			height = std::max(height, getChild(index)->getHeight());
		}
		Rect frame = getFrameRect();
		if(getWidth() == 0)
			frame.right = frame.left + width;
		if(getHeight() == 0)
			frame.bottom = frame.top + height;
		if(frame != getFrameRect())
		{
			const bool noAutosize = hasFlag(kNoAutosize);
			setFlag(kNoAutosize, true);
			setRect(frame, false);
			setFlag(kNoAutosize, noAutosize);
		}
	}
	Rect bounds = getClientBounds();
	const Rect before = bounds;
	UWindow* window = getWindow();
	const bool upstream = (mode & kMayAskForRoom) && (style & UViewListDescription::kSizeUpstream) && window;
	UViewListItemSizeCalculator calculator(*description);
	if(!(style & UViewListDescription::kSizeToContent))
		calculator.distribute(bounds, upstream, keep, restoreBest);

	int64 position = 0;
	for(const auto& entry : calculator.getItems())
	{
		UView* view = entry.item->getView();
		// A stored size may put an item near the largest coordinate: its end stops there too.
		const int32 at = int32(std::min<int64>(position, INT32_MAX));
		const int32 end = int32(std::min<int64>(int64(at) + entry.size, INT32_MAX));
		const Rect frame = vertical ? Rect(0, at, getWidth(), end) : Rect(at, 0, end, getHeight());
		view->setRect(frame, isAttached());
		// Advances by the size the view has after setRect, which may differ from the one asked
		// for: asked 40, kept 60, spacing 4 moves the next item on by 64.
		position += (vertical ? view->getHeight() : view->getWidth()) + int64(description->getSpacing());
	}
	// Only gaps between items count: three items of 20 with spacing 5 reach 75 and end at 70.
	if(!calculator.getItems().empty())
		position -= description->getSpacing();

	if(style & UViewListDescription::kSizeToContent)
	{
		Rect frame = getFrameRect();
		const int32 extent = int32(std::clamp<int64>(position, 0, INT32_MAX));
		if(vertical)
			frame.bottom = frame.top + extent;
		else
			frame.right = frame.left + extent;
		// Going through the parent lets it rearrange its own children; an enclosing view list,
		// outside its own layout, records the new extent as this item's bestSize.
		if(UView* parentView = getParent())
			parentView->setChildViewRect(this, frame, true);
		else
			setRect(frame, false);
	}
	else if(upstream && bounds != before)
	{
		// The frame follows the far edge that distribute moved, by the same amount: bounds going
		// from 300 to 340 add 40. The items already have their final rects, so automatic resizing
		// stays off.
		Rect frame = getFrameRect();
		frame.right += bounds.right - before.right;
		frame.bottom += bounds.bottom - before.bottom;
		const bool noAutosize = hasFlag(kNoAutosize);
		setFlag(kNoAutosize, true);
		setRect(frame, true);
		setFlag(kNoAutosize, noAutosize);
	}
	inLayout = false;
}

bool UViewListView::onSized(const Rect& oldClient)
{
	const bool result = UView::onSized(oldClient);
	if(!description || inLayout || (description->getStyle() & UViewListDescription::kSizeToContent))
		return result;
	const bool vertical = description->isVertical();
	const int32 old = vertical ? oldClient.bottom - oldClient.top : oldClient.right - oldClient.left;
	// Only a change along the axis needs new extents; across it the attach flags make the item
	// views follow.
	if(old != (vertical ? getHeight() : getWidth()))
		layoutItems(0, nullptr, false);
	return result;
}

bool UViewListView::setChildViewRect(UView* child, const Rect& rect, bool invalidate)
{
	UViewListItem* owner = nullptr;
	if(description && child)
		for(const IPtr<UViewListItem>& item : description->getItems())
			if(item->getView() == child)
				owner = item.get();
	// A size asked for outside a layout becomes the item's bestSize, so that later layouts start
	// from it.
	if(owner && !inLayout)
		owner->bestSize = description->isVertical() ? rect.bottom - rect.top : rect.right - rect.left;
	if(child)
		child->setRect(rect, invalidate);
	if(!inLayout)
		layoutItems(kMayAskForRoom, owner, false);
	return true;
}

bool UViewListView::constrainRect(Rect& rect)
{
	if(!description)
		return true;
	// The result is true if rect was acceptable as it came, false if it was changed. With a
	// minimum total of 200, a rect 150 wide gets right = left + 200; the near edge stays. A
	// maximum of -1 sets no limit.
	UViewListItemSizeCalculator calculator(*description);
	const bool vertical = description->isVertical();
	const int32 extent = vertical ? rect.bottom - rect.top : rect.right - rect.left;
	const int32 minimum = calculator.getMinimumTotal();
	const int32 maximum = calculator.getMaximumTotal();
	int32 wanted = extent;
	if(extent < minimum)
		wanted = minimum;
	else if(maximum != -1 && maximum < extent)
		wanted = maximum;
	if(wanted == extent)
		return true;
	if(vertical)
		rect.bottom = rect.top + wanted;
	else
		rect.right = rect.left + wanted;
	return false;
}

// ---- splitters ----

int32 UViewListView::along(const Point& point) const
{
	return description && description->isVertical() ? point.y : point.x;
}

UViewListItem* UViewListView::hitSplitter(const Point& where, bool& after) const
{
	if(!description)
		return nullptr;
	UViewListItemSizeCalculator calculator(*description);
	const auto& items = calculator.getItems();
	int32 sizable = 0;
	for(const auto& entry : items)
		if(entry.item->isSizable())
			++sizable;
	if(sizable < 2 || items.size() < 2)
		return nullptr;
	const int32 mouse = along(where);
	// Holds the sizable items not yet used up by a splitter. For sizable, fixed, sizable both
	// edges of the fixed item count. For sizable, sizable, fixed only the first edge does: at the
	// second the counter is down to 1 and the item after it is not sizable.
	int32 counter = sizable;
	bool sizableBefore = false;
	int64 boundary = 0;
	UViewListItem* found = nullptr;
	for(size_t k = 0; k + 1 < items.size(); ++k)
	{
		boundary += items[k].size;
		const bool beforeSizable = items[k].item->isSizable();
		const bool afterSizable = items[k + 1].item->isSizable();
		sizableBefore = sizableBefore || beforeSizable;
		const bool splitter = (beforeSizable && counter > 1) || (afterSizable && sizableBefore);
		if(!splitter)
			continue;
		--counter;
		// Up to 2 away still hits: a boundary of 100 takes 98 to 102. The difference is formed in
		// 64 bits because the boundary can exceed int32.
		if(std::abs(int64(mouse) - boundary) > 2)
			continue;
		// The last matching splitter counts.
		if(beforeSizable && !afterSizable)
		{
			found = items[k].item;
			after = false;
		}
		else
		{
			found = items[k + 1].item;
			after = true;
		}
	}
	return found;
}

void UViewListView::hover(const Point& where)
{
	// splitItem and splitAfter are set as a pair here and steer the mouse down and the drag that
	// follow.
	bool after = false;
	splitItem = hitSplitter(where, after);
	splitAfter = after;
	if(splitItem)
		setCursor(description->isVertical() ? "split-vertical" : "split-horizontal");
	else
		resetCursor();
}

bool UViewListView::onMouseEnter(const Point& where)
{
	hover(where);
	return splitItem != nullptr;
}

bool UViewListView::onMouseExit(const Point& where)
{
	if(!dragging)
		resetCursor();
	return true;
}

bool UViewListView::onMouseDown(const Point& where)
{
	if(!splitItem)
		hover(where);
	if(splitItem)
	{
		dragging = true;
		return true;
	}
	return UView::onMouseDown(where);
}

bool UViewListView::onMouseUp(const Point& where)
{
	if(!dragging)
		return UView::onMouseUp(where);
	dragging = false;
	hover(where);
	return true;
}

bool UViewListView::onMouseMoved(const Point& where)
{
	if(!dragging)
	{
		hover(where);
		return splitItem != nullptr;
	}
	// A value change during the drag can take the item's view away; the move is then swallowed
	// without effect.
	UView* view = splitItem ? splitItem->getView() : nullptr;
	if(!view || !description)
		return true;
	const bool vertical = description->isVertical();
	UViewListItemSizeCalculator calculator(*description);
	Rect frame = view->getFrameRect();
	int32 nearEdge = vertical ? frame.top : frame.left;
	int32 farEdge = vertical ? frame.bottom : frame.right;
	const int32 mouse = along(where);
	const int32 clientExtent = vertical ? getHeight() : getWidth();
	auto limit = [this](int32 extent) {
		if(splitItem->minSize > 0)
			extent = std::max(extent, splitItem->minSize);
		if(splitItem->maxSize > 0)
			extent = std::min(extent, splitItem->maxSize);
		return extent;
	};
	int32 extent = 0;
	if(!splitAfter)
	{
		// Items after the dragged one keep their minimum. Near edge 100, client extent 400 and 120
		// needed after it give 280, so a mouse at 350 makes the extent 180. The max with nearEdge
		// keeps the range valid for std::clamp, which needs low <= high.
		const int32 upper = std::max(clientExtent - calculator.getMinimumAfter(splitItem.get()), nearEdge);
		farEdge = std::clamp(mouse, nearEdge, upper);
		extent = limit(farEdge - nearEdge);
		farEdge = nearEdge + extent;
	}
	else
	{
		const int32 lower = std::min(calculator.getMinimumBefore(splitItem.get()), farEdge);
		nearEdge = std::clamp(mouse, lower, farEdge);
		extent = limit(farEdge - nearEdge);
		nearEdge = farEdge - extent;
	}
	splitItem->bestSize = extent;
	if(vertical)
	{
		frame.top = nearEdge;
		frame.bottom = farEdge;
	}
	else
	{
		frame.left = nearEdge;
		frame.right = farEdge;
	}
	// The view's own resize must not start a layout, but the call after it must, so the flag is
	// cleared in between.
	inLayout = true;
	view->setRect(frame, true);
	inLayout = false;
	layoutItems(0, splitItem.get(), false);
	return true;
}

// ---- best sizes ----

bool UViewListView::writeAttributes(FAttributes& attributes)
{
	if(!description)
		return false;
	// Sizes go out as a bare list without names; readAttributes pairs them by position and must
	// therefore use the same order and the same test.
	for(const IPtr<UViewListItem>& item : description->getItems())
		if(item->isSizable() && item->bestSize > 0)
			attributes.addToIntList("BestSize", item->bestSize);
	return true;
}

bool UViewListView::readAttributes(FAttributes& attributes)
{
	if(!description)
		return false;
	attributes.rewindList("BestSize");
	for(const IPtr<UViewListItem>& item : description->getItems())
	{
		if(!item->isSizable() || item->bestSize <= 0)
			continue;
		int32 size = 0;
		// Sizes that cannot be extents are not taken.
		if(attributes.nextFromIntList("BestSize", size) && size > 0)
			item->bestSize = size;
	}
	layoutItems(0, nullptr, true);
	return true;
}

} // namespace Quillmark
