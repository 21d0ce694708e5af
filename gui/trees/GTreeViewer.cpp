/*
 * Runs a tree viewer: which entry is focused, opened and selected, where each row lies, and how
 * the view follows changes in the tree. A row number is a position in the walk made by
 * newRowIterator, and the scheme's metrics turn it into coordinates. The opened entry is held here
 * and also flagged in the tree, so moving it means clearing the old flag before setting the new
 * one. Tree, entry and selection changes come back through update(). Many methods hold the viewer
 * and the entry in an IPtr, because the calls they make can drop the last other reference.
 */
#include "gui/trees/GTreeViewer.h"

#include "base/UpdateHandler.h"
#include "components/TranslatedString.h"
#include "gui/app/UController.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeCommand.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GViewerModel.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/undo/GAction.h"
#include "gui/undo/UndoInterfaces.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Quillmark {

namespace GTreeViewerDetail {

// The option bits a tree viewer takes from its creation flags as they are.
constexpr int32 kPlainOptions = 0x6FB;
// Shares no bit with kPlainOptions; creation bits in neither mask, such as 0x4, are not passed on.
constexpr int32 kLaterOptions = 0x0FFF7100;
// The folder and the leaves of one reload: the opened entry moves to the reloaded folder when
// the reload ends. Process-wide and held while set.
GTreeEntry* gPendingReload = nullptr;

// The new entry is referenced before the old one is released, so passing the same entry again
// cannot free it. The global is cleared before the release, so code run by that release does not
// find the old pointer.
void setPendingReload(GTreeEntry* entry)
{
	if(entry)
		entry->addRef();
	if(GTreeEntry* old = gPendingReload)
	{
		gPendingReload = nullptr;
		old->release();
	}
	gPendingReload = entry;
}

// The opened entry releases its tree flag when the viewer moves it elsewhere.
void clearOpened(GTree* tree, GTreeEntry* entry)
{
	if(tree && entry)
		tree->setOpened(entry, false);
}

} // namespace GTreeViewerDetail

using namespace GTreeViewerDetail;

GTreeViewer::GTreeViewer(const Rect& frame, GTreeInformer* informer, int32 creationFlags)
: GTreeViewerBase(frame, informer, 0)
{
	// The XOR flips kShowLeaves: creation flags of 0 give a viewer that shows leaves.
	int32 bits = (creationFlags & kPlainOptions) ^ kShowLeaves;
	bits |= creationFlags & kLaterOptions;
	if(!(creationFlags & kNoTreeLines) && !(bits & kNoIcons))
		bits |= kNoTreeLines;
	// The options must be in place before the tree is expanded, since kAlwaysExpanded decides how
	// far.
	setOptions(bits);
	setTypeAhead((creationFlags & kTypeAhead) != 0);
	if(GTree* tree = getTree())
	{
		if(hasOption(kAlwaysExpanded))
			tree->expandAll(true);
		else if(tree->getRoot())
			tree->setExpanded(tree->getRoot(), true);
	}
}

GTreeViewer::~GTreeViewer()
{
	openedEntry.reset();
}

CmObject* GTreeViewer::clone() const
{
	// Every reference the copy uses is its own: sharing the original's would free them twice.
	auto* copy = new GTreeViewer(getFrameRect(), getInformer(), 0);
	// The copy was created with flags of 0, which the constructor turns into options of its own.
	// The real options are therefore handed over as they stand, without a second flip of
	// kShowLeaves.
	copy->setName(getName().text16());
	copy->setOptions(getOptions());
	copy->setTypeAhead(hasOption(kTypeAhead));
	copy->setColumnList(getColumnList());
	// Only the reference is copied; the tree's opened flag is not touched.
	copy->openedEntry = openedEntry;
	return copy;
}

