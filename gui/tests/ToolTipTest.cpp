// Tool tips: the markup and escapes of tip texts, "tipex.xml" with its loading rules, the view's
// item, automatic tip-ex IDs, the tip view's controller, and the handler on the headless
// platform: the delayed show below the mouse or the control, a press, the preference, a view
// destroyed while its tip is pending.

#include "ManualTimers.h"
#include "platform/headless/tests/HeadlessTestSupport.h"

#include "base/FMessage.h"
#include "core/System.h"
#include "files/FMemoryStream.h"
#include "gui/controls/UTipEx.h"
#include "gui/controls/UTipExController.h"
#include "gui/controls/UTipExItem.h"
#include "gui/controls/UTipexXmlHandler.h"
#include "gui/controls/UToolTipHandler.h"
#include "gui/controls/UTextDisplay.h"
#include "gui/menus/UKeyCode.h"
#include "gui/preferences/PreferenceValue.h"
#include "base/values/Value.h"
#include "gui/window/UPopupWindow.h"
#include "gui/window/UWindow.h"
#include "gui/views/UExpandView.h"
#include "gui/views/UExpansionBox.h"
#include "gui/views/UExtensibleView.h"
#include "DocumentAppTestSupport.h"
#include "ValueTestSupport.h"
#include "base/CmString.h"
#include "gui/app/Clipboard.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace Quillmark::HeadlessTesting {

namespace ToolTipTesting {

// text8 may give null, which a std::string cannot be built from, so that case becomes an empty
// string.
std::string utf8(const ConstString& text)
{
	String copy(text);
	return copy.text8() ? copy.text8() : "";
}

// Reads a document into a fresh table.
bool readTips(const std::string& xml, CmHashTable& table, String& error)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	stream->write(xml.data(), int32(xml.size()), nullptr);
	// Writing leaves the position at the end, so without going back to the start the reader would
	// find no document.
	stream->seek(0, 0, nullptr);
	return UTipexXmlHandler::read(stream.get(), table, error);
}

// Looks an item up by a temporary key that carries just the ID. The result is borrowed from the
// table and null when the ID is missing; keep it no longer than the table keeps the item.
UTipExItem* find(CmHashTable& table, const char8* id)
{
	IPtr<UTipExItem> key = owned(new UTipExItem(id));
	return static_cast<UTipExItem*>(table.find(key.get()));
}

// Answers the tip-ex questions as told; its class name is "UMixerController".
class UMixerController : public CmObject
{
public:
	// The class name given here matters to the tests: with no class ID, the automatic tip ID is
	// built from it.
	SW_OBJECT_CLASS(UMixerController, CmObject)
	int32 notify(FMessage* message) override
	{
		// The texts are sent even when empty, and every message is answered with 1, so an empty
		// class ID is what makes the caller turn to the class name.
		if(message->nameEquals("Get Value ID"))
			message->setString16("String", valueID.c_str());
		else if(message->nameEquals("Get Class ID"))
			message->setString16("String", classID.c_str());
		return 1;
	}
	std::u16string valueID;
	std::u16string classID;
};

// Controllers whose class texts come out shorter than two characters.
class QController : public UMixerController
{
public:
	// Without its "Controller" part, this class name leaves the single letter Q.
	SW_OBJECT_CLASS(QController, UMixerController)
};

class Controller42 : public UMixerController
{
public:
	// This class name yields no text at all, so the tip ID consists of the value ID alone.
	SW_OBJECT_CLASS(Controller42, UMixerController)
};

} // namespace ToolTipTesting

using namespace ToolTipTesting;

