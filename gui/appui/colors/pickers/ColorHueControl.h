#pragma once
// The hue strip of the "selector" picker: the full turn of hues from the left edge, with a
// triangle marker at the bound hue value; a press and drag edits the hue as one gesture.

#include "gui/controls/UControl.h"

namespace Quillmark {

class UBitmap;

namespace AppUI::Colors::Pickers {

class ColorHueControl : public UControl
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Colors::Pickers::ColorHueControl", UControl)

	ColorHueControl(const Rect& rect, Binding::Value* hueValue);
	~ColorHueControl() override;

	using UControl::update;
	// A change of the bound value moves the marker.
	void update(CmObject* changed, int32 message) override;
	int32 draw(const Rect& updateRect) override;
	// Tracks the mouse while a button is held and the control is in a window; a control without
	// width or height takes no press.
	bool onMouseDown(const Point& where) override;
	// The strip is made here, at the size of the moment, and not again on resizing.
	bool attached(UView* parent) override;

	int32 getMarker() const { return markerX; }
	UBitmap* getStrip() const { return strip.get(); }
	// The marker triangle's half width for a control of that width.
	static int32 markerSize(int32 width);

private:
	void updateMarker();

	int32 markerX = 0;
	IPtr<UBitmap> strip;
};

} // namespace AppUI::Colors::Pickers

} // namespace Quillmark
