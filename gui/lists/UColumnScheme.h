#pragma once
// How a column header looks: its font, height and spacing, and the drawing of the background,
// the cells, titles, sort indicators and column buttons. A skin scheme can give its own; the
// default draws with the view scheme of the header that is drawing or handling a press.

#include "base/Rect.h"
#include "core/IReference.h"
#include "graphics/gtk/Font.h"

namespace Quillmark {

namespace GTK {
class IDevice;
}

class UColumn;
class UColumnView;

class UColumnScheme : public Core::IReference
{
public:
	virtual void setFont(const GTK::Font& font) = 0;
	virtual GTK::Font& getFont() = 0;
	virtual void setHeight(int32 height) = 0;
	virtual int32 getHeight() = 0;
	virtual int32 getSpacing() = 0;
	// True when the scheme drew the cell's content itself.
	virtual bool drawCellRodarid(GTK::IDevice& device, const Rect& textRect, UColumn* column, bool active) = 0;
	virtual void drawBackground(GTK::IDevice& device, const Rect& rect) = 0;
	virtual void drawCell(GTK::IDevice& device, const Rect& rect, int32 kind, uint8 state, bool active) = 0;
	virtual void drawTitle(GTK::IDevice& device, const Rect& rect, const char16* text, uint8 state, bool active,
	                       int32 number) = 0;
	virtual void drawSortIndicator(GTK::IDevice& device, const Rect& rect, bool inverse, bool active) = 0;
	virtual void drawButton(GTK::IDevice& device, const Rect& rect, uint8 state) = 0;
	virtual void attached(UColumnView* header) = 0;
};

class UDefaultColumnScheme : public Core::ReferenceImpl<UColumnScheme>
{
public:
	// With the "column" font of the current view scheme.
	UDefaultColumnScheme();

	void setFont(const GTK::Font& value) override { font = value; }
	GTK::Font& getFont() override { return font; }
	void setHeight(int32 height) override { heightOverride = height; }
	// The override when above 0, else the scheme's "columnheaderheight"; -1 while no header is
	// current.
	int32 getHeight() override;
	// "columnheaderspacing"; -1 while no header is current.
	int32 getSpacing() override;
	bool drawCellRodarid(GTK::IDevice&, const Rect&, UColumn*, bool) override { return false; }
	// The window's background, and a title colour that stands out against it.
	void drawBackground(GTK::IDevice& device, const Rect& rect) override;
	void drawCell(GTK::IDevice& device, const Rect& rect, int32 kind, uint8 state, bool active) override;
	void drawTitle(GTK::IDevice& device, const Rect& rect, const char16* text, uint8 state, bool active,
	               int32 number) override;
	void drawSortIndicator(GTK::IDevice& device, const Rect& rect, bool inverse, bool active) override;
	void drawButton(GTK::IDevice& device, const Rect& rect, uint8 state) override;
	void attached(UColumnView*) override {}

	// The title colour against a background: when their lightness lies 29 percent or less
	// apart, the title takes the opposite lightness and an alpha cut to whole percent.
	static GTK::Color contrastingTitleColor(const GTK::Color& title, const GTK::Color& background);

private:
	GTK::Font font;
	int32 heightOverride = -1;
};

} // namespace Quillmark