int32 GTreeViewer::rowWalkFlags() const
{
	// These flags define what counts as a row. Anything that counts or finds rows must walk with
	// the same ones, or row numbers no longer match.
	return GTreeIterator::kVisibleOnly | GTreeIterator::kExpandedOnly | GTreeIterator::kDescend |
	       (hasOption(kShowLeaves) ? GTreeIterator::kAll : GTreeIterator::kFoldersOnly);
}

// ---- the opened entry ----

void GTreeViewer::closeOpenedEntry()
{
	// Clears only the flag in the tree. openedEntry keeps its reference, so openEntry can still
	// collapse the old path afterwards.
	clearOpened(getTree(), openedEntry.get());
}

void GTreeViewer::setOpenedEntry(GTreeEntry* entry)
{
	// Does not clear the flag of the entry it replaces; a caller that wants that calls
	// closeOpenedEntry first. Null drops the reference and flags nothing.
	openedEntry = entry;
	if(GTree* tree = getTree(); tree && entry)
		tree->setOpened(entry, true);
}

void GTreeViewer::collapseAncestors(GTreeEntry* entry)
{
	GTree* tree = getTree();
	if(!tree || !entry)
		return;
	// Stops short of the root, which has no parent. For root > A > B > entry it collapses B, then
	// A, and leaves the root and the entry alone.
	for(GTreeEntry* parent = entry->getParentEntry(); parent && parent->getParentEntry(); parent = parent->getParentEntry())
		tree->setExpanded(parent, false);
}

void GTreeViewer::expandAncestors(GTreeEntry* entry)
{
	GTree* tree = getTree();
	if(!tree || !entry)
		return;
	// Expanding can change the tree, so the whole path is collected and held first. It is then
	// expanded from the outside in: for root > A > B > entry the order is root, A, B.
	std::vector<IPtr<GTreeEntry>> path;
	for(GTreeEntry* parent = entry->getParentEntry(); parent; parent = parent->getParentEntry())
		path.emplace_back(parent);
	for(auto each = path.rbegin(); each != path.rend(); ++each)
		tree->setExpanded(*each, true);
}

void GTreeViewer::updateAndScrollTo(GTreeEntry* entry)
{
	if(!isInLiveWindow())
		return;
	// The size is brought up to date before scrolling, so that rows which have just appeared are
	// within the range that can be scrolled to.
	updateSize(true, true);
	scrollToRow(getRowOfEntry(entry));
	invalid();
}

bool GTreeViewer::labelRect(GTreeEntry* entry, RowInfo& info, Rect& rect)
{
	// Reset so that no row from an earlier use remains; the row is found from the entry alone.
	// This happens even when the entry is null and the result is false.
	info = RowInfo();
	info.entry = entry;
	return entry && getRowRect(info, rect);
}

void GTreeViewer::selectEntry(GTreeEntry* entry, bool collapseOldPath, bool scroll, bool select)
{
	// An entry that already has the focus is left as it is, even if it is not selected.
	if(entry == getFocusEntry())
		return;
	IPtr<GTreeViewer> keep(this);
	if(!entry)
	{
		if(openedEntry && openedEntry.get() == getFocusEntry())
			openedEntry.reset();
		setFocusEntry(nullptr);
		return;
	}
	IPtr<GTreeEntry> held(entry);
	GTree* tree = getTree();
	// The old path is closed and collapsed before the new one is expanded. The other way round,
	// ancestors shared by both would end up collapsed.
	closeOpenedEntry();
	if(collapseOldPath && getFocusEntry() && !hasOption(kAlwaysExpanded))
		collapseAncestors(getFocusEntry());
	setFocusEntry(entry);
	// A folder becomes the opened entry itself; for a leaf it is the parent. A leaf without a
	// parent leaves none.
	if(entry->hasFlag(GTreeEntry::kFolder))
		setOpenedEntry(entry);
	else
		openedEntry.reset();
	if(!openedEntry)
		if(GTreeEntry* parent = entry->getParentEntry())
			setOpenedEntry(parent);
	expandAncestors(entry);
	if(GSelection* selection = getSelection())
	{
		// With select false the focus moves but the selected entries stay, so a repaint is all
		// that is needed.
		SuspendedSelection suspended(selection);
		if(select)
		{
			selection->removeAll();
			selection->add(entry);
		}
		else
			invalid();
		deferUpdate(kChanged);
	}
	if(scroll && tree)
		updateAndScrollTo(entry);
}

