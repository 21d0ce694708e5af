// The preset list value: the breadth-first numbering and texts of a tree of lists, both menu
// builds, hook entries after the presets, applying and following the target, the suspended
// path, invalid presets, renaming and removing, names checked against the list with the
// scripted alerts, clones and their references, and walks that end on shared and deep trees.

#include "ValueTestSupport.h"
#include "ViewTestSupport.h"

#include "base/CmString.h"
#include "base/FMessage.h"
#include "components/FPresetList.h"
#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/menus/UMenu.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::ViewTesting {

namespace PresetListValueDetail {

struct ScriptedAlerts : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		Alert::Result result;
		if(!answers.empty())
		{
			result.answer = answers.front();
			answers.erase(answers.begin());
		}
		return result;
	}
	std::vector<std::u16string> messages;
	std::vector<int32> answers;
};

// Counts what it is asked; its three items record their selection.
class RecordingHook : public CmObject, public IPresetValueHook
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		SW_QUERY_INTERFACE(iid, obj, IPresetValueHook)
		return CmObject::queryInterface(iid, obj);
	}
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }
	int32 countItems() override { return 3; }
	const char16* getItemTitle(int32 index) override
	{
		static const char16* const titles[] = {u"one", u"two", u"three"};
		return index >= 0 && index < 3 ? titles[index] : nullptr;
	}
	bool selectItem(int32 index, FUnknown* owner, IPresetStorage*) override
	{
		selected.push_back(index);
		owners.push_back(owner);
		return true;
	}
	std::vector<int32> selected;
	std::vector<FUnknown*> owners;
};

CmString* text(const char16* value)
{
	return new CmString(value);
}

void addNamed(FPresetList& list, const char16* name, bool canModify = true)
{
	list.addPreset(text(name), name, canModify, -1);
}

// a, b and sub-lists S1 (c, d, T with e) and S2 (f).
IPtr<FPresetList> makeTree()
{
	IPtr<FPresetList> root = owned(new FPresetList(u"Root"));
	addNamed(*root, u"a");
	addNamed(*root, u"b");
	FPresetList* s1 = root->newSubList(u"S1");
	addNamed(*s1, u"c");
	addNamed(*s1, u"d");
	addNamed(*s1->newSubList(u"T"), u"e");
	addNamed(*root->newSubList(u"S2"), u"f");
	return root;
}

std::u16string textOf(Binding::Value& value)
{
	String text;
	value.toString(text);
	return text.text16() ? std::u16string(text.text16()) : std::u16string();
}

// Titles with tags and check marks, submenus in brackets, in item order.
std::string describe(UMenu* menu)
{
	std::string out;
	for(int32 i = 0; i < menu->countItems(); i++)
	{
		UMenuItem* item = menu->getItem(i);
		if(!out.empty())
			out += " ";
		if(item->isSeparator())
		{
			out += "--";
			continue;
		}
		std::string title;
		for(const char16* c = item->getTitle().text16(); c && *c; c++)
			title += char(*c);
		if(UMenu* sub = item->getSubMenu())
		{
			out += title + "[" + describe(sub) + "]";
			continue;
		}
		out += title + ":" + std::to_string(item->getTag()) + (item->isChecked() ? "*" : "");
	}
	return out;
}

} // namespace PresetListValueDetail

using namespace PresetListValueDetail;

class PresetListValueTest : public ViewTest
{
protected:
	void SetUp() override
	{
		ViewTest::SetUp();
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
	}
	void TearDown() override
	{
		application->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);
		ViewTest::TearDown();
	}

	ScriptedAlerts alerts;
};

TEST_F(PresetListValueTest, PresetsAreNumberedBreadthFirstAndNamedWithTheirList)
{
	IPtr<FPresetList> tree = makeTree();
	IPtr<UPresetListValue> value = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), tree, 0));
	IPtr<UPresetListValue> plain = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), tree, UPresetListValue::kNoListPrefix));
	EXPECT_EQ(value->getMax(), 5);
	EXPECT_EQ(value->getMin(), -1);
	const struct
	{
		int32 index;
		const char16* text;
		const char16* bare;
	} table[] = {{-1, u"-", u"-"},          {0, u"a", u"a"},          {1, u"b", u"b"},
	             {2, u"S1 - c", u"c"},      {3, u"S1 - d", u"d"},     {4, u"S2 - f", u"f"},
	             {5, u"T - e", u"e"}};
	for(const auto& row : table)
	{
		value->setValue(row.index);
		plain->setValue(row.index);
		EXPECT_EQ(value->getValue(), row.index);
		EXPECT_EQ(textOf(*value), row.text) << row.index;
		EXPECT_EQ(textOf(*plain), row.bare) << row.index;
		FPresetList* list = tree;
		int32 local = row.index;
		if(row.index >= 0)
		{
			ASSERT_TRUE(UPresetListValue::resolveIndex(local, list));
			EXPECT_EQ(UPresetListValue::getListOffset(tree, list) + local, row.index);
		}
	}
	// Texts find their presets; an unknown text selects none.
	value->fromString(u"e");
	EXPECT_EQ(value->getValue(), 5);
	value->fromString(u"S1 - c");
	EXPECT_EQ(value->getValue(), -1);
	// An unnamed preset shows its number.
	tree->addPreset(text(u"x"), u"", true, -1);
	value->setValue(2);
	EXPECT_EQ(textOf(*value), u"Preset 3");
}

