// The preset controller, option menu and organize dialog on the headless platform: values by
// name made once, the store and remove menu, "rename preset" following the selection, the
// option menu made for "preset control" and the popup for "openPresetList", the preset menu of
// an option menu over sub-lists, renaming in place on an Option-click, and the organize dialog
// working on a detached copy that reaches a folder-backed list only when confirmed.

#include "ControlWindowTestSupport.h"
#include "ValueTestSupport.h"

#include "base/CmString.h"
#include "components/FFilePresetList.h"
#include "files/FNPath.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UPresetController.h"
#include "gui/controls/UStringList.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenuValue.h"
#include "gui/skin/FViewNode.h"
#include "platform/headless/HeadlessMenus.h"
#include "ui/platform/IFactory.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

namespace Quillmark::HeadlessTesting {

namespace PresetControllerDetail {

IPtr<FPresetList> makeList()
{
	IPtr<FPresetList> list = owned(new FPresetList(u"L"));
	list->addPreset(new CmString(u"1"), u"a", true, -1);
	list->addPreset(new CmString(u"2"), u"fixed", false, -1);
	return list;
}

UI::Platform::Headless::HeadlessMenuFactory& menus()
{
	return *static_cast<UI::Platform::Headless::HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
}

// Chooses the popup's item of a title, in the popup or one of its submenus.
void answerTitle(const std::u16string& title)
{
	menus().answerPopup([title](UI::Platform::Headless::HeadlessMenu& native) {
		std::vector<UI::Platform::Headless::HeadlessMenu*> open{&native};
		while(!open.empty())
		{
			UI::Platform::Headless::HeadlessMenu* menu = open.back();
			open.pop_back();
			if(const auto* item = menu->findItem(title))
				if(!item->submenu)
				{
					menu->choose(item->tag);
					return;
				}
			for(const auto& item : menu->getItems())
				if(item.submenu)
					open.push_back(item.submenu.get());
		}
	});
}

// A skin node of a name at a rectangle.
std::unique_ptr<FViewNode> nodeNamed(const char8* name, const Rect& rect)
{
	auto node = std::make_unique<FViewNode>();
	node->setName(name);
	node->setRect(rect);
	return node;
}

} // namespace PresetControllerDetail

using namespace PresetControllerDetail;

class PresetControllerTest : public ControlWindowTest
{
};

TEST_F(PresetControllerTest, ValuesByNameAreMadeOnceAndFollowTheSelection)
{
	IPtr<FPresetList> list = makeList();
	auto* value = new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0);
	IPtr<UPresetController> presets = owned(new UPresetController(value));
	EXPECT_EQ(presets->getValue("preset list"), value);
	Binding::Value* store = presets->getValue("store preset");
	ASSERT_NE(store, nullptr);
	EXPECT_EQ(presets->getValue("store preset"), store);
	EXPECT_EQ(presets->getValue("anything"), nullptr);

	// "rename preset" is off while nothing or a read-only preset is current.
	Binding::Value* rename = presets->getValue("rename preset");
	EXPECT_FALSE(rename->isEnabled());
	value->setValue(0);
	Testing::deliverDeferred();
	EXPECT_TRUE(rename->isEnabled());
	value->setValue(1);
	Testing::deliverDeferred();
	EXPECT_FALSE(rename->isEnabled());

	// The menu value: the same on every request; its separator does nothing; remove removes.
	auto* menu = castTo<UMenuValue>(presets->getValue("storeremovemenu"));
	ASSERT_NE(menu, nullptr);
	EXPECT_EQ(presets->getValue("storeremovemenu"), menu);
	value->setValue(0);
	menu->setValue(0);
	presets->update(static_cast<CmObject*>(menu), 1);
	EXPECT_EQ(list->countPresets(false), 2);
	menu->setValue(UPresetController::kRemoveTag);
	presets->update(static_cast<CmObject*>(menu), 1);
	EXPECT_EQ(list->countPresets(false), 1);
	EXPECT_EQ(value->getValue(), -1);
}

