#pragma once
// What the menu tests share: the headless platform around each test, a target that records the
// menu messages it gets, and a native menu that records every call the mirror makes.

#include "base/FMessage.h"
#include "gui/menus/MenuUpdater.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"
#include "platform/headless/HeadlessMenus.h"
#include "platform/headless/tests/HeadlessTestSupport.h"
#include "ui/platform/IFactory.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark::MenuTesting {

using UI::Platform::Headless::HeadlessMenu;
using UI::Platform::Headless::HeadlessMenuFactory;

// Records "MenuSelect" and "MenuCanSelect" and answers the latter as told.
class RecordingTarget : public CmObject
{
public:
	struct Call
	{
		std::string name;
		int64 tag = 0;
		bool hasKey = false;
		int64 key = 0;
		CmObject* item = nullptr;
	};

	int32 notify(FMessage* message) override
	{
		Call call;
		call.name = message->getName();
		call.tag = message->getInt("Tag");
		call.hasKey = message->hasAttribute("Key");
		call.key = call.hasKey ? message->getInt("Key") : 0;
		call.item = message->getObject("MenuItem");
		calls.push_back(call);
		if(call.name == "MenuCanSelect")
			return canSelectAnswer;
		if(onSelect)
			onSelect(message);
		return 1;
	}

	int32 count(const char* name) const
	{
		int32 result = 0;
		for(const Call& call : calls)
			result += call.name == name ? 1 : 0;
		return result;
	}

	std::vector<Call> calls;
	int32 canSelectAnswer = 1;
	std::function<void(FMessage*)> onSelect;
};

// A native menu that writes down what the mirror does to it: inserts (tag and the tag before),
// removals, updates (tag and mask, with the description's parts) and submenus.
class RecordingNativeMenu : public UI::Platform::CountedPlatformObject<UI::Platform::IMenu>,
                            public UI::Platform::IMenuAccessor
{
public:
	struct Update
	{
		int32 tag = 0;
		uint32 mask = 0;
		bool hasTitle = false;
		bool hasIcon = false;
		uint32 key = 0;
	};

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(iid == UI::Platform::IMenu::iid || iid == FUnknown::iid)
			return answer(static_cast<UI::Platform::IMenu*>(this), object);
		return refuse(object);
	}
	uint32 addRef() override { return CountedPlatformObject::addRef(); }
	uint32 release() override { return CountedPlatformObject::release(); }

	tresult runUpdater(UI::Platform::IMenuUpdater* updater) override
	{
		return updater ? updater->updateMenu(this, this) : ResultInvalidArgument;
	}
	tresult performItem(int32) override { return ResultNotImplemented; }
	tresult setManualEnabling(bool on) override
	{
		manual = on;
		return ResultOk;
	}
	tresult setMenuOption(int32) override { return ResultNotImplemented; }
	tresult getMenuOption() override { return ResultNotImplemented; }

	tresult insertItem(const UI::Platform::MenuItemInfo& info, int32 beforeTag) override
	{
		if(beforeTag != -1 && std::find(tags.begin(), tags.end(), beforeTag) == tags.end())
			return ResultInvalidArgument;
		auto at = beforeTag == -1 ? tags.end() : std::find(tags.begin(), tags.end(), beforeTag);
		tags.insert(at, info.tag);
		inserts.push_back({info.tag, beforeTag});
		return ResultOk;
	}
	tresult removeItem(int32 tag) override
	{
		tags.erase(std::remove(tags.begin(), tags.end(), tag), tags.end());
		removals.push_back(tag);
		return ResultOk;
	}
	tresult updateItem(int32 tag, const UI::Platform::MenuItemInfo& info, uint32 mask) override
	{
		if(std::find(tags.begin(), tags.end(), tag) == tags.end())
			return ResultInternalError;
		updates.push_back({tag, mask, info.title != nullptr, info.icon != nullptr, info.key.toNumber()});
		return ResultOk;
	}
	UI::Platform::IMenu* createSubmenu(int32, UI::Platform::IMenuListener*) override { return nullptr; }
	tresult removeSubmenu(int32) override { return ResultOk; }

	std::vector<int32> tags;
	std::vector<std::pair<int32, int32>> inserts;
	std::vector<int32> removals;
	std::vector<Update> updates;
	bool manual = false;
};

class MenuTest : public HeadlessTesting::HeadlessTest
{
protected:
	HeadlessMenuFactory& factory()
	{
		return *static_cast<HeadlessMenuFactory*>(UI::Platform::getFactory()->getMenuFactory());
	}

	// Mirrors the menu into a new native menu of the headless platform (held by the menu).
	HeadlessMenu* mirror(UMenu& menu)
	{
		IPtr<UI::Platform::IMenu> native = owned(factory().createMenuBar(menu.getPlatformListener()));
		MenuUpdater::run(native, [&menu](UI::Platform::IMenu* target, UI::Platform::IMenuAccessor* accessor) {
			menu.setPlatformMenu(target, accessor);
			return ResultOk;
		});
		return static_cast<HeadlessMenu*>(native.get());
	}

	// Mirrors the menu into a recording native menu.
	IPtr<RecordingNativeMenu> record(UMenu& menu)
	{
		IPtr<RecordingNativeMenu> native = owned(new RecordingNativeMenu);
		MenuUpdater::run(native, [&menu](UI::Platform::IMenu* target, UI::Platform::IMenuAccessor* accessor) {
			menu.setPlatformMenu(target, accessor);
			return ResultOk;
		});
		return native;
	}

	static std::vector<std::u16string> titlesOf(const HeadlessMenu& native)
	{
		std::vector<std::u16string> result;
		for(const auto& item : native.getItems())
			result.push_back(item.isSeparator() ? u"-" : item.title);
		return result;
	}
};

} // namespace Quillmark::MenuTesting
