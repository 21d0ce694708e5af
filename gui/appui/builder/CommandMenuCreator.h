#pragma once
// The creator of the command menu, a small drop-down whose behaviour opens a menu of commands:
// narrower than 1.75 units per unit of height it shows only a symbol or the menu mark, wider
// also a value text (the placeholder) and a title or a symbol.

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

namespace Controls {

// Never on; wide with both a title and a symbol it reports "Symbol AND title? - not allowed!".
UControl* createCommandMenu(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