TEST_F(PresetListValueTest, BothMenuBuildsTagEachPresetWithItsIndex)
{
	IPtr<FPresetList> tree = makeTree();
	IPtr<UPresetListValue> flat = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), tree, 0));
	flat->setValue(3);
	IPtr<UMenu> flatMenu = owned(flat->createMenu());
	EXPECT_EQ(describe(flatMenu), "S1[T[e:5] c:2 d:3*] S2[f:4] a:0 b:1");
	EXPECT_TRUE(flatMenu->getFlags() & UPresetListValue::kValueMenuFlag);

	IPtr<UPresetListValue> deep = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), tree, UPresetListValue::kHierarchicalMenu));
	deep->setValue(5);
	IPtr<UMenu> deepMenu = owned(deep->createMenu());
	// e lies two levels down: its item is not checked there.
	EXPECT_EQ(describe(deepMenu), "a:0 b:1 S1[c:2 d:3 T[e:5]] S2[f:4]");
	deep->setValue(4);
	deepMenu = owned(deep->createMenu());
	EXPECT_EQ(describe(deepMenu), "a:0 b:1 S1[c:2 d:3 T[e:5]] S2[f:4*]");

	// Choosing an item selects its preset.
	IPtr<FMessage> select = owned(new FMessage("MenuSelect"));
	select->setInt("Tag", 2);
	EXPECT_EQ(deep->notify(select), 1);
	EXPECT_EQ(deep->getValue(), 2);
}

TEST_F(PresetListValueTest, HookEntriesFollowThePresets)
{
	IPtr<FPresetList> list = owned(new FPresetList(u"L"));
	addNamed(*list, u"a");
	addNamed(*list, u"b");
	IPtr<UPresetListValue> value = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0));
	IPtr<RecordingHook> hook = owned(new RecordingHook);
	value->addValueHook(static_cast<IPresetValueHook*>(hook.get()));
	EXPECT_EQ(value->getMax(), 5);
	value->setValue(1);
	for(int32 index : {2, 3, 4, 5})
		value->setValue(index);
	EXPECT_EQ(hook->selected, (std::vector<int32>{-1, 0, 1, 2}));
	EXPECT_EQ(hook->owners[0], static_cast<FUnknown*>(static_cast<FObject*>(value.get())));
	EXPECT_EQ(value->getValue(), 1) << "commands leave the selection";
	IPtr<UMenu> menu = owned(value->createMenu());
	EXPECT_EQ(describe(menu), "a:0 b:1* -- one:3 two:4 three:5");

	// The texts of the separator and the items.
	IPtr<UPresetListValue> silent = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0));
	silent->addValueHook(static_cast<IPresetValueHook*>(hook.get()));
	silent->setNotify(false);
	EXPECT_EQ(silent->getMin(), 0);
	silent->setValue(2);
	EXPECT_EQ(textOf(*silent), u"~-~");
	silent->setValue(4);
	EXPECT_EQ(textOf(*silent), u"two");
	EXPECT_EQ(hook->selected.size(), 4u) << "the suspended path only stores the index";
	silent->setNotify(true);
	silent->removeValueHook(static_cast<IPresetValueHook*>(hook.get()));

	// The command hook's titles.
	UPresetControllerHook commands(value, 1);
	EXPECT_EQ(std::u16string(commands.getItemTitle(0)), u"Save Preset...");
	EXPECT_EQ(std::u16string(UPresetControllerHook(value, 0).getItemTitle(0)), u"Save Preset");
	EXPECT_EQ(std::u16string(commands.getItemTitle(2)), u"Rename Preset");
	EXPECT_EQ(commands.getItemTitle(3), nullptr);
	EXPECT_FALSE(UPresetControllerHook().selectItem(0, nullptr, nullptr));

	// The value releases the adder's reference on its behalf when it goes first.
	hook->addRef();
	value.reset();
	EXPECT_EQ(hook->getRefCount(), 1);
}

