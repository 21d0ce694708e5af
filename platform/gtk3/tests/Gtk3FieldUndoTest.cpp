#include "platform/gtk3/Gtk3FieldUndo.h"
#include "platform/gtk3/tests/Gtk3TestSupport.h"

#include <gtk/gtk.h>
#include <gtest/gtest.h>

namespace Quillmark::UI::Platform::Gtk3 {

namespace {

// A text field's text with the history's changes applied to it.
struct FieldText
{
	std::u16string text;
	Gtk3FieldUndo history;

	void type(int32 position, const std::u16string& inserted) { change({position, u"", inserted}); }
	void erase(int32 position, int32 count) { change({position, text.substr(size_t(position), size_t(count)), u""}); }
	void change(const Gtk3FieldUndo::Edit& edit)
	{
		apply(edit);
		history.recordEdit(edit);
	}
	void apply(const Gtk3FieldUndo::Edit& edit)
	{
		text.replace(size_t(edit.position), edit.removed.size(), edit.inserted);
	}
	bool undo()
	{
		Gtk3FieldUndo::Edit edit;
		if(!history.undo(edit))
			return false;
		apply(edit);
		return true;
	}
	bool redo()
	{
		Gtk3FieldUndo::Edit edit;
		if(!history.redo(edit))
			return false;
		apply(edit);
		return true;
	}
};

} // namespace

TEST(Gtk3FieldUndo, TypingMergesIntoOneStepThatUndoesAndRedoes)
{
	FieldText field;
	EXPECT_FALSE(field.history.canUndo());
	EXPECT_EQ(field.history.getUndoTitle(), "Undo");
	EXPECT_EQ(field.history.getRedoTitle(), "Redo");
	field.type(0, u"H");
	field.type(1, u"e");
	field.type(2, u"llo");
	EXPECT_EQ(field.history.getUndoTitle(), "Undo Typing");
	ASSERT_TRUE(field.undo());
	EXPECT_EQ(field.text, u"");
	EXPECT_FALSE(field.history.canUndo());
	EXPECT_TRUE(field.history.canRedo());
	EXPECT_EQ(field.history.getRedoTitle(), "Redo Typing");
	ASSERT_TRUE(field.redo());
	EXPECT_EQ(field.text, u"Hello");
	EXPECT_FALSE(field.redo());
}

TEST(Gtk3FieldUndo, DeletionsMergeAndBrokenTypingStartsAStep)
{
	FieldText field;
	field.type(0, u"Hello world");
	field.history.breakTyping();
	// Delete twice at the caret before "world", then backspace once.
	field.erase(6, 1);
	field.erase(6, 1);
	field.erase(5, 1);
	EXPECT_EQ(field.text, u"Hellorld");
	ASSERT_TRUE(field.undo());
	EXPECT_EQ(field.text, u"Hello world");
	ASSERT_TRUE(field.undo());
	EXPECT_EQ(field.text, u"");
	// Typing over a selection: one replacing step, the typing after it merges.
	field.redo();
	field.history.breakTyping();
	field.change({0, u"Hello", u"J"});
	field.type(1, u"ust");
	EXPECT_EQ(field.text, u"Just world");
	field.undo();
	EXPECT_EQ(field.text, u"Hello world");
	// A new change drops what could be redone.
	field.type(11, u"!");
	EXPECT_FALSE(field.history.canRedo());
	// Changes elsewhere are steps of their own; empty and misplaced changes are none.
	field.type(0, u">");
	field.history.recordEdit({0, u"", u""});
	field.history.recordEdit({-1, u"", u"x"});
	field.undo();
	EXPECT_EQ(field.text, u"Hello world!");
}

TEST(Gtk3FieldUndo, EachWindowKeepsItsOwnHistoryUntilItGoes)
{
	SW_GTK3_REQUIRE_DISPLAY();
	GtkWidget* first = gtk_window_new(GTK_WINDOW_TOPLEVEL);
	GtkWidget* second = gtk_window_new(GTK_WINDOW_TOPLEVEL);
	Gtk3FieldUndo* history = Gtk3FieldUndo::forWindow(GTK_WINDOW(first));
	ASSERT_NE(history, nullptr);
	EXPECT_EQ(Gtk3FieldUndo::forWindow(GTK_WINDOW(first)), history);
	EXPECT_NE(Gtk3FieldUndo::forWindow(GTK_WINDOW(second)), history);
	EXPECT_EQ(Gtk3FieldUndo::forWindow(nullptr), nullptr);
	history->recordEdit({0, u"", u"a"});
	// Destroying the windows frees their histories (the sanitizer sees it).
	gtk_widget_destroy(first);
	gtk_widget_destroy(second);
}

} // namespace Quillmark::UI::Platform::Gtk3
