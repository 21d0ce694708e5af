#pragma once
// Loads a plug-in or support library at run time, as a bundle or as a plain shared library, and
// finds its functions by name. Relative paths are taken from the folder of the program image
// that holds this code, so that libraries shipped next to the application are found wherever
// it is installed.

#include "base/FObject.h"
#include "base/String.h"

namespace Quillmark {

class FDynLibrary : public FObject
{
public:
	SW_OBJECT_CLASS(FDynLibrary, FObject)

	// With a path, loads it at once (see init).
	explicit FDynLibrary(const char16* path = nullptr, bool addExtension = true);
	~FDynLibrary() override;

	// True at once when something is loaded. Otherwise tries the path as a bundle (".bundle"
	// appended when asked), then as a shared library (".so" appended when asked).
	bool init(const char16* path, bool addExtension = true);
	// The function of that name, or null.
	void* getProcAddress(const char8* name);
	// Unloads a bundle's library when nobody else holds the bundle; shared libraries stay
	// loaded. True when something was loaded.
	bool unload();

	bool isLoaded() const { return loaded; }
	bool isBundle() const { return bundle; }
	// The bundle (Host::Bundle*) or the loader's handle of the library; null when nothing is loaded.
	void* getPlatformHandle() const { return handle; }

	// The file of the program image that contains this code; false when it is not known.
	static bool getModulePath(String& path);

private:
	bool loaded = false;
	void* handle = nullptr;
	bool bundle = false;
};

} // namespace Quillmark
