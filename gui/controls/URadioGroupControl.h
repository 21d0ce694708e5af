#pragma once
// A choice of one out of the strings of a string-list value: one radio button (or one bitmap
// switch) per string, side by side or stacked, kept in step with the value.

#include "gui/controls/UControl.h"

namespace Quillmark {

class UBitmapCollection;

namespace Binding {
class StringListValue;
}

class URadioGroupControl : public UControl
{
public:
	SW_OBJECT_CLASS(URadioGroupControl, UControl)

	// Buttons side by side; otherwise stacked.
	static constexpr int32 kHorizontal = 0x200;
	static constexpr int32 kVertical = 0x100;

	// Without a value the control holds an empty list and makes no button. The collection's
	// n-th bitmap draws the n-th button (it is not held); null makes standard radio buttons.
	URadioGroupControl(const Rect& rect, int32 style, Binding::StringListValue* value, UBitmapCollection* bitmaps);
	URadioGroupControl(const URadioGroupControl& other);
	~URadioGroupControl() override;

	CmObject* clone() const override { return new URadioGroupControl(*this); }
	using UControl::update;
	void update(CmObject* changed, int32 message) override;

	UBitmapCollection* getBitmaps() const { return bitmaps; }

private:
	void makeButtons();
	// The child control whose value it is, null when none.
	UControl* childOf(CmObject* value) const;

	UBitmapCollection* bitmaps = nullptr;
};

} // namespace Quillmark
