#pragma once
// The scaled-bitmap provider over picture files: entries registered by path, the best scale
// variant found by file name, sizes read from the picture headers without decoding, and the
// pictures decoded by the graphics library when a bitmap is asked for.

#include "graphics/IFileSystemScaledBitmapProvider.h"
#include "platform/flatcanvas/IImageDecoder.h"

#include <string>
#include <vector>

namespace Quillmark {

class ScaledBitmapProvider : public Core::ReferenceImpl<IFileSystemScaledBitmapProvider, std::atomic<int32>>
{
public:
	// Keeps a reference on the file system and takes the graphics library's size reader;
	// one reference for the caller.
	static ScaledBitmapProvider* create(IFileSystem* fileSystem);

	// The scale of the variant to use for a requested scale (a multiple of 0.25).
	double resolveScale(void* key, double scale) override;
	Graphics::IPlatformBitmap* createBitmap(void* key, double scale) override;
	// Pixels at scale 1; (0, 0) while unknown or unreadable.
	Geometry::IntSize getSize(void* key) override;

	int32 addBitmap(const char8* path) override;
	int32 findOrAddBitmap(const char8* path) override;

	int32 countEntries() const { return int32(entries.size()); }
	// The file of a variant (2 decimals, for a whole scale also 1 decimal) that exists; empty
	// when there is none. At scale 1 the base file itself when it exists.
	std::string makeScaledPath(int32 index, int32 decimals, double scale);

private:
	struct Entry
	{
		std::string path;
		Geometry::IntSize size;
		IPtr<Graphics::IPlatformBitmap> bitmap;
	};

	explicit ScaledBitmapProvider(IFileSystem* fileSystem);
	~ScaledBitmapProvider() override;

	Entry* entryOf(void* key);
	double findBestScaleFactor(const Entry& entry, double scale);
	IPtr<Graphics::IPlatformBitmap> loadBitmap(const std::string& path);
	void readEntryInfo(Entry& entry);

	std::vector<Entry> entries;
	IFileSystem* fileSystem;
	IPtr<Graphics::IImageSizeReader> sizeReader;
};

} // namespace Quillmark
