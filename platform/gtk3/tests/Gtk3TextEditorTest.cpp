#include "platform/gtk3/Gtk3TextEditor.h"
#include "platform/gtk3/tests/Gtk3ControlTestSupport.h"
#include "platform/gtk3/tests/Gtk3TestFontFace.h"

#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstring>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3TextEditorTesting {

using std::chrono::milliseconds;

class RecordingEditorListener : public CountedPlatformObject<ITextEditorListener>
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == FUnknown::iid)
			return answer(static_cast<FUnknown*>(this), object);
		return refuse(object);
	}
	void onFocusChanged(IPlugView*, bool focused) override { heard.add(focused ? "focus 1" : "focus 0"); }
	bool onKeyEvent(ITextEditor*, KeyCode key, bool down) override
	{
		heard.add(std::string(down ? "down " : "up ") + std::to_string(key.virtualKey) + "/" + std::to_string(key.modifiers));
		return pass;
	}

	Gtk3Testing::Heard heard;
	bool pass = true;
};

class Gtk3TextEditorTest : public Gtk3Testing::Gtk3ControlTest
{
protected:
	void setText(const std::u16string& text) { editor->setText(text.data(), uint32(text.size())); }
	std::u16string text() { return editor->currentText(); }
	TextRange selection()
	{
		TextRange range;
		editor->getSelection(&range);
		return range;
	}

	IPtr<Gtk3TextEditor> editor = owned(new Gtk3TextEditor(ITextEditor::kWrapLines | ITextEditor::kVerticalScroller));
	IPtr<RecordingEditorListener> listener = owned(new RecordingEditorListener);
};

bool same(const TextRange& a, const TextRange& b)
{
	return a.start == b.start && a.length == b.length;
}

} // namespace Gtk3TextEditorTesting

using namespace Gtk3TextEditorTesting;

TEST_F(Gtk3TextEditorTest, TheFlagsChooseFrameWrappingAndBars)
{
	SW_GTK3_REQUIRE_DISPLAY();
	struct Case
	{
		int32 flags;
		GtkShadowType shadow;
		GtkWrapMode wrap;
		GtkPolicyType horizontal;
		GtkPolicyType vertical;
	};
	const Case cases[] = {
	    {0, GTK_SHADOW_NONE, GTK_WRAP_NONE, GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL},
	    {1, GTK_SHADOW_IN, GTK_WRAP_NONE, GTK_POLICY_EXTERNAL, GTK_POLICY_EXTERNAL},
	    {2, GTK_SHADOW_NONE, GTK_WRAP_WORD_CHAR, GTK_POLICY_NEVER, GTK_POLICY_EXTERNAL},
	    {4, GTK_SHADOW_NONE, GTK_WRAP_NONE, GTK_POLICY_ALWAYS, GTK_POLICY_EXTERNAL},
	    // Wrapped lines have no horizontal bar.
	    {2 | 4, GTK_SHADOW_NONE, GTK_WRAP_WORD_CHAR, GTK_POLICY_NEVER, GTK_POLICY_EXTERNAL},
	    {8, GTK_SHADOW_NONE, GTK_WRAP_NONE, GTK_POLICY_EXTERNAL, GTK_POLICY_ALWAYS},
	    {4 | 8 | 16, GTK_SHADOW_NONE, GTK_WRAP_NONE, GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC},
	};
	for(const Case& test : cases)
	{
		IPtr<Gtk3TextEditor> made = owned(new Gtk3TextEditor(test.flags));
		GtkScrolledWindow* scrolled = GTK_SCROLLED_WINDOW(made->getWidget());
		GtkPolicyType horizontal;
		GtkPolicyType vertical;
		gtk_scrolled_window_get_policy(scrolled, &horizontal, &vertical);
		EXPECT_EQ(gtk_scrolled_window_get_shadow_type(scrolled), test.shadow) << test.flags;
		EXPECT_EQ(gtk_text_view_get_wrap_mode(GTK_TEXT_VIEW(made->getTextView())), test.wrap) << test.flags;
		EXPECT_EQ(horizontal, test.horizontal) << test.flags;
		EXPECT_EQ(vertical, test.vertical) << test.flags;
		EXPECT_EQ(gtk_text_view_get_top_margin(GTK_TEXT_VIEW(made->getTextView())), 2);
		EXPECT_EQ(gtk_text_view_get_left_margin(GTK_TEXT_VIEW(made->getTextView())), 0);
	}
	EXPECT_EQ(editor->setEditorFactor(2.66), ResultNotImplemented);
	editor->setTextInset(5, 5);
	EXPECT_EQ(gtk_text_view_get_left_margin(GTK_TEXT_VIEW(editor->getTextView())), 5);
}

