// The tree viewers' mouse selection (clicks, toggles, Shift ranges and ranges dragged with the
// button held), the drag of the selection with its image, and the drop side: the drop target
// search, the hover with its drop position and expand timer, and the drop itself.

#include "gui/trees/GTreeViewerBase.h"

#include "base/Timer.h"
#include "components/TranslatedString.h"
#include "graphics/UBitmap.h"
#include "gui/app/IDataPackage.h"
#include "gui/app/UController.h"
#include "gui/app/UDragPack.h"
#include "gui/controls/ControlTimer.h"
#include "gui/edit/GSelection.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeCommand.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GTreeViewerModifierCallback.h"
#include "gui/trees/GViewerModel.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/trees/NewGTreeViewerDragIconRenderer.h"
#include "gui/undo/GAction.h"
#include "gui/undo/UndoInterfaces.h"
#include "gui/view/URubberBand.h"
#include "gui/window/UWindow.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace Quillmark {

namespace GTreeViewerBaseMouseDetail {

constexpr uint32 kShift = 0x1;
constexpr uint32 kCommandOrControl = 0x4 | 0x8;
constexpr uint32 kExpandDelay = 500;
constexpr uint16 kBandMode = URubberBand::kEdgesCross | URubberBand::kRightEdge | URubberBand::kBottomEdge;

// Entries taken out of the tree keep their parents below them: only the top tells.
bool isInTree(GTree* tree, GTreeEntry* entry)
{
	if(!tree || !entry)
		return false;
	GTreeEntry* top = entry;
	while(GTreeEntry* parent = top->getParentEntry())
		top = parent;
	return top == tree->getRoot();
}

} // namespace GTreeViewerBaseMouseDetail

using namespace GTreeViewerBaseMouseDetail;

// ---- the drop hover ----

class GTreeViewerBase::DropHover : public ITimerCallback
{
public:
	explicit DropHover(GTreeViewerBase& viewer) : viewer(viewer) {}
	~DropHover() override { stopTimer(); }

	// The old timer goes first, so the delay starts anew. onDragMove calls this only when the row
	// changes; resting on one row lets the timer fire.
	void restartTimer()
	{
		stopTimer();
		timer = ControlTimer::create(this, kExpandDelay);
	}
	void stopTimer()
	{
		if(Timer* gone = timer)
		{
			// Cleared before the release, so a call arriving during the release finds no timer and
			// can't release it twice.
			timer = nullptr;
			gone->release();
		}
	}
	// A collapsed folder hovered with the drop going into it opens.
	void onTimer(Timer*) override
	{
		if(!viewer.hasOption(kFullRowWidth) || viewer.dropPosition != kDropInto)
			return;
		GTree* tree = viewer.getTree();
		IPtr<GTreeEntry> entry(viewer.getDropEntry());
		// Left alone are the root, an entry taken out of the tree, a leaf, a folder that is
		// already open and a selected entry, which may be part of the drag itself.
		if(!entry || !tree || entry == tree->getRoot() || !isInTree(tree, entry) || !entry->hasChildren() ||
		   entry->hasFlag(GTreeEntry::kExpanded) || viewer.isDrawnSelected(entry))
			return;
		// Expanding may run code that drops the viewer or the tree, and the viewer is still needed
		// for the repaint.
		IPtr<GTreeViewerBase> keep(&viewer);
		IPtr<GTree> keepTree(tree);
		tree->setExpanded(entry, true);
		viewer.invalid();
	}

	GTreeViewerBase& viewer;
	Timer* timer = nullptr; // one reference
	// -1 stands for no row, so the first move over a row always differs and starts the timer.
	int32 row = -1;
};

// Deleting needs the full class, which is defined only in this source file, hence a deleter of its
// own.
void GTreeViewerBase::DropHoverDeleter::operator()(DropHover* hover) const
{
	delete hover;
}

GTreeViewerBase::DropHover& GTreeViewerBase::dropHoverState()
{
	if(!dropHover)
		dropHover.reset(new DropHover(*this));
	return *dropHover;
}

// Asks without creating the state, so it stays cheap and const when no drag has come by.
int32 GTreeViewerBase::getDragHoverRow() const
{
	return dropHover ? dropHover->row : -1;
}

