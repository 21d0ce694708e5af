#pragma once
// The identifiers of a view and its enclosing views, outermost first: the place by which a
// custom-settings model is found again.

#include <string>
#include <vector>

namespace Quillmark {
class UView;
}

namespace Quillmark::CustomSettings {

// Empties the list first; true when it is not empty afterwards.
bool collectViewIDPath(const UView* view, std::vector<std::string>& path);
// Puts the identifiers of the view and its ancestors in front of what the list holds; a root
// view that is not in its normal window state (full screen, say) gives none of its own.
bool prependViewIDs(const UView* view, std::vector<std::string>& path);

} // namespace Quillmark::CustomSettings
