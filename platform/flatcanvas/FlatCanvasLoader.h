#pragma once
// Loads the graphics library from a path and makes its factory. The program's start-up does this
// from its own folder; tests, fuzz targets and benchmarks load it from the bundle in the build tree.

#include "platform/host/HostLibrary.h"
#include "platform/flatcanvas/IFactory.h"

namespace Quillmark::Graphics {

// The factory of the library's back end of that name ("default" for null); empty when the
// library, its entry point or the factory is missing. The library stays loaded for the rest of
// the process.
inline IPtr<IFactory> loadFlatCanvas(const char* path, const char8* backEndName = "default")
{
	void* library = Host::openLibrary(path);
	auto create = reinterpret_cast<CreateGraphicsFactoryFunction>(Host::findSymbol(library, kCreateGraphicsFactoryName));
	if(!create)
		return {};
	IPtr<FUnknown> object = owned(create(&IFactory::iid, backEndName ? backEndName : "default"));
	void* factory = nullptr;
	if(!object || object->queryInterface(IFactory::iid, &factory) != ResultOk)
		return {};
	return owned(static_cast<IFactory*>(factory));
}

} // namespace Quillmark::Graphics
