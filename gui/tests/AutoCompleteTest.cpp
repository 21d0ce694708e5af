// Auto-complete on the headless platform, with a test source of candidates: typing filters and
// opens the pop-up (above an edit in the lower third of the screen), Shift with an arrow is left
// to the edit, arrows copy the selection, Return accepts and Esc closes; the matched characters
// at pixels; and completions whose edit went away or that another edit's key meets.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextEdit.h"
#include "gui/lists/UMatrixClient.h"
#include "gui/lists/UMatrixView.h"
#include "gui/menus/UKeyCode.h"
#include "gui/view/UScheme.h"
#include "gui/views/UAutoCompleteController.h"
#include "gui/window/UPopupWindow.h"
#include "ui/platform/IPlugView.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace AutoCompleteTesting {

// The edit's controller: offers four candidates and notes the chosen ones.
class CandidateSource : public CmObject, public IAutoCompleteSource
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IAutoCompleteSource)
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	using CmObject::update;
	void update(CmObject*, int32) override {}
	tresult collectCandidates(IObjectDescriptionList* list) override
	{
		collected++;
		for(const auto& [title, second] : entries)
			list->addDescription(static_cast<FUnknown*>(static_cast<CmObject*>(this)), title, second);
		return ResultOk;
	}
	void candidateChosen(FUnknown* object) override { chosen.push_back(object); }
	FUnknown* self() { return static_cast<FUnknown*>(static_cast<CmObject*>(this)); }

	std::vector<std::pair<const char16*, const char16*>> entries{
	    {u"Alpha", u""}, {u"Alphabet", u"letters"}, {u"Beta", u""}, {u"Gamma", u""}};
	int32 collected = 0;
	std::vector<FUnknown*> chosen;
};

std::u16string fieldText(UTextEdit& edit)
{
	String text;
	edit.getFieldText(text);
	return text.text16() ? std::u16string(text.text16()) : std::u16string();
}

class AutoCompleteTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		controller->setMonitors({{{{0, 0}, {1600, 900}}, {{0, 0}, {1600, 900}}}});
		source = owned(new CandidateSource);
		host = owned(new UWindow(Rect(100, 100, 500, 300), 0, u"complete"));
		host->open();
	}
	void TearDown() override
	{
		while(UAutoCompleteController* active = UAutoCompleteController::getActive())
			UAutoCompleteController::end(active->getEdit());
		UDesktop::getInstance()->releaseFocus();
		UDesktop::getInstance()->setActiveWindow(nullptr);
		host->closeAndRelease();
		host.reset();
		settle();
		HeadlessTest::TearDown();
	}
	// An edit bound to a text value whose listener is the source (or nothing).
	UTextEdit* addEdit(const Rect& frame, bool withSource = true, UWindow* shownIn = nullptr, bool focus = true)
	{
		if(!shownIn)
			shownIn = host;
		IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u""));
		if(withSource)
			value->setListener(source->self(), 1, false);
		auto* edit = new UTextEdit(frame, int32(UTextDisplay::kNoTitle), value, nullptr);
		shownIn->addView(edit);
		// The focus edit: releasing the focus ends its editing.
		UDesktop::getInstance()->setActiveWindow(shownIn);
		if(focus)
			edit->takeFocus();
		if(!edit->isEditing())
			EXPECT_TRUE(edit->showPlatformEdit());
		return edit;
	}
	// A key into the open field, then the text the field shows after it: the refilter that the
	// key asks for comes later and reads that text.
	void typeInto(UTextEdit& edit, const std::u16string& text)
	{
		press(edit, 0, 0, text.empty() ? u'x' : text.back());
		edit.getField()->setText(text.c_str(), uint32(text.size()));
		settle();
	}
	void press(UTextEdit& edit, uint8 virtualKey, int16 modifiers = 0, char16 character = 0)
	{
		void* object = nullptr;
		ASSERT_EQ(edit.getField()->queryInterface(IPlugView::iid, &object), ResultOk);
		auto* plugView = static_cast<IPlugView*>(object);
		plugView->release();
		plugView->handleKeyDown(virtualKey ? 0 : character, virtualKey, modifiers);
	}
	void settle()
	{
		controller->processAll();
		if(FMessenger* messenger = FMessenger::instance())
			for(int round = 0; round < 3; round++)
				messenger->deliverMessages();
	}
	UPopupWindow* shownPopup() const
	{
		UAutoCompleteController* active = UAutoCompleteController::getActive();
		UPopupWindow* popup = active ? active->getPopup() : nullptr;
		return popup && popup->isOpen() ? popup : nullptr;
	}
	UMatrixView* shownList() const
	{
		UPopupWindow* popup = shownPopup();
		return popup && popup->getChildCount() > 0 ? castTo<UMatrixView>(popup->getChild(0)) : nullptr;
	}
	std::u16string rowTitle(int32 row) const
	{
		UAutoCompleteController* active = UAutoCompleteController::getActive();
		IObjectDescription* description = active && active->getMatches() ? active->getMatches()->getObject(row) : nullptr;
		return description ? std::u16string(description->getTitle()) : std::u16string();
	}

	IPtr<CandidateSource> source;
	IPtr<UWindow> host;
};

} // namespace AutoCompleteTesting

