/*
 * Checks how the toolkit's text editor view keeps its native editor, its value and the buffer
 * behind that value in step, and where it sends keys. Text given to the value shows up in the
 * native editor at once, while text typed there returns only at the moments the view's style asks
 * for. Keys enter through onNativeKey, whose answer 1 passes a key on to the native editor and 0
 * keeps it away. Key assignments have to be in place before onNativeFocus, and since the command
 * manager is shared by the whole process, tests remove theirs at the end.
 */
#include "HeadlessTestSupport.h"

#include "gui/app/Clipboard.h"
#include "gui/commands/GCommandManager.h"
#include "gui/undo/GAction.h"
#include "gui/controls/UTextEditorView.h"
#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "platform/headless/HeadlessControls.h"
#include "ui/platform/IDataSource.h"

namespace Quillmark::HeadlessTesting {
namespace {

using namespace UI::Platform;
using namespace UI::Platform::Headless;

// Returns the native editor behind a view as its headless class, so that tests can look at its
// contents directly. The pointer is borrowed: it is good only as long as the control keeps its
// native editor.
StandInTextEditor* editorStandIn(UPlatformControl& control)
{
	FUnknown* native = control.getPlatformControl();
	void* object = nullptr;
	if(!native || native->queryInterface(ITextEditor::iid, &object) != ResultOk)
		return nullptr;
	// Gives back the reference queryInterface added; the control's own reference keeps the editor
	// alive.
	static_cast<ITextEditor*>(object)->release();
	// The void pointer holds the address of the ITextEditor part, so the cast has to go through
	// that type before it goes down to the class.
	return static_cast<StandInTextEditor*>(static_cast<ITextEditor*>(object));
}

class TextEditorViewTest : public HeadlessTest
{
protected:
	// Shows the view in an open window of 400 x 300 and flushes the work that opening left behind.
	// The window takes over the caller's reference to the view, which is why tests pass a plain
	// new and do not release it.
	HeadlessWindow* openWith(UView* view)
	{
		window = owned(new UWindow(Rect(50, 60, 450, 360), 0, u"editor"));
		window->addView(view);
		window->open();
		controller->flush();
		return platformOf(*window);
	}
	void TearDown() override
	{
		// A test that has closed its window itself resets the pointer, and this step is then
		// skipped.
		if(window)
			window->closeAndRelease();
		window.reset();
		HeadlessTest::TearDown();
	}

