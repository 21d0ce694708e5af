#include "gui/trees/GFolderViewer.h"

#include "base/FMessage.h"
#include "base/UpdateHandler.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Pen.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/app/UController.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeViewer.h"
#include "gui/trees/GViewerModel.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/undo/GAction.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <memory>

namespace Quillmark {

namespace GFolderViewerDetail {

enum Navigation : int32
{
	kGoNext = 1,
	kGoPrevious = 2,
	kGoUp = 9,
	kGoDown = 10,
	kGoPageUp = 13,
	kGoPageDown = 14
};

constexpr int32 kNavigated = 0;
constexpr int32 kRowWalkFlags = GTreeIterator::kAll | GTreeIterator::kVisibleOnly;
constexpr uint32 kShiftOrCommand = 0x1 | 0x4 | 0x8;

// One reload is handled at a time, whichever folder viewer sees it. The folder and the saved
// objects are held until the reload ends, so a folder that goes meanwhile is never named freed.
struct ReloadState
{
	IPtr<GTreeEntry> folder;
	int64 focusToken = 0;
	int32 focusRow = -1;
	CmLinkedList saved;

	ReloadState() { saved.setOwnership(CmContainer::kShared); }
};

ReloadState& reloadState()
{
	static ReloadState state;
	return state;
}

bool namesEqual(const String& text, const char8* expected)
{
	return text.compare(String(expected)) == 0;
}

} // namespace GFolderViewerDetail

using namespace GFolderViewerDetail;

GFolderViewer::GFolderViewer(const Rect& frame, GTreeViewer* linkedViewer)
: GTreeViewerBase(frame, linkedViewer ? linkedViewer->getInformer() : nullptr, 1)
{
	follow(linkedViewer);
	setEditTarget(nullptr, -1);
	setOptions(getOptions() | kMultiSelect);
	setFlags(getFlags() | kFullRowSelection);
}

GFolderViewer::GFolderViewer(const Rect& frame, GTreeInformer* informer)
: GTreeViewerBase(frame, informer, 1)
{
	setEditTarget(nullptr, -1);
	setOptions(getOptions() | kMultiSelect);
	setFlags(getFlags() | kFullRowSelection);
}

GFolderViewer::~GFolderViewer()
{
	if(linked)
	{
		linked->removeDependent(this);
		linked->release();
	}
}

void GFolderViewer::follow(GTreeViewer* viewer)
{
	linked = viewer;
	if(linked)
	{
		linked->addRef();
		linked->addDependent(this);
	}
}

CmObject* GFolderViewer::clone() const
{
	// The copy holds and follows the linked viewer itself: borrowing the original's reference
	// would release it twice.
	auto* copy = linked ? new GFolderViewer(getFrameRect(), linked) : new GFolderViewer(getFrameRect(), getInformer());
	copy->setName(getName().text16());
	copy->setOptions(getOptions());
	copy->setFlags(getFlags());
	copy->setTypeAhead(hasOption(kTypeAhead));
	copy->setColumnList(getColumnList());
	copy->shownFolder = shownFolder;
	return copy;
}

GTreeEntry* GFolderViewer::getCurrentFolder() const
{
	return linked ? linked->getOpenedEntry() : shownFolder.get();
}

GTreeEntry* GFolderViewer::getPendingReloadFolder()
{
	return reloadState().folder.get();
}

int32 GFolderViewer::countSavedObjects()
{
	return reloadState().saved.count();
}

void GFolderViewer::setCurrentColumn(int32 column)
{
	setEditTarget(getEditEntry(), column);
}

bool GFolderViewer::focusLabel(RowInfo& info, Rect& rect)
{
	info = RowInfo();
	info.entry = getFocusEntry();
	return info.entry && getRowRect(info, rect);
}

// ---- showing a folder ----

void GFolderViewer::sortFolder(GTreeEntry* folder, bool whenDifferent)
{
	UColumnList* columns = getColumnList();
	if(!columns || !folder)
		return;
	const int32 column = columns->getSortColumn();
	const int16 key = int16((columns->getFlags() & UColumnList::kSortInverse) ? ~column : column + 1);
	if(whenDifferent && folder->getSortKey() == key)
		return;
	folder->setSortKey(key);
	UController::instance().setWaitCursor(true);
	folder->sortSubEntries(getTree());
	UController::instance().setWaitCursor(false);
}

void GFolderViewer::showFolder(GTreeEntry* folder)
{
	IPtr<GFolderViewer> keep(this);
	IPtr<GTreeEntry> held(folder);
	if(GTreeSelection* selection = getTreeSelection())
	{
		SuspendedSelection suspended(selection);
		selection->removeAll();
	}
	setFocusEntry(nullptr);
	setCurrentColumn(0);
	shownFolder = folder;
	bool columnsChanged = false;
	if(GTree* tree = getTree(); folder && tree)
	{
		tree->setOpened(folder, true);
		setFocusEntry(folder->getFirstSubEntry());
		if(UColumnList* columns = getColumnList())
		{
			IPtr<UColumnList> keepColumns(columns);
			GTreeInformer* informer = getInformer();
			CmObject* object = folder->getData() ? folder->getData() : static_cast<CmObject*>(folder);
			columnsChanged = informer && informer->setupColumns(object, columns, 1);
			if(columns->getFlags() & UColumnList::kSorted)
				sortFolder(folder, true);
			if(columnsChanged)
				columns->changed(kChanged);
		}
	}
	if(isInLiveWindow())
	{
		updateSize(true, true);
		if(!columnsChanged)
			invalid();
	}
	changed(kChanged);
}

// ---- changes ----

void GFolderViewer::update(CmObject* changedObject, int32 message)
{
	if(!changedObject)
		return;
	IPtr<GFolderViewer> keep(this);
	GViewerModel* model = peekModel();
	if(model && changedObject == static_cast<CmObject*>(model->peekSelection()))
	{
		if(GTreeInformer* informer = getInformer())
			IPtr<GTreeInformer>(informer)->selectionChanged(this);
		return;
	}
	if(linked && changedObject == static_cast<CmObject*>(linked))
	{
		if(message == kDestroyed)
			return;
		if(linked->getOpenedEntry() != shownFolder.get())
		{
			showFolder(linked->getOpenedEntry());
			return;
		}
	}
	auto* entry = castTo<GTreeEntry>(changedObject);
	if(!entry)
	{
		UColumnList* columns = getColumnList();
		if(columns && changedObject == static_cast<CmObject*>(columns) && message != kDestroyed &&
		   (columns->getFlags() & UColumnList::kSortChanged))
		{
			if(GTreeEntry* folder = getCurrentFolder())
			{
				if(columns->getFlags() & UColumnList::kSortToggled)
					folder->reverseSortOrder();
				else
					sortFolder(folder, false);
			}
			invalid();
			if(linked)
				linked->invalid();
			return;
		}
		GTreeViewerBase::update(changedObject, message);
		return;
	}
	if(message == kDestroyed)
		return;
	if(entry->hasFlag(GTreeEntry::kReloading))
	{
		reloadStarts(entry);
		return;
	}
	if(reloadState().folder)
	{
		reloadEnds(entry, message);
		return;
	}
	GTreeEntry* folder = getCurrentFolder();
	if(!folder)
		return;
	if(entry == folder)
	{
		if(message & GTreeInformer::kEntryReloaded)
		{
			if(GTreeSelection* selection = getTreeSelection())
			{
				SuspendedSelection suspended(selection);
				selection->removeAll();
			}
			setFocusEntry(nullptr);
		}
		updateSize(true, true);
		if(message & GTreeInformer::kEntryChanged)
			invalid();
		return;
	}
	RowInfo info;
	info.entry = entry;
	if(!findRow(info))
		return;
	const bool reloaded = (message & GTreeInformer::kEntryReloaded) && entry->hasFlag(GTreeEntry::kLoaded);
	if(reloaded)
		updateSize(true, true);
	if(message & GTreeInformer::kEntryChanged)
	{
		if(entry->hasFlag(GTreeEntry::kMoved) || reloaded)
			invalid();
		else
			invalidateRow(info);
	}
}

void GFolderViewer::reloadStarts(GTreeEntry* entry)
{
	ReloadState& state = reloadState();
	GTreeInformer* informer = getInformer();
	GTreeSelection* selection = getTreeSelection();
	state.saved.removeAll();
	if(selection && selection->getEntries().count() > 0)
	{
		if(informer)
			informer->saveSelection(selection, state.saved);
		SuspendedSelection suspended(selection);
		selection->removeAll();
	}
	setEditControl(nullptr);
	state.folder = getCurrentFolder();
	state.focusToken = 0;
	state.focusRow = -1;
	if(GTreeEntry* focus = getFocusEntry())
	{
		state.focusToken = informer ? informer->saveFocus(focus) : 0;
		if(state.focusToken == 0)
			state.focusRow = getRowOfEntry(focus);
		if(entry->isDescendant(focus, true))
			setFocusEntry(nullptr);
	}
}

void GFolderViewer::reloadEnds(GTreeEntry*, int32 message)
{
	ReloadState& state = reloadState();
	IPtr<GTreeEntry> folder = state.folder;
	GTreeInformer* informer = getInformer();
	GTreeSelection* selection = getTreeSelection();
	if(folder.get() == getCurrentFolder())
	{
		if(selection)
		{
			SuspendedSelection suspended(selection);
			selection->removeAll();
		}
		updateSize(true, true);
		setFocusEntry(nullptr);
		GTreeEntry* focus = nullptr;
		if(state.focusToken && informer)
			focus = informer->restoreFocus(folder, state.focusToken);
		else if(state.focusRow >= 0)
		{
			RowInfo info;
			info.row = state.focusRow;
			if(findRow(info))
				focus = info.entry;
		}
		setFocusEntry(focus);
		if(selection && !state.saved.isEmpty() && informer)
			informer->restoreSelection(folder, selection, state.saved);
		if(selection && selection->getEntries().count() == 0 && focus)
			selection->add(focus);
		if(focus)
			scrollToRow(getRowOfEntry(focus));
		if(message & GTreeInformer::kEntryChanged)
			invalid();
	}
	else if(linked)
		linked->deferUpdate(kChanged);
	state.folder.reset();
	state.saved.removeAll();
	state.focusToken = 0;
	state.focusRow = -1;
}

int32 GFolderViewer::notify(FMessage* message)
{
	if(!message)
		return 0;
	const bool perform = message->nameEquals("Interpret");
	if(perform || message->nameEquals("CanInterpret"))
	{
		auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
		if(!action)
			return GViewer::notify(message);
		if(namesEqual(action->getCategory(), "Edit") && namesEqual(action->getName(), "Select All"))
		{
			if(!perform)
				return GViewer::notify(message);
			IPtr<GFolderViewer> keep(this);
			selectAll(true);
			return 1;
		}
	}
	return GTreeViewerBase::notify(message);
}

// ---- rows and geometry ----

GTreeIterator* GFolderViewer::newRowIterator()
{
	GTreeEntry* folder = getCurrentFolder();
	GTree* tree = getTree();
	return folder && tree ? new GTreeIterator(tree, folder, kRowWalkFlags) : nullptr;
}

int32 GFolderViewer::getRowCount()
{
	std::unique_ptr<GTreeIterator> walk(newRowIterator());
	int32 rows = 0;
	for(; walk && !walk->isDone(); walk->next())
		rows++;
	return rows;
}

int32 GFolderViewer::getRowTop(int32 row)
{
	ITreeScheme* scheme = getTreeScheme();
	return scheme ? row * scheme->getRowHeight() : 0;
}

int32 GFolderViewer::getRowAt(int32 y)
{
	ITreeScheme* scheme = getTreeScheme();
	return scheme && scheme->getRowHeight() > 0 ? y / scheme->getRowHeight() : -1;
}

bool GFolderViewer::getEntryRect(const RowInfo& info, Rect& rect)
{
	GTree* tree = getTree();
	ITreeScheme* scheme = getTreeScheme();
	GTreeInformer* informer = getInformer();
	if(!tree || !scheme || !informer || !info.entry || info.row < 0)
		return false;
	const int32 top = getRowTop(info.row);
	const int32 bottom = top + scheme->getRowHeight();
	int32 left = 0, right = 0;
	if(UColumnList* columns = getColumnList(); columns && columns->getColumnEdgesByID(informer->getMainColumn(), left, right))
	{
		rect = Rect(left + scheme->getLeftMargin(), top, right, bottom);
		return true;
	}
	const char16* name = tree->getEntryName(info.entry);
	int32 width = getIconWidth(info.entry);
	if(name)
		width += informer->getTextWidth(name) + 2 * scheme->getTextPadding();
	rect = Rect(scheme->getLeftMargin(), top, scheme->getLeftMargin() + width, bottom);
	return true;
}

void GFolderViewer::calcRodaridSize(Rect& rect)
{
	rect = Rect(0, 0, 0, 0);
	ITreeScheme* scheme = getTreeScheme();
	GTreeInformer* informer = getInformer();
	GTree* tree = getTree();
	if(!scheme || !informer || !tree || !getCurrentFolder())
		return;
	const int32 rows = getRowCount();
	int64 width = 0;
	UColumnList* columns = getColumnList();
	if(columns && columns->countVisibleColumns() >= 2)
		width = columns->getTotalWidth();
	else
	{
		std::unique_ptr<GTreeIterator> walk(newRowIterator());
		for(; walk && !walk->isDone(); walk->next())
		{
			GTreeEntry* entry = walk->current();
			int64 each = int64(scheme->getLeftMargin()) + getIconWidth(entry);
			if(const char16* name = tree->getEntryName(entry))
				each += informer->getTextWidth(name) + 2 * scheme->getTextPadding();
			width = std::max(width, each);
		}
	}
	const int64 height = int64(rows) * scheme->getRowHeight() + 2 * scheme->getTopMargin();
	rect = Rect(0, 0, int32(std::min<int64>(width, INT32_MAX)), int32(std::min<int64>(height, INT32_MAX)));
}

void GFolderViewer::invalidateRow(const RowInfo& info)
{
	ITreeScheme* scheme = getTreeScheme();
	if(!scheme || info.row < 0)
		return;
	const Rect client = getClientBounds();
	const int32 top = getRowTop(info.row);
	if(top > client.bottom)
		return;
	invalidRect(Rect(client.left, top, client.right, top + scheme->getRowHeight()));
	if(UWindow* window = getWindow())
		window->updateWindow();
}

void GFolderViewer::invalidateEntryRow(GTreeEntry* entry)
{
	RowInfo info;
	info.entry = entry;
	if(entry && findRow(info))
		invalidateRow(info);
}

bool GFolderViewer::getSelectionBounds(GSelection*, Rect& rect)
{
	rect = Rect(0, 0, 0, 0);
	GTreeSelection* selection = getTreeSelection();
	ITreeScheme* scheme = getTreeScheme();
	if(!selection || !scheme)
		return false;
	bool found = false;
	std::unique_ptr<CmIterator> walk(selection->newEntryIterator());
	while(walk && !walk->done())
	{
		RowInfo info;
		info.entry = castTo<GTreeEntry>(walk->next());
		if(!info.entry || !findRow(info))
			continue;
		const int32 top = getRowTop(info.row);
		const Rect band(0, top, getWidth(), top + scheme->getRowHeight());
		if(found)
			rect.unite(band);
		else
			rect = band;
		found = true;
	}
	return found;
}

GTreeEntry* GFolderViewer::getDropEntry()
{
	GTreeInformer* informer = getInformer();
	GTree* tree = getTree();
	GTreeEntry* target = informer ? informer->getDropTarget() : nullptr;
	if(target && (!tree || target != tree->getRoot()))
		return target;
	return getCurrentFolder();
}

bool GFolderViewer::selectParent()
{
	return linked && linked->selectParent();
}

// ---- selection ----

void GFolderViewer::selectRowEntry(const RowInfo& info, const Rect&, bool exclusive)
{
	GTreeSelection* selection = getTreeSelection();
	GTreeEntry* entry = info.entry;
	if(!selection || !entry)
		return;
	IPtr<GFolderViewer> keep(this);
	IPtr<GTreeEntry> held(entry);
	if(exclusive)
	{
		if(GTreeEntry* focus = getFocusEntry(); focus && !selection->containsObject(focus))
		{
			IPtr<GTreeEntry> old(focus);
			setFocusEntry(nullptr);
			if(isInLiveWindow())
				invalidateEntryRow(old);
		}
		const bool alone = selection->getEntries().count() == 1 && selection->containsObject(entry);
		if(!alone)
		{
			setFocusEntry(nullptr);
			{
				SuspendedSelection suspended(selection);
				selection->removeAll();
			}
			setFocusEntry(entry);
			invalid();
			if(!selection->add(entry))
				return;
		}
	}
	else if(!selection->add(entry))
		return;
	if(isInLiveWindow())
		invalidateRow(info);
}

void GFolderViewer::deselectRowEntry(const RowInfo& info, const Rect&)
{
	GSelection* selection = getSelection();
	if(selection && info.entry && selection->remove(info.entry) && isInLiveWindow())
		invalidateRow(info);
}

// ---- activation ----

void GFolderViewer::openInTree(GTreeEntry* entry)
{
	if(!linked || !entry)
		return;
	IPtr<GTreeViewer> viewer(linked);
	IPtr<GTreeEntry> held(entry);
	GTree* tree = viewer->getTree();
	GTreeEntry* parent = entry->getParentEntry();
	if(tree && parent && !parent->hasFlag(GTreeEntry::kExpanded) && viewer->getRowOfEntry(parent) >= 0)
	{
		tree->setExpanded(parent, true);
		viewer->updateSize(true, true);
		viewer->invalid();
	}
	RowInfo info;
	info.entry = entry;
	Rect rect;
	if(viewer->findRow(info) && viewer->getRowRect(info, rect))
	{
		viewer->scrollToRow(info.row);
		viewer->selectRowEntry(info, rect, true);
	}
}

bool GFolderViewer::activateFocusEntry(int32)
{
	IPtr<GFolderViewer> keep(this);
	GTreeInformer* informer = getInformer();
	IPtr<GTreeEntry> focus(getFocusEntry());
	if(!focus || !informer)
		return false;
	if(!getEditControl() && !(informer->getFlags() & GTreeInformer::kStatic))
	{
		RowInfo info;
		Rect rect(0, 0, 0, 0);
		focusLabel(info, rect);
		Rect cell = rect;
		int32 left = 0, right = 0;
		if(UColumnList* columns = getColumnList(); columns && columns->getColumnEdgesByID(getEditColumn(), left, right))
		{
			cell.left = left;
			cell.right = right;
		}
		const int32 column = getEditColumn();
		setEditTarget(focus, column);
		IPtr<GTreeInformer> keepInformer(informer);
		if(informer->activate(focus, cell, column, this, 0))
			return true;
		if(column == informer->getMainColumn() && isRenameEnabled())
		{
			startRename(focus, rect);
			return true;
		}
	}
	if(focus->hasFlag(GTreeEntry::kFolder))
	{
		openInTree(focus);
		return true;
	}
	return false;
}

// ---- keys ----

Structures::UInt32List GFolderViewer::getNavigationDirections()
{
	Structures::UInt32List codes = GTreeViewerBase::getNavigationDirections();
	codes.push_back(kGoNext);
	codes.push_back(kGoPrevious);
	return codes;
}

int32 GFolderViewer::navigate(int32 code)
{
	int32 direction = -1;
	switch(code)
	{
		case kGoNext: direction = 1; break;
		case kGoPrevious: direction = 0; break;
		case kGoUp: direction = 2; break;
		case kGoDown: direction = 3; break;
		case kGoPageUp: direction = 4; break;
		case kGoPageDown: direction = 5; break;
		default: break;
	}
	if(!getEditControl() || direction < 0)
		return GTreeViewerBase::navigate(code);
	IPtr<GFolderViewer> keep(this);
	setOptions(getOptions() | kEditSwitching);
	setEditControl(nullptr);
	UpdateHandler::instance()->triggerDeferredUpdates(nullptr);
	moveCellEditor(direction);
	setOptions(getOptions() & ~kEditSwitching);
	return kNavigated;
}

void GFolderViewer::navigateHorizontally(bool left)
{
	UColumnList* columns = getColumnList();
	if(getEditControl() || !columns || !getFocusEntry())
		return;
	IPtr<GFolderViewer> keep(this);
	int32 index = std::max(0, columns->getColumnIndex(getEditColumn()));
	int32 rowStep = 0;
	if(left)
	{
		if(index > 0)
			index--;
		else
		{
			index = columns->getCount() - 1;
			rowStep = kGoUp;
		}
	}
	else if(index < columns->getCount() - 1)
		index++;
	else
	{
		index = 0;
		rowStep = kGoDown;
	}
	const int32 number = columns->visibleIndexToNumber(index);
	if(number != getEditColumn())
	{
		setCurrentColumn(number);
		invalidateEntryRow(getFocusEntry());
		scrollColumnIntoView(index);
	}
	if(rowStep)
		GTreeViewerBase::navigate(rowStep);
}

void GFolderViewer::moveCellEditor(int32 direction)
{
	IPtr<GFolderViewer> keep(this);
	RowInfo info;
	Rect label;
	if(!focusLabel(info, label))
		return;
	GTreeInformer* informer = getInformer();
	UColumnList* columns = getColumnList();
	const int32 rows = getRowCount();
	const int32 last = columns ? columns->getCount() - 1 : 0;
	int32 index = columns ? std::max(0, columns->getColumnIndex(getEditColumn())) : 0;
	const int32 remembered = getEditColumn();
	int32 row = info.row;
	if(rows <= 0 || !informer)
		return;
	IPtr<GTreeInformer> keepInformer(informer);
	// Every cell once: a folder where no cell takes an editor ends the walk instead of circling.
	for(int64 tries = int64(rows) * (last + 1); tries > 0; tries--)
	{
		int32 nextIndex = index, nextRow = row;
		switch(direction)
		{
			case 0:
				if(index > 0)
					nextIndex--;
				else
				{
					nextIndex = last;
					nextRow = row > 0 ? row - 1 : rows - 1;
				}
				break;
			case 1:
				if(index < last)
					nextIndex++;
				else
				{
					nextIndex = 0;
					nextRow = row < rows - 1 ? row + 1 : 0;
				}
				break;
			case 2: nextRow = row > 0 ? row - 1 : rows - 1; break;
			case 3: nextRow = row < rows - 1 ? row + 1 : 0; break;
			default: break;
		}
		if(nextIndex == index && nextRow == row)
			break;
		RowInfo target;
		target.row = nextRow;
		if(!findRow(target))
			break;
		if(nextRow != row)
			selectRow(target, true, true);
		index = nextIndex;
		row = nextRow;
		const int32 number = columns ? columns->visibleIndexToNumber(index) : 0;
		setCurrentColumn(number);
		if(!scrollColumnIntoView(index))
			return;
		const int32 top = getRowTop(row);
		Rect cell(label.left, top, label.right, top + (label.bottom - label.top));
		int32 left = 0, right = 0;
		if(columns && columns->getColumnEdgesByID(number, left, right))
		{
			cell.left = left;
			cell.right = right;
		}
		setEditTarget(target.entry, number);
		if(!(informer->getFlags() & GTreeInformer::kStatic) && informer->activate(target.entry, cell, number, this, 2))
			return;
		if(number == informer->getMainColumn() && isRenameEnabled())
		{
			if(ITreeScheme* scheme = getTreeScheme())
				cell.left += scheme->getLeftMargin();
			if(startRename(target.entry, cell))
				return;
		}
	}
	setCurrentColumn(remembered);
}

// ---- mouse ----

bool GFolderViewer::onMouseDown(const Point& where)
{
	IPtr<GFolderViewer> keep(this);
	setEditControl(nullptr);
	UController& controller = UController::instance();
	if(controller.getModifiers() & kShiftOrCommand)
	{
		mouseSelect(where, false);
		return true;
	}
	GTreeSelection* selection = getTreeSelection();
	if(selection && selection->getEntries().count() == 1 && lastActivationRow >= 0)
	{
		const int32 selectedRow = getRowOfEntry(castTo<GTreeEntry>(selection->getEntries().at(0)));
		const bool other = selectedRow >= 0 && selectedRow != getRowAt(where.y);
		lastActivationRow = -1;
		if(other)
			return true;
	}
	RowInfo info;
	info.row = getRowAt(where.y);
	Rect label;
	if(info.row < 0 || !getRowRect(info, label))
		return true;
	IPtr<GTreeEntry> entry(info.entry);
	GTreeInformer* informer = getInformer();
	if(!informer)
		return true;
	IPtr<GTreeInformer> keepInformer(informer);
	const bool renaming = isRenameEnabled();
	Rect zone = label;
	if(renaming)
		zone.right = zone.left + getIconWidth(entry);
	const bool fromRow = hasOption(kDragFromRow);
	const bool inZone = zone.pointInside(where) || fromRow;
	const bool selected = selection && selection->containsObject(entry);
	if(entry->hasFlag(GTreeEntry::kMovable) && isMoveEnabled() && inZone)
	{
		if(!selected)
			selectRowEntry(info, label, true);
		if(controller.detectDrag())
		{
			startDrag();
			return true;
		}
	}
	if(mouseSelect(where, false))
		return true;
	UWindow* window = getWindow();
	const int32 clicks = window ? window->getClickCount() : 1;
	if(hasOption(kConfirmOnDoubleClick) && clicks == 2)
	{
		sendValueToWindow(1);
		return true;
	}
	const bool mayActivate = selected || !fromRow;
	if(!(informer->getFlags() & GTreeInformer::kStatic))
	{
		UColumnList* columns = getColumnList();
		const int32 main = informer->getMainColumn();
		int32 column = 0;
		if(columns)
		{
			column = columns->getColumnAt(where.x);
			if(column < 0)
				column = main;
		}
		const bool doubleClick = ((inZone && column == main) || fromRow) && clicks == 2;
		if(GTreeEntry* parent = entry->getParentEntry(); parent && parent->hasFlag(GTreeEntry::kLoaded))
		{
			RowInfo again;
			again.row = info.row;
			if(!findRow(again) || again.entry != entry.get())
				return true;
		}
		if(entry->getData() && (doubleClick || mayActivate))
		{
			Rect cell = label;
			int32 left = 0, right = 0;
			if(columns && columns->getColumnEdgesByID(column, left, right))
			{
				cell.left = left;
				cell.right = right;
			}
			if(column == main)
				if(ITreeScheme* scheme = getTreeScheme())
					cell.left += getIconWidth(entry) + scheme->getTextPadding() + 1;
			setEditTarget(entry, column);
			if(informer->activate(entry, cell, column, this, doubleClick ? 1 : 0))
				lastActivationRow = info.row;
			return true;
		}
	}
	if(!zone.pointInside(where) && renaming && mayActivate && label.pointInside(where) && startRename(entry, label))
		return true;
	if(clicks == 2 && entry->hasFlag(GTreeEntry::kFolder))
		openInTree(entry);
	return true;
}

bool GFolderViewer::onSized(const Rect& oldClient)
{
	if(oldClient.getWidth() != getWidth())
		invalid();
	return GTreeViewerBase::onSized(oldClient);
}

// ---- drawing ----

int32 GFolderViewer::draw(const Rect& updateRect)
{
	ITreeScheme* scheme = getTreeScheme();
	GTreeInformer* informer = getInformer();
	if(!scheme || !informer)
		return GTreeViewerBase::draw(updateRect);
	IPtr<GFolderViewer> keep(this);
	IPtr<GTreeInformer> keepInformer(informer);
	{
		GTK::PortDevice port(this);
		if(!hasOption(kTransparent))
		{
			port.setBrush(GTK::Brush(scheme->getBackgroundColor()));
			port.fillRect(updateRect);
		}
		drawColumnLines(port, updateRect);
		drawRowLines(port, updateRect);
		if(getCurrentFolder())
		{
			const int32 width = std::min(getWidth(), updateRect.right);
			const int32 height = scheme->getRowHeight();
			int64 y = 0;
			std::unique_ptr<GTreeIterator> walk(newRowIterator());
			for(; walk && !walk->isDone(); walk->next())
			{
				if(y + height > updateRect.top)
					drawRow(port, walk->current(), int32(y), width, false);
				y += height;
				if(y - 2 * height > updateRect.bottom)
					break;
			}
		}
	}
	return GTreeViewerBase::draw(updateRect);
}

void GFolderViewer::drawRow(GTK::IDevice& port, GTreeEntry* entry, int32 y, int32 width, bool noHighlight)
{
	ITreeScheme* scheme = getTreeScheme();
	GTreeInformer* informer = getInformer();
	GTreeSelection* selection = getTreeSelection();
	if(!scheme || !informer || !entry)
		return;
	const int32 height = scheme->getRowHeight();
	const int32 clientWidth = getWidth();
	Rect saved;
	port.getClipRect(saved);
	port.setClipRect(Rect(0, y, width, y + height));
	const bool fullRow = (getFlags() & kFullRowSelection) != 0;
	if(!noHighlight && fullRow && selection && selection->containsObject(entry))
	{
		GTreeInformer::setDrawSelected(true);
		port.setBrush(GTK::Brush(scheme->getSelectionColor()));
		port.fillRect(Rect(0, y, clientWidth, y + height));
	}
	else
		GTreeInformer::setDrawSelected(false);
	const int32 row = y / std::max(1, height);
	const bool focused = entry == getFocusEntry() && isFocusView();
	UColumnList* columns = getColumnList();
	if(columns && columns->countVisibleColumns() >= 2)
	{
		const int32 main = informer->getMainColumn();
		const bool editing = getEditControl() && getEditState() == kEditOpen;
		const int32 editRow = editing ? getRowOfEntry(getEditEntry()) : -1;
		int64 x = 0;
		for(const IPtr<UColumn>& column : *columns)
		{
			if(!column->isVisible())
				continue;
			const int32 number = column->getNumber();
			const Rect cell(int32(x), y, int32(std::min<int64>(x + column->getWidth(), INT32_MAX)) - 1, y + height);
			x += column->getWidth();
			if(!(editing && number == getEditColumn() && editRow == row))
			{
				port.setClipRect(cell);
				if(number == main)
				{
					const int32 icon = getIconWidth(entry);
					bool drawn = false;
					if(entry->getData())
					{
						Rect inner = cell;
						if(icon > 0)
							inner.left += scheme->getLeftMargin() + icon + scheme->getTextPadding() + 1;
						drawn = informer->drawCell(entry, port, inner, number, row);
						if(drawn && icon > 0)
							drawIcon(port, Point(cell.left + scheme->getLeftMargin(), y), entry);
					}
					if(!drawn)
					{
						Rect inner = cell;
						inner.left += scheme->getLeftMargin();
						drawEntry(port, inner, entry, noHighlight || !fullRow, false, false);
					}
				}
				else
					informer->drawCell(entry, port, cell, number, row);
				if(focused && number == getEditColumn())
				{
					port.setPen(GTK::Pen(scheme->getFocusColor(), 1, false));
					port.frameRect(cell);
				}
			}
			if(x > width)
				break;
		}
	}
	else
	{
		port.setClipRect(Rect(0, y, clientWidth, y + height));
		Rect rect(scheme->getLeftMargin(), y, width, y + height);
		const int32 used = drawEntry(port, rect, entry, noHighlight, false, false);
		if(focused)
		{
			port.setPen(GTK::Pen(scheme->getFocusColor(), 1, false));
			port.frameRect(Rect(0, y, clientWidth, y + height));
		}
		rect.left += used + scheme->getCellSpacing();
		informer->drawCell(entry, port, rect, -1, row);
	}
	GTreeInformer::setDrawSelected(false);
	port.setClipRect(saved);
}

} // namespace Quillmark
