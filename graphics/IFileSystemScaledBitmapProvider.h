#pragma once
// The scaled-bitmap provider that works on picture files: a base file (knob.png) and variants
// whose names carry their scale factor (knob_2.00x.png, knob_1.50x.png) beside it. Bitmaps made
// over it pass an entry's index as the provider key.

#include "core/IReference.h"
#include "graphics/gtk/Bitmap.h"

#include <cstdint>
#include <functional>

namespace Quillmark {

class IBStream;

class IFileSystemScaledBitmapProvider : public GTK::IScaledBitmapProvider
{
public:
	// Where the picture files are read from. Paths are UTF-8 texts of that file system.
	class IFileSystem : public Core::IReference
	{
	public:
		// A stream for reading, or null; give it back with closeStream.
		virtual IBStream* openStream(const char8* path) = 0;
		virtual void closeStream(IBStream* stream) = 0;
		virtual bool exists(const char8* path) = 0;
		// Calls the function with the name (UTF-8) of each entry of the folder.
		virtual void forEachFile(const char8* folder, const std::function<void(const char8* name)>& function) = 0;
	};

	// Appends an entry of unknown size; answers its index.
	virtual int32 addBitmap(const char8* path) = 0;
	// The index of the entry of exactly that path, else a new entry's.
	virtual int32 findOrAddBitmap(const char8* path) = 0;

	// The provider key of an entry, and back.
	static void* keyOf(int32 index) { return reinterpret_cast<void*>(intptr_t(index)); }
	static int32 indexOf(void* key) { return int32(reinterpret_cast<intptr_t>(key)); }
};

} // namespace Quillmark
