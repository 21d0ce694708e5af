#pragma once
// The evenly spaced one-pixel tick lines of a meter: placed for the meter and bar rectangles,
// coloured by whether each lies inside or outside the bar, hidden when closer than 20 pixels.

#include "base/Types.h"
#include "platform/flatcanvas/GraphicsTypes.h"

#include <vector>

namespace Quillmark {

namespace GTK {
class ViewDrawPort;
}

namespace AppUI {

namespace Colors {
class IAlgorithm;
}

namespace Widgets {

class ScaleLinesBase
{
public:
	// More lines than this are never shown apart from each other below 20,000 pixels; a count
	// from the skin is capped so that it cannot exhaust memory.
	static constexpr int32 kMaxLines = 1000;

	struct Line
	{
		float position = 0;
		Graphics::RectF rect;
		uint32 color = 0;
	};

	// Lines at 1/n, ..., (n − 1)/n; none for n below 2.
	explicit ScaleLinesBase(int32 count);
	virtual ~ScaleLinesBase() = default;
	virtual void placeLines(const Graphics::RectF& meter, const Graphics::RectF& bar) = 0;

	// From the meter's track colour and value fill colour; a change re-places the lines.
	void updateColors(uint32 trackColor, uint32 fillColor, Colors::IAlgorithm& algorithm);
	void draw(GTK::ViewDrawPort& port) const;

	const std::vector<Line>& getLines() const { return lines; }
	uint32 getOutsideColor() const { return outsideColor; }
	uint32 getInsideColor() const { return insideColor; }

protected:
	// Line x (or y) at the fraction of the length from the start, coloured against the bar's ends.
	void place(double start, double length, double barStart, double barEnd, bool vertical, const Graphics::RectF& meter);

	std::vector<Line> lines;
	uint64 geometryKey = 0;
	uint32 outsideColor = 0;
	uint32 insideColor = 0;
	uint64 colorKey = 0;
	bool colorsKnown = false;
};

// Vertical lines across a horizontal meter.
class ScaleLinesHoriz : public ScaleLinesBase
{
public:
	using ScaleLinesBase::ScaleLinesBase;
	void placeLines(const Graphics::RectF& meter, const Graphics::RectF& bar) override;
};

// Horizontal lines across a vertical meter.
class ScaleLinesVerti : public ScaleLinesBase
{
public:
	using ScaleLinesBase::ScaleLinesBase;
	void placeLines(const Graphics::RectF& meter, const Graphics::RectF& bar) override;
};

} // namespace Widgets
} // namespace AppUI
} // namespace Quillmark
