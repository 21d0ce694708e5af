#pragma once
// What the graphics fuzz targets share: the graphics library loaded from the bundle once, and
// installed as the process's factory.

#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "platform/flatcanvas/FlatCanvasLoader.h"

#include <cstdlib>

namespace Quillmark::FuzzGraphics {

inline bool installFactory()
{
	static const bool installed = [] {
		// Fontconfig may write caches; they go to the temporary folder, not to $HOME.
		setenv("XDG_CACHE_HOME", "/tmp", 0);
		IPtr<Graphics::IFactory> factory = Graphics::loadFlatCanvas(SW_FLATCANVAS_PATH);
		GTK::setHiDPIBitmapDrawing(factory);
		return factory != nullptr;
	}();
	return installed;
}

} // namespace Quillmark::FuzzGraphics
