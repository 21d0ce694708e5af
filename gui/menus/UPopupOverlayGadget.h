#pragma once
// The button of a popup overlay: an icon switch that acts as a push button. Switched on, it
// builds the view of its skin template for its controller and hands it to the program's overlay
// handler, which opens the overlay once its posted message arrives.

#include "graphics/UColor.h"
#include "gui/controls/UIconSwitch.h"

namespace Quillmark {

class IController;

class UPopupOverlayGadget : public UIconSwitch
{
public:
	SW_OBJECT_CLASS(UPopupOverlayGadget, UIconSwitch)

	UPopupOverlayGadget() = default;
	// The controller is not held.
	UPopupOverlayGadget(const Rect& rect, int32 style, UBitmap* bitmap, UBitmap* icon, IController* controller,
	                    const char8* templateName, const UColor& maskColor);
	UPopupOverlayGadget(const Rect& rect, int32 style, UBitmap* bitmap, UBitmap* icon, IController* controller,
	                    const char16* templateName, const UColor& maskColor);
	UPopupOverlayGadget(const UPopupOverlayGadget& other) = default;

	CmObject* clone() const override { return new UPopupOverlayGadget(*this); }

	// The switch's press, then the mark that the mouse pressed it.
	bool onMouseDown(const Point& where) override;
	// Its own value switched on opens the overlay; everything else is the switch's.
	void update(CmObject* changed, int32 message) override;
	using UIconSwitch::update;

	IController* getOverlayController() const { return controller; }
	const String& getTemplateName() const { return templateName; }
	const UColor& getMaskColor() const { return maskColor; }

private:
	void switchedOn();

	IController* controller = nullptr;
	String templateName;
	UColor maskColor;
};

} // namespace Quillmark
