#pragma once
// A select callback with its own count (starting at 1) that answers as the adapter does: the
// base of callbacks that only care for some of the operations.

#include "gui/menus/ISelectCallback.h"

#include <atomic>

namespace Quillmark::MenuTrees {

class SelectCallbackFullAdapter : public Core::ReferenceImpl<SelectCallbackAdapter, std::atomic<int>>
{
};

} // namespace Quillmark::MenuTrees
