// The provider behind the setup dialog's lists: rows that skip unlisted children, toggles, moves,
// show all and reset all with their notices and the preset choice, and the model's presets in
// the setup options menu, also for preset controls that outlive their model.

#include "CustomSettingsControllerSupport.h"

#include "base/UpdateHandler.h"
#include "components/FPresetList.h"
#include "components/FPresetPool.h"
#include "gui/controls/UPresetController.h"
#include "gui/customsettings/CustomSettingsSetupOptionsHandler.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationProvider.h"

#include <functional>
#include <sstream>

namespace Quillmark::CustomSettings {
namespace {

using Testing::templateItem;

// Every message the provider announces, in order.
class Recorder : public CmObject
{
public:
	using CmObject::update;
	// Numbers are joined with spaces, so one announcement reads "9756", a second would show as
	// another word, and an action that announces nothing leaves the string empty.
	void update(CmObject*, int32 message) override { messages += (messages.empty() ? "" : " ") + std::to_string(message); }
	std::string messages;
};

// The preset list belongs to a process-wide pool, so it is emptied before and after every test;
// presets left behind would shift the names and indexes the next test expects.
class CustomSettingsConfigurationProviderTest : public Testing::ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		presets().removeAll();
	}
	void TearDown() override
	{
		presets().removeAll();
		ControllerTest::TearDown();
	}
	// Looked up under "Tools", the name that modelFrom and makeModel give their models.
	static FPresetList& presets() { return *FPresetPool::instance().getPresetList(u"Tools", FPresetList::kPlain); }
	// Names in child order: "[x]" hidden, "~x" unlisted.
	static ModelImplPtr modelFrom(const char* layout)
	{
		ModelImplPtr model = ModelImpl::make();
		model->name = "Tools";
		std::istringstream words(layout);
		for(std::string word; words >> word;)
		{
			int32 style = 0;
			// The tilde is stripped before the bracket is tested, so "~[x]" sets both styles,
			// while "[~x]" would keep the tilde in the name.
			if(word[0] == '~')
				style |= kItemNotListed, word.erase(0, 1);
			if(word[0] == '[')
				style |= kItemHidden, word = word.substr(1, word.size() - 2);
			model->addItem(templateItem(word.c_str(), kItemTemplate, style));
		}
		model->finishSetup();
		return model;
	}
	// The inverse of modelFrom: brackets go on first and the tilde outside them, so a child that
	// is both hidden and unlisted reads "~[x]" and can be parsed again.
	static std::string layoutOf(ModelImpl& model)
	{
		std::string text;
		for(const ItemPtr& child : model.getRootItem()->getChildren())
		{
			std::string word = child->getName();
			if(child->isHidden())
				word = "[" + word + "]";
			if(child->isNotListed())
				word = "~" + word;
			text += (text.empty() ? "" : " ") + word;
		}
		return text;
	}
	// Changes are delivered deferred, so a dependent hears them only once this has run.
	static void deliverChanges() { UpdateHandler::instance()->triggerDeferredUpdates(); }
	// Named "Pa", "Pb", ... in the order added.
	void addPresets(int32 count)
	{
		// Naming continues from the presets already present: one preset followed by 24 more gives
		// "Pa" and then "Pb" to "Py". The end is fixed before the loop because the list grows
		// inside it.
		for(int32 i = presets().countPresets(false), end = i + count; i < end; i++)
		{
			// Takes the model's state at this moment, so a test sets its hidden flags before
			// adding presets, and a model must already be bound.
			auto* data = static_cast<CmObject*>(settings->getModelImpl()->getPresetStorage()->createPresetData(nullptr));
			const std::u16string name = u"P" + std::u16string(1, char16(u'a' + i));
			presets().addPreset(data, name.c_str(), true, -1);
		}
	}
};

