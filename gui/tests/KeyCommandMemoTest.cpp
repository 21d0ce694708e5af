// The key command memo: its label and key text as drawn, "Not Assigned", its width, the clicks
// that open the Key Commands dialog (at once, or posted from a popup that then closes), and the
// skin element that makes it.

#include "CommandTestSupport.h"

#include "base/FMessenger.h"
#include "gui/app/UController.h"
#include "gui/commands/GCommand.h"
#include "gui/menus/UKeyCommandMemo.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UScheme.h"
#include "gui/window/UPopupWindow.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

namespace Quillmark::HeadlessTesting {

namespace KeyCommandMemoTesting {

// The darkest pixel of a window area (the core of the glyphs drawn there).
uint32 darkestPixel(HeadlessWindow* window, const Rect& area)
{
	// Starts with white, which is also the result for an empty area, since the loops then never
	// run.
	uint32 darkest = 0xFFFFFFFFu;
	// Higher than any possible sum, 3 * 255 = 765, so the first pixel is always taken.
	int32 best = 1 << 30;
	for(int32 y = area.top; y < area.bottom; y++)
		for(int32 x = area.left; x < area.right; x++)
		{
			const uint32 pixel = window->pixelAt(x, y);
			// Adds the three color channels and leaves alpha out. Glyph edges blend into the
			// background and sum higher than the core, so the lowest sum gives the text color
			// itself.
			const int32 sum = int32((pixel >> 16) & 0xFF) + int32((pixel >> 8) & 0xFF) + int32(pixel & 0xFF);
			if(sum < best)
			{
				best = sum;
				darkest = pixel;
			}
		}
	return darkest;
}

} // namespace KeyCommandMemoTesting

class KeyCommandMemoTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// The command manager is a single shared instance, so it is reset before and after each
		// test to keep commands and keys from leaking into others.
		CommandTesting::resetCommandManager();
		manager.addCommand("Edit", "Copy", u"Copy");
		manager.addCommand("File", "Export", u"Export");
		// Only Copy gets a key; Export stays without one, which gives the tests both states of the
		// memo.
		manager.assignKey("Edit", "Copy", UKeyCode(u'C', 0, UKeyCode::kCommand));
		manager.addCommandHandler(&handler);
	}
	void TearDown() override
	{
		// The modifiers belong to the shared controller, and the click test leaves its last value
		// set.
		UController::instance().setModifiers(0);
		manager.removeCommandHandler(&handler);
		if(window)
			window->closeAndRelease();
		window.reset();
		CommandTesting::resetCommandManager();
		HeadlessTest::TearDown();
	}
	// Opens the view in the given host window, or in a plain one of 300 by 60, and takes over the
	// reference to either. The flush comes last so that the window is drawn before a test reads
	// its pixels.
	void openWith(UView* view, UWindow* host = nullptr)
	{
		window = host ? owned(host) : owned(new UWindow(Rect(100, 100, 400, 160), 0, u"memo"));
		window->addView(view);
		window->open();
		platform = platformOf(*window);
		controller->flush();
	}
	std::string lastCommandName()
	{
		const char8* category = nullptr;
		const char8* name = nullptr;
		// Both pointers start as null and may stay so when no command was run; the result is then
		// an empty string.
		manager.getLastCommand(&category, &name);
		return name ? name : "";
	}

	GCommandManager& manager = GCommandManager::instance();
	CommandTesting::Log log;
	// Refers to the log above, so it has to be declared after it: members are initialized in the
	// order of their declaration.
	CommandTesting::LogHandler handler{"h", log, 1};
	IPtr<UWindow> window;
	HeadlessWindow* platform = nullptr;
};

