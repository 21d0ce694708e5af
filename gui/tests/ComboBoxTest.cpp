// The combo box on the headless platform: the rows of its pop-up list and the one selected,
// picking a row or a menu item, a controller kept out of the list's pick, the keys that open
// it, a range too large for a list, edit views given and copied, and the skin creator.

#include "base/ToUtf8String.h"
#include "base/UpdateHandler.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueContainer.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/UPopupSelectorWindow.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/UComboBox.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace Quillmark::HeadlessTesting {

namespace ComboBoxTesting {

// Stands for the text value's controller: counts what it is told.
class TextController : public CmObject
{
public:
	using CmObject::update;
	// Only kChanged counts, so other messages the value sends do not disturb the before-and-after
	// comparisons of told.
	void update(CmObject*, int32 message) override
	{
		if(message == kChanged)
			told++;
	}
	int32 told = 0;
};

// Works for integer and menu values as well as text, since it asks the value for its own text
// form. An empty String returns early and never reaches text8().
std::string textOf(Binding::Value& value)
{
	String text;
	value.toString(text);
	return text.isEmpty() ? std::string() : std::string(text.text8());
}

class ComboBoxTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		UpdateHandler::instance();
		host = owned(new UWindow(Rect(100, 100, 500, 400), 0, u"combo"));
		host->open();
		text = owned(new Binding::StringValue(u""));
		// The listener is the fixture's own member and is passed through FObject to IDependent;
		// the later check of getListener() uses the same conversion so that the two pointers can
		// be compared.
		text->setListener(static_cast<IDependent*>(static_cast<FObject*>(&controllerStandIn)), 1, false);
	}
	void TearDown() override
	{
		// The pop-up goes before its host window, and settle() then works off whatever closing
		// them has queued.
		if(UWindow* popup = UDesktop::getInstance()->findWindowByType(UWindow::kPopupWindow))
			popup->closeAndRelease();
		host->closeAndRelease();
		host.reset();
		settle();
		// controllerStandIn is declared after text and so is destroyed before it; clearing the
		// listener keeps the value from pointing at a destroyed object.
		text->setListener(nullptr, 0, false);
		HeadlessTest::TearDown();
	}
	UComboBox* add(Binding::Value* choices)
	{
		// The box is 120 wide and 20 high, the size the edit view checks count on. The host holds
		// it afterwards, so the returned pointer is for use only while the box stays in the host.
		auto* box = new UComboBox(Rect(20, 20, 140, 40), 0, text, choices, nullptr, -1);
		host->addView(box);
		return box;
	}
	void settle()
	{
		controller->processAll();
		if(FMessenger* messenger = FMessenger::instance())
			for(int round = 0; round < 3; round++)
				messenger->deliverMessages();
	}
	UPopupSelectorWindow* popup()
	{
		// Looked up afresh on each call, so it gives null once the pop-up has closed, and also
		// when the window found is of another class.
		return objectCast<UPopupSelectorWindow>(UDesktop::getInstance()->findWindowByType(UWindow::kPopupWindow));
	}
	UStringList* shownList()
	{
		UPopupSelectorWindow* window = popup();
		if(!window)
			return nullptr;
		auto lists = window->findViewsOfClass("UStringList", true);
		// The cast relies on the search by class name just above; the first match is taken.
		return lists.empty() ? nullptr : static_cast<UStringList*>(lists.front().get());
	}
	UI::Platform::Headless::HeadlessMenuFactory& menus()
	{
		// The cast holds because these tests run on the headless platform, whose menu factory can
		// be told in advance how to answer a pop-up.
		return *static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	}

	IPtr<UWindow> host;
	IPtr<Binding::StringValue> text;
	TextController controllerStandIn;
};

} // namespace ComboBoxTesting

using namespace ComboBoxTesting;