void GTreeViewer::openEntry(GTreeEntry* entry, bool keepOpenPath)
{
	// Opening the entry that is already open does nothing, unless keepOpenPath asks for it to be
	// shown again.
	if(!entry || (entry == openedEntry.get() && !keepOpenPath))
		return;
	IPtr<GTreeViewer> keep(this);
	IPtr<GTreeEntry> held(entry);
	if(openedEntry && !keepOpenPath)
	{
		closeOpenedEntry();
		// Works because closeOpenedEntry keeps the reference. It runs before expandAncestors so
		// that a shared part of the path ends up expanded.
		collapseAncestors(openedEntry.get());
	}
	// Unlike selectEntry, this opens the entry itself even if it is a leaf.
	setOpenedEntry(entry);
	expandAncestors(entry);
	setFocusEntry(entry);
	if(GSelection* selection = getSelection())
	{
		SuspendedSelection suspended(selection);
		selection->removeAll();
		selection->add(entry);
		deferUpdate(kChanged);
	}
	updateAndScrollTo(entry);
}

void GTreeViewer::newFolder(GTreeEntry* parent)
{
	GTree* tree = getTree();
	if(!parent || !tree)
		return;
	IPtr<GTreeViewer> keep(this);
	static const TranslatedString folderName(u"New Folder", "GTreeViewer");
	static const TranslatedString title(u"Create Folder", "GTreeViewer");
	// Held here as well as by the action, since the inserted entry is asked from it after the
	// action has run.
	IPtr<GTreeInsertCommand> command = owned(new GTreeInsertCommand(tree, parent, nullptr, folderName, false));
	IPtr<GAction> action = owned(new GAction);
	action->addTarget(command, true);
	// Without an undo manager nothing is performed, and the method ends when no inserted entry is
	// found.
	if(UndoRedo::IUndoManager* manager = undoManager())
		manager->performAction(action, title);
	IPtr<GTreeEntry> made(command->getInserted());
	if(!made)
		return;
	// Deferred tree changes are delivered now, so that the viewer knows the new row before its
	// rectangle is asked for.
	UpdateHandler::instance()->triggerDeferredUpdates(nullptr);
	RowInfo info;
	Rect rect;
	if(!labelRect(made, info, rect))
		return;
	selectRow(info, true, true);
	startRename(made, rect);
}

void GTreeViewer::expandAll(bool expand)
{
	if(GTree* tree = getTree())
	{
		// The tree is held because its notification can make the viewer let go of it.
		IPtr<GTree> held(tree);
		tree->expandAll(expand);
		tree->changed(kChanged);
	}
}

// ---- selection ----

