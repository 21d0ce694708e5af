/*
 * Drags a rubber band over a viewer and puts the objects it covers into the viewer's selection.
 * The band lives from constructor to destructor, not just during the drag, because interpret reads
 * its rectangle after manipulate has returned.
 */
#include "gui/edit/GSelectManipulator.h"

#include "base/CmLinkedList.h"
#include "gui/app/UController.h"
#include "gui/edit/GSelection.h"
#include "gui/trees/GViewer.h"
#include "gui/view/URubberBand.h"

#include <memory>
#include <vector>

namespace Quillmark {

GSelectManipulator::GSelectManipulator(UView* view, const Point& start, GSelection* selection)
: GManipulator(view, start, selection), band(new URubberBand(view, Rect(start.x, start.y, start.x, start.y), start, kBandMode))
{
}

// The band is not shared with the copy, as both destructors would release the same reference.
GSelectManipulator::GSelectManipulator(const GSelectManipulator& other) : GManipulator(other) {}

GSelectManipulator::~GSelectManipulator()
{
	if(band)
		band->release();
}

void GSelectManipulator::getSelectRect(Rect& rect) const
{
	rect = band ? band->getRect() : Rect();
}

bool GSelectManipulator::manipulate()
{
	if(!band)
		return false;
	Tracking tracking(*this);
	if(tracking.isViewLost())
		return false;
	UController& controller = tracking.getController();
	phase = kStart;
	tellView(start);
	callHooks(start);

	bool answer = true;
	Point point = start;
	Rect area = getTrackingArea();
	while(tracking.next())
	{
		if(controller.checkUserCancel())
		{
			answer = false;
			break;
		}
		view->getMouseLocation(point);
		// The point is not clamped: the band follows the pointer outside the area, and the viewer
		// is only asked to scroll there.
		if(!area.pointInside(point))
			if(GViewer* viewer = getViewer())
				if(viewer->scrollPointVisible(point, true))
					area = getTrackingArea();
		band->track(point);
		phase = kTracking;
		tellView(point);
		callHooks(point);
	}

	// Reached after a cancel or a lost view as well, so hooks that saw the start also see the end.
	// Without a single step the point is still the start.
	phase = kEnd;
	tellView(point);
	callHooks(point);
	return answer && !tracking.isViewLost();
}

bool GSelectManipulator::interpret()
{
	if(interpreter && interpreter->interpret(this))
		return true;
	GViewer* viewer = getViewer();
	if(!viewer)
		return false;
	GSelection* target = viewer->getSelection();
	Rect rect;
	getSelectRect(rect);
	CmLinkedList collected;
	if(!viewer->collectDragObjects(rect, collected))
		return false;
	std::vector<CmObject*> objects;
	std::unique_ptr<CmIterator> iterator(collected.newIterator());
	while(iterator && !iterator->done())
		objects.push_back(iterator->next());
	collected.removeAll();

	if(target)
	{
		if(UController::instance().getModifiers() & kCommandKey)
		{
			target->setNotifyChanges(false);
			viewer->selectionWillChange(target);
			// Sorted before anything changes, so that additions do not affect the test. With A
			// selected and the band over A and B, B is added and A removed, leaving B.
			std::vector<CmObject*> unselected, selected;
			for(CmObject* object : objects)
				(target->containsEqual(object) ? selected : unselected).push_back(object);
			for(CmObject* object : unselected)
				target->add(object);
			for(CmObject* object : selected)
				target->remove(object);
		}
		else
		{
			// Without the command key objects are only added; nothing is deselected here.
			target->setNotifyChanges(false);
			for(CmObject* object : objects)
				target->add(object);
		}
		target->setNotifyChanges(true);
		viewer->selectionDidChange(target);
	}
	// A band that catches exactly one object also counts as a click on it, even when the viewer
	// has no selection.
	if(objects.size() == 1)
		viewer->objectClicked(objects.front(), false);
	return true;
}

} // namespace Quillmark
