#pragma once
// How lines are drawn: colour, width in device units, antialiasing and line style.

#include "graphics/gtk/Color.h"
#include "graphics/gtk/LineStyle.h"

namespace Quillmark::GTK {

class Pen
{
public:
	// Black, width 1, antialias off, solid.
	Pen() = default;
	// Width 1, solid; antialias on when asked, else the process-wide default.
	Pen(StandardColor color, bool antialias);
	Pen(const Color& color, int32 width, bool antialias);

	const Color& getColor() const { return color; }
	void setColor(const Color& value) { color = value; }
	int32 getWidth() const { return width; }
	void setWidth(int32 value) { width = value; }
	bool getAntialias() const { return antialias; }
	void setAntialias(bool value) { antialias = value; }
	const LineStyle& getLineStyle() const { return lineStyle; }
	LineStyle& getLineStyle() { return lineStyle; }
	void setLineStyle(const LineStyle& value) { lineStyle = value; }

	// Width, the colours' high bytes, antialias and line style.
	bool operator==(const Pen& other) const;
	bool operator!=(const Pen& other) const { return !(*this == other); }

private:
	Color color;
	int32 width = 1;
	bool antialias = false;
	LineStyle lineStyle;
};

} // namespace Quillmark::GTK
