#include "gui/customsettings/ViewIdPath.h"

#include "gui/app/UBaseView.h"
#include "gui/view/UView.h"

namespace Quillmark::CustomSettings {

bool collectViewIDPath(const UView* view, std::vector<std::string>& path)
{
	path.clear();
	return prependViewIDs(view, path);
}

bool prependViewIDs(const UView* view, std::vector<std::string>& path)
{
	std::vector<std::string> ids;
	for(const UView* each = view; each; each = each->getParent())
	{
		// Only a root view embedded in place (state 0) names its place: one shown in a window
		// of its own, full screen for one, stands for no place of the layout.
		auto* base = dynamic_cast<const UBaseView*>(each);
		if(base && base->getWindowState() != UBaseView::kEmbedded)
			continue;
		if(const char8* id = each->getViewID())
			ids.emplace_back(id);
	}
	path.insert(path.begin(), ids.rbegin(), ids.rend());
	return !path.empty();
}

} // namespace Quillmark::CustomSettings