TEST_F(PresetControllerTest, TheSkinNodesMakeTheOptionMenuAndOpenThePresetList)
{
	IPtr<FPresetList> list = makeList();
	auto* value = new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0);
	IPtr<UPresetController> presets = owned(new UPresetController(value));
	auto control = nodeNamed("preset control", Rect(0, 0, 80, 20));
	IPtr<UView> made = owned(presets->createView(control.get(), nullptr));
	auto* option = castTo<UPresetOptionMenu>(made.get());
	ASSERT_NE(option, nullptr);
	EXPECT_EQ(uint32(option->getStyle()), UPresetController::kDefaultMenuStyle);
	EXPECT_EQ(option->getValue(), value);

	// "openPresetList" pops the presets over the remembered view and sets the choice.
	auto* anchor = openInWindow(new UView(Rect(10, 10, 60, 30), nullptr), 100, 50);
	auto listNode = nodeNamed("presetList", Rect(10, 10, 60, 30));
	EXPECT_EQ(presets->verifyView(anchor, listNode.get()), anchor);
	EXPECT_EQ(presets->getPresetListView(), anchor);
	auto open = nodeNamed("openPresetList", Rect());
	answerTitle(u"fixed");
	EXPECT_EQ(presets->createView(open.get(), nullptr), nullptr);
	EXPECT_EQ(value->getValue(), 1);
	// Once the view has gone the reference is dropped and nothing opens.
	closeWindow();
	const size_t shown = menus().getPopups().size();
	EXPECT_EQ(presets->createView(open.get(), nullptr), nullptr);
	EXPECT_EQ(presets->getPresetListView(), nullptr);
	EXPECT_EQ(menus().getPopups().size(), shown);
}

TEST_F(PresetControllerTest, TheOptionMenuPopsSubListsAndRenamesOnOptionClick)
{
	IPtr<FPresetList> list = makeList();
	list->newSubList(u"More")->addPreset(new CmString(u"3"), u"deep", true, -1);
	IPtr<UPresetListValue> value = owned(new UPresetListValue(static_cast<CmObject*>(nullptr), list, 0));
	auto* option = openInWindow(new UPresetOptionMenu(Rect(0, 0, 100, 20), 0x20, value), 120, 30);
	answerTitle(u"deep");
	press(20, 10);
	mouse(Record::kUp, 20, 10, 1);
	EXPECT_EQ(value->getValue(), 2) << "the preset of the sub-list";
	EXPECT_EQ(option->getRenameEdit(), nullptr);

	// Option-click on a writable preset: the rename edit over the menu, with the name.
	value->setValue(0);
	Testing::deliverDeferred();
	press(20, 10, 1, 2);
	mouse(Record::kUp, 20, 10, 1, 2);
	UTextEdit* edit = option->getRenameEdit();
	ASSERT_NE(edit, nullptr);
	String shown;
	edit->getText(shown);
	EXPECT_EQ(std::u16string(shown.text16()), u"a");
	EXPECT_TRUE(edit->isOpen());
	// The wheel does nothing while it is open.
	IPtr<FMessage> wheel = owned(new FMessage("Wheel"));
	wheel->setFloat("Distance", 1);
	EXPECT_EQ(option->notify(wheel), 1);
	EXPECT_EQ(value->getValue(), 0);
	// The edit ends: the preset takes the text.
	edit->setTextFromString(u"renamed");
	UDesktop::getInstance()->setEditControl(nullptr);
	option->update(static_cast<CmObject*>(edit), 1);
	EXPECT_EQ(std::u16string(list->getPresetName(0)), u"renamed");
	EXPECT_FALSE(edit->isOpen());

	// On a read-only preset the Option-click opens the preset menu instead.
	value->setValue(1);
	Testing::deliverDeferred();
	menus().answerPopup(-1);
	const size_t before = menus().getPopups().size();
	press(20, 10, 1, 2);
	mouse(Record::kUp, 20, 10, 1, 2);
	EXPECT_EQ(menus().getPopups().size(), before + 1);
	EXPECT_EQ(value->getValue(), 1);

	// A copy starts without the original's edit.
	IPtr<UPresetOptionMenu> copy = owned(static_cast<UPresetOptionMenu*>(option->clone()));
	EXPECT_EQ(copy->getRenameEdit(), nullptr);
	closeWindow();
}

class OrganizePresetsTest : public ControlWindowTest
{
protected:
	void SetUp() override
	{
		ControlWindowTest::SetUp();
		root = std::filesystem::temp_directory_path() / ("sw-organize-" + std::to_string(::getpid()));
		std::filesystem::remove_all(root);
		std::filesystem::create_directories(root);
		files = owned(new FFilePresetList(FNPath(root.string(), FPath::kFolder)));
		for(const char16* name : {u"a", u"b", u"c"})
		{
			IPtr<CmString> state = owned(new CmString(name));
			files->addPreset(state, name, true, -1);
		}
	}
	void TearDown() override
	{
		files.reset();
		std::filesystem::remove_all(root);
		ControlWindowTest::TearDown();
	}
	// Runs the dialog with a step inside it, then confirms or cancels.
	bool runWith(UOrganizePresetsDialogController& dialog, std::function<void()> step, bool confirm)
	{
		controller->postJob([this, step, confirm] {
			step();
			const auto& stack = desktop->getModalStack();
			if(auto* modal = stack.empty() ? nullptr : castTo<UModalDialog>(stack.back()))
			{
				if(confirm)
					modal->onKeyDown(UKeyCode(0, 4, 0));
				else
					modal->requestClose();
			}
		});
		return dialog.run(nullptr);
	}
	bool exists(const char8* name) const { return std::filesystem::exists(root / name); }

