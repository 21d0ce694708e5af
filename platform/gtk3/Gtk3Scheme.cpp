/*
 * Answers the toolkit's questions about colours, appearance and widget metrics from the current
 * GTK theme, with the host's colour table and fixed sizes as fallbacks. Theme colours are looked
 * up in one style context, built on first use and kept until the theme changes. setListener()
 * notes the current theme as a key and connects to two GTK settings. Their notices lead to
 * themeChanged(), which compares keys, refreshes the cached state and then tells the listener.
 */
#include "platform/gtk3/Gtk3Scheme.h"

#include "platform/host/HostAppearance.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3SchemeDetail {

// The scheme's colour numbers: the platform colour each stands for, null for none.
constexpr const char8* kColorNames[40] = {
    "controlBackgroundColor", "controlHighlightColor", "controlLightHighlightColor", "controlShadowColor",
    "controlLightHighlightColor", "controlDarkShadowColor", "separatorColor", "separatorColor", "separatorColor",
    nullptr, nullptr, nullptr, "controlBackgroundColor", "controlTextColor", "disabledControlTextColor",
    "controlLightHighlightColor", "controlShadowColor", "windowBackgroundColor", "windowBackgroundColor",
    "windowBackgroundColor", "textColor", "disabledControlTextColor", nullptr, nullptr,
    "keyboardFocusIndicatorColor", "selectedControlColor", "textColor", "selectedTextColor",
    "controlBackgroundColor", "controlTextColor", "selectedRodaridBackgroundColor",
    "alternateSelectedControlTextColor", "windowBackgroundColor", "textColor", nullptr, "linkColor", nullptr,
    nullptr, nullptr, nullptr,
};

// Ties a platform colour name to the name GTK themes use for that role. A platform name without an
// entry, such as controlHighlightColor, is answered by the host's table.
struct ThemeColor
{
	const char8* platformName;
	const char8* themeName;
};

// Where the theme has a colour of that role.
constexpr ThemeColor kThemeColors[] = {
    {"controlBackgroundColor", "theme_base_color"},
    {"controlLightHighlightColor", "theme_base_color"},
    {"controlShadowColor", "borders"},
    {"controlDarkShadowColor", "borders"},
    {"separatorColor", "borders"},
    {"controlTextColor", "theme_fg_color"},
    {"disabledControlTextColor", "insensitive_fg_color"},
    {"windowBackgroundColor", "theme_bg_color"},
    {"textColor", "theme_text_color"},
    {"keyboardFocusIndicatorColor", "theme_selected_bg_color"},
    {"selectedControlColor", "theme_selected_bg_color"},
    {"selectedTextColor", "theme_selected_fg_color"},
    {"selectedRodaridBackgroundColor", "theme_selected_bg_color"},
    {"alternateSelectedControlTextColor", "theme_selected_fg_color"},
    {"linkColor", "link_color"},
};

// These two stand in when there is no screen to measure on or the measured size is not positive.
constexpr double kDefaultScrollBarWidth = 15;
constexpr double kDefaultTabHeight = 22;

// Packs as 0xAARRGGBB, each channel held to 0..1 and truncated, not rounded: opaque with red 1,
// green 0.5 and blue 0 gives 0xFFFF7F00.
uint32 packColor(const GdkRGBA& color)
{
	auto channel = [](double value) { return uint32(std::clamp(value, 0.0, 1.0) * 255.0); };
	return channel(color.alpha) << 24 | channel(color.red) << 16 | channel(color.green) << 8 | channel(color.blue);
}

// The natural size of a widget of the theme, measured without showing it.
int measure(GtkWidget* widget, bool width)
{
	// A new widget has only a floating reference. Sinking it makes the reference ours, so the
	// widget outlives gtk_widget_destroy() until the unref below; the caller must not use it
	// afterwards.
	g_object_ref_sink(widget);
	gint minimum = 0;
	gint natural = 0;
	if(width)
		gtk_widget_get_preferred_width(widget, &minimum, &natural);
	else
		gtk_widget_get_preferred_height(widget, &minimum, &natural);
	gtk_widget_destroy(widget);
	g_object_unref(widget);
	return natural;
}

} // namespace Gtk3SchemeDetail

