#pragma once
// What a native menu holds as its listener: a counted link to the menu's own listener. The
// platform may keep native menus after the menu or menu bar went (a window holding its native
// menu bar); the link is then cut and answers nothing.

#include "ui/platform/IMenu.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark {

class MenuListenerLink : public UI::Platform::CountedPlatformObject<UI::Platform::IMenuListener>
{
public:
	explicit MenuListenerLink(UI::Platform::IMenuListener* target) : target(target) {}

	// Called by the owner when it goes.
	void disconnect() { target = nullptr; }
	bool isConnected() const { return target != nullptr; }

	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == UI::Platform::IMenuListener::iid || iid == FUnknown::iid)
			return answer(static_cast<UI::Platform::IMenuListener*>(this), object);
		return refuse(object);
	}

	tresult isItemEnabled(UI::Platform::IMenu* menu, int32 tag) override
	{
		return target ? target->isItemEnabled(menu, tag) : ResultFalse;
	}
	void itemSelected(UI::Platform::IMenu* menu, int32 tag, const UI::Platform::KeyCode* key) override
	{
		if(target)
			target->itemSelected(menu, tag, key);
	}
	void itemHighlighted(UI::Platform::IMenu* menu, int32 tag) override
	{
		if(target)
			target->itemHighlighted(menu, tag);
	}
	void menuWillOpen(UI::Platform::IMenu* menu) override
	{
		if(target)
			target->menuWillOpen(menu);
	}
	void menuDidClose(UI::Platform::IMenu* menu) override
	{
		if(target)
			target->menuDidClose(menu);
	}

private:
	~MenuListenerLink() override = default;

	UI::Platform::IMenuListener* target;
};

} // namespace Quillmark
