#include "gui/trees/GTreeViewerBase.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "base/values/Value.h"
#include "gui/app/IDataPackage.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GViewerModel.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/view/UScheme.h"
#include "gui/view/UScrollView.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace Quillmark {

namespace GTreeViewerBaseDetail {

int32 saturate(int64 value)
{
	return int32(std::clamp<int64>(value, std::numeric_limits<int32>::min(), std::numeric_limits<int32>::max()));
}

bool hasStretchColumns(const UColumnList* list)
{
	if(!list)
		return false;
	for(const IPtr<UColumn>& column : *list)
		if(column->isVisible() && (column->getFlags() & UColumn::kFlexible))
			return true;
	return false;
}

// In a window that has its platform window.
bool isLive(const UView& view)
{
	UWindow* window = view.getWindow();
	return window && window->getPlatformWindow();
}

} // namespace GTreeViewerBaseDetail

using namespace GTreeViewerBaseDetail;

// ---- construction ----

GTreeViewerBase::GTreeViewerBase(const Rect& frame, GTreeInformer* newInformer, int32 setupFlag)
: GViewer(frame), informer(newInformer)
{
	if(!informer)
		return;
	informer->addRef();
	informer->addViewer(this);
	if(UScheme* viewScheme = getScheme())
		if(ITreeScheme* treeScheme = viewScheme->createTreeScheme())
		{
			informer->setScheme(treeScheme);
			treeScheme->release();
		}
	if(GTree* tree = getTree())
		tree->addDependent(this);
	setFocusEnabled(true);
	auto* columns = new UColumnList(UColumnList::kMove | UColumnList::kSize);
	if(informer->setupColumns(nullptr, columns, setupFlag))
	{
		columnList = columns;
		columnList->addDependent(this);
	}
	else
		columns->release();
}

GTreeViewerBase::~GTreeViewerBase()
{
	// The edit commits through the informer, so it ends while the viewer is still attached.
	setEditControl(nullptr);
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<CmObject*>(this));
	if(informer)
	{
		if(GTree* tree = getTree())
			tree->removeDependent(this);
		informer->removeViewer(this);
	}
	if(columnList)
	{
		UColumnList* gone = columnList;
		columnList = nullptr;
		gone->removeDependent(this);
		gone->release();
	}
	focusEntry.reset();
	editEntry.reset();
	if(informer)
	{
		GTreeInformer* gone = informer;
		informer = nullptr;
		gone->release();
	}
}

void GTreeViewerBase::parseOptions(const char8* text, int32& flags)
{
	if(!text)
		return;
	static constexpr struct
	{
		const char8* word;
		int32 bit;
	} kWords[] = {{"transparent", kTransparent},
	              {"hideLeaves", kShowLeaves},
	              {"hideRoot", kHideRoot},
	              {"multiSelect", kMultiSelect},
	              {"rubberSelect", kRubberSelect},
	              {"DoubleClickNameExpand", kDoubleClickNameExpand},
	              {"AllowDropOnParent", kAllowDropOnParent}};
	const std::string_view all(text);
	for(const auto& each : kWords)
		if(all.find(each.word) != std::string_view::npos)
			flags |= each.bit;
}

GTree* GTreeViewerBase::getTree() const
{
	return informer ? informer->getTree() : nullptr;
}

ITreeScheme* GTreeViewerBase::getTreeScheme() const
{
	return informer ? informer->getScheme() : nullptr;
}

bool GTreeViewerBase::setColumnList(UColumnList* list)
{
	if(list == columnList)
		return false;
	if(UColumnList* old = columnList)
	{
		columnList = nullptr;
		old->removeDependent(this);
		old->release();
	}
	columnList = list;
	if(columnList)
	{
		columnList->addRef();
		columnList->addDependent(this);
	}
	if(isLive(*this))
	{
		updateSize(true, false);
		invalid();
	}
	return true;
}

void GTreeViewerBase::setFocusEntry(GTreeEntry* entry)
{
	focusEntry = entry;
}

GTreeSelection* GTreeViewerBase::getTreeSelection()
{
	return castTo<GTreeSelection>(getSelection());
}

// ---- rows ----

