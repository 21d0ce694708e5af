// The popups of a control's bound value on the headless platform: the option and command menus
// answered by script (what they show, where, what they write inside which brackets), the colour
// picker's parameters, and the values and views the modal menus hold while they are up.

#include "ControlWindowTestSupport.h"
#include "GadgetLayout.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "base/values/IntValue.h"
#include "components/FPresetList.h"
#include "gui/appui/controls/ReleaseSwitchBase.h"
#include "gui/appui/controls/UniControl.h"
#include "gui/appui/core/CreatorParams.h"
#include "gui/appui/core/Properties.h"
#include "gui/appui/popups/ColorPopup.h"
#include "gui/appui/popups/MenuPopups.h"
#include "gui/appui/popups/OptionTreePopupHandler.h"
#include "gui/appui/values/AuxValueProxy.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/menus/UMenuValue.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/SkinNodes.h"
#include "gui/skin/XmlAttributeList.h"
#include "gui/values/UColorValue.h"
#include "gui/values/ValueProxy.h"
#include "platform/headless/HeadlessMenus.h"
#include "ui/platform/IFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::AppUI::Popups {
namespace PopupsTesting {

using Log = std::vector<std::string>;
using UI::Platform::Headless::HeadlessMenu;
using UI::Platform::Headless::HeadlessMenuFactory;

// A value that writes its brackets and edits into a log it shares with others.
template <class Base>
class Recording : public Base
{
public:
	using Base::Base;
	void beginEdit() override
	{
		note("begin");
		Base::beginEdit();
	}
	void performEdit(int32 value) override
	{
		note("edit " + std::to_string(value));
		Base::performEdit(value);
	}
	void endEdit(bool confirmed) override
	{
		note("end");
		Base::endEdit(confirmed);
	}

	~Recording() override
	{
		if(gone)
			*gone = true;
	}

	Log* log = nullptr;
	bool* gone = nullptr;

private:
	void note(const std::string& entry)
	{
		if(log)
			log->push_back(entry);
	}
};
using RecordingInt = Recording<Binding::IntValue>;
using RecordingMenuValue = Recording<UMenuValue>;

template <class Value>
IPtr<Value> recorded(IPtr<Value> value, Log& log)
{
	value->log = &log;
	value->setEditBracketed(true);
	return value;
}

IPtr<UMenu> makeMenu(std::initializer_list<std::pair<const char16*, int32>> items)
{
	IPtr<UMenu> menu = owned(new UMenu(u"Menu"));
	for(const auto& [title, tag] : items)
		menu->addCommandItem(title, tag);
	return menu;
}

// What a popup showed: its titles, the checked one starred.
std::string describe(const HeadlessMenu& native)
{
	std::string text;
	for(const HeadlessMenu::Item& item : native.getItems())
	{
		text += text.empty() ? "" : " ";
		for(char16 unit : item.title)
			text += char(unit);
		if(item.isChecked())
			text += "*";
	}
	return text;
}

HeadlessMenuFactory& menus() { return *static_cast<HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory()); }

// The control lies at (10, 10)..(110, 50) of its window; the gadget at (10, 10)..(90, 30) and
// the value text at (0, 30)..(60, 40) of the control when it has them.
constexpr int32 kGadget = 1;
constexpr int32 kValueText = 2;

class PopupsTest : public HeadlessTesting::ControlWindowTest
{
protected:
	void TearDown() override
	{
		node.reset();
		ControlWindowTest::TearDown();
	}
	Controls::UniControl* open(Binding::Value* value, int32 parts = kGadget, const char8* typeName = "test-popup",
	                           Controls::Behaviors::BehaviorCommon* behavior = nullptr)
	{
		closeWindow();
		using namespace Controls::ControlTesting;
		auto* control = new Controls::UniControl(value);
		control->setRect(Rect(10, 10, 110, 50), true);
		control->createDefaults();
		control->setLayout(Core::ReferencePtr<GadgetLayout>::adopt(new GadgetLayout));
		if(parts & kGadget)
		{
			control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(Renderers::kGadgetPart)));
			control->setPartRect(Renderers::kGadgetPart, Rect(10, 10, 90, 30));
		}
		if(parts & kValueText)
		{
			control->addRenderer(Core::ReferencePtr<PartRenderer>::adopt(new PartRenderer(Renderers::kValuePart)));
			control->setPartRect(Renderers::kValuePart, Rect(0, 30, 60, 40));
		}
		node = std::make_unique<FViewNode>();
		node->setData(typeName);
		control->setup(CreatorParams(node.get(), nullptr));
		if(behavior)
			control->setBehavior(Core::ReferencePtr<Controls::Behaviors::BehaviorCommon>::adopt(behavior));
		control->setStateDirect(kStateBuilding, false);
		return openInWindow(control, 200, 100);
	}
	// Where the last popup opened, in window coordinates.
	Point lastPopupPoint() const
	{
		const UI::Platform::Headless::PopupRecord& record = menus().getPopups().back();
		return Point(record.x, record.y);
	}
	// Chooses the item at the position (-1 cancels) and keeps what the popup showed.
	void answer(int32 position)
	{
		menus().answerPopup([this, position](HeadlessMenu& native) {
			shown = describe(native);
			if(position >= 0)
				native.choose(native.getItems()[size_t(position)].tag);
		});
	}

	std::unique_ptr<FViewNode> node;
	std::string shown;
};

