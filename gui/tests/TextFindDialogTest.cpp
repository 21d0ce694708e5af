// The find dialog's controller over an editor in a headless window: history, options and their
// storage, the first find text, Escape, the built-in template and copies.

#include "gui/tests/WindowTestSupport.h"

#include "base/Buffer.h"
#include "base/CmLinkedList.h"
#include "base/CmString.h"
#include "base/FMessenger.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UControl.h"
#include "gui/controls/UTextEditorBuffer.h"
#include "gui/controls/UTextEditorView.h"
#include "gui/controls/UTextFindConroller.h"
#include "gui/controls/UValueContainer.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/StringListValue.h"

#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace TextFindTesting {

// Defaults group shared by the controllers in these tests. It is cleared in both SetUp and
// TearDown, so a history stored by one test cannot become the starting state of another.
constexpr const char8* kGroup = "TextFindTest";

class TextFindDialogTest : public WindowCoreTest
{
protected:
	// The selection checks rely on offsets in this text: alpha is 0 to 5, beta 6 to 10, ALPHA 11
	// to 16, gamma 17 to 22 and the last beta 23 to 27. Changing the text means recomputing those
	// pairs.
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		FGlobalDefaultPool::instance().removeDefaults(kGroup);
		buffer = owned(new UTextEditorBuffer);
		buffer->setText(u"alpha beta\nALPHA gamma\nbeta", 27);
		host = owned(new UWindow(Rect(50, 50, 450, 350), 0, u"text"));
		editor = new UTextEditorView(Rect(0, 0, 400, 300), buffer.get(), 0);
		host->addView(editor);
		host->open();
		controller->flush();
	}
	// Order matters here. Windows close first, then pending messages are delivered while the
	// buffer still exists, and after that the references and the stored defaults go. The windows
	// are collected into a list before any is closed, and the desktop itself is skipped.
	void TearDown() override
	{
		for(auto& window : desktop->collectWindowsIf([](UWindow*) { return true; }))
			if(window.get() != desktop.get())
				window->closeAndRelease();
		if(FMessenger* messenger = FMessenger::instance())
			messenger->deliverMessages();
		host.reset();
		buffer.reset();
		FGlobalDefaultPool::instance().removeDefaults(kGroup);
		WindowCoreTest::TearDown();
	}

	// Copies the list so that a test can compare it after later searches have changed the value.
	// Index 0 is the most recent entry. The cast is unchecked, so "history" has to remain a
	// StringListValue.
	std::vector<std::u16string> historyOf(UTextFindConroller& find)
	{
		std::vector<std::u16string> texts;
		auto* history = static_cast<Binding::StringListValue*>(find.getValue("history"));
		for(int32 index = 0; index < history->getCount(); index++)
			texts.emplace_back(history->getStringAt(index));
		return texts;
	}
	static std::u16string textOf(Binding::Value* value)
	{
		String text;
		value->toString(text);
		return toStdU16String(text);
	}
	std::pair<int32, int32> selection()
	{
		// Starting at -1 keeps an untouched result from matching a real range, which begins at 0
		// or later.
		int32 start = -1, end = -1;
		editor->getSelection(start, end);
		return {start, end};
	}

	IPtr<UTextEditorBuffer> buffer;
	IPtr<UWindow> host;
	UTextEditorView* editor = nullptr;
	// A fixture member, so it outlives the AlternateWizard objects that tests create on the stack
	// with its address.
	UIWizard wizard;
};

TEST_F(TextFindDialogTest, SearchesKeepOneEntryEachMostRecentFirstUpToTheCap)
{
	IPtr<UTextFindConroller> find = owned(new UTextFindConroller(buffer, kGroup));
	Binding::Value* text = find->getValue("findText");
	// Assigning the text is itself a search, with no findNext needed: the first beta is selected
	// at once.
	text->fromString(u"beta");
	EXPECT_EQ(selection(), std::make_pair(6, 10));
	find->getValue("findNext")->performEdit(1);
	EXPECT_EQ(selection(), std::make_pair(23, 27)) << "the next one";
	text->fromString(u"alpha");
	EXPECT_EQ(selection(), std::make_pair(0, 5)) << "wraps to the start";
	find->getValue("matchCase")->setValue(1);
	// The search goes on from offset 5. With the case ignored it would stop at ALPHA, 11 to 16;
	// with matchCase set it passes that by, wraps round and lands on 0 to 5 again.
	find->getValue("findNext")->performEdit(1);
	EXPECT_EQ(selection(), std::make_pair(0, 5)) << "ALPHA does not match the case";
	// Four searches have run but two texts were used, so there are two entries. Searching for beta
	// again then moves it to the front instead of adding a third.
	EXPECT_EQ(historyOf(*find), (std::vector<std::u16string>{u"alpha", u"beta"}));
	text->fromString(u"beta");
	EXPECT_EQ(historyOf(*find), (std::vector<std::u16string>{u"beta", u"alpha"}));

	// Forty distinct texts, wordA up to wordh ('A' + 39), come on top of the two entries already
	// there. The check on the cap therefore needs kMaxHistory to be no more than 42.
	for(int32 n = 0; n < 40; n++)
		text->fromString((u"word" + std::u16string(1, char16(u'A' + n))).c_str());
	const std::vector<std::u16string> history = historyOf(*find);
	ASSERT_EQ(history.size(), size_t(UTextFindConroller::kMaxHistory));
	EXPECT_EQ(history.front(), u"word" + std::u16string(1, char16(u'A' + 39)));

	// Without an attached editor nothing is searched and nothing remembered.
	IPtr<UTextEditorBuffer> detached = owned(new UTextEditorBuffer);
	// This controller uses the same group as find, which is still alive and was not closed. The
	// empty list below thus also shows that a running controller's searches are not yet in the
	// defaults.
	IPtr<UTextFindConroller> idle = owned(new UTextFindConroller(detached, kGroup));
	idle->getValue("findText")->fromString(u"alpha");
	EXPECT_TRUE(historyOf(*idle).empty());
}