TEST_F(ComboBoxTest, TheListShowsEveryChoiceAndAPickWritesItsText)
{
	const struct
	{
		int32 minimum, maximum, current;
		int32 selectedRow;
		int32 moves; // Down Arrow presses in the list; negative for Up Arrow
		// The second case starts above zero to tell rows from values: with 3 to 5 and current
		// value 4, the selected row is 4 - 3 = 1, one Up Arrow leads to row 0, and the value
		// chosen is 3.
		int32 chosen;
	} cases[] = {{0, 4, 2, 2, 2, 4}, {3, 5, 4, 1, -1, 3}};
	for(const auto& entry : cases)
	{
		SCOPED_TRACE(entry.minimum);
		IPtr<Binding::IntValue> choices = owned(new Binding::IntValue(entry.minimum, entry.maximum));
		choices->setValue(entry.current);
		UComboBox* box = add(choices);
		ASSERT_TRUE(box->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0)));
		controller->flush();
		savePicture(platformOf(*host), "combo-box.png");
		savePicture(platformOf(*popup()), "combo-box-list.png");
		UStringList* list = shownList();
		ASSERT_NE(list, nullptr);
		EXPECT_EQ(list->getRowCount(), entry.maximum - entry.minimum + 1);
		EXPECT_EQ(list->getFirstSelectedRow(), entry.selectedRow);
		EXPECT_EQ(choices->getValue(), entry.current) << "the value is put back after the texts";
		for(int32 step = 0; step < std::abs(entry.moves); step++)
			popup()->onKeyDown(UKeyCode(0, entry.moves > 0 ? UKeyCode::kDownArrow : UKeyCode::kUpArrow, 0));
		// Taken after the list has opened, so that only messages caused by the pick itself count.
		const int32 toldBefore = controllerStandIn.told;
		popup()->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
		settle();
		EXPECT_EQ(choices->getValue(), entry.chosen);
		EXPECT_EQ(textOf(*text), std::to_string(entry.chosen));
		EXPECT_GT(controllerStandIn.told, toldBefore);
		EXPECT_EQ(popup(), nullptr);
		// Taking the box out hands its reference back to the test, which releases it; the next
		// case then starts with an empty host.
		if(host->removeView(box))
			box->release();
	}
}

TEST_F(ComboBoxTest, WithoutTargetUpdateTheListsPickStaysFromTheControllerButAMenusDoesNot)
{
	IPtr<Binding::IntValue> choices = owned(new Binding::IntValue(0, 2));
	UComboBox* box = add(choices);
	// Clears kUpdateTargetOnSelect, the flag that lets a pick from the list reach the text's
	// controller.
	box->setComboFlags(0);
	box->openChoices();
	popup()->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0));
	const int32 toldBefore = controllerStandIn.told;
	popup()->onKeyDown(UKeyCode(0, UKeyCode::kReturn, 0));
	settle();
	EXPECT_EQ(textOf(*text), "1");
	EXPECT_EQ(controllerStandIn.told, toldBefore) << "not told of the list's pick";
	// The text must have its listener again after the silent pick, or later edits would go
	// unreported too.
	EXPECT_EQ(text->getListener(), static_cast<IDependent*>(static_cast<FObject*>(&controllerStandIn))) << "put back";

	// A menu value's menu: the pick is told, flag or not.
	IPtr<UMenu> menu = owned(new UMenu);
	menu->addCommandItem(u"Red", 10);
	menu->addCommandItem(u"Green", 11);
	menu->addCommandItem(u"Blue", 12);
	IPtr<UMenuValue> colours = owned(new UMenuValue(menu));
	box->setMenuValue(colours);
	// The answer is set up before the key press, since the menu asks for it as it pops up. It
	// picks the third item, Blue, by its native tag.
	menus().answerPopup([](UI::Platform::Headless::HeadlessMenu& native) { native.choose(native.getItems()[2].tag); });
	const int32 toldBeforeMenu = controllerStandIn.told;
	EXPECT_TRUE(box->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0)));
	settle();
	// The menu value holds the item's position, 2, and not its command number, 12.
	EXPECT_EQ(colours->getValue(), 2);
	EXPECT_EQ(textOf(*text), textOf(*colours));
	EXPECT_GT(controllerStandIn.told, toldBeforeMenu);
	EXPECT_EQ(popup(), nullptr);
}

