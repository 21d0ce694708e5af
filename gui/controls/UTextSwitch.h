#pragma once
// The switch that shows a title: over its state strip, or without one over the scheme's button
// face or a rollover highlight. The title is the view name, also held by a text value; with
// "edit" a double click edits it in place. "autowidth" sizes the switch to its title, "allcaps"
// draws it upper-cased and "autotextcolor" gives it a contrasting colour while on or hovered.

#include "graphics/UFont.h"
#include "gui/controls/USwitch.h"

namespace Quillmark {

class UTextEdit;

namespace GTK {
class PortDevice;
}

class UTextSwitch : public USwitch
{
public:
	SW_OBJECT_CLASS(UTextSwitch, USwitch)

	// Style bit 31 (set by no skin keyword): the title in the scheme's label colour.
	static constexpr uint32 kLabelColor = 0x80000000u;
	static constexpr int32 kRolloverInset = 3;

	UTextSwitch() = default;
	// Bound to an on/off value of its own; the title in a text value of its own.
	UTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* title, int32 style);
	UTextSwitch(const Rect& rect, UBitmap* stateBitmap, const char16* title, int32 style, Binding::Value* value);
	// Shares the title value (null: none); its text becomes the title.
	UTextSwitch(const Rect& rect, UBitmap* stateBitmap, int32 style, Binding::Value* value, Binding::Value* titleValue);
	// Shares the title value with a reference of its own; has no editor.
	UTextSwitch(const UTextSwitch& other);
	~UTextSwitch() override;

	CmObject* clone() const override { return new UTextSwitch(*this); }
	using USwitch::update;
	void update(CmObject* changed, int32 message) override;
	// "Remove EditControl" ends the inline edit.
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	void setName(const char16* text) override;
	void sizeToFit(int32 extraRight, int32 extraBottom) override;

	virtual int32 getTextWidth() const;
	virtual void drawText(GTK::PortDevice& port, const Rect& rect, const GTK::Color& color);

	void setTextOffset(const Point& offset) { textOffset = offset; }
	const Point& getTextOffset() const { return textOffset; }
	// The skin's "just" bits: 0 centred, 1 left, 2 right, 0x10 top, 0x20 bottom.
	void setJustification(int32 bits) { justification = bits; }
	int32 getJustification() const { return justification; }
	void setFont(const UFont& newFont) { font = newFont; }
	const UFont& getFont() const { return font; }
	Binding::Value* getTitleValue() const { return titleValue.get(); }
	UTextEdit* getEditor() const { return editor; }
	// On is the value above its minimum, turned round by "invert"; lit follows the type.
	bool isOn() const;
	bool isLit() const;

private:
	void initFont(bool labelColor);
	void endEdit();

	UFont font;
	Point textOffset;
	IPtr<Binding::Value> titleValue;
	UTextEdit* editor = nullptr;
	int32 justification = 0;
};

} // namespace Quillmark
