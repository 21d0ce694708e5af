#pragma once
// The per-window mouse handler that lets the user drag the gaps between the children of
// resizable containers. The window offers it its mouse downs, ups and moves (window
// coordinates) before its own handling; an event it takes goes no further.

#include "core/IReference.h"
#include "ui/context/UIEvents.h"

namespace Quillmark {

class IInnerResizeHandler : public Core::IReference
{
public:
	// Each answers whether it took the event.
	virtual bool onMouseDown(const UI::MouseEvent& event) = 0;
	virtual bool onMouseUp(const UI::MouseEvent& event) = 0;
	virtual bool onMouseMoved(const UI::MouseEvent& event) = 0;
	// Called by the last release just before the object goes.
	virtual void prepareDestroy() = 0;
};

} // namespace Quillmark