void GTreeViewer::selectRowEntry(const RowInfo& info, const Rect& rect, bool exclusive)
{
	GTreeSelection* selection = getTreeSelection();
	GTreeEntry* entry = info.entry;
	if(!selection || !entry)
		return;
	IPtr<GTreeViewer> keep(this);
	IPtr<GTreeEntry> held(entry);
	// Without a focus the click always counts as exclusive. Where the informer does not allow free
	// selection, so does a click under another parent: with A1 in focus, adding B1 from folder B
	// replaces the selection instead.
	GTreeEntry* focus = getFocusEntry();
	GTreeInformer* informer = getInformer();
	// A selection spans two parents only where the informer allows it.
	if(focus && informer && !(informer->getFlags() & GTreeInformer::kFreeSelection) &&
	   entry->getParentEntry() != focus->getParentEntry())
		exclusive = true;
	if(!exclusive && focus)
	{
		selection->add(entry);
		// An empty rectangle means there is nothing to repaint; the entry has been added all the
		// same.
		if(!rect.isEmpty() && isInLiveWindow())
			invalidRect(hasOption(kSelectedRowBackground) ? Rect(0, rect.top, getWidth(), rect.bottom) : rect);
		return;
	}
	if(entry == focus && selection->containsObject(entry))
	{
		// A repeated click on the focused entry reduces a selection of several to this one; a
		// selection of one is left alone.
		if(selection->getEntries().count() >= 2)
		{
			{
				SuspendedSelection suspended(selection);
				selection->removeAll();
			}
			// The braces above end the suspension first, so this add runs outside it.
			selection->add(entry);
			invalid();
		}
		return;
	}
	SuspendedSelection suspended(selection);
	selection->removeAll();
	setFocusEntry(nullptr);
	// Only a folder moves the opened entry. A leaf leaves it where it was, unlike in selectEntry.
	if(entry->hasFlag(GTreeEntry::kFolder))
	{
		closeOpenedEntry();
		UController::instance().setWaitCursor(true);
		setOpenedEntry(entry);
		UController::instance().setWaitCursor(false);
	}
	setFocusEntry(entry);
	selection->add(entry);
	invalid();
}

void GTreeViewer::deselectRowEntry(const RowInfo& info, const Rect& rect)
{
	GSelection* selection = getSelection();
	// The removal is part of the condition: with an empty rectangle the entry is still deselected
	// and only the painting is skipped.
	if(!selection || !info.entry || !selection->remove(info.entry) || rect.isEmpty())
		return;
	invalidRect(hasOption(kSelectedRowBackground) ? Rect(0, rect.top, getWidth(), rect.bottom)
	                                              : Rect(rect.left, rect.top, rect.right + 1, rect.bottom));
	// Paints at once, before the process-wide drawing state is set back below.
	if(UWindow* window = getWindow())
		window->updateWindow();
	GTreeInformer::setDrawSelected(false);
}

void GTreeViewer::selectAll(bool select)
{
	GTreeInformer* informer = getInformer();
	GTreeSelection* selection = getTreeSelection();
	GTree* tree = getTree();
	// With free selection the base class selects across parents. Otherwise the first selected
	// entry determines one folder, and only its contents are selected.
	if(informer && (informer->getFlags() & GTreeInformer::kFreeSelection))
	{
		GTreeViewerBase::selectAll(select);
		return;
	}
	if(!selection || !tree)
		return;
	IPtr<GTreeViewer> keep(this);
	if(!select)
	{
		{
			SuspendedSelection suspended(selection);
			selection->removeAll();
		}
		invalid();
		return;
	}
	if(selection->getEntries().count() == 0)
		return;
	// Held because removeAll drops the selection's reference on it.
	IPtr<GTreeEntry> first(castTo<GTreeEntry>(selection->getEntries().at(0)));
	if(!first)
		return;
	IPtr<GTreeEntry> scope;
	// An entry with data stands for its siblings, so the scope is its parent. One without data but
	// with sub-entries is the scope itself. If neither applies, the selection stays as it was.
	if(first->getData())
		scope = first->getParentEntry();
	else if(first->countSubEntries(false) > 0)
	{
		setFocusEntry(nullptr);
		{
			SuspendedSelection suspended(selection);
			selection->removeAll();
		}
		// The walk below uses kExpandedOnly, so a collapsed scope has to be opened first.
		if(!first->hasFlag(GTreeEntry::kExpanded))
		{
			tree->setExpanded(first, true);
			updateSize(true, true);
		}
		scope = first;
	}
	if(!scope)
		return;
	// Unlike rowWalkFlags this leaves out kDescend, because the selection must not span several
	// parents here.
	const int32 flags = GTreeIterator::kAll | GTreeIterator::kExpandedOnly | GTreeIterator::kVisibleOnly |
	                    (hasOption(kShowLeaves) ? 0 : GTreeIterator::kFoldersOnly);
	{
		SuspendedSelection suspended(selection);
		selection->removeAll();
		for(GTreeIterator walk(tree, scope, flags); !walk.isDone(); walk.next())
		{
			selection->add(walk.current());
			// Gives the focus to the first entry walked if there is none, as after the branch that
			// cleared it.
			if(!getFocusEntry())
				setFocusEntry(walk.current());
		}
	}
	invalid();
}

