#pragma once
// A read-only text of several lines: a plain view that draws its name laid out in lines, can
// grow in height to fit the text, can follow a bound value's text, and can offer a "Copy"
// context menu and editing of its text in the text editor dialog.

#include "graphics/UFont.h"
#include "gui/view/UView.h"

namespace Quillmark {

class UTextView : public UView
{
public:
	SW_OBJECT_CLASS(UTextView, UView)
	SW_CLASS_RECORD

	// Style bits; the low byte is the line alignment of the text (UFormatString's bits).
	enum Style : int32
	{
		kAlignLeft = 0x1,
		kAlignRight = 0x2,
		kAlignTop = 0x10,
		kAlignBottom = 0x20,
		kAlignmentMask = 0xFF,
		kEditable = 0x1000,      // the "Copy" menu, and editing on a click
		kSingleLine = 0x2000,    // shortened to one line before it is drawn
		kHeightFollowsText = 0x4000
	};
	static constexpr int32 kCopyTag = 1;

	UTextView();
	// The rectangle's size is the smallest the view becomes. A value given is followed: its text
	// becomes the view's text now and whenever it changes. A maximum width above 0 wraps the
	// text when the view fits itself.
	UTextView(const Rect& rect, const char16* text, int32 style, Binding::Value* value = nullptr, int32 maxWidth = 0);
	UTextView(const UTextView& other);
	~UTextView() override;

	// Copies the font; with kHeightFollowsText the view fits itself again.
	virtual void setFont(const UFont& newFont);
	const UFont& getFont() const { return font; }
	int32 getStyle() const { return style; }
	Binding::Value* getValue() const { return value; }
	int32 getMaxWidth() const { return maxWidth; }
	// Told "Text Edit" (with "TextView") after the user changed the text; not counted.
	void setEditListener(CmObject* listener) { editListener = listener; }
	CmObject* getEditListener() const { return editListener; }

	void update(CmObject* changed, int32 message) override;
	void update(FUnknown* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new UTextView(*this); }
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	// The same text changes nothing; another one redraws (the size stays).
	void setName(const char16* text) override;
	bool onSized(const Rect& oldClient) override;
	// The text's size in lines (wrapped at the maximum width when it is wider), never smaller
	// than the first size.
	void sizeToFit(int32 extraRight, int32 extraBottom) override;

private:
	UFont font;
	int32 style = 0;
	CmObject* editListener = nullptr;
	Binding::Value* value = nullptr;
	int32 minWidth = 0;
	int32 minHeight = 0;
	int32 maxWidth = 0;

	void bind(Binding::Value* newValue);
	void takeValueText();
	void copyToClipboard();
};

} // namespace Quillmark
