#pragma once
// Keeps one dependent registered on each of several views and takes it off when the view is
// destroyed, or when the helper goes first.

#include "ui/context/ViewListeners.h"

#include <map>

namespace Quillmark {

class IDependent;
class UView;

class GTreeViewerDependencyHelper : public UI::ViewAdapter<UI::IViewListener>
{
public:
	GTreeViewerDependencyHelper() = default;
	// Takes its dependents and itself off the views still in its map.
	~GTreeViewerDependencyHelper() override;
	GTreeViewerDependencyHelper(const GTreeViewerDependencyHelper&) = delete;
	GTreeViewerDependencyHelper& operator=(const GTreeViewerDependencyHelper&) = delete;

	// A view that is there already keeps its pair.
	void addDependent(UView* view, IDependent* dependent);
	void viewDestroyed(const UI::ViewEvent& event) override;
	size_t countViews() const { return dependents.size(); }

private:
	struct Registration
	{
		IDependent* dependent;
		uint64 viewId;
	};
	std::map<UView*, Registration> dependents;
};

} // namespace Quillmark
