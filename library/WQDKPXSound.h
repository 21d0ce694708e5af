#pragma once
// One container file of the library model: where it lies, the registration links through which
// it was found, its size and what the operations may do with it.

#include "base/Types.h"
#include "core/URI.h"

#include <vector>

namespace Quillmark {

class WQDLibrary;

class WQDKPXSound
{
public:
	WQDKPXSound() = default;
	WQDKPXSound(const WQDKPXSound&) = delete;
	WQDKPXSound& operator=(const WQDKPXSound&) = delete;

	WQDLibrary* getLibrary() const { return library; }
	void setLibrary(WQDLibrary* owner) { library = owner; }

	// Where the file really is (links already followed).
	const Core::URI& getFileLocation() const { return fileLocation; }
	void setFileLocation(const Core::URI& location) { fileLocation = location; }

	// The registration links through which the container was found, in the order they came.
	const std::vector<Core::URI>& getLinkLocations() const { return linkLocations; }
	// With clearFirst every listed link goes first (also when the new one is then ignored). An
	// empty location, the file's own location and one listed already are not added.
	void addLink(const Core::URI& link, bool clearFirst);

	// 0 marks a container that is superseded or whose size could not be read.
	int64 getFileSize() const { return fileSize; }
	void setFileSize(int64 size) { fileSize = size; }

	bool getDenyMove() const { return denyMove; }
	void setDenyMove(bool state) { denyMove = state; }
	bool getDenyRemove() const { return denyRemove; }
	void setDenyRemove(bool state) { denyRemove = state; }

private:
	WQDLibrary* library = nullptr;
	Core::URI fileLocation;
	std::vector<Core::URI> linkLocations;
	int64 fileSize = 0;
	bool denyMove = false;
	bool denyRemove = false;
};

} // namespace Quillmark
