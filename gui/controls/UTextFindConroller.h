#pragma once
// The controller of the small find dialog of one text editor: the find text with its history
// (kept in the application's defaults, most recent first), the match-case and whole-word
// options, Find Next and Close. It searches the editor view attached to its buffer and closes
// its dialog on Escape. The dialog comes from the skin template "FindTextDialog", or from a
// built-in one when the skin has none.

#include "base/String.h"
#include "gui/app/IEventHandler.h"
#include "gui/skin/IController.h"

namespace Quillmark {

class CmLinkedList;
class FDefaults;
class UTextEditorBuffer;
class UValueContainer;
class UView;
class UWindow;

namespace Core {
class WeakAddressRef;
}

class UTextFindConroller : public FController, public IEventHandler
{
public:
	SW_OBJECT_CLASS(UTextFindConroller, FController)

	enum Tag : int32
	{
		kFindTextTag = 0,
		kMatchCaseTag = 1,
		kMatchWholeWordTag = 2,
		kFindNextTag = 3,
		kCloseTag = 4,
		kHistoryTag = 5
	};
	// The most texts the history keeps, in the value and in the stored list.
	static constexpr int32 kMaxHistory = 31;
	// A selection of at most this many characters becomes the first find text.
	static constexpr int32 kMaxSelectionChars = 23;

	UTextFindConroller(UTextEditorBuffer* buffer, const char8* settingsName);
	UTextFindConroller(const UTextFindConroller& other);
	~UTextFindConroller() override;

	// The dialog's root view in a window of its own, a child of the parent (the desktop when
	// null); a null template name is "FindTextDialog".
	static UWindow* openDialog(UTextFindConroller* controller, UWindow* parent, const char8* templateName);
	// The built-in text of "FindTextDialog".
	static const char8* getBuiltInTemplate();

	Binding::Value* getValue(const char8* name) override;
	void update(CmObject* changed, int32 message) override;
	void update(FUnknown* changed, int32 message) override;
	// "ModelCompare", "requestFocus" and "Before Open"; other messages are not handled.
	int32 notify(FMessage* message) override;
	CmObject* clone() const override { return new UTextFindConroller(*this); }

	UValueContainer* getValues() const { return values; }
	UTextEditorBuffer* getBuffer() const { return buffer; }
	const String& getSettingsName() const { return settingsName; }
	// Searches for the find text with the options; false without a text or an attached editor.
	bool find();
	// Stores the history and the options (as Close does).
	void saveSettings();

	// Escape closes the dialog while its window exists.
	bool onKeyDown(const UKeyCode& key) override;
	bool onMouseDown(UWindow*, uint16) override { return false; }
	bool onMouseUp(UWindow*, uint16) override { return false; }
	bool onMouseMoved(UWindow*) override { return false; }
	void onMouseExit(UWindow*) override {}
	bool onMouseWheel(UWindow*, int32, int32, int32, int32) override { return false; }
	bool onKeyUp(const UKeyCode&) override { return false; }
	void onWindowMoved(UWindow*) override {}
	void onWindowSized(UWindow*) override {}
	void onWindowOpen(UWindow*, bool) override {}
	void onApplicationActivate(bool) override {}

private:
	UValueContainer* values = nullptr;
	UTextEditorBuffer* buffer = nullptr;
	String settingsName;
	CmLinkedList* historyList = nullptr; // belongs to the defaults group
	// The view the last posted "requestFocus" names; the message holds no reference to it.
	CmObject* pendingFocus = nullptr;
	Core::WeakAddressRef* pendingFocusAlive = nullptr;
	bool constructing = true;

	void makeValues(FDefaults* group);
	FDefaults* settingsGroup() const;
	CmLinkedList* storedHistory(FDefaults& group);
	void remember(const char16* text);
	UWindow* dialogWindow() const;
	// The first control bound to the find text in the view tree (open ones only, when asked).
	UView* findTextControl(UView* root, bool openOnly) const;
	void requestFocusLater(UView* view);
	void forgetPendingFocus();
	FUnknown* self() { return static_cast<IDependent*>(static_cast<FObject*>(this)); }
};

} // namespace Quillmark
