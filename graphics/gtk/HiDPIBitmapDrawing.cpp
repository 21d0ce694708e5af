/*
 * Keeps the graphics library's factory in one function static, which each accessor reads anew, so
 * a newly installed factory serves the next call.
 */
#include "graphics/gtk/HiDPIBitmapDrawing.h"

namespace Quillmark::GTK {

IPtr<Graphics::IFactory>& getHiDPIBitmapDrawing()
{
	static IPtr<Graphics::IFactory> holder;
	return holder;
}

void setHiDPIBitmapDrawing(Graphics::IFactory* factory)
{
	// The smart pointer takes its own reference to the new factory and releases the previous one;
	// service pointers borrowed earlier must not outlive that factory.
	getHiDPIBitmapDrawing() = factory;
}

IPtr<Graphics::IGraphicsPath> getHiDPIBitmapDrawingObject()
{
	Graphics::IFactory* factory = getHiDPIBitmapDrawing();
	// Created objects arrive with a reference that `owned` takes over; the service getters below
	// return plain pointers that callers must not release.
	return factory ? owned(factory->createPath()) : IPtr<Graphics::IGraphicsPath>();
}

Graphics::IHiDPIBitmapDrawing* queryHiDPIBitmapDrawing()
{
	Graphics::IFactory* factory = getHiDPIBitmapDrawing();
	return factory ? factory->getBitmapService() : nullptr;
}

Graphics::IFilterFactory* getBitmapFilterFactory()
{
	Graphics::IFactory* factory = getHiDPIBitmapDrawing();
	return factory ? factory->getFilterFactory() : nullptr;
}

Graphics::IFontCollection* getFontCollection()
{
	Graphics::IFactory* factory = getHiDPIBitmapDrawing();
	return factory ? factory->getFontCollection() : nullptr;
}

IPtr<Graphics::IDrawDevice> createDrawDevice(Graphics::IPlatformBitmap* bitmap)
{
	Graphics::IFactory* factory = getHiDPIBitmapDrawing();
	return factory && bitmap ? owned(factory->createDrawDevice(bitmap)) : IPtr<Graphics::IDrawDevice>();
}

bool registerFontFile(const char8* path)
{
	Graphics::IFontCollection* fonts = getFontCollection();
	return fonts && fonts->registerFontFile(path) == ResultOk;
}

} // namespace Quillmark::GTK