	std::filesystem::path root;
	IPtr<FFilePresetList> files;
};

TEST_F(OrganizePresetsTest, ChangesReachTheFilesOnlyWhenConfirmed)
{
	{
		UOrganizePresetsDialogController dialog(files);
		EXPECT_FALSE(runWith(dialog, [&] {
			UStringList* list = dialog.getStringList();
			ASSERT_NE(list, nullptr);
			EXPECT_EQ(list->getCount(), 3);
			list->setSelection(0);
			dialog.getValues().getValue("delete")->performEdit(1);
			EXPECT_EQ(list->getCount(), 2);
			EXPECT_TRUE(exists("a.xml")) << "nothing is deleted before confirmation";
		}, false));
		EXPECT_TRUE(exists("a.xml"));
		EXPECT_EQ(files->countPresets(false), 3);
	}
	UOrganizePresetsDialogController dialog(files);
	EXPECT_TRUE(runWith(dialog, [&] {
		UStringList* list = dialog.getStringList();
		list->setSelection(0);
		dialog.getValues().getValue("delete")->performEdit(1);
	}, true));
	EXPECT_FALSE(exists("a.xml"));
	EXPECT_EQ(files->countPresets(false), 2);
}

TEST_F(OrganizePresetsTest, RowsMoveAndRefusedDeletesKeepTheirRows)
{
	IPtr<FPresetList> plain = owned(new FPresetList(u"P"));
	plain->addPreset(new CmString(u"1"), u"one", true, -1);
	plain->addPreset(new CmString(u"2"), u"two", false, -1);
	plain->addPreset(new CmString(u"3"), u"three", true, -1);
	UOrganizePresetsDialogController dialog(plain);
	UView* content = dialog.buildDialog();
	IPtr<UView> hold = owned(content);
	UStringList* list = dialog.getStringList();
	ASSERT_NE(list, nullptr);
	Binding::Value* moveUp = dialog.getValues().getValue("moveUp");
	Binding::Value* moveDown = dialog.getValues().getValue("moveDown");
	// The first row cannot move up, the last not down.
	list->setSelection(0);
	Testing::deliverDeferred();
	dialog.update(list->getSelectionValue(), 1);
	EXPECT_FALSE(moveUp->isEnabled());
	EXPECT_TRUE(moveDown->isEnabled());
	list->setSelection(2);
	dialog.update(list->getSelectionValue(), 1);
	EXPECT_FALSE(moveDown->isEnabled());
	moveDown->setValue(1);
	dialog.update(moveDown, 1);
	EXPECT_EQ(std::u16string(list->getString(2).text16()), u"three") << "moveDown on the last row does nothing";
	moveUp->setValue(1);
	dialog.update(moveUp, 1);
	EXPECT_EQ(std::u16string(list->getString(1).text16()), u"three");
	EXPECT_EQ(list->getSelection(), 1);

	// The read-only "two" (now row 2) refuses to go and keeps its row.
	list->setSelection(2);
	Binding::Value* remove = dialog.getValues().getValue("delete");
	remove->setValue(1);
	dialog.update(remove, 1);
	ASSERT_EQ(list->getCount(), 3);
	EXPECT_EQ(std::u16string(list->getString(2).text16()), u"two");
	list->setSelection(0);
	dialog.update(remove, 1);
	EXPECT_EQ(list->getCount(), 2);
	EXPECT_EQ(std::u16string(list->getString(0).text16()), u"three");

	// Applied: "one" gone, "three" before "two".
	EXPECT_TRUE(dialog.apply());
	ASSERT_EQ(plain->countPresets(false), 2);
	EXPECT_EQ(std::u16string(plain->getPresetName(0)), u"three");
	EXPECT_EQ(std::u16string(plain->getPresetName(1)), u"two");

	// Without a list there is no copy and nothing to apply.
	IPtr<CmString> other = owned(new CmString(u"x"));
	UOrganizePresetsDialogController none(other);
	EXPECT_EQ(none.getCopy(), nullptr);
	EXPECT_FALSE(none.apply());
}

} // namespace Quillmark::HeadlessTesting
