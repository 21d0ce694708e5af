#pragma once
// One manufacturer of the library model with its libraries, each filed under its library key.

#include "base/Types.h"

#include <map>
#include <memory>
#include <string>

namespace Quillmark {

class CmUID;
class WQDLibrary;
class WQDState;

class WQDManufacturer
{
public:
	WQDManufacturer(WQDState* model, const std::string& name);
	~WQDManufacturer();
	WQDManufacturer(const WQDManufacturer&) = delete;
	WQDManufacturer& operator=(const WQDManufacturer&) = delete;

	WQDState* getModel() const { return model; }
	const std::string& getName() const { return name; }

	using Libraries = std::map<std::string, std::unique_ptr<WQDLibrary>>;
	const Libraries& getLibraries() const { return libraries; }
	// The map to change: the model learns that its libraries may change (see
	// WQDState::noteLibrariesChanging). Readers take the const one.
	Libraries& getLibraries();

	// Files the library under the key (replacing what was there) and returns it. A new key for a
	// library of this manufacturer leaves the model's knowledge that all its libraries tell their
	// GUIDs as it is; anything else is a change as through the mutable map.
	WQDLibrary* addLibrary(const std::string& key, std::unique_ptr<WQDLibrary> library);

	// Erases the entry under the library's key; the caller takes the library over (it is
	// handed back). Null when no entry had that key.
	std::unique_ptr<WQDLibrary> removeLibrary(WQDLibrary* library);

	// A valid content-set identifier as 32 upper-case hexadecimal digits and one zero character
	// (33 bytes); the library name otherwise.
	static std::string libraryKey(const CmUID& rodaridSetId, const std::string& libraryName);
	static std::string libraryKey(const WQDLibrary& library);

private:
	WQDState* model = nullptr;
	std::string name;
	Libraries libraries;
};

} // namespace Quillmark