using namespace Gtk3SchemeDetail;

Gtk3Scheme::~Gtk3Scheme()
{
	// The settings object can outlive this one, and its handlers hold a bare pointer to it.
	disconnect();
	listener = nullptr;
	if(style)
		g_object_unref(style);
}

tresult Gtk3Scheme::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IScheme::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IScheme*>(this);
		// Handed out without addRef(), which counts nothing here: the owner alone decides how long
		// the scheme lives.
		return ResultOk;
	}
	*object = nullptr;
	return ResultNoInterface;
}

void Gtk3Scheme::currentTheme(std::string& name, std::string& variant)
{
	name.clear();
	variant.clear();
	// An empty GTK_THEME counts as unset.
	if(const char* forced = g_getenv("GTK_THEME"); forced && *forced)
	{
		name = forced;
		// "Adwaita:dark" splits into "Adwaita" and "dark"; without a colon the variant stays
		// empty.
		if(const size_t colon = name.rfind(':'); colon != std::string::npos)
		{
			variant = name.substr(colon + 1);
			name.resize(colon);
		}
		// With GTK_THEME set, the settings are not asked, so the prefer-dark switch has no effect
		// on the answer.
		return;
	}
	GtkSettings* settings = gtk_settings_get_default();
	if(!settings)
		return;
	gchar* theme = nullptr;
	gboolean preferDark = false;
	g_object_get(settings, "gtk-theme-name", &theme, "gtk-application-prefer-dark-theme", &preferDark, nullptr);
	name = theme ? theme : "";
	// g_object_get() hands over a copy of the string, which is ours to free; g_free() accepts
	// null.
	g_free(theme);
	if(preferDark)
		variant = "dark";
}

tresult Gtk3Scheme::getAppearance(int32& appearance)
{
	std::string name;
	std::string variant;
	currentTheme(name, variant);
	auto endsWith = [](const std::string& text, const char* end) {
		const size_t length = std::strlen(end);
		return text.size() >= length && text.compare(text.size() - length, length, end) == 0;
	};
	// The contrast themes are tested first, so "HighContrast" with the dark variant is still 4.
	// The comparisons are exact, and when no settings exist both strings are empty and the answer
	// is 1.
	if(name == "HighContrast")
		appearance = 4;
	else if(name == "HighContrastInverse")
		appearance = 3;
	else if(variant == "dark" || endsWith(name, "-dark"))
		appearance = 2;
	else
		appearance = 1;
	return ResultOk;
}

bool Gtk3Scheme::themeColor(const char8* name, uint32& argb)
{
	GdkScreen* screen = gdk_screen_get_default();
	if(!screen || !name)
		return false;
	if(!style)
	{
		// The colours a plain top-level window sees.
		style = gtk_style_context_new();
		GtkWidgetPath* path = gtk_widget_path_new();
		gtk_widget_path_append_type(path, GTK_TYPE_WINDOW);
		gtk_style_context_set_path(style, path);
		gtk_widget_path_unref(path);
		gtk_style_context_set_screen(style, screen);
	}
	GdkRGBA color{};
	if(!gtk_style_context_lookup_color(style, name, &color))
		return false;
	// Written only on success, so callers can go on to their fallback with argb untouched.
	argb = packColor(color);
	return true;
}

tresult Gtk3Scheme::getNamedColor(const char8* name, uint32& argb)
{
	if(!name || std::strcmp(name, "Accent") != 0)
		return ResultInvalidArgument;
	if(themeColor("theme_selected_bg_color", argb))
		return ResultOk;
	return Host::appearanceNamedColor("controlAccentColor", argb) ? ResultOk : ResultFalse;
}

tresult Gtk3Scheme::getSystemColor(int32 index, uint32& argb)
{
	if(index < 0 || index >= 40 || !kColorNames[index])
		return ResultFalse;
	// styleColor() has already tried the theme and the host by name; the lookup by number is the
	// last resort.
	if(styleColor(kColorNames[index], argb) || Host::appearanceColor(index, argb))
		return ResultOk;
	return ResultFalse;
}

