#pragma once
// Controls whose titles are drawn with the skin's bitmap fonts, one font for each state: the
// push button drawn from the skin's button images (or flat fills) with a default look and an
// underlined shortcut, and the text switch of the controls drawn with bitmap fonts.

#include "graphics/UBitmapCollection.h"
#include "graphics/UBitmapFont.h"
#include "graphics/gtk/Font.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/menus/UKeyCode.h"

namespace Quillmark {

class FTagNode;
class UIDescription;

// Four fonts of the skin description (not owned: they live as long as it does).
struct BitmapFontSet
{
	UBitmapFont* fontNormal = nullptr;
	UBitmapFont* fontPressed = nullptr;
	UBitmapFont* fontRollover = nullptr;
	UBitmapFont* fontDisabled = nullptr;

	// Missing fonts default: pressed to normal, rollover to pressed, disabled to the rollover
	// given, else to pressed.
	void setFonts(UBitmapFont* normal, UBitmapFont* pressed, UBitmapFont* rollover, UBitmapFont* disabled);
	// "fontNormal", "fontPressed", "fontRollover" and "fontDisabled" of the element, each a
	// bitmap font of the description.
	void setFontsFromNode(const FTagNode& node, UIDescription& description);
	UBitmapFont* getFont(bool enabled, bool pressed, bool rollover) const;
};

class UBmpTextButton : public UControl, public BitmapFontSet
{
public:
	SW_OBJECT_CLASS(UBmpTextButton, UControl)

	enum Flags : uint16
	{
		kValueOn = 0x1,
		kPressed = 0x2,
		kMouseIn = 0x4,
		kDisabled = 0x8,
		kDefault = 0x10
	};

	// An empty rect takes the scheme's button size. The images are not owned.
	UBmpTextButton(const Rect& rect, const char16* title, Binding::Value* value, int32 style, UBitmapCollection* images);
	UBmpTextButton(const UBmpTextButton& other);

	void setEnabled(bool enabled) override;
	uint16 getButtonFlags() const { return buttonFlags; }
	const Rect& getUnderline() const { return underline; }
	void setFont(const GTK::Font& newFont) { font = newFont; }
	const GTK::Font& getFont() const { return font; }
	// The name, with "(S)" after it in Asian interface languages when a shortcut is set.
	String getDisplayTitle() const;
	// The bitmap font of the current state; null for the outline font.
	UBitmapFont* getCurrentFont() const;

	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new UBmpTextButton(*this); }
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onMouseUp(const Point&) override { return true; }
	bool onMouseMoved(const Point&) override { return true; }
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;
	void setName(const char16* text) override;
	bool attached(UView* parent) override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;
	void setDefaultControl(bool isDefault) override;
	bool isDefaultControl() const override { return (buttonFlags & kDefault) != 0; }
	bool canBeDefaultControl() const override { return true; }
	bool getShortcutKey(UKeyCode& key) const override;
	bool setShortcutKey(const UKeyCode& key) override;
	void focusGained() override;
	void focusLost() override;
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;

private:
	GTK::Font font;
	UBitmapCollection* images;
	uint16 buttonFlags = 0;
	UKeyCode shortcut;
	Rect underline;
	// The tool tip as it was before the first shortcut: every shortcut is added to it.
	String baseTooltip;
	bool hasBaseTooltip = false;
};

class UBitmapTextSwitch : public UTextSwitch, public BitmapFontSet
{
public:
	SW_OBJECT_CLASS(UBitmapTextSwitch, UTextSwitch)

	UBitmapTextSwitch() = default;
	UBitmapTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* title, int32 style)
	: UTextSwitch(rect, stateBitmap, title, style)
	{
	}
	UBitmapTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* title, int32 style, Binding::Value* value)
	: UTextSwitch(rect, stateBitmap, title, style, value)
	{
	}
	UBitmapTextSwitch(const Rect& rect, UBitmap* stateBitmap, int32 style, Binding::Value* value,
	                  Binding::Value* titleValue)
	: UTextSwitch(rect, stateBitmap, style, value, titleValue)
	{
	}
	UBitmapTextSwitch(const UBitmapTextSwitch& other) = default;

	void setTextMargin(int32 margin) { textMargin = margin; }
	int32 getTextMargin() const { return textMargin; }
	// The font the text is drawn in now; null draws nothing.
	UBitmapFont* getStateFont() const;

	CmObject* clone() const override { return new UBitmapTextSwitch(*this); }
	int32 getTextWidth() const override;
	void drawText(GTK::PortDevice& port, const Rect& rect, const GTK::Color& color) override;

private:
	int32 textMargin = 0;
};

} // namespace Quillmark