// ---- mouse selection ----

bool GTreeViewerBase::mouseSelect(const Point& point, bool keepToggled)
{
	// The loop below handles events: the window may close and let the viewer go meanwhile.
	IPtr<GTreeViewerBase> keep(this);
	RowInfo hit;
	hit.row = getRowAt(point.y);
	Rect rect;
	if(hit.row < 0 || !getRowRect(hit, rect))
		return true;
	if(columnList)
		editColumn = getColumnAt(point.x);
	UController& controller = UController::instance();
	const uint32 modifiers = controller.getModifiers();
	const bool multi = hasOption(kMultiSelect);
	// A toggle changes this one entry and returns without following the mouse. With keepToggled,
	// an entry already selected stays so.
	if(multi && (modifiers & kCommandOrControl))
	{
		focusEntry = hit.entry;
		GSelection* selection = getSelection();
		if(selection && selection->contains(hit.entry))
		{
			if(!keepToggled)
				deselectRowEntry(hit, rect);
		}
		else
		{
			selectRowEntry(hit, rect, false);
			if(getFlags() & kSendsEntrySelected)
				sendEntrySelected(hit.entry);
		}
		invalid();
		return true;
	}

	// Held for the whole loop, as handled events might replace the viewer's selection.
	IPtr<GTreeSelection> selection(getTreeSelection());
	if(!selection)
		return true;
	const int32 anchor = hit.row;
	const int32 anchorDepth = hit.depth;
	// Unless the informer allows free selection, a range takes only rows at the depth of the
	// clicked one. A range started on a folder thus skips the children between folders.
	const bool anyDepth = informer && (informer->getFlags() & GTreeInformer::kFreeSelection);
	auto depthFits = [&](int32 depth) { return anyDepth || depth == anchorDepth; };
	// Rows that were selected before a Shift range started stay selected when it shrinks.
	std::vector<bool> marked;
	auto isMarked = [&](int32 row) { return row >= 0 && size_t(row) < marked.size() && marked[size_t(row)]; };
	IPtr<URubberBand> band;
	if(hasOption(kRubberSelect))
		band = owned(new URubberBand(this, Rect(point.x, point.y, point.x, point.y), point, kBandMode));
	// The fixed end of the range. While previous is -1 the loop is in its first pass, where the
	// click itself is applied.
	int32 pivot = anchor;
	int32 previous = -1;
	int32 columnBefore = editColumn;
	Rect visible = visibleRect();
	IPtr<UWindow> window(getWindow());
	bool cancelled = false;

	// Each pass brings the selection in line with the row in hit, then handles one event and reads
	// the mouse again.
	for(;;)
	{
		// The same row needs no change of selection, only a repaint when the mouse moved to
		// another column of the focused entry.
		if(hit.row == previous)
		{
			if(columnList && editColumn != columnBefore && hit.entry == focusEntry.get())
				invalidateRow(hit);
		}
		else if(!multi)
			selectRowEntry(hit, rect, true);
		else if(previous < 0 && !(modifiers & kShift))
		{
			pivot = hit.row;
			selectRowEntry(hit, rect, true);
			if(getFlags() & kSendsEntrySelected)
				sendEntrySelected(hit.entry);
		}
		else if(previous < 0)
		{
			// A Shift click ranges from the first selected entry to the clicked row: first
			// selected 2 and clicked 6 select 2 to 6 and drop what lies outside. If no selected
			// entry has a row, the clicked row is its own pivot.
			std::unique_ptr<CmIterator> firstWalk(selection->newEntryIterator());
			auto* first = firstWalk && !firstWalk->done() ? castTo<GTreeEntry>(firstWalk->next()) : nullptr;
			// The iterator is dropped before the selection is changed below.
			firstWalk.reset();
			const int32 firstRow = getRowOfEntry(first);
			pivot = firstRow >= 0 ? firstRow : hit.row;
			marked.assign(size_t(std::max(0, getRowCount())), false);
			const int32 low = std::min(hit.row, pivot);
			const int32 high = std::max(hit.row, pivot);
			{
				SuspendedSelection suspended(selection);
				std::unique_ptr<GTreeIterator> walk(newRowIterator());
				for(int32 row = 0; walk && !walk->isDone(); walk->next(), row++)
				{
					GTreeEntry* entry = walk->current();
					const bool selected = selection->contains(entry);
					if(row >= low && row <= high && depthFits(walk->getDepth()))
					{
						if(selected)
						{
							if(size_t(row) < marked.size())
								marked[size_t(row)] = true;
						}
						else
							selection->add(entry);
					}
					else if(selected)
						while(selection->remove(entry))
						{
						}
				}
			}
			invalid();
		}
		else
		{
			// Later passes look only at the rows between the last position and the new one, so a
			// long tree isn't selected afresh at every mouse move.
			const int32 from = previous;
			const int32 to = hit.row;
			const int32 low = std::min(from, to);
			const int32 high = std::max(from, to);
			std::unique_ptr<GTreeIterator> walk(newRowIterator());
			for(int32 row = 0; walk && !walk->isDone() && row <= high; walk->next(), row++)
			{
				if(row < low)
					continue;
				GTreeEntry* entry = walk->current();
				const bool selected = selection->contains(entry);
				// Behind are rows the mouse has left on its way back to the pivot. With pivot 5, a
				// move from 8 to 6 removes 7 and 8 and keeps 6.
				const bool behind = (row < pivot && to > from && row < to) || (row > pivot && to <= from && row > to);
				// Ahead are rows newly reached away from the pivot: from 6 to 8 adds 7 and 8.
				// Crossing the pivot does both at once: from 8 to 3 removes 6 to 8 and adds 3 and
				// 4, while row 5 meets neither test and stays.
				const bool ahead = (row < pivot && row < from && to <= from) || (row > pivot && row > from && to > from);
				RowInfo changed;
				changed.row = row;
				changed.entry = entry;
				changed.depth = walk->getDepth();
				if(behind && selected && !isMarked(row))
				{
					// Repeated until remove answers false, so an entry listed more than once goes
					// completely.
					while(selection->remove(entry))
					{
					}
					invalidateRow(changed);
				}
				else if(ahead && !selected && depthFits(changed.depth))
				{
					selection->add(entry);
					invalidateRow(changed);
				}
			}
		}
		// The focus follows only onto a selected entry. A row left out for its depth does not get
		// it.
		if(hit.entry != focusEntry.get() && selection->contains(hit.entry))
		{
			// The old entry is moved into a reference of its own, so it still exists when its row
			// is repainted.
			IPtr<GTreeEntry> old = std::move(focusEntry);
			focusEntry = hit.entry;
			if(old)
				invalidateEntryRow(old);
			invalidateRow(hit);
		}
		previous = hit.row;
		// With this option the click is applied once and the mouse is not followed.
		if(hasOption(kNoDragSelect))
			break;

		// One event, then the mouse as it is now.
		if(!controller.hasPendingEvents())
			controller.waitForEvent(1);
		controller.processEventOrMessages();
		if(!window || getWindow() != window || !window->isWindowLive() || controller.isQuitting())
		{
			// Nothing is left to handle for a viewer out of its window.
			cancelled = true;
			break;
		}
		Point mouse;
		if(getMouseLocation(mouse))
		{
			RowInfo under;
			under.row = getRowAt(mouse.y);
			Rect underRect;
			// Off the rows, the last row hit stays in force and the range keeps its end.
			if(under.row >= 0 && getRowRect(under, underRect))
			{
				hit = under;
				rect = underRect;
			}
			columnBefore = editColumn;
			if(columnList)
				editColumn = getColumnAt(mouse.x);
			// Scrolls when the mouse leaves the visible part. The stored rectangle is read again
			// only after a scroll, since it goes stale then.
			if(!visible.pointInside(mouse) && makePointVisible(mouse, 0))
				visible = visibleRect();
			if(band)
				band->track(mouse);
		}
		if(controller.checkUserCancel())
		{
			cancelled = true;
			break;
		}
		if(getMouseButtons() == 0 || controller.getMouseButtons() == 0)
			break;
	}
	// The band goes before the answer is formed, so it does not outlast the selection.
	band.reset();
	return cancelled || hit.row != anchor;
}

