#pragma once
// A text edit with a hover hint: while its value is empty (zero, or an empty text), the mouse
// is over it and it does not have the focus, it shows a grey label text and a bitmap tinted in
// the same grey at its right edge. Skins make it as the control class "ULabeledTextEdit".

#include "graphics/UBitmap.h"
#include "gui/controls/UTextEdit.h"

namespace Quillmark {

class ULabeledTextEdit : public UTextEdit
{
public:
	SW_OBJECT_CLASS(ULabeledTextEdit, UTextEdit)

	// The style under which entering and leaving with the mouse show and hide the hint.
	static constexpr int32 kHover = 0x1000000;

	ULabeledTextEdit(const Rect& rect, int32 style, Binding::Value* value, const char16* name, int32 textWidth,
	                 UBitmap* labelBitmap, const char16* labelText);
	ULabeledTextEdit(const Rect& rect, int32 style, const char16* initialText, const char16* name, int32 textWidth,
	                 UBitmap* labelBitmap, const char16* labelText);
	ULabeledTextEdit(const ULabeledTextEdit& other) = default;

	CmObject* clone() const override { return new ULabeledTextEdit(*this); }

	void setLabelBitmap(UBitmap* bitmap);
	void setLabelText(const char16* text);
	UBitmap* getLabelBitmap() const { return labelBitmap.get(); }
	const String& getLabelText() const { return labelText; }
	int32 getLabelTextWidth() const { return labelTextWidth; }
	// The value is empty, the mouse is inside and the edit is not the focus view.
	bool showsHint();

	int32 draw(const Rect& updateRect) override;
	bool onMouseEnter(const Point& where) override;
	bool onMouseExit(const Point& where) override;

	// Registers the skin's control class; the start-up procedure calls it, tests may too.
	static bool registerSkinCreator();

private:
	IPtr<UBitmap> labelBitmap;
	int32 bitmapWidth = 0;
	String labelText;
	int32 labelTextWidth = 0;
};

} // namespace Quillmark