TEST_F(ComboBoxTest, KeysRangesAndEditViews)
{
	// Both ends fit an int32 but the number of choices does not: 0x7FFFFFFF - 0 + 1 is one more
	// than the largest int32.
	IPtr<Binding::IntValue> huge = owned(new Binding::IntValue(0, 0x7FFFFFFF));
	huge->setValue(5);
	UComboBox* box = add(huge);
	// Only Down Arrow opens; a range of two billion choices opens no list and returns at once.
	EXPECT_FALSE(box->onKeyDown(UKeyCode(0, UKeyCode::kUpArrow, 0)));
	// The key counts as handled even though no list opens, and the value 5 stays as it was.
	EXPECT_TRUE(box->onKeyDown(UKeyCode(0, UKeyCode::kDownArrow, 0)));
	EXPECT_EQ(popup(), nullptr);
	EXPECT_EQ(huge->getValue(), 5);
	EXPECT_FALSE(box->popupSelector());
	// No choice value: the arrow does nothing.
	box->setMenuValue(nullptr);
	EXPECT_FALSE(box->openChoices());
	// The arrow's press opens the choices.
	IPtr<Binding::IntValue> few = owned(new Binding::IntValue(0, 1));
	box->setMenuValue(few);
	IPtr<Binding::IntValue> arrowValue = owned(new Binding::IntValue(0, 1));
	// This value plays the arrow button: with the box as its listener under kArrowTag, an edit to
	// 1 reaches the box as a press.
	arrowValue->setListener(static_cast<IDependent*>(static_cast<FObject*>(box)), UComboBox::kArrowTag, false);
	arrowValue->performEdit(1);
	EXPECT_NE(popup(), nullptr);
	popup()->onKeyDown(UKeyCode(0, UKeyCode::kEscape, 0));
	settle();
	arrowValue->setListener(nullptr, 0, false);

	// The box never takes the focus; its edit view sits left of the 13-pixel arrow.
	EXPECT_EQ(box->getFocusable(), nullptr);
	ASSERT_NE(box->getEditView(), nullptr);
	// 120 - 13 leaves 107 pixels for the edit view.
	EXPECT_EQ(box->getEditView()->getWidth(), 120 - UComboBox::kArrowWidth);
	// A given view replaces the edit; the old one is released once (ASan sees the rest).
	IPtr<UView> watched(box->getEditView());
	// The extra reference in watched keeps the old view alive, so its parent can still be asked
	// after the exchange. The new view comes in 10 wide and is stretched to the same 107.
	box->setEditView(new UView(Rect(0, 0, 10, 10), nullptr));
	EXPECT_EQ(watched->getParent(), nullptr);
	EXPECT_EQ(box->getEditView()->getWidth(), 120 - UComboBox::kArrowWidth);
	// A copy has no edit view of the original's.
	IPtr<UComboBox> copy = owned(static_cast<UComboBox*>(box->clone()));
	EXPECT_EQ(copy->getEditView(), nullptr);
	// The choice value is shared between copy and original, unlike the edit view.
	EXPECT_EQ(copy->getChoiceValue(), few.get());
	copy->setEditView(new UView(Rect(0, 0, 10, 10), nullptr));
	copy.reset();
	// Destroying the copy together with its own edit view must leave the original's attached.
	EXPECT_EQ(box->getEditView()->getParent(), box);
}

TEST_F(ComboBoxTest, TheSkinCreatorTakesValuesStyleAndTheFieldMetrics)
{
	// The creator has to be registered before the wizard meets the combobox class in a template.
	ASSERT_TRUE(UComboBox::registerSkinCreator());
	IPtr<UValueContainer> values = owned(new UValueContainer);
	// The names given here are what the template's name and menu attributes refer to.
	values->addStringValue(nullptr, 1, "name");
	Binding::Value* choices = values->addIntValue(0, 3, nullptr, 2, "choices");
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='t' size='0,0,300,100'>"
	                                    "<control class='combobox' name='name' menu='choices' size='10,10,0,0'"
	                                    " style='immediate noTargetUpdateOnSelect'/>"
	                                    "<control class='combobox' name='name' size='10,40,90,22'/>"
	                                    "</template></templates></skin>"))
	    << toUtf8String(wizard.getErrorText());
	IPtr<UView> root = owned(wizard.createView("t", values, nullptr));
	ASSERT_NE(root, nullptr);
	ASSERT_EQ(root->getChildCount(), 2);
	auto* metered = castTo<UComboBox>(root->getChild(0));
	auto* sized = castTo<UComboBox>(root->getChild(1));
	ASSERT_NE(metered, nullptr);
	ASSERT_NE(sized, nullptr);
	// Without a size the data field's metrics (80 by 20) give it.
	EXPECT_EQ(metered->getWidth(), 80);
	EXPECT_EQ(metered->getHeight(), 20);
	EXPECT_EQ(metered->getChoiceValue(), choices);
	// noTargetUpdateOnSelect takes away the flag that the second box, which has no style, carries
	// by default.
	EXPECT_EQ(metered->getComboFlags(), 0u);
	EXPECT_EQ(metered->getValue(), values->getValue("name"));
	auto* edit = castTo<UTextEdit>(metered->getEditView());
	ASSERT_NE(edit, nullptr);
	// The immediate style is passed on to the edit view the box makes for itself.
	EXPECT_TRUE(edit->getStyle() & UTextEdit::kLiveUpdate);
	EXPECT_EQ(sized->getWidth(), 90);
	// Without a menu attribute the box is still created, only with no choices.
	EXPECT_EQ(sized->getChoiceValue(), nullptr);
	EXPECT_EQ(sized->getComboFlags(), uint32(UComboBox::kUpdateTargetOnSelect));
}

} // namespace Quillmark::HeadlessTesting
