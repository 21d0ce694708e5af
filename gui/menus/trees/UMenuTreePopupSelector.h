#pragma once
// The menu tree popup of a value behind the popup selector interface: its own window centred on a
// monitor, stepped by the owner, and written back to the value when it closes.

#include "base/CmObject.h"
#include "gui/menus/ISelectCallback.h"
#include "gui/menus/trees/IPopupSelector.h"
#include "gui/window/ICloseWindowNotification.h"

#include <vector>

namespace Quillmark {

class GTreeViewer;
class UMenu;
class UWindow;

namespace Binding {
class Value;
}

namespace MenuTrees {

class UPopupMenuTreeController;

class UMenuTreePopupSelector : public CmObject, public IPopupSelector, public ICloseWindowNotification
{
public:
	SW_OBJECT_CLASS(UMenuTreePopupSelector, CmObject)

	UMenuTreePopupSelector(Binding::Value* value, UWindow* owner, int32 monitor);
	// The drop-down form over several menus.
	UMenuTreePopupSelector(Binding::Value* value, UWindow* owner, int32 monitor, std::vector<UMenu*> menus,
	                       int32 index, ISelectCallback* callback);
	~UMenuTreePopupSelector() override;
	UMenuTreePopupSelector(const UMenuTreePopupSelector&) = delete;
	UMenuTreePopupSelector& operator=(const UMenuTreePopupSelector&) = delete;

	CmObject* clone() const override { return nullptr; }

	int32 open() override;
	// Twice the row count would only spin: at most one step per row.
	int32 step(int32 n) override;
	CmObject* getFocusObject() override;
	bool openFocusEntry() override;
	int32 close(bool accept) override;
	void setCloseTarget(CloseTarget target) override { closeTarget = target; }
	// The window, or the owner window, closed: accepted when an item was chosen.
	void windowClosed(FUnknown* window) override;

	UWindow* getWindow() const { return window.get(); }
	UPopupMenuTreeController* getController() const { return controller.get(); }
	// The index of the list's menu shown last.
	int32 getResultIndex() const { return resultIndex; }

private:
	// Through the controller's tree view on each call: the window owns the viewer.
	GTreeViewer* getViewer() const;
	void forgetWindows();

	IPtr<Binding::Value> value;
	IPtr<UWindow> owner;
	int32 monitor;
	bool listForm = false;
	std::vector<IPtr<UMenu>> menus;
	int32 index = 0;
	int32 resultIndex = 0;
	Core::ReferencePtr<ISelectCallback> selectCallback;
	IPtr<UMenu> menu;
	IPtr<UPopupMenuTreeController> controller;
	IPtr<UWindow> window;
	CloseTarget closeTarget = nullptr;
	bool editOpened = false;
	bool closing = false;
};

} // namespace MenuTrees

} // namespace Quillmark