// The option menu over each kind of value: the titles shown and the one checked, the item
// placed under the pointer, and what reaches the value. A plain value is written only when the
// choice changes it, a menu value always; a range too wide for a menu opens nothing.
TEST_F(PopupsTest, OptionMenusShowTheChoicesAndWriteTheChosenOne)
{
	struct Case
	{
		const char* name;
		std::function<IPtr<Binding::Value>(Log&)> make;
		int32 choice;
		const char* shown; // null: nothing opens
		Log log;
		bool placesAnItem;
	};
	auto plain = [](int32 minimum, int32 maximum, int32 start) {
		return [=](Log& log) {
			IPtr<RecordingInt> value = recorded(owned(new RecordingInt(minimum, maximum)), log);
			value->setValue(start);
			return IPtr<Binding::Value>(value.get());
		};
	};
	auto tagged = [](uint32 flags) {
		return [=](Log& log) {
			IPtr<RecordingMenuValue> value =
			    recorded(owned(new RecordingMenuValue(makeMenu({{u"Ten", 10}, {u"Twenty", 20}, {u"Thirty", 30}}), flags)), log);
			value->setValue(flags & UMenuValue::kTagMode ? 20 : 1);
			return IPtr<Binding::Value>(value.get());
		};
	};
	auto optionProxy = [tagged](Log& log) {
		IPtr<Binding::Value> option = tagged(UMenuValue::kTagMode)(log);
		IPtr<Binding::IntValue> main = owned(new Binding::IntValue(0, 1));
		IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy({main}, {option, "option"});
		return IPtr<Binding::Value>(proxy.get());
	};
	const Case cases[] = {
	    {"plain, another", plain(2, 5, 3), 3, "2 3* 4 5", {"begin", "edit 5", "end"}, true},
	    {"plain, the current", plain(2, 5, 3), 1, "2 3* 4 5", {"begin", "end"}, true},
	    {"plain, cancelled", plain(2, 5, 3), -1, "2 3* 4 5", {"begin", "end"}, true},
	    {"plain at the top of int32", plain(INT32_MAX - 2, INT32_MAX, INT32_MAX), 0, "2147483645 2147483646 2147483647*",
	     {"begin", "edit 2147483645", "end"}, true},
	    {"tag mode", tagged(UMenuValue::kTagMode), 2, "Ten Twenty* Thirty", {"begin", "edit 30", "end"}, true},
	    {"tag mode, the current", tagged(UMenuValue::kTagMode), 1, "Ten Twenty* Thirty", {"begin", "edit 20", "end"}, true},
	    {"index mode", tagged(0), 0, "Ten Twenty* Thirty", {"begin", "edit 0", "end"}, false},
	    {"an aux value's option", optionProxy, 0, "Ten Twenty* Thirty", {"begin", "edit 10", "end"}, true},
	    {"0..2147483647", plain(0, INT32_MAX, 3), 0, nullptr, {}, false},
	    {"the whole int32 range", plain(INT32_MIN, INT32_MAX, 3), 0, nullptr, {}, false},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Log log;
		IPtr<Binding::Value> value = c.make(log);
		Controls::UniControl* control = open(value);
		const size_t before = menus().getPopups().size();
		if(c.shown)
			answer(c.choice);
		runOptionMenuPopup(*control);
		EXPECT_EQ(log, c.log);
		if(!c.shown)
		{
			EXPECT_EQ(menus().getPopups().size(), before);
			continue;
		}
		ASSERT_EQ(menus().getPopups().size(), before + 1);
		EXPECT_EQ(shown, c.shown);
		EXPECT_EQ(lastPopupPoint(), Point(20, 20)) << "the gadget's top-left corner";
		EXPECT_EQ(menus().getPopups().back().positionTag != -1, c.placesAnItem);
	}
}

