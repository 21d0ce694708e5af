#pragma once
// Keeps the view inspector's red outline up for a while: its timer releases the drawing, and so
// does its own end, so a handler replaced by another takes its outline with it.

#include "base/CmObject.h"
#include "base/Timer.h"

namespace Quillmark {

class UOverlayDrawing;
class UView;

class OverlayHandler : public CmObject, public ITimerCallback
{
public:
	SW_OBJECT_CLASS(OverlayHandler, CmObject)

	// Takes a reference on the drawing; the timer fires once after the duration.
	OverlayHandler(UOverlayDrawing* drawing, UView* view, uint32 milliseconds);
	~OverlayHandler() override;
	OverlayHandler(const OverlayHandler&) = delete;
	OverlayHandler& operator=(const OverlayHandler&) = delete;

	UOverlayDrawing* getDrawing() const { return drawing; }
	// The view drawn over; it is only compared, never called.
	UView* getView() const { return view; }

	void onTimer(Timer* timer) override;

private:
	void releaseDrawing();

	UOverlayDrawing* drawing = nullptr; // one reference
	Timer* timer = nullptr;             // one reference
	UView* view = nullptr;
};

} // namespace Quillmark