bool GTreeViewer::selectParent()
{
	GTreeEntry* focus = getFocusEntry();
	if(!focus)
		return false;
	RowInfo info;
	Rect rect;
	// True is returned even if the parent is null or has no row; false only means that there is no
	// focus.
	if(labelRect(focus->getParentEntry(), info, rect))
	{
		scrollToRow(info.row);
		selectRowEntry(info, rect, true);
	}
	return true;
}

bool GTreeViewer::toggleFocusExpanded()
{
	GTree* tree = getTree();
	IPtr<GTreeEntry> focus(getFocusEntry());
	// The root is never toggled here, nor is anything in a tree that is always expanded. False
	// also covers a refusal by the tree.
	if(hasOption(kAlwaysExpanded) || !focus || !tree || focus.get() == tree->getRoot() ||
	   !tree->setExpanded(focus, !focus->hasFlag(GTreeEntry::kExpanded)))
		return false;
	updateSize(true, true);
	invalid();
	return true;
}

void GTreeViewer::navigateHorizontally(bool left)
{
	IPtr<GTreeViewer> keep(this);
	// The edit control is closed before the focus is read, because closing it can change the focus
	// or the tree.
	setEditControl(nullptr);
	GTreeEntry* focus = getFocusEntry();
	GTree* tree = getTree();
	if(!focus || !tree)
		return;
	const bool expanded = focus->hasFlag(GTreeEntry::kExpanded);
	if(!left)
	{
		// An entry that is expanded, or has nothing to show below it, passes the key on as a move.
		// With leaves hidden, a folder that contains only leaves counts as having nothing.
		if(expanded || !tree->hasSubEntries(focus, !hasOption(kShowLeaves)))
			navigate(10);
		else
			toggleFocusExpanded();
	}
	else if(!expanded || hasOption(kAlwaysExpanded))
		selectParent();
	else
		toggleFocusExpanded();
}

void GTreeViewer::expandFocusEntry(bool expand)
{
	IPtr<GTreeViewer> keep(this);
	setEditControl(nullptr);
	GTreeEntry* focus = getFocusEntry();
	GTree* tree = getTree();
	if(!focus || !tree)
		return;
	const bool expanded = focus->hasFlag(GTreeEntry::kExpanded);
	// Returns when the wanted state is already there or cannot be reached, since the toggle below
	// would otherwise do the opposite of what was asked.
	if(expand ? expanded || !tree->hasSubEntries(focus, !hasOption(kShowLeaves))
	          : !expanded || hasOption(kAlwaysExpanded))
		return;
	toggleFocusExpanded();
}

bool GTreeViewer::activateFocusEntry(int32 code)
{
	IPtr<GTreeViewer> keep(this);
	GTreeInformer* informer = getInformer();
	IPtr<GTreeEntry> focus(getFocusEntry());
	// The attempts run in order: the informer's activation, then renaming, then expanding or
	// collapsing. A static informer goes straight to the last.
	if(informer && focus && !(informer->getFlags() & GTreeInformer::kStatic))
	{
		RowInfo info;
		// Starts empty because labelRect can fail, and its result is not checked.
		Rect rect(0, 0, 0, 0);
		labelRect(focus, info, rect);
		Rect cell = rect;
		const int32 main = informer->getMainColumn();
		int32 left = 0, right = 0;
		// Activation gets the full width of the main column, while renaming gets the label's own
		// rectangle.
		if(UColumnList* columns = getColumnList(); columns && columns->getColumnEdgesByID(main, left, right))
		{
			cell.left = left;
			cell.right = right;
		}
		setEditTarget(focus, main);
		// Activation can make the viewer drop its informer, so it is held during the call.
		IPtr<GTreeInformer> keepInformer(informer);
		if(informer->activate(focus, cell, main, this, 4))
			return true;
		if(isRenameEnabled() && startRename(focus, rect))
			return true;
	}
	return toggleFocusExpanded();
}