// The menu value's menu loses its check mark again; a preset value shows its presets and writes
// nothing itself.
TEST_F(PopupsTest, OptionMenusLeaveTheMenuAsTheyFoundIt)
{
	Log log;
	IPtr<RecordingMenuValue> value = recorded(owned(new RecordingMenuValue(makeMenu({{u"A", 1}, {u"B", 2}}), 0)), log);
	Controls::UniControl* control = open(value);
	answer(-1);
	runOptionMenuPopup(*control);
	EXPECT_EQ(shown, "A* B");
	EXPECT_FALSE(value->getMenu()->getItem(0)->isChecked());

	IPtr<FPresetList> list = owned(new FPresetList(u"L"));
	list->addPreset(new CmString(u"1"), u"first", true, -1);
	list->addPreset(new CmString(u"2"), u"second", true, -1);
	IPtr<UPresetListValue> presets = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0));
	control = open(presets);
	answer(-1);
	runOptionMenuPopup(*control);
	EXPECT_NE(shown.find("first"), std::string::npos) << shown;
	EXPECT_EQ(menus().getPopups().back().positionTag, -1);
	EXPECT_EQ(lastPopupPoint(), Point(20, 20));
	closeWindow(); // the preset value does not hold its list
}

// The command menu opens below the anchor, checks nothing, and writes every choice to the bound
// value, the current one too; the brackets belong to a menu value only.
TEST_F(PopupsTest, CommandMenusWriteEveryChoiceToTheBoundValue)
{
	Log log;
	IPtr<RecordingInt> plain = recorded(owned(new RecordingInt(2, 5)), log);
	plain->setValue(3);
	Controls::UniControl* control = open(plain);
	answer(1);
	runCommandMenuPopup(*control);
	EXPECT_EQ(shown, "2 3 4 5");
	EXPECT_EQ(log, (Log{"edit 3"}));
	EXPECT_EQ(lastPopupPoint(), Point(20, 40)) << "the gadget's bottom-left corner";
	EXPECT_EQ(menus().getPopups().back().positionTag, -1);

	log.clear();
	answer(-1);
	runCommandMenuPopup(*control);
	EXPECT_TRUE(log.empty());

	// Behind a proxy: the menu value brackets, the proxy is written.
	IPtr<RecordingMenuValue> menuValue =
	    recorded(owned(new RecordingMenuValue(makeMenu({{u"Ten", 10}, {u"Twenty", 20}}), UMenuValue::kTagMode)), log);
	menuValue->setValue(20);
	IPtr<Recording<Binding::ValueProxy>> proxy = recorded(owned(new Recording<Binding::ValueProxy>(menuValue)), log);
	Log proxyLog;
	proxy->log = &proxyLog;
	control = open(proxy);
	log.clear();
	answer(1);
	runCommandMenuPopup(*control);
	EXPECT_EQ(shown, "Ten Twenty");
	EXPECT_EQ(proxyLog, (Log{"edit 20"}));
	EXPECT_EQ(log, (Log{"begin", "edit 20", "end"}));

	log.clear();
	IPtr<RecordingInt> huge = recorded(owned(new RecordingInt(INT32_MIN, INT32_MAX)), log);
	control = open(huge);
	const size_t before = menus().getPopups().size();
	runCommandMenuPopup(*control);
	EXPECT_EQ(menus().getPopups().size(), before);
	EXPECT_TRUE(log.empty());
}

