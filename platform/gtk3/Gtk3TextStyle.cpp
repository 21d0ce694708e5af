/*
 * Turns font, colour, selection and inset settings into one CSS text and loads it into a provider
 * attached to a widget's style context. Accepted settings are stored first, then apply() rebuilds
 * the whole text from the stored state. When no selection colour was given, the theme's is
 * adjusted in HSV against the control's own text and background. The widget is kept as a plain
 * pointer without a reference, so it must still exist when the style object is destroyed.
 */
#include "platform/gtk3/Gtk3TextStyle.h"

#include "base/ToUtf8String.h"
#include "platform/flatcanvas/IFontFace.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3TextStyleDetail {

// The components run from 0 to 1, hue included, as GTK's conversion functions take and return
// them.
struct Hsva
{
	double h = 0;
	double s = 0;
	double v = 0;
	double a = 0;
};

Hsva hsvaOf(uint32 colour)
{
	Hsva out;
	gtk_rgb_to_hsv(((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0, (colour & 0xFF) / 255.0, &out.h, &out.s,
	               &out.v);
	out.a = (colour >> 24) / 255.0;
	return out;
}

uint32 colourOf(const Hsva& hsva)
{
	double r = 0;
	double g = 0;
	double b = 0;
	// GTK refuses components outside 0 to 1 and would leave r, g and b at 0, while callers may
	// shift the brightness by 0.5 past either end.
	gtk_hsv_to_rgb(std::clamp(hsva.h, 0.0, 1.0), std::clamp(hsva.s, 0.0, 1.0), std::clamp(hsva.v, 0.0, 1.0), &r, &g, &b);
	auto channel = [](double value) { return uint32(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); };
	return channel(hsva.a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

uint32 colourOfRgba(const GdkRGBA& rgba)
{
	auto channel = [](double value) { return uint32(std::lround(std::clamp(value, 0.0, 1.0) * 255.0)); };
	return channel(rgba.alpha) << 24 | channel(rgba.red) << 16 | channel(rgba.green) << 8 | channel(rgba.blue);
}

} // namespace Gtk3TextStyleDetail

using namespace Gtk3TextStyleDetail;

std::string cssColour(uint32 colour)
{
	char text[64];
	std::snprintf(text, sizeof text, "rgba(%u,%u,%u,%.3f)", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
	              (colour >> 24) / 255.0);
	return text;
}

// The text comparison weighs brightness by opacity, the background comparison does not. Opaque
// white text over an opaque selection of brightness 0.9 differs by 0.1, so the selection drops to
// 0.4.
uint32 readableSelectionColour(uint32 text, uint32 background, uint32 selection)
{
	const Hsva t = hsvaOf(text);
	const Hsva b = hsvaOf(background);
	Hsva s = hsvaOf(selection);
	if(std::fabs(t.a * t.v - s.a * s.v) < 0.2)
		s.v = t.v > 0.5 ? s.v - 0.5 : s.v + 0.5;
	else if(std::fabs(b.v - s.v) < 0.2)
	{
		if(s.a < 0.5)
			s.a += 0.5;
		else
			s.v = b.v > 0.5 ? s.v - 0.5 : s.v + 0.5;
	}
	else
		return selection;
	return colourOf(s);
}

Gtk3TextStyle::Gtk3TextStyle(GtkWidget* styled, const char* nodeName, const char* baseCss)
: widget(styled), node(nodeName ? nodeName : ""), base(baseCss ? baseCss : "")
{
	provider = gtk_css_provider_new();
	// One step above the application priority lets these rules win over application-wide CSS. The
	// provider is added to this widget's context only, so it does not style child widgets.
	gtk_style_context_add_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider),
	                               GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);
}

Gtk3TextStyle::~Gtk3TextStyle()
{
	// The context holds a reference of its own, so the provider is detached before ours is
	// dropped.
	if(widget && provider)
		gtk_style_context_remove_provider(gtk_widget_get_style_context(widget), GTK_STYLE_PROVIDER(provider));
	if(provider)
		g_object_unref(provider);
}

bool Gtk3TextStyle::setFontFace(FUnknown* font)
{
	if(!font)
		return false;
	Graphics::IFontFace* face = nullptr;
	// A successful query hands over a reference, which is released below once family, size and
	// flags have been copied.
	if(font->queryInterface(Graphics::IFontFace::iid, reinterpret_cast<void**>(&face)) != ResultOk || !face)
		return false;
	Graphics::IFontDescription* description = face->getDescription();
	const char16* name = description ? description->getFamilyName() : nullptr;
	size_t length = 0;
	while(name && name[length] && length < 1024)
		length++;
	family = name ? utf16ToUtf8(name, length) : std::string();
	const float size = face->getSize();
	// An unusable size becomes 0, which makes apply() leave the font size out and the theme's
	// stand.
	fontSize = std::isfinite(size) && size > 0 ? std::min<double>(size, 1000.0) : 0;
	const int32 flags = face->getFlags();
	bold = (flags & Graphics::kFaceBold) != 0;
	italic = (flags & Graphics::kFaceItalic) != 0;
	face->release();
	// A new font is the new base of the render scale.
	if(baseFontSize > 0 && fontSize > 0)
		baseFontSize = fontSize;
	apply();
	return true;
}

// The base size is captured once and each factor multiplies that base, so factors do not compound:
// a 12 unit font scaled by 2 gives 24, and a later 1.5 gives 18, not 36.
void Gtk3TextStyle::applyRenderScale(double factor)
{
	if(!std::isfinite(factor) || factor <= 0)
		return;
	if(std::fabs(baseFontSize) < 2.220446049250313e-16)
	{
		if(fontSize > 0)
			baseFontSize = fontSize;
		else
		{
			const PangoFontDescription* themeFont = nullptr;
			GtkStyleContext* context = gtk_widget_get_style_context(widget);
			gtk_style_context_get(context, gtk_style_context_get_state(context), "font", &themeFont, nullptr);
			if(themeFont)
			{
				const int size = pango_font_description_get_size(themeFont);
				// Pango counts in PANGO_SCALE-ths. An absolute size is in pixels and is taken to
				// points at 96 dpi, so 16 pixels become 12.
				baseFontSize = pango_font_description_get_size_is_absolute(themeFont) ? size / double(PANGO_SCALE) * 0.75
				                                                                       : size / double(PANGO_SCALE);
				// The style context returns a copy of the font description, which the caller has
				// to free.
				pango_font_description_free(const_cast<PangoFontDescription*>(themeFont));
			}
			if(baseFontSize <= 0)
				baseFontSize = 10;
		}
	}
	scale = factor;
	fontSize = baseFontSize * scale;
	apply();
}

void Gtk3TextStyle::setColours(uint32 text, uint32 background)
{
	textColour = text;
	backgroundColour = background;
	apply();
}

// An empty argument keeps the earlier colour; it does not clear it.
void Gtk3TextStyle::setSelectionColour(std::optional<uint32> background, std::optional<uint32> text)
{
	if(background)
		selectionBackground = background;
	if(text)
		selectionText = text;
	apply();
}

void Gtk3TextStyle::setHorizontalInset(int32 points)
{
	// An inset of 0 is still a set value and writes a padding of 0px, overriding the theme's. Only
	// an inset that was never set leaves the padding alone.
	inset = std::clamp<int32>(points, 0, 10000);
	apply();
}

void Gtk3TextStyle::setOutlineHidden(bool hidden)
{
	outlineHidden = hidden;
	apply();
}

uint32 Gtk3TextStyle::themeSelectionColour() const
{
	// The lookup writes only when the theme defines the name, so this blue remains as the
	// fallback.
	GdkRGBA rgba{0.29, 0.56, 0.85, 1.0};
	gtk_style_context_lookup_color(gtk_widget_get_style_context(widget), "theme_selected_bg_color", &rgba);
	return colourOfRgba(rgba);
}

void Gtk3TextStyle::apply()
{
	std::string own = base;
	if(!family.empty())
	{
		// The family goes in quotes; a quote or backslash in it would end them.
		std::string quoted;
		for(char c : family)
			if(c != '"' && c != '\\' && c != '\n')
				quoted += c;
		own += "font-family: \"" + quoted + "\";";
	}
	if(fontSize > 0)
	{
		// The toolkit's points are the drawing's units (one to a pixel at scale 1), as the text
		// the toolkit draws itself is measured: CSS points (4/3 of a pixel) would make the
		// field's text taller than the line the toolkit gives it.
		char size[48];
		std::snprintf(size, sizeof size, "font-size: %.2fpx;", fontSize);
		own += size;
	}
	if(bold)
		own += "font-weight: bold;";
	if(italic)
		own += "font-style: italic;";
	if(textColour)
		own += "color: " + cssColour(*textColour) + "; caret-color: " + cssColour(*textColour) + ";";
	// A theme's background image would be painted over the plain colour, so it is switched off
	// too.
	if(backgroundColour)
		own += "background-color: " + cssColour(*backgroundColour) + "; background-image: none;";
	if(inset)
		own += "padding-left: " + std::to_string(*inset) + "px; padding-right: " + std::to_string(*inset) + "px;";
	if(outlineHidden)
		own += "outline-style: none; box-shadow: none;";
	std::string text = own.empty() ? std::string() : node + " {" + own + "}";
	// The selection stays readable over our colours: the given colour, else the theme's made
	// readable over them.
	std::optional<uint32> selection = selectionBackground;
	if(!selection && textColour && backgroundColour)
		selection = readableSelectionColour(*textColour, *backgroundColour, themeSelectionColour());
	// The text colour alone is enough for this rule, because selected text would otherwise take
	// the theme's selection colour.
	if(selection || selectionText || textColour)
	{
		text += node + " selection, " + node + " selection:focus {";
		if(selection)
			text += "background-color: " + cssColour(*selection) + ";";
		if(selectionText)
			text += "color: " + cssColour(*selectionText) + ";";
		else if(textColour)
			text += "color: " + cssColour(*textColour) + ";";
		text += "}";
	}
	// Reloading a provider makes GTK restyle the widget, so an unchanged text is not loaded again.
	if(text == css && provider)
		return;
	css = text;
	// Loading replaces the provider's former content, which is why the text has to carry every
	// setting and not just the changed one.
	gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
}

} // namespace Quillmark::UI::Platform::Gtk3
