#pragma once
// What the UI layer draws a view through: the draw data of one view's pass and the drawable that
// paints the view's background, its content and what comes after its children.

#include "core/Geometry.h"

namespace Quillmark::GTK {
class IPhysicalDevice;
class ViewDrawPort;
}

namespace Quillmark::UI {

// What a drawing pass draws on; the toolkit that runs the pass supplies it.
class IViewDrawPortFactory
{
public:
	// A port over the pass's device for one view: its coordinates lie at the offset on the
	// device and drawing is clipped to `clip`, given in those coordinates. Only for a factory
	// that has a device.
	virtual GTK::ViewDrawPort createDrawPort(double offsetX, double offsetY, const Geometry::Rect& clip) = 0;
	// Null when the pass has no device.
	virtual GTK::IPhysicalDevice* getDevice() = 0;

protected:
	~IViewDrawPortFactory() = default;
};

// One view's part of a drawing pass.
struct ViewDrawData
{
	Geometry::Rect updateRect; // what needs drawing, in the receiving view's coordinates
	Geometry::Point offset; // where those coordinates lie on the device
	IViewDrawPortFactory* portFactory = nullptr; // makes the ports and devices of the pass
};

class IDrawable
{
public:
	virtual ~IDrawable() = default;
	virtual void draw(const ViewDrawData& data) = 0;
	virtual void drawBackground(const ViewDrawData& data) = 0;
	// After the children were drawn; the answer tells whether the pass may go on as usual.
	virtual bool afterChildren(const ViewDrawData& data) = 0;
	// True when the UI layer is to draw the children after `draw`; `out` may give their data.
	virtual bool wantsChildrenDrawnAfter(const ViewDrawData& data, ViewDrawData& out) = 0;
};

// The drawable of views that draw nothing themselves: their children are drawn after them.
class DrawableAdapter : public IDrawable
{
public:
	void draw(const ViewDrawData&) override {}
	void drawBackground(const ViewDrawData&) override {}
	bool afterChildren(const ViewDrawData&) override { return true; }
	bool wantsChildrenDrawnAfter(const ViewDrawData&, ViewDrawData&) override { return true; }
};

} // namespace Quillmark::UI
