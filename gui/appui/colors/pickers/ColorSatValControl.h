#pragma once
// The saturation/value field of the "selector" picker: the colours of the model's hue over
// saturation (left to right) and value (bottom to top), with a ring marker; a press and drag
// edits saturation and value as one gesture. The control follows the model's changes and lets
// it go when the model announces its end.

#include "gui/controls/UControl.h"

namespace Quillmark {

class UBitmap;

namespace AppUI::Colors::Pickers {

class IModel;

class ColorSatValControl : public UControl
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Colors::Pickers::ColorSatValControl", UControl)

	// The model is not null; the control holds it and is its dependent.
	ColorSatValControl(const Rect& rect, IModel* model);
	~ColorSatValControl() override;

	using UControl::update;
	void update(CmObject* changed, int32 message) override;
	int32 draw(const Rect& updateRect) override;
	// Nothing without the model's saturation and value, or without width or height.
	bool onMouseDown(const Point& where) override;
	bool attached(UView* parent) override;

	IModel* getModel() const { return model.get(); }
	const Point& getMarker() const { return marker; }
	UBitmap* getField() const { return field.get(); }
	int32 getFieldHue() const { return fieldHue; }
	// The outer ring's rectangle around the marker for a control of that width.
	static Rect ringRect(const Point& marker, int32 width);

	// Fills a bitmap with the field of a hue: column c of W at saturation c / W, row r of H at
	// value 1 - r / H, opaque.
	static void fillField(UBitmap& bitmap, int32 hue);

private:
	void updateMarker();
	void updateField();
	void releaseModel();

	IPtr<IModel> model;
	Point marker;
	IPtr<UBitmap> field;
	int32 fieldHue = -1;
};

} // namespace AppUI::Colors::Pickers

} // namespace Quillmark
