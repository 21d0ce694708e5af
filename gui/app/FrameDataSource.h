#pragma once
// The common base of the application's own data sources (the in-memory package and the
// converting wrapper): besides the platform's interface they answer the framework's own objects.
// Everything they answer is borrowed and lives as long as the source.

#include "base/CmObject.h"

namespace Quillmark {

class FPath;
class String;
class UBitmap;

class FrameDataSource : public CmObject
{
public:
	SW_OBJECT_CLASS(FrameDataSource, CmObject)

	// Null outside 0 to count - 1.
	virtual CmObject* getCmObject(int32 index) = 0;
	// Fills the text; true when there is a text object (an empty one too).
	virtual bool getText(String& text) = 0;
	virtual bool getRTFText(String& text) = 0;
	// Null outside the range or when the element is no path.
	virtual FPath* getPathObject(int32 index) = 0;
	virtual UBitmap* getUBitmap() = 0;
};

} // namespace Quillmark
