#pragma once
// Draws a bitmap at another opacity for the length of a scope: the bitmap's own opacity is
// remembered, replaced when it differs, and put back at the end.

#include "graphics/UBitmap.h"

namespace Quillmark {

class UBitmapOpacityScope
{
public:
	// Opacities are compared as 32-bit floats.
	UBitmapOpacityScope(UBitmap* bitmap, float opacity);
	UBitmapOpacityScope(const UBitmapOpacityScope&) = delete;
	UBitmapOpacityScope& operator=(const UBitmapOpacityScope&) = delete;
	~UBitmapOpacityScope();

private:
	IPtr<UBitmap> bitmap;
	float saved = 1.0f;
};

} // namespace Quillmark
