/*
 * Drives the text field and the text editor that the headless factory hands out, purely through
 * their interfaces, and checks copying, selection, keys, search, undo and the clipboard. A test
 * asks the factory for a control, gives it text, and then plays the platform's part by calling
 * focusChanged and handleKeyDown on its plug view face, so no window is opened. TextLog takes the
 * application's part: it records the callbacks in order and its answers decide whether a key goes
 * on into the control.
 */
#include "HeadlessTestSupport.h"

#include "platform/headless/HeadlessServices.h"
#include "ui/platform/IFactory.h"

namespace Quillmark::HeadlessTesting {
namespace {

using namespace UI::Platform;
using namespace UI::Platform::Headless;

// The reference that queryInterface adds is adopted by owned, so the returned pointer gives it
// back by itself. A null object or an unsupported interface yields an empty pointer.
template <class Face>
IPtr<Face> faceOf(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(Face::iid, &face) != ResultOk)
		return {};
	return owned(static_cast<Face*>(face));
}

// Logs what a text control tells its listener; consumes the keys it is told to.
class TextLog : public ITextEditFieldListener, public ITextEditorListener
{
public:
	tresult queryInterface(const FUID&, void** object) override
	{
		*object = nullptr;
		return ResultNoInterface;
	}
	// The log lives on the test's stack, so the count is a constant and no release by a control
	// can lead to its deletion.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }
	void onFocusChanged(IPlugView*, bool focused) override { events.push_back(focused ? "focus" : "unfocus"); }
	void onTextChanged(ITextEditField*) override { events.push_back("changed"); }
	bool onKeyDown(ITextEditField*, const KeyCode& key) override
	{
		events.push_back("down " + std::to_string(key.virtualKey) + "/" + std::to_string(key.modifiers));
		// True swallows the key. With consumedKey left at 0, plain characters would be swallowed
		// too, because they arrive with virtual key 0; a test that types into a field has to set
		// another code.
		return key.virtualKey == consumedKey;
	}
	bool onKeyUpOrModifiers(ITextEditField*, const KeyCode&) override { return true; }
	bool onKeyEvent(ITextEditor*, KeyCode key, bool keyDown) override
	{
		events.push_back(std::string(keyDown ? "down " : "up ") + std::to_string(key.virtualKey));
		// The answer runs the other way round from the field's onKeyDown: true lets the key
		// through to the editor and false drops it.
		return key.virtualKey != droppedKey;
	}

