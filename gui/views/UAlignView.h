#pragma once
// A layout container of the skin that places its first child inside itself (centred, right or
// bottom, with limits for children larger than itself), can grow to the child, scale it to fit
// with its aspect kept, close it while it does not fit, or let a second child fill the room
// beside or below the first.

#include "gui/view/UView.h"

namespace Quillmark {

class UAlignView : public UView
{
public:
	SW_OBJECT_CLASS(UAlignView, UView)

	enum Style : int32
	{
		kHCenter = 0x1,
		kVCenter = 0x2,
		kRight = 0x4,
		kBottom = 0x8,
		kHCenterLimitLeft = 0x10,
		kHCenterLimitRight = 0x20,
		kVCenterLimitTop = 0x40,
		kVCenterLimitBottom = 0x80,
		kHideClipped = 0x100,
		kHAdjust = 0x200,
		kVAdjust = 0x400,
		kResizeToChild = 0x800,
		kFitInParentKeepRatio = 0x1000,
		kRespectChildAttach = 0x2000
	};

	// Children that ask to grow stop at the align view.
	UAlignView(const Rect& rect, int32 style, const char8* group);
	UAlignView(const UAlignView& other) = default;

	CmObject* clone() const override { return new UAlignView(*this); }

	using UView::addView;
	bool addView(UView* child) override;
	bool onSized(const Rect& oldClient) override;
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;
	// Every rectangle is accepted as it is.
	bool constrainRect(Rect&) override { return true; }
	void sizeToFit(int32 extraRight, int32 extraBottom) override;

	void align();
	void setGroup(const char8* name);
	bool isInGroup(const char8* name) const;
	int32 getStyle() const { return style; }

private:
	int32 style;
	int32 group = 0;

	bool inTwoChildMode() const { return (style & (kHAdjust | kVAdjust)) != 0; }
};

} // namespace Quillmark
