// The tool switch over a real tool controller with a one-option and a three-option tool:
// selecting by a press, the option menu (answered by script) on the selected tool, the popup
// window it closes, the symbol that follows the option, the wheel over "auxValue0", the tooltip
// with the tool's key, and the tool or the control going first.

#include "CommandTestSupport.h"
#include "ControlWindowTestSupport.h"
#include "GadgetLayout.h"

#include "base/CmContainer.h"
#include "base/values/IntValue.h"
#include "gui/appui/controls/ToolSwitchBehavior.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/symbols/SymbolData.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/commands/GCommandManager.h"
#include "gui/edit/GTool.h"
#include "gui/edit/GToolController.h"
#include "gui/edit/IToolProvider.h"
#include "gui/menus/UKeyCode.h"
#include "gui/window/UPopupWindow.h"
#include "platform/headless/HeadlessMenus.h"
#include "ui/platform/IFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Quillmark::AppUI::Controls {
namespace ToolSwitchTesting {

using namespace Behaviors;
using Log = std::vector<std::string>;
using UI::Platform::Headless::HeadlessMenu;
using UI::Platform::Headless::HeadlessMenuFactory;

// The casts are unchecked and hold only while the headless platform supplies the menu factory.
HeadlessMenuFactory& menus() { return *static_cast<HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory()); }

class NamedTool : public GTool
{
public:
	// Option tags are the index times ten: for "Select", Arrow is 0, Range 10 and Split 20. A
	// mix-up of tag and index therefore shows in the checks.
	NamedTool(const char* name, std::vector<std::u16string> titles) : GTool(nullptr), name(name)
	{
		// Each option's icon is its title behind "tool", as "toolArrow" for "Arrow".
		for(size_t i = 0; i < titles.size(); ++i)
			addOption(titles[i].c_str(), int32(i) * 10, ("tool" + std::string(String(titles[i].c_str()).text8())).c_str(),
			          nullptr, "");
	}
	const char16* getDefaultTitle() const override { return u"Default"; }
	const char16* getTitle() const override { return title.c_str(); }
	const char8* getName() const override { return name.c_str(); }
	const char8* getIconName() const override { return ""; }

	std::string name;
	// Differs from the name, the default title and the option titles, so "Draw" in a tooltip can
	// come only from getTitle().
	std::u16string title = u"Draw";
};

class Editor : public IToolProvider
{
public:
	bool collectTools(CmContainer& list, bool) override
	{
		// The order of this list is the order of the tools, on which selectTool(1) relies to mean
		// "Select".
		for(const IPtr<GTool>& tool : tools)
			list.add(tool);
		return list.count() > 0;
	}
	void setTool(GTool* tool) override { current = tool; }
	GTool* getTool() override { return current; }

	std::vector<IPtr<GTool>> tools;
	// Not owned; the tools are kept alive by the list above and by the fixture. It starts as null,
	// so a test can see whether a press selected anything.
	GTool* current = nullptr;
};

// Records the names the symbol is made of.
class RecordingSymbol : public Symbols::SymbolDataBase
{
public:
	RecordingSymbol() : SymbolDataBase({}) {}
	void addEntry(std::string_view) override {}
	void replaceEntries(IProduct*, std::string_view name, double scale) override
	{
		// Appended and never overwritten, so the log also tells how often the symbol was rebuilt.
		// The name is copied, because the view need not outlive the call.
		shown.emplace_back(name);
		EXPECT_EQ(scale, 1.0);
	}
	void select(IProduct*) override {}
	void deselect(IProduct*) override {}
	bool isSelected() const override { return false; }
	void draw(GTK::ViewDrawPort&) const override {}
	int32 getEntryCount() const override { return 1; }

	Log shown;
};

// Lies inside the control's rectangle, which spans 10 to 110 across and 10 to 50 down.
constexpr double kInX = 40, kInY = 30;

class ToolSwitchTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		pencil = owned(new NamedTool("Pencil", {u"Pen"}));
		select = owned(new NamedTool("Select", {u"Arrow", u"Range", u"Split"}));
		// Filled before the controller is created, so that both tools are there whenever it
		// collects them.
		editor.tools = {pencil, select};
		tools = owned(new GToolController(&editor));
		tools->resetTools();
		tools->refreshToolValues();
		setCommandManager(&GCommandManager::instance());
		// The manager is one instance shared by the tests, so it is reset before and after each of
		// them. Otherwise a "Select" command left by one test would add its key to another's
		// tooltip.
		CommandTesting::resetCommandManager();
	}
	void TearDown() override
	{
		// The window goes first, while the fixture still holds the behavior its control uses.
		closeWindow();
		behavior.reset();
		CommandTesting::resetCommandManager();
		// The scripted answers capture locals of the test by reference and must not be called once
		// it has ended.
		menus().clearPopupAnswers();
		ControlWindowTest::TearDown();
	}
	Binding::Value* toolValue(const char* name)
	{
		// The cast is unchecked, so the name has to be that of a collected tool.
		return static_cast<Binding::Value*>(CmObject::fromUnknown(tools->getObject(name)));
	}
	UniControl* makeControl(GTool* tool, Binding::Value* value)
	{
		// Each control gets a new symbol, so its log starts empty and holds only what this control
		// caused.
		symbol = Core::ReferencePtr<RecordingSymbol>::adopt(new RecordingSymbol);
		auto* control = new UniControl(value);
		control->setRect(Rect(10, 10, 110, 50), true);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<ControlTesting::GadgetLayout>::adopt(new ControlTesting::GadgetLayout));
		control->addRenderer(Core::ReferencePtr<ControlTesting::PartRenderer>::adopt(
		    new ControlTesting::PartRenderer(Renderers::kGadgetPart)));
		control->setPartRect(Renderers::kGadgetPart, Rect(10, 10, 90, 30));
		behavior = Core::ReferencePtr<ToolSwitchBehavior>::adopt(new ToolSwitchBehavior(tool, symbol));
		control->setBehavior(behavior);
		// Done last, when the layout, renderer, part and behavior are all in place.
		control->setStateDirect(kStateBuilding, false);
		return control;
	}
	UniControl* open(GTool* tool, Binding::Value* value) { return openInWindow(makeControl(tool, value), 200, 100); }
	void click()
	{
		press(kInX, kInY);
		mouse(Record::kUp, kInX, kInY, 0);
	}
	// Chooses the option of the title and records the titles offered.
	void answerMenuWith(const char16* title)
	{
		// Only the pointer to the title is captured, so the text must live until the menu opens;
		// the tests pass literals.
		menus().answerPopup([this, title](HeadlessMenu& native) {
			offered.clear();
			for(const HeadlessMenu::Item& item : native.getItems())
				offered.push_back(item.isSeparator() ? "-" : String(item.title.c_str()).text8());
			// The item found is used without a check, so the title has to be one the menu offers.
			native.choose(native.findItem(title)->tag);
		});
	}
	void wheel(double deltaY, bool& consumed)
	{
		UI::MouseEvent event;
		event.deltaY = deltaY;
		// Handed straight to the behavior, so no window or mouse position takes part.
		behavior->mouseWheelMoved(event);
		consumed = event.consumed != 0;
	}

	CommandTesting::KeepInstalledCommandManager keepManager;
	// Declared before the controller that holds its address, and so destroyed after it.
	Editor editor;
	IPtr<GTool> pencil;
	IPtr<GTool> select;
	IPtr<GToolController> tools;
	Core::ReferencePtr<RecordingSymbol> symbol;
	Core::ReferencePtr<ToolSwitchBehavior> behavior;
	Log offered;
};

TEST_F(ToolSwitchTest, APressSelectsTheToolAndAPressOnTheSelectedToolOpensItsOptions)
{
	Binding::Value* value = toolValue("Select");
	open(select, value);
	EXPECT_EQ(symbol->shown, (Log{"toolArrow"})) << "the option's icon, not its title";
	// Opening the control does not select its tool; that takes a press.
	EXPECT_NE(editor.current, select.get());

	int32 popups = 0;
	menus().answerPopup([&](HeadlessMenu&) { ++popups; });
	click();
	EXPECT_EQ(editor.current, select.get());
	EXPECT_EQ(value->getValue(), 1);
	EXPECT_EQ(popups, 0);
	// Removes the counting answer so that the next menu is met by the script that chooses.
	menus().clearPopupAnswers();

	// Never deselects: the options come up, and the choice shows as the symbol.
	answerMenuWith(u"Split");
	click();
	EXPECT_EQ(offered, (Log{"Arrow", "Range", "Split"}));
	EXPECT_EQ(select->getCurrentOptionTag(), 20);
	EXPECT_EQ(editor.current, select.get());
	EXPECT_EQ(value->getValue(), 1);
	// Exactly two entries: the one from opening and the one from the choice. The press that
	// selected the tool did not rebuild the symbol.
	EXPECT_EQ(symbol->shown, (Log{"toolArrow", "toolSplit"}));

	// An option set elsewhere shows too.
	select->setCurrentOption(10);
	EXPECT_EQ(symbol->shown.back(), "toolRange");
}

TEST_F(ToolSwitchTest, TheSelectedToolInAPopupWindowClosesTheWindowAfterTheMenu)
{
	// The option menu pops up over the main window.
	openInWindow(new UView(Rect(0, 0, 10, 10), u"main"), 200, 100);
	Binding::Value* value = toolValue("Select");
	// Index 1 is "Select", the second tool in the editor's list. With it selected beforehand, the
	// first press already opens the options.
	tools->selectTool(1);
	auto popup = owned(new UPopupWindow(Rect(100, 100, 300, 200), 0, u"popup"));
	UniControl* control = makeControl(select, value);
	popup->addView(control);
	popup->open();
	// Redirects press() to the popup instead of the main window opened above.
	platform = platformOf(*popup);
	controller->flush();
	ASSERT_EQ(value->getValue(), 1);

	bool openDuringMenu = false;
	menus().answerPopup([&](HeadlessMenu& native) {
		// Read while the menu is up, since afterwards the window is closed either way and the
		// order could no longer be told.
		openDuringMenu = popup->isWindowLive();
		native.choose(native.findItem(u"Range")->tag);
	});
	// A press without a release, because the window closes while the press is being handled.
	press(kInX, kInY);
	EXPECT_TRUE(openDuringMenu);
	EXPECT_FALSE(popup->isWindowLive());
	EXPECT_EQ(select->getCurrentOptionTag(), 10);
	// The pointer belongs to the closed popup, so it is cleared before anything else can use it.
	platform = nullptr;
}

