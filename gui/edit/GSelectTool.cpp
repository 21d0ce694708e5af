/*
 * Turns a mouse press into a selection change, a drag or an "Open" action. createManipulator finds
 * the object under the pointer and reads the held modifiers; empty space gives a rubber band,
 * while a press on an object is mostly settled on the spot by toggleSelection, selectOnly and
 * startDrag and answered with a GNullManipulator. Selection changes are bracketed by calls to the
 * viewer and by switching the selection's notifications off and on. The static functions work on
 * two named sets in the GEditModifierPool, one read when a drag starts and one queried through
 * isModifierPressed.
 */
#include "gui/edit/GSelectTool.h"

#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommand.h"
#include "gui/edit/GDragModifierCallback.h"
#include "gui/edit/GNullManipulator.h"
#include "gui/edit/GSelectManipulator.h"
#include "gui/edit/GSelection.h"
#include "gui/trees/GViewer.h"
#include "gui/undo/GAction.h"
#include "gui/undo/GEditModifiers.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

namespace {

// Bits of the mask that UController::getModifiers returns. They add up: Shift with Option is 3,
// the fallback of getSharedCopyModifier.
constexpr int32 kShift = 1;
constexpr int32 kOption = 2;
constexpr int32 kCommand = 4;

constexpr const char8* kDragSet = "Drag & Drop";
constexpr const char8* kSelectSet = "Select Tool";

GEditModifiers* findSet(const char8* name)
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	return pool ? pool->find(name) : nullptr;
}

// The fallback stands in for a missing pool or set. Once the set exists its own answer counts,
// whatever it holds for the entry.
int32 dragModifier(const char8* entry, int32 fallback)
{
	GEditModifiers* set = findSet(kDragSet);
	return set ? set->getModifiers(entry) : fallback;
}

} // namespace

GSelectTool::GSelectTool(GViewer* owner, bool flag) : GTool(owner)
{
	if(flag)
		flags |= 0x01 | 0x02 | 0x08 | 0x10 | 0x20 | 0x400;
	setSelectionModes(1);
}

const char16* GSelectTool::getDefaultTitle() const
{
	// Built on the first call and kept from then on, so the returned pointer outlives the call.
	static const TranslatedString title(u"Object Selection", "GTool");
	return title;
}

const char16* GSelectTool::getTitle() const
{
	return customTitle.isEmpty() ? getDefaultTitle() : customTitle.text16();
}

void GSelectTool::selectOnly(CmObject* object, bool evenIfSelected)
{
	GViewer* viewer = getOwner();
	GSelection* selection = viewer ? viewer->getSelection() : nullptr;
	if(!selection)
		return;
	if(selection->contains(object))
	{
		// With three objects selected, evenIfSelected = false leaves all three, which lets a drag
		// take the group along; true goes on and reduces them to this one.
		if(!evenIfSelected || selection->count() < 2)
			return;
		// Off before the first edit, so that the removals and the addition stay silent; switching
		// on again below sends one message for them together.
		selection->setNotifyChanges(false);
		selection->remove(object);
	}
	else
		selection->setNotifyChanges(false);
	// Sent while the other objects are still in the selection, before removeAll drops them.
	viewer->selectionWillChange(selection);
	selection->removeAll();
	selection->add(object);
	selection->setNotifyChanges(true);
	viewer->selectionDidChange(selection);
}

void GSelectTool::toggleSelection(CmObject* object)
{
	GViewer* viewer = getOwner();
	GSelection* selection = viewer ? viewer->getSelection() : nullptr;
	if(!selection)
		return;
	if(selection->contains(object))
	{
		// With notifications off the removal defers no message of its own; switching on again
		// sends one at once. The adding branch leaves them on and relies on the selection's own
		// message.
		selection->setNotifyChanges(false);
		selection->remove(object);
		viewer->selectionWillChange(selection);
		selection->setNotifyChanges(true);
	}
	else
		selection->add(object);
	viewer->selectionDidChange(selection);
}

GManipulator* GSelectTool::toggleOrDrag(CmObject* object, bool toggle)
{
	// The drag test comes first, as a press that becomes a drag must not toggle. The false passed
	// to selectOnly keeps a group together when the pressed object belongs to it.
	if(UController::instance().detectDrag())
	{
		selectOnly(object, false);
		startDrag(object);
	}
	else if(toggle)
		toggleSelection(object);
	else
		selectOnly(object, true);
	return new GNullManipulator(true);
}

// The drag pack is built from the whole selection and is not given the object, so callers make
// sure that it is selected first.
void GSelectTool::startDrag(CmObject* object)
{
	GViewer* viewer = getOwner();
	GSelection* selection = viewer ? viewer->getSelection() : nullptr;
	if(!selection)
		return;
	// The drag runs the event loop: the viewer and the object stay for the whole of it.
	IPtr<GViewer> keepViewer(viewer);
	IPtr<CmObject> keepObject(object);
	GEditModifiers* set = findSet(kDragSet);
	const int32 held = int32(UController::instance().getModifiers());
	int16 dragFlags = 11;
	// One shared bit is enough here: with the entry at 4, Shift plus Command (5) also counts. The
	// result is 11 with bit 4 added.
	if(set && held != 0 && (held & set->getModifiers("Constraint Direction")) != 0)
		dragFlags = 15;
	auto pack = owned(new UDragPack(selection, viewer, dragFlags));
	if(set)
		pack->setModifierCallback(new GDragModifierCallback(set->getModifiers("Copy"), set->getModifiers("Shared Copy"),
		                                                    set->getModifiers("Constraint Direction")));
	pack->startDrag();
}

