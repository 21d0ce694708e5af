// Storing and renaming presets through the common input dialog on the headless platform:
// a new name, an empty name asked again, a cancelled dialog, "Overwrite" that replaces the old
// preset in place, an overwrite that cannot be written (the old file stays), the storage mode,
// and renaming with the dialog.

#include "gui/tests/WindowTestSupport.h"

#include "archive/Leftovers.h"
#include "base/CmString.h"
#include "components/FFilePresetList.h"
#include "core/AlertDialog.h"
#include "core/ComponentContext.h"
#include "files/FNPath.h"
#include "gui/app/UDesktop.h"
#include "gui/controls/UPresetListValue.h"
#include "gui/controls/UTextEdit.h"
#include "gui/dialogs/UModalDialog.h"
#include "gui/menus/UKeyCode.h"
#include "ui/platform/IPlugView.h"

#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace Quillmark::WindowTesting {

namespace PresetStoreTesting {

struct AnsweringAlerts : Alert::IDialog
{
	Alert::Result run(const Alert::Configuration& configuration) override
	{
		messages.push_back(configuration.message);
		Alert::Result result;
		result.answer = answer;
		return result;
	}
	std::vector<std::u16string> messages;
	// The first button.
	int32 answer = 1;
};

// Keeps a text as its state.
class TextStorage : public IPresetStorage
{
public:
	FObject* createPresetData(FUnknown*) override { return new CmString(state.c_str()); }
	bool applyPresetData(FUnknown*, FObject* data) override
	{
		auto* text = objectCast<CmString>(data);
		if(text)
			state = text->text16();
		return text != nullptr;
	}
	std::u16string state = u"stored state";
};

std::u16string textOf(CmObject* object)
{
	auto* text = castTo<CmString>(object);
	return text && text->text16() ? std::u16string(text->text16()) : std::u16string(u"<none>");
}

} // namespace PresetStoreTesting

using namespace PresetStoreTesting;

class PresetStoreTest : public WindowCoreTest
{
protected:
	void SetUp() override
	{
		WindowCoreTest::SetUp();
		application->registry().set(Core::makeBorrowedRecord<Alert::IDialog>(&alerts));
		Alert::getDialog(true);
		list = owned(new FPresetList(u"L"));
		list->addPreset(new CmString(u"one"), u"a", true, -1);
		list->addPreset(new CmString(u"two"), u"b", true, -1);
		target = owned(new CmString(u"edited"));
	}
	void TearDown() override
	{
		while(!desktop->getModalStack().empty())
			desktop->getModalStack().back()->closeAndRelease();
		application->registry().remove(Alert::IDialog::interfaceName);
		Alert::getDialog(true);
		WindowCoreTest::TearDown();
	}
	// Answers the dialogs in turn: a text typed and confirmed, or null to cancel. The titles
	// the dialogs showed are recorded.
	void answer(std::vector<const char16*> texts)
	{
		for(const char16* text : texts)
		{
			controller->postJob([this, text] {
				const auto& stack = desktop->getModalStack();
				auto* dialog = stack.empty() ? nullptr : castTo<UModalDialog>(stack.back());
				ASSERT_NE(dialog, nullptr);
				titles.push_back(dialog->getTitle().text16() ? dialog->getTitle().text16() : u"");
				UView* found = nullptr;
				ASSERT_FALSE(findChildViewOfClass(dialog, ViewClassFilter{"UTextEdit"}, found));
				auto* edit = castTo<UTextEdit>(found);
				ASSERT_NE(edit, nullptr);
				String shown;
				edit->getText(shown);
				shownTexts.push_back(shown.text16() ? shown.text16() : u"");
				if(!text)
				{
					dialog->requestClose();
					return;
				}
				edit->beginEdit();
				edit->getField()->setText(text, uint32(std::char_traits<char16>::length(text)));
				void* object = nullptr;
				ASSERT_EQ(edit->getField()->queryInterface(IPlugView::iid, &object), ResultOk);
				auto* plugView = static_cast<IPlugView*>(object);
				plugView->release();
				plugView->handleKeyDown(0, 4, 0); // Return in the field ends its edit
			});
			// Return in the dialog confirms it; a dialog already closed leaves the stack as it is.
			if(text)
				controller->postJob([this] {
					const auto& stack = desktop->getModalStack();
					if(auto* dialog = stack.empty() ? nullptr : castTo<UModalDialog>(stack.back()))
						dialog->onKeyDown(UKeyCode(0, 4, 0));
				});
		}
	}

	AnsweringAlerts alerts;
	IPtr<FPresetList> list;
	IPtr<CmString> target;
	std::vector<std::u16string> titles;
	std::vector<std::u16string> shownTexts;
};

