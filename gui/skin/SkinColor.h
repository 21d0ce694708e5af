#pragma once
// A colour that code names by a skin colour name: resolved against the loaded skin, then the
// current scheme, then as colour text, else a fallback the code gives; resolved again whenever
// the skin is reloaded.

#include "graphics/gtk/Color.h"
#include "gui/skin/UIWizard.h"

#include <string>

namespace Quillmark::Scheme {

class SkinColor : public GTK::Color, public ISkinDependent
{
public:
	SkinColor(const char8* name, GTK::StandardColor fallback);
	SkinColor(const char8* name, const GTK::Color& fallback);
	// The fallback as colour text (opaque black when it is not understood).
	SkinColor(const char8* name, const char8* fallbackText);
	// Every colour is registered once with the wizard, copies included.
	SkinColor(const SkinColor& other);
	// Takes the name and fallback and resolves them; the registration stays this colour's own.
	SkinColor& operator=(const SkinColor& other);
	~SkinColor() override = default;

	void skinChanged() override { resolve(); }

	const std::string& getName() const { return name; }
	// 0xAARRGGBB.
	uint32 getFallback() const { return fallback; }
	const GTK::Color& getColor() const { return *this; }

	void resolve();

private:
	void setFallback(const GTK::Color& color) { fallback = color.toARGB(); }

	std::string name;
	uint32 fallback = 0xFF000000;
};

} // namespace Quillmark::Scheme