TEST_F(PresetListValueTest, ChoosingAppliesAndEditingTheTargetFollows)
{
	IPtr<FPresetList> list = owned(new FPresetList(u"L"));
	addNamed(*list, u"a");
	addNamed(*list, u"b");
	IPtr<CmString> target = owned(text(u"b"));
	IPtr<UPresetListValue> value = owned(new UPresetListValue(target, list, 0));
	EXPECT_EQ(value->getValue(), 1) << "the value starts at the preset that matches";
	Testing::RecordingDependent watcher;
	value->addDependent(&watcher);

	value->setValue(0);
	Testing::deliverDeferred();
	auto* applied = castTo<CmString>(value->getTarget());
	ASSERT_NE(applied, nullptr);
	EXPECT_EQ(std::u16string(applied->text16()), u"a");
	EXPECT_NE(applied, list->getPresetObject(0)) << "the target is a copy";
	EXPECT_EQ(watcher.count(1), 1);

	// Choosing it again applies it again, silently.
	applied->assign(u"edited");
	value->setValue(0);
	Testing::deliverDeferred();
	EXPECT_EQ(std::u16string(castTo<CmString>(value->getTarget())->text16()), u"a");
	EXPECT_EQ(watcher.count(1), 1);

	// Editing the target away from every preset selects none; back to one selects it.
	auto* current = castTo<CmString>(value->getTarget());
	current->assign(u"zzz");
	current->changed(1);
	Testing::deliverDeferred();
	EXPECT_EQ(value->getValue(), -1);
	current->assign(u"b");
	current->changed(1);
	Testing::deliverDeferred();
	EXPECT_EQ(value->getValue(), 1);
	value->removeDependent(&watcher);
}

TEST_F(PresetListValueTest, AnInvalidPresetAlertsAndSelectsNone)
{
	IPtr<FPresetList> list = owned(new FPresetList(u"L"));
	list->addPreset(nullptr, u"empty", true, -1);
	IPtr<CmString> target = owned(text(u"t"));
	IPtr<UPresetListValue> value = owned(new UPresetListValue(target, list, 0));
	value->setValue(0);
	EXPECT_EQ(value->getValue(), -1);
	ASSERT_EQ(alerts.messages.size(), 1u);
	EXPECT_EQ(alerts.messages[0], u"Preset is invalid!");
}

TEST_F(PresetListValueTest, NamesAreCheckedAgainstTheList)
{
	IPtr<FPresetList> list = owned(new FPresetList(u"L"));
	addNamed(*list, u"mine");
	addNamed(*list, u"fixed", false);
	// Free, empty, and taken names with each answer.
	EXPECT_EQ(UPresetListValue::checkPresetName(list, u"new", true), -1);
	EXPECT_EQ(UPresetListValue::checkPresetName(list, u"", true), -3);
	alerts.answers = {1, 2, 1, 2, 1};
	EXPECT_EQ(UPresetListValue::checkPresetName(list, u"mine", true), 0) << "Overwrite";
	EXPECT_EQ(UPresetListValue::checkPresetName(list, u"mine", true), -2) << "Cancel";
	EXPECT_EQ(UPresetListValue::checkPresetName(list, u"fixed", true), -3) << "read only, OK asks again";
	EXPECT_EQ(UPresetListValue::checkPresetName(list, u"fixed", true), -2);
	EXPECT_EQ(UPresetListValue::checkPresetName(list, u"mine", false), -3) << "no overwrite while renaming";
	EXPECT_EQ(alerts.messages[0], u"There already is a preset named\n\"mine\"!\nDo you want to overwrite it?");
	EXPECT_EQ(alerts.messages[2], u"There already is a preset named\n\"fixed\"!\nIt is read only. You cannot overwrite it!");
	// Names match case-sensitively and only among the list's own presets.
	EXPECT_EQ(UPresetListValue::checkPresetName(list, u"Mine", true), -1);
}

