#pragma once
// The integer value 0..10000 behind a zoom factor: the integer follows the square root of the
// factor's place in its range, so that a slider bound to it changes small factors finely and
// large ones coarsely.

#include "base/values/IntValue.h"

namespace Quillmark {

class UZoomValue : public Binding::IntValue
{
public:
	SW_OBJECT_CLASS(UZoomValue, Binding::IntValue)

	static constexpr int32 kIntegerMax = 10000;

	UZoomValue(double minimumZoom = 0.0, double maximumZoom = 1.0);
	UZoomValue(const UZoomValue& other) = default;

	// Copies the range, the integer and the zoom.
	CmObject* clone() const override { return new UZoomValue(*this); }

	// Moves the zoom along with the integer.
	void setValue(int32 newValue) override;

	// Clamped into the range; a change recomputes the integer and is announced, and committed
	// when asked. Factors that are not finite are ignored.
	void setZoom(double newZoom, bool commitChange);
	// Ignored unless minimum < maximum (both finite); the zoom is clamped into the new range and
	// the value announces a change even when nothing moved.
	void setZoomRange(double minimum, double maximum, bool commitChange);

	double getZoom() const { return zoom; }
	double getMinZoom() const { return minZoom; }
	double getMaxZoom() const { return maxZoom; }

	// The integer that stands for a factor in the current range, and the factor of an integer.
	int32 integerForZoom(double factor) const;
	double zoomForInteger(int32 integer) const;

private:
	double clampZoom(double factor) const;

	double zoom = 1.0;
	double minZoom = 0.0;
	double maxZoom = 1.0;
};

} // namespace Quillmark
