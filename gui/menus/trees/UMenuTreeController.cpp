/*
 * Runs a menu as a filterable tree. Changes of its values arrive in update, which picks the action
 * by tag: filter, expand, close, choose or switch to another menu of the list. The informer shows
 * the root menu, to which the items of one list entry are lent; sharedItems records their owners
 * so that a switch or the destructor can hand them back. A switch empties and refills the root,
 * reloads the tree, places the window again and reapplies the filter, in that order.
 */
#include "gui/menus/trees/UMenuTreeController.h"

#include "base/FMessage.h"
#include "base/Saturate.h"
#include "base/values/StringValue.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/dialogs/UMonitors.h"
#include "gui/menus/PopupPlacement.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeViewerBase.h"
#include "gui/view/UView.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <string_view>

namespace Quillmark::MenuTrees {

namespace {

constexpr const char8* kHasExpanders = "hasExpanders";
// The extra height of a tree over its rows.
constexpr int32 kTreeHeightReserve = 20;
// How far above the anchor a flipped popup ends.
constexpr int64 kFlipGap = 18;

} // namespace

UMenuTreeController::UMenuTreeController(UMenu* root, GTreeInformer* givenInformer)
: informer(givenInformer), rootMenu(root)
{
	createValues();
}

UMenuTreeController::UMenuTreeController(UMenu* root, std::vector<UMenu*> list, int32 index, int32* result,
                                         GTreeInformer* givenInformer)
: informer(givenInformer), currentIndex(index), resultIndex(result), rootMenu(root)
{
	for(UMenu* menu : list)
		menus.emplace_back(menu);
	// This runs before createValues, so an informer made there finds the entry's items already in
	// the root. An index outside the list lends nothing.
	if(index >= 0 && index < countMenus())
		showListEntry(menus[size_t(index)].get());
	createValues();
}

UMenuTreeController::~UMenuTreeController()
{
	// The informer's tree may hold the last reference on the root, which still gives back the
	// items shown from the list after the informer went.
	IPtr<UMenu> keepRoot(rootMenu);
	treeView.reset();
	// The marks go while the items shown from the list are still reached from the root.
	if(UMenuTreeInformer* menuInformer = getMenuInformer())
		menuInformer->clearMarks();
	informer.reset();
	if(rootMenu)
		for(auto& shared : sharedItems)
			rootMenu->removeItem(shared.first.get());
	restoreParents();
	// sharedItems names the owners by plain pointers that this list keeps alive, so it is cleared
	// only after restoreParents has used them.
	menus.clear();
	selectCallback.reset();
}

void UMenuTreeController::createValues()
{
	addStringValue(self(), kFilter, "filter");
	addValue(self(), kResetFilter, "resetFilter");
	addValue(self(), kExpandAll, "expandAll");
	addValue(self(), kCollapseAll, "collapseAll");
	addValue(self(), kCloseWindow, "closeWindow");
	addValue(self(), kOk, "ok");
	auto* dropDown = new UMenuValue(owned(new UMenu).get(), UMenuValue::kPopupMessages);
	insertValue(dropDown, self(), kDropDown, "popupSelectorDropDownMenu");
	dropDown->beforePopup();
	Binding::Value* choose = addValue(self(), kChooseSelected, "chooseSelected");
	// Comes last because the default informer needs the choose value made just above.
	if(!informer)
		informer = owned(new UMenuTreeInformer(rootMenu, choose));
}

UMenuTreeInformer* UMenuTreeController::getMenuInformer() const
{
	return dynamic_cast<UMenuTreeInformer*>(informer.get());
}

void UMenuTreeController::setSelectCallback(ISelectCallback* callback)
{
	selectCallback = callback;
	if(UMenuTreeInformer* menuInformer = getMenuInformer())
		menuInformer->setSelectCallback(callback);
}

void UMenuTreeController::setTreeView(UView* view)
{
	treeView = view;
}

void UMenuTreeController::writeResult()
{
	if(resultIndex)
		*resultIndex = currentIndex;
	// Forgetting the pointer makes any later call write nothing.
	resultIndex = nullptr;
}

Binding::Value* UMenuTreeController::getValue(const char8* name)
{
	if(selectCallback)
		if(Binding::Value* value = selectCallback->findValue(name))
			return value;
	return UValueContainer::getValue(name);
}

bool UMenuTreeController::getFlag(const char8* name)
{
	if(!name || std::string_view(name) != kHasExpanders || !rootMenu)
		return false;
	for(const IPtr<UMenuItem>& item : rootMenu->getItems())
		if(item->getSubMenu())
			return true;
	return false;
}

void UMenuTreeController::update(CmObject* changed, int32 message)
{
	auto* value = castTo<Binding::Value>(changed);
	if(!value || message != FObject::kChanged || !containsValue(value))
		return;
	// An action below may release the last outside reference to this controller, for instance
	// through a callback; this one lasts until update returns.
	IPtr<UMenuTreeController> keep(this);
	const int32 tag = value->getTag();
	// The button-like values act only when they become non-zero. The filter and the drop-down are
	// exempt, because index 0 is a real menu and an emptied filter must be applied too.
	if(tag != kFilter && tag != kDropDown && value->getValue() == 0)
		return;
	UMenuTreeInformer* menuInformer = getMenuInformer();
	switch(tag)
	{
	case kFilter:
		applyFilter();
		break;
	case kResetFilter:
		if(auto* filter = castTo<Binding::StringValue>(findValue(kFilter)); filter && !filter->getText().isEmpty())
			filter->setStringAndCommit(u"");
		break;
	case kExpandAll:
	case kCollapseAll:
		if(GTree* tree = informer ? informer->getTree() : nullptr)
		{
			tree->expandAll(tag == kExpandAll);
			if(tree->getRoot())
				informer->entryChanged(tree->getRoot(), true, false);
		}
		break;
	case kCloseWindow:
		if(UDesktop* desktop = UDesktop::getInstance())
			if(UWindow* window = desktop->findWindowByController(this))
				window->closeDeferred();
		break;
	case kChooseSelected:
	case kOk:
		// Both tags do the same, and nothing happens when the informer given is of another kind.
		if(menuInformer)
			menuInformer->chooseSelected();
		break;
	case kDropDown:
		switchMenu();
		break;
	default:
		break;
	}
}

// An empty text lifts the filter and leaves the selection alone. Any other text also selects the
// first choosable entry that remains visible. An informer that is no menu tree informer is not
// filtered.
void UMenuTreeController::applyFilter()
{
	auto* filter = castTo<Binding::StringValue>(findValue(kFilter));
	UMenuTreeInformer* menuInformer = getMenuInformer();
	if(!filter || !menuInformer)
		return;
	const String text = filter->getText();
	menuInformer->setFilter(text.isEmpty() ? u"" : text.text16());
	if(text.isEmpty())
		return;
	if(auto* viewer = dynamic_cast<GTreeViewerBase*>(informer->getViewer(0)))
		if(GTreeEntry* first = findFirstChoosableEntry())
			viewer->selectEntry(first, false, true, true);
}

GTreeEntry* UMenuTreeController::findFirstChoosableEntry()
{
	GTree* tree = informer ? informer->getTree() : nullptr;
	GTreeEntry* root = tree ? tree->getRoot() : nullptr;
	if(!root)
		return nullptr;
	GTreeIterator walk(tree, root, GTreeIterator::kAll | GTreeIterator::kDescend | GTreeIterator::kVisibleOnly);
	for(GTreeEntry* entry = walk.first(); entry; entry = walk.next())
	{
		// An entry whose data is no menu item also counts as choosable, as long as it has no
		// sub-entries.
		auto* item = dynamic_cast<UMenuItem*>(entry->getData());
		if(!(item && item->isSeparator()) && !entry->hasSubEntries())
			return entry;
	}
	return nullptr;
}

void UMenuTreeController::showListEntry(UMenu* entry)
{
	if(!rootMenu || !entry)
		return;
	// Walks a copy that holds a reference on each item, so a change to the entry's own list while
	// items join the root cannot disturb the loop.
	for(const IPtr<UMenuItem>& item : std::vector<IPtr<UMenuItem>>(entry->getItems()))
	{
		// The root takes a reference of its own; the item stays in its menu.
		item->addRef();
		if(!rootMenu->addItem(item.get()))
		{
			// A refused item gives back the reference just added and is not recorded, so
			// restoreParents will not touch it.
			item->release();
			continue;
		}
		sharedItems.emplace_back(item, entry);
	}
}

void UMenuTreeController::emptyRootMenu()
{
	if(!rootMenu)
		return;
	IPtr<UMenu> keepRoot(rootMenu);
	// Clears the root entirely, not just the lent items. sharedItems still holds those, and their
	// parents are set only after the removal, so the owner is the last parent written.
	rootMenu->removeAll();
	restoreParents();
}

void UMenuTreeController::restoreParents()
{
	// An item that has left its own menu in the meantime does not get that menu as parent.
	for(auto& [item, owner] : sharedItems)
		if(owner->indexOf(item.get()) >= 0)
			item->setParentObject(owner);
	sharedItems.clear();
}

void UMenuTreeController::switchMenu()
{
	// Setting the drop-down value below can bring update back here; the flag ends such a nested
	// call at once.
	if(switching)
		return;
	auto* value = findValue(kDropDown);
	if(!value)
		return;
	const int32 n = countMenus();
	int32 v = value->getValue();
	// With three menus, 0 to 2 are list entries and 3 upwards are extra items. With a single menu,
	// 0 has nothing to switch to, but 1 still goes on to the callback.
	if(v < n && n < 2)
		return;
	const bool listIndex = v < n;
	// The initializer sets the flag and binds to it in one step; the destructor clears it on every
	// return below.
	struct Reentry
	{
		bool& flag;
		~Reentry() { flag = false; }
	} reentry{switching = true};
	if(v >= n)
	{
		// One of the extra items the callback added after the list titles: the drop-down shows
		// the current menu again.
		value->setValue(currentIndex);
		UMenuValue* menuValue = UMenuValue::fromValue(value);
		UMenu* dropMenu = menuValue ? menuValue->getMenu() : nullptr;
		if(!dropMenu || !selectCallback || !selectCallback->onExtraItemChosen(dropMenu->getItemByFlatIndex(v)))
			return;
		// The callback may have set the value to another menu. If it did not, this is the current
		// index again and the current menu is reloaded.
		v = value->getValue();
	}
	if(v < 0 || v >= n || !menus[size_t(v)])
		return;
	currentIndex = v;
	UMenu* entry = menus[size_t(v)].get();
	UMenuTreeInformer* menuInformer = getMenuInformer();
	// Has to precede emptying the root, while the marked items can still be reached from it.
	if(menuInformer)
		menuInformer->clearMarks();
	emptyRootMenu();
	showListEntry(entry);
	if(menuInformer)
	{
		menuInformer->dropSearchList();
		if(GTree* tree = informer->getTree(); tree && tree->getRoot())
		{
			tree->reloadEntry(tree->getRoot());
			informer->entryChanged(tree->getRoot(), true, false);
		}
	}
	// An extra item is not reported as a list index, even when its callback moved the value to
	// another menu.
	if(selectCallback && listIndex)
		selectCallback->onListIndexChanged(currentIndex);
	if(UDesktop* desktop = UDesktop::getInstance())
		if(UWindow* window = desktop->findWindowByController(this))
			if(UBaseView* base = window->getContentBaseView())
			{
				Rect placed = window->getFrameRect();
				// Anchored at the window's present position: a popup too tall for the space below
				// moves up instead of flipping. The size is not applied to the root view; the
				// window takes the whole rectangle.
				computePopupRect(placed, base, 0, window->getPosition(), false, window, true, false);
				window->setFrameRect(placed);
			}
	// The reloaded tree must meet the text still standing in the filter field.
	applyFilter();
	if(treeView && currentIndex >= 0 && currentIndex < n)
		treeView->setName(menus[size_t(currentIndex)]->getTitle().text16());
}

int32 UMenuTreeController::fillDropDown(Binding::Value* value)
{
	UMenuValue* menuValue = UMenuValue::fromValue(value);
	UMenu* dropMenu = menuValue ? menuValue->getMenu() : nullptr;
	if(!dropMenu)
		return -1;
	dropMenu->removeAll();
	for(size_t i = 0; i < menus.size(); i++)
	{
		if(!menus[i])
			return -1;
		UCommandMenuItem* item = dropMenu->addCommandItem(menus[i]->getTitle().text16(), 0);
		if(item && int32(i) == currentIndex)
			item->setFlag(UMenuItem::kChecked, true);
	}
	// Runs after the titles are in, so extra items get the indexes from countMenus() on, which is
	// how switchMenu tells them apart.
	if(selectCallback)
		selectCallback->onBeforeDropDown(dropMenu);
	value->setMin(0);
	value->setMax(dropMenu->countItems());
	// Set after the limits, so that the index is judged against the new range and not the previous
	// one.
	value->setValue(currentIndex);
	return 0;
}

int32 UMenuTreeController::notify(FMessage* message)
{
	if(message && message->nameEquals("MenuValueBeforePopup"))
	{
		auto* value = castTo<Binding::Value>(message->getObject("Value"));
		if(!castTo<UMenuValue>(value))
			return -1;
		// Another menu value is about to pop up: its menu stays as it is and the answer is 1.
		if(value->getTag() != kDropDown)
			return 1;
		return fillDropDown(value);
	}
	return UValueContainer::notify(message);
}

int32 UMenuTreeController::computeTreeHeight(UView* container)
{
	auto* viewer = informer ? dynamic_cast<GTreeViewerBase*>(informer->getViewer(0)) : nullptr;
	if(!viewer)
		return container ? container->getHeight() : 0;
	GTree* tree = informer->getTree();
	// The tree is expanded only to be measured and is left collapsed, whatever its state was
	// before. A preferred height of 300 at an offset of 40 gives 360.
	tree->expandAll(true);
	Rect preferred;
	viewer->calcRodaridSize(preferred);
	int32 offset = 0;
	for(UView* view = viewer; view && view != container; view = view->getParent())
		offset += view->getFrameRect().top;
	tree->expandAll(false);
	return preferred.getHeight() + offset + kTreeHeightReserve;
}

bool UMenuTreeController::getMonitorRect(int32 index, bool workArea, Rect& rect)
{
	UI::IMonitors* monitors = UMonitors::instance();
	return monitors && monitors->getMonitorRect(index, workArea, rect) == 0;
}

bool UMenuTreeController::getMonitorRectOfPoint(const Point& point, bool workArea, Rect& rect)
{
	UI::IMonitors* monitors = UMonitors::instance();
	const int32 count = monitors ? monitors->getCount() : 0;
	for(int32 index = 0; index < count; index++)
	{
		Rect screen;
		// The search uses the full monitor area even when the work area is wanted, so a point on a
		// reserved strip such as a taskbar still finds its monitor.
		if(monitors->getMonitorRect(index, false, screen) != 0 || !screen.pointInside(point))
			continue;
		return getMonitorRect(index, workArea, rect);
	}
	return false;
}

void UMenuTreeController::computePopupRect(Rect& result, UView* rootView, int32 options, Point anchor,
                                           bool useWindowMonitor, UWindow* window, bool shrinkAllowed,
                                           bool applySize)
{
	if(!rootView)
		return;
	const bool compact = (options & kCompact) != 0;
	const double maxShare = compact ? 0.25 : 0.6;
	const double flipShare = compact ? 0.25 : 0.3;

	// Measuring collapses the tree, so the expansion further down has to come after this call.
	int64 wanted = computeTreeHeight(rootView);
	if(auto* base = dynamic_cast<UBaseView*>(rootView))
	{
		int32 limits[4];
		base->getSizeLimits(limits);
		if(limits[1] > 0)
			wanted = std::max<int64>(wanted, limits[1]);
	}

	Rect screen;
	bool found = false;
	if(useWindowMonitor && window)
	{
		found = getMonitorRect(window->getMonitorIndex(), true, screen);
		if(!found)
			if(UDesktop* desktop = UDesktop::getInstance())
				screen = desktop->getBounds(), found = true;
		// From the top of the screen the space is the whole screen height, so the capped height
		// fits and neither shift nor flip applies.
		anchor = Point(screen.left, screen.top);
	}
	else if(!getMonitorRectOfPoint(anchor, true, screen))
	{
		if(UDesktop* desktop = UDesktop::getInstance())
			screen = desktop->getBounds();
	}

	const int64 screenHeight = screen.getHeight();
	int64 height = std::min<int64>(wanted, int64(maxShare * double(screenHeight)));
	const int64 space = int64(screen.bottom) - anchor.y;
	int64 shift = 0;
	bool flip = false;
	bool expand = false;
	// Take a screen from 0 to 1000, not compact, and 800 wanted, capped at 600. Anchored at 500,
	// the popup moves up by 100 if allowed, and otherwise is cut to 500. Anchored at 800 without
	// that permission, the 200 left are under 300, so it flips and spans 182 to 782.
	if(height > space)
	{
		if(shrinkAllowed)
			shift = space - height;
		else if(double(space) < flipShare * double(screenHeight))
			flip = true;
		else
		{
			height = std::max<int64>(space, 0);
			expand = double(space) > flipShare * double(wanted);
		}
	}
	// A tree that fits uncut opens expanded. One that was capped stays collapsed, unless the cut
	// above still left more than flipShare of the wanted height.
	if(wanted <= height)
		expand = true;
	if(expand && informer && informer->getTree())
		informer->getTree()->expandAll(true);

	const int64 width = rootView->getWidth();
	if(applySize)
	{
		rootView->setFrameRect(Rect(0, 0, saturateInt32(width), saturateInt32(height)));
		rootView->setAttachFlags(UView::kAttachMask);
	}
	// Keeps the right edge on the screen: with a right edge at 1920 and a width of 300, an anchor
	// at 1800 becomes 1620.
	int64 x = anchor.x < screen.left ? int64(screen.left) : std::min<int64>(anchor.x, int64(screen.right) - width);
	int64 y = flip ? int64(anchor.y) - height - kFlipGap : int64(anchor.y) + shift;
	if(useWindowMonitor && window)
	{
		// Centring replaces the anchored position: 400 by 300 on a 1920 by 1080 screen at the
		// origin lands at 760, 390.
		x = int64(screen.left) + (int64(screen.getWidth()) - width) / 2;
		y = int64(screen.top) + (screenHeight - height) / 2;
	}
	// The sums are made in 64 bits and narrowed only here, so an extreme anchor cannot wrap round.
	result = Rect(saturateInt32(x), saturateInt32(y), saturateInt32(x + width), saturateInt32(y + height));
	PopupPlacement::keepOnMonitor(result, anchor, 0);
}

} // namespace Quillmark::MenuTrees
