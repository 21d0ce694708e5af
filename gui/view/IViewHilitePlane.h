#pragma once
// A view that takes the hilite notices of the views inside it: a view whose state (hover,
// selection, drop target ...) changes tells the nearest ancestor answering this interface
// instead of repainting its own frame.

#include "base/FUnknown.h"
#include "base/Rect.h"

namespace Quillmark {

class UView;

namespace GTK {
class PortDevice;
}

class IViewHilitePlane : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3C8E51A7, 0x94D24B0E, 0xA6F1207D, 0x5B93C4E2)

	// The view's hilite of the kind went on or off.
	virtual void hiliteChanged(UView* view, int32 kind, bool on) = 0;
	virtual void invalidateSubView(UView* view) = 0;
	virtual void setCurrentHiliteKind(int32 kind) = 0;
	virtual int32 getCurrentHiliteKind() = 0;
	virtual void drawHilite(GTK::PortDevice& port, UView* view, const Rect& updateRect) = 0;

protected:
	~IViewHilitePlane() = default;
};

// Does nothing but keep the current kind.
class ViewHilitePlaneAdapter : public IViewHilitePlane
{
public:
	void hiliteChanged(UView*, int32, bool) override {}
	void invalidateSubView(UView*) override {}
	void setCurrentHiliteKind(int32 kind) override { currentKind = kind; }
	int32 getCurrentHiliteKind() override { return currentKind; }
	void drawHilite(GTK::PortDevice&, UView*, const Rect&) override {}

protected:
	int32 currentKind = 0;
};

} // namespace Quillmark
