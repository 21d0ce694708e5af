/*
 * Keeps the bitmap's reference count balanced: each column definition, copied or new, holds one
 * reference and gives it back when destroyed.
 */
#include "gui/plugview/UPlugColDef.h"

namespace Quillmark {

UPlugColDef::UPlugColDef(const char8* columnId, int32 typeFlags, int32 textAlignment, CmObject* columnBitmap,
                         const char8* glyphName)
: id(columnId ? columnId : ""), typeAndFlags(typeFlags), alignment(textAlignment), bitmap(columnBitmap),
  glyph(glyphName ? glyphName : "")
{
	if(bitmap)
		bitmap->addRef();
}

UPlugColDef::UPlugColDef(const UPlugColDef& other)
: CmObject(other), id(other.id), typeAndFlags(other.typeAndFlags), alignment(other.alignment), bitmap(other.bitmap),
  glyph(other.glyph)
{
	// The copy shares the bitmap but releases it separately, so it needs its own reference.
	if(bitmap)
		bitmap->addRef();
}

UPlugColDef::~UPlugColDef()
{
	if(bitmap)
		bitmap->release();
}

} // namespace Quillmark