GManipulator* GSelectTool::createManipulator(GViewer* viewer, const Point& where)
{
	GSelection* selection = viewer ? viewer->getSelection() : nullptr;
	if(!selection)
		return nullptr;
	UController& controller = UController::instance();
	// Other modifier bits are masked off, or the exact comparisons below would fail whenever one
	// of them was set.
	const int32 held = int32(controller.getModifiers()) & (kShift | kOption | kCommand);
	CmObject* object = viewer->findObjectAt(where);
	viewer->objectClicked(object, true);
	if(!object)
	{
		// Shift or Command keeps the present selection for the band to work on. Option alone does
		// not, so it clears like a plain press.
		if((held & (kShift | kCommand)) == 0)
		{
			viewer->selectionWillChange(selection);
			selection->removeAll();
		}
		return new GSelectManipulator(viewer, where, selection);
	}
	// The object may leave the viewer while handlers run (an "Open" closing the editor).
	IPtr<CmObject> keep(object);
	if(held == kShift)
	{
		// With Shift alone, dragging from an object draws a band instead of moving the object.
		if(controller.detectDrag())
			return new GSelectManipulator(viewer, where, selection);
		toggleSelection(object);
		if(controller.isDoubleClick())
		{
			// Whichever way the toggle went, the command starts with this object alone selected.
			selectOnly(object, true);
			IPtr<GCommand> command = owned(new GCommand("Edit", "Select Equal Vertical"));
			command->execute(0);
		}
		return new GNullManipulator(true);
	}
	if(held == kCommand)
		return toggleOrDrag(object, true);
	// Option alone and every combination of two or three keys end here. They do not toggle, which
	// leaves them free to act as copy or constraint keys in startDrag.
	if(held != 0)
	{
		if(controller.detectDrag())
		{
			selectOnly(object, false);
			startDrag(object);
		}
		else
			selectOnly(object, true);
		return new GNullManipulator(true);
	}
	// Remembered before selectOnly changes it. A press on a member of a group must not break the
	// group yet, since a drag may follow: with three selected, a drag moves three, while a plain
	// click leaves one.
	const bool wasSelected = selection->contains(object);
	if(!wasSelected)
		selectOnly(object, true);
	if(controller.isDoubleClick())
	{
		IPtr<GAction> action = owned(new GAction("Edit", "Open"));
		const int32 selected = selection->count();
		// The attribute name tells the receiver whether the object is the whole selection or the
		// clicked one among several.
		if(selected == 1)
			action->setObject("Object", object, 0);
		else if(selected >= 2)
			action->setObject("ClickedObject", object, 0);
		IPtr<FMessage> message = owned(new FMessage("Interpret"));
		message->setObject(GAction::kActionAttribute, action, 0);
		// The window gets the message if there is one, else the viewer. The counted pointer holds
		// the receiver until notify has returned.
		IPtr<CmObject> receiver(viewer->getWindow() ? static_cast<CmObject*>(viewer->getWindow()) : viewer);
		const int32 answer = receiver->notify(message);
		return new GNullManipulator(answer > 0);
	}
	if(controller.detectDrag())
		startDrag(object);
	else if(wasSelected)
		selectOnly(object, true);
	return new GNullManipulator(true);
}

// ---- the edit-modifier pool ----

void GSelectTool::registerDragModifiers(int32 copy, int32 sharedCopy, int32 constraint)
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	if(!pool)
		return;
	auto* set = new GEditModifiers(kDragSet);
	set->setModifiers("Copy", copy);
	set->setModifiers("Shared Copy", sharedCopy);
	set->setModifiers("Constraint Direction", constraint);
	pool->add(set);
}

bool GSelectTool::registerModifier(const char8* name, int32 modifiers)
{
	GEditModifierPool* pool = GEditModifierPool::instance();
	if(!pool)
		return false;
	// Later calls find the set that the first one added, so the entries collect in a single set.
	GEditModifiers* set = pool->find(kSelectSet);
	if(!set)
	{
		set = new GEditModifiers(kSelectSet);
		pool->add(set);
	}
	set->setModifiers(name, modifiers);
	return true;
}

bool GSelectTool::isModifierPressed(const char8* name)
{
	GEditModifiers* set = findSet(kSelectSet);
	if(!set)
		return false;
	const int32 entry = set->getModifiers(name);
	return entry != 0 && entry == int32(UController::instance().getModifiers());
}

int32 GSelectTool::getCopyModifier()
{
	return dragModifier("Copy", 2);
}

int32 GSelectTool::getSharedCopyModifier()
{
	return dragModifier("Shared Copy", 3);
}

int32 GSelectTool::getConstraintModifier()
{
	return dragModifier("Constraint Direction", 4);
}

} // namespace Quillmark
