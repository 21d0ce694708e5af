// The common input dialog on the headless platform: the built-in view when the skin has no
// "CommonDialog", typing and confirming or cancelling, the kinds without a view, and the width
// the labels and the title give the skin's dialog.

#include "gui/tests/WindowTestSupport.h"

#include "base/values/StringValue.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UValueBox.h"
#include "gui/dialogs/UCommonDialogController.h"
#include "gui/dialogs/UStandardDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "ui/platform/IPlugView.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::WindowTesting {

namespace CommonDialogTesting {

constexpr UKeyCode kReturn(0, 4, 0);
constexpr UKeyCode kEscape(0, 6, 0);

class CommonDialogTest : public WindowCoreTest
{
protected:
	void TearDown() override
	{
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		WindowCoreTest::TearDown();
	}

	// Posts the steps into the dialog's loop; each gets the dialog on top of the modal stack.
	// Whatever they leave open closes as cancelled.
	void script(std::vector<std::function<void(UModalDialog*)>> steps)
	{
		steps.push_back([](UModalDialog* dialog) {
			if(dialog)
				dialog->requestClose();
		});
		for(auto& step : steps)
			controller->postJob([this, step] {
				const auto& stack = desktop->getModalStack();
				step(stack.empty() ? nullptr : castTo<UModalDialog>(stack.back()));
			});
	}
	void finish() { controller->processAll(); }

	static UTextEdit* editOf(UModalDialog* dialog)
	{
		UView* found = nullptr;
		if(!dialog || findChildViewOfClass(dialog, ViewClassFilter{"UTextEdit"}, found))
			return nullptr;
		return castTo<UTextEdit>(found);
	}
	// Types into the edit and presses the key in its field, as the platform delivers it.
	static std::function<void(UModalDialog*)> typeAndPress(std::u16string text, uint8 virtualKey)
	{
		return [text, virtualKey](UModalDialog* dialog) {
			UTextEdit* edit = editOf(dialog);
			ASSERT_NE(edit, nullptr);
			edit->beginEdit();
			ASSERT_NE(edit->getField(), nullptr);
			edit->getField()->setText(text.c_str(), uint32(text.size()));
			void* object = nullptr;
			ASSERT_EQ(edit->getField()->queryInterface(IPlugView::iid, &object), ResultOk);
			auto* plugView = static_cast<IPlugView*>(object);
			plugView->release();
			plugView->handleKeyDown(0, virtualKey, 0);
		};
	}
	// The key reaches the dialog when the field left it open.
	static std::function<void(UModalDialog*)> pressInDialog(UKeyCode key)
	{
		return [key](UModalDialog* dialog) {
			if(dialog)
				dialog->onKeyDown(key);
		};
	}
};

} // namespace CommonDialogTesting

using namespace CommonDialogTesting;

TEST_F(CommonDialogTest, WithoutTheSkinsDialogATextIsAskedInTheBuiltInView)
{
	Rect content, field;
	int32 buttons = 0;
	std::u16string label;
	script({[&](UModalDialog* dialog) {
		        ASSERT_NE(dialog, nullptr);
		        UView* view = dialog->getContentView();
		        ASSERT_NE(view, nullptr);
		        content = view->getFrameRect();
		        UTextEdit* edit = editOf(dialog);
		        ASSERT_NE(edit, nullptr);
		        field = edit->getFrameRect();
		        label = edit->getName().text16();
		        UView* found = nullptr;
		        for(int32 i = 0; i < dialog->getChildCount(); i++)
			        if(!findChildViewOfClass(dialog->getChild(i), ViewClassFilter{"UPlatformTextButton"}, found))
				        buttons += found->getParent()->getChildCount();
	        },
	        typeAndPress(u"typed", 4), pressInDialog(kReturn)});
	String result(u"untouched");
	EXPECT_TRUE(UCommonDialogController::runStringInput(u"Rename", u"New name", u"old", result));
	finish();
	EXPECT_EQ(std::u16string(result.text16()), u"typed");
	EXPECT_EQ(content, Rect(0, 0, 320, 45));
	// The field is placed there; its width is the text field's own, from its text width.
	EXPECT_EQ(field.left, 10);
	EXPECT_EQ(field.top, 10);
	EXPECT_EQ(label, u"New name");
	EXPECT_EQ(buttons, 2) << "OK and Cancel";
}

TEST_F(CommonDialogTest, CancellingOrAKindWithoutViewLeavesTheOuts)
{
	script({typeAndPress(u"typed", 6), pressInDialog(kEscape)});
	String text(u"untouched");
	EXPECT_FALSE(UCommonDialogController::runStringInput(u"Rename", u"Name", u"old", text));
	finish();
	EXPECT_EQ(std::u16string(text.text16()), u"untouched");

	// Password and login have no built-in view: nothing is shown.
	String password(u"p"), name(u"n");
	EXPECT_FALSE(UCommonDialogController::runPasswordInput(u"Key", u"Password", u"x", password));
	EXPECT_FALSE(UCommonDialogController::runLoginInput(u"Log in", u"Who?", u"me", u"secret", name, password));
	EXPECT_EQ(std::u16string(password.text16()), u"p");
	EXPECT_EQ(std::u16string(name.text16()), u"n");
	EXPECT_TRUE(desktop->getModalStack().empty());
}

