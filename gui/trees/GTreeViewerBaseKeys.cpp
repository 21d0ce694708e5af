/*
 * Serves the keyboard for the tree viewers: key presses, focus navigation codes and the questions
 * a type-ahead selector asks. onKeyDown offers a key to the selector, then to its own cases, and
 * hands what is left to the informer together with the focus entry. Navigation enters through
 * handleFocusAction, and navigate passes each code to the method that moves, extends or activates.
 * These paths share focusEntry and convert between entries and row numbers by walking the rows.
 * For type-ahead, getCurrentItem creates a row walker, getNextItem advances it and selectItem
 * deletes it.
 */
#include "gui/trees/GTreeViewerBase.h"

#include "gui/menus/UKeyCode.h"
#include "gui/trees/GTree.h"
#include "gui/trees/GTreeIterator.h"
#include "gui/trees/GTreeSelection.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/window/UPopupWindow.h"
#include "ui/context/UIEvents.h"

#include <algorithm>
#include <memory>

namespace Quillmark {

namespace GTreeViewerBaseKeysDetail {

// The focus navigation codes the viewer serves.
enum Navigation : int32
{
	kHit = 3,
	kEdit = 4,
	kLeft = 7,
	kRight = 8,
	kUp = 9,
	kDown = 10,
	kTop = 11,
	kBottom = 12,
	kPageUp = 13,
	kPageDown = 14,
	kAddUp = 17,
	kAddDown = 18
};

// Zero means handled, the reverse of the bool answers of onKeyDown and moveFocusOnly. Mixing the
// two up inverts the result.
constexpr int32 kHandled = 0;
constexpr int32 kNotHandled = 1;

// The context is the walker's address as getCurrentItem stored it; 0 comes back as null, which
// both callers test.
GTreeIterator* walkerOf(int64 context)
{
	return reinterpret_cast<GTreeIterator*>(context);
}

} // namespace GTreeViewerBaseKeysDetail

using namespace GTreeViewerBaseKeysDetail;

// ---- key-down ----

bool GTreeViewerBase::onKeyDown(const UKeyCode& key)
{
	clearHover();
	// Closing a popup or sending a value can release the viewer while this method still runs.
	IPtr<GTreeViewerBase> keep(this);
	trackModifierKey(key, true);
	// The selector comes first, so a character it takes, such as a plus in a typed name, does not
	// expand anything.
	if(IPtr<UKeySelector> selector = keySelector; selector && selector->handleKey(key))
		return true;
	if(key.modifiers == 0 && (key == UKeyCode(u'+', 0, 0) || key == UKeyCode(u'-', 0, 0)))
	{
		expandFocusEntry(key.character == u'+');
		return true;
	}
	switch(key.virtualKey)
	{
		case UKeyCode::kReturn:
		case UKeyCode::kEnter:
			// Return does not end here: after the value is sent, the key still goes on to the
			// informer.
			if(key.modifiers == 0 && hasOption(kConfirmOnDoubleClick) && getWindow())
				sendValueToWindow(1);
			break;
		case UKeyCode::kEscape:
			// Escape is used up only inside a popup window; elsewhere the informer gets it.
			if(auto* popup = castTo<UPopupWindow>(getWindow()))
			{
				IPtr<UWindow> keepWindow(popup);
				popup->close();
				return true;
			}
			break;
		case UKeyCode::kUpArrow:
		case UKeyCode::kDownArrow:
			if((key.modifiers & UKeyCode::kCommand) && hasOption(kMultiSelect))
				return moveFocusOnly(key.virtualKey == UKeyCode::kUpArrow);
			break;
		default:
			break;
	}
	IPtr<GTreeEntry> focus = focusEntry;
	if(!focus || !informer)
		return false;
	UI::KeyEvent event;
	event.keyCode = key.getRaw();
	IPtr<GTreeInformer> keepInformer(informer);
	return keepInformer->handleEntryKey(focus, this, event);
}

// Moves one row and stops at the ends: with ten rows, down from row 9 stays on 9. A focus entry
// that has no row starts again at row 0.
bool GTreeViewerBase::moveFocusOnly(bool up)
{
	setEditControl(nullptr);
	if(!focusEntry)
		return selectFirstRow();
	// The iterator is made only to learn whether there is one; it is gone again before the rows
	// are counted.
	if(std::unique_ptr<GTreeIterator> walk(newRowIterator()); !walk)
		return false;
	const int32 rows = getRowCount();
	const int32 row = getRowOfEntry(focusEntry.get());
	RowInfo target;
	if(row < 0)
		target.row = 0;
	else if(up)
		target.row = std::max(0, row - 1);
	else
		target.row = std::min(row + 1, rows - 1);
	if(findRow(target))
		selectEntry(target.entry, false, false, false);
	invalid();
	return true;
}

// ---- focus navigation ----

Structures::UInt32List GTreeViewerBase::getNavigationDirections()
{
	Structures::UInt32List codes{kLeft, kRight, kUp, kDown, kTop, kBottom, kPageUp, kPageDown};
	// Offers one of the two codes, depending on whether renaming is enabled. navigate sends both
	// to activateFocusEntry.
	if(focusEntry)
		codes.push_back(isRenameEnabled() ? kEdit : kHit);
	if(hasOption(kMultiSelect))
	{
		codes.push_back(kAddUp);
		codes.push_back(kAddDown);
	}
	return codes;
}

tresult GTreeViewerBase::handleFocusAction(uint32 action)
{
	return navigate(int32(action)) == kHandled ? ResultOk : ResultFalse;
}

int32 GTreeViewerBase::navigate(int32 code)
{
	IPtr<GTreeViewerBase> keep(this);
	switch(code)
	{
		case kHit:
		case kEdit:
			return activateFocusEntry(code) ? kHandled : kNotHandled;
		case kLeft:
		case kRight:
			if(focusEntry)
				navigateHorizontally(code == kLeft);
			else
				selectFirstRow();
			return kHandled;
		case kUp:
		case kDown:
		case kPageUp:
		case kPageDown:
			return moveFocusRow(code);
		case kTop:
		case kBottom:
		{
			if(std::unique_ptr<GTreeIterator> walk(newRowIterator()); !walk)
				return kNotHandled;
			RowInfo target;
			target.row = code == kTop ? 0 : getRowCount() - 1;
			// Already being at the top or bottom still counts as handled, but the row is not
			// selected again.
			if(target.row >= 0 && findRow(target) && target.entry != focusEntry.get())
				selectRow(target, true, true);
			return kHandled;
		}
		case kAddUp:
		case kAddDown:
			return extendSelection(code == kAddUp);
		default:
			return kNotHandled;
	}
}

// Steps by a row or a page and selects the row reached. The key counts as handled even at the
// edge, where up from row 0 gives -1 and nothing changes.
int32 GTreeViewerBase::moveFocusRow(int32 code)
{
	setEditControl(nullptr);
	if(!focusEntry)
	{
		selectFirstRow();
		return kHandled;
	}
	if(std::unique_ptr<GTreeIterator> walk(newRowIterator()); !walk)
		return kNotHandled;
	int32 page = 1;
	// A visible height of 200 with rows of 18 makes a page of 11. The lower bound of 1 keeps a
	// zero row height from dividing by zero.
	if(code == kPageUp || code == kPageDown)
		if(ITreeScheme* scheme = getTreeScheme())
			page = visibleRect().getHeight() / std::max(1, scheme->getRowHeight());
	const int32 row = getRowOfEntry(focusEntry.get());
	if(row < 0)
		return kHandled;
	RowInfo target;
	switch(code)
	{
		case kUp:
			target.row = row - 1;
			break;
		case kDown:
			target.row = row + 1;
			break;
		case kPageUp:
			target.row = page <= 0 || row == 0 ? row : std::max(0, row - page);
			break;
		default:
			// Added in 64 bits and then cut to the last row. The next line keeps page down from
			// ever moving upwards.
			target.row = std::min<int64>(int64(row) + std::max(0, page), getRowCount() - 1);
			target.row = std::max(target.row, row);
			break;
	}
	if(target.row >= 0 && findRow(target))
		selectRow(target, true, true);
	return kHandled;
}

// Treats the first selected entry as the fixed anchor and the last one as the moving end. With the
// anchor at row 3 and the end at row 6, up deselects 6 and focuses 5, while down adds 7.
int32 GTreeViewerBase::extendSelection(bool up)
{
	setEditControl(nullptr);
	if(!focusEntry)
	{
		selectFirstRow();
		return kHandled;
	}
	GTreeSelection* selection = getTreeSelection();
	const CmLinkedList* chosen = selection ? &selection->getEntries() : nullptr;
	if(!chosen || chosen->count() == 0)
		return kHandled;
	auto* anchor = castTo<GTreeEntry>(chosen->at(0));
	IPtr<GTreeEntry> end(castTo<GTreeEntry>(chosen->at(chosen->count() - 1)));
	// Whether the anchor lies at or above the end decides between growing and shrinking.
	bool anchorMet = false;
	int32 endRow = -1;
	std::unique_ptr<GTreeIterator> walk(newRowIterator());
	for(int32 row = 0; walk && !walk->isDone(); walk->next(), row++)
	{
		anchorMet = anchorMet || walk->current() == anchor;
		if(walk->current() == end.get())
		{
			endRow = row;
			break;
		}
	}
	// An end entry without a row, for instance under a collapsed parent, leaves the selection
	// alone.
	if(endRow < 0)
		return kHandled;
	// Moving towards the anchor shrinks. When anchor and end are the same entry, both directions
	// grow.
	const bool shrink = up ? anchorMet && end.get() != anchor : !anchorMet;
	RowInfo next;
	next.row = up ? endRow - 1 : endRow + 1;
	if(next.row < 0 || !findRow(next))
		return kHandled;
	Rect rect;
	if(shrink)
	{
		RowInfo gone;
		gone.entry = end;
		findRow(gone);
		scrollToRow(gone.row);
		getEntryRect(gone, rect);
		deselectRowEntry(gone, rect);
		focusEntry = next.entry;
	}
	else
	{
		scrollToRow(next.row);
		if(focusEntry && focusEntry.get() != next.entry)
			invalidateEntry(focusEntry.get(), -1);
		getEntryRect(next, rect);
		selectRowEntry(next, rect, false);
		focusEntry = next.entry;
	}
	invalid();
	return kHandled;
}

// ---- type-ahead ----

void GTreeViewerBase::setTypeAhead(bool on)
{
	options = on ? options | kTypeAhead : options & ~kTypeAhead;
	if(on && !keySelector)
		keySelector = owned(new UKeySelector(this));
	else if(!on)
		keySelector.reset();
}

// The walk restarts at the root, which is no row when the root is hidden, so it has to be stepped
// over to match index 0.
void GTreeViewerBase::restartRowWalk(GTreeIterator& walk) const
{
	walk.first();
	GTree* tree = getTree();
	if(hasOption(kHideRoot) && tree && walk.current() == tree->getRoot())
		walk.next();
}

// Starts at the focus entry, or at row 0 when there is no focus or it has no row. On success the
// walker belongs to the context until selectItem takes it; on refusal the context stays 0.
bool GTreeViewerBase::getCurrentItem(int32& index, int64& context, String& text)
{
	auto* walk = newRowIterator();
	context = 0;
	if(!walk || walk->isDone())
	{
		delete walk;
		return false;
	}
	index = 0;
	if(GTreeEntry* focus = focusEntry.get())
	{
		while(!walk->isDone() && walk->current() != focus)
		{
			walk->next();
			index++;
		}
		if(walk->isDone())
		{
			restartRowWalk(*walk);
			index = 0;
		}
	}
	GTree* tree = getTree();
	const char16* name = tree && !walk->isDone() ? tree->getEntryName(walk->current()) : nullptr;
	text = String(name ? name : u"");
	if(text.isEmpty())
	{
		// The selector asks nothing more after a refused start, so the walker goes here.
		delete walk;
		return false;
	}
	context = reinterpret_cast<int64>(walk);
	return true;
}

bool GTreeViewerBase::getNextItem(int32& index, int64& context, String& text)
{
	GTreeIterator* walk = walkerOf(context);
	if(!walk)
		return false;
	walk->next();
	index++;
	// Wraps from the last row to the first, so names above the starting point are found too.
	if(walk->isDone())
	{
		restartRowWalk(*walk);
		index = 0;
	}
	GTree* tree = getTree();
	const char16* name = tree && !walk->isDone() ? tree->getEntryName(walk->current()) : nullptr;
	text = String(name ? name : u"");
	// An unnamed row answers false. The walker stays in the context for selectItem.
	return !text.isEmpty();
}

void GTreeViewerBase::selectItem(int32 index, int64 context)
{
	// Takes the walker over before any test, so it is deleted even when a negative index says
	// nothing was found.
	std::unique_ptr<GTreeIterator> walk(walkerOf(context));
	if(index < 0 || !walk || walk->isDone())
		return;
	RowInfo info;
	info.entry = walk->current();
	if(findRow(info))
		selectRow(info, true, true);
}

} // namespace Quillmark
