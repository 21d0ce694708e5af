#pragma once
// The editable one-line text control: a text display that opens a native text field of the
// platform over its value area when clicked, focused or edited by key, and parses the typed text
// back into its value when the edit is committed. The toolkit never draws caret or selection.

#include "gui/controls/UTextDisplay.h"
#include "ui/platform/ITextControls.h"
#include "ui/platform/IWindowPeer.h"

#include <functional>

namespace Quillmark {

// Turns the native field's callbacks into three function objects, each possibly empty.
class TextEditFieldListener final : public UI::Platform::CountedPlatformObject<UI::Platform::ITextEditFieldListener>
{
public:
	using KeyCallback = std::function<bool(UI::Platform::ITextEditField*, const UI::Platform::KeyCode&)>;
	using TextCallback = std::function<void(UI::Platform::ITextEditField*)>;
	using FocusCallback = std::function<void(IPlugView*, bool)>;

	TextEditFieldListener(KeyCallback key, TextCallback text, FocusCallback focus)
	: keyCallback(std::move(key)), textCallback(std::move(text)), focusCallback(std::move(focus))
	{
	}

	tresult queryInterface(const FUID& iid, void** object) override;
	void onFocusChanged(IPlugView* control, bool focused) override;
	void onTextChanged(UI::Platform::ITextEditField* field) override;
	bool onKeyDown(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key) override;
	bool onKeyUpOrModifiers(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key) override;

	// The control is going: no callback runs any more.
	void detach();

private:
	KeyCallback keyCallback;
	TextCallback textCallback;
	FocusCallback focusCallback;
};

class UTextEdit : public UTextDisplay
{
public:
	SW_OBJECT_CLASS(UTextEdit, UTextDisplay)

	enum EditStyle : int32
	{
		kDoubleClickOpens = 0x1000,
		kRightClickOpens = 0x20000,
		kLiveUpdate = 0x80000,
		kAlwaysApply = 0x100000,
		kKeysCloseWindow = 0x200000,
		kNoRightClick = 0x800000
	};

	UTextEdit();
	UTextEdit(const Rect& rect, int32 style, Binding::Value* value, const char16* name, int32 textWidth = -1);
	// Binds a new text value holding the text.
	UTextEdit(const Rect& rect, int32 style, const char16* initialText, const char16* name, int32 textWidth = -1);
	UTextEdit(const UTextEdit& other);
	~UTextEdit() override;

	CmObject* clone() const override { return new UTextEdit(*this); }

	// ---- own operations ----
	virtual void commitEdit() { endEdit(true, false); }
	virtual void beginEdit();
	virtual void onTextChanged(UI::Platform::ITextEditField* field);
	virtual bool acceptsFocusRequest(uint32 request);
	virtual Rect getEditRect();
	virtual bool handleKey(const UKeyCode& key);

	bool showPlatformEdit();
	void endEdit(bool commit, bool byKey);
	void applyText(const char16* text);
	bool isEditing() const { return field != nullptr; }
	void setSelection(int32 start, int32 end);
	bool getSelection(int32& start, int32& end) const;
	// The open field's text; empty when closed.
	void getFieldText(String& text) const;
	UI::Platform::ITextEditField* getField() const { return field.get(); }

	// ---- control, view and focus operations ----
	void setStyle(int32 newStyle) override;
	void setValue(Binding::Value* newValue) override;
	void getText(String& text) override;
	void setTextFromString(const char16* text) override;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;
	int32 draw(const Rect& updateRect) override;
	bool onMouseDown(const Point& where) override;
	bool onKeyDown(const UKeyCode& key) override;
	UView* getFocusableView() override;
	bool removed(UView* parent) override;
	bool isPluggable() const override { return true; }
	bool acceptsFocus(uint32 request) override { return acceptsFocusRequest(request); }
	void focusGained() override;
	void focusLost() override;

private:
	IPtr<UI::Platform::ITextEditField> field;
	IPtr<TextEditFieldListener> listener;
	UView* host = nullptr;

	void applyEditStyle();
	int32 fieldKind() const;
	bool filterKey(UI::Platform::ITextEditField* from, const UI::Platform::KeyCode& key);
	// The key listeners of the view; true when one consumed the key.
	bool tellKeyListeners(const UKeyCode& key);
	void followFocus(bool focused);
	void showInField(const char16* text);
};

} // namespace Quillmark
