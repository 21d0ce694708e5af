#pragma once
// One in-place text edit: the platform's one-line text field over a control, filled with the
// adaptor's text and focused. Return or Enter commits, Escape drops the text; the behaviours
// that own the agent end it on their own occasions (focus loss, a click elsewhere, a reset).
//
// The agent holds the adaptor and the companion only while a capture runs, so that a control
// that owns its agent (through behaviour and state) is not kept alive by it in between. A commit
// may make the value's listener close the window: the agent holds itself and the view across it.

#include "base/Rect.h"
#include "graphics/gtk/Font.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "ui/platform/ITextControls.h"

#include <string>

namespace Quillmark::AppUI::TextCapture {

class TextEditFieldListener;

enum CloseResult : int32
{
	kCancel = 0,
	kOk = 1
};

enum CloseMethod : int32
{
	kOtherMethod = 0,
	kReturnKey = 1
};

class Agent : public Core::ReferenceImpl<Core::IReference, std::atomic<int>>
{
public:
	Agent();
	~Agent() override;
	Agent(const Agent&) = delete;
	Agent& operator=(const Agent&) = delete;

	// False while a capture runs (only the plain settings are copied then), when the adaptor
	// refuses or when no field can be made; a refused start leaves no field behind.
	bool start(const Params& params);
	// Nothing when no capture runs.
	void finished(CloseResult result, CloseMethod method);
	bool isActive() const { return field != nullptr; }
	// The plug view that holds the field, or null.
	UView* getEditView();
	void refresh();

	// ---- the field while a capture runs ----
	std::u16string getText();
	void setText(const char16* text, uint32 length);
	void setSelection(int32 first, int32 last);
	bool getSelection(int32& first, int32& last);
	UI::Platform::ITextEditField* getField() const { return field; }

	uint8 getOptions() const { return options; }
	const Rect& getRect() const { return rect; }
	const GTK::Font& getFont() const { return font; }
	uint32 getAlignment() const { return alignment; }
	int32 getOffset() const { return offset; }
	FUnknown* getCompanion() const { return companion; }
	Adaptor* getAdaptor() const { return adaptor.get(); }

	// The colours every field gets, from the skin (looked up once).
	static uint32 fieldTextColor();
	static uint32 fieldFillColor();

private:
	IPtr<UI::Platform::ITextEditField> field;
	IPtr<TextEditFieldListener> listener;
	Rect rect;
	GTK::Font font;
	uint32 alignment = 48;
	int32 offset = 0;
	uint8 options = 0;
	IPtr<FUnknown> companion;
	Core::ReferencePtr<Adaptor> adaptor;

	bool refuse();
	bool onKey(const UI::Platform::KeyCode& key);
	void onTextChanged(UI::Platform::ITextEditField* from);
	void commit(const std::u16string& text);
	static std::u16string readField(UI::Platform::ITextEditField* from);
};

} // namespace Quillmark::AppUI::TextCapture
