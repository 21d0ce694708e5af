// The views through which users pick tools and options, over a small test skin: tool icons drawn
// from skin cursors, the option menu and the palette it opens, tool buttons, the tool popup with
// its timing and highlight, the tool group of a skin, and the toolbox on a right click.

#include "gui/tests/ManipulatorTestSupport.h"

#include "core/ProcessClock.h"
#include "graphics/gtk/Renderer.h"
#include "graphics/tests/PictureTestSupport.h"
#include "gui/controls/UIconSwitch.h"
#include "gui/controls/URadioGroup.h"
#include "components/FDefaultPool.h"
#include "components/FDefaults.h"
#include "gui/edit/GEditController.h"
#include "gui/edit/GEditUnitController.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolBitmapStore.h"
#include "gui/edit/GToolButton.h"
#include "gui/edit/GToolController.h"
#include "gui/edit/GToolOption.h"
#include "gui/edit/GToolPanel.h"
#include "gui/edit/GToolPopup.h"
#include "gui/edit/IToolProvider.h"
#include "gui/edit/PopupToolColumnsController.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"
#include "base/values/IntValue.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/views/Informer.h"
#include "platform/headless/HeadlessMenus.h"
#include "ui/platform/IFactory.h"

#include <gtest/gtest.h>

#include <fstream>

namespace Quillmark {
namespace ToolViewsTesting {

using namespace ManipulatorTesting;
using UI::Platform::Headless::HeadlessMenu;

// Converts a temporary copy; the returned std::string is built before that copy dies.
std::string utf8(const String& text)
{
	return String(text).text8();
}

// A tool of a class of its own (its name), with named options whose icon names are the titles.
class NamedTool : public GTool
{
public:
	// Option i gets the tag i * 10, so {"One", "Two", "Three"} carry the tags 0, 10 and 20. The
	// tests compare tags in some places and indexes in others.
	NamedTool(const char* name, std::vector<std::u16string> titles = {}, uint32 toolFlags = 0, const char* icon = "")
	: GTool(nullptr), name(name), icon(icon)
	{
		flags = toolFlags;
		for(size_t i = 0; i < titles.size(); ++i)
			addOption(titles[i].c_str(), int32(i) * 10, String(titles[i].c_str()).text8(), nullptr, "");
	}
	const char8* isA() const override { return name.c_str(); }
	// Compares with the instance's own name and does not ask the base class, so tool "A" answers
	// false even to "GTool". A null name also gives false.
	bool isA(const char8* other) const override { return other && name == other; }
	const char16* getDefaultTitle() const override { return u"Named"; }
	const char16* getTitle() const override { return u"Named title"; }
	const char8* getName() const override { return name.c_str(); }
	const char8* getIconName() const override { return icon.c_str(); }

	// getName and isA hand out pointers into this string, so they are valid just as long as the
	// tool lives and the name is left alone.
	std::string name;
	std::string icon;
};

// Plays the editor behind a GToolController. Tests fill `tools` directly and read `current` to see
// which tool the controller has set.
class Editor : public IToolProvider
{
public:
	bool collectTools(CmContainer& list, bool includeHidden) override
	{
		for(const IPtr<GTool>& tool : tools)
			if(includeHidden || !(tool->getFlags() & GTool::kHidden))
				list.add(tool);
		// The count covers the whole list, so entries the caller had already put in would also
		// make this true.
		return list.count() > 0;
	}
	void setTool(GTool* tool) override { current = tool; }
	GTool* getTool() override { return current; }
	bool hasToolChoice() override { return choice; }

