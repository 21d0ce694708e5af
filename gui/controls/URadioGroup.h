#pragma once
// A radio group whose buttons are its child views, laid out in a row or a column.

#include "gui/controls/RadioGroup.h"
#include "gui/view/UViewLayouter.h"

namespace Quillmark {

class URadioGroup : public RadioGroup
{
public:
	SW_OBJECT_CLASS(URadioGroup, RadioGroup)

	// Arrangement bits shared with the layouter; with either, children are laid out as they come.
	static constexpr uint32 kArrangeHorizontal = 0x1;
	static constexpr uint32 kArrangeVertical = 0x2;
	// The group's value range follows its choices when it is attached.
	static constexpr uint32 kRangeFromChoices = 0x200000;

	// An item height of -1 lets the children decide.
	URadioGroup(const Rect& rect, const char16* title, Binding::IntValue* value, int32 style, int32 itemHeight);
	URadioGroup(const URadioGroup& other) = default;

	CmObject* clone() const override { return new URadioGroup(*this); }
	void setStyle(int32 style) override;
	bool addView(UView* child) override;
	using UView::addView;
	bool attached(UView* parent) override;
	// Buttons opened or closed after creation take their places again.
	bool finishCreation() override;
	bool onSized(const Rect& oldClient) override;
	// A wheel along the arrangement is left to the enclosing views.
	int32 notify(FMessage* message) override;
	bool isLayoutContainer() const override { return true; }

	void setSpacing(int32 a, int32 b, int32 c, int32 d);
	void setSpacing(int32 a, int32 b) { setSpacing(a, b, a, b); }
	void relayout();
	const UViewLayouter& getLayouter() const { return layouter; }

private:
	bool arranges() const { return (uint32(getStyle()) & (kArrangeHorizontal | kArrangeVertical)) != 0; }

	UViewLayouter layouter;
};

} // namespace Quillmark
