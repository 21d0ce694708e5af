/*
 * Turns a press on an object into a resize manipulation and shows which edge the mouse would take.
 * createManipulator makes the pressed object part of the selection before it hands the object's
 * rectangle to the manipulator. getCursor works apart from that: it reads the size mode and the
 * object's rectangle and changes nothing.
 */
#include "gui/edit/GSizeTool.h"

#include "components/TranslatedString.h"
#include "graphics/UCursor.h"
#include "gui/edit/GSelection.h"
#include "gui/edit/GSizeManipulator.h"
#include "gui/trees/GViewer.h"

namespace Quillmark {

GSizeTool::GSizeTool(GViewer* owner, int32 sizeMode) : GTool(owner), sizeMode(sizeMode)
{
	flags |= 0x01;
}

const char16* GSizeTool::getDefaultTitle() const
{
	static const TranslatedString title(u"Size Objects", "GTool");
	return title;
}

GManipulator* GSizeTool::createManipulator(GViewer* viewer, const Point& where)
{
	GSelection* selection = viewer ? viewer->getSelection() : nullptr;
	// Without a viewer the selection is null, and then the object too, so the one test below
	// covers all three.
	CmObject* object = selection ? viewer->findObjectAt(where) : nullptr;
	if(!object)
		return nullptr;
	if(!selection->contains(object))
	{
		// Removing and adding would be two separate changes; with notices off they count as one,
		// bracketed by the will and did calls.
		selection->setNotifyChanges(false);
		viewer->selectionWillChange(selection);
		selection->removeAll();
		selection->add(object);
		selection->setNotifyChanges(true);
		viewer->selectionDidChange(selection);
	}
	Rect objectRect;
	viewer->getObjectRect(object, objectRect);
	return new GSizeManipulator(viewer, where, sizeMode, objectRect, viewer->getClientBounds(), object);
}

UCursor* GSizeTool::getCursor(const Point& where)
{
	UCursor* arrow = UCursor::getNamedCursor("arrow");
	GViewer* viewer = getOwner();
	CmObject* object = viewer ? viewer->findObjectAt(where) : nullptr;
	Rect rect;
	if(!object || !viewer->getObjectRect(object, rect))
		return arrow;
	int32 direction = 0;
	// With both bits of an axis set, the object's midpoint decides. Mode 15 on a 100 by 100 object
	// at (0, 0), mouse at (30, 80): 1 for left plus 8 for bottom gives 9, a corner, hence the
	// plain arrow.
	if((sizeMode & 5) == 5)
		direction = where.x < rect.left + (rect.right - rect.left) / 2 ? 1 : 4;
	else
		direction = (sizeMode & 1) ? 1 : (sizeMode & 4) ? 4 : 0;
	if((sizeMode & 10) == 10)
		direction += where.y < rect.top + (rect.bottom - rect.top) / 2 ? 2 : 8;
	else
		direction += (sizeMode & 2) ? 2 : (sizeMode & 8) ? 8 : 0;
	if(direction == 1 || direction == 4)
		return UCursor::getNamedCursor("size-horizontal");
	if(direction == 2 || direction == 8)
		return UCursor::getNamedCursor("size-vertical");
	return arrow;
}

} // namespace Quillmark
