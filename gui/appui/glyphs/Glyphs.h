#pragma once
// The small vector pictograms of the AppUI controls: marks, boxes, the toggle, circles,
// chevrons, triangles, handles and bars. Each draws into a pixel rectangle of a device and
// derives every measure from that rectangle, so it scales with its control.
//
// Common arguments: the device, the rectangle, the product's state word and two packed
// 0xAARRGGBB colours, `color` for the mark or stroke and `color2` for the fill. A colour 0 stands
// for the device's pen or brush colour as each glyph says. The state bits read are 0x8 value
// enabled, 0x10 mouse over, 0x20 pressed, 0x200 value on, 0x400 at minimum, 0x800 at maximum and
// 0x1000 (set by the control type: draw the frame or ring).
//
// Vector glyphs draw through the device's draw device inside a saved and restored state, so the
// colours, width, line style and antialiasing they set end with the call; the wedge, the bullet,
// the value stepper, the preview's play triangle, the boxes and the separator set the device's
// own pen or brush, which stay set. Everything runs on the user-interface thread.

#include "base/Rect.h"
#include "base/Types.h"

namespace Quillmark {

namespace GTK {
class IDevice;
}

namespace AppUI::Glyphs {

// Where the scroller arrow points; other values draw nothing.
enum Direction : int32
{
	kDirectionUp = 0,
	kDirectionRight = 2,
	kDirectionDown = 4,
	kDirectionLeft = 6
};

// The shape every glyph with the common arguments has, so that a widget can keep one.
using GlyphFunction = void (*)(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);

// Marks and boxes: mark colour (pen for 0) and fill colour (brush for 0).
void drawCheckMarkGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawCheckMarkPartialGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawCrossMarkGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawRadioMarkGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawCheckBoxGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawCheckBoxPartialGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawCrossBoxGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawRadioButtonGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
// The rounded box on the device's own pen and brush, each set first when its colour is not 0.
void drawGlyphBox(GTK::IDevice& device, const Rect& rect, uint32 frameColor, uint32 fillColor);

// Circles and the toggle: mark colour (pen for 0) and fill colour (brush for 0).
void drawToggleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawCircleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawColorSliderHandleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawRemoveGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawPreviewGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
// Uses only the rectangle's left, top and bottom.
void drawSearchGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);

// Chevrons and triangles draw with `color` alone. For 0 the option-menu triangle and the
// chevron take the brush colour, the sort mark and the info triangle the pen colour, the
// scroller arrow and the stepper draw transparent, the bullet and the wedge keep the brush.
void drawOptionMenuGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawValueUpDownGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawCommandBulletGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawSortMarkGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawExpandTriangleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2,
                             bool centered);
void drawExpandTriangleGlyphLeft(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawExpandTriangleGlyphCentered(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color,
                                     uint32 color2);
// Stroked with the line width the device's drawing state already has.
void drawScrollerArrowGlyph(GTK::IDevice& device, const Rect& rect, Direction direction, uint32 state, uint32 color,
                            uint32 color2);
void drawInfoTriangleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawWedgeGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);

// Handles, markers and bars draw with `color` alone: the brush colour for 0, the pen colour
// for the tab underline.
void drawDragMarkerGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawDragHandleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
// The icon-font glyph "reorderIcon"; nothing when no icon font has it.
void drawReorderHandleGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
void drawNavTabTopGlyph(GTK::IDevice& device, const Rect& rect, uint32 state, uint32 color, uint32 color2);
// The splitter bar in the scene's colours 17, 18 and 19; style 8 adds the grip. Horizontal only
// when the rectangle is wider than high.
void drawSeparatorGlyph(GTK::IDevice& device, const Rect& rect, int32 style);

} // namespace AppUI::Glyphs

} // namespace Quillmark
