// Text and state-text switches: widths after renaming (automatic, right-attached, centred),
// upper-cased drawing, the scheme's button parts, the inline title edit and its removal, and
// the state text chosen by the whole style word.

#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "gui/controls/UStateTextSwitch.h"
#include "gui/controls/UTextEdit.h"
#include "gui/controls/UTextSwitch.h"
#include "gui/view/UScheme.h"
#include "gui/window/UWindow.h"

#include <string>

namespace Quillmark::HeadlessTesting {

using TextSwitchTest = HeadlessTest;

TEST_F(TextSwitchTest, RenamingSizesTheSwitchByItsAttachment)
{
	struct Case
	{
		const char* name;
		uint32 attach;
		bool respect;
		int32 startWidth;
		bool grows;
		int32 anchorLeft;
	};
	IPtr<UTextSwitch> probe = owned(new UTextSwitch(Rect(0, 0, 10, 20), nullptr, u"", USwitchBase::kPush));
	// The expected width is the title's width in the switch's font plus 25 pixels.
	const int32 wide = probe->getFont().getStringWidth(u"A much longer title") + 25;
	// The switch starts at 100 to 140. Attached on the right, it keeps 140 and its left edge
	// becomes 140 - wide. Attached on both sides, it keeps the centre at 120: with a width of 101
	// the left edge would be (240 - 101) / 2 = 69.
	const Case cases[] = {
	    {"left edge stays", 0, false, 40, true, 100},
	    {"right-attached grows leftward", UView::kAttachRight, false, 40, true, 140 - wide},
	    {"both sides: around the centre", UView::kAttachLeft | UView::kAttachRight, false, 40, true, (100 + 140 - wide) / 2},
	};
	for(const Case& c : cases)
	{
		auto* parent = new UView(Rect(0, 0, 400, 100), nullptr);
		window->addView(parent);
		auto* control = new UTextSwitch(Rect(100, 10, 100 + c.startWidth, 30), nullptr, u"ok", USwitchBase::kPush | USwitchBase::kAutoWidth);
		// The attachment must be set before the rename, because setName uses it to decide which
		// edge stays in place.
		control->setAttachFlags(c.attach);
		parent->addView(control);
		control->setName(u"A much longer title");
		EXPECT_EQ(control->getFrameRect().getWidth(), wide) << c.name;
		EXPECT_EQ(control->getFrameRect().left, c.anchorLeft) << c.name;
		// Once "respectwidth" is set a shorter title does not shrink it.
		control->setName(u"x");
		EXPECT_EQ(control->getFrameRect().getWidth(), wide) << c.name;
		// The constructor was given kPush and kAutoWidth only, so the switch has set this bit
		// itself.
		EXPECT_TRUE(control->getStyle() & USwitchBase::kRespectWidth) << c.name;
		// Removing the parent gives its reference back to the test, which then releases it along
		// with the switch inside.
		window->removeView(parent);
		parent->release();
	}
	EXPECT_EQ(probe->getTextWidth(), 0);
}

TEST_F(TextSwitchTest, AllCapsDrawsUpperCaseButKeepsTheName)
{
	IPtr<UTextSwitch> control = owned(new UTextSwitch(Rect(0, 0, 60, 20), nullptr, u"ok", USwitchBase::kPush | USwitchBase::kAllCaps));
	EXPECT_EQ(std::u16string(control->getName().text16()), u"ok");
	// Upper case is applied when drawing. The width comes from "ok" and not from "OK", which can
	// differ in a proportional font.
	EXPECT_EQ(control->getTextWidth(), control->getFont().getStringWidth(u"ok")) << "measured on the unchanged title";
	control->setTextOffset(Point(4, 0));
	EXPECT_EQ(control->getJustification(), 0);
}

// An enabled rollover button at rest writes its title in its scheme's label colour (the class's
// own flag of that name is a style bit, no colour entry).
TEST_F(TextSwitchTest, ARolloverButtonAtRestWritesItsTitleInTheLabelColour)
{
	IPtr<UScheme> scheme = owned(new UScheme);
	// Has to come before setColor, since a reset afterwards would undo the red label colour.
	scheme->resetColors();
	scheme->setColor(UScheme::kLabelColor, GTK::Color(0xFFD00000u));
	auto* control = new UTextSwitch(Rect(10, 10, 130, 40), nullptr, u"MMMMMM", USwitchBase::kButton | USwitchBase::kRollover);
	IPtr<UWindow> shown = owned(new UWindow(Rect(100, 100, 300, 200), 0, u"titles"));
	shown->setScheme(scheme);
	shown->addView(control);
	shown->open();
	HeadlessWindow* platform = platformOf(*shown);
	ASSERT_NE(platform, nullptr);
	ASSERT_TRUE(control->getValue()->isEnabled());
	controller->flush();
	// The loops cover the switch's own rectangle. The label colour has 0xD0 in red and nothing in
	// green or blue; the looser limits also accept edge pixels that are slightly blended with the
	// background.
	int32 red = 0;
	for(int32 y = 10; y < 40; y++)
		for(int32 x = 10; x < 130; x++)
		{
			const uint32 pixel = platform->pixelAt(x, y);
			red += ((pixel >> 16) & 0xFF) > 0x90 && ((pixel >> 8) & 0xFF) < 0x50 && (pixel & 0xFF) < 0x50;
		}
	EXPECT_GT(red, 20);
	shown->closeAndRelease();
}

TEST_F(TextSwitchTest, ADoubleClickEditsTheTitleInPlace)
{
	IPtr<Binding::StringValue> title = owned(new Binding::StringValue(u"Old"));
	auto* control = new UTextSwitch(Rect(20, 20, 120, 40), nullptr, USwitchBase::kPush | USwitchBase::kEdit, nullptr, title);
	EXPECT_EQ(std::u16string(control->getName().text16()), u"Old");
	IPtr<UWindow> shown = owned(new UWindow(Rect(100, 100, 300, 200), 0, u"titles"));
	shown->addView(control);
	shown->open();
	HeadlessWindow* platform = platformOf(*shown);
	ASSERT_NE(platform, nullptr);
	controller->flush();
	// Two clicks at one point, processed together, make the double click. The point 30, 30 lies
	// inside the switch, which covers 20 to 120 by 20 to 40.
	controller->postClick(platform, 30, 30, 0);
	controller->postClick(platform, 30, 30, 0);
	controller->processAll();
	UTextEdit* editor = control->getEditor();
	ASSERT_NE(editor, nullptr);
	EXPECT_EQ(editor->getParent(), control);
	title->setStringAndCommit(u"New");
	// The notice only posts the removal. Deleting the editor here would destroy it while its own
	// method is still running, so it exists until the messages are delivered.
	editor->changed(1);
	EXPECT_NE(control->getEditor(), nullptr) << "never removed inside its own notice";
	FMessenger::instance()->deliverMessages();
	EXPECT_EQ(control->getEditor(), nullptr);
	EXPECT_EQ(std::u16string(control->getName().text16()), u"New");

	// A removal still on its way when the switch goes reaches nothing.
	auto* doomed = new UTextSwitch(Rect(0, 0, 50, 20), nullptr, u"x", USwitchBase::kPush);
	// The target is released while its message is still queued, so delivery must skip it and not
	// call into a destroyed object.
	FMessenger::instance()->postMessage(static_cast<CmObject*>(doomed), new FMessage("Remove EditControl"), false, 0);
	doomed->release();
	FMessenger::instance()->deliverMessages();
	shown->closeAndRelease();
}

TEST_F(TextSwitchTest, TheStateTextFollowsTheWholeStyleWord)
{
	struct Case
	{
		int32 style;
		int32 value;
		bool pressed;
		const char* text;
	};
	// For kOnOff, pressing inverts the value: 1 at rest and 0 while pressed both show "on".
	// kButton ignores the value and follows the press alone. Styles are compared as a whole, so
	// kOnOff with kRollover added matches no case and gives no text.
	const Case cases[] = {
	    {USwitchBase::kOnOff, 1, false, "on"},   {USwitchBase::kOnOff, 0, true, "on"},
	    {USwitchBase::kOnOff, 0, false, "off"},  {USwitchBase::kOnOff, 1, true, "off"},
	    {USwitchBase::kPush, 1, false, "on"},    {USwitchBase::kButton, 1, false, "off"},
	    {USwitchBase::kButton, 0, true, "on"},   {USwitchBase::kOnOff | USwitchBase::kRollover, 1, false, nullptr},
	};
	for(const Case& c : cases)
	{
		IPtr<Binding::Value> value = owned(new Binding::Value);
		value->setValue(c.value);
		IPtr<UStateTextSwitch> control = owned(new UStateTextSwitch(Rect(0, 0, 60, 20), nullptr, u"off", u"on", value, c.style));
		control->setMarked(c.pressed);
		bool onLook = false;
		const String* text = control->chosenText(onLook);
		if(!c.text)
		{
			EXPECT_EQ(text, nullptr) << c.style;
			continue;
		}
		ASSERT_NE(text, nullptr) << c.style;
		EXPECT_EQ(std::string(String(*text).text8()), c.text) << std::hex << c.style << " value " << c.value;
	}
}

} // namespace Quillmark::HeadlessTesting
