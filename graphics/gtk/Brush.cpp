/*
 * Builds brushes so that passing false for antialias falls back to the process-wide default, read
 * once at construction.
 */
#include "graphics/gtk/Brush.h"

#include "graphics/gtk/DefaultAntialias.h"

namespace Quillmark::GTK {

Brush::Brush(StandardColor standard, bool antialias) : color(standard), antialias(antialias || getDefaultAntialias()) {}

Brush::Brush(const Color& color, bool antialias) : color(color), antialias(antialias || getDefaultAntialias()) {}

} // namespace Quillmark::GTK
