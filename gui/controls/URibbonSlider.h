#pragma once
// A slider that shows one frame of a film strip chosen by its value, with an optional handle.

#include "graphics/UFilmStrip.h"
#include "gui/controls/USlider.h"

namespace Quillmark {

class URibbonSlider : public USlider
{
public:
	SW_OBJECT_CLASS(URibbonSlider, USlider)

	URibbonSlider(const Rect& rect, int32 style, Binding::Value* value, UFilmStrip* ribbon, int32 multiplier, UBitmap* handle);
	URibbonSlider(const URibbonSlider& other) = default;

	CmObject* clone() const override { return new URibbonSlider(*this); }
	void drawTrack(GTK::IDevice& device, const Rect& updateRect) override;
	void drawHandle(GTK::IDevice& device, const Rect& handleRect) override;

	// The film strip's position for the value: with a multiplier above 0 the fractional part
	// of the multiplied position.
	double framePosition();
	UFilmStrip* getRibbon() const { return ribbon.get(); }

private:
	IPtr<UFilmStrip> ribbon;
	IPtr<UBitmap> handle;
	int32 multiplier = 0;
};

} // namespace Quillmark
