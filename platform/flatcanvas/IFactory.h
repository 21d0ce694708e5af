#pragma once
// The graphics library's factory and its entry point. The library lies beside the program
// ("libflatcanvas.so.2" in Rodarids/MacOS) and is loaded at run time; see docs/GRAPHICS.md.

#include "platform/flatcanvas/IBitmapFilter.h"
#include "platform/flatcanvas/IDrawDevice.h"
#include "platform/flatcanvas/IFontFace.h"

namespace Quillmark::Graphics {

class IFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0x850B6E2D, 0xA9E6419D, 0x89808423, 0x00A908C9)

	// A new empty path, with one reference for the caller.
	virtual IGraphicsPath* createPath() = 0;
	// A draw device that draws into the bitmap, with one reference for the caller.
	virtual IDrawDevice* createDrawDevice(IPlatformBitmap* bitmap) = 0;
	// The services live as long as the factory; no reference is added.
	virtual IHiDPIBitmapDrawing* getBitmapService() = 0;
	virtual IFilterFactory* getFilterFactory() = 0;
	virtual IFontCollection* getFontCollection() = 0;

protected:
	~IFactory() = default;
};

// The library's file name and its one exported function: an object of the back end of that
// name ("default") that answers the interface id, with one reference; null when there is none.
constexpr const char* kFlatCanvasLibraryName = "libflatcanvas.so.2";
constexpr const char* kCreateGraphicsFactoryName = "createGraphicsFactory2";
using CreateGraphicsFactoryFunction = FUnknown* (*)(const FUID* interfaceId, const char8* backEndName);

} // namespace Quillmark::Graphics
