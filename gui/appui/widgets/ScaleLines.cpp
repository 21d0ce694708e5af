/*
 * Places evenly spaced one-pixel lines across a meter and colours them by whether the bar covers
 * them. Colours and sizes are each remembered as a key, so an unchanged update costs just a
 * comparison. Since the lines store their final colours, a colour update resets the geometry key,
 * and placeLines has to follow it before drawing.
 */
#include "gui/appui/widgets/ScaleLines.h"

#include "graphics/gtk/Color.h"
#include "graphics/gtk/IDevice.h"
#include "graphics/gtk/ViewDrawPort.h"
#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/widgets/WidgetDrawing.h"
#include "platform/flatcanvas/IDrawDevice.h"

#include <algorithm>
#include <cmath>

namespace Quillmark::AppUI::Widgets {

namespace {

// The whole sizes and colours make the keys, so that no change is taken for an earlier one.
uint64 pairKey(uint64 a, uint64 b) { return (a << 32 | (b & 0xFFFFFFFFu)) + 1; }

} // namespace

ScaleLinesBase::ScaleLinesBase(int32 count)
{
	// The count is the number of sections, so there is one line fewer: 4 gives lines at 0.25, 0.5
	// and 0.75, none at the ends.
	const int32 n = std::min(count, kMaxLines);
	if(n < 2)
		return;
	lines.resize(size_t(n - 1));
	const float step = 1.0f / float(n);
	for(int32 i = 1; i < n; i++)
		lines[size_t(i - 1)].position = float(i) * step;
}

void ScaleLinesBase::updateColors(uint32 trackColor, uint32 fillColor, Colors::IAlgorithm& algorithm)
{
	const uint64 key = pairKey(trackColor, fillColor);
	if(colorsKnown && key == colorKey)
		return;
	colorsKnown = true;
	colorKey = key;
	const uint32 end = algorithm.getPositiveEnd();
	outsideColor = layOver(trackColor, end, 6553);
	// A fill colour of 0 means there is no fill to tint, so covered lines look like the others.
	insideColor = fillColor ? layOver(fillColor, end, 9830) : outsideColor;
	geometryKey = 0;
}

void ScaleLinesBase::place(double start, double length, double barStart, double barEnd, bool vertical,
                           const Graphics::RectF& meter)
{
	// Three lines need a length of at least 60; at 59 all get colour 0, which draw skips.
	const bool tooDense = lines.empty() || length / double(lines.size()) < 20;
	for(Line& line : lines)
	{
		if(tooDense)
		{
			line.color = 0;
			continue;
		}
		// Rounded up to a whole step from the start: 0.25 of 90 is 22.5, so with start 5 the line
		// ends at 28 and covers 27 to 28.
		const double at = std::ceil(line.position * length) + start;
		line.rect = vertical ? Graphics::RectF{meter.x, at - 1, meter.width, 1} : Graphics::RectF{at - 1, meter.y, 1, meter.height};
		// A line that falls exactly on an end of the bar is hidden.
		if(at == barStart || at == barEnd)
			line.color = 0;
		else if(at <= barStart || at >= barEnd)
			line.color = outsideColor;
		else
			line.color = insideColor;
	}
}

void ScaleLinesHoriz::placeLines(const Graphics::RectF& meter, const Graphics::RectF& bar)
{
	// Whole parts alone count, so 30.2 to 30.8 is no change. The key's added one keeps two zero
	// sizes from matching the reset value 0.
	const uint64 key = pairKey(uint64(std::trunc(bar.width)), uint64(std::trunc(meter.width)));
	if(key == geometryKey)
		return;
	geometryKey = key;
	place(meter.x, meter.width, bar.x, bar.x + bar.width, false, meter);
}

void ScaleLinesVerti::placeLines(const Graphics::RectF& meter, const Graphics::RectF& bar)
{
	const uint64 key = pairKey(uint64(std::trunc(bar.height)), uint64(std::trunc(meter.height)));
	if(key == geometryKey)
		return;
	geometryKey = key;
	place(meter.y, meter.height, bar.y, bar.y + bar.height, true, meter);
}

void ScaleLinesBase::draw(GTK::ViewDrawPort& port) const
{
	GTK::IDevice* device = port.getDevice();
	if(!device || lines.empty())
		return;
	device->drawWithDevice(false, [&](Graphics::IDrawDevice& draw) {
		draw.setAntialias(true);
		uint32 current = 0;
		bool first = true;
		for(const Line& line : lines)
		{
			// The first flag forces the colour to be set once, even if it equals the starting 0.
			if(first || line.color != current)
			{
				draw.setFillColor(line.color);
				current = line.color;
				first = false;
			}
			if(line.color != 0)
				draw.drawRect(line.rect, Graphics::kDrawFill);
		}
	});
}

} // namespace Quillmark::AppUI::Widgets
