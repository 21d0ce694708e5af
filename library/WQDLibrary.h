#pragma once
// One library of the library model: the containers that share a manufacturer and a content set
// (or a library name), each filed under its key, the file path lower-cased byte by byte. Every
// operation on the containers holds the library's own recursive lock for its whole duration.

#include "base/Types.h"
#include "library/WQDKPXSound.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Quillmark {

class WQDLibrary
{
public:
	WQDLibrary() = default;
	WQDLibrary(const WQDLibrary&) = delete;
	WQDLibrary& operator=(const WQDLibrary&) = delete;

	const std::string& getName() const { return name; }
	void setName(const std::string& text) { name = text; }

	// Calls the visitor for each container in key order, under the library's lock, until one
	// answers true; answers whether one did. The lock is recursive: a visitor may use the library,
	// but must not wait for another thread that needs it.
	bool forEachKPXSound(const std::function<bool(const WQDKPXSound*)>& visitor) const;
	bool forEachKPXSoundMutable(const std::function<bool(WQDKPXSound*)>& visitor);
	int64 getKPXSoundCount() const;

	// Files a container under its key (the insertion rules decide which library takes it);
	// the library owns it from now on. A key taken already keeps its container: the new one is
	// handed back.
	std::unique_ptr<WQDKPXSound> addKPXSound(std::unique_ptr<WQDKPXSound> container);
	// The key of a container: its file path, every byte lower-cased.
	static std::string keyOf(const WQDKPXSound& container);

private:
	mutable std::recursive_mutex lock;
	std::string name;
	std::map<std::string, std::unique_ptr<WQDKPXSound>> containers;
};

} // namespace Quillmark
