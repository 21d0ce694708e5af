#include "graphics/gtk/Pen.h"

#include "graphics/gtk/DefaultAntialias.h"

namespace Quillmark::GTK {

Pen::Pen(StandardColor standard, bool antialias)
: color(standard), antialias(antialias || getDefaultAntialias())
{
}

Pen::Pen(const Color& color, int32 width, bool antialias)
: color(color), width(width), antialias(antialias || getDefaultAntialias())
{
}

bool Pen::operator==(const Pen& other) const
{
	return width == other.width && color.toARGB() == other.color.toARGB() && antialias == other.antialias &&
	       lineStyle == other.lineStyle;
}

} // namespace Quillmark::GTK