using namespace AutoCompleteTesting;

TEST_F(AutoCompleteTest, TypingFiltersTheArrowsCopyAndReturnAccepts)
{
	UTextEdit* edit = addEdit(Rect(10, 10, 150, 30));
	typeInto(*edit, u"Al");
	ASSERT_NE(UAutoCompleteController::getActive(), nullptr);
	EXPECT_EQ(source->collected, 1);
	UMatrixView* list = shownList();
	ASSERT_NE(list, nullptr);
	EXPECT_GE(list->getRowCount(), 2);
	EXPECT_EQ(rowTitle(0).substr(0, 5), u"Alpha");
	EXPECT_EQ(list->getFirstSelectedRow(), 0);
	// Under the edit: the edit's client bottom in screen coordinates is 100 + 30.
	EXPECT_EQ(shownPopup()->getFrameRect().top, 130);
	EXPECT_EQ(shownPopup()->getFrameRect().left, 110);

	// Shift with an arrow stays with the edit; the arrow alone moves and copies the selection.
	press(*edit, UKeyCode::kDownArrow, UKeyCode::kShift);
	EXPECT_EQ(list->getFirstSelectedRow(), 0);
	press(*edit, UKeyCode::kDownArrow);
	EXPECT_EQ(list->getFirstSelectedRow(), 1);
	EXPECT_EQ(fieldText(*edit), rowTitle(1));

	// Typing again refilters; the candidates were collected once.
	typeInto(*edit, u"Alph");
	EXPECT_EQ(source->collected, 1);
	ASSERT_NE(shownList(), nullptr);

	// Return accepts the selected row: its text, the source told, the editing over.
	const std::u16string accepted = rowTitle(0);
	press(*edit, UKeyCode::kReturn);
	settle();
	EXPECT_EQ(source->chosen.size(), 1u);
	EXPECT_FALSE(edit->isEditing());
	EXPECT_EQ(UAutoCompleteController::getActive(), nullptr);
	String shown;
	edit->getText(shown);
	EXPECT_EQ(std::u16string(shown.text16()), accepted);

	// Return without a pop-up reaches the edit; an empty text closes the pop-up.
	ASSERT_TRUE(edit->showPlatformEdit());
	typeInto(*edit, u"Al");
	ASSERT_NE(shownPopup(), nullptr);
	typeInto(*edit, u"");
	EXPECT_EQ(shownPopup(), nullptr);
	press(*edit, UKeyCode::kReturn);
	EXPECT_FALSE(edit->isEditing()) << "the edit took Return";
	EXPECT_EQ(source->chosen.size(), 1u);
}

TEST_F(AutoCompleteTest, EscClosesAndAControllerWithoutSourceOffersNothing)
{
	UTextEdit* edit = addEdit(Rect(10, 10, 150, 30));
	typeInto(*edit, u"Be");
	ASSERT_NE(shownPopup(), nullptr);
	press(*edit, UKeyCode::kEscape);
	EXPECT_EQ(UAutoCompleteController::getActive(), nullptr);
	EXPECT_FALSE(edit->isEditing()) << "Esc still reached the edit";

	UTextEdit* plain = addEdit(Rect(10, 40, 150, 60), false);
	typeInto(*plain, u"Al");
	EXPECT_EQ(UAutoCompleteController::getActive(), nullptr);
}