// ---- dragging the selection ----

void GTreeViewerBase::installDefaultDragIconRenderer()
{
	Core::installDefaultProvider<IGTreeViewerDragIconRenderer, NewGTreeViewerDragIconRenderer>();
}

// Packs the selection, draws an image for it and runs the drag to its end. Nothing starts when no
// package can be made or the selection adds nothing to it.
void GTreeViewerBase::startDrag()
{
	// The platform drag runs the event loop, in which the window may close.
	IPtr<GTreeViewerBase> keep(this);
	IPtr<IDataPackage> package = owned(UDragPack::newDataPackage());
	if(!package || !addSelectionToDrag(package))
		return;
	const int16 flags = hasOption(kAllowCopyDrag) ? int16(UDragPack::kCopyAllowed) : int16(0);
	IPtr<UDragPack> drag = owned(new UDragPack(std::move(package), this, flags));
	drag->setModifierCallback(new GTreeViewerModifierCallback(copyModifier, otherModifier));
	IPtr<UBitmap> image;
	// An installed provider decides alone: if it has no renderer, the drag runs without an image.
	// The built-in renderer is used only when no provider is installed.
	if(Core::ITProvider<IGTreeViewerDragIconRenderer>* provider = Core::currentProvider<IGTreeViewerDragIconRenderer>)
	{
		if(IGTreeViewerDragIconRenderer* renderer = provider->get())
			image = owned(renderer->renderDragImage(this));
		// A supplied renderer may leave the process-wide selected state on, which would colour
		// labels drawn later.
		GTreeInformer::setDrawSelected(false);
	}
	else
		image = owned(NewGTreeViewerDragIconRenderer().renderDragImage(this));
	const Point offset(0, 0);
	drag->startDrag(image, &offset);
	// The viewer may have been a target of its own drag, so the mark is cleared once the drag is
	// over.
	if(informer)
		informer->setDropTarget(nullptr);
}

