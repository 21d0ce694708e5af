#pragma once
// The system appearance on GTK: light, dark and the high-contrast themes from GTK's theme
// settings, the scheme's colours from the theme's named colours (else the host's table), the
// accent as the selection colour, the scroll-bar width and tab height measured on the theme's
// widgets, and one notice to the listener per change of the theme.

#include "ui/platform/PlatformServices.h"

#include <string>

typedef struct _GtkStyleContext GtkStyleContext;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3Scheme : public IScheme
{
public:
	explicit Gtk3Scheme(bool hosted = false) : hosted(hosted) {}
	~Gtk3Scheme();
	Gtk3Scheme(const Gtk3Scheme&) = delete;
	Gtk3Scheme& operator=(const Gtk3Scheme&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// Watches GTK's theme while a listener is set.
	tresult setListener(ISchemeListener* listener) override;
	// Only "Accent", exactly: the selection colour; 2 for other names.
	tresult getNamedColor(const char8* name, uint32& argb) override;
	// 2 for a "...-dark" theme or a dark variant, 4 for "HighContrast", 3 for
	// "HighContrastInverse", else 1.
	tresult getAppearance(int32& appearance) override;
	// 1 for numbers without a colour and outside 0 to 39.
	tresult getSystemColor(int32 index, uint32& argb) override;
	// 0 the scroll-bar width, 1 the tab height; 2 for other metrics.
	tresult getMetric(int32 metric, double& value) override;

	// The theme as GTK uses it: GTK_THEME ("name[:variant]") first, else the settings.
	static void currentTheme(std::string& name, std::string& variant);
	// A style colour by its platform name ("textColor", ...): the theme's, else the appearance's.
	bool styleColor(const char8* platformName, uint32& argb);
	// A theme colour ("theme_bg_color", ...) as 0xAARRGGBB; false when the theme lacks it.
	bool themeColor(const char8* name, uint32& argb);

private:
	static void onThemeNotice(void* settings, void* property, void* self);
	void themeChanged();
	void disconnect();

	bool hosted;
	IPtr<ISchemeListener> listener;
	unsigned long nameHandler = 0;
	unsigned long darkHandler = 0;
	std::string themeKey;
	GtkStyleContext* style = nullptr;
};

} // namespace Quillmark::UI::Platform::Gtk3
