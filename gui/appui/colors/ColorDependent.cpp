#include "gui/appui/colors/ColorDependent.h"

#include "gui/appui/colors/ApplicationColorPreferences.h"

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

void Coordinator::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	if(const LAB::Color* color = value.getIf<LAB::Color>())
	{
		// Copies: the hue following writes preferences, which may change what name and value
		// point at.
		const std::u16string title(name);
		const LAB::Color changed = *color;
		Preference::notifyDependents(title, labToRgb(changed));
		if(title == kSceneColorTitle)
			Preference::followSceneHue(changed.hue);
	}
	else if(const bool* on = value.getIf<bool>())
	{
		const std::u16string title(name);
		const bool state = *on;
		Preference::switchChanged(title, state);
		Preference::propagateSwitch(title, state);
	}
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
