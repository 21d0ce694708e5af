#include "gui/edit/GDirectManipulator.h"

#include "gui/app/UController.h"
#include "gui/trees/GViewer.h"

#include <cstdlib>

namespace Quillmark {

namespace GDirectManipulatorDetail {

bool outside(const Rect& area, const Point& point)
{
	return point.x < area.left || point.x > area.right || point.y < area.top || point.y > area.bottom;
}

} // namespace GDirectManipulatorDetail

GDirectManipulator::GDirectManipulator(UView* view, const Point& start, int32 options, int64 data)
: GManipulator(view, start, nullptr), data(data), options(options)
{
}

int32 GDirectManipulator::doManipulation(const Point& newPoint, const Point& previousPoint)
{
	GViewer* viewer = getViewer();
	if(!viewer)
		return 0;
	if(phase == kStart)
		viewer->setDirectManipulation(true);
	const int32 result = viewer->directManipulate(this, newPoint);
	if(phase == kEnd)
		viewer->setDirectManipulation(false);
	return result;
}

GDirectManipulator::Axis GDirectManipulator::chooseAxis(const Point& point) const
{
	// A tie moves vertically.
	return std::abs(int64(point.x) - start.x) > std::abs(int64(point.y) - start.y) ? kHorizontal : kVertical;
}

void GDirectManipulator::keepAxis(Axis axis, Point& point) const
{
	if(axis == kHorizontal)
		point.y = start.y;
	else if(axis == kVertical)
		point.x = start.x;
}

void GDirectManipulator::snap(Point& point)
{
	if(options & kSnap)
		if(GViewer* viewer = getViewer())
			viewer->adjustPoint(point, this);
}

void GDirectManipulator::tellAll(const Point& point, const Point& previous)
{
	doManipulation(point, previous);
	if(options & kReportSteps)
		tellView(point);
	callHooks(point);
}

bool GDirectManipulator::manipulate()
{
	using namespace GDirectManipulatorDetail;
	Tracking tracking(*this);
	if(tracking.isViewLost())
		return false;
	UController& controller = tracking.getController();

	const bool lockedFromStart = (options & kAxisLock) && (controller.getModifiers() & kCommandKey);
	Point current(start.x + offset.x, start.y + offset.y);
	snap(current);
	uint32 previousModifiers = controller.getModifiers();
	phase = kStart;
	tellAll(current, current);

	phase = kTracking;
	Axis axis = kNoAxis;
	bool scrollAllowed = true;
	Rect area = getTrackingArea();
	while(tracking.next())
	{
		if(!(options & kNoCancel) && controller.checkUserCancel())
		{
			cancelled = 1;
			break;
		}
		Point point;
		view->getMouseLocation(point);
		point.x += offset.x;
		point.y += offset.y;
		snap(point);
		if(options & kAxisLock)
		{
			const bool command = (controller.getModifiers() & kCommandKey) != 0;
			if(lockedFromStart)
				axis = chooseAxis(point);
			else if(!command)
				axis = kNoAxis;
			else if(axis == kNoAxis)
				axis = chooseAxis(point);
			keepAxis(axis, point);
		}
		if(options & kScroll)
		{
			if(!outside(area, point))
				scrollAllowed = true;
			else if(scrollAllowed)
			{
				showDrawFeedback(false, point);
				GViewer* viewer = getViewer();
				const bool scrolled = viewer && viewer->scrollPointVisible(point, true);
				if(scrolled)
					area = getTrackingArea();
				showDrawFeedback(true, point);
				scrollAllowed = scrolled;
			}
		}
		if(!(options & kNoClampX))
			point.x = clampInto(point.x, area.left, area.right);
		if(!(options & kNoClampY))
			point.y = clampInto(point.y, area.top, area.bottom);

		const uint32 modifiers = controller.getModifiers();
		if(point != current || ((options & kModifierSteps) && modifiers != previousModifiers))
		{
			tellAll(point, current);
			current = point;
			scrollAllowed = true;
		}
		previousModifiers = modifiers;
	}

	phase = kEnd;
	tellAll(current, current);
	return !tracking.isViewLost();
}

} // namespace Quillmark
