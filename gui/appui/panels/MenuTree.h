#pragma once
// A value's choices as a filterable tree in a window built from a skin template: a popup below
// the control that opens it, or a free panel. The controller adds the header, footer, tree and
// filter views of the templates to the generic menu tree controller; the edit gesture begun on
// the value when the popup opens ends when its window closes.

#include "base/FUnknown.h"
#include "base/Rect.h"
#include "core/WeakAddressRef.h"
#include "gui/menus/SelectCallbackFullAdapter.h"
#include "gui/menus/trees/UMenuTreeController.h"
#include "gui/window/GuardedPtr.h"

#include <functional>
#include <string>

namespace Quillmark {

class GTreeInformer;
class UMenu;
class UWindow;

namespace Binding {
class Value;
}

namespace AppUI::Panels::MenuTree {

// The object a tree reports to (a control's option-tree popup): told when the menu is about to
// show and when an item is chosen. Trees refer to it through its weak guard, so that it may go
// while a tree's window is still open.
class Listener : public MenuTrees::SelectCallbackFullAdapter, public Core::WeakGuard
{
};

struct Params
{
	// The bits of the flag byte.
	enum Flags : uint8
	{
		// Set: the popup may take the larger share of the screen.
		kNotCompact = 0x01,
		kShowHeader = 0x02,
		kShowFooter = 0x04,
		kTreeOptions = 0x08,
		kTreeStyle = 0x10
	};
	static constexpr uint8 kOwnFlags = 0x1F;

	static constexpr const char8* kPanelTemplate = "SurfaceMenuTreeSelectorPanel";
	static constexpr const char8* kPopupTemplate = "SurfaceMenuTreeSelectorPopup";
	static constexpr const char8* kHeaderTemplate = "SurfaceMenuTreeSelectorHeader";
	static constexpr const char8* kFooterTemplate = "SurfaceMenuTreeSelectorFooter";

	// The menu shown is a menu value's own one when it has items (taken between the value's
	// popup notices), else one made for the value.
	explicit Params(Binding::Value* value);
	Params(const Params&);
	Params& operator=(const Params&);
	~Params();

	IPtr<Binding::Value> value;
	IPtr<UMenu> menu;
	// Null: the tree makes its own over the menu.
	IPtr<GTreeInformer> informer;
	// Screen rectangle of the control the tree opens for.
	Rect anchor;
	GuardedPtr<Listener> listener;
	// The window that becomes the new window's parent; may be null. Not owned.
	UWindow* window = nullptr;
	std::string title;
	// Empty texts stand for the default templates.
	std::string windowTemplate;
	std::string headerTemplate;
	std::string footerTemplate;
	uint8 flags = 0;
	// Runs once when a window that opened closes; never when none opened.
	std::function<void()> onClose;
};

class PanelMenuTreeController : public MenuTrees::UMenuTreeController
{
public:
	SW_OBJECT_CLASS(PanelMenuTreeController, MenuTrees::UMenuTreeController)

	explicit PanelMenuTreeController(const Params& params);

	CmObject* clone() const override { return nullptr; }
	// "tree", "header" and "footer".
	UView* createView(FViewNode* node, UIDescription* description) override;
	// The first view made for a "filter" node is the filter view.
	UView* verifyView(UView* view, FViewNode* node) override;
	// "showHeader" and "showFooter" follow the flags.
	bool getFlag(const char8* name) override;
	// "Before Open" installs the focus policy from the filter view into the tree.
	int32 notify(FMessage* message) override;
	UView* getFilterView() override { return filterView.get(); }

	// Selects the item the menu value stands for in the tree.
	void selectCurrent();

private:
	UView* createTemplate(const std::string& name, const char8* fallback, FViewNode* node);

	Params params;
	IPtr<UView> filterView;
};

// True when the window opened.
bool openPanel(const Params& params);
// True when the popup opened. With a listener and a menu the value's edit begins, and ends when
// the popup closes, or at once when none opens.
bool openPopup(Params& params);
// A menu value's edit ends when the window closes, with the value's after-popup notice.
void closeWindow(const Params& params, UWindow* window);

} // namespace AppUI::Panels::MenuTree

} // namespace Quillmark
