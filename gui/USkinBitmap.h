#pragma once
// A bitmap that stands for a named bitmap resource of the current skin. It may be made before any
// skin is loaded: it finds its resource in the shared wizard's description when it is first
// measured or drawn, then draws the skin's pixels (shared, not copied), and it lets go of all of
// them when the skin is reloaded or replaced, so that the next use finds the new resource.

#include "graphics/UBitmap.h"
#include "gui/skin/UIWizard.h"

#include <string>

namespace Quillmark {

class USkinBitmap : public UBitmap, public ISkinDependent
{
public:
	SW_OBJECT_CLASS(USkinBitmap, UBitmap)

	explicit USkinBitmap(const char8* resourceName);
	// The same resource, found on its own.
	USkinBitmap(const USkinBitmap& other) : USkinBitmap(other.name.c_str()) {}

	const std::string& getResourceName() const { return name; }
	// The skin's bitmap itself (a film strip stays one), null while the skin has none of the
	// name.
	UBitmap* getSkinBitmap() const;

	int32 getWidth() const override;
	int32 getHeight() const override;
	bool isValid() const override;
	GTK::BitmapRepresentation getDefaultRepresentation() const override;
	const UBitmap* getOriginalBitmap() const override;
	using UBitmap::getOriginalBitmap;
	GTK::Bitmap* getSubBitmap(const Rect& rect, double scale) const override;
	GTK::Bitmap* getScaledCopy(const Geometry::IntSize& size, int32 mode, double scale) const override;
	bool draw(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination, int32 mode) const override;
	bool drawWithAlpha(Graphics::IDrawDevice* device, const Rect& source, const Rect& destination, int32 mode,
	                   double alpha) const override;

	void skinChanged() override;
	CmObject* clone() const override { return new USkinBitmap(*this); }

private:
	// Looks the resource up once per skin; the pixels become this bitmap's.
	void resolve() const;

	std::string name;
	mutable IPtr<UBitmap> skinBitmap;
	mutable bool resolved = false;
};

} // namespace Quillmark
