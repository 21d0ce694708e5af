#pragma once
// The one-line text control: it shows its value's text, with units, a placeholder while the
// text is empty, an optional frame and a title (the view's name) beside the value area. It does
// not edit and does not take the wheel; it is the base of the editable text controls.

#include "graphics/gtk/Font.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

class UScheme;

class UTextDisplay : public UControl
{
public:
	SW_OBJECT_CLASS(UTextDisplay, UControl)

	// Style bits of the text display (0x1000 and bits above 0x40000 belong to the text edit).
	enum Style : int32
	{
		kFramed = 0x1,
		kNoTitle = 0x2,
		kTitleLeft = 0x4,
		kEmptyWhenDisabled = 0x8,
		kTitleTakesFrame = 0x10,
		kThinFrame = 0x20,
		kContrastText = 0x40,
		kShortenAuto = 0x80,
		kShortenCharacters = 0x100,
		kLabelLook = 0x400,
		kDefaultColored = 0x800,
		kTextInTooltip = 0x2000,
		kNoContent = 0x4000,
		kAcceptsDrop = 0x8000,
		kShortenPath = 0x10000, // "fit-path": shortened in the middle, keeping the file name
		kAutoSize = 0x40000
	};
	// Alignment byte.
	enum Alignment : uint8
	{
		kAlignLeft = 0x1,
		kAlignRight = 0x2,
		kAlignTop = 0x10,
		kAlignBottom = 0x20,
		kFormatted = 0x40
	};
	// The drawing device's text flags of the justification bits above (none: centred).
	static uint32 deviceTextFlags(int32 alignment);

	UTextDisplay();
	// A null value binds a new empty text value; the name is the title.
	UTextDisplay(const Rect& rect, int32 style, Binding::Value* value, const char16* name, int32 textWidth = -1);
	UTextDisplay(const UTextDisplay& other);

	CmObject* clone() const override { return new UTextDisplay(*this); }

	// ---- own operations ----
	virtual void setTextStyle(const GTK::Font& font);
	virtual void setAlignment(int32 value) { alignment = uint8(value); }
	// A hook for composite controls; a plain display keeps its own background.
	virtual void setBackgroundBrush(const GTK::Brush& brush) {}
	virtual void setTextWidth(int32 width);
	// The value's text; empty for a disabled value with kEmptyWhenDisabled.
	virtual void getText(String& text);
	virtual void setTextFromString(const char16* text);
	virtual void setUnits(const char16* text);
	virtual const GTK::Font& getDrawFont();
	virtual void drawText(GTK::IDevice& device, const Rect& rect);
	virtual bool hasTitle() const;

	void setPlaceholder(const char16* text);
	const String& getPlaceholder() const { return placeholder; }
	const String& getUnits() const { return units; }
	void setInset(const Point& inset);
	int32 getVerticalInset() const { return insetY; }
	void setTitleColor(const GTK::Color& color);
	int32 getAlignment() const { return alignment; }
	int32 getTextWidth() const { return textWidth; }
	const String& getDisplayedText() const { return displayedText; }
	// The horizontal inset the text is drawn with (and an edit field is placed with).
	int32 getTextInset() const;
	// The text that is drawn: text, else the placeholder, then the units.
	void getTextToDraw(String& text, bool& placeholderMode);

	// ---- view and control operations ----
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	void drawBackground(const Rect& updateRect) override;
	GTK::Color getBackgroundColor() const override;
	void setVisible(bool visible) override;
	bool onMouseDown(const Point& where) override;
	bool onDragEnter(UI::IDragInfo* data) override;
	bool onDragLeave(UI::IDragInfo* data) override;
	bool onDragMove(UI::IDragInfo* data) override;
	uint8 onDrop(UI::IDragInfo* data) override;
	void setName(const char16* text) override;
	bool hasTooltip() const override;
	using UControl::getTooltip;
	bool getTooltip(const Point& where, String& text) const override;
	int32 checkSizeRequest(Geometry::Rect& rect, bool invalidate) override;
	bool onSized(const Rect& oldClient) override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;
	void updateClientRect() override;
	bool isPluggable() const override { return false; }

protected:
	UScheme& scheme() const;
	int32 titleWidth() const;
	bool isAutoSize() const { return (getStyle() & 0x50080) == kAutoSize; }
	bool valueShown() const;
	// The title beside a reference rectangle (frame coordinates, the frame included) on a
	// device prepared for the frame.
	void drawTitle(GTK::IDevice& device, const Rect& reference);

	GTK::Font ownStyle;
	GTK::Color titleColor;
	uint8 alignment = 0;
	uint8 ownFlags = 0;
	int32 insetX = 0;
	int32 insetY = 0;
	int32 textWidth = -1;
	String units;
	String placeholder;
	String displayedText;
	GTK::Font drawFont;

private:
	void initialize();
};

} // namespace Quillmark
