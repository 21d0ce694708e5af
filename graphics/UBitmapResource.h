#pragma once
// A bitmap loaded by name from the application's resources (Resource::getManager), decoded by
// the graphics library at scale 1.

#include "graphics/UBitmap.h"

namespace Quillmark {

class UBitmapResource : public UBitmap
{
public:
	SW_OBJECT_CLASS(UBitmapResource, UBitmap)

	// Not loaded (and not valid) when the resource is missing or not a picture.
	explicit UBitmapResource(const char8* name);
	UBitmapResource(const UBitmapResource& other) = default;

	bool isLoaded() const { return isValid(); }

	CmObject* clone() const override { return new UBitmapResource(*this); }
};

} // namespace Quillmark
