#pragma once
// A folder as a medium: its attribute set tells "MediaType" "Folder", "FilePath" the folder's
// path object and "FileName" its name (the full path for a folder without a name).

#include "library/StdMedium.h"

namespace Quillmark {
class FPath;
class IPath;
} // namespace Quillmark

namespace Quillmark::QuMedia {

class StdFolderMedium : public StdMedium
{
public:
	// The path object itself when it is a native path, else a native copy of it; none for null.
	explicit StdFolderMedium(IPath* folder);
	~StdFolderMedium() override;

	// Filled once, on the first request.
	IAttributes* getAttributes() override;

	FPath* getFolder() const { return folder; }

private:
	FPath* folder = nullptr;
};

} // namespace Quillmark::QuMedia