bool GTreeViewerBase::findRow(RowInfo& info)
{
	std::unique_ptr<GTreeIterator> walk(newRowIterator());
	if(!walk)
		return false;
	int32 row = 0;
	// The walker comes positioned on the first row (past a hidden root): no restart.
	for(; !walk->isDone(); walk->next(), row++)
	{
		GTreeEntry* entry = walk->current();
		if(info.entry ? entry == info.entry : row == info.row)
		{
			info.row = row;
			info.entry = entry;
			info.depth = walk->getDepth();
			return true;
		}
	}
	return false;
}

int32 GTreeViewerBase::getRowOfEntry(GTreeEntry* entry)
{
	if(!entry)
		return -1;
	RowInfo info;
	info.entry = entry;
	return findRow(info) ? info.row : -1;
}

bool GTreeViewerBase::getRowRect(RowInfo& info, Rect& rect)
{
	if(!findRow(info) || !getEntryRect(info, rect))
		return false;
	if(hasOption(kFullRowWidth))
		rect.right = getWidth();
	return true;
}

bool GTreeViewerBase::getEntryRectInColumn(GTreeEntry* entry, Rect& rect, int32 column)
{
	RowInfo info;
	info.entry = entry;
	if(!entry || !getRowRect(info, rect))
		return false;
	int32 left = 0, right = 0;
	if(columnList && column >= 0 && columnList->getColumnEdgesByID(column, left, right))
	{
		rect.left = left;
		rect.right = right;
	}
	return true;
}

bool GTreeViewerBase::isPointOnEntry(const Point& point)
{
	RowInfo info;
	info.row = getRowAt(point.y);
	Rect rect;
	return info.row >= 0 && findRow(info) && getEntryRect(info, rect) && rect.pointInside(point);
}

bool GTreeViewerBase::hitEntry(const Point& point, GTreeEntry*& entry, int32& row)
{
	RowInfo info;
	info.row = getRowAt(point.y);
	if(info.row < 0 || !findRow(info))
		return false;
	entry = info.entry;
	row = info.row;
	return true;
}

int32 GTreeViewerBase::getColumnAt(int32 x) const
{
	if(!columnList)
		return -1;
	const int32 visible = columnList->getVisibleIndexAt(x);
	return visible >= 0 ? columnList->visibleIndexToNumber(visible) : -1;
}

void GTreeViewerBase::stretchColumns(int32 clientWidth)
{
	if(!hasStretchColumns(columnList))
		return;
	int64 spare = int64(clientWidth) - columnList->getTotalWidth();
	for(int32 i = 0; i < columnList->countVisibleColumns() && spare != 0; i++)
	{
		UColumn* column = columnList->getColumnAtIndex(i);
		if(!column || !(column->getFlags() & UColumn::kFlexible))
			continue;
		const int64 old = column->getWidth();
		const int64 wanted = std::max<int64>(old + spare, column->getMinimumWidth());
		spare -= wanted - old;
		columnList->setColumnWidth(column->getNumber(), saturate(wanted));
	}
}

void GTreeViewerBase::updateSize(bool fromRodarid, bool withRows)
{
	Rect rect(0, 0, 0, 0);
	if(!columnList || fromRodarid)
		calcRodaridSize(rect);
	else
	{
		rect = getClientBounds();
		stretchColumns(rect.getWidth() - rect.left);
		rect.right = columnList->getTotalWidth();
		if(withRows)
			if(ITreeScheme* scheme = getTreeScheme())
				rect.bottom = saturate(int64(getRowCount()) * scheme->getRowHeight() + 2 * int64(scheme->getTopMargin()));
	}
	UView* parent = getParent();
	if(parent && parent != this)
	{
		rect.right = std::max(rect.right, rect.left + parent->getWidth());
		rect.bottom = std::max(rect.bottom, rect.top + parent->getHeight());
	}
	const Rect& frame = getFrameRect();
	const Rect wanted(frame.left, frame.top, saturate(int64(frame.left) + rect.getWidth()),
	                  saturate(int64(frame.top) + rect.getHeight()));
	if(parent && parent != this)
		parent->setChildViewRect(this, wanted, true);
	else
		setRect(wanted, true);
}

// ---- selection ----

GTreeViewerBase::SuspendedSelection::SuspendedSelection(GSelection* selection) : selection(selection)
{
	if(selection)
	{
		selection->addRef();
		wasOn = selection->setNotifyChanges(false);
	}
}

GTreeViewerBase::SuspendedSelection::~SuspendedSelection()
{
	if(!selection)
		return;
	selection->setNotifyChanges(wasOn);
	selection->release();
}