	IPtr<UWindow> window;
};

TEST_F(TextEditorViewTest, NativeStyleFollowsTheViewStyle)
{
	EXPECT_EQ(UTextEditorView::nativeStyleFor(0), 28);
	// The border adds 1 to the 28 of a plain view. Word wrap trades the 4 in it for a 2, which
	// gives 26.
	EXPECT_EQ(UTextEditorView::nativeStyleFor(UTextEditorView::kBorder), 29);
	EXPECT_EQ(UTextEditorView::nativeStyleFor(UTextEditorView::kWordWrap), 26);
	IPtr<UTextEditorView> view = owned(new UTextEditorView(Rect(0, 0, 100, 100), UTextEditorView::kWordWrap));
	ASSERT_NE(editorStandIn(*view), nullptr);
	EXPECT_EQ(editorStandIn(*view)->getOptions(), ITextEditor::kWrapLines | ITextEditor::kVerticalScroller |
	                                                  ITextEditor::kAutohideScrollers);
}

TEST_F(TextEditorViewTest, ABufferSharedByTwoViewsSurvivesEitherOrderOfDestruction)
{
	for(bool firstGoesFirst : {true, false})
	{
		IPtr<UTextEditorBuffer> buffer = owned(new UTextEditorBuffer);
		buffer->setText(u"shared", 6);
		IPtr<UTextEditorValue> first = owned(new UTextEditorValue(buffer));
		IPtr<UTextEditorValue> second = owned(new UTextEditorValue(buffer));
		IPtr<UTextEditorView> a = owned(new UTextEditorView(Rect(0, 0, 100, 100), first, 0));
		IPtr<UTextEditorView> b = owned(new UTextEditorView(Rect(0, 0, 100, 100), second, 0));
		// The buffer keeps track of one view at a time, although both values write to the same
		// text.
		EXPECT_EQ(buffer->getView(), b.get()) << "the last view bound is the one shown";
		if(firstGoesFirst)
		{
			a.reset();
			EXPECT_EQ(buffer->getView(), b.get()) << "a view that is not attached detaches nothing";
			b.reset();
		}
		else
		{
			b.reset();
			// The buffer does not fall back to the first view when the shown one goes.
			EXPECT_EQ(buffer->getView(), nullptr);
			a.reset();
		}
		EXPECT_EQ(buffer->getView(), nullptr);
		// With both views gone the values still work on the shared buffer: one sets "after", the
		// other appends "!", and the first reads both.
		first->fromString(u"after");
		second->appendText(u"!", true);
		String text;
		first->toString(text);
		EXPECT_EQ(toStdU16String(text), u"after!");
	}
}

TEST_F(TextEditorViewTest, ValueAndEditorExchangeTextAtTheChosenMoments)
{
	IPtr<UTextEditorBuffer> buffer = owned(new UTextEditorBuffer(false));
	const char marked[] = "\xEF\xBB\xBFline one\nline two";
	// sizeof counts the three bytes of the mark and the closing zero as well, 21 bytes for 17
	// characters. Neither the mark nor the zero may turn up in the editor.
	buffer->put(marked, sizeof(marked));
	// Set before any view exists; the cursor has to wait in the buffer until the native editor is
	// there.
	buffer->setCursor(3);
	auto* view = new UTextEditorView(Rect(10, 10, 300, 200), buffer, UTextEditorView::kSyncOnDetach);
	// A second reference besides the window's, so that the view and its value can still be used
	// after the view is removed from the window.
	IPtr<UTextEditorView> keep(view);
	openWith(view);
	StandInTextEditor* native = editorStandIn(*view);
	ASSERT_NE(native, nullptr);
	EXPECT_EQ(native->contents(), u"line one\nline two") << "the mark is gone";
	int32 cursor = -1;
	native->getCursorPosition(&cursor);
	EXPECT_EQ(cursor, 3);

	auto* value = static_cast<UTextEditorValue*>(view->getValue());
	value->getBuffer()->setCursor(2);
	value->fromString(u"replaced");
	EXPECT_EQ(native->contents(), u"replaced");
	native->getCursorPosition(&cursor);
	EXPECT_EQ(cursor, 2) << "the buffer's cursor comes back";

	// Losing the focus without "sync-on-focus" leaves the value alone.
	native->setText(u"typed", 5);
	// The native text was changed behind the value's back, as typing would do, so the value still
	// holds "replaced" and any syncing would show.
	view->onNativeFocus(false);
	String text;
	value->toString(text);
	EXPECT_EQ(toStdU16String(text), u"replaced");

	// "sync-on-detach" takes the editor's text when the view leaves its window.
	ASSERT_TRUE(window->removeView(view));
	view->release(); // the window hands its reference back
	value->toString(text);
	EXPECT_EQ(toStdU16String(text), u"typed");
}

TEST_F(TextEditorViewTest, FindNextWrapsOnceAndSelectLineWalksLines)
{
	auto* view = new UTextEditorView(Rect(10, 10, 300, 200), 0);
	openWith(view);
	// The lines begin at 0, 11 and 23, and the text ends at 26.
	view->getValue()->fromString(u"alpha beta\nalpha gamma\nend");
	StandInTextEditor* native = editorStandIn(*view);
	ASSERT_NE(native, nullptr);
	ASSERT_EQ(native->contents(), u"alpha beta\nalpha gamma\nend");

	EXPECT_TRUE(view->find(u"alpha", 0));
	int32 start = 0;
	int32 end = 0;
	ASSERT_TRUE(view->getSelection(start, end));
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 5);
	// The search goes on behind the current selection, so the "alpha" just found at 0 is passed
	// over and the one at 11 is selected.
	EXPECT_TRUE(view->findNext());
	view->getSelection(start, end);
	EXPECT_EQ(start, 11);
	view->setSelection(26, 26);
	EXPECT_TRUE(view->findNext()) << "from the end the search wraps to the start";
	view->getSelection(start, end);
	EXPECT_EQ(start, 0);
	view->setSelection(0, 0);
	EXPECT_FALSE(view->find(u"missing", 0));
	// The text has "alpha" in small letters only, so a search that matches case fails.
	EXPECT_FALSE(view->find(u"ALPHA", UTextEditorView::kFindMatchCase));

	view->selectLine(2);
	view->getSelection(start, end);
	EXPECT_EQ(start, 11);
	view->selectLine(0);
	view->getSelection(start, end);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 0);
	view->selectLine(50); // runs out of lines without walking forever
	Buffer selected;
	EXPECT_TRUE(view->getSelectedText(selected));
}