// ---- the drop side ----

void GTreeViewerBase::collectDraggedObjects(UDragPack* drag, std::vector<IPtr<CmObject>>& objects)
{
	GSelection* selection = nullptr;
	if(drag->isSourceView(this))
		selection = getSelection();
	for(int32 i = 0; i < drag->countObjects() && !selection; i++)
		selection = castTo<GSelection>(drag->getObject(i, GSelection::kClassName));
	if(selection)
	{
		std::unique_ptr<CmIterator> walk(selection->newIterator());
		while(walk && !walk->done())
			if(CmObject* object = walk->next())
				objects.emplace_back(object);
		return;
	}
	for(int32 i = drag->countObjects() - 1; i >= 0; i--)
		if(CmObject* object = drag->getObject(i))
			objects.emplace_back(object);
}

// Finds the entry that would take the drop, marks it as the informer's drop target and answers
// whether a drop is possible. onDrop calls it as well when no target has been marked.
bool GTreeViewerBase::checkDrop(const Point& point, UDragPack* drag)
{
	GTree* tree = getTree();
	if(!drag || !informer || !tree || (informer->getFlags() & GTreeInformer::kStatic))
		return false;
	const int32 rows = getRowCount();
	// An empty tree can take a drop only in full-row mode, where the space below the rows stands
	// for the root.
	if(rows == 0 && !hasOption(kFullRowWidth))
		return false;
	IPtr<GTreeViewerBase> keep(this);
	IPtr<GTreeInformer> keepInformer(informer);
	IPtr<GTree> keepTree(tree);
	std::vector<IPtr<CmObject>> objects;
	collectDraggedObjects(drag, objects);
	// The candidate is first asked without an object, which can rule it out at once. After that a
	// single accepted object is enough; the last argument tells the informer that an object would
	// land on itself.
	auto accepts = [&](GTreeEntry* entry) {
		CmObject* candidate = entry->getData() ? entry->getData() : entry;
		if(!keepInformer->acceptsObject(nullptr, candidate, false))
			return false;
		for(const IPtr<CmObject>& object : objects)
			if(keepInformer->acceptsObject(object, candidate, object.get() == candidate))
				return true;
		return false;
	};

	IPtr<GTreeEntry> target;
	bool answer = false;
	const int32 row = getRowAt(point.y);
	if(row >= 0 && row < rows)
	{
		// The rows up to the hit one, held: the informer's answers may change the tree.
		std::vector<IPtr<GTreeEntry>> above;
		std::unique_ptr<GTreeIterator> walk(newRowIterator());
		for(int32 each = 0; walk && !walk->isDone() && each <= row; walk->next(), each++)
			above.emplace_back(walk->current());
		walk.reset();
		// Normally the search climbs from the hit row to row 0 and takes the first entry that
		// accepts. With hit row 4 it tries 4, 3, 2, 1, 0; the option limits it to 4.
		const size_t lowest = hasOption(kDropOnHitEntryOnly) && !above.empty() ? above.size() - 1 : 0;
		for(size_t i = above.size(); i-- > lowest;)
		{
			GTreeEntry* entry = above[i];
			// An entry with neither data nor children is passed over without asking the informer.
			if((entry->getData() || entry->hasChildren()) && accepts(entry))
			{
				target = entry;
				break;
			}
		}
		answer = target != nullptr;
	}
	else
	{
		// Off the rows the root is the only candidate. The answer there depends on the full-row
		// option, whether or not the root accepts.
		if(GTreeEntry* root = tree->getRoot(); root && accepts(root))
			target = root;
		answer = hasOption(kFullRowWidth);
	}

	// Repaints only when the target changes. The old target is cleared before its row is
	// invalidated, so the row is no longer drawn as the target, and the drag feedback is hidden
	// meanwhile.
	if(target.get() != informer->getDropTarget())
	{
		const bool feedback = drag->isSourceView(this) && (drag->getFlags() & UDragPack::kFeedbackShown);
		if(feedback)
			drag->hideFeedback();
		IPtr<GTreeEntry> old(informer->getDropTarget());
		informer->setDropTarget(nullptr);
		if(old)
			invalidateEntryRow(old);
		informer->setDropTarget(target);
		if(target)
			invalidateEntryRow(target);
		if(feedback)
			drag->showFeedback();
	}
	return answer;
}

