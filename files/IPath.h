#pragma once
// The path interface through which plug-ins and components exchange paths as UTF-16 buffers.
// Buffers handed to the getters hold kPathBufferSize units; nothing longer is ever written.

#include "base/FUnknown.h"

namespace Quillmark {

struct FileTypeRecord;

class IPath : public FUnknown
{
public:
	SW_INTERFACE_IID(0x0AF38EA1, 0x40F24B14, 0x965BF97C, 0xA4FF94D1)

	// Units of the callers' text buffers, terminator included.
	static constexpr int32 kPathBufferSize = 1024;
	// Path types of getPathType and of the type arguments.
	enum PathType : int32
	{
		kFile = 0,
		kFolder = 1,
		kLink = 2,
		kPackage = 3
	};

	virtual tresult getPath(char16* buffer) = 0;
	// A type other than folder, link or package stores a plain file.
	virtual tresult setPath(const char16* text, int32 type) = 0;
	virtual tresult setName(const char16* name) = 0;
	virtual tresult getName(char16* buffer) = 0;
	virtual tresult getFolder(char16* buffer) = 0;
	virtual tresult getPathType(int32* type) = 0;
	virtual tresult descend(const char16* name, int32 type) = 0;
	// ResultFalse when the path is at its top already.
	virtual tresult ascend() = 0;
	virtual tresult getFileType(FileTypeRecord* record) = 0;
	virtual tresult setFileType(const FileTypeRecord* record) = 0;
	virtual tresult makeUnique() = 0;
	// A new path with one reference for the caller, or null.
	virtual tresult clone(IPath** path) = 0;
	virtual tresult applyExtension(bool replace) = 0;
	// The buffer needs 32 units; ResultFalse when there is no extension or it is longer.
	virtual tresult getExtension(char16* buffer, bool checkType) = 0;
	virtual tresult getNameWithoutExtension(char16* buffer) = 0;

protected:
	~IPath() = default;
};

class IPath2 : public IPath
{
public:
	SW_INTERFACE_IID(0xABB7F02D, 0xFB4C40CC, 0x818F7450, 0x366BE173)

protected:
	~IPath2() = default;
};

} // namespace Quillmark