TEST_F(AutoCompleteTest, NearTheBottomOfTheScreenThePopupOpensAbove)
{
	IPtr<UWindow> low = owned(new UWindow(Rect(100, 700, 500, 800), 0, u"low"));
	low->open();
	UTextEdit* edit = addEdit(Rect(10, 10, 150, 30), true, low);
	typeInto(*edit, u"Al");
	ASSERT_NE(shownPopup(), nullptr);
	EXPECT_EQ(shownPopup()->getFrameRect().bottom, 710) << "its bottom at the edit's top";
	UAutoCompleteController::end(edit);
	low->closeAndRelease();
}

TEST_F(AutoCompleteTest, MatchedCharactersAreBlackTheOthersGray)
{
	source->entries = {{u"Alpha", u""}};
	UTextEdit* edit = addEdit(Rect(10, 10, 150, 30));
	typeInto(*edit, u"Al");
	UPopupWindow* popup = shownPopup();
	ASSERT_NE(popup, nullptr);
	ASSERT_EQ(rowTitle(0), u"Alpha");
	// Unselected, so that the row is drawn on the list's own background.
	shownList()->deselectAll();
	shownList()->getClient()->invalid();
	controller->flush();
	savePicture(platformOf(*popup), "auto-complete.png");
	IPtr<Graphics::IPlatformBitmap> picture = platformOf(*popup)->capture();
	const GTK::Font& font = UScheme::getCurrent(UScheme::getDefault())->getFont(5);
	const int32 matchedWidth = font.getStringWidth(u"Al");
	const int32 otherWidth = font.getStringWidth(u"pha");
	// The darkest pixel of a stretch of row 0, by its green channel.
	auto darkest = [&](int32 from, int32 to) {
		uint32 least = 0xFF;
		for(int32 x = from; x < to; x++)
			for(int32 y = 2; y < 18; y++)
				least = std::min<uint32>(least, (GTK::Testing::pixelAt(picture.get(), x, y) >> 8) & 0xFF);
		return least;
	};
	// The title starts at the first drawn column of the row.
	int32 cellLeft = 0;
	while(cellLeft < 100 && darkest(cellLeft, cellLeft + 1) > 0xC0)
		cellLeft++;
	EXPECT_LT(darkest(cellLeft, cellLeft + matchedWidth), 0x30u) << "\"Al\" in black";
	// Gray 90 is 0x505050.
	const uint32 gray = darkest(cellLeft + matchedWidth + 1, cellLeft + matchedWidth + otherWidth);
	EXPECT_GE(gray, 0x48u) << "\"pha\" in gray";
	EXPECT_LT(gray, 0xA0u) << "but drawn";
}

TEST_F(AutoCompleteTest, AnEditThatGoesOrAKeyFromAnotherEditEndsTheOldCompletion)
{
	UTextEdit* first = addEdit(Rect(10, 10, 150, 30));
	typeInto(*first, u"Al");
	ASSERT_NE(UAutoCompleteController::getActive(), nullptr);
	ASSERT_EQ(UAutoCompleteController::getActive()->getEdit(), first);
	// A key from another edit: the old completion ends and one for that edit starts.
	IPtr<Binding::StringValue> value = owned(new Binding::StringValue(u"Ga"));
	value->setListener(source->self(), 1, false);
	auto* second = new UTextEdit(Rect(10, 40, 150, 60), int32(UTextDisplay::kNoTitle), value, nullptr);
	host->addView(second);
	EXPECT_FALSE(UAutoCompleteController::handleKey(second, UKeyCode(u'a', 0, 0)));
	ASSERT_NE(UAutoCompleteController::getActive(), nullptr);
	EXPECT_EQ(UAutoCompleteController::getActive()->getEdit(), second);
	EXPECT_EQ(source->collected, 2);

	// That edit goes without ending its completion; the refilter it asked for finds it gone.
	if(host->removeView(second))
		second->release();
	settle();
	EXPECT_EQ(shownPopup(), nullptr);
	// Typing in the first edit ends the dead edit's completion first.
	ASSERT_TRUE(first->isEditing());
	typeInto(*first, u"Be");
	ASSERT_NE(UAutoCompleteController::getActive(), nullptr);
	EXPECT_EQ(UAutoCompleteController::getActive()->getEdit(), first);
	EXPECT_NE(shownPopup(), nullptr);
	value->setListener(nullptr, 0, false);
}

} // namespace Quillmark::HeadlessTesting