// Drags that carry no UDragPack are left to the base class.
bool GTreeViewerBase::onDragMove(UI::IDragInfo* data)
{
	UDragPack* drag = dragPackOf(data);
	if(!drag)
		return GViewer::onDragMove(data);
	IPtr<UDragPack> keepDrag(drag);
	return onDragMove(dragPoint(data), drag);
}

bool GTreeViewerBase::onDragMove(const Point& point, UDragPack* drag)
{
	IPtr<GTreeViewerBase> keep(this);
	ITreeScheme* scheme = getTreeScheme();
	if(hasOption(kFullRowWidth) && scheme)
	{
		DropHover& hover = dropHoverState();
		const int32 row = getRowAt(point.y);
		const int32 rowHeight = scheme->getRowHeight();
		const int32 top = scheme->getTopMargin();
		if(row >= 0)
			invalidRect(Rect(0, getRowTop(row), getWidth(), getRowTop(row) + rowHeight));
		// The comparison has to come before the new row is stored in the next statement, or the
		// timer would never restart.
		if(row != hover.row)
			hover.restartTimer();
		hover.row = row;
		const int32 rows = getRowCount();
		RowInfo info;
		info.row = row;
		if(row >= 0 && row < rows && findRow(info))
		{
			// Measured from the top margin, in 64 bits. With rows of 20, row 3 starts at 60: a
			// folder is dropped into from 65 on, and a childless last sibling is dropped after
			// from 71 on. Every other spot means before the row.
			const int64 offset = int64(point.y) - top;
			const int64 rowTop = int64(row) * rowHeight;
			if(info.entry->hasChildren() && offset >= rowTop + rowHeight / 4)
				dropPosition = kDropInto;
			else if(info.entry->isLast() && !info.entry->hasChildren() && offset > rowTop + rowHeight / 2)
				dropPosition = kDropAfter;
			else
				dropPosition = kDropBefore;
		}
		else if(row >= rows)
		{
			dropPosition = kDropAfterLast;
			RowInfo last;
			last.row = rows - 1;
			Rect lastRect;
			// The line after the last row is painted by draw(), so its area has to be invalidated
			// here.
			if(last.row >= 0 && getRowRect(last, lastRect))
				invalidRect(Rect(scheme->getLeftMargin() + scheme->getIndent(), top, lastRect.right, lastRect.bottom));
		}
		else
			dropPosition = kNoDrop;
	}
	// The position is settled first and the target second, because the drawing combines both.
	return checkDrop(point, drag);
}