TEST_F(CustomSettingsConfigurationProviderTest, ActionsAnnounceTheirChangeAndClearThePresetChoiceButMovesKeepIt)
{
	struct Case
	{
		const char* label;
		const char* layout;
		// Receives the model as well, so a case can prepare item state without going through the
		// provider.
		std::function<void(ConfigurationProvider&, ModelImpl&)> act;
		const char* messages;
		const char* after;
		// Expected preset index afterwards: each case starts at 0, so 0 means the choice survived
		// and -1 that it was cleared.
		int32 choice;
	} cases[] = {
	    {"a toggle shows a hidden row", "a [b] c", [](auto& p, auto&) { p.toggleItem(1, 1); }, "9756", "a b c", -1},
	    {"rows skip an unlisted child", "~u a b", [](auto& p, auto&) { p.toggleItem(1, 0); }, "9756", "~u [a] b", -1},
	    {"hiding the last visible template resets the model",
	     "a b",
	     [](auto& p, auto& m) {
		     // With b hidden directly, row 0 is the last visible one. Toggling it shows both again
		     // and announces 9754, as a reset does, instead of 9756.
		     m.getRootItem()->getChild(1)->setHidden(true);
		     p.toggleItem(1, 0);
	     },
	     "9754",
	     "a b",
	     -1},
	    {"a row out of range toggles nothing", "a b", [](auto& p, auto&) { p.toggleItem(1, 2); }, "", "a b", 0},
	    {"show all", "[a] b [c]", [](auto& p, auto&) { p.showAll(); }, "9753", "a b c", -1},
	    {"reset all",
	     "a b",
	     [](auto& p, auto& m) {
		     m.getRootItem()->getChild(0)->setHidden(true);
		     p.resetAll();
	     },
	     "9754",
	     "a b",
	     -1},
	    {"a move before a row keeps the choice", "a b c", [](auto& p, auto&) { EXPECT_TRUE(p.moveItem(2, 0)); }, "9757", "c a b", 0},
	    {"a move after the last row goes behind the last listed child",
	     "a ~u b ~v",
	     [](auto& p, auto&) { EXPECT_TRUE(p.moveItem(0, 2)); },
	     "9757",
	     "~u b a ~v",
	     0},
	    {"a move onto itself or out of range is refused",
	     "a b",
	     [](auto& p, auto&) {
		     // Two rows allow sources 0 and 1 and targets 0 to 2, since a target equal to the row
		     // count means behind the last row. Source 2 and target 3 therefore fail.
		     EXPECT_FALSE(p.moveItem(1, 1));
		     EXPECT_FALSE(p.moveItem(2, 0));
		     EXPECT_FALSE(p.moveItem(0, 3));
	     },
	     "",
	     "a b",
	     0},
	    {"choosing a preset", "a b", [](auto& p, auto&) { p.getPresetListValue()->setValue(1); }, "9755", "a b", 1},
	    {"clearing the choice", "a b", [](auto& p, auto&) { p.getPresetListValue()->setValue(-1); }, "", "a b", -1},
	};
	for(const Case& c : cases)
	{
		SCOPED_TRACE(c.label);
		presets().removeAll();
		ModelImplPtr model = modelFrom(c.layout);
		bind(model);
		addPresets(2);
		IPtr<ConfigurationProvider> provider = owned(new ConfigurationProvider(settings.get()));
		ASSERT_NE(provider->getPresetController(), nullptr);
		// Chosen and delivered before the recorder is attached, so this choice's own message stays
		// out of the expected text.
		provider->getPresetListValue()->setValue(0);
		deliverChanges();
		IPtr<Recorder> recorder = owned(new Recorder);
		provider->addDependent(recorder);
		c.act(*provider, *model);
		// Must come before the recorder is detached, or the deferred messages would never reach
		// it.
		deliverChanges();
		provider->removeDependent(recorder);
		EXPECT_EQ(recorder->messages, c.messages);
		EXPECT_EQ(layoutOf(*model), c.after);
		EXPECT_EQ(provider->getPresetListValue()->getValue(), c.choice);
	}
}

TEST_F(CustomSettingsConfigurationProviderTest, RowsDescribeTheListedChildren)
{
	// Built by hand because templateItem makes the title equal to the name; here they differ,
	// which shows that rows carry the title.
	ItemDesc divider;
	divider.name = "d";
	divider.title = u"Gap";
	divider.type = kItemDivider;
	// Child "a" is unlisted, so row 0 is "b" and row 1 the divider.
	ModelImplPtr model = makeModel({templateItem("a", kItemTemplate, kItemNotListed), templateItem("b", kItemTemplate, kItemFixed | kItemHidden),
	                                ItemImpl::make(divider)},
	                               kModelReorder);
	bind(model);
	IPtr<ConfigurationProvider> provider = owned(new ConfigurationProvider(settings.get()));
	ASSERT_EQ(provider->countItems(1), 2);
	const ItemInfo fixed = provider->getItemInfo(1, 0);
	EXPECT_EQ(fixed.title, u"b");
	EXPECT_TRUE(!fixed.visible && fixed.available && fixed.fixed && !fixed.divider);
	const ItemInfo gap = provider->getItemInfo(1, 1);
	EXPECT_TRUE(gap.title == u"Gap" && gap.visible && gap.divider && !gap.fixed);
	// A row past the end yields a blank description rather than a failure.
	const ItemInfo none = provider->getItemInfo(1, 2);
	EXPECT_TRUE(none.title.empty() && !none.visible && none.available && !none.fixed);
	EXPECT_FALSE(provider->allVisible());
	EXPECT_TRUE(provider->isReorderable());
	// The interface answers its identifier with the provider.
	IConfigurationProvider* face = nullptr;
	ASSERT_EQ(provider->queryInterface(IConfigurationProvider::iid, reinterpret_cast<void**>(&face)), ResultOk);
	EXPECT_EQ(face, static_cast<IConfigurationProvider*>(provider.get()));
	// Gives back the reference that a successful queryInterface added.
	face->release();
}

