#pragma once
// The creators of the controls that drag items between places: the drag marker and the drag
// widget are drag components made straight from the node (no control builder, so no template
// attributes), the drag starter and the drag token are unified controls whose behaviours drag
// what the listener of their value gives.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// "drag-marker": "mode", "source", "target", "cursor" and the node's tooltip.
UControl* createDragMarker(const CreatorParams& params);
// "drag-widget": the same without the tooltip.
UControl* createDragWidget(const CreatorParams& params);
// "drag-starter": a symbol, with the title beside it when there is one; "No Title?" and
// "No Symbol?" without a symbol.
UControl* createDragStarter(const CreatorParams& params);
// "drag-token": its title or the text of its string value, with a remove widget when it has an
// "aux-value" property; "No Title?" and "No String-Value?" with neither.
UControl* createDragToken(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
