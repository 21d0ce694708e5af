#pragma once
// A depth-first walk over whole folder trees, or over all volumes of some drive kinds: every
// entry below the start folders, one after another. Folders are entered after the folder that
// holds them is finished, the one found last first; links, hidden folders and packages are
// handed out but never entered.

#include "base/CmLinkedList.h"

namespace Quillmark {

class CmContainer;
class FNFileIterator;
class FPath;

class FNFolderWalker
{
public:
	// Drive kinds of the shown volumes.
	static constexpr int32 kShownVolumes = 126;

	// From one start folder; without one, the root folders of all shown volumes.
	explicit FNFolderWalker(FPath* start = nullptr);
	// The root folders of the volumes of these drive kinds.
	explicit FNFolderWalker(int32 driveKinds);
	// The paths in the container; all shown volumes when it is null or empty.
	explicit FNFolderWalker(const CmContainer* starts);
	~FNFolderWalker();
	FNFolderWalker(const FNFolderWalker&) = delete;
	FNFolderWalker& operator=(const FNFolderWalker&) = delete;

	// The next entry below the roots (owned by the walker, changed by the next call); null at
	// the end.
	FPath* next();
	FPath* current();
	// Starts again from the roots.
	void reset();
	// Adds a start folder (a copy); takes effect with the next reset.
	void addRoot(FPath* path);
	// Adds the root folders of the volumes of these drive kinds.
	void addVolumes(int32 driveKinds);

	// Lists the volume roots of some drive kinds: adds new folder paths (one reference each) to
	// the container. By default the native file system's volume list.
	using VolumeLister = void (*)(CmContainer& roots, int32 driveKinds);
	static void setVolumeLister(VolumeLister lister);

private:
	void releaseCurrent();

	FNFileIterator* iterator = nullptr;
	CmLinkedList pending;
	CmLinkedList roots;
	FPath* currentFolder = nullptr;
};

} // namespace Quillmark