bool Gtk3Scheme::styleColor(const char8* platformName, uint32& argb)
{
	if(!platformName)
		return false;
	// A matching entry whose colour the theme lacks does not end the search in failure: the loop
	// runs out and the host is asked.
	for(const ThemeColor& entry : kThemeColors)
		if(std::strcmp(entry.platformName, platformName) == 0 && themeColor(entry.themeName, argb))
			return true;
	return Host::appearanceNamedColor(platformName, argb);
}

tresult Gtk3Scheme::getMetric(int32 metric, double& value)
{
	if(metric != 0 && metric != 1)
		return ResultInvalidArgument;
	// Widgets cannot be created without a screen, so the fixed sizes are the answer there.
	if(!gdk_screen_get_default())
	{
		value = metric == 0 ? kDefaultScrollBarWidth : kDefaultTabHeight;
		return ResultOk;
	}
	int measured = 0;
	if(metric == 0)
		measured = measure(gtk_scrollbar_new(GTK_ORIENTATION_VERTICAL, nullptr), true);
	else
	{
		GtkWidget* notebook = gtk_notebook_new();
		// A notebook without pages has no tab to measure. The page is an empty box, so its content
		// adds no height of its own.
		gtk_notebook_append_page(GTK_NOTEBOOK(notebook), gtk_box_new(GTK_ORIENTATION_VERTICAL, 0), gtk_label_new("Tab"));
		measured = measure(notebook, false);
	}
	value = measured > 0 ? double(measured) : (metric == 0 ? kDefaultScrollBarWidth : kDefaultTabHeight);
	return ResultOk;
}

tresult Gtk3Scheme::setListener(ISchemeListener* newListener)
{
	listener = newListener;
	// Runs before anything is connected, so setting a listener twice does not leave two sets of
	// handlers.
	disconnect();
	if(!listener)
		return ResultOk;
	GtkSettings* settings = gtk_settings_get_default();
	if(!settings)
		return ResultOk;
	std::string name;
	std::string variant;
	currentTheme(name, variant);
	// The baseline for themeChanged(): without it the first notice would count as a change even if
	// the theme were the same.
	themeKey = name + ":" + variant;
	nameHandler = g_signal_connect(settings, "notify::gtk-theme-name", G_CALLBACK(&Gtk3Scheme::onThemeNotice), this);
	darkHandler =
	    g_signal_connect(settings, "notify::gtk-application-prefer-dark-theme", G_CALLBACK(&Gtk3Scheme::onThemeNotice), this);
	return ResultOk;
}

void Gtk3Scheme::disconnect()
{
	GtkSettings* settings = gtk_settings_get_default();
	for(unsigned long* handler : {&nameHandler, &darkHandler})
	{
		// The ids are zeroed even when there are no settings, so a second call finds nothing to
		// disconnect.
		if(*handler && settings)
			g_signal_handler_disconnect(settings, *handler);
		*handler = 0;
	}
}

void Gtk3Scheme::onThemeNotice(void*, void*, void* self)
{
	static_cast<Gtk3Scheme*>(self)->themeChanged();
}

void Gtk3Scheme::themeChanged()
{
	std::string name;
	std::string variant;
	currentTheme(name, variant);
	// While GTK_THEME stays the same, a change of the settings yields the same key, and the notice
	// ends here.
	const std::string key = name + ":" + variant;
	// Setting a property to the value it has is no change.
	if(key == themeKey)
		return;
	themeKey = key;
	// The theme's colours are looked up afresh.
	if(style)
		g_object_unref(style);
	style = nullptr;
	// The host's table is brought up to date before the listener is told, because the listener may
	// ask for colours at once. With hosted set, the table is left as it is.
	if(!hosted)
	{
		// The host's table, which answers the colours the theme lacks, follows the theme.
		int32 appearance = 1;
		getAppearance(appearance);
		Host::setAppearance(appearance);
	}
	// A listener replaced while it is told stays alive for the call.
	if(IPtr<ISchemeListener> told = listener)
		told->appearanceChanged();
}

} // namespace Quillmark::UI::Platform::Gtk3