TEST_F(CommonDialogTest, NumbersComeBackThroughTheValueBox)
{
	// The box has the focus from the start, as the field of a desktop's input dialog.
	bool boxFocused = false;
	script({[&](UModalDialog* dialog) {
		        UView* found = nullptr;
		        ASSERT_NE(dialog, nullptr);
		        ASSERT_FALSE(findChildViewOfClass(dialog, ViewClassFilter{"UValueBox"}, found));
		        boxFocused = desktop->getDesktopFocusView() == found;
	        },
	        typeAndPress(u"42", 4), pressInDialog(kReturn)});
	int32 value = 7;
	EXPECT_TRUE(UCommonDialogController::runIntegerInput(u"Count", u"How many", value, 5, 0, 100));
	finish();
	EXPECT_EQ(value, 42);
	EXPECT_TRUE(boxFocused);
}

TEST_F(CommonDialogTest, LabelsAndTheTitleWidenTheSkinsDialog)
{
	UIWizard wizard;
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name='CommonDialog' buttons='ok cancel' "
	                                    "size='0,0,100,60'><view size='0,0,100,60'/></template></templates></skin>"));
	UIWizard::AlternateWizard current(&wizard);
	const GTK::Font& labelFont = UScheme::getDefault()->getFont(1);
	const GTK::Font& dataFont = UScheme::getDefault()->getFont(5);

	// The widest label counts in whole units of 25 pixels; the first label of a name stays.
	UCommonDialogController labelled(UCommonDialogController::kText);
	labelled.addValue(new Binding::StringValue(u""), "string", u"WWWWWWWWWWWW");
	labelled.addValue(new Binding::StringValue(u""), "string", u"ignored");
	labelled.addValue(new Binding::StringValue(u""), "other", u"WW");
	EXPECT_EQ(labelled.getLabel("string"), u"WWWWWWWWWWWW");
	FViewNode stringNode, otherNode, dialogNode;
	stringNode.setName("string");
	otherNode.setName("other");
	dialogNode.setName("CommonDialog");
	IPtr<UView> field = owned(new UView(Rect(0, 0, 10, 10), u""));
	labelled.verifyView(field, &stringNode);
	labelled.verifyView(field, &otherNode);
	EXPECT_EQ(std::u16string(field->getName().text16()), u"WW");
	const int32 wide = labelFont.getStringWidth(u"WWWWWWWWWWWW") / 25;
	EXPECT_EQ(labelled.getMaxLabelUnits(), std::max(wide, labelFont.getStringWidth(u"WW") / 25));
	IPtr<UView> root = owned(new UView(Rect(5, 0, 105, 60), u""));
	labelled.viewCreated(root, &dialogNode);
	EXPECT_EQ(root->getFrameRect().right - root->getFrameRect().left, std::min(wide + 9, 28) * 25);
	EXPECT_EQ(root->getFrameRect().left, 5);

	// A title wider than 700 pixels stops at 28 units; another node changes nothing.
	std::u16string longTitle(200, u'W');
	ASSERT_GT(dataFont.getStringWidth(longTitle.c_str()), 1000);
	UCommonDialogController titled(UCommonDialogController::kText);
	titled.setTitle(longTitle.c_str());
	IPtr<UView> other = owned(new UView(Rect(0, 0, 100, 60), u""));
	titled.viewCreated(other, &stringNode);
	EXPECT_EQ(other->getFrameRect().right, 100);

	Rect shown;
	script({[&](UModalDialog* dialog) {
		ASSERT_NE(dialog, nullptr);
		shown = dialog->getContentView()->getFrameRect();
	}});
	String result(u"untouched");
	EXPECT_FALSE(UCommonDialogController::runStringInput(longTitle.c_str(), u"Name", u"", result));
	finish();
	EXPECT_EQ(shown.right - shown.left, 700);
	EXPECT_EQ(std::u16string(result.text16()), u"untouched");
}

TEST_F(CommonDialogTest, TheSkinAsksAboutTheKindOfInput)
{
	struct Case
	{
		int32 mode;
		std::vector<const char8*> trueFlags;
	};
	const std::vector<const char8*> all{"isNumberType", "isStringType", "isStringFromListType", "isPasswordType",
	                                    "isCustomType", "other"};
	for(const Case& c : std::vector<Case>{{0, {"isNumberType"}},
	                                      {1, {"isNumberType"}},
	                                      {2, {"isStringType"}},
	                                      {3, {"isStringFromListType"}},
	                                      {4, {"isPasswordType"}},
	                                      {5, {"isStringType", "isPasswordType"}},
	                                      {6, {"isCustomType"}}})
	{
		UCommonDialogController dialog(c.mode);
		for(const char8* flag : all)
		{
			const bool expected = std::find_if(c.trueFlags.begin(), c.trueFlags.end(), [&](const char8* t) {
				                      return std::string(t) == flag;
			                      }) != c.trueFlags.end();
			EXPECT_EQ(dialog.getFlag(flag), expected) << c.mode << " " << flag;
		}
		// The OK button's text is published from the start.
		String ok;
		ASSERT_NE(dialog.getValue("ok"), nullptr);
		dialog.getValue("ok")->toString(ok);
		EXPECT_EQ(std::u16string(ok.text16()), u"OK");
	}
}

} // namespace Quillmark::WindowTesting
