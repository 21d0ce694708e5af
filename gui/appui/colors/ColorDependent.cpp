#include "gui/appui/colors/ColorDependent.h"

namespace Quillmark::AppUI::Colors::Preference {

namespace ColorDependentDetail {

// Set while the coordinator lives, so that dependents outliving it at exit skip it.
Coordinator* gCoordinator = nullptr;

} // namespace ColorDependentDetail

Coordinator::Coordinator()
{
	ColorDependentDetail::gCoordinator = this;
	dependents.setNestingPolicy(1);
}

Coordinator::~Coordinator()
{
	ColorDependentDetail::gCoordinator = nullptr;
}

Coordinator& Coordinator::instance()
{
	static Coordinator coordinator;
	return coordinator;
}

void Coordinator::notifyDependents(uint32 role, uint32 color)
{
	dependents.forEach([&](ColorDependent* dependent) { dependent->onPreferenceColorChanged(role, color); });
}

ColorDependent::ColorDependent()
{
	Coordinator::instance().dependents.addListener(this);
}

ColorDependent::~ColorDependent()
{
	if(Coordinator* coordinator = ColorDependentDetail::gCoordinator)
		coordinator->dependents.removeListener(this);
}

} // namespace Quillmark::AppUI::Colors::Preference
