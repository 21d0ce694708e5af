#pragma once
// Dragging data out of a window: the image that follows the mouse and the callback that learns
// how the drag ended (IWindow::startDrag takes both with the IDataSource).

#include "base/FUnknown.h"

namespace Quillmark::Graphics {
class IDrawDevice;
}

namespace Quillmark::UI::Platform {

class IDragBitmapProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0xEBDC8401, 0x369D4721, 0x9E240346, 0x561E9E26)

	// Two doubles (x, y) added to the mouse position to place the image.
	virtual tresult getOffset(double* offset) = 0;
	// Two doubles (width, height) in points; 0 on success.
	virtual tresult getSize(double* size) = 0;
	// Draws the image into the device at the origin with the given size.
	virtual void draw(Graphics::IDrawDevice* device, double width, double height) = 0;

protected:
	~IDragBitmapProvider() = default;
};

class IStartDragCallback : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD8DAF750, 0x388A418B, 0x89E62E86, 0xD15B9D75)

	enum Result : int32
	{
		kNothing = 0,
		kMoved = 1,
		kCopied = 2, // also linked or a generic operation
		kDeleted = 3
	};

	virtual void onDragEnded(int32 result) = 0;

protected:
	~IStartDragCallback() = default;
};

} // namespace Quillmark::UI::Platform