TEST(ToolTipText, EscapesAndBracketMarkup)
{
	// The doubled backslashes put a real backslash and a letter into the text, which unescapeText
	// turns into a line break and a tab.
	String text(u"one\\ntwo\\tthree");
	UToolTipHandler::unescapeText(text);
	EXPECT_EQ(utf8(text), "one\ntwo\tthree");

	// The display words for modifier keys are taken from UKeyCode itself, so the expectations do
	// not depend on how it names them.
	auto modifier = [](uint8 bits) {
		String shown;
		UKeyCode(0, 0, bits).getDisplayString(shown, true, true);
		return utf8(shown);
	};
	struct Case
	{
		std::u16string text;
		std::string expanded;
	};
	// Known words match in any case and may be joined by a plus. An unknown word stops the
	// expansion, so the [ALT] behind [other] stays as written, and a bracket that is not closed is
	// left alone.
	const std::vector<Case> cases{
	    {u"Drag [SHIFT+CLICK]", "Drag <" + modifier(UKeyCode::kShift) + "+Click>"},
	    {u"[alt] then [Ctrl]", "<" + modifier(UKeyCode::kOption) + "> then <" + modifier(UKeyCode::kCommand) + ">"},
	    {u"[other] [ALT]", "[other] [ALT]"},
	    {u"no brackets", "no brackets"},
	    {u"[ALT", "[ALT"},
	    {u"[CLICK][CLICK]", "<Click><Click>"},
	};
	for(const Case& c : cases)
	{
		// expandMarkup changes its argument in place, so each case works on its own copy of the
		// text.
		String shown(c.text.c_str());
		UToolTipHandler::expandMarkup(shown);
		EXPECT_EQ(utf8(shown), c.expanded) << utf8(String(c.text.c_str()));
	}
}

TEST(ToolTipText, AClickWordHoldingTheMarkupEndsTheExpansion)
{
	String text(u"Open with [CLICK] or [ALT]");
	// The second argument replaces the word for a click and contains the markup itself. The search
	// has to go on behind the inserted text, since starting over would find [CLICK] again without
	// end; [ALT] after it must still be expanded.
	UToolTipHandler::expandMarkup(text, String(u"[CLICK]"));
	String alt;
	UKeyCode(0, 0, UKeyCode::kOption).getDisplayString(alt, true, true);
	EXPECT_EQ(utf8(text), "Open with <[CLICK]> or <" + utf8(alt) + ">");
}

TEST(ToolTipText, TheTipFileFormat)
{
	CmHashTable table(10);
	// The table owns its items and frees them, so the pointers from find are good only while it
	// lives.
	table.setOwnership(CmContainer::kOwned);
	String error;
	// The literal is split before the letter e because e is a hex digit and would otherwise become
	// part of the escape in front of it.
	ASSERT_TRUE(readTips("<tips>"
	                     "<tip ID='a'><title> Alpha </title><brief>Long words</brief><link>a.html</link></tip>"
	                     "<tip ID='b'><title>Beta</title><dynamic style='x keyCode'/></tip>"
	                     "<tip ID='c'><title>Gam<b>ma</b></title></tip>"
	                     "<link ID='only'>help/only.html</link>"
	                     "<link ID='empty'>  </link>"
	                     "<tip><title>no id</title></tip>"
	                     "<other><title>ignored</title></other>"
	                     "<tip ID='d'><title>\n\t Gr\xC3\xB6\xC3\x9F""e \xE2\x82\xAC\t</title></tip>"
	                     "</tips>",
	                     table, error));
	// The five are a, b, c, only and d. The link with nothing but blanks, the tip without an ID
	// and the unknown element add no entry.
	EXPECT_EQ(table.count(), 5);
	UTipExItem* a = find(table, "a");
	ASSERT_NE(a, nullptr);
	EXPECT_EQ(utf8(a->getTitle()), "Alpha");
	EXPECT_EQ(utf8(a->getBrief()), "Long words");
	EXPECT_EQ(utf8(a->getLink()), "a.html");
	EXPECT_EQ(a->getFlags(), 0);
	ASSERT_NE(find(table, "b"), nullptr);
	// The word keyCode is found in the style although another word stands before it.
	EXPECT_EQ(find(table, "b")->getFlags(), UTipExItem::kAppendKeyCommand);
	ASSERT_NE(find(table, "c"), nullptr);
	EXPECT_TRUE(find(table, "c")->getTitle().isEmpty()) << "a title across a child keeps no text";
	ASSERT_NE(find(table, "only"), nullptr);
	// A link outside a tip makes an item of its own, marked as having nothing but the link.
	EXPECT_EQ(find(table, "only")->getFlags(), UTipExItem::kLinkOnly);
	EXPECT_EQ(find(table, "empty"), nullptr);

	// Texts beyond ASCII come through whole, trimmed of the white space around them, also in a
	// copy made before anyone read them.
	UTipExItem* d = find(table, "d");
	ASSERT_NE(d, nullptr);
	// The clone has to be taken before the first getTitle on d; otherwise the case of a copy made
	// from an unread item is no longer tested.
	IPtr<UTipExItem> copy = owned(static_cast<UTipExItem*>(d->clone()));
	EXPECT_EQ(std::u16string(d->getTitle().text16()), u"Gr\u00F6\u00DFe \u20AC");
	EXPECT_EQ(std::u16string(copy->getTitle().text16()), u"Gr\u00F6\u00DFe \u20AC");
	// Changing the clone must not reach the original, whose title is read once more below.
	copy->setTitle(String(u"Other"));
	EXPECT_EQ(utf8(copy->getTitle()), "Other");
	EXPECT_EQ(std::u16string(d->getTitle().text16()), u"Gr\u00F6\u00DFe \u20AC");

	// A tip inside a tip, and broken XML, are errors.
	CmHashTable second(10);
	second.setOwnership(CmContainer::kOwned);
	EXPECT_FALSE(readTips("<tips><tip ID='x'><tip ID='y'/></tip></tips>", second, error));
	EXPECT_FALSE(readTips("<tips><tip ID='x'>", second, error));
	EXPECT_FALSE(error.isEmpty());
}

