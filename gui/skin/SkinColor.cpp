#include "gui/skin/SkinColor.h"

#include "gui/skin/UIDescription.h"
#include "gui/view/UScheme.h"

namespace Quillmark::Scheme {

SkinColor::SkinColor(const char8* name, GTK::StandardColor fallbackIndex) : name(name ? name : "")
{
	setFallback(GTK::Color(fallbackIndex));
	resolve();
}

SkinColor::SkinColor(const char8* name, const GTK::Color& fallbackColor) : name(name ? name : "")
{
	setFallback(fallbackColor);
	resolve();
}

SkinColor::SkinColor(const char8* name, const char8* fallbackText) : name(name ? name : "")
{
	setFallback(GTK::Color::parse(fallbackText ? fallbackText : ""));
	resolve();
}

SkinColor::SkinColor(const SkinColor& other)
: GTK::Color(other), ISkinDependent(), name(other.name), fallback(other.fallback)
{
}

SkinColor& SkinColor::operator=(const SkinColor& other)
{
	if(this != &other)
	{
		name = other.name;
		fallback = other.fallback;
		resolve();
	}
	return *this;
}

void SkinColor::resolve()
{
	GTK::Color& color = *this;
	const GTK::Color fallbackColor(fallback);
	if(name.empty())
	{
		color = fallbackColor;
		return;
	}
	GTK::Color found;
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(!wizard)
		wizard = getWizard();
	if(UIDescription* description = wizard ? wizard->peekDescription() : nullptr)
		if(description->findColor(name.c_str(), found))
		{
			color = found;
			return;
		}
	if(UScheme* scheme = UScheme::getCurrent(UScheme::getDefault()))
		if(scheme->findNamedColor(name.c_str(), found))
		{
			color = found;
			return;
		}
	if(GTK::Color::fromString(name.c_str(), found))
	{
		color = found;
		return;
	}
	color = fallbackColor;
}

} // namespace Quillmark::Scheme
