#pragma once
// The process-wide directories of painters and effects by name: each is created from the
// registry on first look-up and kept (one reference per entry) until the directory is emptied.

#include "graphics/painters/Painter.h"

#include <string>

namespace Quillmark::Painters {

class SVGEffect;

// With a reference for the caller; null when the registry does not know the name (nothing is
// entered then, so that a later load can still supply it).
Painter* findPainter(const std::string& name);
bool hasPainter(const std::string& name);
// A painter over a copy of the base painter's document, entered under the derived name; null
// when the names are equal or the derived name is already in the directory.
Painter* findDerivedPainter(const std::string& baseName, const std::string& derivedName);
SVGEffect* findEffect(const std::string& name);
// The first name (in name order) the painter is entered under; empty when none.
std::string getPainterName(const Painter* painter);
void clearPainters();
void clearEffects();

// "rgba(r,g,b,a)" of a packed 0xAARRGGBB colour, the alpha as a fraction with six decimals.
std::string formatRgba(uint32 color);
// The low 32 bits of 64-bit FNV-1a over every name and value in name order.
uint32 hashParameters(const ParameterMap& parameters);

} // namespace Quillmark::Painters