void GTreeViewerBase::selectEntry(GTreeEntry* entry, bool clearFocus, bool scroll, bool select)
{
	if(entry)
	{
		RowInfo info;
		info.entry = entry;
		if(findRow(info))
			selectRow(info, scroll, select);
		return;
	}
	if(clearFocus && isLive(*this))
		focusLost();
	focusEntry.reset();
}

void GTreeViewerBase::selectRow(const RowInfo& info, bool scroll, bool select)
{
	IPtr<GTreeViewerBase> keep(this);
	if(scroll && isLive(*this))
		scrollToRow(info.row);
	Rect rect;
	getEntryRect(info, rect);
	if(select)
		selectRowEntry(info, rect, true);
	else
	{
		focusEntry = info.entry;
		invalidRect(getVisibleClientRect());
	}
	if(getFlags() & kSendsEntrySelected)
		sendEntrySelected(info.entry);
}

bool GTreeViewerBase::selectFirstRow()
{
	std::unique_ptr<GTreeIterator> walk(newRowIterator());
	if(!walk)
		return false;
	if(GTreeEntry* first = walk->current())
	{
		RowInfo info;
		info.entry = first;
		if(findRow(info))
			selectRow(info, true, true);
	}
	return true;
}

bool GTreeViewerBase::selectRowIndex(int32 row, bool select)
{
	RowInfo info;
	info.row = row;
	if(row < 0 || !findRow(info))
		return false;
	Rect rect;
	if(!getEntryRect(info, rect))
		return false;
	if(hasOption(kFullRowWidth))
		rect.right = getWidth();
	if(select)
		selectRowEntry(info, rect, !hasOption(kMultiSelect));
	else
		deselectRowEntry(info, rect);
	return true;
}

void GTreeViewerBase::selectAll(bool select)
{
	GSelection* selection = getSelection();
	if(!selection)
		return;
	{
		SuspendedSelection suspended(selection);
		selection->removeAll();
		std::unique_ptr<GTreeIterator> walk(select ? newRowIterator() : nullptr);
		for(; walk && !walk->isDone(); walk->next())
			selection->add(walk->current());
	}
	invalid();
}

void GTreeViewerBase::invertSelection()
{
	GSelection* selection = getSelection();
	if(!selection)
		return;
	{
		SuspendedSelection suspended(selection);
		auto* entries = castTo<GTreeSelection>(selection);
		// What was selected before: each entry is compared itself, never through its data object.
		std::vector<GTreeEntry*> before;
		std::unique_ptr<CmIterator> held(entries ? entries->newEntryIterator() : selection->newIterator());
		while(held && !held->done())
			if(auto* entry = castTo<GTreeEntry>(held->next()))
				before.push_back(entry);
		std::unique_ptr<GTreeIterator> walk(newRowIterator());
		for(; walk && !walk->isDone(); walk->next())
		{
			GTreeEntry* entry = walk->current();
			if(std::find(before.begin(), before.end(), entry) != before.end())
				while(selection->remove(entry))
				{
				}
			else
				selection->add(entry);
		}
	}
	invalid();
}

void GTreeViewerBase::setSelection(CmContainer* entries, bool scroll, bool replace)
{
	if(!entries)
		return;
	if(entries->count() == 1)
	{
		selectEntry(castTo<GTreeEntry>(entries->at(0)), false, scroll, true);
		return;
	}
	focusEntry = castTo<GTreeEntry>(entries->at(0));
	if(GSelection* selection = getSelection())
	{
		SuspendedSelection suspended(selection);
		if(replace)
			selection->removeAll();
		std::unique_ptr<CmIterator> walk(entries->newIterator());
		while(walk && !walk->done())
			selection->add(walk->next());
	}
	if(scroll)
	{
		Rect bounds;
		getSelectionBounds(bounds);
		const Rect visible = visibleRect();
		bounds.left = visible.left;
		bounds.right = visible.right;
		makeRectVisible(bounds, 0);
	}
	invalid();
}

