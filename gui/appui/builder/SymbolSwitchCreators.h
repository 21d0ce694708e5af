#pragma once
// The creators of the clickable symbol controls: the symbol switches (custom push symbols,
// repeat, transport and zone push switches), the symbol tiles, the rotary value dial and the
// tool switch. Tiles and the dial put their title beside the square only when the control is
// wider than the golden ratio; a ratio equal to it keeps the square over the title.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// The symbol switches; a node with neither title, title value, symbol nor "custom-draw"
// reports "No Title?", "No Symbol?" and "No Custom Draw ID?".
UControl* createPushSymbolCustom(const CreatorParams& params);
UControl* createRepeatSwitch(const CreatorParams& params);
UControl* createTransportHoldSwitch(const CreatorParams& params);
UControl* createTransportOnOffSwitch(const CreatorParams& params);
UControl* createTransportOnSwitch(const CreatorParams& params);
UControl* createTransportPushSwitch(const CreatorParams& params);
UControl* createTransportStopSwitch(const CreatorParams& params);
UControl* createZonePushSwitch(const CreatorParams& params);

// The symbol tiles; a node with neither symbol nor "custom-draw" reports "No Symbol?" and
// "No Custom Draw ID?", whatever title it has.
UControl* createSymbolOnTile(const CreatorParams& params);
UControl* createSymbolOnOffTile(const CreatorParams& params);
UControl* createSymbolPushTile(const CreatorParams& params);

// "value-dial": never in error.
UControl* createValueDial(const CreatorParams& params);

// "tool-switch": the switch of the controller's tool named by the node's value name (null for
// a hidden tool), else a plain on switch over the control value (null without one).
UControl* createToolSwitch(const CreatorParams& params);

// Wider than the golden ratio, in the control's units.
bool isWiderThanGolden(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
