#pragma once
// The undo history that a window keeps for the text fields that want one of their own: their
// insertions and deletions, typing merged into one step, and the Edit menu's undo and redo
// items with their titles and states while such a field edits.

#include "base/Types.h"

#include <string>
#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3FieldUndo
{
public:
	// One change of the text: at the position (in UTF-16 units), `removed` gave way to
	// `inserted`.
	struct Edit
	{
		int32 position = 0;
		std::u16string removed;
		std::u16string inserted;
	};

	// Records a change the user made. Typing merges into the step before it: an insertion
	// right behind the previous one, or a deletion right before (backspace) or at (delete) the
	// previous one, as long as nothing broke the typing. The redo steps go.
	void recordEdit(const Edit& edit, const char8* actionName = "Typing");
	// The next change starts a step of its own (the caret moved, the field lost the focus).
	void breakTyping() { typing = false; }

	bool canUndo() const { return !undoSteps.empty(); }
	bool canRedo() const { return !redoSteps.empty(); }
	// The change that takes the last step back (apply it as it says); false when there is none.
	bool undo(Edit& change);
	// The change that makes the last undone step again; false when there is none.
	bool redo(Edit& change);
	void clear();

	// The Edit menu's titles: "Undo Typing" ("Undo" alone when there is nothing to undo), and
	// "Redo ..." likewise.
	std::string getUndoTitle() const;
	std::string getRedoTitle() const;

	// The window's own history, made on first use and gone with the window; null for null.
	static Gtk3FieldUndo* forWindow(GtkWindow* window);

private:
	struct Step
	{
		Edit edit;
		std::string actionName;
	};

	std::vector<Step> undoSteps;
	std::vector<Step> redoSteps;
	bool typing = false;
};

} // namespace Quillmark::UI::Platform::Gtk3
