#pragma once
// A bitmap switch that draws an icon over its state strip, and a second icon while its value is
// non-zero. Tool buttons and popup gadgets derive from it. While the value is disabled the
// icons show desaturated.

#include "gui/controls/USwitch.h"

namespace Quillmark {

class UIconSwitch : public USwitch
{
public:
	SW_OBJECT_CLASS(UIconSwitch, USwitch)

	UIconSwitch() = default;
	// Bound to an on/off value of its own.
	UIconSwitch(const Rect& rect, UBitmap* stateBitmap, UBitmap* icon, int32 style);
	// A null value binds an on/off value of the switch's own.
	UIconSwitch(const Rect& rect, UBitmap* stateBitmap, UBitmap* icon, UBitmap* icon2, int32 style,
	            Binding::Value* value);
	// Shares the icons and their desaturated forms, each with a reference of its own.
	UIconSwitch(const UIconSwitch& other);
	~UIconSwitch() override;

	CmObject* clone() const override { return new UIconSwitch(*this); }
	int32 draw(const Rect& updateRect) override;

	virtual void setIcon(UBitmap* bitmap);
	virtual void setIcon2(UBitmap* bitmap);
	virtual UBitmap* getIcon() const { return icon.get(); }
	// The second icon while the value is non-zero and there is one, else the first; the
	// desaturated form while the value is disabled (null when that cannot be made).
	virtual UBitmap* getCurrentIcon();

	UBitmap* getIcon2() const { return icon2.get(); }
	// The skin's "offset": where the centred icon moves.
	void setIconOffset(const Point& offset) { iconOffset = offset; }
	const Point& getIconOffset() const { return iconOffset; }

private:
	void dropDesaturatedIcons();
	void redrawIfShown();

	Point iconOffset;
	IPtr<UBitmap> icon;
	IPtr<UBitmap> icon2;
	IPtr<UBitmap> desaturatedIcon;
	IPtr<UBitmap> desaturatedIcon2;
};

} // namespace Quillmark