// Runs the handler on a clock moved by hand, with tip files in a temporary folder. Tests write
// their tips and load them, open a window around a view, move the mouse and then advance the
// timers.
class ToolTipTest : public HeadlessTest
{
protected:
	void SetUp() override
	{
		HeadlessTest::SetUp();
		// The record borrows the fixture's timers, so delays pass only through timers.advance.
		// TearDown puts the default clock back before the timers are destroyed.
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&timers));
		// The process ID keeps test programs running at the same time out of each other's folders;
		// a leftover folder with the same name is removed first.
		root = std::filesystem::temp_directory_path() / ("sw-tips-" + std::to_string(::getpid()));
		std::filesystem::remove_all(root);
	}
	void TearDown() override
	{
		// The handler goes first, while the window, its views and the clock that it may still
		// refer to exist.
		handler.reset();
		// Tests that do not call openWith have no window to close.
		if(shown)
			shown->closeAndRelease();
		shown.reset();
		std::filesystem::remove_all(root);
		// This setting is shared by the whole process, so a test that switched it on must not pass
		// it on to the next one.
		UTipEx::setAutoAssign(false);
		HeadlessTest::TearDown();
		Time::installDefaultProcessClock();
	}
	void writeTips(const std::string& language, const std::string& xml)
	{
		std::filesystem::create_directories(root / language);
		// The temporary stream is closed at the end of the statement, so the file is complete when
		// a loader reads it. An existing file is overwritten.
		std::ofstream(root / language / "tipex.xml") << xml;
	}
	// The platform window is asked for after open, and the mouse events of moveTo are posted to
	// it, so this has to run before any moveTo.
	void openWith(UView* view)
	{
		shown = owned(new UWindow(Rect(100, 100, 400, 300), 0, u"tips"));
		shown->addView(view);
		shown->open();
		platform = platformOf(*shown);
		controller->flush();
	}
	// Coordinates are those of the window's content. The move is processed at once, but the clock
	// stands still, so it can start a tip and not show it.
	void moveTo(int32 x, int32 y)
	{
		controller->postMouse(platform, UI::Platform::MouseEventRecord::kMove, x, y, 0, 0);
		controller->processAll();
	}

	Testing::ManualTimers timers;
	std::filesystem::path root;
	// Made with the fixture, thus before SetUp runs; each test has its own.
	IPtr<UToolTipHandler> handler = owned(new UToolTipHandler);
	IPtr<UWindow> shown;
	// Borrowed from the open window and null until openWith has run.
	HeadlessWindow* platform = nullptr;
};

TEST_F(ToolTipTest, LoadingTakesTheLanguageFolderAndFallsBackToUs)
{
	// Neither the language folder nor the "us" folder exists there, so loading fails.
	EXPECT_FALSE(handler->loadTipEx((root / "missing").string().c_str()));
	writeTips("us", "<tips><tip ID='x'><title>From us</title><link>x.html</link></tip></tips>");
	const int32 language = System::getLanguage();
	ASSERT_TRUE(handler->loadTipEx(root.string().c_str()));
	EXPECT_EQ(handler->getTipTable().count(), 1);
	// The link base names the folder of the current language even when the tips themselves were
	// read from "us".
	const std::string folder = (root / System::getLanguageCode(language)).string();
	EXPECT_EQ(utf8(handler->getLinkBase()), "file://" + UTipEx::percentEncodedPath(folder) + "/");
	// A space becomes %20 and the letter beyond ASCII becomes its two UTF-8 bytes, %C3%BC; slashes
	// stay as they are.
	EXPECT_EQ(UTipEx::percentEncodedPath("/a b/ü"), "/a%20b/%C3%BC");

	// A broken file empties the table and the base.
	writeTips(System::getLanguageCode(language), "<tips><tip ID='x'>");
	EXPECT_FALSE(handler->loadTipEx(root.string().c_str()));
	EXPECT_EQ(handler->getTipTable().count(), 0);
	EXPECT_TRUE(handler->getLinkBase().isEmpty());
}

