#pragma once
// The view inspector's tag for views that expose properties: the text of their "type"
// property. They get no description.

#include "core/String.h"

namespace Quillmark {
class UView;
}

namespace Quillmark::DevAzuva::Expose {

// False for views that expose nothing; otherwise true, with the "type" text as the tag when the
// view has that property and it holds a text, else with an empty tag; the description is emptied.
bool describeExposedType(UView* view, Core::String& tag, Core::String& description);

} // namespace Quillmark::DevAzuva::Expose