bool GTreeViewerBase::selectMatching(GTreeFilter& filter, bool collapseFirst)
{
	GTree* tree = getTree();
	if(!tree)
		return false;
	IPtr<GTree> keepTree(tree);
	CmLinkedList found;
	if(!tree->findEntries(filter, found) || found.isEmpty())
	{
		found.removeAll();
		return false;
	}
	if(collapseFirst)
		tree->expandAll(false);
	if(GSelection* selection = getSelection())
	{
		SuspendedSelection suspended(selection);
		selection->removeAll();
		std::unique_ptr<CmIterator> walk(found.newIterator());
		while(walk && !walk->done())
		{
			auto* entry = castTo<GTreeEntry>(walk->next());
			selection->add(entry);
			for(GTreeEntry* parent = entry ? entry->getParentEntry() : nullptr; parent;
			    parent = parent->getParentEntry())
				if(!parent->hasFlag(GTreeEntry::kExpanded))
					tree->setExpanded(parent, true);
		}
	}
	updateSize(true, true);
	focusEntry = castTo<GTreeEntry>(found.at(0));
	found.removeAll();
	invalid();
	scrollToRow(getRowOfEntry(focusEntry.get()));
	return true;
}

void GTreeViewerBase::initModel(GViewerModel* newModel)
{
	newModel->setSelectionFactory(makeSelectionFactory([this] { return new GTreeSelection(this); }));
	GViewer::initModel(newModel);
}

bool GTreeViewerBase::getSelectionBounds(GSelection*, Rect& rect)
{
	return getSelectionBounds(rect);
}

bool GTreeViewerBase::getSelectionBounds(Rect& rect)
{
	rect = Rect(0, 0, 0, 0);
	GTreeSelection* selection = getTreeSelection();
	std::unique_ptr<CmIterator> walk(selection ? selection->newEntryIterator() : nullptr);
	bool any = false;
	while(walk && !walk->done())
	{
		RowInfo info;
		info.entry = castTo<GTreeEntry>(walk->next());
		Rect entryRect;
		if(!info.entry || !getRowRect(info, entryRect))
			continue;
		if(any)
			rect.unite(entryRect);
		else
			rect = entryRect;
		any = true;
	}
	return true;
}

const CmContainer* GTreeViewerBase::getSelectedEntries() const
{
	GViewerModel* model = peekModel();
	auto* selection = model ? castTo<GTreeSelection>(model->peekSelection()) : nullptr;
	return selection ? &selection->getEntries() : nullptr;
}

bool GTreeViewerBase::addSelectionToDrag(IDataPackage* package)
{
	if(package)
		package->addObject(getSelection());
	return true;
}

// ---- scrolling ----

Rect GTreeViewerBase::visibleRect() const
{
	return getVisibleClientRect();
}

void GTreeViewerBase::flushScrollValue(bool horizontal)
{
	auto* scrollView = castTo<UScrollView>(findParentScrollView(3));
	if(!scrollView)
		return;
	if(Binding::Value* value = horizontal ? scrollView->getHScrollValue() : scrollView->getVScrollValue())
		UpdateHandler::instance()->triggerDeferredUpdates(static_cast<CmObject*>(value));
}

void GTreeViewerBase::scrollToRow(int32 row)
{
	ITreeScheme* scheme = getTreeScheme();
	if(row < 0 || !scheme)
		return;
	flushScrollValue(false);
	const Rect visible = visibleRect();
	const int32 top = getRowTop(row);
	const int32 height = scheme->getRowHeight();
	if(top >= visible.top && int64(top) + height <= visible.bottom)
		return;
	const int32 half = (visible.bottom - visible.top - height) / 2;
	makeRectVisible(Rect(visible.left, saturate(int64(top) - half), visible.right, saturate(int64(top) + height + half)), 0);
}

void GTreeViewerBase::makeEntryVisible(GTreeEntry* entry, bool exact, bool withSubRows)
{
	if(!entry)
		return;
	if(exact && isA("GTreeViewer"))
	{
		flushScrollValue(false);
		RowInfo info;
		info.entry = entry;
		Rect rect;
		if(!getRowRect(info, rect))
			return;
		if(withSubRows)
			if(ITreeScheme* scheme = getTreeScheme(); scheme && entry->getRowCount() > 0)
				rect.bottom = saturate(int64(rect.bottom) + int64(entry->getRowCount()) * scheme->getRowHeight());
		const Rect visible = visibleRect();
		if(!(visible.pointInside(Point(rect.left, rect.top)) && rect.right <= visible.right &&
		     rect.bottom <= visible.bottom))
			makeRectVisible(rect, 0);
		return;
	}
	scrollToRow(getRowOfEntry(entry));
}

