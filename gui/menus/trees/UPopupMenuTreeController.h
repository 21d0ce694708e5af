#pragma once
// The controller of the menu tree popup: it makes the tree view and the search field of the
// popup's skin, chooses the skin (the program's when it has menu tree templates, else a built-in
// one) and builds and opens the popup window.

#include "gui/menus/trees/UMenuTreeController.h"

#include <memory>

namespace Quillmark {

class FViewNode;
class UIDescription;
class UIWizard;
class UPopupWindow;
class ViewVirtualKeyListener;

namespace MenuTrees {

class UPopupMenuTreeController : public UMenuTreeController
{
public:
	SW_OBJECT_CLASS(UPopupMenuTreeController, UMenuTreeController)

	static constexpr const char8* kTemplateName = "MenuTreeSelector";
	static constexpr const char8* kDropDownTemplateName = "MenuTreeSelectorDropDown";

	explicit UPopupMenuTreeController(UMenu* root);
	UPopupMenuTreeController(UMenu* root, std::vector<UMenu*> menus, int32 index, int32* resultIndex);
	~UPopupMenuTreeController() override;

	CmObject* clone() const override { return nullptr; }
	// "tree": the tree view; "textField": the search field.
	UView* createView(FViewNode* node, UIDescription* description) override;
	// The view the skin made for "filter" becomes the search field when there is none yet.
	UView* verifyView(UView* view, FViewNode* node) override;
	// "Before Open" installs the focus policy from the search field into the tree.
	int32 notify(FMessage* message) override;
	UView* getFilterView() override { return searchField.get(); }

	// The program's wizard when its skin has either menu tree template, else a private one
	// holding the built-in template.
	static UIWizard* getWizard();

	// The chosen item of a modal popup; null for a non-modal one, and when nothing opens.
	static UMenuItem* popupMenuTree(const Point& anchor, UMenu* menu, UWindow* window, ISelectCallback* callback,
	                                bool shrinkAllowed, bool modal, UPopupWindow*& outWindow, uint32 options,
	                                bool useWindowMonitor, const char8* templateName);
	// The same over several menus with a drop-down. The index of the menu shown last is written
	// through resultIndex when a modal popup closes; a non-modal call must pass none.
	static UMenuItem* popupMenuListTree(const Point& anchor, const std::vector<UMenu*>& menus, int32 index,
	                                    int32* resultIndex, UWindow* window, ISelectCallback* callback,
	                                    bool shrinkAllowed, bool modal, UPopupWindow*& outWindow, uint32 options,
	                                    bool useWindowMonitor, const char8* templateName);

private:
	void takeSearchField(UView* view);
	static UMenuItem* popup(UPopupMenuTreeController* controller, const char8* templateName, const Point& anchor,
	                        UWindow* window, ISelectCallback* callback, bool shrinkAllowed, bool modal,
	                        UPopupWindow*& outWindow, uint32 options, bool useWindowMonitor);

	std::unique_ptr<ViewVirtualKeyListener> keyListener;
	IPtr<UView> searchField;
};

} // namespace MenuTrees

} // namespace Quillmark
