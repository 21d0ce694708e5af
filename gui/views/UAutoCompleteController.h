#pragma once
// Completions while the user types into a text edit: when the edit's controller is a source of
// candidates, a pop-up under (or above) the edit lists those that match the typed text with the
// matching characters emphasised; arrow and page keys move through them and copy the selected
// one into the edit, Return or a click accepts it. One completion runs at a time.

#include "base/IStringMatcher.h"
#include "gui/lists/UMatrixDef.h"
#include "gui/skin/IController.h"
#include "gui/window/GuardedPtr.h"

namespace Quillmark {

class FMessage;
class UAutoCompleteController;
class UKeyCode;
class UMatrixView;
class UPopupWindow;
class UTextEdit;

// Offered by an edit's controller that has completions for it.
class IAutoCompleteSource : public FUnknown
{
public:
	SW_INTERFACE_IID(0xEE8DB328, 0xEBD94E61, 0xA66A930F, 0xD9A38678)

	// Fills the empty list with one description per candidate; the answer is not used.
	virtual tresult collectCandidates(IObjectDescriptionList* list) = 0;
	// The object of the candidate the user accepted.
	virtual void candidateChosen(FUnknown* object) = 0;

protected:
	virtual ~IAutoCompleteSource() = default;
};

// The pop-up's rows: one per match, the title drawn in column 0.
class UAutoCompleteMatrixDef : public UMatrixDef
{
public:
	SW_OBJECT_CLASS(UAutoCompleteMatrixDef, UMatrixDef)

	static constexpr int32 kRowHeight = 20;

	// The matches are held.
	UAutoCompleteMatrixDef(UAutoCompleteController* controller, IStringMatchResultList* matches);
	UAutoCompleteMatrixDef(const UAutoCompleteMatrixDef&) = delete;
	~UAutoCompleteMatrixDef() override;

	CmObject* clone() const override { return nullptr; }
	// The matched characters in black, the others in gray.
	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override;
	// Accepts the selected row; handled while there are matches.
	bool onMouseDown(const Point& where) override;
	// Selects the row under the mouse; -2 when it leaves.
	void mouseOverCell(int32 column, int32 row) override;
	// End, Home, the arrows and the page keys move the selected row.
	bool onKeyDown(const UKeyCode& key) override;
	void setMatrixView(UMatrixView* view) override;

	// Replaces the matches, sets the row count and selects row 0.
	void setMatches(IStringMatchResultList* newMatches);
	IStringMatchResultList* getMatches() const { return matches; }
	void setColumnWidths(int32 first, int32 second);
	// Rows of 20 pixels down from the rect's top, the column list's width across.
	bool getPreferredRect(Rect& rect) const;
	// The controller is going.
	void forgetController() { controller = nullptr; }

private:
	UAutoCompleteController* controller;
	IStringMatchResultList* matches = nullptr;
};

class UAutoCompleteController : public FController
{
public:
	SW_OBJECT_CLASS(UAutoCompleteController, FController)

	static constexpr int32 kMatchTolerance = 9;
	// Pixels the re-placed pop-up keeps from the desktop's edges.
	static constexpr int32 kDesktopInset = 30;

	// ---- what the text edit calls ----
	// Every key before the edit's own handling; true when the completion consumed it.
	static bool handleKey(UTextEdit* edit, const UKeyCode& key);
	// The edit's "Wheel" messages; true when the pop-up's list took it.
	static bool forwardWheel(UTextEdit* edit, FMessage* message);
	// The edit's platform editing ended: so does its completion.
	static void end(UTextEdit* edit);
	static UAutoCompleteController* getActive();

	// Takes over the candidates' reference and holds the source.
	UAutoCompleteController(UTextEdit* edit, IObjectDescriptionList* candidates, IAutoCompleteSource* source);
	// The same edit, candidates, matches and source, without pop-up.
	UAutoCompleteController(const UAutoCompleteController& other);
	UAutoCompleteController& operator=(const UAutoCompleteController&) = delete;
	~UAutoCompleteController() override;

	CmObject* clone() const override { return new UAutoCompleteController(*this); }
	// "SearchString Changed" filters the candidates again.
	int32 notify(FMessage* message) override;

	// Writes the candidate's title into the edit, tells the source and ends the editing.
	void accept(IObjectDescription* description);
	bool forwardToList(FMessage* message);
	// The edit's client rectangle; empty once the edit is gone.
	Rect getEditRect() const;
	UTextEdit* getEdit() const { return edit.get(); }
	UPopupWindow* getPopup() const { return popup.get(); }
	IStringMatchResultList* getMatches() const { return matches; }

private:
	GuardedPtr<UTextEdit> edit;
	IObjectDescriptionList* candidates = nullptr;
	IStringMatchResultList* matches = nullptr;
	IAutoCompleteSource* source = nullptr;
	IPtr<UPopupWindow> popup;
	UAutoCompleteMatrixDef* listModel = nullptr;

	bool handleCompletionKey(const UKeyCode& key);
	void refilter();
	void createPopup();
	void placeAgain();
	void closePopup();
	void columnWidths(int32& first, int32& second) const;
	UMatrixView* findMatrix() const;
	IObjectDescription* selectedMatch() const;
	FUnknown* self() { return static_cast<FUnknown*>(static_cast<IController*>(this)); }
};

} // namespace Quillmark