GTreeEntry* GTreeViewer::getDropEntry()
{
	GTreeInformer* informer = getInformer();
	return informer ? informer->getDropTarget() : nullptr;
}

// ---- rows and geometry ----

GTreeIterator* GTreeViewer::newRowIterator()
{
	GTree* tree = getTree();
	if(!tree)
		return nullptr;
	auto* walk = new GTreeIterator(tree, rowWalkFlags());
	// Skips the hidden root, so row 0 is the entry after it. The caller owns the iterator, and
	// null means there is no tree.
	if(hasOption(kHideRoot))
		walk->next();
	return walk;
}

int32 GTreeViewer::getRowCount()
{
	// Counts by walking every visible entry, so the cost grows with the tree; nothing is cached
	// here.
	std::unique_ptr<GTreeIterator> walk(newRowIterator());
	int32 rows = 0;
	for(; walk && !walk->isDone(); walk->next())
		rows++;
	return rows;
}

int32 GTreeViewer::getRowTop(int32 row)
{
	ITreeScheme* scheme = getTreeScheme();
	// With the default metrics row 2 starts at 2 * 16 + 6 = 38.
	return scheme ? row * scheme->getRowHeight() + scheme->getTopMargin() : 0;
}

int32 GTreeViewer::getRowAt(int32 y)
{
	// With the defaults y = 37 gives 31 / 16 = 1, y = 38 gives 2 and y = -10 gives -1. Without a
	// scheme the answer is -1 too, so callers test for a negative row.
	ITreeScheme* scheme = getTreeScheme();
	// Truncates towards zero: a point just above the top margin is still row 0.
	return scheme ? (y - scheme->getTopMargin()) / scheme->getRowHeight() : -1;
}

int32 GTreeViewer::getNameColumnLeft() const
{
	UColumnList* columns = getColumnList();
	GTreeInformer* informer = getInformer();
	int32 left = 0, right = 0;
	if(columns && informer && columns->getColumnEdgesByID(informer->getMainColumn(), left, right))
		return left;
	return 0;
}

int32 GTreeViewer::getDepthX(int32 depth) const
{
	ITreeScheme* scheme = getTreeScheme();
	return scheme ? scheme->getLeftMargin() + depth * scheme->getIndent() : 0;
}

Rect GTreeViewer::getExpanderBox(int32 x, int32 y) const
{
	ITreeScheme* scheme = getTreeScheme();
	if(!scheme)
		return Rect(0, 0, 0, 0);
	const int32 size = scheme->getExpanderSize();
	// Here x is where the entry's icon and text start, and the box lies to the left of it. With
	// the defaults, x = 46 and y = 38 give left 46 + 4 - 19 = 31 and top 38 + 2 = 40, a box from
	// (31, 40) to (42, 51).
	const int32 left = x + (scheme->getExpanderWidth() - size) / 2 - (scheme->getIndent() - 1);
	const int32 top = y + (scheme->getRowHeight() - size) / 2;
	return Rect(left, top, left + size, top + size);
}

bool GTreeViewer::drawExpanderAt(GTK::IDevice& port, int32 x, int32 y, bool expanded, bool hover)
{
	ITreeScheme* scheme = getTreeScheme();
	if(!scheme)
		return false;
	// Hands over the whole cell, one indent wide and one row high, and not the smaller
	// getExpanderBox.
	scheme->drawExpander(port, Rect(x - scheme->getIndent(), y, x, y + scheme->getRowHeight()), expanded, hover);
	return true;
}