bool GTreeViewerBase::scrollColumnIntoView(int32 visibleColumn)
{
	if(!columnList)
		return true;
	if(visibleColumn < 0 || visibleColumn >= columnList->countVisibleColumns())
		return false;
	int32 left = 0, right = 0;
	columnList->getColumnEdges(visibleColumn, left, right);
	const Rect visible = visibleRect();
	UView* parent = getParent();
	auto* scrollView = parent && parent != this ? castTo<UScrollView>(parent->getParent()) : nullptr;
	if((left < visible.left || right > visible.right) && scrollView)
		if(Binding::Value* value = scrollView->getHScrollValue())
		{
			value->performEdit(left);
			UpdateHandler::instance()->triggerDeferredUpdates(static_cast<CmObject*>(value));
		}
	return visible.getWidth() >= right - left;
}

// ---- messages ----

void GTreeViewerBase::sendEntrySelected(GTreeEntry* entry)
{
	UWindow* window = getWindow();
	if(!entry || !window)
		return;
	IPtr<GTreeViewerBase> keep(this);
	IPtr<FMessage> message = owned(new FMessage("Entry Selected"));
	message->setObject("Viewer", this, 0);
	message->setObject("Entry", entry, 0);
	window->notify(message);
}

void GTreeViewerBase::sendValueToWindow(int32 tag)
{
	UWindow* window = getWindow();
	if(!window)
		return;
	IPtr<UWindow> keep(window);
	auto value = owned(new Binding::Value);
	value->setTag(tag);
	value->setValue(1);
	window->update(value, 1);
}

// ---- the informer's switches ----

bool GTreeViewerBase::isRenameEnabled() const
{
	return informer && !(informer->getFlags() & GTreeInformer::kReadOnlyNames);
}

void GTreeViewerBase::setRenameEnabled(bool on)
{
	if(informer)
		informer->setFlags(on ? informer->getFlags() & ~GTreeInformer::kReadOnlyNames
		                      : informer->getFlags() | GTreeInformer::kReadOnlyNames);
}

bool GTreeViewerBase::isMoveEnabled() const
{
	return informer && !(informer->getFlags() & GTreeInformer::kNoMoves);
}

void GTreeViewerBase::setMoveEnabled(bool on)
{
	if(informer)
		informer->setFlags(on ? informer->getFlags() & ~GTreeInformer::kNoMoves
		                      : informer->getFlags() | GTreeInformer::kNoMoves);
}

bool GTreeViewerBase::isFlag2Clear() const
{
	return informer && !(informer->getFlags() & GTreeInformer::kSingleClickSelects);
}

void GTreeViewerBase::setFlag2Clear(bool on)
{
	if(informer)
		informer->setFlags(on ? informer->getFlags() & ~GTreeInformer::kSingleClickSelects
		                      : informer->getFlags() | GTreeInformer::kSingleClickSelects);
}

// ---- redraws ----

void GTreeViewerBase::invalidateEntry(GTreeEntry* entry, int32 row)
{
	RowInfo info;
	info.entry = entry;
	info.row = entry ? -1 : row;
	if(!entry && row < 0)
		return;
	if(findRow(info))
		invalidateRow(info);
}

void GTreeViewerBase::invalidateEntryRow(GTreeEntry* entry)
{
	RowInfo info;
	info.entry = entry;
	Rect rect;
	if(!entry || !getRowRect(info, rect))
	{
		GTreeInformer::setDrawSelected(false);
		return;
	}
	invalidRect(Rect(rect.left - 1, rect.top - 1, rect.right + 1, rect.bottom + 1));
}

void GTreeViewerBase::focusGained()
{
	if(focusEntry && !hasOption(kEditSwitching))
		invalidateEntryRow(focusEntry.get());
	GViewer::focusGained();
}

void GTreeViewerBase::focusLost()
{
	if(!focusEntry || hasOption(kEditSwitching) || !isOpen())
		return;
	// The row is drawn without its focus frame.
	IPtr<GTreeEntry> focus = std::move(focusEntry);
	invalidateEntryRow(focus.get());
	focusEntry = std::move(focus);
}

UI::IFocusable* GTreeViewerBase::getFocusable()
{
	return editControl ? nullptr : GViewer::getFocusable();
}

// ---- hover ----

void GTreeViewerBase::clearHover()
{
	if(hoverRow == -1 && hoverColumn == -1)
		return;
	RowInfo old;
	old.row = hoverRow;
	hoverRow = -1;
	hoverColumn = -1;
	if(old.row >= 0 && findRow(old))
		invalidateRow(old);
}

