#pragma once
// The one process-wide holder of the graphics library's factory, through which the toolkit makes
// paths, bitmaps, draw devices, filters and font faces. The platform installs its factory before
// the first window draws and an empty one at shutdown; without a factory everything the toolkit
// makes is inert.

#include "platform/flatcanvas/IFactory.h"

namespace Quillmark::GTK {

// The holder itself (empty at start, released at process exit).
IPtr<Graphics::IFactory>& getHiDPIBitmapDrawing();
// Installs the factory (keeping one reference) unless it is installed already; null empties it.
void setHiDPIBitmapDrawing(Graphics::IFactory* factory);

// A new empty path; null without a factory.
IPtr<Graphics::IGraphicsPath> getHiDPIBitmapDrawingObject();
// The factory's services, borrowed from it; null without a factory.
Graphics::IHiDPIBitmapDrawing* queryHiDPIBitmapDrawing();
Graphics::IFilterFactory* getBitmapFilterFactory();
Graphics::IFontCollection* getFontCollection();
// A draw device on a platform bitmap; null without a factory or for a null bitmap.
IPtr<Graphics::IDrawDevice> createDrawDevice(Graphics::IPlatformBitmap* bitmap);

// Makes the fonts of a file available; true when the font service accepted it.
bool registerFontFile(const char8* path);

// Asks an object for an interface; the answer holds the reference the query added.
template <class I>
IPtr<I> queryInterfaceOf(FUnknown* object)
{
	void* result = nullptr;
	if(object && object->queryInterface(I::iid, &result) == ResultOk && result)
		return owned(static_cast<I*>(result));
	return {};
}

} // namespace Quillmark::GTK
