#pragma once
// A running in-place edit in a tree row: owns the native one-line text field (wrapped in a plug
// view over the row view) while the edit lasts, reports keys and text changes to the client's
// listener and, when the edit ends for whatever reason, hands the final text to the client's
// commit function, removes the field and lets the tree view give the focus back.

#include "gui/lists/tree/TextEditSession.h"
#include "ui/context/ViewListeners.h"
#include "ui/platform/ITextControls.h"
#include "ui/platform/IWindowPeer.h"

#include <functional>
#include <string>

namespace Quillmark {
class UView;
}

namespace Quillmark::TreeView {

class CellView;

class TreeViewTextEditSession final : public UI::Platform::CountedPlatformObject<UI::Platform::ITextEditFieldListener>,
                                      public ITextEditAccessor,
                                      public UI::ViewAdapter<UI::IViewListener>
{
public:
	// Runs at the end of every session, once.
	using EndFunction = std::function<void(TreeViewTextEditSession* session)>;

	// The request's rectangle is taken as given (the view clips it); its text is copied.
	TreeViewTextEditSession(CellView& rowView, TextEditSession&& request, EndFunction onEnd);

	// Opens the field over the row view; false when the platform makes none.
	bool open();
	// Commits the field's text, removes the field and runs the end function. Nothing once the
	// field is gone.
	void endSession();
	bool isOpen() const { return field != nullptr; }

	uint32 getRow() const { return row; }
	const Rect& getRect() const { return rect; }
	// The field and its wrapper while the session is open.
	UI::Platform::ITextEditField* getField() const { return field; }
	UView* getFieldView() const { return fieldView; }

	// ---- FUnknown ----
	tresult queryInterface(const FUID& iid, void** object) override;

	// ---- field listener ----
	void onFocusChanged(IPlugView* control, bool focused) override;
	void onTextChanged(UI::Platform::ITextEditField* field) override;
	bool onKeyDown(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key) override;
	bool onKeyUpOrModifiers(UI::Platform::ITextEditField* field, const UI::Platform::KeyCode& key) override;

	// ---- view listener of the row view ----
	void viewSized(const UI::ViewEvent& event) override;

	// ---- ITextEditAccessor ----
	void setText(const char16* text, int64 length, bool selectAll) override;

private:
	~TreeViewTextEditSession() override;
	std::u16string readFieldText() const;

	CellView* rowView = nullptr; // not held: the tree view owns it
	uint32 row = 0;
	Rect rect;
	std::u16string initialText;
	uint32 backgroundColor = 0;
	uint32 textColor = 0;
	int32 horizontalOffset = 0;
	GTK::Font font;
	Core::ReferencePtr<ITextEditSessionListener> listener;
	TextEditSession::CommitFunction commit;
	IPtr<UI::Platform::ITextEditField> field;
	IPtr<UView> fieldView;
	EndFunction onEnd;
	bool listeningToRow = false;
};

} // namespace Quillmark::TreeView