	std::vector<IPtr<GTool>> tools;
	// Holds no reference; the object stays valid through the entry in `tools`.
	GTool* current = nullptr;
	bool choice = true;
};

// Hears `update` (tool, 1) as "update <tool name>".
class Listener : public CmObject
{
public:
	// Senders that are not tools are ignored, and the message number is recorded whatever its
	// value, so an unexpected one shows up in the comparison.
	void update(CmObject* sender, int32 message) override
	{
		if(auto* tool = castTo<GTool>(sender))
			heard.push_back("update " + std::string(tool->getName()) + " " + std::to_string(message));
	}
	std::vector<std::string> heard;
};

// Answers "ContextMenu" with a menu of its own when told to, asking the tool controller first.
class MenuView : public UView
{
public:
	explicit MenuView(const Rect& frame) : UView(frame, u"menu view") {}
	int32 notify(FMessage* message) override
	{
		if(message->nameEquals("ContextMenu"))
		{
			// The controller is asked while the right click is still being handled, which is the
			// state the recorded answer is meant to catch. Without a controller nothing is
			// recorded.
			if(tools)
				controllerAnswers.push_back(tools->notify(message));
			return ownMenu ? 1 : 0;
		}
		return UView::notify(message);
	}
	// Holds no reference, so the controller must be alive whenever a "ContextMenu" message can
	// arrive.
	GToolController* tools = nullptr;
	bool ownMenu = false;
	std::vector<int32> controllerAnswers;
};

// One millisecond counter feeds all three readings, so a test moves time by assigning `now` and
// the readings cannot disagree.
struct Clock : Time::IProcessClock
{
	uint32 now = 10000;
	// Widened before multiplying: 10000 ms becomes 10,000,000,000 ns, which would not fit in 32
	// bits.
	int64 nanoseconds() override { return int64(now) * 1000000; }
	int64 milliseconds() override { return now; }
	uint32 processMilliseconds() override { return now; }
};

// Sets up a skin on disk, a clock moved by hand and a tool provider, then drives real popups and
// palettes through the headless platform. Closing and message delivery are deferred, so tests call
// processAll or deliver before checking the outcome.
class ToolViewsTest : public ManipulatorTest
{
protected:
	void SetUp() override
	{
		ManipulatorTest::SetUp();
		Time::installDefaultProcessClock();
		// The record is borrowed: the registry points at the fixture's own clock, which is why
		// TearDown installs the default clock again before the fixture dies.
		application->registry().set(Core::makeBorrowedRecord<Time::IProcessClock>(&clock));
		if(!GTK::Renderer::getEnvironmentProvider())
			GTK::Renderer::installDefaultEnvironment();
		const std::string& folder = skinFolder.path();
		auto png = [&](const char* file, int32 width, int32 height) {
			PictureTesting::writeFile(folder + "/" + file, PictureTesting::makePng(width, height, 0xFF808080u));
		};
		// The height holds four states, so a palette cell from this bitmap is 24 by 96 / 4 = 24.
		// In the same way popup.png gives popup buttons of 20 by 20.
		png("switch.png", 24, 96);
		png("popup.png", 20, 80);
		png("left.png", 31, 80);
		png("middle.png", 32, 80);
		png("right.png", 33, 80);
		png("icon.png", 16, 16);
		png("huge.png", 1025, 4);
		// The stream is a temporary that ends with this statement, so the file is flushed and
		// closed before loadSkin reads it.
		std::ofstream(folder + "/skin.xml")
		    << "<skin><resources>"
		       "<bitmap name='bmToolbarSwitchM' file='switch.png'/><bitmap name='bmToolPopupSwitch' file='popup.png'/>"
		       "<bitmap name='left' file='left.png'/><bitmap name='middle' file='middle.png'/>"
		       "<bitmap name='right' file='right.png'/><bitmap name='One' file='icon.png'/>"
		       "<bitmap name='Two' file='icon.png'/>"
		       "<cursor name='toolIconA' file='icon.png'/><cursor name='toolIconB' file='icon.png'/>"
		       "<cursor name='toolIconHuge' file='huge.png'/>"
		       "<propertycollection name='GoneAway'><property name='left' value='left'/>"
		       "<property name='middle' value='middle'/><property name='right' value='right'/></propertycollection>"
		       "</resources><templates><template name='GPopupTools' size='0,0,60,30'>"
		       "<radiogroup name='tool' size='0,0,60,30'><radiobutton size='0,0,30,30'/>"
		       "<radiobutton size='30,0,60,30'/></radiogroup></template></templates></skin>";
		ASSERT_TRUE(wizard.loadSkin(folder + "/skin.xml"));
		// Makes the test skin the one that is looked up while the scope lasts; it points at
		// `wizard`, so it has to end first.
		scope = std::make_unique<UIWizard::AlternateWizard>(&wizard, 0);
		UDesktop::getInstance()->setMainWindow(host);
	}
	void TearDown() override
	{
		// closeOpenPopup answers true as long as it found a popup; processAll then lets that
		// closing finish before the next look.
		while(GToolPopup::closeOpenPopup())
			controller->processAll();
		// Clears the manager just when it is this fixture's, because `preferences` dies with the
		// fixture and would leave a dangling pointer behind.
		if(Preferences::getManager() == &preferences)
			Preferences::setManager(nullptr);
		// The controller goes while the editor it was built on and the skin scope still exist.
		tools.reset();
		UDesktop::getInstance()->setMainWindow(nullptr);
		scope.reset();
		ManipulatorTest::TearDown();
		Time::installDefaultProcessClock();
	}

	static UI::Platform::Headless::HeadlessMenuFactory& menus()
	{
		// Unchecked cast: it holds because the tests run on the headless platform.
		return *static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	}

	// Tools A, H (hidden), B and C without options, chosen through a tool controller.
	void makeTools()
	{
		// The hidden H keeps its place in the list, so the indexes are A 0, H 1, B 2 and C 3.
		// Expectations of 2 for B further down rest on this.
		for(const char* name : {"A", "H", "B", "C"})
			editor.tools.push_back(owned<GTool>(new NamedTool(name, {}, std::string(name) == "H" ? GTool::kHidden : 0)));
		tools = owned(new GToolController(&editor));
		// The editor's list has to be filled before these two calls, since the controller takes
		// its tools from there.
		tools->resetTools();
		tools->refreshToolValues();
	}
	// Moves the mouse to a point of the screen, over the host.
	void moveTo(const Point& screen, uint16 buttons = 0)
	{
		// screenToLocal converts in place, so it works on a copy. `buttons` is the set held during
		// the move; the popup tests pass 4 to have one held.
		Point where = screen;
		host->screenToLocal(where);
		controller->postMouse(platform, Record::kMove, where.x, where.y, buttons, 0);
		controller->processAll();
	}
	// No button is held any more in the posted event, which is what a tracking popup waits for.
	void releaseAt(const Point& screen)
	{
		Point where = screen;
		host->screenToLocal(where);
		controller->postMouse(platform, Record::kUp, where.x, where.y, 0, 0);
		controller->processAll();
	}
	// Posted messages ("Select Tool") are delivered by the messenger's own pass.
	static void deliver() { FMessenger::instance()->deliverMessages(); }
	// Gives null when no popup is open. The lookup is by class name, which is what makes the
	// static_cast valid.
	static GToolPopup* openPopup()
	{
		return static_cast<GToolPopup*>(UDesktop::getInstance()->findWindowByClassAndModel(GToolPopup::kClassName, nullptr));
	}
	// The middle of a popup's child on the screen.
	static Point centreOf(UView* view)
	{
		// Starts in the view's own coordinates: a 20 by 20 button gives (10, 10), which
		// localToScreen then converts in place.
		Point point(view->getWidth() / 2, view->getHeight() / 2);
		view->localToScreen(point);
		return point;
	}

