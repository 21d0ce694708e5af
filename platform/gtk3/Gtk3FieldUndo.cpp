/*
 * Keeps two stacks of text changes, one to undo and one to redo, and moves steps between them.
 * recordEdit adds to the first and empties the second, while undo and redo only describe the
 * change that the caller then applies to the text. The typing flag decides whether a new change
 * may grow the last step; undo, redo and clear reset it.
 */
#include "platform/gtk3/Gtk3FieldUndo.h"

#include <gtk/gtk.h>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3FieldUndoDetail {

constexpr const char* kWindowKey = "shelfwright-field-undo";

// Matches GLib's destroy callback, which passes the history as an untyped pointer.
void deleteHistory(gpointer history)
{
	delete static_cast<Gtk3FieldUndo*>(history);
}

} // namespace Gtk3FieldUndoDetail

void Gtk3FieldUndo::recordEdit(const Edit& edit, const char8* actionName)
{
	// A change that does nothing returns before the redo steps are cleared, so it costs the user
	// nothing.
	if(edit.position < 0 || (edit.removed.empty() && edit.inserted.empty()))
		return;
	const std::string name = actionName ? actionName : "";
	redoSteps.clear();
	// A different action name always starts a new step, so each title fits its whole step.
	if(typing && !undoSteps.empty() && undoSteps.back().actionName == name)
	{
		Edit& last = undoSteps.back().edit;
		// Summed in 64 bits so that a large position can't overflow. With "ab" inserted at 3 the
		// end is 5, and "c" at 5 makes the step "abc" at 3.
		const int64 lastEnd = int64(last.position) + int64(last.inserted.size());
		// Typing on: the new characters follow the last ones.
		if(edit.removed.empty() && int64(edit.position) == lastEnd)
		{
			last.inserted += edit.inserted;
			return;
		}
		// Deleting on, over what the step left: backspace before it, delete at its end.
		if(edit.inserted.empty() && last.inserted.empty())
		{
			// Backspace: after "c" went at 2, removing "b" at 1 gives 1 + 1 = 2, and the step
			// becomes "bc" at 1.
			if(int64(edit.position) + int64(edit.removed.size()) == int64(last.position))
			{
				last.removed.insert(0, edit.removed);
				last.position = edit.position;
				return;
			}
			// Forward delete: the text moves up to the caret, so the position stays the same.
			if(edit.position == last.position)
			{
				last.removed += edit.removed;
				return;
			}
		}
	}
	undoSteps.push_back({edit, name});
	typing = true;
}

bool Gtk3FieldUndo::undo(Edit& change)
{
	if(undoSteps.empty())
		return false;
	Step step = std::move(undoSteps.back());
	undoSteps.pop_back();
	// Swaps the two texts: a step that put "new" for "old" yields one that puts "old" for "new".
	// The caller must not record this change again, as that would clear the redo steps.
	change = {step.edit.position, step.edit.inserted, step.edit.removed};
	redoSteps.push_back(std::move(step));
	// Otherwise the next key typed could merge into the older step now on top.
	typing = false;
	return true;
}

bool Gtk3FieldUndo::redo(Edit& change)
{
	if(redoSteps.empty())
		return false;
	Step step = std::move(redoSteps.back());
	redoSteps.pop_back();
	change = step.edit;
	undoSteps.push_back(std::move(step));
	typing = false;
	return true;
}

void Gtk3FieldUndo::clear()
{
	undoSteps.clear();
	redoSteps.clear();
	typing = false;
}

std::string Gtk3FieldUndo::getUndoTitle() const
{
	if(undoSteps.empty() || undoSteps.back().actionName.empty())
		return "Undo";
	return "Undo " + undoSteps.back().actionName;
}

std::string Gtk3FieldUndo::getRedoTitle() const
{
	if(redoSteps.empty() || redoSteps.back().actionName.empty())
		return "Redo";
	return "Redo " + redoSteps.back().actionName;
}

// The pointer is borrowed: GLib deletes the history together with the window's data, so it must
// not be kept beyond the window.
Gtk3FieldUndo* Gtk3FieldUndo::forWindow(GtkWindow* window)
{
	if(!window)
		return nullptr;
	using namespace Gtk3FieldUndoDetail;
	auto* history = static_cast<Gtk3FieldUndo*>(g_object_get_data(G_OBJECT(window), kWindowKey));
	if(!history)
	{
		history = new Gtk3FieldUndo;
		g_object_set_data_full(G_OBJECT(window), kWindowKey, history, &deleteHistory);
	}
	return history;
}

} // namespace Quillmark::UI::Platform::Gtk3
