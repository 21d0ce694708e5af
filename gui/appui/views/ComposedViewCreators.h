#pragma once
// The creators of the view types that are unified views composed from the control layer's
// parts: captions, the text labels, titles and blocks, the banner, the symbol and the symbol
// tile, and the renderer view that the node's value name picks. Each builds through the view
// builder and returns the view with one reference for the caller.

#include "base/Types.h"

namespace Quillmark {

class UView;

namespace AppUI {

class CreatorParams;

namespace Views {

// "caption": a bold title followed by a rule to the right edge, over the value title.
UView* createCaption(const CreatorParams& params);
// "sub-caption": the caption at 85 % of the size.
UView* createSubCaption(const CreatorParams& params);
// A text over the whole view, over the value title, aligned by the node's "title-just" (left
// by default); a block wraps its words and follows its text's height.
UView* createTextView(const CreatorParams& params, bool block, uint32 fontStyle, uint16 colorId);
// "text-label" (italic) and "text-label-block" (plain) in colour 141.
UView* createTextLabel(const CreatorParams& params);
UView* createTextLabelBlock(const CreatorParams& params);
// "text-title", "text-title-block", "text-title-bold", "text-title-bold-block" in colour 30.
UView* createTextTitle(const CreatorParams& params);
UView* createTextTitleBlock(const CreatorParams& params);
UView* createTextTitleBold(const CreatorParams& params);
UView* createTextTitleBoldBlock(const CreatorParams& params);
// "text-banner": a bold title right-aligned by default in the banner box, with the node's
// symbol before it when the node names one.
UView* createTextBanner(const CreatorParams& params);
// "rendered-decor": the value box for the value name "value-display"; a bare unified view for
// any other name.
UView* createRenderedDecor(const CreatorParams& params);
// "symbol": the node's symbol over the whole view.
UView* createSymbolView(const CreatorParams& params);
// "symbol-tile": a switch-coloured square with the symbol inside and, when the node has a
// title, the title beside a tile wider than the golden ratio, else below it.
UView* createSymbolTile(const CreatorParams& params);

} // namespace Views
} // namespace AppUI
} // namespace Quillmark