	std::vector<std::string> events;
	uint8 consumedKey = 0;
	uint8 droppedKey = 0;
};

using StandInTextTest = HeadlessTest;

TEST_F(StandInTextTest, TheFieldCopiesAtMostTheBufferAndSelectsOnlyWhileEditing)
{
	IPtr<ITextEditField> field = owned(getFactory()->getControlFactory()->createTextEditField(kPlain));
	ASSERT_TRUE(field);
	const std::u16string text = u"abcd";
	field->setText(text.c_str(), uint32(text.size()));
	uint32 length = 0;
	// A null buffer only asks for the length.
	field->getText(nullptr, &length);
	EXPECT_EQ(length, 4u);
	char16 buffer[4] = {u'x', u'x', u'x', u'x'};
	// The length goes in as the buffer's capacity and comes out as the number of units copied,
	// here 2 of 4.
	length = 2;
	field->getText(buffer, &length);
	EXPECT_EQ(std::u16string(buffer, 4), u"abxx"); // no terminator written
	EXPECT_EQ(length, 2u);

	int32 start = -1, count = -1;
	// The field has no focus yet, so there is no selection to set or read, and a failed read must
	// leave start and count at -1.
	EXPECT_EQ(field->setSelection(0, 1), ResultFalse);
	EXPECT_EQ(field->getSelection(&start, &count), ResultNotImplemented);
	EXPECT_EQ(start, -1);
	auto plug = faceOf<IPlugView>(field);
	// Gaining the focus starts the editing that the selection calls depend on.
	plug->focusChanged(true);
	EXPECT_EQ(field->setSelection(2, 3), ResultFalse); // beyond the four units
	EXPECT_EQ(field->setSelection(1, 2), ResultOk);
	EXPECT_EQ(field->getSelection(&start, &count), ResultOk);
	EXPECT_EQ(start, 1);
	EXPECT_EQ(count, 2);

	// The horizontal offset is refused by a secure field and accepted by a plain one.
	IPtr<ITextEditField> secure = owned(getFactory()->getControlFactory()->createTextEditField(kSecure));
	EXPECT_EQ(secure->setHorizontalOffset(3), ResultFalse);
	EXPECT_EQ(field->setHorizontalOffset(3), ResultOk);
	EXPECT_EQ(field->setFont(nullptr), ResultInvalidArgument);
}

TEST_F(StandInTextTest, TheFieldsListenerSeesKeysFirstAndTypingChangesTheText)
{
	TextLog log; // outlives the field, which holds it
	IPtr<ITextEditField> field = owned(getFactory()->getControlFactory()->createTextEditField(kPlain));
	log.consumedKey = 4; // Return
	field->setListener(&log);
	auto plug = faceOf<IPlugView>(field);
	plug->focusChanged(true);
	// The text grows to "h" and then "hI"; the listener swallows Return, and backspace takes the
	// "I" away, which leaves one unit.
	EXPECT_EQ(plug->handleKeyDown(u'h', 0, 0), ResultOk);
	EXPECT_EQ(plug->handleKeyDown(u'I', 0, kShift), ResultOk);
	EXPECT_EQ(plug->handleKeyDown(0, 4, 0), ResultOk); // consumed by the listener
	EXPECT_EQ(plug->handleKeyDown(0, 1, 0), ResultOk); // backspace
	uint32 length = 0;
	field->getText(nullptr, &length);
	EXPECT_EQ(length, 1u);
	// Each "down" comes before its "changed", which shows that the listener is asked first. No
	// "changed" follows "down 4/0", because the consumed key did not touch the text.
	EXPECT_EQ(log.events, (std::vector<std::string>{"focus", "down 0/0", "changed", "down 0/1", "changed", "down 4/0",
	                                                "down 1/0", "changed"}));
	// The field keeps its frame: its optimal size is that frame moved down by one.
	PlugViewRect size{5, 6, 105, 26};
	plug->applySize(&size);
	auto optimal = faceOf<IOptimalControlSize>(field);
	PlugViewRect answer;
	optimal->getOptimalSize(answer);
	EXPECT_EQ(answer.top, 7);
	EXPECT_EQ(answer.bottom, 27);
	EXPECT_EQ(answer.getWidth(), 100);
}

TEST_F(StandInTextTest, EditorRangesCursorAndFind)
{
	IPtr<ITextEditor> editor = owned(getFactory()->getControlFactory()->createTextEditor(ITextEditor::kWrapLines));
	ASSERT_TRUE(editor);
	// The offsets used below: "one" at 0, "Two" at 4, "one" at 8, the line break at 11 and "two"
	// at 12, 15 units in all.
	const std::u16string text = u"one Two one\ntwo";
	editor->setText(text.c_str(), uint32(text.size()));
	int32 length = 0;
	editor->getTextLength(&length);
	EXPECT_EQ(length, int32(text.size()));
	// The cursor stands between units, so 15, behind the last one, is valid and 16 is not.
	EXPECT_EQ(editor->setCursorPosition(uint32(text.size())), ResultOk);
	EXPECT_EQ(editor->setCursorPosition(uint32(text.size()) + 1), ResultInvalidArgument);
	char16 buffer[3];
	EXPECT_EQ(editor->getText(buffer, 2, {4, 3}), ResultInvalidArgument); // longer than the buffer
	EXPECT_EQ(editor->getText(nullptr, 3, {4, 3}), ResultInvalidArgument);
	EXPECT_EQ(editor->getText(buffer, 3, {4, 3}), ResultOk);
	EXPECT_EQ(std::u16string(buffer, 3), u"Two");
	TextRange line;
	// Position 13 lies inside the last line, which begins behind the break at 11: start 12, length
	// 3.
	EXPECT_EQ(editor->getLineRange(13, &line), ResultOk);
	EXPECT_EQ(line.start, 12u);
	EXPECT_EQ(line.length, 3u);
	EXPECT_EQ(editor->getLineRange(100, &line), ResultFalse);

	// A backward search from 11 takes the nearest match before it, at 8 and not at 0. "tw" occurs
	// only as a part of longer words, so the whole word option finds nothing.
	struct Row
	{
		std::u16string pattern;
		uint32 start;
		bool backwards;
		uint32 options;
		tresult result;
		uint32 found;
	} rows[] = {
	    {u"two", 0, false, 0, ResultOk, 4},                        // without case
	    {u"two", 0, false, ITextEditor::kMatchCase, ResultOk, 12}, // with case
	    {u"one", uint32(text.size()), false, 0, ResultOk, 0},      // at the end: from the start
	    {u"one", 11, true, 0, ResultOk, 8},                        // backwards from 11
	    {u"tw", 0, false, ITextEditor::kWholeWord, ResultFalse, 0},
	    {u"missing", 0, false, 0, ResultFalse, 0},
	    {u"", 0, false, 0, ResultInvalidArgument, 0},
	};
	for(const Row& row : rows)
	{
		// 99 is no possible match in 15 units, so it shows whether a failed search wrote to the
		// range.
		TextRange found{99, 99};
		EXPECT_EQ(editor->find(row.pattern.empty() ? u"" : row.pattern.c_str(), uint32(row.pattern.size()), row.start,
		                       &found, row.backwards, row.options),
		          row.result);
		if(row.result == ResultOk)
			EXPECT_EQ(found.start, row.found);
		else
			EXPECT_EQ(found.start, 99u); // untouched
	}
}

TEST_F(StandInTextTest, EditorUndoAndTheClipboardAndDroppedKeys)
{
	TextLog log; // outlives the editor, which holds it
	IPtr<ITextEditor> editor = owned(getFactory()->getControlFactory()->createTextEditor(0));
	const std::u16string text = u"hello";
	editor->setText(text.c_str(), uint32(text.size()));
	editor->setSelection({0, 4});
	// Cutting units 0 to 3 of "hello" leaves "o"; pasting behind it at 1 gives "ohell".
	editor->performCommand(ITextEditor::kCut);
	editor->setCursorPosition(1);
	editor->performCommand(ITextEditor::kPaste);
	char16 buffer[5];
	editor->getText(buffer, 5, {0, 5});
	EXPECT_EQ(std::u16string(buffer, 5), u"ohell");
	// One undo takes back the whole paste, not single units, and the text is "o" again.
	editor->performCommand(ITextEditor::kUndo);
	editor->getText(buffer, 1, {0, 1});
	EXPECT_EQ(buffer[0], u'o');
	int32 length = 0;
	editor->getTextLength(&length);
	EXPECT_EQ(length, 1);

	log.droppedKey = 145; // "A"
	editor->setListener(&log);
	auto plug = faceOf<IPlugView>(editor);
	plug->handleKeyDown(u'a', int16(145), 0);
	plug->handleKeyDown(u'b', int16(146), 0);
	editor->getTextLength(&length);
	EXPECT_EQ(length, 2); // only "b" arrived
	// Both keys are logged although the first was dropped, since the listener sees a key before
	// its answer counts. The "o" left by the undo plus "b" make the length of 2.
	EXPECT_EQ(log.events, (std::vector<std::string>{"down 145", "down 146"}));
}

} // namespace
} // namespace Quillmark::HeadlessTesting