TEST_F(Gtk3TextEditorTest, FindSearchesForwardsBackwardsAndByWholeWords)
{
	SW_GTK3_REQUIRE_DISPLAY();
	setText(u"Alpha beta alpha_beta Beta. \U0001F600 beta");
	struct Case
	{
		const char16* pattern;
		uint32 start;
		bool backwards;
		uint32 options;
		tresult result;
		TextRange found;
	};
	const uint32 kCase = ITextEditor::kMatchCase;
	const uint32 kWord = ITextEditor::kWholeWord;
	const Case cases[] = {
	    {u"beta", 0, false, 0, ResultOk, {6, 4}},
	    {u"BETA", 7, false, 0, ResultOk, {17, 4}},
	    {u"Beta", 0, false, kCase, ResultOk, {22, 4}},
	    {u"beta", 7, false, kWord, ResultOk, {22, 4}},
	    {u"beta", 23, false, kWord | kCase, ResultOk, {31, 4}},
	    // Backwards: the last match before the start.
	    {u"beta", 22, true, 0, ResultOk, {17, 4}},
	    {u"alpha", 22, true, kCase | kWord, ResultFalse, {0, 0}},
	    // Positions after the pair count its two units.
	    {u"beta", 28, false, 0, ResultOk, {31, 4}},
	    // A start at the end (or past it) searches from 0.
	    {u"alpha", 35, false, 0, ResultOk, {0, 5}},
	    {u"alpha", 99, false, kCase, ResultOk, {11, 5}},
	    // The pattern is an expression of its own in whole words.
	    {u"b.ta", 0, false, kWord, ResultOk, {6, 4}},
	    {u"b.ta", 0, false, 0, ResultFalse, {0, 0}},
	    // A pattern that does not compile finds nothing.
	    {u"(beta", 0, false, kWord, ResultFalse, {0, 0}},
	    {u"gamma", 0, false, 0, ResultFalse, {0, 0}},
	};
	for(const Case& test : cases)
	{
		TextRange found{77, 77};
		const uint32 length = uint32(std::char_traits<char16>::length(test.pattern));
		EXPECT_EQ(editor->find(test.pattern, length, test.start, &found, test.backwards, test.options), test.result)
		    << test.start << " " << test.options;
		if(test.result == ResultOk)
			EXPECT_TRUE(same(found, test.found)) << test.start << " " << test.options << ": " << found.start << "+" << found.length;
		else
			EXPECT_TRUE(same(found, {77, 77}));
	}
	TextRange found;
	EXPECT_EQ(editor->find(u"x", 0, 0, &found, false, 0), ResultInvalidArgument);
	EXPECT_EQ(editor->find(nullptr, 3, 0, &found, false, 0), ResultInvalidArgument);

	// Past the expression engine's match limit: no answer.
	setText(std::u16string(40, u'a') + u"b");
	EXPECT_EQ(editor->find(u"(a+)+$", 6, 0, &found, false, kWord), ResultFalse);
}

TEST_F(Gtk3TextEditorTest, PositionsAndRangesAreClampedUnits)
{
	SW_GTK3_REQUIRE_DISPLAY();
	// Lines as shown: without wrapping (and without width) they are the text's lines.
	editor = owned(new Gtk3TextEditor(0));
	setText(u"one\ntwo\nthree");
	int32 length = 0;
	EXPECT_EQ(editor->getTextLength(&length), ResultOk);
	EXPECT_EQ(length, 13);
	TextRange line;
	EXPECT_EQ(editor->getLineRange(5, &line), ResultOk);
	EXPECT_TRUE(same(line, {4, 4}));
	EXPECT_EQ(editor->getLineRange(13, &line), ResultOk);
	EXPECT_TRUE(same(line, {8, 5}));
	EXPECT_EQ(editor->getLineRange(14, &line), ResultFalse);

	EXPECT_EQ(editor->setCursorPosition(13), ResultOk);
	int32 cursor = -1;
	editor->getCursorPosition(&cursor);
	EXPECT_EQ(cursor, 13);
	EXPECT_EQ(editor->setCursorPosition(14), ResultInvalidArgument);

	// Outside the text: clamped, never past it.
	editor->insertText(u"!", 1, 1000);
	EXPECT_EQ(text(), u"one\ntwo\nthree!");
	editor->deleteRange({3, 0xFFFFFFFF});
	EXPECT_EQ(text(), u"one");
	editor->setSelection({2, 0xFFFFFFF0});
	EXPECT_TRUE(same(selection(), {2, 1}));
	char16 buffer[8] = {};
	EXPECT_EQ(editor->getText(buffer, 8, {1, 8}), ResultOk);
	EXPECT_EQ(std::u16string(buffer), u"ne");
	EXPECT_EQ(editor->getText(buffer, 2, {0, 3}), ResultInvalidArgument);
	EXPECT_EQ(editor->getText(nullptr, 2, {0, 1}), ResultInvalidArgument);

	// Boundaries inside a pair move outwards.
	setText(u"a\U0001F600b");
	editor->setSelection({2, 1});
	EXPECT_TRUE(same(selection(), {1, 2}));
	editor->insertText(u"x", 1, 2);
	EXPECT_EQ(text(), u"ax\U0001F600b");
}