void GTreeViewerBase::setHover(const Point& point)
{
	const int32 row = getRowAt(point.y);
	const int32 column = getColumnAt(point.x);
	if(row == hoverRow && column == hoverColumn)
		return;
	RowInfo old;
	old.row = hoverRow;
	if(old.row >= 0 && findRow(old))
		invalidateRow(old);
	hoverRow = row;
	hoverColumn = column;
	RowInfo now;
	now.row = row;
	if(row >= 0 && findRow(now))
		invalidateRow(now);
}

bool GTreeViewerBase::onMouseMoved(const Point& where)
{
	if(editControl)
		return false;
	IPtr<GTreeViewerBase> keep(this);
	setHover(where);
	if(hasOption(kHoverTracking) && informer)
	{
		RowInfo info;
		info.row = hoverRow;
		GTreeEntry* entry = hoverRow >= 0 && findRow(info) ? info.entry : nullptr;
		IPtr<GTreeInformer> keepInformer(informer);
		keepInformer->entryHovered(entry, hoverRow, hoverColumn);
	}
	return GViewer::onMouseMoved(where);
}

bool GTreeViewerBase::onMouseEnter(const Point& where)
{
	clearHover();
	if(editControl)
		return false;
	if(hasOption(kNoEnterHandling))
		return true;
	return GViewer::onMouseEnter(where);
}

bool GTreeViewerBase::onMouseExit(const Point& where)
{
	IPtr<GTreeViewerBase> keep(this);
	if(hasOption(kHoverTracking) && informer)
	{
		IPtr<GTreeInformer> keepInformer(informer);
		keepInformer->entryHovered(nullptr, hoverRow, hoverColumn);
	}
	clearHover();
	return GViewer::onMouseExit(where);
}

// ---- changes ----

void GTreeViewerBase::update(CmObject* changed, int32 message)
{
	if(!changed)
		return;
	GTree* tree = getTree();
	if(tree && changed == static_cast<CmObject*>(tree))
	{
		if(message == kDestroyed)
			return;
		IPtr<GTreeViewerBase> keep(this);
		GTreeSelection* selection = getTreeSelection();
		std::vector<CmObject*> missing;
		if(selection)
		{
			std::unique_ptr<CmIterator> walk(selection->newEntryIterator());
			while(walk && !walk->done())
				missing.push_back(walk->next());
		}
		bool focusMet = !focusEntry;
		for(GTreeIterator walk(tree, GTreeIterator::kAll | GTreeIterator::kDescend); !walk.isDone(); walk.next())
		{
			GTreeEntry* entry = walk.current();
			missing.erase(std::remove(missing.begin(), missing.end(), entry), missing.end());
			focusMet = focusMet || entry == focusEntry.get();
			if(missing.empty() && focusMet)
				break;
		}
		if(!focusMet)
			focusEntry.reset();
		if(!missing.empty() && selection)
		{
			SuspendedSelection suspended(selection);
			selection->removeAll();
		}
		updateSize(true, true);
		invalid();
		return;
	}
	if(columnList && changed == static_cast<CmObject*>(columnList))
	{
		if(message == kDestroyed)
			return;
		IPtr<GTreeViewerBase> keep(this);
		const uint32 flags = columnList->getFlags();
		if((flags & UColumnList::kSortChanged) && tree && tree->getRoot())
		{
			const int32 column = columnList->getSortColumn();
			tree->getRoot()->setSortKey(int16((flags & UColumnList::kSortInverse) ? ~column : column + 1));
			tree->sortAll();
		}
		else
			updateSize(false, false);
		invalid();
		return;
	}
	if(editControl && changed == static_cast<CmObject*>(editControl.get()))
	{
		if(message == kDestroyed || hasOption(kEditSwitching))
			return;
		auto* control = castTo<UControl>(editControl.get());
		Binding::Value* value = control ? control->getValue() : nullptr;
		if(!value)
			return;
		// The control must not go inside its own notice: the ending comes back as a message.
		auto* reset = new FMessage("ResetEditControl");
		reset->setInt("Tag", value->getTag());
		if(!value->isEnabled())
			reset->setInt("Canceled", 1);
		if(FMessenger* messenger = FMessenger::instance())
			messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(this)), reset, false, 0);
		else
			reset->release();
		return;
	}
	if(auto* control = castTo<UControl>(editControl.get()); control && changed == static_cast<CmObject*>(control->getValue()))
	{
		if(message == kDestroyed)
			return;
		if(editState == kEditOpen && informer && editColumn == informer->getMainColumn())
		{
			IPtr<Binding::Value> value(control->getValue());
			commitRename(value);
		}
		return;
	}
	GViewer::update(changed, message);
}