bool GTreeViewerBase::onDragLeave(UI::IDragInfo* data)
{
	IPtr<GTreeViewerBase> keep(this);
	const bool result = GViewer::onDragLeave(data);
	if(informer && informer->getDropTarget())
	{
		UDragPack* drag = dragPackOf(data);
		if(drag)
			drag->hideFeedback();
		// Invalidated while the target is still known; two statements later it is gone.
		invalidateEntryRow(informer->getDropTarget());
		if(drag)
			drag->showFeedback();
		informer->setDropTarget(nullptr);
	}
	if(dropHover)
	{
		// A timer still running would open a folder after the drag has left.
		dropHover->stopTimer();
		dropHover->row = -1;
	}
	dropPosition = kNoDrop;
	invalid();
	return result;
}

uint8 GTreeViewerBase::onDrop(UI::IDragInfo* data)
{
	UDragPack* drag = dragPackOf(data);
	if(!drag)
		return 0;
	IPtr<UDragPack> keepDrag(drag);
	return uint8(onDrop(dragPoint(data), drag));
}

int32 GTreeViewerBase::onDrop(const Point& point, UDragPack* drag)
{
	GTree* tree = getTree();
	if(!drag || !informer || !tree)
		return 0;
	// The informer's answers may reload entries or close the window.
	IPtr<GTreeViewerBase> keep(this);
	IPtr<GTreeInformer> keepInformer(informer);
	IPtr<GTree> keepTree(tree);
	IPtr<UDragPack> keepDrag(drag);
	// Held on its own, as the informer's mark is cleared below before the target is used.
	IPtr<GTreeEntry> target(getDropEntry());
	if(!target)
	{
		// No move has marked a target yet, so the search is made now, at the drop point.
		checkDrop(point, drag);
		target = getDropEntry();
	}
	if(GTreeEntry* shown = informer->getDropTarget())
	{
		drag->hideFeedback();
		invalidateEntryRow(shown);
		drag->showFeedback();
	}
	informer->setDropTarget(nullptr);
	// A target that left the tree while the drag hovered over it takes nothing.
	if(!target || !isInTree(tree, target))
		return 0;

	// Only full-row mode fills in parent and index. Otherwise they stay null and -1, and the
	// target itself takes the drop.
	GTreeEntry* dropParent = nullptr;
	int32 index = -1;
	if(hasOption(kFullRowWidth))
	{
		const int32 row = getRowAt(point.y);
		if(row >= getRowCount())
		{
			dropParent = tree->getRoot();
			// Below the last row the drop is appended to the root: four sub-entries give index 4.
			index = dropParent ? dropParent->countSubEntries(false) : -1;
		}
		else
		{
			RowInfo info;
			info.row = row;
			// A drop into a folder names the folder itself, at index 0. Before or after a row
			// names the parent of that row.
			if(row >= 0 && findRow(info))
				dropParent = info.entry->hasChildren() && dropPosition == kDropInto ? info.entry : info.entry->getParentEntry();
			if(dropPosition == kDropInto)
				index = 0;
			else if(GTreeEntry* parent = target->getParentEntry())
				index = parent->getSubEntryIndex(target) + (dropPosition == kDropAfter ? 1 : 0);
		}
	}
	if(drag->isSourceView(this))
		return dropOwnEntries(target, dropParent, index, (drag->getFlags() & UDragPack::kCopy) != 0);
	return dropObjects(drag, target, dropParent, index);
}

