#pragma once
// How areas are filled: colour and antialiasing.

#include "graphics/gtk/Color.h"

namespace Quillmark::GTK {

class Brush
{
public:
	// White, antialias off.
	Brush() : color(kWhiteColor) {}
	// Antialias on when asked, else the process-wide default.
	Brush(StandardColor color, bool antialias);
	Brush(const Color& color, bool antialias);
	// Antialias off.
	explicit Brush(const Color& color) : color(color) {}

	const Color& getColor() const { return color; }
	void setColor(const Color& value) { color = value; }
	bool getAntialias() const { return antialias; }
	void setAntialias(bool value) { antialias = value; }

private:
	Color color;
	bool antialias = false;
};

} // namespace Quillmark::GTK