TEST_F(TextFindDialogTest, CloseStoresHistoryAndOptionsForTheNextController)
{
	UIWizard::AlternateWizard current(&wizard);
	{
		// The inner scope releases the first controller before the next one is made, so what the
		// next one knows can have come from the defaults group alone.
		IPtr<UTextFindConroller> find = owned(new UTextFindConroller(buffer, kGroup));
		find->getValue("findText")->fromString(u"gamma");
		find->getValue("findText")->fromString(u"beta");
		find->getValue("matchWholeWord")->setValue(1);
		// Close does nothing while the dialog has no window.
		find->getValue("close")->performEdit(1);
		// The option is already 1 in the controller, but the group still reads 0: setting a value
		// does not store it, and neither does a close without a window.
		EXPECT_EQ(FGlobalDefaultPool::instance().getDefaults(kGroup)->getIntValue("Match Whole Word"), 0);

		UWindow* dialog = UTextFindConroller::openDialog(find, host, nullptr);
		ASSERT_NE(dialog, nullptr);
		EXPECT_EQ(dialog->getOwnerWindow(), host.get());
		EXPECT_EQ(desktop->findWindowByController(find), dialog);
		// The same edit as before, now with a window open: this time it stores the history and
		// options and closes the dialog. Messages are delivered before the desktop is asked
		// whether the window is gone.
		find->getValue("close")->performEdit(1);
		FMessenger::instance()->deliverMessages();
		EXPECT_EQ(desktop->findWindowByController(find), nullptr) << "closed";
	}
	IPtr<UTextFindConroller> next = owned(new UTextFindConroller(buffer, kGroup));
	EXPECT_EQ(historyOf(*next), (std::vector<std::u16string>{u"beta", u"gamma"}));
	EXPECT_EQ(next->getValue("matchWholeWord")->getValue(), 1);
	EXPECT_EQ(next->getValue("matchCase")->getValue(), 0);
	EXPECT_EQ(textOf(next->getValue("findText")), u"beta") << "the latest search, the selection being too long";
}

TEST_F(TextFindDialogTest, AShortSelectionIsTheFirstFindText)
{
	FDefaults* group = FGlobalDefaultPool::instance().getDefaults(kGroup);
	IPtr<CmLinkedList> stored = owned(new CmLinkedList);
	// With kOwned the list takes charge of the objects added below, which is why they are created
	// without being released here.
	stored->setOwnership(CmContainer::kOwned);
	stored->addLast(new CmString(u"remembered"));
	stored->addLast(new CmLinkedList); // no text: skipped
	stored->addLast(new CmString(u"older"));
	group->setObject("FindHistory", stored);

	editor->setSelection(11, 18); // "ALPHA g"
	IPtr<UTextFindConroller> seven = owned(new UTextFindConroller(buffer, kGroup));
	EXPECT_EQ(textOf(seven->getValue("findText")), u"ALPHA g");
	// The selection fills the find field but is not entered in the history, since nothing has been
	// searched yet. The two stored texts keep their order.
	EXPECT_EQ(historyOf(*seven), (std::vector<std::u16string>{u"remembered", u"older"}));

	// All 27 characters are selected, which is too long for a find text, so the controller falls
	// back on the most recent history entry. Seven characters were still accepted above.
	editor->setSelection(0, 27);
	IPtr<UTextFindConroller> thirty = owned(new UTextFindConroller(buffer, kGroup));
	EXPECT_EQ(textOf(thirty->getValue("findText")), u"remembered");

	// A stored history that is no list is replaced.
	group->setObject("FindHistory", IPtr<CmString>(owned(new CmString(u"not a list"))).get());
	IPtr<UTextFindConroller> fresh = owned(new UTextFindConroller(buffer, kGroup));
	EXPECT_TRUE(historyOf(*fresh).empty());
	// The list is in the group as soon as the controller has been constructed, without a close.
	// castTo gives null for an object of another type, so a leftover string would fail here.
	EXPECT_NE(castTo<CmLinkedList>(group->getObject("FindHistory")), nullptr);
}