TEST_F(Gtk3TextEditorTest, CommandsUndoRedoAndTheKeyFilter)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	editor->setListener(listener);
	ASSERT_NE(embed(editor, {{20, 20}, {300, 150}}), nullptr);
	clickAt(editor->getTextView(), 20, 20);
	EXPECT_EQ(listener->heard.count("focus 1"), 1);
	typeText("ab");
	EXPECT_EQ(text(), u"ab");
	EXPECT_EQ(listener->heard.count("down 145/0"), 1);
	EXPECT_EQ(listener->heard.count("up 145/0"), 1);

	editor->performCommand(ITextEditor::kUndo);
	EXPECT_EQ(text(), u"");
	editor->performCommand(ITextEditor::kRedo);
	EXPECT_EQ(text(), u"ab");
	editor->performCommand(ITextEditor::kSelectAll);
	EXPECT_TRUE(same(selection(), {0, 2}));
	editor->performCommand(ITextEditor::kCopy);
	editor->performCommand(ITextEditor::kCut);
	EXPECT_EQ(text(), u"");
	editor->performCommand(ITextEditor::kPaste);
	EXPECT_TRUE(Gtk3Testing::pumpUntil([&] { return text() == u"ab"; }));
	editor->setSelection({0, 2});
	editor->performCommand(ITextEditor::kCollapseSelection);
	EXPECT_TRUE(same(selection(), {0, 0}));
	editor->performCommand(99);
	// Ctrl-Z takes the editor's own step back, and the window's history is not touched.
	setText(u"");
	typeText("cd");
	typeKey(GDK_KEY_z, false, true);
	EXPECT_EQ(text(), u"");
	EXPECT_FALSE(Gtk3FieldUndo::forWindow(window->getNativeWindow())->canUndo());

	// Refused keys (modifier changes too) never reach the text.
	listener->pass = false;
	typeText("x");
	EXPECT_EQ(text(), u"");
	int modifiers = 0;
	g_signal_connect_swapped(editor->getTextView(), "key-press-event",
	                         G_CALLBACK(+[](int* count) -> gboolean {
		                         ++*count;
		                         return false;
	                         }),
	                         &modifiers);
	Gtk3Testing::fakeKey(GDK_KEY_Shift_L, true);
	Gtk3Testing::fakeKey(GDK_KEY_Shift_L, false);
	Gtk3Testing::pumpFor(milliseconds(100));
	EXPECT_EQ(modifiers, 0);
	listener->pass = true;
	shot("text-editor");
}

TEST_F(Gtk3TextEditorTest, TheContextMenuOffersCopyAndPasteOnly)
{
	SW_GTK3_REQUIRE_DISPLAY();
	ASSERT_TRUE(openWindow());
	ASSERT_NE(embed(editor, {{20, 20}, {300, 150}}), nullptr);
	setText(u"some text");
	std::vector<std::string> offered;
	auto record = +[](GtkTextView*, GtkWidget* menu, gpointer data) {
		auto* names = static_cast<std::vector<std::string>*>(data);
		GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
		for(GList* at = items; at; at = at->next)
		{
			const char* signal = static_cast<const char*>(g_object_get_data(G_OBJECT(at->data), "gtk-signal"));
			names->push_back(signal ? signal : "other");
		}
		g_list_free(items);
	};
	g_signal_connect_after(editor->getTextView(), "populate-popup", G_CALLBACK(record), &offered);
	gtk_widget_grab_focus(editor->getTextView());
	gboolean handled = false;
	g_signal_emit_by_name(editor->getTextView(), "popup-menu", &handled);
	Gtk3Testing::pumpFor(milliseconds(200));
	EXPECT_EQ(offered, (std::vector<std::string>{"copy-clipboard", "paste-clipboard"}));
	Gtk3Testing::fakeKey(GDK_KEY_Escape, true);
	Gtk3Testing::fakeKey(GDK_KEY_Escape, false);
	Gtk3Testing::pumpFor(milliseconds(100));
}

TEST_F(Gtk3TextEditorTest, FontColoursAndRenderScale)
{
	SW_GTK3_REQUIRE_DISPLAY();
	EXPECT_EQ(editor->setFont(nullptr), ResultInvalidArgument);
	IPtr<Gtk3Testing::TestFontFace> face = owned(new Gtk3Testing::TestFontFace(u"Monospace", 11, Graphics::kFaceItalic));
	EXPECT_EQ(editor->setFont(static_cast<Graphics::IFontFace*>(face.get())), ResultOk);
	editor->setColors(0xFF102030, 0xFFFFFFF0);
	const std::string& css = editor->getStyle().getCss();
	EXPECT_NE(css.find("textview text {font-family: \"Monospace\";font-size: 11.00px;font-style: italic;"), std::string::npos);
	EXPECT_NE(css.find("color: rgba(16,32,48,1.000)"), std::string::npos);
	editor->applyRenderScale(1.5);
	EXPECT_DOUBLE_EQ(editor->getStyle().getFontSize(), 16.5);
}

} // namespace Quillmark::UI::Platform::Gtk3