bool GTreeViewer::getEntryRect(const RowInfo& info, Rect& rect)
{
	GTree* tree = getTree();
	ITreeScheme* scheme = getTreeScheme();
	GTreeInformer* informer = getInformer();
	if(!tree || !scheme || !informer || !info.entry || info.row < 0)
		return false;
	const char16* name = tree->getEntryName(info.entry);
	if(!name)
		return false;
	const int32 x = getNameColumnLeft() + getDepthX(info.depth);
	const int32 top = getRowTop(info.row);
	// Covers icon, name and the padding on both sides. At depth 1 with the default metrics, an
	// icon of 20 and a text of 50 run from x = 26 to 26 + 20 + 50 + 6 = 102.
	rect = Rect(x, top, x + getIconWidth(info.entry) + informer->getTextWidth(name) + 2 * scheme->getTextPadding(),
	            top + scheme->getRowHeight());
	return true;
}

void GTreeViewer::invalidateRow(const RowInfo& info)
{
	ITreeScheme* scheme = getTreeScheme();
	if(!scheme || info.row < 0)
		return;
	const Rect client = getClientBounds();
	const int32 top = getRowTop(info.row);
	// Takes the full client width, so the cells of all columns in the row are repainted.
	invalidRect(Rect(client.left, top, client.right, top + scheme->getRowHeight()));
}

int32 GTreeViewer::getRenameRight(const Rect& label, int32 left)
{
	int32 right = label.right + 5;
	if(UColumnList* columns = getColumnList())
	{
		const Rect visible = visibleRect();
		int32 edge = visible.right;
		int32 columnLeft = 0, columnRight = 0;
		// With two or more visible columns the editor ends at the main column's edge, otherwise at
		// the visible edge, but never before the label's end plus 5. For a label ending at 90, a
		// column at 200 and a visible edge at 300 the result is 200. With left at 150 that is only
		// 50 wide, so the minimum of 60 makes it 210.
		if(GTreeInformer* informer = getInformer(); informer && columns->countVisibleColumns() >= 2 &&
		                                            columns->getColumnEdgesByID(informer->getMainColumn(), columnLeft, columnRight))
			edge = std::min(edge, columnRight);
		right = std::max(right, edge);
	}
	return right - left < 60 ? left + 60 : right;
}

// ---- tooltips ----

bool GTreeViewer::hasTooltip() const
{
	UColumnList* columns = getColumnList();
	return columns && columns->getCount() >= 2 && hasOption(kNameTooltips);
}

bool GTreeViewer::getTooltip(const Point& where, String& text)
{
	GTreeInformer* informer = getInformer();
	ITreeScheme* scheme = getTreeScheme();
	GTree* tree = getTree();
	UColumnList* columns = getColumnList();
	// Only the main column has tooltips, and only names that do not fit get one.
	if(!hasTooltip() || !informer || !scheme || !tree || getColumnAt(where.x) != informer->getMainColumn())
		return false;
	RowInfo info;
	info.row = getRowAt(where.y);
	Rect rect;
	if(info.row < 0 || !findRow(info) || !getEntryRect(info, rect))
		return false;
	const char16* name = tree->getEntryName(info.entry);
	UColumn* column = columns->findColumnByID(informer->getMainColumn());
	if(!name || !*name || !column)
		return false;
	// The same width that getEntryRect spans, measured from the column's left edge. Icon 20,
	// margin 6, text 80, depth 2 and padding 6 need 20 + 6 + 80 + 40 + 6 = 152: a column of 150
	// shows the tooltip, one of 152 does not.
	const int64 needed = int64(getIconWidth(info.entry)) + scheme->getLeftMargin() + informer->getTextWidth(name) +
	                     int64(info.depth) * scheme->getIndent() + 2 * scheme->getTextPadding();
	if(column->getWidth() >= needed)
		return false;
	text = String(name);
	return true;
}

// ---- changes ----