bool GTreeViewerBase::onSized(const Rect& oldClient)
{
	const bool result = GViewer::onSized(oldClient);
	if(result && hasStretchColumns(columnList) && getWidth() != oldClient.getWidth())
		stretchColumns(getWidth());
	return result;
}

bool GTreeViewerBase::attached(UView* parent)
{
	IPtr<GTreeViewerBase> keep(this);
	updateSize(true, true);
	if(ITreeScheme* scheme = getTreeScheme())
		scheme->attached(this);
	if(focusEntry)
		scrollToRow(getRowOfEntry(focusEntry.get()));
	return GViewer::attached(parent);
}

bool GTreeViewerBase::removed(UView* parent)
{
	IPtr<GTreeViewerBase> keep(this);
	if(ITreeScheme* scheme = getTreeScheme())
		scheme->removed(this);
	setEditControl(nullptr);
	return GViewer::removed(parent);
}

// ---- the inline edit control ----

void GTreeViewerBase::setEditTarget(GTreeEntry* entry, int32 column)
{
	editEntry = entry;
	editColumn = column;
	editState = -1;
}

bool GTreeViewerBase::isInLiveWindow() const
{
	return isLive(*this);
}

int32 GTreeViewerBase::setEditControl(UView* control)
{
	if(settingEditControl)
		return 0;
	settingEditControl = true;
	IPtr<GTreeViewerBase> keep(this);
	if(IPtr<UView> old = editControl)
	{
		auto* asControl = castTo<UControl>(old.get());
		IPtr<Binding::Value> value(asControl ? asControl->getValue() : nullptr);
		if(value && value->isEnabled())
		{
			IPtr<FMessage> sync = owned(new FMessage("SyncValue"));
			old->notify(sync);
			if(informer)
			{
				IPtr<GTreeInformer> keepInformer(informer);
				keepInformer->setCellValue(editEntry.get(), editColumn, value, &editRect);
			}
		}
		const Rect covered = old->getFrameRect();
		// Taking the child out hands the viewer's child reference back.
		if(removeView(old))
			old->release();
		invalidRect(Rect(0, covered.top, covered.right, covered.bottom));
		if(value)
			UpdateHandler::instance()->cancelUpdates(static_cast<CmObject*>(value.get()));
		setFocusEnabled(true);
		old->removeDependent(this);
		if(value && value->getListener() == static_cast<FUnknown*>(static_cast<CmObject*>(this)))
			value->setListener(nullptr, 0, false);
		editControl.reset();
		editState = -1;
		if(isLive(*this))
			takeFocus();
	}
	if(control)
	{
		editControl = control;
		auto* asControl = castTo<UControl>(control);
		if(Binding::Value* value = asControl ? asControl->getValue() : nullptr)
		{
			UpdateHandler::instance()->cancelUpdates(static_cast<CmObject*>(value));
			value->setListener(static_cast<CmObject*>(this), takeEditTag(), false);
		}
		if(auto* display = castTo<UTextDisplay>(control))
		{
			if(display->getAlignment() == 0)
				display->setAlignment(UTextDisplay::kAlignLeft);
			if(ITreeScheme* scheme = getTreeScheme())
				display->setBackgroundBrush(GTK::Brush(scheme->getBackgroundColor()));
			if(const GTK::Font* font = informer ? informer->getTextFont() : nullptr)
				display->setTextStyle(*font);
		}
		// The child reference is the caller's; the viewer holds its own.
		addView(control);
		control->addDependent(this);
		if(isLive(*this))
			control->takeFocus();
		setFocusEnabled(false);
	}
	settingEditControl = false;
	return 1;
}

void GTreeViewerBase::setEditControlAt(UView* control, const Rect& rect, int32 state)
{
	setEditControl(nullptr);
	// A copy: the caller's rect may live in a frame that returns before the edit ends.
	editRect = rect;
	editState = state;
	setEditControl(control);
}

} // namespace Quillmark
