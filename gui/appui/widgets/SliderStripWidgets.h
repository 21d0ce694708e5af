#pragma once
// The slim slider strips: a track with a round handle, horizontal or vertical, filled from the
// extent to the handle, and a horizontal strip with two handles around a range. The geometry is
// computed in floating point whenever the product reports a change and kept as outlines that
// draw in one pass; the behaviours ask for the track and handle rectangles by role.

#include "gui/appui/widgets/ScaleWidgetBase.h"

#include "core/IReference.h"
#include "graphics/gtk/ComplexShape.h"
#include "platform/flatcanvas/GraphicsTypes.h"

namespace Quillmark {

namespace Binding {
class Value;
}

namespace GTK {
struct RoundRect;
namespace ComplexShape {
class ShapePoints;
}
} // namespace GTK

namespace AppUI::Widgets {

using Outline = Core::ReferencePtr<GTK::ComplexShape::ShapePoints>;

// The divisor of the track's cross size for a gadget h pixels high.
double getCrossDivisor(double height);
// The outline of the rounded rectangle; rectangles of negative size are taken as empty.
Outline makeOutline(const GTK::RoundRect& rect);
// Truncated toward zero, right and bottom from the truncated width and height.
Rect toIntegerRect(const Graphics::RectF& rect);

class SliderStripGraphicsWidgetBase : public ScaleWidgetBase
{
public:
	using ScaleWidgetBase::ScaleWidgetBase;
	bool getRect(uint8 part, Rect& rect) const override;
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;
	virtual void updateGeometry(IProduct* product) = 0;

	const Graphics::RectF& getHandleRect() const { return handleRect; }
	const Graphics::RectF& getTrackRect() const { return trackRect; }
	const Graphics::RectF& getFillRect() const { return fillRect; }

protected:
	~SliderStripGraphicsWidgetBase() override;

	Graphics::RectF handleRect;
	Graphics::RectF trackRect;
	Graphics::RectF fillRect;
	Outline trackOutline;
	Outline fillOutline;
};

class SlimSliderStripHorizWidget : public SliderStripGraphicsWidgetBase
{
public:
	using SliderStripGraphicsWidgetBase::SliderStripGraphicsWidgetBase;
	void updateGeometry(IProduct* product) override;
};

class SlimSliderStripVertiWidget : public SliderStripGraphicsWidgetBase
{
public:
	using SliderStripGraphicsWidgetBase::SliderStripGraphicsWidgetBase;
	void updateGeometry(IProduct* product) override;
};

// Two handles whose inner edges mark the product's value and its aux value 0.
class SlimSliderDuoStripHorizWidget : public ScaleWidgetBase
{
public:
	explicit SlimSliderDuoStripHorizWidget(int32 extent);
	void setup(IProduct* product, const CreatorParams& params) override;
	bool getRect(uint8 part, Rect& rect) const override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;

	const Graphics::RectF& getSpanRect() const { return spanRect; }
	const Graphics::RectF& getRangeRect() const { return rangeRect; }
	const Graphics::RectF& getMarkerRect() const { return markerRect; }
	const Graphics::RectF& getLeftHandleRect() const { return leftHandleRect; }
	const Graphics::RectF& getRightHandleRect() const { return rightHandleRect; }
	// Whether the handles are joined into one pill (both values equal).
	bool isPill() const { return pill; }

protected:
	~SlimSliderDuoStripHorizWidget() override;
	void updateGeometry(IProduct* product);

	IPtr<Binding::Value> lowerValue;
	IPtr<Binding::Value> upperValue;
	Graphics::RectF travelRect;
	Graphics::RectF spanRect;
	Graphics::RectF leftHandleRect;
	Graphics::RectF rightHandleRect;
	Graphics::RectF trackRect;
	Graphics::RectF rangeRect;
	Graphics::RectF markerRect;
	Outline leftHandleOutline;
	Outline rightHandleOutline;
	Outline trackOutline;
	Outline rangeOutline;
	Outline markerOutline;
	double handleSize = 0;
	bool pill = false;
};

} // namespace AppUI::Widgets
} // namespace Quillmark
