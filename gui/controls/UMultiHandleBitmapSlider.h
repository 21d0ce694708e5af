#pragma once
// A bitmap slider with several handles; "selector" values pick the one shown.

#include "gui/controls/UBitmapSlider.h"

#include <vector>

namespace Quillmark {

class UMultiHandleBitmapSlider : public UBitmapSlider
{
public:
	SW_OBJECT_CLASS(UMultiHandleBitmapSlider, UBitmapSlider)

	UMultiHandleBitmapSlider(const Rect& rect, int32 style, Binding::Value* value, UBitmap* handle, UBitmap* background,
	                         const Point& offset);
	// Holds the same handles and watches the same selectors.
	UMultiHandleBitmapSlider(const UMultiHandleBitmapSlider& other);
	~UMultiHandleBitmapSlider() override;

	CmObject* clone() const override { return new UMultiHandleBitmapSlider(*this); }
	using USlider::update;
	void update(CmObject* changed, int32 message) override;

	void addHandle(UBitmap* bitmap);
	void addSelector(Binding::Value* selector);
	void selectHandle(int32 index);
	// One selector gives its value; several give one bit each (set at 1 or more).
	int32 selectedIndex() const;

private:
	std::vector<IPtr<UBitmap>> handles;
	std::vector<IPtr<Binding::Value>> selectors;
};

} // namespace Quillmark
