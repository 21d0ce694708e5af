#pragma once
// The policy that decides where keyboard focus goes next inside a view; views keep one with a
// reference. Its traversal operations come with focus navigation.

#include "core/IReference.h"

namespace Quillmark::UI {

class IFocusTraversalPolicy : public Core::IReference
{
};

} // namespace Quillmark::UI