TEST_F(TextEditorViewTest, EditKeysReachTheEditorAndEscapeClosesWhenAsked)
{
	GCommandManager& manager = GCommandManager::instance();
	manager.addCommand("Edit", "Select All", u"Select All");
	const UKeyCode selectAll(u'Q', 0, 1);
	// The key must be assigned before the view gets the focus, or its key table would not contain
	// it.
	ASSERT_TRUE(manager.assignKey("Edit", "Select All", selectAll));
	auto* view = new UTextEditorView(Rect(10, 10, 300, 200), UTextEditorView::kEscapeCloses);
	openWith(view);
	view->getValue()->fromString(u"all of it");
	view->onNativeFocus(true); // the key tables are built when the editor gains the focus
	EXPECT_EQ(view->onNativeKey(selectAll.getRaw(), true), 0) << "the editor itself does not see the key";
	int32 start = -1;
	int32 end = -1;
	view->getSelection(start, end);
	EXPECT_EQ(start, 0);
	EXPECT_EQ(end, 9);
	// No command is assigned to this key, so the view leaves it to the native editor.
	EXPECT_EQ(view->onNativeKey(UKeyCode(u'x', 0, 0).getRaw(), true), 1);

	// Keeps the window object alive past its closing, so that its state can still be read below.
	IPtr<UWindow> open = window;
	EXPECT_EQ(view->onNativeKey(UKeyCode(0, 6, 0).getRaw(), true), 0);
	// Waiting messages are delivered before the check, which accepts a window that is already
	// closed as well as one that is still closing.
	FMessenger::instance()->deliverMessages();
	EXPECT_TRUE(!open->isOpen() || open->hasWindowFlag(UWindow::kClosing));
	// Keeps TearDown from closing the same window a second time.
	window.reset();
	manager.removeKeysOf("Edit", "Select All");
}

// Counts the commands the manager hands it and takes them.
class TextEditorCommandLog : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		// A missing message or one without an action ends up as a null action and is answered with
		// 0.
		auto* action = castTo<GAction>(message ? message->getObject("Action") : nullptr);
		// "CanInterpret" only asks whether the command would be taken. It gets a yes but is not
		// recorded, so names holds just the commands really carried out.
		if(!action || message->nameEquals("CanInterpret"))
			return action ? 1 : 0;
		names.push_back(std::string(action->getCategory().text8()) + "/" + action->getName().text8());
		return 1;
	}
	std::vector<std::string> names;
};

TEST_F(TextEditorViewTest, CopyReachesTheEditorFindGoesToTheCommandsAndKeyUpsToTheController)
{
	GCommandManager& manager = GCommandManager::instance();
	manager.addCommand("Edit", "Copy", u"Copy");
	manager.addCommand("Edit", "Find", u"Find");
	const UKeyCode copyKey(u'C', 0, UKeyCode::kCommand);
	const UKeyCode findKey(u'F', 0, UKeyCode::kCommand);
	ASSERT_TRUE(manager.assignKey("Edit", "Copy", copyKey));
	ASSERT_TRUE(manager.assignKey("Edit", "Find", findKey));
	TextEditorCommandLog commands;
	manager.addCommandHandler(&commands);

	auto* view = new UTextEditorView(Rect(10, 10, 300, 200), 0);
	openWith(view);
	view->getValue()->fromString(u"copy these words");
	view->onNativeFocus(true);
	view->setSelection(5, 10);
	// Emptied first, so that "these" can only come from the copy below. The selection from 5 to 10
	// covers exactly that word.
	Clipboard::clear();
	EXPECT_EQ(view->onNativeKey(copyKey.getRaw(), true), 0);
	IDataSource* copied = Clipboard::getDataSource();
	ASSERT_TRUE(copied && copied->hasString());
	EXPECT_EQ(std::u16string(copied->getString()->getText16()), u"these");
	EXPECT_TRUE(commands.names.empty()) << "the editor copies by itself";

	EXPECT_EQ(view->onNativeKey(findKey.getRaw(), true), 0) << "Find never reaches the editor";
	EXPECT_EQ(commands.names, std::vector<std::string>{"Edit/Find"});

	// A key release nobody takes goes on to the editor; the window survives it.
	EXPECT_EQ(view->onNativeKey(UKeyCode(u'x', 0, 0).getRaw(), false), 1);

	// The handler is a local object, so it must be taken out of the manager before the test
	// returns.
	manager.removeCommandHandler(&commands);
	manager.removeKeysOf("Edit", "Copy");
	manager.removeKeysOf("Edit", "Find");
}

} // namespace
} // namespace Quillmark::HeadlessTesting
