#pragma once
// The multi-line text editing control: a platform control around the native text editor. It
// copies its value's text into the editor and takes it back at chosen moments, maps the Edit
// key commands onto the editor's own operations, and offers selection and find.

#include "graphics/UColor.h"
#include "graphics/UFont.h"
#include "gui/controls/UPlatformControl.h"
#include "gui/controls/UTextEditorValue.h"

#include <memory>

namespace Quillmark {

class Buffer;

class UTextEditorView : public UPlatformControl
{
public:
	SW_OBJECT_CLASS(UTextEditorView, UPlatformControl)

	// Style bits.
	enum Style : int32
	{
		kBorder = 0x1,
		kWordWrap = 0x2,
		kSyncOnDetach = 0x4,
		kSyncOnFocus = 0x8,
		kAnnounceTyping = 0x40,
		kEscapeCloses = 0x80
	};
	// Find flags.
	static constexpr int32 kFindMatchCase = 2;
	static constexpr int32 kFindWholeWord = 4;

	// The native style for a view style.
	static int32 nativeStyleFor(int32 style) { return 26 + (style & kBorder) + ((style & kWordWrap) ? 0 : 2); }

	UTextEditorView(const Rect& rect, UTextEditorBuffer* buffer, int32 style);
	// Any value shows its text form; an editor value (a new one without) shows its buffer.
	UTextEditorView(const Rect& rect, Binding::Value* value, int32 style);
	UTextEditorView(const Rect& rect, int32 style);
	~UTextEditorView() override;

	void init();
	void setFont(const UFont& font);
	const UFont& getFont() const;
	void setBackgroundColor(const UColor& color);

	UTextEditorBuffer* getBuffer() const;
	void refreshFromValue();
	void syncToValue();
	bool setBuffer(UTextEditorBuffer* buffer, bool syncFirst);

	void setSelection(int32 start, int32 end);
	bool getSelection(int32& start, int32& end);
	bool getSelectedText(Buffer& out);
	void selectCurrentLine();
	void selectLine(int32 n);
	bool find(const char16* text, int32 flags);
	bool findNext();

	// Keys of this command are handed to the command manager like those of Find and Save.
	static void addKeyCommand(const char8* category, const char8* name);

	using UPlatformControl::update;
	void update(CmObject* changed, int32 message) override;
	CmObject* clone() const override { return nullptr; }
	bool onKeyDown(const UKeyCode& key) override;
	bool removed(UView* parent) override;
	bool attached(UView* parent) override;
	bool isPluggable() const override { return false; }

	// The native key callback: 0 when the editor must not see the key.
	int32 onNativeKey(uint32 packedKey, bool keyDown);
	void onNativeFocus(bool focused);

private:
	struct Impl;
	std::unique_ptr<Impl> impl;

	void rebuildKeyTables();
	UTextEditorValue* editorValue() const;
};

} // namespace Quillmark
