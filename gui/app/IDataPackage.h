#pragma once
// A data source that can be filled: what views put on the clipboard and into drags.

#include "ui/platform/IDataSource.h"

namespace Quillmark {

class CmObject;
class String;
class UBitmap;

class IDataPackage : public IDataSource
{
public:
	SW_INTERFACE_IID(0xC602D174, 0xA35D4C27, 0x8166B667, 0xE33FCFDF)

	// The package adds its own reference.
	virtual bool addObject(CmObject* object) = 0;
	// Copied.
	virtual bool setString(const String& text) = 0;
	virtual bool setRTF(const String& text) = 0;
	// A path object; the package takes over the caller's reference.
	virtual bool addPath(CmObject* path) = 0;
	// The package adds its own reference (null removes the bitmap).
	virtual bool setBitmap(UBitmap* bitmap) = 0;

protected:
	~IDataPackage() = default;
};

} // namespace Quillmark
