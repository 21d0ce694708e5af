#pragma once
// A plug-in bundle on disk: the folder "Name.bundle" whose "Rodarids" folder holds Info.plist
// (CFBundleVersion, CFBundleExecutable) and the shared object in "MacOS" (see docs/PLUGINS.md).
// Loading opens the shared object; symbols are found by their plain names.

#include "base/Types.h"

#include <string>
#include <vector>

namespace Quillmark {

class IBStream;

struct PluginBundleInfo
{
	bool hasVersion = false;
	std::string version;
	std::string executable;
};

class PluginBundle
{
public:
	// The bundle of an existing folder; null when the path is no folder.
	static PluginBundle* create(const std::string& folder);
	~PluginBundle();
	PluginBundle(const PluginBundle&) = delete;
	PluginBundle& operator=(const PluginBundle&) = delete;

	// The information dictionary of a bundle folder; false when Info.plist is missing or no
	// property list.
	static bool readInfo(const std::string& folder, PluginBundleInfo& info);
	// The same from the bytes of an Info.plist.
	static bool parseInfo(IBStream* stream, PluginBundleInfo& info);
	// The shared object: CFBundleExecutable in Rodarids/MacOS, else "<Name>.so" there. Empty
	// when the dictionary names a file outside that folder.
	static std::string executablePathOf(const std::string& folder);
	// The CPU type numbers of the executable; false when it cannot be read.
	static bool executableArchitectures(const std::string& folder, std::vector<int32>& types);

	const std::string& path() const { return folder; }
	// False with the loader's message in error.
	bool loadExecutable(std::string& error);
	bool isExecutableLoaded() const { return handle != nullptr; }
	void unloadExecutable();
	void* functionPointer(const char* name) const;
	// Leaves the executable loaded when the bundle object ends (as a refused bundleEntry does).
	void abandonExecutable() { handle = nullptr; }

private:
	explicit PluginBundle(const std::string& folder) : folder(folder) {}

	std::string folder;
	void* handle = nullptr;
};

} // namespace Quillmark
