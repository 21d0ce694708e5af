#pragma once
// The platform's text controls: the one-line text edit field and the multi-line text editor,
// with their listeners. Both objects also answer IPlugView and IPlugViewRenderScaleSupport;
// the field answers IOptimalControlSize. Text crosses as UTF-16 units with a count.

#include "ui/platform/IControlFactory.h"
#include "ui/platform/KeyCode.h"

namespace Quillmark::UI::Platform {

class ITextEditFieldListener;
class ITextEditorListener;

class ITextEditField : public FUnknown
{
public:
	SW_INTERFACE_IID(0x860F08AE, 0xD8343441, 0xB9126B18, 0x41E0B50F)

	// 0 left, 1 centre, 2 right; other values leave it unchanged.
	virtual tresult setAlignment(uint32 alignment) = 0;
	// 1 on a secure field.
	virtual tresult setHorizontalOffset(int32 points) = 0;
	// A font of the drawing layer; 2 when null or unsuitable.
	virtual tresult setFont(FUnknown* font) = 0;
	// Colours 0xAARRGGBB; a null selection colour leaves it unchanged.
	virtual tresult setColors(uint32 textColor, uint32 backgroundColor, const uint32* selectionColor,
	                          const uint32* selectionTextColor) = 0;
	virtual tresult setListener(ITextEditFieldListener* listener) = 0;
	// A null text gives the empty text.
	virtual tresult setText(const char16* text, uint32 length) = 0;
	// With a null buffer sets the length; otherwise copies min(text length, *length) units, no
	// terminator, and leaves *length unchanged.
	virtual tresult getText(char16* buffer, uint32* length) = 0;
	// 1 unless the field is being edited and start + length lies within the text.
	virtual tresult setSelection(uint32 start, uint32 length) = 0;
	// 3 when the field is not being edited.
	virtual tresult getSelection(int32* start, int32* length) = 0;

protected:
	~ITextEditField() = default;
};

class IMacTextEditField : public FUnknown
{
public:
	SW_INTERFACE_IID(0xBBEDF314, 0x970941C1, 0xB7E7DAC2, 0xB4F8753E)

	virtual tresult hideFocusRing(bool hide) = 0;

protected:
	~IMacTextEditField() = default;
};

class ITextEditFieldListener : public IControlListener
{
public:
	virtual void onTextChanged(ITextEditField* field) = 0;
	// True: the listener consumed the key and the field does not act on it.
	virtual bool onKeyDown(ITextEditField* field, const KeyCode& key) = 0;
	// A key went up or the modifiers changed; true lets the event through to the field.
	virtual bool onKeyUpOrModifiers(ITextEditField* field, const KeyCode& key) = 0;

protected:
	~ITextEditFieldListener() = default;
};

// Start in the low, length in the high 32 bits of one 64-bit value.
struct TextRange
{
	uint32 start = 0;
	uint32 length = 0;

	uint64 toNumber() const { return uint64(start) | uint64(length) << 32; }
	static TextRange fromNumber(uint64 number) { return {uint32(number), uint32(number >> 32)}; }
};

class ITextEditor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5C166A68, 0xAEC1E241, 0xB4C91737, 0x90011DBE)

	// Creation options.
	enum Options : int32
	{
		kBorder = 1,
		kWrapLines = 2,
		kHorizontalScroller = 4, // only without kWrapLines
		kVerticalScroller = 8,
		kAutohideScrollers = 16
	};

	// Commands of performCommand.
	enum Command : uint32
	{
		kUndo = 0,
		kRedo = 1,
		kCopy = 2,
		kPaste = 3,
		kCut = 4,
		kSelectAll = 5,
		kCollapseSelection = 6
	};

	// Options of find.
	enum FindOptions : uint32
	{
		kMatchCase = 1,
		kWholeWord = 2
	};

	virtual tresult setListener(ITextEditorListener* listener) = 0;
	virtual tresult setFont(FUnknown* font) = 0;
	virtual tresult setColors(uint32 textColor, uint32 backgroundColor) = 0;
	virtual tresult setText(const char16* text, uint32 length) = 0;
	virtual tresult insertText(const char16* text, uint32 length, uint32 position) = 0;
	virtual tresult deleteRange(TextRange range) = 0;
	// 2 for a null buffer or a range longer than the buffer.
	virtual tresult getText(char16* buffer, uint32 bufferSize, TextRange range) = 0;
	virtual tresult getTextLength(int32* length) = 0;
	virtual tresult setSelection(TextRange range) = 0;
	virtual tresult getSelection(TextRange* range) = 0;
	// The range of the line that holds the glyph; 1 beyond the last glyph.
	virtual tresult getLineRange(uint32 glyphIndex, TextRange* range) = 0;
	virtual tresult getCursorPosition(int32* position) = 0;
	// 2 beyond the end of the text.
	virtual tresult setCursorPosition(uint32 position) = 0;
	// 2 for an empty pattern, 1 when nothing is found (found untouched).
	virtual tresult find(const char16* text, uint32 length, uint32 startPosition, TextRange* found, bool backwards,
	                     uint32 options) = 0;
	virtual tresult performCommand(uint32 command) = 0;
	virtual tresult setEditorFactor(double factor) = 0;
	virtual tresult setTextInset(double width, double height) = 0;

protected:
	~ITextEditor() = default;
};

class ITextEditorListener : public IControlListener
{
public:
	// A key went down (keyDown true) or up, or the modifiers changed; true lets the event
	// through to the editor, false drops it.
	virtual bool onKeyEvent(ITextEditor* editor, KeyCode key, bool keyDown) = 0;

protected:
	~ITextEditorListener() = default;
};

} // namespace Quillmark::UI::Platform
