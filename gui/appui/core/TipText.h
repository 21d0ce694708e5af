#pragma once
// The tooltip of an AppUI control or view: its own tooltip or the tip its value's state picks,
// a title part and a value part that a tip-text provider may rewrite, and the key of the command
// assigned to the view.

#include "base/FUnknown.h"

namespace Quillmark {

class String;
class UView;

namespace AppUI {

class ITipTextProvider;

// A tooltip of the view's own, else for a product: tips in its bag, a title or value accessor
// whose text is cut short, or a provider.
bool hasTipText(UView* view);
// For a control: the provider its value answers, else that of the value's listener; null
// otherwise.
IPtr<ITipTextProvider> findTipTextProvider(UView* view);
// Appends the view's tooltip to the text; a view without a product leaves the text alone.
void buildTipText(UView* view, String& text);

} // namespace AppUI
} // namespace Quillmark
