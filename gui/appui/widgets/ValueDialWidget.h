#pragma once
// The round knob: a background ring over a 270-degree sweep, a value arc, range arcs between aux
// values, a disc and a pointer. Angles are degrees from +x growing clockwise on the screen, a
// normalized value v sitting at 135 + 270 × v (135 lower left, 270 up, 405 lower right).

#include "gui/appui/values/GuardValue.h"
#include "gui/appui/widgets/ScaleWidgetBase.h"

#include "platform/flatcanvas/GraphicsTypes.h"

#include <vector>

namespace Quillmark {

namespace Binding {
class Value;
}

namespace AppUI::Widgets {

// The dial angle of a normalized value, in degrees.
inline double dialAngle(double v) { return 135 + 270 * v; }

class DialParamsBase
{
public:
	virtual ~DialParamsBase() = default;
	virtual bool isVisible() const = 0;
	Binding::Value* getValue() const;

	Values::GuardValue guard;
};

class DialRingParams : public DialParamsBase
{
public:
	enum Kind : int32
	{
		kNone = 0,
		kFull = 1,
		kFromStart = 2,
		kFromMiddle = 3,
		kToEnd = 4,
		kRange = 10,
	};
	bool isVisible() const override { return hasArc && enabled; }
	// The angles for the current values; other kinds keep theirs.
	void updateAngles();

	int32 kind = kNone;
	double startAngle = 0;
	double endAngle = 0;
	double radiusFraction = 0;
	double widthFraction = 0;
	uint32 color = 0;
	bool hasArc = false;
	bool enabled = true;
	IPtr<Binding::Value> secondValue;
};

class DialDiscParams : public DialParamsBase
{
public:
	bool isVisible() const override { return true; }

	Graphics::PointF center;
	double radius = 0; // kept for whoever reads it; the disc is drawn at 0.625 of the dial radius
	uint32 fillColor = 0;
	uint32 strokeColor = 0;
};

class DialHandleParams : public DialParamsBase
{
public:
	bool isVisible() const override { return true; }

	Graphics::PointF center;
	Graphics::PointF start;
	Graphics::PointF end;
	double length = 0;
};

class ValueDialWidget : public ScaleWidgetBase
{
public:
	explicit ValueDialWidget(int32 extent);
	uint16 getUpdateMask() const override { return 0x1A01; }
	// Starts the rings anew, so that a second setup does not add them twice.
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void updateLayout(IProduct* product) override;
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;

	bool isHidden() const { return hidden; }
	double getRadius() const { return radius; }
	const Graphics::PointF& getCenter() const { return center; }
	const DialRingParams& getBackgroundRing() const { return backgroundRing; }
	const DialRingParams& getValueRing() const { return valueRing; }
	const std::vector<DialRingParams>& getRangeRings() const { return rangeRings; }
	const DialDiscParams& getDisc() const { return disc; }
	const Graphics::PointF& getPointerStart() const { return pointerStart; }
	const Graphics::PointF& getPointerEnd() const { return pointerEnd; }
	double getPointerWidth() const { return pointerWidth; }
	uint32 getPointerColor() const { return pointerColor; }

protected:
	~ValueDialWidget() override;
	void updateGeometry(IProduct* product);

	bool hidden = false;
	Point origin;
	Graphics::RectF dialRect;
	Graphics::PointF center;
	double radius = 0;
	DialRingParams backgroundRing;
	DialRingParams valueRing;
	std::vector<DialRingParams> rangeRings;
	DialDiscParams disc;
	DialHandleParams handle;
	double pointerWidth = 0;
	Graphics::PointF pointerStart;
	Graphics::PointF pointerEnd;
	uint32 pointerColor = 0;
};

} // namespace AppUI::Widgets
} // namespace Quillmark
