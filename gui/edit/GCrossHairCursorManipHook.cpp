#include "gui/edit/GCrossHairCursorManipHook.h"

#include "gui/edit/GManipulator.h"
#include "gui/trees/GViewer.h"

namespace Quillmark {

GCrossHairCursorManipHook::GCrossHairCursorManipHook(bool horizontalLine, bool verticalLine)
: horizontalLine(horizontalLine ? 1 : 0), verticalLine(verticalLine ? 1 : 0)
{
}

void GCrossHairCursorManipHook::onManipulation(GManipulator* manipulator, const Point& point)
{
	UView* view = manipulator ? manipulator->getView() : nullptr;
	GViewer* viewer = GViewer::findEnclosingViewer(view);
	if(!viewer)
		return;
	Point where = point;
	if(viewer != view)
	{
		view->localToWindow(where);
		viewer->windowToLocal(where);
	}
	switch(manipulator->getPhase())
	{
	case GManipulator::kStart:
		// A cross-hair that stood before the gesture stays after it.
		shownByHook = viewer->hasCrossHair() ? 0 : 1;
		viewer->showCrossHair(viewer, where, manipulator, !horizontalLine, false, !verticalLine, false);
		break;
	case GManipulator::kTracking:
		if(viewer->hasCrossHair())
			viewer->moveCrossHair(viewer, where, manipulator, false, false);
		else
		{
			viewer->showCrossHair(viewer, where, manipulator, false, false, false, false);
			shownByHook = 1;
		}
		break;
	case GManipulator::kEnd:
		if(shownByHook)
			viewer->hideCrossHair(viewer, false);
		break;
	default: break;
	}
}

} // namespace Quillmark