TEST_F(PresetStoreTest, ANewNameIsAddedAndSelected)
{
	IPtr<UPresetListValue> value = owned(new UPresetListValue(target, list, 0));
	answer({u"", u"fresh"});
	EXPECT_TRUE(value->storePreset(nullptr));
	EXPECT_EQ(titles, (std::vector<std::u16string>{u"Save Preset", u"Save Preset"})) << "the empty name is asked again";
	ASSERT_EQ(list->countPresets(false), 3);
	EXPECT_EQ(std::u16string(list->getPresetName(2)), u"fresh");
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_EQ(textOf(list->getPresetObject(2)), u"edited");
	EXPECT_NE(list->getPresetObject(2), target.get()) << "the list keeps a copy";

	// A cancelled dialog changes nothing.
	answer({nullptr});
	EXPECT_FALSE(value->storePreset(u"Keep"));
	EXPECT_EQ(titles.back(), u"Keep");
	EXPECT_EQ(list->countPresets(false), 3);
	EXPECT_EQ(value->getValue(), 2);
	EXPECT_EQ(shownTexts.back(), u"fresh") << "the current writable preset's name is offered";
}

TEST_F(PresetStoreTest, OverwriteReplacesThePresetInItsPlace)
{
	IPtr<UPresetListValue> value = owned(new UPresetListValue(target, list, 0));
	alerts.answer = 1;
	answer({u"a"});
	EXPECT_TRUE(value->storePreset(nullptr));
	ASSERT_EQ(alerts.messages.size(), 1u);
	EXPECT_EQ(alerts.messages[0], u"There already is a preset named\n\"a\"!\nDo you want to overwrite it?");
	ASSERT_EQ(list->countPresets(false), 2);
	EXPECT_EQ(std::u16string(list->getPresetName(0)), u"a");
	EXPECT_EQ(textOf(list->getPresetObject(0)), u"edited");
	EXPECT_EQ(value->getValue(), 0);

	// Declined: false, the list as it was.
	target->assign(u"again");
	alerts.answer = 2;
	answer({u"b"});
	EXPECT_FALSE(value->storePreset(nullptr));
	EXPECT_EQ(textOf(list->getPresetObject(1)), u"two");
}

TEST_F(PresetStoreTest, AnOverwriteThatCannotBeWrittenKeepsTheOldPreset)
{
	namespace fs = std::filesystem;
	const fs::path folder = fs::temp_directory_path() / ("sw-preset-store-" + std::to_string(::getpid()));
	fs::remove_all(folder);
	fs::create_directories(folder);
	IPtr<FFilePresetList> files = owned(new FFilePresetList(FNPath(folder.string(), FPath::kFolder)));
	IPtr<CmString> old = owned(new CmString(u"old"));
	ASSERT_EQ(files->addPreset(old, u"Keep", true, -1), 0);
	IPtr<UPresetListValue> value = owned(new UPresetListValue(target, files, 0));
	// The place of the new file's temporary is taken (root writes into read-only folders).
	if(::geteuid() == 0)
		fs::create_directory(folder / ("Keep.xml" + Leftovers::nameFor(".tmp", "")));
	else
		fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
	alerts.answer = 1;
	answer({u"Keep"});
	EXPECT_FALSE(value->storePreset(nullptr));
	fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
	IPtr<CmObject> kept = owned(files->getPresetObject(0));
	EXPECT_EQ(textOf(kept), u"old");
	EXPECT_EQ(files->countPresets(false), 1);
	value.reset();
	files.reset();
	fs::remove_all(folder);
}

TEST_F(PresetStoreTest, TheStorageMakesAndTakesTheState)
{
	TextStorage storage;
	IPtr<UPresetListValue> value = owned(new UPresetListValue(nullptr, list, &storage, 0));
	answer({u"kept"});
	EXPECT_TRUE(value->storePreset(nullptr));
	EXPECT_EQ(textOf(list->getPresetObject(2)), u"stored state");
	value->setValue(0);
	EXPECT_EQ(storage.state, u"one");
}

TEST_F(PresetStoreTest, RenamingAsksForTheNewName)
{
	IPtr<UPresetListValue> value = owned(new UPresetListValue(target, list, 0));
	value->setValue(1);
	answer({u"renamed"});
	EXPECT_TRUE(value->renameCurrentPreset(nullptr));
	EXPECT_EQ(titles, std::vector<std::u16string>{u"Rename Preset"});
	EXPECT_EQ(shownTexts, std::vector<std::u16string>{u"b"});
	EXPECT_EQ(std::u16string(list->getPresetName(1)), u"renamed");

	// The command hook stores through the same dialog.
	UPresetControllerHook hook(value, 1);
	answer({nullptr});
	EXPECT_TRUE(hook.selectItem(0, nullptr, nullptr));
	EXPECT_EQ(titles.back(), u"Save Preset");
}

} // namespace Quillmark::WindowTesting