TEST_F(KeyCommandMemoTest, TheLabelNamesTheCommandAndTheRightSideItsKeysInBlack)
{
	using namespace KeyCommandMemoTesting;
	// Made 280 wide on purpose, more than its texts need, so the frame check below can see it
	// shrink.
	auto* memo = new UKeyCommandMemo(Rect(10, 10, 290, 40), "Edit", "Copy", u"memo");
	openWith(memo);
	ASSERT_NE(platform, nullptr);
	savePicture(platform, "key-command-memo.png");
	EXPECT_EQ(toStdU16String(memo->getLabel()), u"Edit - Copy");
	// Starts as false so that the true checked below must come from the call.
	bool assigned = false;
	EXPECT_EQ(toStdU16String(memo->getKeyDisplayText(assigned)), toStdU16String(UKeyCode(u'C', 0, UKeyCode::kCommand).makeDisplayString(true)));
	EXPECT_TRUE(assigned);

	// Sized to its texts: the label, the key text with its parentheses and 20 points.
	UScheme* scheme = memo->getScheme();
	String keys;
	manager.getKeyText("Edit", "Copy", keys);
	const int32 width = scheme->getFont(1).getStringWidth(u"Edit - Copy") + scheme->getFont(6).getStringWidth(keys.text16()) + 20;
	EXPECT_EQ(memo->getFrameRect(), Rect(10, 10, 10 + width, 40));

	// The underline in Gray 50 one point above the bottom; label and keys in black.
	const Rect frame = memo->getFrameRect();
	EXPECT_EQ(platform->pixelAt(frame.left + 2, 39), GTK::Color(GTK::kGray50Color).toARGB());
	EXPECT_EQ(platform->pixelAt(frame.right - 2, 39), GTK::Color(GTK::kGray50Color).toARGB());
	// Two points past the end of the label, which splits the memo into a label part and a key part
	// for the pixel checks.
	const int32 middle = frame.left + scheme->getFont(1).getStringWidth(u"Edit - Copy") + 2;
	// Rows 12 to 36 leave out the underline at row 39, whose gray would spoil the check for white
	// further down.
	EXPECT_EQ(darkestPixel(platform, Rect(frame.left, 12, middle, 37)), 0xFF000000u);
	EXPECT_EQ(darkestPixel(platform, Rect(middle + 4, 12, frame.right - 12, 37)), 0xFF000000u);
	// The last 11 columns must hold nothing but background. The mask drops alpha, so only the
	// color counts.
	EXPECT_EQ(darkestPixel(platform, Rect(frame.right - 11, 12, frame.right, 37)) & 0xFFFFFF, 0xFFFFFFu)
	    << "the key text keeps its inset of 12";
}

TEST_F(KeyCommandMemoTest, ACommandWithoutKeysShowsNotAssignedInGray70)
{
	using namespace KeyCommandMemoTesting;
	auto* memo = new UKeyCommandMemo(Rect(10, 10, 290, 40), "File", "Export", u"memo");
	openWith(memo);
	ASSERT_NE(platform, nullptr);
	const Rect frame = memo->getFrameRect();
	const int32 labelWidth = memo->getScheme()->getFont(1).getStringWidth(u"File - Export");
	// Begins six points behind the label, because its black glyphs would otherwise win as the
	// darkest pixels over the gray text.
	EXPECT_EQ(darkestPixel(platform, Rect(frame.left + labelWidth + 6, 12, frame.right - 12, 37)),
	          GTK::Color(GTK::kGray70Color).toARGB());

	// A command nobody registered: only the underline and "Not Assigned"; clicks do nothing.
	auto* unknown = new UKeyCommandMemo(Rect(10, 10, 290, 40), "File", "Nothing", u"memo");
	EXPECT_EQ(unknown->getCommand(), nullptr);
	EXPECT_TRUE(unknown->onMouseDown(Point(5, 5)));
	EXPECT_TRUE(log.empty());
	// This memo was never added to a window, so the test gives up its reference itself.
	unknown->release();

	// The wheel never reaches the control's value.
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	EXPECT_EQ(memo->notify(wheel), 0);
}

