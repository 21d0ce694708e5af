#pragma once
// A layout container that keeps chosen edges of its first child at fixed fractions of its own
// width and height, so that the child scales with the view.

#include "gui/view/UView.h"

namespace Quillmark {

class URelativeAttachView : public UView
{
public:
	SW_OBJECT_CLASS(URelativeAttachView, UView)

	enum Style : int32
	{
		kLeft = 0x1,
		kRight = 0x2,
		kTop = 0x4,
		kBottom = 0x8
	};

	URelativeAttachView(const Rect& rect, int32 style) : UView(rect, nullptr), style(style) {}
	URelativeAttachView(const URelativeAttachView& other) = default;

	CmObject* clone() const override { return new URelativeAttachView(*this); }

	using UView::addView;
	// The first child's edges fix the fractions.
	bool addView(UView* child) override;
	bool onSized(const Rect& oldClient) override;

	float getLeft() const { return left; }
	float getRight() const { return right; }
	float getTop() const { return top; }
	float getBottom() const { return bottom; }

private:
	float left = 0;
	float right = 0;
	float top = 0;
	float bottom = 0;
	int32 style;
};

} // namespace Quillmark