	// Members die in reverse order, so the order here matters: `tools` goes before the `editor` it
	// points to, and `scope` before `wizard`.
	Clock clock;
	PictureTesting::TemporaryFolder skinFolder;
	UIWizard wizard;
	std::unique_ptr<UIWizard::AlternateWizard> scope;
	Editor editor;
	IPtr<GToolController> tools;
	Preferences::Manager preferences;
};

TEST_F(ToolViewsTest, IconsAreDrawnOncePerNameAtTwoScalesAndFailuresAreNotKept)
{
	auto tool = owned(new NamedTool("A", {}, 0, "toolIconA"));
	UBitmap* icon = tool->getIconBitmap();
	ASSERT_NE(icon, nullptr);
	// The same pointer comes back, so the second call was answered from the store and drew
	// nothing.
	EXPECT_EQ(tool->getIconBitmap(), icon);
	EXPECT_EQ(icon->getWidth(), 16);
	ASSERT_EQ(icon->getRepresentationCount(), 2);
	EXPECT_EQ(icon->getRepresentation(0).scale, 1.0);
	EXPECT_EQ(icon->getRepresentation(1).scale, 2.0);
	EXPECT_TRUE(icon->isMonochrome());

	// The option's icon name wins over the tool's; a name the skin has no cursor for, and a cursor
	// too large, give nothing and leave nothing in the store.
	for(const char* name : {"toolIconHuge", "toolIconMissing"})
	{
		auto other = owned(new NamedTool("B", {}, 0, name));
		EXPECT_EQ(other->getIconBitmap(), nullptr) << name;
		// A kept failure would make the name look known, and later calls would find an entry
		// without a picture.
		EXPECT_FALSE(GToolBitmapStore::instance().contains(name)) << name;
	}
	auto optioned = owned(new NamedTool("C", {u"One"}, 0, "toolIconA"));
	optioned->addOption(u"Other", 5, "toolIconB", nullptr, "");
	optioned->setCurrentOption(5);
	EXPECT_NE(optioned->getIconBitmap(), icon);
	// The options have the tags 0 and 5, so -1 matches neither and the tool's own icon name counts
	// again. The result is the pointer the first tool got: the store is shared between tools by
	// name.
	optioned->setCurrentOption(-1);
	EXPECT_EQ(optioned->getIconBitmap(), icon);
}

TEST_F(ToolViewsTest, TheOptionMenuChoosesAnOptionOrOpensThePalette)
{
	auto tool = owned(new NamedTool("A", {u"One", u"Two", u"Three"}, GTool::kPaletteMenu));
	auto listener = owned(new Listener);
	// The button takes over a reference to the tool. The addRef that follows supplies it, so that
	// the button and the test's own pointer do not both release the same one.
	auto* button = new GToolButton(Rect(10, 10, 40, 40), nullptr, tool.get(), 0, listener);
	tool->addRef();
	host->addView(button);
	// Refused for a tool without options, and on the next line for a missing control.
	EXPECT_FALSE(owned(new NamedTool("B"))->showOptionMenu(button));
	EXPECT_FALSE(tool->showOptionMenu(nullptr));

	std::vector<std::u16string> titles;
	bool checked = false;
	// An answer serves one popup. The later showOptionMenu call without a new answer therefore
	// counts as a cancel.
	menus().answerPopup([&](HeadlessMenu& native) {
		for(const HeadlessMenu::Item& item : native.getItems())
			titles.push_back(item.isSeparator() ? u"-" : item.title);
		checked = native.findItem(u"One")->isChecked();
		native.choose(native.findItem(u"Three")->tag);
	});
	EXPECT_TRUE(tool->showOptionMenu(button));
	EXPECT_EQ(titles, (std::vector<std::u16string>{u"One", u"Two", u"Three", u"-", u"Open as Palette"}));
	EXPECT_TRUE(checked);
	// "Three" is the option at index 2, hence the tag 2 * 10 = 20.
	EXPECT_EQ(tool->getCurrentOptionTag(), 20);
	EXPECT_EQ(listener->heard, (std::vector<std::string>{"update A 1"}));

	// A cancel and the current option change nothing.
	EXPECT_TRUE(tool->showOptionMenu(button));
	// "Three" is already current here, so choosing it again must not send a second update.
	menus().answerPopup([](HeadlessMenu& native) { native.choose(native.findItem(u"Three")->tag); });
	EXPECT_TRUE(tool->showOptionMenu(button));
	EXPECT_EQ(listener->heard.size(), 1u);

	// A control taken out of its window while the menu runs tells nobody.
	IPtr<GToolButton> keepButton(button);
	// The extra reference in keepButton keeps the button alive when the handler removes it from
	// the host in the middle of showOptionMenu.
	menus().answerPopup([&](HeadlessMenu& native) {
		host->removeView(button);
		native.choose(native.findItem(u"Two")->tag);
	});
	EXPECT_TRUE(tool->showOptionMenu(button));
	// The choice itself still takes effect: the tag moves from 20 to 10, while the listener's
	// count stays at one.
	EXPECT_EQ(tool->getCurrentOptionTag(), 10);
	EXPECT_EQ(listener->heard.size(), 1u);
	// The removal handed the tree's reference back; the window takes it again.
	host->addView(button);

	menus().answerPopup([](HeadlessMenu& native) { native.choose(native.findItem(u"Open as Palette")->tag); });
	EXPECT_TRUE(tool->showOptionMenu(button));
	GToolPanel* palette = tool->getPalette();
	ASSERT_NE(palette, nullptr);
	EXPECT_TRUE(palette->isOpen());
	// Both the owner window and the palette's controller come from the button the menu was opened
	// on.
	EXPECT_EQ(palette->getOwnerWindow(), host.get());
	EXPECT_EQ(palette->getPaletteController(), listener.get());
	palette->closeAndRelease();
	// The tool forgets its palette when the closing has been processed, so the null check has to
	// come after this.
	controller->processAll();
	EXPECT_EQ(tool->getPalette(), nullptr);
}

TEST_F(ToolViewsTest, PaletteLayoutAndActivation)
{
	struct Case
	{
		int32 options;
		int32 rows;
		int32 columns;
	};
	// Up to six options stay in one row. Seven take two rows of 4 columns (7 / 2 rounded up),
	// thirteen take three rows of 5 (13 / 3 rounded up).
	for(const Case& c : {Case{1, 1, 1}, Case{6, 1, 6}, Case{7, 2, 4}, Case{13, 3, 5}})
	{
		std::vector<std::u16string> titles;
		for(int32 i = 0; i < c.options; ++i)
			titles.push_back(u"One");
		auto tool = owned(new NamedTool("A", titles));
		// Makes the last option current, so the expected states end in the single '1'.
		tool->setCurrentOptionByIndex(c.options - 1);
		auto palette = owned(new GToolPanel(tool, nullptr));
		URadioGroup* group = palette->getGroup();
		// The extra child, at index c.options, is the switch that stands for "no option"; it is
		// parked at kNoneSwitchPosition, apart from the visible cells.
		ASSERT_EQ(group->getChildCount(), c.options + 1) << c.options;
		// Cells of the switch bitmap's width and a quarter of its height.
		const Rect last = group->getChild(c.options - 1)->getFrameRect();
		// For 7 options in 4 columns the last index is 6: column 6 % 4 = 2 and row 6 / 4 = 1, so
		// the cell is 48,24,72,48.
		EXPECT_EQ(text(last), text(Rect(24 * ((c.options - 1) % c.columns), 24 * ((c.options - 1) / c.columns),
		                                24 * ((c.options - 1) % c.columns + 1), 24 * ((c.options - 1) / c.columns + 1))))
		    << c.options;
		EXPECT_EQ(group->getWidth(), 24 * c.columns) << c.options;
		EXPECT_EQ(group->getHeight(), 24 * c.rows) << c.options;
		EXPECT_EQ(group->getChild(c.options)->getFrameRect().left, GToolPanel::kNoneSwitchPosition);

		// Reads one digit for each option switch and leaves out the extra one, so an inactive
		// palette shows just zeros.
		auto on = [&] {
			std::string states;
			for(int32 i = 0; i < c.options; ++i)
				states += castTo<UControl>(group->getChild(i))->getValue()->getValue() ? '1' : '0';
			return states;
		};
		const std::string current = std::string(size_t(c.options - 1), '0') + "1";
		EXPECT_EQ(on(), current) << c.options;
		// The group hears its value's changes once the deferred updates run.
		palette->setActive(false);
		controller->processAll();
		EXPECT_EQ(on(), std::string(size_t(c.options), '0')) << c.options;
		// The current option was kept by the tool while the palette was inactive, and activating
		// brings the same switch back.
		palette->setActive(true);
		controller->processAll();
		EXPECT_EQ(on(), current) << c.options;
	}
}

TEST_F(ToolViewsTest, APaletteChoiceSelectsTheOptionOnceAndTellsALiveControllerOnly)
{
	auto tool = owned(new NamedTool("A", {u"One", u"Two", u"Three"}));
	auto listener = owned(new Listener);
	tool->openPalette(listener);
	GToolPanel* palette = tool->getPalette();
	ASSERT_NE(palette, nullptr);
	tool->openPalette(listener);
	// A second openPalette for the same tool keeps the palette that is already open.
	EXPECT_EQ(tool->getPalette(), palette);

	// The switch's edit reaches the tool, whose own edit of the palette comes back to it.
	int32 changes = 0;
	struct Counter : CmObject
	{
		int32* count;
		explicit Counter(int32* count) : count(count) {}
		// Counts updates with message 1 and ignores others, since the comparison adds 0 or 1.
		void update(CmObject*, int32 message) override { *count += message == 1; }
	};
	auto counter = owned(new Counter(&changes));
	tool->addDependent(counter);
	// Edits the switch as a user would. The option at index 1 has the tag 10, while the group
	// value checked below holds the index.
	castTo<UControl>(palette->getGroup()->getChild(1))->getValue()->performEdit(1);
	EXPECT_EQ(tool->getCurrentOptionTag(), 10);
	// A count of 2 would mean that the palette's change, set by the tool in reply, had been taken
	// for a new choice.
	EXPECT_EQ(changes, 1);
	EXPECT_EQ(listener->heard, (std::vector<std::string>{"update A 1"}));
	EXPECT_EQ(palette->getGroupValue()->getValue(), 1);

	// setCurrentOption moves the palette's choice.
	tool->setCurrentOption(20);
	EXPECT_EQ(palette->getGroupValue()->getValue(), 2);
	EXPECT_EQ(changes, 2);
	// The counter must leave the tool's dependents before later changes, because it points at a
	// local variable.
	tool->removeDependent(counter);

	// A controller with a weak guard that went away is not called.
	auto editor2 = std::make_unique<Editor>();
	// A raw pointer with the one reference from `new`; the release below therefore destroys the
	// controller, which also shows that the palette holds no reference to it.
	auto* guarded = new GToolController(editor2.get());
	auto second = owned(new NamedTool("B", {u"One", u"Two"}));
	second->openPalette(guarded);
	GToolPanel* secondPalette = second->getPalette();
	ASSERT_NE(secondPalette, nullptr);
	guarded->release();
	EXPECT_EQ(secondPalette->getPaletteController(), nullptr);
	castTo<UControl>(secondPalette->getGroup()->getChild(1))->getValue()->performEdit(1);
	// The choice still reaches the tool although nobody is left to be told.
	EXPECT_EQ(second->getCurrentOptionTag(), 10);
	secondPalette->closeAndRelease();
	palette->closeAndRelease();
	controller->processAll();
}

TEST_F(ToolViewsTest, AToolLetGoWhileItsPaletteIsOpenLivesUntilThePaletteCloses)
{
	// Deliberately not put into an IPtr: the test gives up its only reference below, and from then
	// on the palette's reference keeps the tool alive.
	auto* tool = new NamedTool("A", {u"One", u"Two"});
	tool->openPalette(nullptr);
	GToolPanel* palette = tool->getPalette();
	ASSERT_NE(palette, nullptr);
	tool->release();
	EXPECT_EQ(palette->getTool(), tool);
	palette->setActive(true);
	// The tool may be gone once the closing is processed, so `tool` must not be used after this.
	palette->closeAndRelease();
	controller->processAll();
}

TEST_F(ToolViewsTest, ToolButtons)
{
	auto tool = owned(new NamedTool("A", {u"One", u"Two"}));
	UBitmap* frame = GTool::getSkinBitmap("bmToolbarSwitchM");
	Rect rect;
	// The size is the bitmap's width by a quarter of its height: 24 by 96 / 4 = 24. Without a
	// bitmap it falls back to 30 by 30.
	GToolButton::getButtonRect(frame, rect);
	EXPECT_EQ(text(rect), "0,0,24,24");
	GToolButton::getButtonRect(nullptr, rect);
	EXPECT_EQ(text(rect), "0,0,30,30");

	// One more reference for each button that takes one over; the second addRef serves the compact
	// button.
	tool->addRef();
	auto* button = new GToolButton(Rect(10, 10, 34, 34), frame, tool, 0, nullptr);
	tool->addRef();
	auto* compact = new GToolButton(Rect(50, 10, 74, 34), frame, tool, GToolButton::kCompact, nullptr);
	host->addView(button);
	host->addView(compact);
	EXPECT_EQ(utf8(button->getName()), "Named");
	String tip;
	EXPECT_TRUE(button->getTooltip(tip));
	EXPECT_EQ(utf8(tip), "Named title");
	// The button was created 24 high and grows by 5 at the bottom for the option strip, while its
	// client area stays 24. A compact one has no strip.
	EXPECT_EQ(button->getFrameRect().getHeight(), 29);
	EXPECT_EQ(button->getClientRect().getHeight(), 24);
	EXPECT_EQ(compact->getFrameRect().getHeight(), 24);
	// The icon follows the current option, whose title doubles as its bitmap name, and not the
	// tool's own empty icon name.
	EXPECT_EQ(button->getIcon(), GTool::getSkinBitmap("One"));
	tool->setCurrentOption(10);
	EXPECT_EQ(button->getIcon(), GTool::getSkinBitmap("Two"));

	// A press in the strip under the client area opens the option menu.
	int32 shown = 0;
	menus().answerPopup([&](HeadlessMenu&) { ++shown; });
	// y = 26 lies between the client height of 24 and the frame height of 29, so the press hits
	// the strip.
	Point strip(12, 26);
	button->localToWindow(strip);
	controller->postMouse(platform, Record::kDown, strip.x, strip.y, 1, 0);
	controller->postMouse(platform, Record::kUp, strip.x, strip.y, 0, 0);
	controller->processAll();
	EXPECT_EQ(shown, 1);

	// The button's value switches the palette's activity.
	tool->openPalette(nullptr);
	button->getValue()->setValue(1);
	// Active shows the current option, index 1. Inactive gives 2, the index just past the two
	// options, which is the extra "no option" switch.
	EXPECT_EQ(tool->getPalette()->getGroupValue()->getValue(), 1);
	button->getValue()->setValue(0);
	EXPECT_EQ(tool->getPalette()->getGroupValue()->getValue(), 2);
	tool->getPalette()->closeAndRelease();
	controller->processAll();
}

TEST_F(ToolViewsTest, APopupFollowsTheHeldButtonAndKeepsHiddenToolsIndexes)
{
	makeTools();
	// The mouse position and the held button have to be known before the popup opens, because it
	// places itself by them.
	moveTo(Point(150, 150), 4);
	// Also the popup's opening time; the two releases below are measured from here.
	clock.now = 20000;
	ASSERT_TRUE(GToolPopup::open(tools, true, nullptr, nullptr));
	GToolPopup* popup = openPopup();
	ASSERT_NE(popup, nullptr);
	ASSERT_EQ(popup->getChildCount(), 3);
	EXPECT_EQ(popup->getHotValue(), nullptr);
	auto* b = castTo<GToolButton>(popup->getChild(1));
	ASSERT_NE(b, nullptr);
	EXPECT_EQ(b->getTool()->getName(), std::string("B"));
	// The tag is the index in the provider's full list, not the child position: B is child 1 but
	// tool 2, as H sits between.
	EXPECT_EQ(b->getValue()->getTag(), 2);
	EXPECT_EQ(text(b->getFrameRect()), "20,0,40,20");
	// The first button lies under the mouse.
	EXPECT_EQ(text(Rect(popup->getPosition().x, popup->getPosition().y, 0, 0)), "140,140,0,0");

	moveTo(centreOf(b), 4);
	EXPECT_EQ(popup->getHotValue(), b->getValue());
	EXPECT_EQ(b->getValue()->getValue(), b->getValue()->getMax());
	// 49 ms after opening a release is still ignored and the popup stays; at 50 ms it commits the
	// highlighted button. This keeps the click that opened the popup from choosing at once.
	clock.now = 20049;
	releaseAt(centreOf(b));
	ASSERT_EQ(openPopup(), popup);
	clock.now = 20050;
	releaseAt(centreOf(b));
	EXPECT_EQ(openPopup(), nullptr);
	// The choice travels as a posted message, so the tool value does not change until this pass.
	deliver();
	EXPECT_EQ(tools->getToolValue()->getValue(), 2);
	EXPECT_EQ(editor.current, editor.tools[2].get());
	// Closing must give back the mouse redirection, or the host would go on sending its mouse
	// events elsewhere.
	EXPECT_EQ(host->getMouseRedirectWindow(), nullptr);
}

TEST_F(ToolViewsTest, APopupOpenedAtTheScreensCornerStaysOnTheScreen)
{
	makeTools();
	const Rect screen = UDesktop::getInstance()->getBounds();
	host->setPosition(Point(screen.right - 300, screen.bottom - 200));
	controller->processAll();
	// Centred on the mouse, the three buttons would reach from right - 12 to right + 48 and from
	// bottom - 12 to bottom + 8, so both directions have to be pushed back.
	moveTo(Point(screen.right - 2, screen.bottom - 2), 4);
	GToolPopup::open(tools, true, nullptr, nullptr);
	GToolPopup* popup = openPopup();
	ASSERT_NE(popup, nullptr);
	const Point at = popup->getPosition();
	EXPECT_EQ(at.x + popup->getFrameRect().getWidth(), screen.right);
	EXPECT_EQ(at.y + popup->getFrameRect().getHeight(), screen.bottom);
}

TEST_F(ToolViewsTest, LeavingThePopupCommitsItsFirstButton)
{
	makeTools();
	// Starts from C, so that the final value 0 can come from nothing but the popup's commit.
	tools->selectTool(3);
	moveTo(Point(150, 150), 4);
	GToolPopup::open(tools, true, nullptr, nullptr);
	GToolPopup* popup = openPopup();
	ASSERT_NE(popup, nullptr);
	moveTo(centreOf(popup->getChild(2)), 4);
	EXPECT_NE(popup->getHotValue(), nullptr);
	// The exit is sent by hand. It clears the highlight set by the move over the third button, and
	// closing then falls back to the first.
	UI::MouseEvent exit;
	popup->mouseExited(exit);
	EXPECT_EQ(popup->getHotValue(), nullptr);
	EXPECT_TRUE(GToolPopup::closeOpenPopup());
	deliver();
	EXPECT_EQ(tools->getToolValue()->getValue(), 0);
}

TEST_F(ToolViewsTest, APopupClosingInsideItsMouseUpAndAControllerGoneBeforeDelivery)
{
	makeTools();
	moveTo(Point(150, 150), 4);
	GToolPopup::open(tools, true, nullptr, nullptr);
	GToolPopup* popup = openPopup();
	ASSERT_NE(popup, nullptr);
	// Taken before the release, because the popup and its children are gone afterwards.
	const Point over = centreOf(popup->getChild(1));
	moveTo(over, 4);
	// Far beyond the 50 ms limit, so the release closes the popup while its own mouse-up handler
	// is still running.
	clock.now += 500;
	releaseAt(over);
	EXPECT_EQ(openPopup(), nullptr);
	// "Select Tool" is queued; the controller goes first.
	tools.reset();
	deliver();
	// The current tool is still A: the queued choice of B was dropped with the controller instead
	// of reaching a dead object.
	EXPECT_EQ(editor.current, editor.tools[0].get());
}

TEST_F(ToolViewsTest, TheToolGroupFramesItsVisibleButtons)
{
	makeTools();
	FViewNode node;
	node.setName("toolGroup");
	node.setRect(Rect(0, 0, 200, 40));
	auto group = owned(tools->createView(&node, wizard.getDescription()));
	ASSERT_NE(group, nullptr);
	// Hidden tools get a child too, with an empty frame, so that child positions match tool
	// indexes. Just the visible ones count for the frames: A left, B middle, C right.
	ASSERT_EQ(group->getChildCount(), 4);
	const char* expected[] = {"left", nullptr, "middle", "right"};
	for(int32 i = 0; i < 4; ++i)
	{
		auto* button = castTo<GToolButton>(group->getChild(i));
		ASSERT_NE(button, nullptr);
		if(expected[i])
			EXPECT_EQ(button->getBitmap(), wizard.getDescription()->getBitmap(expected[i])) << i;
		else
			EXPECT_EQ(button->getWidth() + button->getHeight(), 0);
	}
	// The group works directly on the controller's tool value, so a click on a button and
	// selectTool change the same thing.
	EXPECT_EQ(castTo<UControl>(group.get())->getValue(), tools->getToolValue());

	// A single visible tool is framed "right"; another node name or no frames give nothing.
	editor.tools.resize(2);
	auto single = owned(tools->createView(&node, wizard.getDescription()));
	ASSERT_NE(single, nullptr);
	EXPECT_EQ(castTo<GToolButton>(single->getChild(0))->getBitmap(), wizard.getDescription()->getBitmap("right"));
	node.setName("toolGroups");
	EXPECT_EQ(tools->createView(&node, wizard.getDescription()), nullptr);
}

TEST_F(ToolViewsTest, RightClicksShowTheToolboxAsThePreferenceAndModifiersSay)
{
	makeTools();
	Preferences::setManager(&preferences);
	// The preference is registered with the current manager, so this must follow setManager.
	GToolController::registerToolboxPreference();
	auto* view = new MenuView(Rect(10, 10, 60, 60));
	host->addView(view);
	view->tools = tools;
	struct Case
	{
		bool preference;
		uint32 modifiers;
		bool choice;
		bool ownMenu;
		bool toolbox;
	};
	// With modifiers 0 the preference decides. Modifiers 4 suppress the toolbox although the
	// preference is on, and 8 bring it up although it is off. No tool choice, or a view with its
	// own menu, also keeps it away.
	const Case cases[] = {
	    {true, 0, true, false, true},   {true, 4, true, false, false},  {false, 0, true, false, false},
	    {false, 8, true, false, true},  {true, 0, false, false, false}, {true, 0, true, true, false},
	};
	for(const Case& c : cases)
	{
		// The difference between the element's address and the array's start is its index; it
		// works because `c` is a reference.
		const std::string label = std::to_string(&c - cases);
		GToolController::setShowToolboxOnRightClick(c.preference);
		EXPECT_EQ(GToolController::showsToolboxOnRightClick(), c.preference);
		editor.choice = c.choice;
		view->ownMenu = c.ownMenu;
		view->controllerAnswers.clear();
		// Puts the mouse over the view the click names, before the modifiers are set.
		moveTo(centreOf(view), 4);
		UController::instance().setModifiers(c.modifiers);
		auto click = owned(new FMessage(GToolController::kRightMouseClick));
		click->setObject("MouseView", view, 0);
		// The answer is 1 when the toolbox or the view's menu came up, and 0 when the click is
		// left for others to handle.
		EXPECT_EQ(tools->notify(click), c.toolbox || c.ownMenu ? 1 : 0) << label;
		EXPECT_FALSE(GToolController::isHandlingRightClick()) << label;
		// Answers whether a popup was open and closes it, so the next case starts without one.
		EXPECT_EQ(GToolPopup::closeOpenPopup(), c.toolbox) << label;
		// The controller adds nothing to the context menu the right click opens.
		if(c.toolbox || c.ownMenu)
			EXPECT_EQ(view->controllerAnswers, std::vector<int32>{-1}) << label;
		UController::instance().setModifiers(0);
		controller->processAll();
	}
}

TEST_F(ToolViewsTest, ATrackingPopupEndsWithItsSourceViewOrItsMouseWindow)
{
	makeTools();
	auto* view = new MenuView(Rect(10, 10, 60, 60));
	host->addView(view);
	moveTo(centreOf(view), 4);
	auto click = owned(new FMessage(GToolController::kRightMouseClick));
	click->setObject("MouseView", view, 0);
	// This popup is opened by a right click and so is tied to the clicked view; the second one
	// below has no source view and depends on the host window.
	ASSERT_EQ(tools->notify(click), 1);
	ASSERT_NE(openPopup(), nullptr);
	ASSERT_TRUE(host->removeView(view));
	controller->processAll();
	EXPECT_EQ(openPopup(), nullptr);
	// removeView handed the tree's reference back to the test, which has to release it.
	view->release();

	moveTo(Point(150, 150), 4);
	GToolPopup::open(tools, true, nullptr, nullptr);
	ASSERT_NE(openPopup(), nullptr);
	host->closeAndRelease();
	controller->processAll();
	EXPECT_EQ(openPopup(), nullptr);
}

TEST_F(ToolViewsTest, PopupToolsTwiceClosesWhatTheFirstOpened)
{
	makeTools();
	// Builds the message the way a menu or key command would: "CanInterpret" asks whether the
	// command is available, "Interpret" runs it.
	auto command = [&](const char* message) {
		auto action = owned(new GAction("Tool", GToolController::kPopupTools));
		auto note = owned(new FMessage(message));
		note->setObject(GAction::kActionAttribute, action, 0);
		return tools->notify(note);
	};
	EXPECT_EQ(command("CanInterpret"), 1);
	EXPECT_EQ(openPopup(), nullptr);
	EXPECT_EQ(command("Interpret"), 1);
	GToolPopup* popup = openPopup();
	ASSERT_NE(popup, nullptr);
	// Opened by a command, with no mouse button held, so it must not wait for a release.
	EXPECT_FALSE(popup->isTracking());
	// The second command is also answered with 1, although it closes the popup instead of opening
	// one.
	EXPECT_EQ(command("Interpret"), 1);
	controller->processAll();
	EXPECT_EQ(openPopup(), nullptr);
}

TEST_F(ToolViewsTest, AKeyCommandCyclingOptionsShowsTheTitleUnlessWarningsAreOff)
{
	// makeTools gives tools without options, and there would be nothing to cycle through.
	editor.tools.push_back(owned<GTool>(new NamedTool("A", {u"One", u"Two"})));
	tools = owned(new GToolController(&editor));
	tools->resetTools();
	tools->refreshToolValues();
	auto cycle = [&](int64 key) {
		auto action = owned(new GAction("Tool", "Tool 1"));
		// A key of 0 means the command did not come from the keyboard, and then no title is shown.
		action->setKeyCommand(key);
		auto note = owned(new FMessage("Interpret"));
		note->setObject(GAction::kActionAttribute, action, 0);
		// Recorded messages pile up, so they are cleared to return just what this one command
		// showed.
		UI::Informer::clearRecordedMessages();
		EXPECT_EQ(tools->notify(note), 1);
		return UI::Informer::getRecordedMessages();
	};
	auto shown = cycle(77);
	ASSERT_EQ(shown.size(), 1u);
	EXPECT_EQ(utf8(shown[0].message.text), "Named / Two");
	EXPECT_EQ(shown[0].message.duration, 1500);
	EXPECT_EQ(shown[0].message.placement & 0xFF, UI::Informer::Message::kCentred);
	EXPECT_TRUE(cycle(0).empty());

	Preferences::setManager(&preferences);
	// The value false turns the title off for mode switches, even with a key.
	preferences.addPreference(Preferences::Definition(Preferences::Value(false)), Preferences::warnToolModeSwitchPath());
	EXPECT_TRUE(cycle(77).empty());
	// The option moves on whether or not a title is shown: One to Two, back to One with key 0,
	// then to Two again, index 1.
	EXPECT_EQ(editor.tools[0]->getCurrentOptionIndex(), 1);
}

TEST_F(ToolViewsTest, ValueProxiesAreFoundByTheirName)
{
	makeTools();
	auto target = owned(new Binding::Value);
	// A missing target and an empty name are both refused.
	EXPECT_EQ(tools->addValueProxy(nullptr, "zoom"), nullptr);
	EXPECT_EQ(tools->addValueProxy(target, ""), nullptr);
	Binding::Value* proxy = tools->addValueProxy(target, "zoom");
	ASSERT_NE(proxy, nullptr);
	EXPECT_EQ(tools->getObject("zoom"), proxy->asUnknown());
	target->setValue(1);
	EXPECT_EQ(proxy->getValue(), 1);
	// Tool names still give the tools' own values.
	EXPECT_NE(tools->getObject("B"), nullptr);
	EXPECT_NE(tools->getObject("B"), proxy->asUnknown());
}

TEST_F(ToolViewsTest, TheStoredColumnCountIsCutToTheVisibleToolsAndStoredAgain)
{
	auto pool = owned(new FDefaultPool);
	// The pool is set without passing ownership along, so it is taken out again at the end, before
	// `pool` releases it.
	UWindow::setDefaultPool(pool);
	// 9 is more than the two visible tools and is cut to 2; -1 stands for nothing stored, where
	// the visible count of 2 is the result as well.
	for(const int32 stored : {9, -1})
	{
		auto edit = owned(new GEditController);
		auto* unit = new GEditUnitController;
		for(const char* name : {"A", "H", "B"})
			unit->addTool(new NamedTool(name, {}, std::string(name) == "H" ? GTool::kHidden : 0));
		edit->addUnit(unit);
		// Read again after `edit` is gone, so the settings must outlive the controller that gave
		// them.
		FDefaults* defaults = edit->getDefaults();
		ASSERT_NE(defaults, nullptr);
		// The first pass leaves a 1 behind, which the second would otherwise find as a stored
		// value.
		defaults->removeValue(PopupToolColumnsController::kSettingsKey);
		if(stored >= 0)
			defaults->setInt(PopupToolColumnsController::kSettingsKey, stored);
		PopupToolColumnsController* columns = PopupToolColumnsController::create(edit);
		ASSERT_NE(columns, nullptr);
		// The qualified call goes straight to FController's lookup, past overrides in derived
		// classes. The casts on the other side go through FObject to name the interface pointer
		// that lookup returns.
		EXPECT_EQ(edit->FController::getObject(PopupToolColumnsController::kObjectName),
		          static_cast<IDependent*>(static_cast<FObject*>(columns)));
		EXPECT_EQ(columns->getValue(PopupToolColumnsController::kValueName), columns->getColumns());
		EXPECT_EQ(columns->getColumns()->getValue(), 2) << stored;
		// 1 differs both from the stored 9 and from the cut value 2, so finding it afterwards
		// proves a fresh write. `columns` is dangling after the reset.
		columns->getColumns()->setValue(1);
		// The edit controller owns it: its end stores the number.
		edit.reset();
		EXPECT_EQ(defaults->getIntValue(PopupToolColumnsController::kSettingsKey), 1);
	}
	UWindow::setDefaultPool(nullptr);
}

} // namespace ToolViewsTesting
} // namespace Quillmark
