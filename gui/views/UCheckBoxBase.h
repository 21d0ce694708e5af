#pragma once
// The drawn check boxes and radio buttons: one base that reads the bound value as off (its
// minimum) or on (any other number), follows a press until the button goes up, offers the
// keyboard's toggle, draws the title right of the box and sizes its width to box and title.
// Each box class only draws its box and tells its width.

#include "graphics/UFont.h"
#include "gui/controls/UControl.h"

namespace Quillmark {

class UBitmap;
class UColor;

namespace GTK {
class PortDevice;
}

class UCheckBoxBase : public UControl
{
public:
	SW_OBJECT_CLASS(UCheckBoxBase, UControl)

	enum Flags : uint16
	{
		kRadio = 0x1, // a click only switches on; the focus action only while off
		kOwnFont = 0x2, // the own font draws and measures the title
		kMomentary = 0x4 // a click goes to the maximum and straight back to the minimum
	};
	// The one focus action: toggle.
	static constexpr uint32 kToggleAction = 3;
	// Between the box and the title, and after the title.
	static constexpr int32 kTitleGap = 5;
	static constexpr int32 kTitleMargin = 4;

	// A null value binds a fresh one; the title is the view's name.
	UCheckBoxBase(const Rect& rect, Binding::Value* value, const char16* title);
	UCheckBoxBase(const UCheckBoxBase& other) = default;

	CmObject* clone() const override { return new UCheckBoxBase(*this); }

	virtual void setFont(const UFont& newFont);
	// The scheme's font of the role in the colour and style given.
	virtual void setSchemeFont(int32 role, const UColor& color, int32 style);
	// The box part; the base has none.
	virtual void drawBox(GTK::PortDevice& port) {}
	virtual int32 getBoxSize() const { return 0; }

	uint16 getFlags() const { return flags; }
	void setFlags(uint16 bits) { flags |= bits; }
	const UFont& getOwnFont() const { return font; }

	// Off at the minimum, on at any other value.
	bool isOn() const;
	bool isPressed() const { return hasFlag(kMarked); }

	int32 draw(const Rect& updateRect) override;
	// Follows the press until the button goes up; always handled.
	bool onMouseDown(const Point& where) override;
	void setName(const char16* title) override;
	// The width fits box and title; the height stays.
	void sizeToFit(int32 extraRight = 0, int32 extraBottom = 0) override;
	void onActivate(bool active) override { UView::onActivate(active); }

	// ---- keyboard focus ----
	void focusGained() override { invalid(); }
	void focusLost() override { invalid(); }
	Structures::UInt32List getFocusActions() override;
	tresult handleFocusAction(uint32 action) override;
	// 0 when it toggled, 1 otherwise.
	virtual int32 performFocusAction(int32 code);

	// The box's top in a view of the height: centred, the fraction dropped.
	static int32 centredTop(int32 viewHeight, int32 boxHeight) { return (viewHeight - boxHeight) / 2; }

protected:
	// The title in the font and colour of the state, right of the box.
	void drawTitle(GTK::PortDevice& port);

private:
	UFont font;
	uint16 flags = 0;

	void setPressedLook(bool on);
	void toggle(bool momentary);
};

// A black rounded square with a white check mark.
class UCustomCheckBox : public UCheckBoxBase
{
public:
	SW_OBJECT_CLASS(UCustomCheckBox, UCheckBoxBase)
	static constexpr int32 kBoxSize = 13;

	UCustomCheckBox(const Rect& rect, Binding::Value* value, const char16* title);
	UCustomCheckBox(const UCustomCheckBox& other) = default;
	CmObject* clone() const override { return new UCustomCheckBox(*this); }

	void drawBox(GTK::PortDevice& port) override;
	int32 getBoxSize() const override { return kBoxSize; }
};

// A black circle with a white dot; a click only switches it on.
class UCustomRadioButton : public UCheckBoxBase
{
public:
	SW_OBJECT_CLASS(UCustomRadioButton, UCheckBoxBase)
	static constexpr int32 kBoxSize = 15;

	UCustomRadioButton(const Rect& rect, Binding::Value* value, const char16* title);
	UCustomRadioButton(const UCustomRadioButton& other) = default;
	CmObject* clone() const override { return new UCustomRadioButton(*this); }

	void drawBox(GTK::PortDevice& port) override;
	int32 getBoxSize() const override { return kBoxSize; }
};

// The scheme's data-field frame with a cross.
class UCrossBox : public UCheckBoxBase
{
public:
	SW_OBJECT_CLASS(UCrossBox, UCheckBoxBase)
	static constexpr int32 kBoxSize = 13;

	UCrossBox(const Rect& rect, Binding::Value* value, const char16* title);
	UCrossBox(const UCrossBox& other) = default;
	CmObject* clone() const override { return new UCrossBox(*this); }

	void drawBox(GTK::PortDevice& port) override;
	int32 getBoxSize() const override { return kBoxSize; }
};

// One of six frames stacked in a bitmap: off, off pressed, off disabled, on, on pressed, on
// disabled. Rows below the sixth frame are never shown.
class UBitmapCheckBox : public UCheckBoxBase
{
public:
	SW_OBJECT_CLASS(UBitmapCheckBox, UCheckBoxBase)
	static constexpr int32 kFrameCount = 6;

	UBitmapCheckBox(const Rect& rect, Binding::Value* value, const char16* title, UBitmap* bitmap);
	UBitmapCheckBox(const UBitmapCheckBox& other);
	~UBitmapCheckBox() override;
	CmObject* clone() const override { return new UBitmapCheckBox(*this); }

	void drawBox(GTK::PortDevice& port) override;
	int32 getBoxSize() const override;

	UBitmap* getBitmap() const { return bitmap; }
	// The frame of the present state (0 to 5).
	int32 getFrameIndex() const;

private:
	UBitmap* bitmap = nullptr;
};

// A bitmap box with radio behaviour; it tells itself a bitmap check box, and so does its copy.
class UBitmapRadioButton : public UBitmapCheckBox
{
public:
	UBitmapRadioButton(const Rect& rect, Binding::Value* value, const char16* title, UBitmap* bitmap);
	~UBitmapRadioButton() override = default;
	CmObject* clone() const override { return new UBitmapCheckBox(*this); }
};

} // namespace Quillmark
