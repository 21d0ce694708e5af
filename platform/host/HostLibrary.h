#pragma once
// Run-time loading of code: plain shared libraries through the dynamic loader, and bundles
// (folders that carry their shared library inside, see docs/HOST.md).

#include "base/Types.h"

#include <string>

namespace Quillmark::Host {

// The file suffix of a plain shared library and of a bundle folder.
constexpr const char* kLibrarySuffix = ".so";
constexpr const char* kBundleSuffix = ".bundle";

// Whether code may be loaded from the path. In the kernel's secure mode (the application runs
// set-group-id to the privileged helper's group) a library or module named by a path must be
// root's alone with every folder above it (isProtectedFromUsers), or another user could run
// code with the program's group; a refusal is logged on standard error. A bare name is found
// by the loader in the system's folders. Outside secure mode everything may be loaded.
bool mayLoadCodeFrom(const std::string& path);

// dlopen with immediate binding and local symbols; null on failure, and for a path
// mayLoadCodeFrom refuses.
void* openLibrary(const char* path);
// The address of a symbol by its plain name; null when missing or without a handle.
void* findSymbol(void* handle, const char* name);
void closeLibrary(void* handle);
// The file of the loaded image that contains the address (dladdr); false when none is known.
// For the program itself that is runningProgramPath(), not the name it was started by.
bool imagePathOf(const void* address, std::string& path);
// The running program's executable as the kernel names it (/proc/self/exe: every link on the
// way resolved). Without /proc, the name it was started by, except in secure mode; empty then.
std::string runningProgramPath();
// The folder part of a path: everything before its last "/" (empty when there is none).
std::string folderOf(const std::string& path);

// A bundle: a folder "<Name>.bundle" (any extension, or none) whose shared library lies at
// "<folder>/Rodarids/MacOS/<Name>.so". Bundles are shared and counted: opening the same folder
// twice gives the same object with a count of 2.
class Bundle
{
public:
	// The bundle of an existing folder with one count for the caller; null when the path is no
	// folder.
	static Bundle* open(const std::string& folder);
	// The shared library a bundle folder carries (whether it exists or not).
	static std::string executablePathOf(const std::string& folder);

	void retain();
	// The last release forgets the bundle; a loaded executable stays loaded.
	void release();
	int32 retainCount() const;

	const std::string& path() const { return folder; }
	bool loadExecutable();
	bool isExecutableLoaded() const { return handle != nullptr; }
	void unloadExecutable();
	void* functionPointer(const char* name) const;

private:
	explicit Bundle(const std::string& folder) : folder(folder) {}
	~Bundle() = default;

	std::string folder;
	int32 count = 1; // guarded by the bundle table's lock
	void* handle = nullptr;
};

} // namespace Quillmark::Host
