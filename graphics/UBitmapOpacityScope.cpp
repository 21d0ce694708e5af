/*
 * A null bitmap or an equal opacity makes no setAlpha call, and the destructor compares again
 * before it restores.
 */
#include "graphics/UBitmapOpacityScope.h"

namespace Quillmark {

UBitmapOpacityScope::UBitmapOpacityScope(UBitmap* bitmap, float opacity) : bitmap(bitmap)
{
	if(!bitmap)
		return;
	saved = float(bitmap->getAlpha());
	if(saved != opacity)
		bitmap->setAlpha(opacity);
}

UBitmapOpacityScope::~UBitmapOpacityScope()
{
	if(bitmap && float(bitmap->getAlpha()) != saved)
		bitmap->setAlpha(saved);
}

} // namespace Quillmark
