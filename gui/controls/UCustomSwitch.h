#pragma once
// A bitmap switch whose look a function of its creator draws, over the strip when it has one.

#include "gui/controls/USwitch.h"

namespace Quillmark {

namespace GTK {
class PortDevice;
}

class UCustomSwitch : public USwitch
{
public:
	SW_OBJECT_CLASS(UCustomSwitch, USwitch)

	// (port, client bounds, pressed, bound value).
	using DrawCallback = void (*)(GTK::PortDevice& port, const Rect& client, bool pressed, Binding::Value* value);

	UCustomSwitch() = default;
	// Bound to an on/off value of its own.
	UCustomSwitch(const Rect& rect, DrawCallback callback, int32 style, UBitmap* stateBitmap);
	// A null value binds an on/off value of the switch's own.
	UCustomSwitch(const Rect& rect, Binding::Value* value, DrawCallback callback, int32 style, UBitmap* stateBitmap);
	UCustomSwitch(const UCustomSwitch& other) = default;

	CmObject* clone() const override { return new UCustomSwitch(*this); }
	int32 draw(const Rect& updateRect) override;

	void setDrawCallback(DrawCallback function) { callback = function; }

private:
	DrawCallback callback = nullptr;
};

} // namespace Quillmark
