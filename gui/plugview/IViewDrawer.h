#pragma once
// The outside code that draws into a hosted view tree through a draw device (handed to a view
// accessor, which keeps it in a plug view drawer).

#include "base/FUnknown.h"
#include "platform/flatcanvas/IDrawDevice.h"

namespace Quillmark {

namespace UI {
struct WindowEvent;
}

namespace PluginHostView {

class IViewDrawer : public FUnknown
{
public:
	// The device is lent for the call; the rectangle is the update area in view coordinates.
	virtual tresult draw(Graphics::IDrawDevice* device, double x, double y, double width, double height) = 0;
	// False makes the accessor listen to the view's window, for the third operation.
	virtual bool ignoresBackingScale() = 0;
	virtual void backingScaleChanged(const UI::WindowEvent& event, double factor) = 0;

protected:
	~IViewDrawer() = default;
};

} // namespace PluginHostView
} // namespace Quillmark
