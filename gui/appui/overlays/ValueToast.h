#pragma once
// The bubble that shows a control's value with its units beside the control while it is
// edited: where it goes (the control's toast position and unit size, flipped once when it does
// not fit the window), its outline with a pointer toward the control, its colours and text, and
// its redraw on every change of the value.

#include "base/FUnknown.h"
#include "base/String.h"
#include "gui/appui/overlays/Overlay.h"
#include "graphics/gtk/ComplexShape.h"

namespace Quillmark {

namespace Binding {
class Value;
}

namespace AppUI {

class IProduct;

namespace Overlays {

// Toast positions 0 to 10: none, auto, north, north-east, east, south-east, south, south-west,
// west, north-west, "none". Pointer sides 0 to 7 go round the bubble from the top edge's
// centre; 8 is no pointer.
inline constexpr int32 kNoPointer = 8;
// The side of the bubble that faces the control for a position in 2..9, else 8.
int32 pointerSideFor(int32 position);
// The position on the other side of the control (2..9), else the position itself.
int32 oppositePosition(int32 position);

// The product's toast unit size in pixels; 0 where not given (not a number, 0 or less). Sizes
// come from the skin: they are held to +-1,000,000 pixels.
void toastPixelSize(IProduct& product, int32& width, int32& height);
// Where the toast goes for a position in 2..9 beside the gadget; empty otherwise.
Rect computeToastRect(IProduct& product, int32 position);
// The position "auto" stands for, from where the title lies against the gadget.
int32 autoToastPosition(IProduct& product);
// Over the title, grown to the unit size; empty when there is no title outside the gadget.
// The position becomes the automatic one, the pointer side follows it (8: a plain bubble).
Rect autoToastRect(IProduct& product, int32& position, int32& pointerSide);
// Wholly inside the client area of the view's window, once in window coordinates.
bool toastFitsWindow(UView* view, const Rect& rect);
// The toast beside the product's control, with margins of half a unit.
OverlayParams makeValueToastParams(IProduct& product);

class ValueToast : public Toast
{
public:
	explicit ValueToast(int32 pointerSide);
	~ValueToast() override;
	ValueToast(const ValueToast&) = delete;
	ValueToast& operator=(const ValueToast&) = delete;

	// The dependent part for the IDependent id; ResultFalse for others.
	tresult queryInterface(const FUID& iid, void** obj);
	void update(FUnknown* sender, int32 message);

	bool setup(Info& info, std::function<bool()> invalidate) override;
	void draw(GTK::PortDevice& device, Info& info) override;
	void detach(Info& info) override;

	int32 getPointerSide() const { return pointerSide; }
	Binding::Value* getValue() const { return value.get(); }
	const String& getUnits() const { return units; }
	const GTK::ComplexShape::CornerList& getCorners() const { return corners; }
	const GTK::ComplexShape::Renderer& getShapeStyle() const { return style; }
	uint32 getColor(int32 index) const { return colors[index]; }
	// The value text and the units after one space.
	String makeText() const;

	// The outline for the pointer side around the rectangle.
	static GTK::ComplexShape::CornerList makeOutline(const Rect& rect, int32 pointerSide);

private:
	class Dependent : public IDependent
	{
	public:
		explicit Dependent(ValueToast& owner) : owner(owner) {}
		tresult queryInterface(const FUID& iid, void** obj) override { return owner.queryInterface(iid, obj); }
		uint32 addRef() override { return uint32(owner.retain()); }
		uint32 release() override { return uint32(owner.release()); }
		void update(FUnknown* sender, int32 message) override { owner.update(sender, message); }

	private:
		ValueToast& owner;
	};

	void dropValue();

	std::function<bool()> invalidate;
	IPtr<Binding::Value> value;
	bool dependentAdded = false;
	int32 pointerSide;
	GTK::ComplexShape::Renderer style;
	Core::ReferencePtr<GTK::ComplexShape::ShapePoints> shape;
	GTK::ComplexShape::CornerList corners;
	uint32 colors[3] = {0, 0, 0};
	String units;
	Dependent dependent{*this};
};

} // namespace Overlays
} // namespace AppUI
} // namespace Quillmark