// A zone tab that is already on offers the options of its aux-value proxy, chosen by a click.
TEST_F(PopupsTest, AZoneTabAtItsMaximumOpensItsOptionMenu)
{
	Log log;
	IPtr<RecordingMenuValue> option =
	    recorded(owned(new RecordingMenuValue(makeMenu({{u"One", 1}, {u"Two", 2}}), UMenuValue::kTagMode)), log);
	option->setValue(1);
	IPtr<Binding::IntValue> main = owned(new Binding::IntValue(0, 3));
	main->setValue(3);
	IPtr<Values::AuxValueProxy> proxy = Values::createAuxValueProxy({main}, {option, "option"});
	open(proxy, kGadget, "zone-tab", new Controls::Behaviors::ZoneTabSwitch);
	answer(1);
	press(40, 30);
	mouse(Record::kUp, 40, 30, 0);
	EXPECT_EQ(shown, "One* Two");
	EXPECT_EQ(log, (Log{"begin", "edit 2", "end"}));
	EXPECT_EQ(main->getValue(), 3);

	// Below its maximum it switches on; a plain value at its maximum offers nothing.
	main->setValue(1);
	const size_t before = menus().getPopups().size();
	press(40, 30);
	mouse(Record::kUp, 40, 30, 0);
	EXPECT_EQ(main->getValue(), 3);
	open(main, kGadget, "zone-tab", new Controls::Behaviors::ZoneTabSwitch);
	press(40, 30);
	mouse(Record::kUp, 40, 30, 0);
	EXPECT_EQ(menus().getPopups().size(), before);
}

// The menus hang from the gadget, else from the value text, else from the whole control.
TEST_F(PopupsTest, MenusHangFromTheGadgetTheValueTextOrTheControl)
{
	struct Case
	{
		int32 parts;
		Point optionPoint, commandPoint;
	};
	const Case cases[] = {
	    {kGadget | kValueText, {20, 20}, {20, 40}},
	    {kValueText, {10, 40}, {10, 50}},
	    {0, {10, 10}, {10, 50}},
	};
	IPtr<Binding::IntValue> value = owned(new Binding::IntValue(0, 2));
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.parts);
		Controls::UniControl* control = open(value, c.parts);
		answer(-1);
		runOptionMenuPopup(*control);
		EXPECT_EQ(lastPopupPoint(), c.optionPoint);
		answer(-1);
		runCommandMenuPopup(*control);
		EXPECT_EQ(lastPopupPoint(), c.commandPoint);
	}
}

// The window closes from a job while the menu is up, and with it the control and the last
// outside reference to its values: the choice still reaches the values, which live until the
// call is over.
TEST_F(PopupsTest, TheWindowClosesWhileAMenuIsUp)
{
	using Run = void (*)(IConnect&);
	for(Run run : {Run(runOptionMenuPopup), Run(runCommandMenuPopup)})
	{
		Log log;
		bool gone = false;
		IPtr<RecordingMenuValue> menuValue =
		    recorded(owned(new RecordingMenuValue(makeMenu({{u"A", 1}, {u"B", 2}}), UMenuValue::kTagMode)), log);
		IPtr<Binding::ValueProxy> proxy = owned(new Binding::ValueProxy(menuValue));
		Controls::UniControl* control = open(proxy);
		proxy.reset();
		menuValue.reset();
		menus().setPopupsStayOpen(true);
		menus().answerPopup([&](HeadlessMenu& native) {
			native.choose(native.getItems()[1].tag);
			IPtr<UWindow> window = controlWindow;
			controlWindow.reset();
			controller->postJob([window, &gone] {
				window->closeAndRelease();
				gone = true;
			});
		});
		run(*control);
		menus().setPopupsStayOpen(false);
		EXPECT_TRUE(gone);
		EXPECT_EQ(log, (Log{"begin", "edit 2", "end"}));
	}
}

// A colour control's picker parameters from its type name, its attributes and its colour value:
// "selector" wins over "adjuster" in any case, "scope" words count only in their exact case.
TEST_F(PopupsTest, ColorPickerParametersFollowTheControl)
{
	using Colors::Pickers::Params;
	struct Case
	{
		const char* typeName;
		const char* scope; // null: no attributes at all; empty: attributes without "scope"
		const char* templateName;
		Point position;
		uint8 style, modelKind, components;
	};
	// The gadget lies at (120, 120)..(200, 140) of the screen.
	const Case cases[] = {
	    {"color-selector", "hue|sat|val", "", {125, 125}, 1, Params::kHsvModel, 7},
	    {"Color-SELECTOR-adjuster", "hue", "Mine", {125, 125}, 1, Params::kHsvModel, 1},
	    {"color-adjuster", "sat val", "", {120, 142}, 2, Params::kLabModel, 6},
	    {"color-swatch", "Hue", "", {160, 130}, 0, 0, 0},
	    {"color-swatch", "", "", {160, 130}, 0, 0, 0},
	    {"color-swatch", nullptr, "", {160, 130}, 0, 0, 7},
	};
	IPtr<UColorValue> color = owned(new UColorValue);
	color->setColor(0xFF102030u, false);
	for(const Case& c : cases)
	{
		SCOPED_TRACE(std::string(c.typeName) + " " + (c.scope ? c.scope : "-"));
		Controls::UniControl* control = open(color, kGadget, c.typeName);
		if(c.scope)
		{
			FViewNode attributes;
			auto add = [&attributes](const char* name, const char* text) {
				auto* property = new FPropertyNode;
				XmlAttributeList list;
				XmlAttributeList::setValue(list, "name", name);
				XmlAttributeList::setValue(list, "value", text);
				property->readAttributes(list);
				attributes.addChild(property);
			};
			add(*c.scope ? "scope" : "other", c.scope);
			if(*c.templateName)
				add("template", c.templateName);
			control->setProperties(Core::ReferencePtr<Properties>::adopt(Properties::create(attributes)));
		}
		const Params params = makeColorPopupParams(*control);
		EXPECT_EQ(params.position, c.position);
		EXPECT_EQ(params.style, c.style);
		EXPECT_EQ(params.modelKind, c.modelKind);
		EXPECT_EQ(params.components, c.components);
		EXPECT_EQ(params.templateName, c.templateName);
		EXPECT_EQ(params.source.get(), color.get());
		EXPECT_EQ(params.color.toARGB(), 0u);
	}
}

