#pragma once
// Lets a plug-in put its own commands into the application's menus and take them out again.
// Every item it adds carries the key "ZRV" and the owner's number, which is how cleaning finds
// exactly that owner's items. Made through the host classes by its interface id.

#include "base/CmObject.h"
#include "ui/plugin/IHostApplication.h"

namespace Quillmark {

class UMenu;

class UHostMenuBar : public CmObject, public IHostMenuBar
{
public:
	SW_OBJECT_CLASS(UHostMenuBar, CmObject)

	static void linkClassRecords();

	UHostMenuBar() = default;
	CmObject* clone() const override { return new UHostMenuBar; }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	tresult addMenuItem(uint64 owner, const char8* menuPath, const char16* title, int32 group, const char8* category,
	                    const char8* name) override;
	tresult cleanupMenu(uint64 owner) override;

	// Where an item of that title goes in the group: the index of the first of the group's
	// plug-in items (keyed "ZRV", no submenu) whose title is not below it, else the group's
	// closing separator; -1 (the end) when the menu has fewer groups.
	static int32 findInsertPosition(const UMenu& menu, int32 group, const char16* title);
};

} // namespace Quillmark