int32 GTreeViewerBase::dropOwnEntries(GTreeEntry* target, GTreeEntry* dropParent, int32 index, bool copy)
{
	GTree* tree = getTree();
	GTreeSelection* selection = getTreeSelection();
	if(!selection)
		return 0;
	std::vector<IPtr<GTreeEntry>> taken;
	{
		// Copied out of the selection first, so nothing that follows works on a list that may
		// change under it.
		std::vector<IPtr<GTreeEntry>> selected;
		std::unique_ptr<CmIterator> walk(selection->newEntryIterator());
		while(walk && !walk->done())
			if(auto* entry = castTo<GTreeEntry>(walk->next()))
				selected.emplace_back(entry);
		int32 kind = -1;
		for(const IPtr<GTreeEntry>& entry : selected)
		{
			// An entry without a parent, such as the root, refuses the whole drop.
			GTreeEntry* parent = entry->getParentEntry();
			if(!parent)
				return 0;
			const int32 loaded = parent->hasFlag(GTreeEntry::kLoaded) ? 1 : 0;
			// Entries under loaded and other parents are not mixed, because the two kinds are
			// moved in different ways below. -1 means no entry has been looked at yet.
			if(kind >= 0 && loaded != kind)
				return 0;
			kind = loaded;
			bool take = false;
			// In full-row mode an entry may also be moved to the parent it already has, which is
			// how siblings change their order. Entries that don't pass are left out and the rest
			// still go.
			if(copy)
				// A copy of an entry into its own subtree would hold itself.
				take = tree->canMoveInto(entry, target) && !entry->isDescendant(target, true);
			else
				take = tree->canMoveEntry(entry, target, !hasOption(kAllowDropOnParent)) ||
				       (hasOption(kFullRowWidth) && parent == target);
			if(take)
				taken.push_back(entry);
		}
	}
	if(taken.empty())
		return 0;
	CmLinkedList list;
	for(const IPtr<GTreeEntry>& entry : taken)
		list.add(entry.get());
	if(copy && informer->copyEntries(list, target))
		return 2;
	// The informer is asked before the tree acts. Only full-row mode gives it a parent and an
	// index; -1 names no position.
	if(hasOption(kFullRowWidth) && dropParent)
	{
		if(informer->moveEntries(list, dropParent, index))
			return 1;
	}
	else if(informer->moveEntries(list, target, -1))
		return 1;
	// The first entry can speak for all, since the loop above refused mixed kinds. Loaded entries
	// are moved directly in the tree; the others go through an action and the undo manager.
	GTreeEntry* firstParent = taken.front()->getParentEntry();
	if(firstParent && firstParent->hasFlag(GTreeEntry::kLoaded))
	{
		if(tree->moveEntries(list, target))
			tree->deferUpdate(kChanged);
		return 1;
	}
	// One action carries a command for each entry, so the whole move is a single step for undo.
	IPtr<GAction> action = owned(new GAction("Edit", "Move"));
	for(const IPtr<GTreeEntry>& entry : taken)
		action->addTarget(new GTreeMoveCommand(tree, entry, target, false), false);
	static const TranslatedString title(u"Move", "GTreeViewer");
	if(UndoRedo::IUndoManager* manager = undoManager())
		manager->performAction(action, title);
	return 1;
}

// Keeps the objects the target can take and offers them to the informer. A nonzero answer from it
// is final; with 0 the objects are prepared and inserted here as one action.
int32 GTreeViewerBase::dropObjects(UDragPack* drag, GTreeEntry* target, GTreeEntry* dropParent, int32 index)
{
	GTree* tree = getTree();
	std::vector<IPtr<CmObject>> objects;
	collectDraggedObjects(drag, objects);
	CmLinkedList insertable;
	for(const IPtr<CmObject>& object : objects)
		if(tree->canInsertInto(target, object))
			insertable.add(object.get());
	// Nothing the target takes: nothing is dropped.
	if(insertable.isEmpty())
		return 0;
	const int32 handled = hasOption(kFullRowWidth) && dropParent
	                          ? informer->dropObjects(insertable, dropParent, drag, index)
	                          : informer->dropObjects(insertable, target, drag, -1);
	if(handled != 0)
		return handled;
	CmLinkedList prepared;
	const bool ready = informer->prepareObjects(insertable, prepared);
	// Whatever was prepared is inserted, but the answer follows the informer's verdict, not the
	// number of objects.
	if(!prepared.isEmpty())
	{
		IPtr<GAction> action = owned(new GAction("Edit", "Insert"));
		insertPrepared(target, prepared, action);
	}
	return ready ? 2 : 0;
}

} // namespace Quillmark