TEST_F(ToolTipTest, AViewFindsItsItemAndCachesIt)
{
	writeTips(System::getLanguageCode(System::getLanguage()), "<tips><tip ID='knob'><title>Knob</title></tip></tips>");
	ASSERT_TRUE(handler->loadTipEx(root.string().c_str()));
	IPtr<UView> plain = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	// A view without a tip ID has no item, even though the table is filled.
	EXPECT_EQ(handler->findTipExItem(plain), nullptr);
	plain->setTipExID("knob");
	UTipExItem* item = handler->findTipExItem(plain);
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(utf8(item->getTitle()), "Knob");
	// With the table empty, a fresh search would find nothing, so the same pointer coming back
	// shows that the view's cached item is used and still alive.
	handler->getTipTable().removeAll();
	EXPECT_EQ(handler->findTipExItem(plain), item) << "the view keeps its own reference";

	IPtr<UTipExController> tip = owned(UTipExController::create(plain, item));
	ASSERT_NE(tip, nullptr);
	// The item has a title and no brief, so there is nothing to unfold and the flag for the
	// expansion box is off too.
	EXPECT_TRUE(tip->getFlag("hasTitle"));
	EXPECT_FALSE(tip->getFlag("hasBrief"));
	EXPECT_FALSE(tip->getFlag("hasExansionBox"));
	EXPECT_NE(tip->getValue("title"), nullptr);
	// Without an item no controller is made.
	EXPECT_EQ(UTipExController::create(plain, nullptr), nullptr);
}

TEST_F(ToolTipTest, AutomaticIDsComeFromTheControllerOrTheCommand)
{
	IPtr<UMixerController> mixer = owned(new UMixerController);
	mixer->valueID = u"volume";
	IPtr<Binding::Value> value = owned(new Binding::Value);
	// Makes the mixer the controller behind the value, the one that is asked for the value and
	// class IDs of any display using it.
	value->setListener(static_cast<IDependent*>(static_cast<FObject*>(mixer.get())), 1, false);
	IPtr<UTextDisplay> display = owned(new UTextDisplay(Rect(0, 0, 50, 20), 0, value, nullptr));
	EXPECT_FALSE(UTipEx::autoAssignID(display)) << "off at start";
	UTipEx::setAutoAssign(true);
	EXPECT_TRUE(UTipEx::autoAssignID(display));
	// The class name UMixerController loses its U and its "Controller", and the value ID gets a
	// capital: "Mixer", a slash and "Volume".
	EXPECT_STREQ(display->getTipExID(), "Mixer/Volume");

	// A class ID given by the controller replaces the text from the class name. A second display
	// is needed because the first already has its ID.
	mixer->classID = u"Desk";
	IPtr<UTextDisplay> second = owned(new UTextDisplay(Rect(0, 0, 50, 20), 0, value, nullptr));
	EXPECT_TRUE(UTipEx::autoAssignID(second));
	EXPECT_STREQ(second->getTipExID(), "Desk/Volume");

	// A class text of one character keeps it; one of none leaves the value ID alone.
	IPtr<QController> single = owned(new QController);
	IPtr<Controller42> numbered = owned(new Controller42);
	const struct
	{
		UMixerController* controller;
		const char* id;
	} shortClasses[] = {{single, "Q/Level"}, {numbered, "Level"}};
	for(const auto& row : shortClasses)
	{
		row.controller->valueID = u"level";
		IPtr<Binding::Value> level = owned(new Binding::Value);
		level->setListener(static_cast<IDependent*>(static_cast<FObject*>(row.controller)), 1, false);
		// This local is a display and hides the fixture's window of the same name.
		IPtr<UTextDisplay> shown = owned(new UTextDisplay(Rect(0, 0, 50, 20), 0, level, nullptr));
		EXPECT_TRUE(UTipEx::autoAssignID(shown)) << row.id;
		EXPECT_STREQ(shown->getTipExID(), row.id);
		// The value lets go of its controller while both still exist.
		level->setListener(nullptr, 0, false);
	}

	IPtr<UView> bare = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	EXPECT_FALSE(UTipEx::autoAssignID(bare));
	// The failed attempt leaves this attribute on the view as a mark, which spares later calls the
	// search.
	EXPECT_NE(bare->find("NoTipExAutoAssign"), nullptr) << "never examined again";
	// Automatic assignment is still switched on here, so it is the refusal on the view itself that
	// keeps it without a tip.
	IPtr<UView> refused = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	UTipEx::disableAutoAssign(refused);
	refused->setString8("ViewName", "x");
	EXPECT_FALSE(UTipEx::hasTipEx(refused));
	value->setListener(nullptr, 0, false);
}

