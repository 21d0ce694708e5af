/*
 * Holds one reference on an overlay drawing and gives it up when the timer fires or the handler
 * ends, whichever comes first; releaseDrawing clears the pointer, so the later of the two finds
 * nothing to release.
 */
#include "gui/views/OverlayHandler.h"

#include "gui/controls/ControlTimer.h"
#include "gui/window/UOverlayDrawing.h"

#include <algorithm>

namespace Quillmark {

OverlayHandler::OverlayHandler(UOverlayDrawing* drawing, UView* view, uint32 milliseconds)
: drawing(drawing), view(view)
{
	if(drawing)
		drawing->addRef();
	// A duration of 0 is raised to 1.
	timer = ControlTimer::create(this, std::max<uint32>(milliseconds, 1));
}

OverlayHandler::~OverlayHandler()
{
	releaseDrawing();
	if(Timer* stopping = timer)
	{
		timer = nullptr;
		stopping->stop();
		stopping->release();
	}
}

void OverlayHandler::releaseDrawing()
{
	// The drawing's end closes its overlay window, and the outline disappears.
	if(UOverlayDrawing* going = drawing)
	{
		drawing = nullptr;
		going->release();
	}
}

void OverlayHandler::onTimer(Timer*)
{
	releaseDrawing();
	// Stopped but not released: the destructor gives up the timer's reference.
	if(timer)
		timer->stop();
}

} // namespace Quillmark
