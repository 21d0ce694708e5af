#pragma once
// The data that the clipboard and drag and drop transfer, offered in five flavours: in-process
// objects, plain text, rich text, file paths and a bitmap. Every object a data source answers is
// borrowed: it stays valid while the data source lives, and a caller that keeps one adds a
// reference.

#include "base/FUnknown.h"

namespace Quillmark {

class IString;

class IDataSource : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5EC9252F, 0xA2494863, 0x4BCDF5AA, 0x7B61AB99)

	virtual bool hasObjects() = 0;
	virtual uint32 getObjectCount() = 0;
	// Null outside 0 to count - 1.
	virtual FUnknown* getObject(uint32 index) = 0;
	virtual bool hasString() = 0;
	// Null when there is no text.
	virtual IString* getString() = 0;
	virtual bool hasRTF() = 0;
	// The rich-text source as text; null when there is none.
	virtual IString* getRTF() = 0;
	virtual bool hasFiles() = 0;
	virtual uint32 getFileCount() = 0;
	// A path object (IPath); null outside 0 to count - 1.
	virtual FUnknown* getFile(uint32 index) = 0;
	virtual bool hasBitmap() = 0;
	// A bitmap of the graphics layer; null when none can be made.
	virtual FUnknown* getBitmap() = 0;

protected:
	~IDataSource() = default;
};

} // namespace Quillmark