void GTreeViewer::update(CmObject* changed, int32 message)
{
	if(!changed)
		return;
	IPtr<GTreeViewer> keep(this);
	GViewerModel* model = peekModel();
	// Both sides are compared as CmObject pointers, so it is the identity of the object that
	// counts.
	if(model && changed == static_cast<CmObject*>(model->peekSelection()))
	{
		if(GTreeInformer* informer = getInformer())
			IPtr<GTreeInformer>(informer)->selectionChanged(this);
		UView::changed(kChanged);
		return;
	}
	GTree* tree = getTree();
	if(tree && changed == static_cast<CmObject*>(tree))
	{
		// An entry no longer found in the tree is let go before the base class reacts. A tree that
		// is being destroyed is not searched.
		if(message != kDestroyed && openedEntry && tree->getEntryIndex(openedEntry, GTreeIterator::kDescend) == -1)
			openedEntry.reset();
		GTreeViewerBase::update(changed, message);
		if(message == kDestroyed)
			return;
		// The focus never stays hidden inside a collapsed branch.
		GTreeEntry* focus = getFocusEntry();
		GTreeEntry* parent = focus ? focus->getParentEntry() : nullptr;
		if(parent && !parent->hasFlag(GTreeEntry::kExpanded))
		{
			// Climbs while the next folder up is collapsed too. For root > A > B > focus with A
			// and B collapsed, A gets the selection; with only B collapsed, B does.
			while(GTreeEntry* above = parent->getParentEntry())
			{
				if(above->hasFlag(GTreeEntry::kExpanded))
					break;
				parent = above;
			}
			RowInfo info;
			info.entry = parent;
			if(findRow(info))
				selectRow(info, true, true);
		}
		return;
	}
	if(auto* entry = castTo<GTreeEntry>(changed); entry && message != kDestroyed)
	{
		updateFromEntry(entry, message);
		return;
	}
	GTreeViewerBase::update(changed, message);
}

void GTreeViewer::updateFromEntry(GTreeEntry* entry, int32 message)
{
	GTree* tree = getTree();
	GTreeSelection* selection = getTreeSelection();
	// Start of a reload: the focus, the selection and the rename editor let go of everything below
	// this entry before its contents are replaced.
	if(entry->hasFlag(GTreeEntry::kReloading))
	{
		setEditControl(nullptr);
		// Remembered only if the opened entry lies in the reloading branch; otherwise an earlier
		// pending entry is cleared.
		setPendingReload(openedEntry && entry->isDescendant(openedEntry, true) ? entry : nullptr);
		if(getFocusEntry() && entry->isDescendant(getFocusEntry(), true))
			setFocusEntry(nullptr);
		if(selection && selection->getEntries().count() > 0 && entry->hasSubEntries())
		{
			std::vector<GTreeEntry*> below;
			for(GTreeIterator walk(tree, entry, GTreeIterator::kAll | GTreeIterator::kDescend); !walk.isDone(); walk.next())
				below.push_back(walk.current());
			for(GTreeEntry* gone : below)
				while(selection->remove(gone))
				{
				}
		}
		return;
	}
	if(gPendingReload)
	{
		// The first entry message without the reloading flag ends the reload. The local pointer
		// takes over the hold, and the global is cleared before focus and selection change, so an
		// update caused by them does not come here again.
		IPtr<GTreeEntry> pending(gPendingReload);
		setPendingReload(nullptr);
		if(selection)
		{
			SuspendedSelection suspended(selection);
			selection->removeAll();
		}
		setFocusEntry(pending);
		openedEntry = pending;
		if(selection)
			selection->add(pending);
	}
	// A hidden root has no row to find, so the change is applied to the size and the view as a
	// whole.
	if(hasOption(kHideRoot) && tree && entry == tree->getRoot())
	{
		updateSize(true, true);
		if(message & GTreeInformer::kEntryChanged)
			invalid();
		return;
	}
	RowInfo info;
	info.entry = entry;
	if(!findRow(info))
		return;
	// A reload can add or remove rows, so the size is recalculated and everything is repainted; a
	// plain change repaints only its own row.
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

} // namespace Quillmark
