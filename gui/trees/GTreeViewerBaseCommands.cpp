// The tree viewers' part in the command dispatch (the "Edit" commands and "Toggle Selection")
// and the inline rename over an entry's label.

#include "gui/trees/GTreeViewerBase.h"

#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/UpdateHandler.h"
#include "base/values/Value.h"
#include "components/TranslatedString.h"
#include "gui/app/Clipboard.h"
#include "gui/app/IDataPackage.h"
#include "gui/app/UController.h"
#include "gui/controls/UTextEdit.h"
#include "gui/edit/GEditController.h"
#include "gui/lists/UColumnList.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeCommand.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/GViewerModel.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/undo/GAction.h"
#include "gui/undo/UndoInterfaces.h"

#include <algorithm>
#include <vector>

namespace Quillmark {

namespace {

// The counter starts at -1000 and counts down. When it stands at -10000 the next call resets it
// first, so the lowest tag handed out is -9999.
constexpr int32 kFirstEditTag = -1000;
constexpr int32 kLastEditTag = -10000;
int32 gEditTag = kFirstEditTag;

// The label rect of a rename lives as long as the editor that may still commit through it.
Rect gRenameRect;

bool is(const String& text, const char8* expected)
{
	return text.compare(String(expected)) == 0;
}

// Tolerates a missing selection or entry, so callers can pass what they have without testing it
// first.
bool isEntryOf(GSelection* selection, GTreeEntry* entry)
{
	return selection && entry && selection->contains(entry);
}

constexpr uint32 kRightButton = 0x4;

// The objects of the clipboard's data from the last to the first, held.
std::vector<IPtr<CmObject>> clipboardObjects()
{
	std::vector<IPtr<CmObject>> objects;
	IDataSource* data = Clipboard::getDataSource();
	// The index is unsigned, so the test comes before the decrement: three objects are visited as
	// 2, 1, 0, and a count of 0 (or no data source) ends the loop at once. Objects that are no
	// CmObject are left out.
	for(uint32 index = data ? data->getObjectCount() : 0; index-- > 0;)
		if(CmObject* object = CmObject::fromUnknown(data->getObject(index)))
			objects.emplace_back(object);
	return objects;
}

} // namespace

// An entry with a data object takes its name from the informer alone; without an informer the
// result is null, not the entry's own name. Callers must test for null.
const char16* GTreeViewerBase::displayName(GTreeEntry* entry) const
{
	if(CmObject* data = entry->getData())
		return informer ? informer->getName(data) : nullptr;
	return entry->getName();
}

int32 GTreeViewerBase::takeEditTag()
{
	if(gEditTag <= kLastEditTag)
		gEditTag = kFirstEditTag;
	return gEditTag--;
}

// The edit controller's own undo manager comes first; the default one serves when there is no
// controller or it has none.
UndoRedo::IUndoManager* GTreeViewerBase::undoManager() const
{
	if(GEditController* editor = getEditController())
		if(UndoRedo::IUndoManager* own = editor->getUndoManager())
			return own;
	return getDefaultUndoManager();
}

// Fails when there is no focus entry, when it is not shown, or when its row gives no rect.
bool GTreeViewerBase::getFocusLabelRect(Rect& rect)
{
	RowInfo info;
	info.entry = focusEntry.get();
	if(!info.entry || !findRow(info) || !getRowRect(info, rect))
		return false;
	return true;
}

int32 GTreeViewerBase::notify(FMessage* message)
{
	if(!message)
		return 0;
	// The handlers below run informer, selection and undo code, so the viewer holds itself until
	// the message is done.
	IPtr<GTreeViewerBase> keep(this);
	const bool perform = message->nameEquals("Interpret");
	if(perform || message->nameEquals("CanInterpret"))
	{
		auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
		if(!action)
			return GViewer::notify(message);
		const bool checkOnly = !perform;
		if(is(action->getCategory(), "Navigate") && is(action->getName(), "Toggle Selection"))
		{
			if(!hasOption(kMultiSelect))
				return 0;
			RowInfo info;
			info.entry = focusEntry.get();
			Rect rect;
			// A check answers 2 as soon as multi-selection is on, even without a focus entry. The
			// toggle itself needs the entry's row and rect, and passes exclusive as false so the
			// other selected entries stay.
			if(!checkOnly && info.entry && findRow(info) && getRowRect(info, rect))
			{
				if(isEntryOf(getSelection(), info.entry))
					deselectRowEntry(info, rect);
				else
					selectRowEntry(info, rect, false);
			}
			return 2;
		}
		if(is(action->getCategory(), "Edit"))
			return interpretEdit(action, checkOnly, message);
		return GViewer::notify(message);
	}
	if(message->nameEquals("ResetEditControl"))
	{
		auto* control = castTo<UControl>(editControl.get());
		Binding::Value* value = control ? control->getValue() : nullptr;
		int64 tag = 0;
		// The tag ties the message to one editor: a late message from an editor that was already
		// replaced carries another tag and must not close the current one.
		if(value && message->getInt("Tag", tag) == ResultOk && tag == value->getTag())
		{
			// The cancel mark has to be on the value before the edit is ended, because
			// setEditControl(nullptr) is given nothing else that tells a cancel from a commit.
			int64 canceled = 0;
			if(message->getInt("Canceled", canceled) == ResultOk && canceled > 0)
				value->setEnabled(false);
			setEditControl(nullptr);
			// While a mouse button is still down the row of the last edit is kept, so the click in
			// progress can still ask for it.
			if(UController::instance().getMouseButtons() == 0)
				lastEditRow = -1;
		}
		return 1;
	}
	if(message->nameEquals("ContextMenu"))
		if(Point* where = getCmPointAttribute(message, "Where"))
			if(UController::instance().getMouseDownButtons() & kRightButton)
			{
				// Copied out of the message before takeFocus and the selection run other code.
				const Point point = *where;
				takeFocus();
				GTreeEntry* entry = nullptr;
				int32 row = -1;
				GSelection* selection = getSelection();
				// A click on an entry that is already selected leaves the selection as it is, so a
				// menu for several entries keeps them all.
				if(hitEntry(point, entry, row) && selection && !selection->contains(entry))
				{
					// The menu is built for the clicked entry by whoever handles the message next.
					mouseSelect(point, false);
					return 0;
				}
			}
	return GViewer::notify(message);
}

// Answers 0 or -1 when the command is not available. The informer's flag bits work in two
// directions: 0x1, 0x8 and 0x10 forbid Rename, Delete and Open, while 0x20 and 0x40 allow Copy and
// Paste. With flags 0, as without an informer, the first three stay possible and the last two do
// not.
int32 GTreeViewerBase::interpretEdit(GAction* action, bool checkOnly, FMessage* message)
{
	const String& name = action->getName();
	const int32 flags = informer ? informer->getFlags() : 0;
	GSelection* selection = getModel() ? getModel()->peekSelection() : nullptr;
	if(is(name, "Delete"))
	{
		if(flags & 0x8)
			return -1;
		return deleteSelection(action, checkOnly);
	}
	if(is(name, "Select All") || is(name, "Invert Selection"))
	{
		if(!hasOption(kMultiSelect))
			return 0;
		if(checkOnly)
			return 1;
		if(is(name, "Select All"))
			selectAll(true);
		else
			invertSelection();
		return 2;
	}
	if(is(name, "Select None"))
	{
		if(hasOption(kKeepSelection))
			return 0;
		if(checkOnly)
			return selection && !selection->isEmpty() ? 1 : 0;
		selectAll(false);
		return 1;
	}
	if(is(name, "Copy"))
	{
		if(!selection || !(flags & 0x20))
			return -1;
		if(selection->isEmpty())
			return 0;
		std::vector<CmObject*> objects;
		std::unique_ptr<CmIterator> walk(selection->newIterator());
		while(walk && !walk->done())
			if(CmObject* object = walk->next())
				objects.push_back(object);
		if(checkOnly)
			return objects.empty() ? 0 : 1;
		// The clipboard is replaced only when there is at least one object to put there.
		if(!objects.empty())
		{
			IDataPackage* package = Clipboard::newDataPackage();
			for(CmObject* object : objects)
				package->addObject(object);
			Clipboard::putDataPackage(package);
		}
		return 1;
	}
	if(is(name, "Paste"))
	{
		const std::vector<IPtr<CmObject>> pasted = clipboardObjects();
		// An empty clipboard answers 0 before the flags are looked at; -1 is kept for a viewer
		// that cannot take a paste at all.
		if(pasted.empty())
			return 0;
		if(!selection || !(flags & 0x40) || !focusEntry)
			return -1;
		// One acceptable object is enough to offer the command; performing it then leaves out
		// those the focus entry does not take.
		if(checkOnly)
		{
			GTree* tree = getTree();
			for(const IPtr<CmObject>& object : pasted)
				if(tree && tree->canInsertInto(focusEntry.get(), object))
					return 1;
			return 0;
		}
		paste(action, pasted);
		return 1;
	}
	if(is(name, "Open"))
	{
		if(!focusEntry || (flags & 0x10))
			return 0;
		if(!checkOnly)
			openFocusEntry();
		return 1;
	}
	if(is(name, "Rename"))
	{
		const bool possible = focusEntry && !(flags & 0x1);
		if(checkOnly)
			return possible ? 1 : 0;
		if(!possible)
			return GViewer::notify(message);
		Rect rect;
		if(!getFocusLabelRect(rect))
			return 0;
		IPtr<GTreeEntry> entry(focusEntry);
		return startRename(entry, rect) ? 1 : 0;
	}
	if(checkOnly)
		return 0;
	return GViewer::notify(message);
}

void GTreeViewerBase::paste(GAction* action, const std::vector<IPtr<CmObject>>& pasted)
{
	GTree* tree = getTree();
	// Held, and used instead of focusEntry from here on, since the informer's prepareObjects may
	// move the focus.
	IPtr<GTreeEntry> target(focusEntry);
	CmLinkedList candidates;
	for(const IPtr<CmObject>& object : pasted)
		if(tree && tree->canInsertInto(target, object))
			candidates.add(object.get());
	if(candidates.isEmpty() || !informer)
		return;
	CmLinkedList prepared;
	informer->prepareObjects(candidates, prepared);
	insertPrepared(target, prepared, action);
}

void GTreeViewerBase::insertPrepared(GTreeEntry* target, CmLinkedList& prepared, GAction* action)
{
	GTree* tree = getTree();
	if(prepared.isEmpty() || !tree)
		return;
	// A loaded target is changed directly, without an undo action, and the tree's change is
	// announced only if the insertion succeeded.
	if(target->hasFlag(GTreeEntry::kLoaded))
	{
		if(tree->insertObjects(target, prepared))
			tree->deferUpdate(kChanged);
		return;
	}
	// One command per object is collected in the same action, so the undo manager performs them
	// together.
	for(int32 index = 0; index < prepared.count(); ++index)
	{
		CmObject* object = prepared.at(index);
		// An entry that still belongs to a tree goes in as a copy.
		if(auto* entry = castTo<GTreeEntry>(object); entry && entry->getParent())
			action->addTarget(new GTreeInsertCommand(tree, target, static_cast<GTreeEntry*>(entry->clone()), nullptr, false), false);
		else
			action->addTarget(new GTreeInsertCommand(tree, target, object, nullptr, false), false);
	}
	static const TranslatedString title(u"Insert", "GTreeViewer");
	if(UndoRedo::IUndoManager* manager = undoManager())
		manager->performAction(action, title);
}

void GTreeViewerBase::openFocusEntry()
{
	Rect rect;
	getFocusLabelRect(rect);
	const int32 main = informer ? informer->getMainColumn() : 0;
	// With columns the rect spans the main column's cell from left to right, while top and bottom
	// stay those of the label.
	if(Rect cell; columnList && getEntryRectInColumn(focusEntry.get(), cell, main))
	{
		rect.left = cell.left;
		rect.right = cell.right;
	}
	// Entry and column are set before the informer is called, because a control it opens through
	// setEditControl belongs to the current edit entry and column.
	editEntry = focusEntry;
	editColumn = main;
	editState = -1;
	if(informer)
	{
		IPtr<GTreeInformer> keepInformer(informer);
		IPtr<GTreeEntry> entry(focusEntry);
		keepInformer->activate(entry, rect, main, this, 4);
	}
}

// Notes the first selected row, collects the entries, lets the informer decide, removes them
// itself if asked to, and finally selects a row near the gap. A result of 1 means the command was
// dealt with, not that something was deleted.
int32 GTreeViewerBase::deleteSelection(GAction* action, bool checkOnly)
{
	GTreeSelection* selection = getModel() ? castTo<GTreeSelection>(getModel()->peekSelection()) : nullptr;
	if(!selection)
		return 0;
	if(checkOnly || selection->isEmpty())
		return selection->isEmpty() ? 0 : 1;
	GTree* tree = getTree();
	if(!tree)
		return 0;
	IPtr<GTree> keepTree(tree);
	int32 count = 0;
	std::unique_ptr<GTreeIterator> rows(newRowIterator());
	// Finds the first selected row before anything is removed, since its number is needed
	// afterwards. It stays 0 when no selected entry is shown.
	if(rows)
		for(int32 row = 0; !rows->isDone(); rows->next(), ++row)
			if(selection->contains(rows->current()))
			{
				count = row;
				break;
			}

	std::vector<IPtr<GTreeEntry>> chosen;
	{
		// The root is skipped, so it can never be deleted from here.
		std::unique_ptr<CmIterator> walk(selection->newEntryIterator());
		while(walk && !walk->done())
			if(auto* entry = castTo<GTreeEntry>(walk->next()); entry && entry != tree->getRoot())
				chosen.emplace_back(entry);
	}
	CmObject* commonParent = chosen.empty() ? nullptr : chosen.front()->getParent();
	auto loaded = [](CmObject* parent) {
		auto* entry = castTo<GTreeEntry>(parent);
		return entry && entry->hasFlag(GTreeEntry::kLoaded);
	};
	// Entries under different parents are deleted together only if no loaded parent is involved,
	// as loaded and other parents are changed in different ways below. If the first entry's parent
	// is not loaded and the third one's is, nothing is deleted.
	for(const IPtr<GTreeEntry>& entry : chosen)
		if(entry->getParent() != commonParent && (loaded(entry->getParent()) || loaded(commonParent)))
			return 1;

	CmLinkedList list;
	for(const IPtr<GTreeEntry>& entry : chosen)
		list.add(entry.get());
	// 0 leaves the removal to the viewer, 1 means only the selection still has to follow, and any
	// other answer ends the command with the selection untouched.
	const int32 decided = informer ? IPtr<GTreeInformer>(informer)->deleteEntries(list) : 0;
	if(decided == 0)
	{
		CmLinkedList removable;
		for(const IPtr<GTreeEntry>& entry : chosen)
			if(tree->canRemoveEntry(entry, false))
				removable.add(entry.get());
		if(removable.isEmpty())
			return 1;
		if(loaded(commonParent))
		{
			if(tree->removeEntries(removable))
				tree->deferUpdate(kChanged);
		}
		else
		{
			for(int32 index = 0; index < removable.count(); ++index)
				action->addTarget(new GTreeRemoveCommand(tree, static_cast<GTreeEntry*>(removable.at(index)), false), false);
			static const TranslatedString title(u"Remove", "GTreeViewer");
			if(UndoRedo::IUndoManager* manager = undoManager())
				manager->performAction(action, title);
		}
	}
	if(decided != 0 && decided != 1)
		return 1;
	// The pending tree changes must arrive before rows are counted, or the new row would be chosen
	// from the old layout.
	UpdateHandler::instance()->triggerDeferredUpdates(nullptr);
	{
		SuspendedSelection suspended(selection);
		selection->removeAll();
		focusEntry.reset();
		RowInfo info;
		// The row that moved up into the gap is chosen, or the last one. With ten rows and rows 7
		// to 9 deleted, count is 7 and seven rows remain, so row 6 is taken. An empty viewer gives
		// row 0, which findRow has to refuse.
		info.row = std::max(0, std::min(count, getRowCount() - 1));
		if(findRow(info))
			selectRow(info, true, true);
	}
	return 1;
}

bool GTreeViewerBase::renameEntry(GTreeEntry* entry)
{
	RowInfo info;
	info.entry = entry;
	Rect rect;
	if(!entry || !findRow(info) || !getRowRect(info, rect))
		return false;
	return startRename(entry, rect);
}

bool GTreeViewerBase::startRename(GTreeEntry* entry, const Rect& rect)
{
	if(!entry || !informer)
		return false;
	IPtr<GTreeViewerBase> keep(this);
	IPtr<GTreeEntry> keepEntry(entry);
	// The informer receives a pointer to this copy, so an adjustment it makes there carries over
	// to the editor's box and to editRect.
	gRenameRect = rect;
	if(!entry->hasFlag(GTreeEntry::kMovable))
		return false;
	if(entry->getData() && !informer->canRenameObject(entry->getData(), &gRenameRect))
		return false;
	const char16* name = displayName(entry);
	if(!name || !*name)
		return false;
	// Copied now, because committing an earlier rename below can change the name the pointer
	// refers to.
	const String text(name);
	// An earlier rename is committed while editEntry still names its entry, so this must precede
	// the assignments below. SyncValue goes out before the value is read, to let typed text reach
	// it.
	if(editControl && editState == kEditOpen)
	{
		if(auto* control = castTo<UControl>(editControl.get()))
		{
			IPtr<FMessage> sync = owned(new FMessage("SyncValue"));
			editControl->notify(sync);
			if(IPtr<Binding::Value> value = control->getValue())
				commitRename(value);
		}
		setEditControl(nullptr);
	}
	editEntry = entry;
	editColumn = informer->getMainColumn();
	editState = -1;

	Rect box = gRenameRect;
	ITreeScheme* scheme = getTreeScheme();
	// The editor starts four pixels left of the label's text. With the label at 20, an icon width
	// of 16 and a padding of 6, left becomes 38. The right edge is worked out from this new left
	// edge.
	box.left += getIconWidth(entry) + (scheme ? scheme->getTextPadding() : 0) - 4;
	box.right = getRenameRight(gRenameRect, box.left);
	box.top -= 2;
	box.bottom += 2;
	auto* editor = new UTextEdit(box, 3, text.text16(), nullptr);
	editor->setAlignment(UTextDisplay::kAlignLeft);
	// What is still open is closed before editRect and editState are set, so that they describe
	// the new editor only.
	setEditControl(nullptr);
	editRect = gRenameRect;
	editState = kEditOpen;
	// The new reference becomes the viewer's child reference.
	setEditControl(editor);
	return true;
}

void GTreeViewerBase::commitRename(Binding::Value* value)
{
	IPtr<GTreeEntry> entry(editEntry);
	String newName;
	value->toString(newName);
	// Reset before the early returns, so the edit no longer counts as open whichever way the
	// commit ends.
	editState = -1;
	GTree* tree = getTree();
	if(!entry || !tree || newName.isEmpty())
		return;
	const char16* current = displayName(entry);
	if(current && newName.compare(String(current)) == 0)
		return;
	// The data object is renamed first; if the informer refuses, or there is none, the entry keeps
	// its old name.
	if(entry->getData() && !(informer && IPtr<GTreeInformer>(informer)->renameObject(entry, newName.text16())))
		return;
	// The informer may have reloaded the parent meanwhile.
	if(!entry->getParent())
		return;
	entry->setName(newName.text16());
	bool moved = false;
	// In a sorting tree the new name can change the entry's place among its siblings.
	if(tree->getFlags() & GTree::kSortsEntries)
		if(auto* parent = entry->getParentEntry())
		{
			parent->resortSubEntry(tree, entry);
			moved = true;
		}
	// A longer or shorter name can change the width the rows need.
	updateSize(true, true);
	// If the entry kept its place and is not loaded, repainting its own strip across the full
	// width is enough here; other viewers of the informer are redrawn whole. Otherwise rows may
	// have shifted, so this viewer is redrawn whole too.
	if(!moved && !entry->hasFlag(GTreeEntry::kLoaded))
	{
		invalidRect(Rect(0, editRect.top, getWidth(), editRect.bottom));
		redrawInformerViewers(false);
	}
	else
		redrawInformerViewers(true);
}

void GTreeViewerBase::redrawInformerViewers(bool includingThis)
{
	if(!informer)
		return;
	for(int32 index = 0; index < informer->countViewers(); ++index)
		if(auto* viewer = castTo<UView>(informer->getViewer(index)); viewer && (includingThis || viewer != this))
			viewer->invalid();
}

} // namespace Quillmark