// Without a colour value the bound integer is the start colour of a private value that no pick
// reaches; a picker that does not open writes nothing.
TEST_F(PopupsTest, ColorPopupsStartFromTheBoundValue)
{
	Log log;
	IPtr<RecordingInt> plain = recorded(owned(new RecordingInt(INT32_MIN, INT32_MAX)), log);
	plain->setValue(int32(0xFF00FF00u));
	Controls::UniControl* control = open(plain, kGadget, "color-selector");
	Colors::Pickers::Params params = makeColorPopupParams(*control);
	ASSERT_TRUE(params.source);
	EXPECT_NE(params.source.get(), static_cast<Binding::Value*>(plain.get()));
	EXPECT_EQ(params.source->getColor(), 0xFF00FF00u);
	EXPECT_EQ(params.color.toARGB(), 0xFF00FF00u);
	EXPECT_EQ(runColorPopup(*control), 0);
	EXPECT_TRUE(log.empty());

	plain->setValue(0);
	params = makeColorPopupParams(*control);
	EXPECT_FALSE(params.source) << "black makes no private value";

	params.setValue(nullptr);
	params.setColor(GTK::Color(0xFF00, 0, 0, 0xFF00));
	EXPECT_EQ(params.source->getColor(), 0xFFFF0000u) << "opaque red";
	params.setColor(GTK::Color(0, 0xFF00, 0, 0xFF00));
	EXPECT_EQ(params.source->getColor(), 0xFFFF0000u) << "a value once set stays";
}

// Counts the "MenuSelect" messages of the items it is the target of; as the listener of a menu
// value it fills the value's empty menu before it pops up.
class ItemTarget : public CmObject
{
public:
	int32 notify(FMessage* message) override
	{
		if(message->nameEquals("MenuSelect"))
			++selects;
		else if(message->nameEquals("MenuValueBeforePopup"))
			if(auto* value = castTo<UMenuValue>(CmObject::fromUnknown(message->getObject("Value"))))
				if(value->getMenu()->countItems() == 0)
					for(int32 tag : {1, 2})
						value->getMenu()->addCommandItem(u"filled", tag);
		return 1;
	}
	int32 selects = 0;
};

