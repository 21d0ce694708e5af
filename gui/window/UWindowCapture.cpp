// The window's pixels and draw commands as the platform window keeps them, and the frame
// constraint a layout restore puts on the platform window.

#include "gui/window/UWindow.h"

#include "graphics/UBitmap.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "platform/flatcanvas/IPlatformBitmap.h"
#include "ui/platform/IWindowPeer.h"

#include <cmath>

namespace Quillmark {

IPtr<UBitmap> UWindow::renderToBitmap(const Rect& rect)
{
	UI::Platform::IWindow* window = getPlatformWindow();
	if(!window)
		return {};
	IPtr<UI::Platform::IWindow> hold(window);
	// The platform window's wrapper answers the backing scale times the render scale.
	double scale = 1.0;
	Geometry::Rect area{{double(rect.left), double(rect.top)}, {double(rect.getWidth()), double(rect.getHeight())}};
	IPtr<FUnknown> image = owned(hold->captureImage(scale, rect.isEmpty() ? nullptr : &area));
	IPtr<Graphics::IPlatformBitmap> bitmap = GTK::queryInterfaceOf<Graphics::IPlatformBitmap>(image);
	if(!bitmap || !std::isfinite(scale) || scale <= 0)
		return {};
	return owned(new UBitmap(bitmap, scale));
}

tresult UWindow::setDrawCommandRecording(int32 mode)
{
	UI::Platform::IWindow* window = getPlatformWindow();
	IPtr<UI::Platform::IWindowRecordDrawCommands> face =
	    window ? GTK::queryInterfaceOf<UI::Platform::IWindowRecordDrawCommands>(window)
	           : IPtr<UI::Platform::IWindowRecordDrawCommands>();
	if(!face)
		return ResultNotImplemented;
	return face->recordDrawCommands(GTK::queryHiDPIBitmapDrawing(), mode);
}

void UWindow::setPlatformFrameConstraint(int32 flag, int32 value)
{
	if(UI::Platform::IWindow* window = getPlatformWindow())
		if(auto face = GTK::queryInterfaceOf<UI::Platform::IWindowFrameConstraint>(window))
			face->setFrameConstraint(flag, value);
}

} // namespace Quillmark
