#include "gui/trees/GTreeViewer.h"

#include "gui/app/UController.h"
#include "gui/lists/UColumnList.h"
#include "gui/menus/UKeyCode.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

// The order of the tests is the design: each one that takes the click ends the handling.
bool GTreeViewer::onMouseDown(const Point& where)
{
	if(UView::onMouseDown(where))
		return true;
	IPtr<GTreeViewer> keep(this);
	setEditControl(nullptr);
	GTreeInformer* informer = getInformer();
	if(!informer)
		return false;
	IPtr<GTreeInformer> keepInformer(informer);
	informer->makeViewerFirst(this);
	UController& application = UController::instance();
	const uint32 modifiers = application.getModifiers();

	bool dragSeen = false;
	if(hasOption(kMultiSelect) && (modifiers & (UKeyCode::kShift | UKeyCode::kCommand)))
	{
		if((modifiers & uint32(getCopyModifier())) && (hasOption(kAllowCopyDrag) || isMoveEnabled()))
			dragSeen = application.detectDrag();
		const bool plainClick = getColumnList() && !informer->isColumnClickable(getColumnAt(where.x));
		if(!plainClick)
		{
			mouseSelect(where, dragSeen);
			if(!dragSeen)
				return true;
		}
	}

	RowInfo info;
	info.row = getRowAt(where.y);
	Rect label;
	if(info.row < 0 || !findRow(info) || !getRowRect(info, label))
		return clickOnEmptySpace();
	if(clickExpander(where, info))
		return true;

	int32 column = 0;
	if(UColumnList* columns = getColumnList())
	{
		column = getColumnAt(where.x);
		if(column < 0)
			column = hasOption(kClosedLastColumn) ? 0 : columns->visibleIndexToNumber(columns->countVisibleColumns() - 1);
	}
	const int32 nameColumn = informer->getMainColumn();
	UWindow* window = getWindow();
	const int32 clicks = window ? window->getClickCount() : 0;
	const bool clickable = informer->isColumnClickable(column);
	IPtr<GTreeEntry> entry(info.entry);
	Rect labelPart = label;
	labelPart.left += getIconWidth(entry);

	if(clickable)
	{
		GTreeSelection* selection = getTreeSelection();
		const bool selected = selection && selection->containsObject(entry);
		if(entry->hasFlag(GTreeEntry::kMovable) && isMoveEnabled() && (isPointOnEntry(where) || hasOption(kDragFromRow)))
		{
			if(!selected)
				selectRowEntry(info, label, true);
			if(dragSeen || application.detectDrag())
			{
				startDrag();
				return true;
			}
		}
		// Sub-entries of the informer's may be rebuilt by what follows.
		GTreeEntry* parent = entry->getParentEntry();
		const bool mayBeRebuilt = parent && parent->hasFlag(GTreeEntry::kLoaded);
		if(!(selected && !hasOption(kRubberSelect)) && mouseSelect(where, false))
			return true;
		if(hasOption(kConfirmOnDoubleClick) && clicks == 2)
		{
			sendValueToWindow(1);
			return true;
		}
		if(mayBeRebuilt)
		{
			RowInfo again;
			again.row = info.row;
			if(!findRow(again))
				return true;
			info = again;
			entry = again.entry;
		}
		if(selected && labelPart.pointInside(where))
		{
			if((informer->getFlags() & GTreeInformer::kSingleClickSelects) && selection->getEntries().count() > 1)
			{
				selectRowEntry(info, label, true);
				return true;
			}
			if(isRenameEnabled())
			{
				if(hasOption(kDoubleClickNameExpand) && (clicks == 2 || application.isDoubleClick()))
				{
					toggleFocusExpanded();
					return true;
				}
				if(startRename(entry, label))
					return true;
			}
		}
	}

	if(informer->getFlags() & GTreeInformer::kStatic)
	{
		if(entry.get() == getFocusEntry() && column == nameColumn && clicks == 2)
		{
			toggleFocusExpanded();
			return true;
		}
	}
	else
	{
		const bool doubleInName = column == nameColumn && clicks == 2;
		int32 kind = -1;
		if(column != nameColumn)
			kind = 0;
		else if(clicks == 2)
			kind = 1;
		else if(!isRenameEnabled())
			kind = 0;
		if(kind >= 0)
		{
			Rect cell = labelPart;
			int32 left = 0, right = 0;
			if(UColumnList* columns = getColumnList(); columns && columns->getColumnEdgesByID(column, left, right))
			{
				cell.left = left;
				cell.right = right;
			}
			setEditTarget(entry, column);
			if(informer->activate(entry, cell, column, this, kind) || !doubleInName)
				return true;
			if(entry.get() == getFocusEntry())
				toggleFocusExpanded();
			return true;
		}
	}
	if(clickable && hasOption(kMultiSelect))
		selectRowEntry(info, label, true);
	return true;
}

bool GTreeViewer::clickOnEmptySpace()
{
	if(hasOption(kKeepSelection))
		return true;
	setFocusEntry(nullptr);
	selectAll(false);
	return false;
}

bool GTreeViewer::isInExpanderHitBox(const Point& where, const RowInfo& info)
{
	ITreeScheme* scheme = getTreeScheme();
	GTree* tree = getTree();
	if(!scheme || !tree || !info.entry || info.depth < 1 || hasOption(kAlwaysExpanded) ||
	   !tree->hasSubEntries(info.entry, !hasOption(kShowLeaves)))
		return false;
	Rect box = getExpanderBox(getDepthX(info.depth), getRowTop(info.row));
	box.inset(-2);
	const int32 shift = getNameColumnLeft();
	box.left += shift;
	box.right += shift;
	return box.pointInside(where);
}

bool GTreeViewer::clickExpander(const Point& where, const RowInfo& info)
{
	if(!isInExpanderHitBox(where, info))
		return false;
	GTree* tree = getTree();
	GTreeInformer* informer = getInformer();
	IPtr<GTreeEntry> entry(info.entry);
	if(informer && IPtr<GTreeInformer>(informer)->expandClicked(entry))
		return true;
	const bool expanded = entry->hasFlag(GTreeEntry::kExpanded);
	// Collapsing over the focus entry: the collapsed entry takes over focus, opening and
	// selection.
	if(GTreeSelection* selection = getTreeSelection();
	   selection && expanded && getFocusEntry() && entry->isDescendant(getFocusEntry(), true))
	{
		{
			SuspendedSelection suspended(selection);
			selection->removeAll();
		}
		setFocusEntry(entry);
		closeOpenedEntry();
		setOpenedEntry(entry);
		selection->add(entry);
		changed(kChanged);
	}
	const bool waits = !expanded && entry->countSubEntries(false) == 0;
	if(waits)
		UController::instance().setWaitCursor(true);
	tree->setExpanded(entry, !expanded);
	updateSize(true, true);
	invalid();
	if(waits)
		UController::instance().setWaitCursor(false);
	return true;
}

} // namespace Quillmark