TEST_F(PresetListValueTest, RenamingAndRemovingTheCurrentPreset)
{
	IPtr<FPresetList> list = owned(new FPresetList(u"L"));
	addNamed(*list, u"a");
	addNamed(*list, u"b");
	addNamed(*list, u"fixed", false);
	IPtr<UPresetListValue> value = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0));
	EXPECT_FALSE(value->renameCurrentPreset(u"x")) << "nothing selected";
	EXPECT_FALSE(value->removeCurrentPreset());
	value->setValue(0);
	EXPECT_TRUE(value->renameCurrentPreset(u"a")) << "the same name";
	EXPECT_FALSE(list->isPresetRenamed(0));
	alerts.answers = {1};
	EXPECT_FALSE(value->renameCurrentPreset(u"b")) << "a taken name";
	EXPECT_EQ(alerts.messages.size(), 1u);
	EXPECT_TRUE(value->renameCurrentPreset(u"z"));
	String name;
	ASSERT_TRUE(value->getCurrentPresetName(name));
	EXPECT_EQ(std::u16string(name.text16()), u"z");

	value->setValue(2);
	EXPECT_FALSE(value->isCurrentPresetWritable());
	EXPECT_FALSE(value->renameCurrentPreset(u"q"));
	EXPECT_FALSE(value->removeCurrentPreset());
	value->setValue(1);
	EXPECT_TRUE(value->removeCurrentPreset());
	EXPECT_EQ(value->getValue(), -1);
	EXPECT_EQ(list->countPresets(false), 2);
}

TEST_F(PresetListValueTest, ClonesKeepTheirOwnReferencesAndNoHooks)
{
	IPtr<FPresetList> list = owned(new FPresetList(u"L"));
	addNamed(*list, u"a");
	IPtr<CmString> target = owned(text(u"a"));
	IPtr<UPresetListValue> value = owned(new UPresetListValue(target, list, 0));
	IPtr<RecordingHook> hook = owned(new RecordingHook);
	value->addValueHook(static_cast<IPresetValueHook*>(hook.get()));
	hook->addRef(); // the adder's reference
	{
		IPtr<UPresetListValue> copy = owned(static_cast<UPresetListValue*>(value->clone()));
		EXPECT_EQ(copy->countHooks(), 0);
		EXPECT_EQ(copy->getValue(), 0);
		EXPECT_EQ(copy->getTarget(), value->getTarget());
		EXPECT_EQ(copy->getMax(), 0);
	}
	EXPECT_EQ(hook->getRefCount(), 3) << "the copy released nobody's reference";
	value->removeValueHook(static_cast<IPresetValueHook*>(hook.get()));
	hook->release();

	// A default value has no text for none and no hooks until one is added.
	IPtr<UPresetListValue> bare = owned(new UPresetListValue);
	EXPECT_TRUE(bare->getNoPresetText().isEmpty());
	EXPECT_EQ(bare->countHooks(), 0);
	EXPECT_EQ(bare->getMax(), -1);
	bare->addValueHook(static_cast<IPresetValueHook*>(hook.get()));
	EXPECT_EQ(bare->countHooks(), 1);
	EXPECT_EQ(bare->getMax(), 3);
	bare->removeValueHook(static_cast<IPresetValueHook*>(hook.get()));
	EXPECT_NE(ClassFactory::instance()->findByName("UPresetListValue"), nullptr);
}

// A list that hangs below two parents is walked once; a chain deeper than the limit ends there.
TEST_F(PresetListValueTest, WalksVisitEachListOnceAndStopAtTheDepthLimit)
{
	IPtr<FPresetList> root = owned(new FPresetList(u"R"));
	addNamed(*root, u"r");
	FPresetList* shared = new FPresetList(u"Shared");
	addNamed(*shared, u"s");
	root->appendItem(shared);
	FPresetList* other = root->newSubList(u"Other");
	shared->addRef();
	other->appendItem(shared);
	IPtr<UPresetListValue> value = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), root, 0));
	EXPECT_EQ(value->getMax(), 1);
	EXPECT_EQ(UPresetListValue::walkTree(root).size(), 3u);
	IPtr<UMenu> flat = owned(value->createMenu());
	EXPECT_EQ(describe(flat), "Shared[s:1] Other[] r:0");

	IPtr<FPresetList> deep = owned(new FPresetList(u"D"));
	FPresetList* at = deep;
	for(int32 level = 0; level < 40; level++)
	{
		at = at->newSubList(u"level");
		addNamed(*at, u"p");
	}
	IPtr<UPresetListValue> tall = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), deep, UPresetListValue::kHierarchicalMenu));
	EXPECT_EQ(tall->getMax(), UPresetListValue::kMaxTreeDepth - 2);
	IPtr<UMenu> menu = owned(tall->createMenu());
	int32 levels = 0;
	for(UMenu* m = menu; m && m->countItems() > 0; m = m->getItem(m->countItems() - 1)->getSubMenu())
		levels++;
	EXPECT_EQ(levels, UPresetListValue::kMaxTreeDepth);
	FPresetList* holder = deep;
	int32 index = UPresetListValue::kMaxTreeDepth;
	EXPECT_FALSE(UPresetListValue::resolveIndex(index, holder));
}

} // namespace Quillmark::ViewTesting
