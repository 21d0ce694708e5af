#pragma once
// The look of a GTK text control that the toolkit sets: font (family, size and style of the
// toolkit's face), colours, selection colours and a horizontal inset, written as the CSS of a
// provider of the widget's own. Also the rule that keeps a selection readable over the
// control's own colours.

#include "base/FUnknown.h"

#include <optional>
#include <string>

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkCssProvider GtkCssProvider;

namespace Quillmark::UI::Platform::Gtk3 {

// 0xAARRGGBB as CSS rgba().
std::string cssColour(uint32 colour);

// The selection colour that stays readable over the text and background colours (all
// 0xAARRGGBB): when the selection is about as bright as the text, it becomes 0.5 darker (over
// bright text) or brighter; else when it is about as bright as the background, it becomes more
// opaque, or 0.5 darker or brighter after the background; else it stays.
uint32 readableSelectionColour(uint32 text, uint32 background, uint32 selection);

class Gtk3TextStyle
{
public:
	// The CSS applies to the widget (the node names say which of its parts), after the base
	// declarations for that node.
	Gtk3TextStyle(GtkWidget* widget, const char* node, const char* base = "");
	~Gtk3TextStyle();
	Gtk3TextStyle(const Gtk3TextStyle&) = delete;
	Gtk3TextStyle& operator=(const Gtk3TextStyle&) = delete;

	// The face's family, size and style; false for null or anything that is not a face.
	bool setFontFace(FUnknown* font);
	// The size that the render scale multiplies: the font's (or the theme's) on the first call.
	void applyRenderScale(double scale);
	void setColours(uint32 text, uint32 background);
	void setSelectionColour(std::optional<uint32> background, std::optional<uint32> text);
	void setHorizontalInset(int32 points);
	void setOutlineHidden(bool hidden);

	double getFontSize() const { return fontSize; }
	double getBaseFontSize() const { return baseFontSize; }
	const std::string& getFamily() const { return family; }
	const std::string& getCss() const { return css; }
	// The theme's selection colour (0xAARRGGBB) as the widget shows it now.
	uint32 themeSelectionColour() const;

private:
	void apply();

	GtkWidget* widget;
	std::string node;
	std::string base;
	GtkCssProvider* provider = nullptr;
	std::string family;
	double fontSize = 0; // 0: the theme's
	double baseFontSize = 0;
	double scale = 1.0;
	bool bold = false;
	bool italic = false;
	std::optional<uint32> textColour;
	std::optional<uint32> backgroundColour;
	std::optional<uint32> selectionBackground;
	std::optional<uint32> selectionText;
	std::optional<int32> inset;
	bool outlineHidden = false;
	std::string css;
};

} // namespace Quillmark::UI::Platform::Gtk3