TEST_F(ToolSwitchTest, TheWheelStepsTheFirstAuxValue)
{
	auto lock = owned(new Binding::IntValue(0, 10));
	lock->setValue(5);
	// The proxy wraps the tool's value and carries the extra one under the name that the wheel
	// looks for.
	IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy(toolValue("Select"), {lock, "auxValue0"});
	open(select, proxy);
	struct Case
	{
		double delta;
		// Each row continues from the one before: 5 goes to 4, a delta of 0 leaves 4 but is still
		// consumed, and a delta of 2 gives 5. The sign decides the direction, and the size does
		// not multiply the step.
		int32 after;
	} cases[] = {{-1, 4}, {0, 4}, {2, 5}};
	for(const Case& step : cases)
	{
		bool consumed = false;
		wheel(step.delta, consumed);
		EXPECT_TRUE(consumed) << step.delta;
		EXPECT_EQ(lock->getValue(), step.after) << step.delta;
	}

	// Without such an aux value the wheel is left to others.
	open(select, toolValue("Select"));
	bool consumed = true;
	wheel(1, consumed);
	EXPECT_FALSE(consumed);
}

TEST_F(ToolSwitchTest, TheTooltipNamesTheKeyOfTheToolCommand)
{
	// The key names have to exist before "Control+D" can be written out.
	UKeyCode::initKeyNames();
	open(select, toolValue("Select"));
	// The old text is replaced, not extended.
	String tip(u"old");
	EXPECT_TRUE(behavior->getTooltip(tip, Point()));
	EXPECT_EQ(std::string(tip.text8()), "Draw");

	// A command whose first key is empty adds nothing.
	GCommandManager& manager = GCommandManager::instance();
	const UKeyCode none;
	manager.addCommand("Tool", "Select", u"Select", &none, nullptr);
	EXPECT_TRUE(behavior->getTooltip(tip, Point()));
	EXPECT_EQ(std::string(tip.text8()), "Draw");

	// Removed first so that the command is registered anew with this key as its first one, not
	// behind the empty key.
	manager.removeCommand("Tool", "Select");
	const UKeyCode key(u'D', 0, UKeyCode::kControl);
	manager.addCommand("Tool", "Select", u"Select", &key, nullptr);
	EXPECT_TRUE(behavior->getTooltip(tip, Point()));
	EXPECT_EQ(std::string(tip.text8()), "Draw (Control+D)");
}

TEST_F(ToolSwitchTest, AToolWithOneOptionKeepsTheSymbolOfTheAttach)
{
	open(pencil, toolValue("Pencil"));
	EXPECT_EQ(symbol->shown, (Log{"toolPen"}));
	// Options that came later are not followed either, and the control may go before the tool.
	pencil->addOption(u"Marker", 10, "", nullptr, "");
	pencil->setCurrentOption(10);
	EXPECT_EQ(symbol->shown, (Log{"toolPen"}));
	closeWindow();
	behavior.reset();
	// With the control and the behavior gone, the tool must be able to change without calling into
	// either.
	pencil->setCurrentOption(0);
}

TEST_F(ToolSwitchTest, TheControlOrTheToolMayGoFirst)
{
	// The control first: the tool no longer reaches it.
	open(select, toolValue("Select"));
	closeWindow();
	behavior.reset();
	// Also leaves Split as the current option, which is why the next control starts with
	// "toolSplit".
	select->setCurrentOption(20);

	// The tool first: presses do nothing and there is no tooltip.
	open(select, toolValue("Select"));
	// The end of the tool is only announced here. The fixture still holds the object, so it can be
	// used below to show that the behavior has let go of it.
	select->changed(FObject::kDestroyed);
	EXPECT_EQ(behavior->getTool(), nullptr);
	select->setCurrentOption(10);
	// Still only the entry from opening: the change to Range was not followed.
	EXPECT_EQ(symbol->shown, (Log{"toolSplit"}));
	int32 popups = 0;
	menus().answerPopup([&](HeadlessMenu&) { ++popups; });
	click();
	EXPECT_NE(editor.current, select.get());
	EXPECT_EQ(popups, 0);
	String tip(u"kept");
	// A refusal must leave the caller's text as it was.
	EXPECT_FALSE(behavior->getTooltip(tip, Point()));
	EXPECT_EQ(std::string(tip.text8()), "kept");
}

} // namespace ToolSwitchTesting
} // namespace Quillmark::AppUI::Controls