TEST_F(CustomSettingsConfigurationProviderTest, TheOptionsMenuListsThePresetsInTheTagRangeAndAppliesThem)
{
	bind(makeModel({templateItem("a"), templateItem("b")}));
	SetupOptionsHandlerImpl& handler = *settings->getSetupOptionsHandler();
	auto presetEntries = [&handler] {
		IPtr<UMenu> menu = owned(handler.createPopupMenu());
		std::string text = describe(*menu);
		// Cuts behind the 16 characters of the marker. Its "!" is how describe writes a disabled
		// entry, so the cut relies on Reset All being disabled.
		return text.substr(text.find("Reset All(1002)!") + 16);
	};
	EXPECT_EQ(presetEntries(), "");
	// Preset "Pa" keeps b hidden; then 24 more of the shown state.
	ModelImpl& model = *settings->getModelImpl();
	model.getRootItem()->getChild(1)->setHidden(true);
	addPresets(1);
	// Shown again so the later presets store b as visible and applying "Pa" has something to
	// change.
	model.getRootItem()->getChild(1)->setHidden(false);
	addPresets(24);
	const std::string entries = presetEntries();
	EXPECT_EQ(entries.substr(0, 11), "|-|Pa(1003)");
	// Tags 1003 to 1023 hold 21 of the 25 presets; the last is 'a' + 20, "Pu", and "Pv" to "Py"
	// get no entry.
	EXPECT_NE(entries.find("|Pu(1023)"), std::string::npos) << entries;
	EXPECT_EQ(entries.find("(1024)"), std::string::npos) << entries;
	// describe writes one parenthesis per titled entry and none for separators, so this counts the
	// presets.
	EXPECT_EQ(std::count(entries.begin(), entries.end(), '('), 21);

	EXPECT_TRUE(handler.runMenuEntry(1003));
	EXPECT_TRUE(model.getRootItem()->getChild(1)->isHidden());
}

TEST_F(CustomSettingsConfigurationProviderTest, APresetControlThatOutlivesItsModelDoesNothing)
{
	ModelImplPtr model = makeModel({templateItem("a"), templateItem("b")});
	bind(model);
	addPresets(1);
	IPtr<IController> control = owned(model->getPresetHandler().createPresetController());
	ASSERT_NE(control, nullptr);
	// The handler is held separately, because it too is called after the model reference is
	// dropped.
	IPtr<PresetHandler> handler(&model->getPresetHandler());
	Binding::Value* choice = control->getValue("preset list");
	ASSERT_NE(choice, nullptr);
	// View, controller and queued jobs go before the local model pointer, so that none of them
	// keeps the model alive for the calls below.
	view->getParent()->removeView(view.get());
	view = nullptr;
	settings = nullptr;
	drain();
	model = nullptr;

	// The value still stores the index, although no model is left to apply the preset to.
	choice->setValue(0);
	EXPECT_EQ(choice->getValue(), 0);
	EXPECT_EQ(handler->createPresetData(nullptr), nullptr);
	IPtr<FAttributes> data = owned(new FAttributes);
	EXPECT_FALSE(handler->applyPresetData(nullptr, data));
	EXPECT_EQ(handler->getPresetListName(), "");
	EXPECT_EQ(handler->createPresetController(), nullptr);
	IPtr<UMenu> menu = owned(new UMenu);
	handler->addPresetMenuItems(*menu, nullptr, 1003, 1023);
	EXPECT_EQ(menu->countItems(), 0);
}

} // namespace
} // namespace Quillmark::CustomSettings
