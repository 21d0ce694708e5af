#pragma once
// Copies the menu bar's menus into an editor's context menu, keeping only the command items that
// the editor (or, with a window, the command dispatch for it) can carry out.

#include "base/CmContainer.h"

#include <vector>

namespace Quillmark {

class GEditController;
class UMenu;
class UMenuItem;
class UWindow;

class GEditorMenuCopyHook : public CmObjectFilter
{
public:
	GEditorMenuCopyHook(GEditController* editor, UWindow* window);
	GEditorMenuCopyHook(const GEditorMenuCopyHook&) = delete;
	GEditorMenuCopyHook& operator=(const GEditorMenuCopyHook&) = delete;
	~GEditorMenuCopyHook() override;

	// A shown command item of a command outside "File" that the editor can carry out.
	bool matches(CmObject* item) override;
	bool accepts(UMenuItem* item);
	// Copies the source's accepted items into the target (into the submenu when one is given),
	// a menu marked "one2oneContext" whole. The separator wish is shared across calls. Each
	// source menu is copied once, so a menu that contains itself ends.
	void copyMenu(UMenu& target, UMenu& source, bool& separatorWanted, UMenu* intoSubmenu);

private:
	GEditController* editor; // one reference
	UWindow* window;         // one reference, may be null
	std::vector<const UMenu*> visited;
};

} // namespace Quillmark
