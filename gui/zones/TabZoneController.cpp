/*
 * Runs a zone of tabs over a settings model: the selected flags on the model's items decide which
 * tab shows, and the views are rebuilt from them. A selection marks a chain of items from the root
 * and then asks for a rebuild, which settles the flags, collects one row of items per level,
 * places the selected item's view in a fresh container and has each tab controller remake its row.
 * Tab controllers match rows by index, and their values carry tags that lead back to items.
 * Registry notices rebuild either the rows or the whole zone, depending on the notice.
 */
#include "gui/zones/TabZoneController.h"

#include "base/String.h"
#include "gui/app/IFocusTargetProvider.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/customsettings/ViewIdPath.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/skin/UPropertyCollection.h"
#include "gui/values/StringListValue.h"
#include "gui/window/UWindow.h"
#include "gui/zones/ProviderRegistry.h"
#include "gui/zones/TabAnchorBase.h"
#include "gui/zones/TabContainerView.h"
#include "gui/zones/TabZoneView.h"
#include "gui/zones/ZoneViewScrollbarDefaultStrategy.h"
#include "gui/zones/ZoneViewScrollerOverlayStrategy.h"

#include <algorithm>
#include <optional>

namespace Quillmark::ZoneViews {

using CustomSettings::Item;
using CustomSettings::ItemNode;
using CustomSettings::ItemNodePtr;
using CustomSettings::ItemPtr;

namespace tabzone_detail {

// Equal parts from the start on.
int32 countLeadingParts(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
	// Counting stops at the first difference or at the end of the shorter path: a/b/c against
	// a/b/d gives 2, while x/b against a/b gives 0 although the second parts match.
	const size_t n = std::min(a.size(), b.size());
	size_t i = 0;
	while(i < n && a[i] == b[i])
		i++;
	return static_cast<int32>(i);
}

bool sharesLeadingPart(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
	// One equal first part is enough, so a/b and a/c share, and an empty path shares with nothing.
	return countLeadingParts(a, b) > 0;
}

const char8* zoneProperty(const FTagNode& node, const char8* name)
{
	return UPropertyCollection::getPropertyValue(node, name, 0);
}

// A value the owner publishes under the name, as a value or as an object.
Binding::Value* valueOf(IController* owner, const char8* name)
{
	if(!owner || !name)
		return nullptr;
	// The owner's value wins; the object of the same name is asked for only when there is none,
	// and an object that is no value yields null.
	if(Binding::Value* value = owner->getValue(name))
		return value;
	FUnknown* object = owner->getObject(name);
	return object ? objectCast<Binding::Value>(object) : nullptr;
}

IPtr<IFocusTargetProvider> focusTargetsOf(IController* controller)
{
	void* face = nullptr;
	if(!controller || controller->queryInterface(IFocusTargetProvider::iid, &face) != ResultOk || !face)
		return {};
	// queryInterface hands over a counted reference, so it is adopted here rather than counted a
	// second time.
	return owned(static_cast<IFocusTargetProvider*>(face));
}

Item* selectedTemplateChild(const Item* item)
{
	for(const ItemPtr& child : item->getChildren())
		if(child && child->isTemplate() && child->isSelected() && !child->isHidden())
			return child.get();
	return nullptr;
}

// The next (previous) template after the item in the row; items of other kinds are skipped.
Item* nextTemplateInRow(const ItemNode* row, const Item* item, bool forward)
{
	if(!row)
		return nullptr;
	const auto& items = row->items;
	auto at = std::find_if(items.begin(), items.end(), [item](const ItemPtr& candidate) { return candidate.get() == item; });
	if(at == items.end())
		return nullptr;
	if(forward)
	{
		for(auto it = std::next(at); it != items.end(); ++it)
			if((*it)->isTemplate())
				return it->get();
		return nullptr;
	}
	// The iterator is moved before it is read, so the search begins left of the item and ends
	// after the first entry has been looked at. For a row of A, a separator and B, going back from
	// B passes the separator and returns A.
	for(auto it = at; it != items.begin();)
		if((*--it)->isTemplate())
			return it->get();
	return nullptr;
}

// Matches templates by focus id. It keeps a reference to the caller's string, not a copy, so a
// filter must not outlive that string; the use here is a temporary that lasts for one findItem
// call.
class TemplateWithFocusIdFilter : public CustomSettings::Filters::ItemFilter
{
public:
	explicit TemplateWithFocusIdFilter(const std::string& focusId) : focusId(focusId) {}
	bool accept(const Item* item) const override { return item && item->isTemplate() && item->getFocusID() == focusId; }

private:
	const std::string& focusId;
};

// Takes a row or the content out of the zone, which hands its reference back with the removal.
// A scroller strategy may keep the zone's children in a clipper: the zone is asked first.
void takeOutOfZone(TabZoneView* zone, UView* view)
{
	UView* parent = view ? view->getParent() : nullptr;
	if(!parent)
		return;
	// The parent is tried only if the zone did not remove the view and the view still has the
	// parent it had at the start. The release therefore runs once, and only after a removal that
	// succeeded.
	if((zone && zone->removeView(view)) || (view->getParent() == parent && parent->removeView(view)))
		view->release();
}

} // namespace tabzone_detail

using namespace tabzone_detail;

// ---- tab data ----

ItemNode* TabData::getRow(int32 index) const
{
	// An index out of range, including the -1 of a failed lookup, gives null. Callers such as
	// getRowItems rely on this and pass a lookup result straight in.
	return index >= 0 && index < countRows() ? rows[size_t(index)].get() : nullptr;
}

int32 TabData::findRow(const Item* item) const
{
	for(int32 i = 0; i < countRows(); i++)
		for(const ItemPtr& candidate : rows[size_t(i)]->items)
			if(candidate.get() == item)
				return i;
	return -1;
}

// ---- tab controller ----

TabController::TabController(TabZoneController* owner) : owner(owner), values(owned(new UValueContainer)) {}

TabController::~TabController()
{
	dropRowView();
}

void TabController::dropRowView()
{
	shown.clear();
	rowView = nullptr;
}

void TabController::rebuildRow()
{
	TabZoneView* zone = owner ? owner->getZoneView() : nullptr;
	tabzone_detail::takeOutOfZone(zone, rowView.get());
	dropRowView();
	if(!owner || !zone)
		return;
	// This controller's index in the owner's list is also its level. There can be more controllers
	// than levels: with three controllers and one collected row, the second and third have lost
	// their old row views by now and stop here.
	TabAnchorBase* anchor = owner->getAnchor();
	const int32 index = owner->indexOfTabController(this);
	if(!anchor || index < 0 || index >= owner->getLevels().countRows())
		return;
	rowView = owned(castTo<TabContainerView>(anchor->createRowView(*this)));
	if(rowView)
		zone->addView(IPtr<UView>(rowView.get()));
}

Binding::Value* TabController::getItemValue(const Item* item)
{
	if(!owner || !item)
		return nullptr;
	const int32 tag = owner->tagOf(item);
	// Values are made on first demand and kept by tag, so they outlive the row views and a rebuilt
	// row finds the same value again. The selected item's value stands at its maximum, the others
	// at their minimum.
	Binding::Value* value = values->findValue(tag);
	if(!value)
		value = values->addValue(this, tag, nullptr);
	// Rows are rebuilt often: a value already in place is not changed again.
	const int32 wanted = value ? (item->isSelected() ? value->getMax() : value->getMin()) : 0;
	if(value && value->getValue() != wanted)
		value->setValue(wanted);
	return value;
}

void TabController::noteShownItem(UView* view, Item* item)
{
	// The pairs gather while a row is being made and stay until dropRowView clears them, which
	// rebuildRow does before each new row.
	if(view && item)
		shown.emplace_back(view, ItemPtr(item));
}

Item* TabController::getItemOfView(const UView* view) const
{
	if(!view || !rowView)
		return nullptr;
	// Only children the row still lists: a removed view's entry is gone from the row.
	const auto& entries = rowView->getEntries();
	if(std::none_of(entries.begin(), entries.end(), [view](const TabContainerView::Entry& e) { return e.view == view; }))
		return nullptr;
	for(const auto& [shownView, item] : shown)
		if(shownView == view)
			return item.get();
	return nullptr;
}

UView* TabController::getSelectedHandle() const
{
	if(!owner || !rowView)
		return nullptr;
	Item* leaf = owner->getSelectedItem();
	if(!leaf)
		return nullptr;
	auto showing = [this](const Item* item) -> UView* {
		for(const TabContainerView::Entry& entry : rowView->getEntries())
			if(getItemOfView(entry.view) == item)
				return entry.view;
		return nullptr;
	};
	// A row above the leaf's own does not list the leaf, so the leaf's parent is tried next. With
	// A1 selected under A, the row holding A1 returns its handle and the row holding A returns the
	// handle of A. The search climbs one level only.
	if(UView* handle = showing(leaf))
		return handle;
	Item* parent = leaf->getParent();
	return parent && parent->isTemplate() ? showing(parent) : nullptr;
}

void TabController::update(CmObject* changed, int32 message)
{
	auto* value = changed ? castTo<Binding::Value>(changed) : nullptr;
	// Only a value that has reached its maximum selects something. Values set back to their
	// minimum, as getItemValue does for tabs that lost the selection, end here.
	if(!owner || message != 1 || !value || value->getValue() != value->getMax())
		return;
	ItemNode* row = owner->getRowItems(this);
	if(!row)
		return;
	for(const ItemPtr& item : row->items)
		if(owner->tagOf(item.get()) == value->getTag())
		{
			// getItemValue also raises the value of the item already selected; without this
			// comparison that would come back as a new selection.
			if(item->isTemplate() && item.get() != owner->getSelectedItem())
				owner->selectItem(item.get());
			return;
		}
}

// ---- zone controller ----

TabZoneController::TabZoneController(CustomSettings::ModelImpl* model, IController* owner)
: ControllerImpl(model), levels(Core::ReferencePtr<TabData>::adopt(new TabData))
{
	setOwner(owner);
	if(ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(true))
		registry->addListener(this);
	ensureTabControllers();
}

TabZoneController::TabZoneController(const TabZoneController& other)
: ControllerImpl(other.getModelImpl()), levels(Core::ReferencePtr<TabData>::adopt(new TabData)),
  anchor(other.anchor), selectedPath(other.selectedPath), selector(other.selector)
{
	// The copy shares the model, anchor and selector and takes over the selected path, but it
	// begins with no collected rows and makes no tab controllers here; setZoneView adds them.
	setOwner(other.getOwner());
	if(ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(true))
		registry->addListener(this);
}

TabZoneController::~TabZoneController()
{
	if(ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(false))
		registry->removeListener(this);
	// Tab controllers are reference counted and may be held elsewhere, so each is cut off from
	// this owner before the list goes. Their methods test the owner for null.
	for(const IPtr<TabController>& tab : tabControllers)
		tab->detachOwner();
	selector = nullptr;
	tabControllers.clear();
	anchor = nullptr;
	levels->rows.clear();
	contentView = nullptr;
}

CmObject* TabZoneController::clone() const
{
	return new TabZoneController(*this);
}

TabZoneView* TabZoneController::createZoneView(const Rect& frame, const FTagNode& node)
{
	// Anchor and selector are set before the zone exists, so the selector's tab is already marked
	// when the first rebuild comes. This method places no rows or content itself; that is left to
	// rebuildZone.
	setAnchor(TabAnchorBase::fromText(zoneProperty(node, "anchor")).get());
	Binding::Value* named = valueOf(getOwner(), zoneProperty(node, "selector"));
	auto* list = named ? castTo<Binding::StringListValue>(named) : nullptr;
	setSelector(list);
	const int32 style = ZoneViewBase::parseBorderFlags(zoneProperty(node, "borders")) |
	                    ZoneViewBase::parseStyleFlags(zoneProperty(node, "style")) |
	                    ZoneViewBase::parseInsetFlags(zoneProperty(node, "inset"));
	auto* zone = new TabZoneView(frame, this, style);
	setView(zone);
	if(const char8* scrollers = zoneProperty(node, "scrollers"))
	{
		const int32 flags = ZoneViewBase::parseScrollerFlags(scrollers);
		Core::ReferencePtr<IZoneViewScrollerStrategy> strategy;
		if(flags & kScrollerOverlay)
			strategy = Core::ReferencePtr<IZoneViewScrollerStrategy>::adopt(new ZoneViewScrollerOverlayStrategy(flags));
		else
			strategy = Core::ReferencePtr<IZoneViewScrollerStrategy>::adopt(new ZoneViewScrollbarDefaultStrategy(flags));
		zone->setScrollerStrategy(strategy.get());
	}
	if(Binding::Value* value = valueOf(getOwner(), zoneProperty(node, "hscroll")))
		zone->setHScrollValue(value);
	if(Binding::Value* value = valueOf(getOwner(), zoneProperty(node, "vscroll")))
		zone->setVScrollValue(value);
	if(const char8* focusId = zoneProperty(node, "focus-id"))
		zone->setFocusIDText(focusId);
	setZoneView(zone);
	return zone;
}

void TabZoneController::setAnchor(TabAnchorBase* newAnchor)
{
	anchor = Core::ReferencePtr<TabAnchorBase>(newAnchor);
}

void TabZoneController::setSelector(Binding::StringListValue* value)
{
	selector = IPtr<Binding::StringListValue>(value);
	if(!selector)
		return;
	String current;
	selector->toString(current);
	const char8* text = current.text8();
	Item* item = findItemByFocusId(text ? text : "");
	// Passing false keeps a hidden item hidden: a stored id must not reveal a tab. The selector is
	// read once here, and from then on syncSelection writes the shown tab's id into it.
	if(item && wantsSelection(item, false))
		markChain(item);
}

void TabZoneController::setZoneView(TabZoneView* view)
{
	zoneView = view;
	ensureTabControllers();
}

IPtr<ZoneComponents::IZoneComponentContext> TabZoneController::getZoneContext() const
{
	return ZoneComponents::ProviderRegistry::contextOf(getOwner());
}

// ---- rebuilding ----

void TabZoneController::deferRebuildZone()
{
	TabZoneController* self = this;
	// The flags in the model may already name the new tab while the views still show the old one
	// until the posted call runs. The callback captures a plain pointer and holds no reference
	// itself.
	postWeak(*this, [self] { self->rebuildZone(); });
}

void TabZoneController::rebuildZone()
{
	// Item views and registry notices made while placing may ask again: a nested rebuild would
	// release the content and rows being placed, so the request waits for this one to end.
	if(rebuilding)
	{
		rebuildRequested = true;
		return;
	}
	// A zone without an anchor shows no rows, but stepping through the tabs collects them: they
	// go with the change, and the next step collects them from the model as it is now.
	if(!anchor)
	{
		levels->rows.clear();
		return;
	}
	// Taking views out and making new ones runs foreign code that may drop the last outside
	// reference to the controller or the zone, so both are held until the end.
	IPtr<TabZoneController> keep(this);
	IPtr<UView> keepZone(zoneView);
	rebuilding = true;
	rebuildOnce();
	// Any number of requests made during the first pass lead to one more pass. Requests made
	// during the second are cleared below, so views that ask again while being made cannot keep
	// the loop going.
	if(rebuildRequested)
	{
		rebuildRequested = false;
		rebuildOnce();
	}
	rebuildRequested = false;
	rebuilding = false;
}

void TabZoneController::rebuildOnce()
{
	std::optional<UWindow::CollectUpdatesGuard> collecting;
	if(UWindow* window = getView() ? getView()->getWindow() : nullptr)
		collecting.emplace(*window);
	// The order matters. syncSelection settles the flags that collectRows follows downwards, the
	// container must exist before the selected view is placed in it, and the rows come last
	// because they read the collected levels. The anchor must be set; rebuildZone checks it.
	syncSelection();
	collectRows();
	rebuildContent();
	placeSelectedView();
	rebuildRows();
}

void TabZoneController::rebuildRows()
{
	// The list only grows, but a tab controller's rebuild may reach code that asks for more.
	const std::vector<IPtr<TabController>> tabs = tabControllers;
	for(const IPtr<TabController>& tab : tabs)
		tab->rebuildRow();
	if(zoneView)
		zoneView->invalidateShapes();
}

void TabZoneController::syncSelection()
{
	// The old path is copied because collectFocusPath writes into the member. On the first build
	// it is empty and no move is reported; later builds report old and new path even when they are
	// equal. If no tab can be selected, the member keeps its last path.
	const std::vector<std::string> previous = selectedPath;
	if(Item* leaf = getSelectedItem())
		collectFocusPath(leaf, selectedPath);
	if(selector && !selectedPath.empty())
	{
		const std::string& last = selectedPath.back();
		selector->fromString(convertUtf8ToUtf16(last.data(), last.size()).c_str());
	}
	if(!previous.empty())
		if(ZoneComponents::ProviderRegistry* registry = ZoneComponents::ProviderRegistry::instance(false))
		{
			IPtr<ZoneComponents::IZoneComponentContext> context = getZoneContext();
			registry->notifyMove(previous, selectedPath, context.get());
		}
}

void TabZoneController::collectRows()
{
	levels->rows.clear();
	CustomSettings::ModelImpl* model = getModelImpl();
	const LevelRelevantItemsFilter relevant;
	// Each turn lists the relevant visible children and then descends into the selected one. With
	// A and B under the root, A selected, and A1 and A2 under A, the rows are A, B and then A1,
	// A2; the first level without such children ends the walk.
	for(Item* item = model ? model->getRootItem().get() : nullptr; item; item = selectedTemplateChild(item))
	{
		auto row = ItemNodePtr::adopt(new ItemNode);
		for(const ItemPtr& child : item->getChildren())
			if(relevant.accept(child.get()) && isItemVisible(child.get()))
				row->items.push_back(child);
		if(row->items.empty())
			break;
		levels->rows.push_back(row);
	}
}

void TabZoneController::rebuildContent()
{
	if(!zoneView)
		return;
	if(contentView)
	{
		// placeSelectedView sets a target only if it finds one, so without this reset the zone
		// would keep the target of the tab being removed.
		zoneView->setFocusTarget(nullptr);
		takeOutOfZone(zoneView, contentView.get());
		contentView = nullptr;
	}
	contentView = owned(anchor->createRodaridContainer(*this));
	if(contentView)
		zoneView->addView(contentView);
}

void TabZoneController::placeSelectedView()
{
	if(!zoneView || !contentView)
		return;
	Item* leaf = getSelectedItem();
	IPtr<UView> view = leaf ? owned(createItemView(leaf)) : IPtr<UView>();
	// The item view's making may have replaced the container (a rebuild of the zone runs only
	// after this one, but a caller may drop it): place into the one there is now.
	IPtr<UView> container = contentView;
	if(!view || !container)
		return;
	if(!leaf->getFocusID().empty())
	{
		const char8* id = leaf->getFocusID().c_str();
		Core::ReferencePtr<IFocusTarget> target;
		// The owner is asked first and the item view's own controller only if the owner has no
		// target for the id. If neither has one, the zone stays without a target.
		if(IPtr<IFocusTargetProvider> provider = focusTargetsOf(getOwner()))
			target = Core::ReferencePtr<IFocusTarget>::adopt(provider->lookupFocusTarget(id));
		if(!target)
			if(auto* base = castTo<UBaseView>(view.get()))
				if(IPtr<IFocusTargetProvider> provider = focusTargetsOf(base->getController()))
					target = Core::ReferencePtr<IFocusTarget>::adopt(provider->lookupFocusTarget(id));
		if(target)
			zoneView->setFocusTarget(target.get());
	}
	const CustomSettings::ModelImpl* model = getModelImpl();
	// When the model sizes the window, the container takes the view's size, otherwise the view
	// takes the container's. A container at 10, 20 and a view of 300 by 200 give the container the
	// rectangle 10, 20, 310, 220.
	if(model && model->isWindowSizing())
	{
		const Rect& frame = container->getFrameRect();
		const Rect& own = view->getFrameRect();
		container->setChildViewRect(container.get(),
		                            Rect(frame.left, frame.top, frame.left + own.getWidth(), frame.top + own.getHeight()), true);
	}
	else
		view->setFrameRect(Rect(0, 0, container->getWidth(), container->getHeight()));
	view->setAttachFlags(TabAnchorBase::kAttachAll);
	container->addView(view);
	if(IZoneViewScrollerStrategy* strategy = zoneView->getScrollerStrategy())
		strategy->bindScrollView(view.get());
	if(zoneView->isFocusPath())
		zoneView->applyFocusController();
}

// ---- selection ----

Item* TabZoneController::getSelectedItem()
{
	CustomSettings::ModelImpl* model = getModelImpl();
	Item* current = model ? model->getRootItem().get() : nullptr;
	Item* leaf = nullptr;
	while(current)
	{
		// Reading the selection also repairs it. On each level the first visible selected template
		// wins, or the first visible template if none is selected, and its siblings are cleared.
		// With B and C both selected, B stays and C is cleared. The result is the deepest item
		// reached, or null if the root has no visible template.
		Item* chosen = nullptr;
		for(const ItemPtr& child : current->getChildren())
			if(!child->isHidden() && child->isTemplate() && child->isSelected())
			{
				chosen = child.get();
				break;
			}
		if(!chosen)
			for(const ItemPtr& child : current->getChildren())
				if(!child->isHidden() && child->isTemplate())
				{
					chosen = child.get();
					break;
				}
		if(!chosen)
			break;
		for(const ItemPtr& child : current->getChildren())
			child->setSelected(child.get() == chosen);
		leaf = current = chosen;
	}
	return leaf;
}

std::string TabZoneController::getSelectedFocusId()
{
	Item* leaf = getSelectedItem();
	return leaf ? leaf->getFocusID() : std::string();
}

bool TabZoneController::hasItemTemplate(const Item* item) const
{
	UIWizard* wizard = item ? UIWizard::getCurrentWizard() : nullptr;
	UIDescription* description = wizard ? wizard->peekDescription() : nullptr;
	if(!description)
		return false;
	for(const std::string* name : {&item->getName(), &item->getExtra()})
		if(!name->empty() && description->getTemplate(name->c_str()))
			return true;
	return false;
}

bool TabZoneController::wantsSelection(Item* item, bool showHidden)
{
	if(!item)
		return false;
	// This question can change the model: with showHidden set, a hidden item that has a template
	// is shown first, so that the selection can reach it. needsSelection passes true as well.
	if(showHidden && item->isHidden() && hasItemTemplate(item))
		showItem(item, true, false);
	// With no content placed yet there is nothing to compare with, so any item counts as wanted,
	// even the one already marked.
	if(!contentView)
		return true;
	Item* leaf = getSelectedItem();
	if(item == leaf)
		return false;
	CustomSettings::TextList path;
	if(leaf)
		collectFocusPath(leaf, path);
	// An item on the selected path is already showing through its descendant: with A1 selected
	// under A, asking for A changes nothing. An item without a focus id cannot be looked up in the
	// path and is always wanted.
	return item->getFocusID().empty() || !CustomSettings::findInIdPath(path, item->getFocusID());
}

void TabZoneController::markChain(Item* item)
{
	CustomSettings::ModelImpl* model = getModelImpl();
	Item* current = item->getRootItem();
	if(!current && model)
		current = model->getRootItem().get();
	// From the root down, the child that is the item or contains it becomes the only selected one
	// on its level. Marking A2 selects A and clears B, then selects A2 and clears A1. Levels below
	// the item are left alone, and getSelectedItem settles them later.
	while(current && current != item)
	{
		Item* found = nullptr;
		for(const ItemPtr& child : current->getChildren())
			if(child.get() == item || child->isDescendant(item))
			{
				found = child.get();
				break;
			}
		if(!found)
			return;
		for(const ItemPtr& child : current->getChildren())
			child->setSelected(child.get() == found);
		current = found;
	}
}

void TabZoneController::selectItem(Item* item)
{
	if(!wantsSelection(item, true))
		return;
	markChain(item);
	// TabController::update arrives here while a value is still reporting its change. Deferring
	// keeps the row views from being replaced in the middle of that.
	deferRebuildZone();
}

void TabZoneController::selectItemNow(Item* item)
{
	if(!wantsSelection(item, true))
		return;
	markChain(item);
	rebuildZone();
}

bool TabZoneController::needsSelection(Item* item)
{
	return wantsSelection(item, true);
}

bool TabZoneController::isSiblingOfSelection(const std::string& focusId)
{
	CustomSettings::ModelImpl* model = getModelImpl();
	Item* item = model ? model->findItem(TemplateWithFocusIdFilter(focusId)) : nullptr;
	Item* leaf = getSelectedItem();
	return item && leaf &&
	       CustomSettings::getItemRelation(model->getRootItem().get(), item, leaf) == CustomSettings::kRelationSiblings;
}

Item* TabZoneController::step(bool forward)
{
	Item* leaf = getSelectedItem();
	if(!leaf)
		return nullptr;
	int32 row = levels->findRow(leaf);
	// The rows may date from before the last change, or may never have been collected in a zone
	// without an anchor, so a leaf that is not found gets one fresh collection.
	if(row < 0)
	{
		collectRows();
		row = levels->findRow(leaf);
	}
	if(row < 0)
		return nullptr;
	if(Item* next = nextTemplateInRow(levels->getRow(row), leaf, forward))
		return next;
	if(row == 0)
		return nullptr;
	ItemNode* above = levels->getRow(row - 1);
	Item* selectedAbove = nullptr;
	for(const ItemPtr& item : above->items)
		if(item->isTemplate() && item->isSelected())
			selectedAbove = item.get();
	// At the end of its row the step moves on beside the parent, one level up. With A holding A1,
	// A2 and B holding B1, B2, forward from A2 gives B1 and back from B1 gives A2; a neighbour
	// without visible templates is returned itself. There is no wrapping from the last tab to the
	// first.
	Item* next = nextTemplateInRow(above, selectedAbove, forward);
	if(!next)
		return nullptr;
	Item* child = forward ? CustomSettings::firstVisibleTemplate(next) : CustomSettings::lastVisibleTemplate(next);
	return child ? child : next;
}

Item* TabZoneController::getNext()
{
	return step(true);
}

Item* TabZoneController::getPrevious()
{
	return step(false);
}

bool TabZoneController::selectNext()
{
	Item* target = getNext();
	if(!target)
		return false;
	// The target is always another item than the current leaf, so wantsSelection is not asked
	// here.
	markChain(target);
	deferRebuildZone();
	return true;
}

bool TabZoneController::selectPrevious()
{
	Item* target = getPrevious();
	if(!target)
		return false;
	markChain(target);
	deferRebuildZone();
	return true;
}

// ---- rows ----

TabController* TabZoneController::getTabController(int32 index) const
{
	return index >= 0 && index < countTabControllers() ? tabControllers[size_t(index)].get() : nullptr;
}

int32 TabZoneController::indexOfTabController(const TabController* tab) const
{
	for(int32 i = 0; i < countTabControllers(); i++)
		if(tabControllers[size_t(i)].get() == tab)
			return i;
	return -1;
}

ItemNode* TabZoneController::getRowItems(const TabController* tab) const
{
	return levels->getRow(indexOfTabController(tab));
}

int32 TabZoneController::indexInRow(const TabController* tab, const Item* item) const
{
	if(ItemNode* row = getRowItems(tab))
		for(size_t i = 0; i < row->items.size(); i++)
			if(row->items[i].get() == item)
				return static_cast<int32>(i);
	return -1;
}

Item* TabZoneController::getItemAt(const TabController* tab, int32 index) const
{
	ItemNode* row = getRowItems(tab);
	return row && index >= 0 && size_t(index) < row->items.size() ? row->items[size_t(index)].get() : nullptr;
}

Item* TabZoneController::getItemOfView(const TabController* tab, const UView* view) const
{
	return tab ? tab->getItemOfView(view) : nullptr;
}

TabController* TabZoneController::findTabControllerOf(const Item* item) const
{
	return getTabController(levels->findRow(item));
}

TabZoneView* TabZoneController::findOwnerZoneView(const char8* name) const
{
	IController* owner = getOwner();
	FUnknown* object = owner && name ? owner->getObject(name) : nullptr;
	UView* view = object ? objectCast<UView>(object) : nullptr;
	return view ? castTo<TabZoneView>(view) : nullptr;
}

Binding::Value* TabZoneController::getItemValue(TabController* tab, const Item* item)
{
	return tab ? tab->getItemValue(item) : nullptr;
}

int32 TabZoneController::tagOf(const Item* item)
{
	// The item is held while it has a tag, so no later item takes its address and its tag.
	auto it = tags.find(item);
	if(it != tags.end())
		return it->second.second;
	// An item keeps its tag for as long as it is in the map, and all tab controllers share the
	// numbering, so update can find the item again from the tag of a changed value.
	const int32 tag = nextTag++;
	tags.emplace(item, std::make_pair(ItemPtr(const_cast<Item*>(item)), tag));
	return tag;
}

int32 TabZoneController::countRowsBelow(const Item* item)
{
	// This is an upper bound, not the depth: every branch with visible children adds its own rows.
	// If A and B each hold one level of tabs, the count is 1 + 1 + 1 = 3, although at most two
	// rows show at a time.
	int32 count = 1;
	for(const ItemPtr& child : item->getChildren())
		if(child && countVisibleChildren(child.get()) > 0)
			count += countRowsBelow(child.get());
	return count;
}

int32 TabZoneController::countWantedRows()
{
	CustomSettings::ModelImpl* model = getModelImpl();
	return model && model->getRootItem() ? countRowsBelow(model->getRootItem().get()) : 1;
}

void TabZoneController::ensureTabControllers()
{
	const int32 wanted = countWantedRows();
	// The list is only ever extended here, so the indices that tie controllers to levels stay
	// valid; surplus controllers simply have no row view.
	while(countTabControllers() < wanted)
		tabControllers.push_back(owned(new TabController(this)));
}

bool TabZoneController::canOpenSetupDialog()
{
	if(!ControllerImpl::canOpenSetupDialog() || !zoneView)
		return false;
	TabController* first = getTabController(0);
	TabContainerView* row = first ? first->getRowView() : nullptr;
	UDesktop* desktop = UDesktop::getInstance();
	Point mouse;
	if(!row || !desktop || !desktop->getMousePosition(mouse))
		return false;
	// The pointer is converted to the zone's coordinates before it is tested against the first
	// row's frame. The dialog opens only from that row, not from deeper rows or the content.
	zoneView->screenToLocal(mouse);
	return row->getFrameRect().pointInside(mouse);
}

void TabZoneController::itemAltered(Item* item)
{
	// Changes to provided items do not rebuild the zone from here. A null item is not filtered out
	// and does lead to a rebuild.
	if(item && item->isProvided())
		return;
	rebuildZone();
}

// ---- registry ----

void TabZoneController::rebuildRowsSharing(const ZoneComponents::IdPath& idPath)
{
	const std::vector<IPtr<TabController>> tabs = tabControllers;
	for(const IPtr<TabController>& tab : tabs)
	{
		TabContainerView* row = tab->getRowView();
		if(!row)
			continue;
		std::vector<std::string> rowPath;
		CustomSettings::collectViewIDPath(row, rowPath);
		// Rows whose view id path begins with another part keep their views. The loop runs over a
		// copy of the list because remaking a row may reach code that adds controllers.
		if(sharesLeadingPart(rowPath, idPath))
			tab->rebuildRow();
	}
}

void TabZoneController::widgetChanged(const ZoneComponents::IdPath& idPath, ZoneComponents::IZoneComponentContext* context)
{
	IPtr<ZoneComponents::IZoneComponentContext> own = getZoneContext();
	const CustomSettings::ModelImpl* model = getModelImpl();
	// A notice counts only if it carries this zone's own context and its path starts like the
	// model's focus path. A missing context never matches, even when the zone has none either.
	if(!context || context != own.get() || !model || !sharesLeadingPart(idPath, model->getFocusPath()))
		return;
	rebuildRowsSharing(idPath);
}

void TabZoneController::providerRemoved(const ZoneComponents::IdPath& idPath)
{
	rebuildRowsSharing(idPath);
}

void TabZoneController::providerInvalidated(const ZoneComponents::IdPath& idPath)
{
	const CustomSettings::ModelImpl* model = getModelImpl();
	// Here the content is remade together with the rows, whereas widgetChanged and providerRemoved
	// remake rows only.
	if(model && sharesLeadingPart(idPath, model->getFocusPath()))
		rebuildZone();
}

} // namespace Quillmark::ZoneViews