TEST_F(TextFindDialogTest, EscapeClosesOnlyWhileTheWindowExists)
{
	UIWizard::AlternateWizard current(&wizard);
	IPtr<UTextFindConroller> find = owned(new UTextFindConroller(buffer, kGroup));
	const UKeyCode escape(0, 6, 0);
	EXPECT_FALSE(find->onKeyDown(escape)) << "no dialog: the key goes on";
	UWindow* dialog = UTextFindConroller::openDialog(find, nullptr, nullptr);
	ASSERT_NE(dialog, nullptr);
	// The third argument holds the modifiers. Shift with the same key is not taken, and the dialog
	// stays open for the plain key that follows.
	EXPECT_FALSE(find->onKeyDown(UKeyCode(0, 6, UKeyCode::kShift)));
	EXPECT_TRUE(find->onKeyDown(escape));
	FMessenger::instance()->deliverMessages();
	EXPECT_EQ(desktop->findWindowByController(find), nullptr);
	EXPECT_FALSE(find->onKeyDown(escape));

	// The built-in template is parsed once.
	FTemplateNode* first = wizard.getDescription()->getTemplate("FindTextDialog");
	ASSERT_NE(first, nullptr);
	// The same controller can open a second dialog after its first has closed. Getting the
	// identical node pointer afterwards shows that the template was reused and not rebuilt.
	// TearDown closes this window.
	ASSERT_NE(UTextFindConroller::openDialog(find, nullptr, nullptr), nullptr);
	EXPECT_EQ(wizard.getDescription()->getTemplate("FindTextDialog"), first);
}

TEST_F(TextFindDialogTest, ACopyHasValuesOfItsOwnAndAnswersForTheBuffer)
{
	IPtr<UTextFindConroller> find = owned(new UTextFindConroller(buffer, kGroup));
	find->getValue("findText")->fromString(u"gamma");
	IPtr<UTextFindConroller> copy = owned(static_cast<UTextFindConroller*>(find->clone()));
	EXPECT_NE(copy->getValue("findText"), find->getValue("findText"));
	EXPECT_EQ(textOf(copy->getValue("findText")), u"gamma");
	EXPECT_EQ(historyOf(*copy), historyOf(*find));
	// A search through the copy's value must change the copy's history alone. If the cloned value
	// still reported to the original, beta would turn up at the front of find's list instead.
	copy->getValue("findText")->fromString(u"beta");
	EXPECT_EQ(historyOf(*copy).front(), u"beta") << "the copy's value reports to the copy";
	EXPECT_EQ(historyOf(*find).front(), u"gamma");

	// notify answers 1 when "Model" is the buffer the controller works on and 0 for another buffer
	// or an unknown message. The one message object is reused by replacing its "Model" entry.
	IPtr<FMessage> compare = owned(new FMessage("ModelCompare"));
	compare->setObject("Model", buffer, 0);
	EXPECT_EQ(copy->notify(compare), 1);
	IPtr<UTextEditorBuffer> other = owned(new UTextEditorBuffer);
	compare->setObject("Model", other, 0);
	EXPECT_EQ(find->notify(compare), 0);
	IPtr<FMessage> unknown = owned(new FMessage("Something"));
	EXPECT_EQ(find->notify(unknown), 0);
}

TEST_F(TextFindDialogTest, AFocusRequestForAViewThatWentIsDropped)
{
	UIWizard::AlternateWizard current(&wizard);
	// The names in the template tie the views to the controller's values of the same name. Passing
	// "Find" to openDialog picks this template, where null picks the built-in one.
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='Find' size='0,0,200,60'>"
	                                    "<edit name='findText' size='10,10,100,20'/>"
	                                    "<button name='findNext' size='120,10,60,20'/>"
	                                    "</template></templates></skin>"));
	IPtr<UTextFindConroller> find = owned(new UTextFindConroller(buffer, kGroup));
	UWindow* dialog = UTextFindConroller::openDialog(find, nullptr, "Find");
	ASSERT_NE(dialog, nullptr);
	controller->flush();
	find->getValue("findText")->fromString(u"beta");
	// The field the request names goes before the request arrives.
	dialog->closeAndRelease();
	// The request is delivered when its field no longer exists, so handling it must not touch the
	// old view. The search made before the close is still in the history.
	FMessenger::instance()->deliverMessages();
	EXPECT_EQ(historyOf(*find).front(), u"beta");
}

} // namespace TextFindTesting

} // namespace Quillmark::WindowTesting
