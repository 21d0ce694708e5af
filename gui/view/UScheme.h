#pragma once
// The scheme of the classic views: 40 named colours (each a pen and a brush), 14 font roles and
// 24 metrics, plus colours a skin names beyond the fixed ones. Views find theirs up the parent
// chain; at the root they use the current scheme, which dialogs and view creation push for the
// time of a call.

#include "base/CmObject.h"
#include "graphics/UFont.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/Font.h"
#include "graphics/gtk/Pen.h"

namespace Quillmark::GTK {
class IDevice;
}

#include <string>
#include <unordered_map>

namespace Quillmark {

class FTagNode;
class UView;
class UMatrixScheme;
class UColumnScheme;
class ITreeScheme;

namespace Binding {
class Value;
}

class UScheme : public CmObject
{
public:
	SW_OBJECT_CLASS(UScheme, CmObject)
	SW_CLASS_RECORD

	static constexpr int32 kColorCount = 40;
	static constexpr int32 kFontCount = 14;
	static constexpr int32 kMetricCount = 24;

	// Colour indices used outside the scheme.
	enum ColorIndex : int32
	{
		kLabelColor = 20,
		kWindowBack = 17,
		kListSelect = 30,
		kHyperlink = 35
	};

	// Makes the scheme current for its lifetime; a null scheme changes nothing. Holds no
	// reference.
	class ScopedCurrent
	{
	public:
		explicit ScopedCurrent(UScheme* scheme);
		~ScopedCurrent();
		ScopedCurrent(const ScopedCurrent&) = delete;
		ScopedCurrent& operator=(const ScopedCurrent&) = delete;

	private:
		UScheme* previous = nullptr;
		bool pushed = false;
	};

	// Default pens and brushes, default fonts and the default metrics; the colour and font
	// tables take effect with resetToDefaults.
	UScheme();
	UScheme(const UScheme& other) = default;
	// Leaves the scheme registry, so that no name finds the scheme once it is gone.
	~UScheme() override;
	CmObject* clone() const override { return new UScheme(*this); }

	virtual const GTK::Brush& getColorEntry(int32 index) const { return brushes[index]; }
	virtual const GTK::Brush& getColor(int32 index) const { return getColorEntry(index); }
	virtual const GTK::Pen& getPen(int32 index) const { return pens[index]; }
	virtual const GTK::Font& getFont(int32 role) const { return fonts[role]; }
	// The font of a role as an object outside code can hold (owned by the scheme, which keeps
	// it equal to getFont); null outside 0 to kFontCount - 1.
	UFont* getFontObject(int32 role) const;
	virtual bool findNamedColor(const char8* name, GTK::Color& color) const;
	virtual int32 getMetric(int32 index) const { return metrics[index]; }
	virtual void setMetric(int32 index, int32 value) { metrics[index] = value; }
	// A standard control (one reference for the caller): 0 text button, 1 help button, 2 check
	// box, 3 radio button, 4 scroll bar, 5 slider, 6 knob, 7 switch, 8 progress bar, 9 list
	// box. Null for a type whose control this scheme does not make; the base makes the text
	// button (a native push button), the help button, the drawn check box, radio button and
	// scroll bar, the slider and the list box (a skin-built table).
	virtual UView* createControl(int32 type, const Rect& rect, int32 style, Binding::Value* value, const char16* title);
	// Draws the standard part that a frame-style code names; true for every code.
	virtual bool drawPart(GTK::IDevice& device, const Rect& rect, int32 code, const char16* text);

	// ---- standard parts; each leaves the pen, brush and font it set on the device ----
	virtual void drawWorkAreaFrame(GTK::IDevice& device, const Rect& rect, bool notch);
	virtual void drawDialogFrame(GTK::IDevice& device, const Rect& rect, const char16* title);
	virtual void drawGroupFrame(GTK::IDevice& device, const Rect& rect, const char16* title);
	virtual void drawButton(GTK::IDevice& device, const Rect& rect, const char16* text);
	virtual void drawPushedButton(GTK::IDevice& device, const Rect& rect, const char16* text, int32 faceColor);
	// Takes R and B as the last pixels.
	virtual void drawBevel(GTK::IDevice& device, const Rect& rect, bool pressed);
	virtual void drawDataFieldFrame(GTK::IDevice& device, const Rect& rect);
	virtual void drawDialogAreaFrame(GTK::IDevice& device, const Rect& rect);
	virtual void drawRaisedPanel(GTK::IDevice& device, const Rect& rect);
	virtual void drawFramedFace(GTK::IDevice& device, const Rect& rect);
	virtual void drawBox(GTK::IDevice& device, const Rect& rect, bool primary);
	virtual void drawTopTab(GTK::IDevice& device, const Rect& rect, bool active);
	virtual void drawBottomTab(GTK::IDevice& device, const Rect& rect, bool active);
	virtual void drawSeparator(GTK::IDevice& device, const Rect& rect);
	virtual void drawFieldEdges(GTK::IDevice& device, const Rect& rect, bool sidesOnly);
	virtual void drawMarkRect(GTK::IDevice& device, const Rect& rect, bool flag);
	// A collapsible section's box: filled with the back colour when opaque, framed, with a
	// minus across its middle and, while collapsed, the stroke that makes it a plus.
	virtual void drawExpansionBox(GTK::IDevice& device, const Rect& rect, bool expanded, const GTK::Color& pen,
	                              const GTK::Color& back, bool opaque);
	virtual void drawProgressBar(GTK::IDevice& device, const Rect& rect, bool indeterminate, const char16* text, float fraction);
	virtual void drawProgressBarWith(GTK::IDevice& device, const Rect& rect, bool indeterminate, const char16* text,
	                                 const GTK::Brush& brush, const GTK::Font& font, float fraction);
	virtual void drawColumnHeader(GTK::IDevice& device, const Rect& rect, bool flag, bool pressed);
	virtual void drawColumnTitle(GTK::IDevice& device, const Rect& rect, const char16* text);
	virtual void drawSortMarker(GTK::IDevice& device, const Rect& rect, bool down);
	virtual void drawEdge(GTK::IDevice& device, const Rect& rect, bool raised);
	// A sunken edge with a raised one inset by 1 inside it.
	virtual void drawEngravedFrame(GTK::IDevice& device, const Rect& rect);
	virtual void drawCrossMark(GTK::IDevice& device, const Rect& rect, const GTK::Color& color);
	virtual void drawCheckMark(GTK::IDevice& device, const Rect& rect, const GTK::Color& color);
	// States: 0 empty, 1 marked, 2 marked at half the mark colour's alpha.
	virtual void drawCheckBox(GTK::IDevice& device, const Rect& rect, int32 state, const GTK::Color& frame,
	                          const GTK::Color& fill, const GTK::Color& mark, int32 boxSize);
	virtual void drawCrossBox(GTK::IDevice& device, const Rect& rect, int32 state, const GTK::Color& frame,
	                          const GTK::Color& fill, const GTK::Color& mark, int32 boxSize);
	// State 0 shows a plus (collapsed), any other a minus.
	virtual void drawExpandBox(GTK::IDevice& device, const Rect& rect, int32 state, const GTK::Color& frame,
	                           const GTK::Color& fill, const GTK::Color& mark);
	// Directions: 0 left, 1 right, 2 up, 3 down.
	virtual void drawArrow(GTK::IDevice& device, const Rect& rect, int32 direction);