TEST_F(KeyCommandMemoTest, ClicksOpenTheKeyCommandsDialogOnlyWithoutKeysOrWithAModifier)
{
	struct Case
	{
		const char8* command;
		uint32 modifiers;
		bool opens;
	};
	const Case cases[] = {
	    {"Copy", 0, false},
	    {"Copy", UKeyCode::kOption, true},
	    {"Copy", UKeyCode::kShift, true},
	    {"Export", 0, true},
	};
	for(const Case& c : cases)
	{
		log.clear();
		// The last command is cleared along with the log, so a match below can only come from this
		// case's click.
		GCommandManager::setLastCommand(nullptr);
		// The first letter picks the category: "Copy" belongs to Edit, "Export" to File.
		IPtr<UKeyCommandMemo> memo = owned(new UKeyCommandMemo(Rect(0, 0, 200, 20), c.command[0] == 'C' ? "Edit" : "File", c.command, u"m"));
		UController::instance().setModifiers(c.modifiers);
		EXPECT_TRUE(memo->onMouseDown(Point(5, 5)));
		EXPECT_EQ(!log.empty(), c.opens) << c.command << " " << c.modifiers;
		if(c.opens)
		{
			EXPECT_EQ(log, CommandTesting::Log{"h: Edit/Key Commands"});
			// The command that ran is "Key Commands", yet the last command must be the memo's own,
			// "Copy" or "Export".
			EXPECT_EQ(lastCommandName(), c.command) << "the dialog shows the memo's command";
		}
	}
	EXPECT_NE(manager.findCommand("Edit", "Key Commands"), nullptr) << "the dialog's command is registered on use";
}

TEST_F(KeyCommandMemoTest, InsideAPopupTheActionIsPostedAndThePopupCloses)
{
	auto* memo = new UKeyCommandMemo(Rect(10, 10, 290, 40), "File", "Export", u"memo");
	auto* popup = new UPopupWindow(Rect(100, 100, 400, 160), 0, u"popup");
	openWith(memo, popup);
	ASSERT_TRUE(window->isOpen());
	EXPECT_TRUE(memo->onMouseDown(Point(5, 5)));
	EXPECT_TRUE(log.empty()) << "the action waits for the messenger";
	// Delivers the posted action by hand; until then the log stays empty, as the check above
	// shows.
	FMessenger::instance()->deliverMessages();
	controller->flush();
	EXPECT_EQ(log, CommandTesting::Log{"h: Edit/Key Commands"});
	// The fixture still holds a reference, so the popup can be asked after it has closed.
	EXPECT_FALSE(window->isOpen());
	// Dropped here so that TearDown does not close the popup a second time.
	window.reset();
}

TEST_F(KeyCommandMemoTest, TheSkinElementNamesItsCommandByAttributes)
{
	UIWizard wizard;
	// The two elements cover both ways to name a command: separate category and name attributes,
	// or one attribute with "|" between them.
	ASSERT_TRUE(wizard.parseDescription("<skin><templates><template name=\"t\">"
	                                    "<keycommandmemo size=\"0,0,200,20\" commandCategory=\"Edit\" commandName=\"Copy\"/>"
	                                    "<keycommandmemo size=\"0,30,200,50\" command=\"File|Export\"/>"
	                                    "</template></templates></skin>"));
	UView* root = wizard.createView("t", nullptr, nullptr);
	ASSERT_NE(root, nullptr);
	openWith(root);
	// The count is asserted first, as the lines below fetch both children by index.
	ASSERT_EQ(root->getChildCount(), 2);
	auto* first = castTo<UKeyCommandMemo>(root->getChild(0));
	auto* second = castTo<UKeyCommandMemo>(root->getChild(1));
	ASSERT_NE(first, nullptr);
	ASSERT_NE(second, nullptr);
	EXPECT_EQ(toStdU16String(first->getLabel()), u"Edit - Copy");
	EXPECT_EQ(toStdU16String(second->getLabel()), u"File - Export");
	EXPECT_TRUE(first->isTypeOf("UControl"));
	IPtr<UKeyCommandMemo> copy = owned(static_cast<UKeyCommandMemo*>(first->clone()));
	// The copy must find the very same registered command, not just one with an equal label.
	EXPECT_EQ(copy->getCommand(), first->getCommand());
	EXPECT_EQ(toStdU16String(copy->getLabel()), toStdU16String(first->getLabel()));
}

} // namespace Quillmark::HeadlessTesting
