#pragma once
// The native file system as plug-ins and other components see it: every argument is an
// interface, every answer a result code (0 ok, 1 false or failed, 2 invalid argument). Path
// arguments must be backed by native path objects, streams by our streams, times by CmTime.
// Modes cross the interface with their low four bits only.

#include "base/FUnknown.h"

namespace Quillmark {

class IBStream;
class IPath;
class IString;

class IFileSystem : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD42DB561, 0xB599449C, 0xB01C8D1C, 0x0BD679D8)

	// The stream receives the new stream with one reference for the caller.
	virtual tresult createFile(IPath* path, int32 mode, IBStream** stream) = 0;
	virtual tresult openFile(IPath* path, int32 mode, IBStream** stream) = 0;
	virtual tresult closeFile(IBStream* stream) = 0;
	// Folders go with everything inside them.
	virtual tresult remove(IPath* path) = 0;
	// exists may be null; the result tells as well (0 there, 1 not).
	virtual tresult exists(IPath* path, bool* exists) = 0;
	virtual tresult rename(IPath* path, const char16* newName) = 0;
	virtual tresult move(IPath* source, IPath* target, bool updateSource) = 0;
	// Rewrites the caller's buffer in place; the name never grows.
	virtual tresult makeValidName(char16* name) = 0;
	// A path from a text or a URL text, with one reference for the caller.
	virtual tresult createPath(const char16* text, IPath** path) = 0;
	// save: 0 open, 1 save. 1 when the user chose nothing.
	virtual tresult selectFile(int32 save, FUnknown* title, FUnknown* fileType, IPath** path) = 0;

protected:
	~IFileSystem() = default;
};

class IFileSystem2 : public IFileSystem
{
public:
	SW_INTERFACE_IID(0x3A494FD7, 0x9DF24690, 0xBC74E831, 0x275E357D)

	virtual tresult folderExists(IPath* path) = 0;
	virtual tresult createFolder(IPath* path) = 0;
	virtual tresult getVolumeFlags(IPath* path, int32* flags) = 0;
	virtual tresult selectFolder(FUnknown* unused, FUnknown* title, IPath* start, IPath** path) = 0;
	// which: 0 creation time, 1 last content change.
	virtual tresult getFileTime(IPath* path, int32 which, FUnknown* time) = 0;
	// Flags: 0x04 save a file, 0x02 open one file, else open several. The list receives a list
	// object with the chosen paths.
	virtual tresult selectFiles(FUnknown* title, FUnknown** fileTypes, int32 typeCount, FUnknown* unused,
	                            IPath* start, int32 flags, FUnknown** list) = 0;

protected:
	~IFileSystem2() = default;
};

class IFileSystem3 : public IFileSystem2
{
public:
	SW_INTERFACE_IID(0x4C6109D0, 0x23884B2D, 0x994C2303, 0xA915EA15)

	// Access flags.
	static constexpr int32 kAccessHidden = 0x01;
	static constexpr int32 kAccessReadOnly = 0x02;

	// 1 when the item is missing (flags unchanged).
	virtual tresult getAccess(IPath* path, int32* flags) = 0;
	// A new string with the MIME type (or the extra type) of the path's file type; 1 when empty.
	virtual tresult getMimeType(IPath* path, IString** type) = 0;
	virtual tresult getExtraType(IPath* path, IString** type) = 0;

protected:
	~IFileSystem3() = default;
};

} // namespace Quillmark
