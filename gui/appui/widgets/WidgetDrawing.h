#pragma once
// The outline drawing the value widgets share on a draw device.

#include "base/Types.h"

namespace Quillmark {
namespace Graphics {
class IDrawDevice;
}
namespace GTK::ComplexShape {
class ShapePoints;
}

namespace AppUI::Widgets {

// State 0x100: the product hides its value part.
constexpr uint32 kStateHidden = 0x100;
// White with zero alpha: a colour that shows nothing.
constexpr uint32 kInvisibleWhite = 0x00FFFFFF;
// The product's pending change of the value.
constexpr uint16 kPendingValue = 0x40;

// The overlay composed over the base at the opacity (16-bit alpha).
uint32 layOver(uint32 base, uint32 overlay, uint16 alpha);

// Nothing for a null outline or colour 0.
void fillShape(Graphics::IDrawDevice& device, const GTK::ComplexShape::ShapePoints* outline, uint32 color);
void strokeShape(Graphics::IDrawDevice& device, const GTK::ComplexShape::ShapePoints* outline, uint32 color,
                   double lineWidth);

} // namespace AppUI::Widgets
} // namespace Quillmark
