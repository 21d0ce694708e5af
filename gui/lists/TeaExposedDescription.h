#pragma once
// The view inspector's description of views that expose properties: the text of their "type"
// property.

#include "core/String.h"

namespace Quillmark {
class UView;
}

namespace Quillmark::DevAzuva::Expose {

// False for views that expose nothing; otherwise true, with the "type" text when the view has
// that property and it holds a text, else with an empty text.
bool describeExposedType(UView* view, Core::String& text);

} // namespace Quillmark::DevAzuva::Expose
