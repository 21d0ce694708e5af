#pragma once
// The creators of the controls that mainly show text: state symbols and state texts, status-line
// displays, single-line, multi-line and markdown value displays, the text entries and the search
// field.

#include "components/TranslatedString.h"

namespace Quillmark {

class UControl;

namespace AppUI {

class CreatorParams;

// The placeholder a search field shows while it is empty, unless its node gives its own.
const TranslatedString& searchText();

namespace Controls {

// A symbol with the node's title, or, bound to a text value, the value's own text in italic;
// "No Symbol?" without a symbol.
UControl* createStateSymbol(const CreatorParams& params);
UControl* createStateTextValue(const CreatorParams& params);
// A switch gadget with the title, the bold state text and an optional symbol; a node without a
// title (a title value counts) reports "No Symbols?" and "No Title?". The push variant keeps the
// look of a value that is not 0 off.
UControl* createStatusLineDisplay(const CreatorParams& params);
UControl* createStatusLineOnoffDisplay(const CreatorParams& params);
UControl* createTextDisplay(const CreatorParams& params);
UControl* createTextDisplayBlock(const CreatorParams& params);
UControl* createTextDisplayMarkdownBlock(const CreatorParams& params);
UControl* createTextEntry(const CreatorParams& params);
UControl* createTextEntryCustom(const CreatorParams& params);
// A text entry that hands every keystroke to its value, whatever "focus" says.
UControl* createTextEntryImmediate(const CreatorParams& params);
// Writes its defaults for "symbol", "placeholder" and "symbol-color" into the node where the
// node lacks them, so that whatever reads the node later sees them too.
UControl* createTextSearch(const CreatorParams& params);

} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