	// The radii of rounded frames: frames push theirs around drawing; an empty stack gives 0.
	static void pushFrameRadius(int32 radius);
	static void popFrameRadius();
	static int32 getFrameRadius();

	virtual bool resetColors();
	virtual bool resetFonts();
	// The metrics keep what skins and setMetric gave them.
	virtual bool resetMetrics() { return true; }
	// The looks of matrix, column-header and tree views (one reference for the caller). A
	// matrix view gets the default matrix looks and a tree view a new tree scheme; the
	// column-header class is not there yet, so those views keep their own defaults.
	virtual UMatrixScheme* createMatrixScheme();
	virtual UColumnScheme* createColumnScheme() { return nullptr; }
	virtual ITreeScheme* createTreeScheme();

	// The current scheme, else the default given.
	static UScheme* getCurrent(UScheme* defaultScheme);
	// The scheme of views that find none: the default colours, fonts and metrics, made on
	// first use.
	static UScheme* getDefault();
	// -1 for names that are none of the fixed ones (compared byte for byte).
	static int32 findColorIndex(const char8* name);
	static int32 findFontIndex(const char8* name);
	static int32 findMetricIndex(const char8* name);
	static const char8* getColorName(int32 index);
	static const char8* getMetricName(int32 index);
	// Null for a role above 13.
	static const char8* getFontName(int32 role);

	void setColor(int32 index, const GTK::Color& color);
	void setNamedColor(const char8* name, const GTK::Color& color);
	bool hasNamedColor(const char8* name) const;
	// The named colour, else the scheme colour of the index.
	void getNamedColor(const char8* name, int32 fallbackIndex, GTK::Color& color) const;
	// The named colour, else the standard colour (black for indices from 33).
	void getNamedColor(const char8* name, GTK::StandardColor fallback, GTK::Color& color) const;
	// The named colour, else the packed 0xAARRGGBB value.
	void getNamedColor(const char8* name, uint32 fallbackARGB, GTK::Color& color) const;
	// Forgets the named colours, then resets colours, fonts and metrics.
	bool resetToDefaults();

	bool acceptsSkinScheme() const { return acceptsSkin != 0; }
	// The "color", "size" and "font" children of a skin's scheme section, in order: fixed names
	// set their entry, other colour names become named colours, other names are passed over.
	// False, changing nothing, when the scheme takes no skin schemes.
	bool applySkinScheme(const FTagNode& schemeNode);
	// Appends a node for every fixed colour, metric or font role (named colours are not
	// written); with replace, the node's children of that kind go first.
	void writeColorsToSkin(FTagNode& node, bool replace) const;
	void writeMetricsToSkin(FTagNode& node, bool replace) const;
	void writeFontsToSkin(FTagNode& node, bool replace) const;

protected:
	// The box a frame's title takes, set in the "label" font, and the frame's top edge lowered
	// by half of it; a dialog frame's box is 4 higher. An empty box and the rect's top without
	// a title.
	struct FrameTitle
	{
		Rect box;
		int32 top;
	};
	FrameTitle layoutFrameTitle(GTK::IDevice& device, const Rect& rect, const char16* title, bool dialog) const;
	// The background colour of the view the device draws for; the window back without one.
	GTK::Color getClientBackground(GTK::IDevice& device) const;

	void setFontColor(int32 role, const GTK::Color& color)
	{
		if(role >= 0 && role < kFontCount)
			fonts[role].setColor(color);
	}

	uint8 acceptsSkin = 1;

private:
	GTK::Pen pens[kColorCount];
	GTK::Brush brushes[kColorCount];
	GTK::Font fonts[kFontCount];
	int32 metrics[kMetricCount];
	std::unordered_map<std::string, GTK::Color> namedColors;
	// Made on request; a copied scheme makes its own.
	struct FontObjects
	{
		FontObjects() = default;
		FontObjects(const FontObjects&) {}
		FontObjects& operator=(const FontObjects&) { return *this; }
		IPtr<UFont> entries[kFontCount];
	};
	mutable FontObjects fontObjects;
};

} // namespace Quillmark
