#pragma once
// The register of mask views inside a zone: each with the rectangle it covers in the zone's
// coordinates, and the bounds of all of them. The zone supplies the geometry (getMaskRect).

#include "base/FUnknown.h"
#include "base/Rect.h"

#include <vector>

namespace Quillmark {

class IViewMaskPlane : public FUnknown
{
public:
	SW_INTERFACE_IID(0x91C4D2E7, 0x3A6B4F08, 0xB5E2706C, 0x4F18A9D3)

	virtual void addMask(FUnknown* maskView) = 0;
	virtual void updateMask(FUnknown* maskView) = 0;
	virtual void removeMask(FUnknown* maskView) = 0;
	virtual bool hasMask(FUnknown* maskView) = 0;
	virtual bool getMaskRect(FUnknown* maskView, Rect& out) = 0;

protected:
	virtual ~IViewMaskPlane() = default;
};

namespace ZoneViews {

class MaskPlane : public IViewMaskPlane
{
public:
	struct Mask
	{
		// Not held: the view's removal takes its mask away.
		FUnknown* view = nullptr;
		Rect rect;
	};

	// Each add makes an entry of its own, also for a view that has one.
	void addMask(FUnknown* maskView) override;
	// Nothing is added for a view without mask.
	void updateMask(FUnknown* maskView) override;
	// The first mask of the view.
	void removeMask(FUnknown* maskView) override;
	bool hasMask(FUnknown* maskView) override;

	// The view of the first mask that wholly holds the rectangle; null when the bounds do not.
	FUnknown* findMaskAt(const Rect& rect) const;
	const Rect& getMaskBounds() const { return maskBounds; }
	const std::vector<Mask>& getMasks() const { return masks; }

protected:
	MaskPlane() = default;
	// A copy registers nothing: its masks would name views of the original's tree.
	MaskPlane(const MaskPlane&) {}
	MaskPlane& operator=(const MaskPlane&) = delete;
	~MaskPlane() override = default;

private:
	Mask* findMask(FUnknown* maskView);
	void recomputeBounds();

	std::vector<Mask> masks;
	Rect maskBounds;
};

} // namespace ZoneViews
} // namespace Quillmark