TEST_F(ToolTipTest, ATipShowsAfterTheDelayBelowTheMouseAndAPressHidesIt)
{
	auto* tipped = new UView(Rect(20, 20, 220, 120), nullptr);
	tipped->setTooltip(u"Hello tip");
	openWith(tipped);
	moveTo(50, 50);
	EXPECT_EQ(handler->getCurrentView(), tipped);
	EXPECT_TRUE(handler->isPending());
	EXPECT_EQ(handler->getTipWindow(), nullptr);
	// Stops one step short of the delay, so the two checks around the next advance pin the moment
	// exactly.
	timers.advance(UToolTipHandler::kShowDelay - 1);
	EXPECT_EQ(handler->getTipWindow(), nullptr);
	timers.advance(1);
	UPopupWindow* tip = handler->getTipWindow();
	ASSERT_NE(tip, nullptr);
	// The popup's frame is in screen coordinates, so the mouse point is converted from the window
	// before the two are compared.
	Point mouse(50, 50);
	shown->convertToScreen(mouse);
	EXPECT_EQ(tip->getFrameRect().left, mouse.x);
	EXPECT_EQ(tip->getFrameRect().top, mouse.y + UToolTipHandler::kMouseGap) << "a tall plain view: 10 below the mouse";
	EXPECT_GT(tip->getFrameRect().getWidth(), 10) << "the tip view takes its title's size";
	EXPECT_TRUE(tip->hasStyle(UWindow::kStyleNoActivate)) << "the keys stay with the window under the tip";
	controller->flush();
	savePicture(platformOf(*tip), "tool-tip.png");

	// A press hides it; it does not come back while the mouse stays on the view.
	controller->postClick(platform, 50, 50, 0);
	controller->processAll();
	EXPECT_EQ(handler->getTipWindow(), nullptr);
	EXPECT_EQ(handler->getCurrentView(), tipped);
	moveTo(52, 52);
	timers.advance(1000);
	EXPECT_EQ(handler->getTipWindow(), nullptr);

	// Switched off, the handler hides and shows nothing.
	handler->preferenceValueChanged(u"", Preferences::Value(false));
	EXPECT_FALSE(handler->isEnabled());
	EXPECT_EQ(handler->getCurrentView(), nullptr);
	handler->preferenceValueChanged(u"", Preferences::Value(true));
}

TEST_F(ToolTipTest, ATipWithABriefOpensItsDescriptionFromTheExpansionBox)
{
	// Done before the handler opens a tip, so the creators are in place when the tip's view is
	// built.
	ASSERT_TRUE(UExpandView::registerSkinCreators());
	writeTips(System::getLanguageCode(System::getLanguage()),
	          "<tips><tip ID='knob'><title>Knob</title><brief>Turns the volume</brief></tip></tips>");
	ASSERT_TRUE(handler->loadTipEx(root.string().c_str()));
	auto* tipped = new UView(Rect(20, 20, 220, 120), nullptr);
	tipped->setTipExID("knob");
	openWith(tipped);
	moveTo(50, 50);
	timers.advance(UToolTipHandler::kShowDelay);
	UPopupWindow* tip = handler->getTipWindow();
	ASSERT_NE(tip, nullptr);

	UExpansionBox* box = nullptr;
	UExtensibleView* extensible = nullptr;
	// A std::function because the lambda calls itself. It visits the whole tree under the tip and
	// keeps the last box and the last extensible view it meets.
	std::function<void(UView*)> walk = [&](UView* view) {
		if(auto* found = castTo<UExpansionBox>(view))
			box = found;
		if(auto* found = castTo<UExtensibleView>(view))
			extensible = found;
		for(int32 i = 0; i < view->getChildCount(); i++)
			walk(view->getChild(i));
	};
	walk(tip);
	ASSERT_NE(box, nullptr) << "the title comes with its expansion box";
	ASSERT_NE(extensible, nullptr);
	// The brief is not built until the box is opened; closed, the tip has no extension.
	EXPECT_EQ(extensible->findExtension(), nullptr);
	EXPECT_FALSE(box->showsExpanded());
	const int32 closedHeight = tip->getFrameRect().getHeight();

	// Opening the box shows the brief below the title: the tip grows by its line.
	box->getValue()->setValue(1);
	Testing::deliverDeferred();
	EXPECT_TRUE(box->showsExpanded());
	ASSERT_NE(extensible->findExtension(), nullptr);
	// The new size is measured only after pending events and drawing are done.
	controller->processAll();
	controller->flush();
	UView* brief = extensible->findExtension();
	EXPECT_GE(brief->getFrameRect().top, 15) << "below the title row";
	EXPECT_GT(brief->getHeight(), 0);
	// The tip grows by exactly the height of the brief, with no extra space.
	EXPECT_EQ(tip->getFrameRect().getHeight(), closedHeight + brief->getHeight());
	savePicture(platformOf(*tip), "tool-tip-brief.png");
}