// The shared tree handler's answers for each kind of value: what a chosen item writes (a menu
// value's tag or the item's position in its menu, a plain value's position above its minimum)
// and how many items the menu shows.
TEST_F(PopupsTest, TheTreeHandlerWritesTheChosenItem)
{
	OptionTreePopupHandler& handler = OptionTreePopupHandler::instance();
	IPtr<ItemTarget> target = owned(new ItemTarget);
	auto itemsOf = [&](UMenu& menu) {
		for(int32 tag : {10, 20, 30})
			menu.addCommandItem(u"item", tag, target);
	};
	IPtr<UMenu> plainMenu = owned(new UMenu);
	itemsOf(*plainMenu);
	IPtr<UCommandMenuItem> loose = owned(new UCommandMenuItem(u"loose", 40, target));
	struct Case
	{
		const char* name;
		uint32 menuFlags; // kPopupMessages: no menu value
		int32 minimum;
		int32 item; // in the value's menu, else in the plain menu; -1 the loose item
		Log log;
		int32 count;
	};
	constexpr uint32 kPlain = 0x100;
	const Case cases[] = {
	    {"tag mode", UMenuValue::kTagMode, 0, 1, {"begin", "edit 20", "end"}, 3},
	    {"index mode", 0, 0, 2, {"begin", "edit 2", "end"}, 3},
	    {"index mode, an item of another menu", 0, 0, 102, {"begin", "end"}, 3},
	    {"a plain value", kPlain, 5, 102, {"begin", "edit 7", "end"}, 0},
	    {"a plain value near the top of int32", kPlain, INT32_MAX - 1, 102, {"begin", "end"}, 0},
	    {"an item of no menu", kPlain, 5, -1, {}, 0},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		Log log;
		IPtr<Binding::Value> value;
		UMenu* menu = plainMenu;
		if(c.menuFlags & kPlain)
			value = recorded(owned(new RecordingInt(c.minimum, INT32_MAX)), log);
		else
		{
			IPtr<RecordingMenuValue> menuValue = recorded(owned(new RecordingMenuValue(nullptr, c.menuFlags)), log);
			itemsOf(*menuValue->getMenu());
			menu = menuValue->getMenu();
			value = menuValue.get();
		}
		UMenuItem* item = c.item < 0 ? loose.get() : c.item >= 100 ? plainMenu->getItem(c.item - 100) : menu->getItem(c.item);
		handler.setValue(value);
		EXPECT_EQ(handler.onBeforeDropDown(nullptr), c.count);
		const int32 selectsBefore = target->selects;
		EXPECT_TRUE(handler.onItemChosen(item, 0));
		EXPECT_EQ(target->selects, selectsBefore + 1) << "the item is selected first";
		EXPECT_EQ(log, c.log);
	}
	EXPECT_FALSE(handler.onItemChosen(nullptr, 0));
	handler.setValue(nullptr);
	EXPECT_FALSE(handler.onItemChosen(plainMenu->getItem(0), 0));
	EXPECT_EQ(handler.onBeforeDropDown(nullptr), 0);

	// An empty menu value asks its controller to fill the menu.
	IPtr<UMenuValue> empty = owned(new UMenuValue(nullptr, UMenuValue::kPopupMessages));
	empty->setListener(static_cast<CmObject*>(target.get()), 0, false);
	handler.setValue(empty);
	EXPECT_EQ(handler.onBeforeDropDown(nullptr), 2);
	EXPECT_EQ(handler.onBeforeDropDown(nullptr), 2);
	empty->setListener(nullptr, 0, false);
	handler.setValue(nullptr);
}

// The tree of a control's value keeps the value in the shared handler after the control, its
// window and every other owner have let go of it: a late choice edits it, and the next tree or
// the popup's close lets it go.
TEST_F(PopupsTest, TheTreeHandlerHoldsItsValueUntilTheNextTree)
{
	OptionTreePopupHandler& handler = OptionTreePopupHandler::instance();
	Log log;
	bool gone = false;
	IPtr<RecordingInt> value = recorded(owned(new RecordingInt(0, 3)), log);
	value->gone = &gone;
	Controls::UniControl* control = open(value);
	runOptionTreePopup(*control);
	EXPECT_EQ(handler.getValue(), value.get());
	const uint64 firstTurn = handler.getTurn();
	closeWindow();
	value.reset();
	EXPECT_FALSE(gone);

	IPtr<UMenu> menu = owned(new UMenu);
	menu->addCommandItem(u"a", 0);
	menu->addCommandItem(u"b", 0);
	EXPECT_TRUE(handler.onItemChosen(menu->getItem(1), 0));
	// The skin has no tree template: the edit the opening began ended at once.
	EXPECT_EQ(log, (Log{"begin", "end", "begin", "edit 1", "end"}));

	// Any other value than a preset one goes to the tree too.
	IPtr<Binding::IntValue> next = owned(new Binding::IntValue(0, 1));
	EXPECT_FALSE(OptionTreePopupHandler::runPopup(next, Rect(0, 0, 10, 10), nullptr, "Footer"));
	EXPECT_TRUE(gone);
	EXPECT_EQ(handler.getValue(), next.get());
	handler.popupClosed(firstTurn);
	EXPECT_EQ(handler.getValue(), next.get()) << "an earlier popup's close";
	handler.popupClosed(handler.getTurn());
	EXPECT_EQ(handler.getValue(), nullptr);
}

} // namespace PopupsTesting
} // namespace Quillmark::AppUI::Popups
