#pragma once
// The entries of one sound container as a small read-only file system for the scaled-bitmap
// provider, so that pictures inside containers are found with their scale variants like files
// on disk. The container file is open only while an entry stream or an existence test is in
// progress, so that many library rows can show pictures without keeping containers open.

#include "graphics/IFileSystemScaledBitmapProvider.h"

#include <atomic>
#include <string>

namespace Quillmark {

namespace QuMedia {
class RodaridPack;
}

namespace WQD {

class ContainerFileSystemAdapter
: public Core::ReferenceImpl<IFileSystemScaledBitmapProvider::IFileSystem, std::atomic<int32>>
{
public:
	// Over the container file; nothing is opened yet. One reference for the caller.
	static ContainerFileSystemAdapter* create(const std::string& containerPath);

	// Entry paths are "/"-separated and absolute in the container; one that names a parent
	// ("..") or an empty name is refused, so a lookup never leaves the container.
	static bool isSafeEntryPath(const char8* path);

	IBStream* openStream(const char8* path) override;
	void closeStream(IBStream* stream) override;
	bool exists(const char8* path) override;
	// Lists what the container holds open at the moment; takes no use of its own.
	void forEachFile(const char8* folder, const std::function<void(const char8* name)>& function) override;

	int32 getUseCount() const { return useCount; }
	bool isContainerOpen() const;

private:
	explicit ContainerFileSystemAdapter(const std::string& containerPath);
	~ContainerFileSystemAdapter() override;
	bool acquire();
	void giveBack();

	std::string containerPath;
	QuMedia::RodaridPack* archive = nullptr;
	int32 useCount = 0;
};

} // namespace WQD
} // namespace Quillmark
