#pragma once
// The picture files of a scaled-bitmap provider read through a framework file system (the
// native one, or a virtual one over a skin folder or archive).

#include "graphics/IFileSystemScaledBitmapProvider.h"

namespace Quillmark {

class FFileSystem;

class FileSystemAdapter : public Core::ReferenceImpl<IFileSystemScaledBitmapProvider::IFileSystem, std::atomic<int32>>
{
public:
	// Keeps a reference on the file system; one reference for the caller.
	static FileSystemAdapter* create(FFileSystem* fileSystem);

	IBStream* openStream(const char8* path) override;
	void closeStream(IBStream* stream) override;
	bool exists(const char8* path) override;
	void forEachFile(const char8* folder, const std::function<void(const char8* name)>& function) override;

private:
	explicit FileSystemAdapter(FFileSystem* fileSystem);
	~FileSystemAdapter() override;

	FFileSystem* fileSystem;
};

} // namespace Quillmark