TEST_F(ToolTipTest, TheSpyKeyShowsTheTipIDUnderTheMouseAndCopiesIt)
{
	// Records each alert's message and buttons and answers from a list, so no dialog waits for a
	// user.
	DocumentAppTesting::RecordingAlerts alerts;
	auto* tipped = new UView(Rect(20, 20, 220, 120), nullptr);
	tipped->setTipExID("knob");
	openWith(tipped);
	moveTo(50, 50);
	// The second argument holds the modifiers: 2 lacks the Command bit, while the 6 used below is
	// 2 and 4 together.
	EXPECT_FALSE(UTipEx::spyKeyDown(40, 2)) << "only Option and Command with F1";

	// Queued before the key goes down, because the alert is answered during that call; 2 chooses
	// the Copy button.
	alerts.answers.push_back(2);
	EXPECT_TRUE(UTipEx::spyKeyDown(40, 6));
	ASSERT_EQ(alerts.messages.size(), 1u);
	EXPECT_EQ(alerts.messages[0], u"TipExID: knob");
	EXPECT_EQ(alerts.buttons[0].second, u"Copy");
	auto* copied = castTo<CmString>(Clipboard::getObject("CmString"));
	ASSERT_NE(copied, nullptr) << "Copy put the ID on the clipboard";
	EXPECT_EQ(std::string(copied->text8()), "knob");

	// Away from every view with a tip the spy says so.
	moveTo(5, 5);
	EXPECT_TRUE(UTipEx::spyKeyDown(40, 6));
	ASSERT_EQ(alerts.messages.size(), 2u);
	EXPECT_EQ(alerts.messages[1], u"No TipEx");
}

TEST_F(ToolTipTest, AControlsTipSitsUnderItAndAGoneViewIsForgotten)
{
	// A control gets its tip at its lower edge, unlike the tall plain view, whose tip follows the
	// mouse.
	auto* control = new UTextDisplay(Rect(20, 20, 120, 40), 0, nullptr, nullptr);
	control->setTooltip(u"Under me");
	openWith(control);
	moveTo(30, 25);
	timers.advance(UToolTipHandler::kShowDelay);
	UPopupWindow* tip = handler->getTipWindow();
	ASSERT_NE(tip, nullptr);
	// The control ends at y 40, and the tip starts exactly there, without the gap used below the
	// mouse. The x of the point is not compared.
	Point bottom(0, 40);
	shown->convertToScreen(bottom);
	EXPECT_EQ(tip->getFrameRect().top, bottom.y);

	// A view that goes while its tip is pending leaves nothing behind.
	handler->hideTip(true);
	moveTo(31, 26);
	EXPECT_TRUE(handler->isPending());
	shown->removeView(control);
	// Taking the view out of the window leaves one reference, and releasing it destroys the view
	// while its tip is still pending.
	control->release();
	EXPECT_EQ(handler->getCurrentView(), nullptr);
	// Runs past the delay, so a timer that had survived the view would open its tip here.
	timers.advance(1000);
	EXPECT_EQ(handler->getTipWindow(), nullptr);
}

} // namespace Quillmark::HeadlessTesting
