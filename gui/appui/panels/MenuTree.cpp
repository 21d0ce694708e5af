/*
 * Shows a menu as a tree in a panel or a popup window. Params settles which menu is used, and the
 * controller keeps a copy of them and supplies the views that the window template asks for by
 * name. Both open functions create the controller, let the wizard build the view, select the
 * current item and only then open the window. closeWindow() finally attaches the work to be done
 * when the window closes. A popup also begins a value edit beforehand, which a failed opening has
 * to end itself.
 */
#include "gui/appui/panels/MenuTree.h"

#include "base/FMessage.h"
#include "base/values/StringValue.h"
#include "gui/app/UBaseView.h"
#include "gui/appui/builder/CreatorParamParsing.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuValue.h"
#include "gui/menus/trees/PopupTreeFocusTraversalPolicy.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GTreeInformer.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/window/UPopupWindow.h"

#include <cstring>
#include <string_view>

namespace Quillmark::AppUI::Panels::MenuTree {

using Controls::Behaviors::beginValueEdit;
using Controls::Behaviors::endValueEdit;

namespace {

constexpr uint64 kTreeStyle = 0xC44002;
constexpr int32 kTreeOptions = 0x30002;
constexpr int32 kTreeOptionsExpandable = 0x38003;
constexpr int32 kTreeRowValue = 16;
constexpr int32 kTitleColumnWidth = 10;
constexpr uint32 kPopupWindowFlags = 0x128000;
constexpr int32 kValueTitleTag = 200;

// A missing node or one without a name matches nothing, so callers may use the node freely after a
// match.
bool nameIs(FViewNode* node, const char8* name)
{
	return node && node->getName() && std::strcmp(node->getName(), name) == 0;
}

const char8* orDefault(const std::string& name, const char8* fallback)
{
	// The pointer may belong to the given string and is valid only as long as that string is
	// unchanged.
	return name.empty() ? fallback : name.c_str();
}

// The tree's select callback: it passes everything on to the listener while the listener
// lives, and answers as if nobody listened once it has gone.
class GuardedListener : public MenuTrees::SelectCallbackFullAdapter
{
public:
	explicit GuardedListener(const GuardedPtr<Listener>& listener) : listener(listener) {}

	bool onItemChosen(UMenuItem* item, int32 how) override
	{
		// Held for the length of the call, since the listener's own reaction could otherwise
		// release it halfway; the methods below do the same.
		Core::ReferencePtr<Listener> live(listener.get());
		return live ? live->onItemChosen(item, how) : SelectCallbackAdapter::onItemChosen(item, how);
	}
	void onListIndexChanged(int32 index) override
	{
		if(Core::ReferencePtr<Listener> live(listener.get()); live)
			live->onListIndexChanged(index);
	}
	bool onExtraItemChosen(UMenuItem* item) override
	{
		Core::ReferencePtr<Listener> live(listener.get());
		return live && live->onExtraItemChosen(item);
	}
	int32 onBeforeDropDown(UMenu* menu) override
	{
		Core::ReferencePtr<Listener> live(listener.get());
		return live ? live->onBeforeDropDown(menu) : 0;
	}
	Binding::Value* findValue(const char8* name) override
	{
		Core::ReferencePtr<Listener> live(listener.get());
		return live ? live->findValue(name) : nullptr;
	}

private:
	GuardedPtr<Listener> listener;
};

// The edit that opening began ends; the menu value hears that its popup is over.
void endPopupEdit(Binding::Value* value)
{
	// The edit ends before the menu value is told, so afterPopup() runs with it already closed.
	endValueEdit(value);
	if(UMenuValue* menuValue = UMenuValue::fromValue(value))
		menuValue->afterPopup();
}

} // namespace

// ---- Params ----

Params::Params(Binding::Value* given) : value(given)
{
	flags &= uint8(~kOwnFlags);
	if(UMenuValue* menuValue = UMenuValue::fromValue(given))
	{
		UMenuValue::PopupGuard guard(menuValue);
		UMenu* own = menuValue->getMenu();
		// A menu value's own menu is shared if it has items; an empty one counts as none, and a
		// menu is made from the value instead.
		if(own && own->countItems() > 0)
		{
			menu = own;
			return;
		}
	}
	menu = owned(UMenuValue::makeMenu(given, nullptr, 0, false));
}

Params::Params(const Params&) = default;
Params& Params::operator=(const Params&) = default;
Params::~Params() = default;

// ---- PanelMenuTreeController ----

PanelMenuTreeController::PanelMenuTreeController(const Params& given)
: UMenuTreeController(given.menu.get(), given.informer.get()), params(given)
{
	// The reference adopted here ends with the statement, so the callback lives on only through
	// the one the controller takes.
	if(params.listener.address())
		setSelectCallback(Core::ReferencePtr<MenuTrees::ISelectCallback>::adopt(new GuardedListener(params.listener)).get());
	// The title is converted from UTF-8 and published under the name "title"; without one no such
	// value is added.
	if(!params.title.empty())
		if(auto* title = castTo<Binding::StringValue>(addStringValue(nullptr, kValueTitleTag, "title")))
			title->setString(String(params.title.c_str(), kCP_UTF8, -1, true).text16());
	if(MenuTrees::UMenuTreeInformer* menuInformer = getMenuInformer())
	{
		menuInformer->setColumnWidth(0, kTitleColumnWidth);
		// Column 1 becomes as wide as a row is high, which makes its cells square. Without a
		// scheme its width is left alone.
		if(ITreeScheme* scheme = menuInformer->getScheme())
			menuInformer->setColumnWidth(1, scheme->getRowHeight());
	}
	// Only a listener that is an FController is published as the target; with any other, the name
	// "targetController" is not set here.
	if(params.value)
		if(auto* target = castTo<FController>(CmObject::fromUnknown(params.value->getListener())))
			setObject(static_cast<IController*>(target), "targetController", true);
}

// Builds the header or footer with this controller, so named views inside it are requested from
// here as well. The result takes over the rectangle of the node it stands in for. Without a wizard
// there is no view.
UView* PanelMenuTreeController::createTemplate(const std::string& name, const char8* fallback, FViewNode* node)
{
	UIWizard* wizard = UIWizard::getActiveWizard();
	UView* view = wizard ? wizard->createView(orDefault(name, fallback), this, nullptr) : nullptr;
	if(view)
		view->setRect(node->getRect(), false);
	return view;
}

UView* PanelMenuTreeController::createView(FViewNode* node, UIDescription*)
{
	if(nameIs(node, "tree"))
	{
		// The fixed style bits are always set, and the caller's flags can add only those within
		// the mask. The options are instead swapped as a whole.
		const uint64 style = kTreeStyle | (params.flags & Params::kTreeStyle);
		const int32 options = (params.flags & Params::kTreeOptions) ? kTreeOptionsExpandable : kTreeOptions;
		auto* view = new GTreeView(node->getRect(), informer.get(), options, style, kTreeRowValue);
		setTreeView(view);
		return view;
	}
	if(nameIs(node, "header"))
		return createTemplate(params.headerTemplate, Params::kHeaderTemplate, node);
	if(nameIs(node, "footer"))
		return createTemplate(params.footerTemplate, Params::kFooterTemplate, node);
	return nullptr;
}

UView* PanelMenuTreeController::verifyView(UView* view, FViewNode* node)
{
	// The first view named "filter" is kept and later ones do not replace it. The view is passed
	// on unchanged either way.
	if(view && !filterView && nameIs(node, "filter"))
		filterView = view;
	return view;
}

bool PanelMenuTreeController::getFlag(const char8* name)
{
	// The null test must come first, because building a string_view from a null pointer is
	// undefined.
	if(name && std::string_view(name) == "showHeader")
		return (params.flags & Params::kShowHeader) != 0;
	if(name && std::string_view(name) == "showFooter")
		return (params.flags & Params::kShowFooter) != 0;
	return UMenuTreeController::getFlag(name);
}

int32 PanelMenuTreeController::notify(FMessage* message)
{
	// The template's views have been built by now, so the policy can be given both the filter
	// field and the tree. The message still goes to the base class below, whatever happens here.
	if(message && message->nameEquals("Before Open"))
		if(auto* window = castTo<UWindow>(message->getObject("Window")))
		{
			auto policy = Core::ReferencePtr<MenuTrees::PopupTreeFocusTraversalPolicy>::adopt(
			    new MenuTrees::PopupTreeFocusTraversalPolicy(filterView.get(), treeView.get()));
			window->setFocusTraversalPolicy(policy.get());
			// The window asks no policy where its focus starts: typing goes to the filter field.
			if(UView* first = policy->getDefaultFocusView())
				window->setFocusView(first);
		}
	return UMenuTreeController::notify(message);
}

void PanelMenuTreeController::selectCurrent()
{
	MenuTrees::UMenuTreeInformer* menuInformer = getMenuInformer();
	if(!menuInformer)
		return;
	// Comes before the selection, which would otherwise be made in a tree that is reset
	// afterwards. It also runs when there is no menu value to select from.
	menuInformer->showInitialState();
	UMenuValue* menuValue = UMenuValue::fromValue(params.value.get());
	if(!menuValue || !params.menu)
		return;
	const int32 current = menuValue->getValue();
	UMenu& menu = *params.menu;
	// The same number is read in two ways: a value of 3 means the item tagged 3 in tag mode, and
	// otherwise the item at flat index 3. If no item matches, nothing is selected.
	if(UMenuItem* item = menuValue->isTagMode() ? menu.findItemByTag(current) : menu.getItemByFlatIndex(current))
		menuInformer->selectObject(item);
}

// ---- opening ----

bool openPanel(const Params& params)
{
	IPtr<PanelMenuTreeController> controller = owned(new PanelMenuTreeController(params));
	UIWizard* wizard = UIWizard::getActiveWizard();
	IPtr<UView> view;
	if(wizard)
		view = owned(wizard->createView(orDefault(params.windowTemplate, Params::kPanelTemplate), controller, nullptr));
	auto* base = castTo<UBaseView>(view.get());
	// A missing wizard, a failed template or a root view that is no UBaseView all end as a null
	// window and a false result.
	IPtr<UWindow> window = base ? base->setWindowState(UBaseView::kPanel, 1, 0, params.window) : nullptr;
	if(!window)
		return false;
	window->setCanBecomeKey(true);
	window->setStyle(UWindow::kStyleFocusNavigation, true);
	controller->selectCurrent();
	if(!window->open())
		return false;
	// Attached only after a successful opening, so a failed one is reported by the result alone
	// and not through onClose.
	closeWindow(params, window);
	return true;
}

bool openPopup(Params& params)
{
	// Remembered because the failure path below must end the edit exactly when this one began it.
	const bool editing = params.listener && params.menu;
	if(editing)
	{
		// The edit begins before the listener is told, and both happen before the controller
		// exists, so the listener can still change the menu that the tree will show.
		beginValueEdit(params.value.get());
		if(Core::ReferencePtr<Listener> listener{params.listener.get()})
			listener->onBeforeDropDown(params.menu.get());
	}
	IPtr<PanelMenuTreeController> controller = owned(new PanelMenuTreeController(params));
	IPtr<UPopupWindow> popup;
	if(UIWizard* wizard = UIWizard::getActiveWizard())
	{
		IPtr<UView> view =
		    owned(wizard->createView(orDefault(params.windowTemplate, Params::kPopupTemplate), controller, nullptr));
		if(auto* base = castTo<UBaseView>(view.get()))
		{
			const int32 placement = (params.flags & Params::kNotCompact) ? 0 : MenuTrees::UMenuTreeController::kCompact;
			Rect rect;
			// The rectangle is computed from the view and the anchor's bottom left corner before
			// there is a window, and is applied once the popup has been made.
			controller->computePopupRect(rect, base, placement, Point(params.anchor.left, params.anchor.bottom), false,
			                             params.window, false, true);
			IPtr<UWindow> window = base->setWindowState(UBaseView::kPopup, 0, 0, nullptr);
			// A window of another kind can't serve as a popup. It is closed at once, and the null
			// popup leads to the failure path.
			if(auto* made = castTo<UPopupWindow>(window.get()))
			{
				popup = made;
				popup->setFrameRect(rect);
			}
			else if(window)
				window->closeAndRelease();
		}
	}
	if(popup)
	{
		popup->setWindowFlag(kPopupWindowFlags, true);
		popup->setCanBecomeKey(true);
		popup->setController(controller);
		popup->setWindowFlag(UWindow::kNoAttributes, true);
		popup->setStyle(UWindow::kStyleFocusNavigation, true);
		if(params.window)
			params.window->addChildWindow(popup);
		controller->selectCurrent();
		if(!popup->open())
		{
			popup->closeAndRelease();
			// Cleared so that a popup that would not open shares the failure path with one that
			// was never made.
			popup = nullptr;
		}
	}
	if(!popup)
	{
		// Nothing will close, so nothing else would end the edit.
		if(editing)
			endPopupEdit(params.value.get());
		return false;
	}
	popup->openPopup();
	closeWindow(params, popup);
	return true;
}

// Closes nothing itself: it attaches a callback that runs when the window closes. With neither a
// menu value nor an onClose there is nothing to do then, and no callback is added.
void closeWindow(const Params& params, UWindow* window)
{
	const bool menuValue = UMenuValue::fromValue(params.value.get()) != nullptr;
	if(!window || (!menuValue && !params.onClose))
		return;
	// The caller's params are long gone when the window closes: the value is held here.
	IPtr<Binding::Value> value = menuValue ? params.value : nullptr;
	// Both captures are copies, because the callback outlives this call. The edit ends before
	// onClose runs, so the caller's code finds it finished.
	addWindowCloseCallback(window, [value, onClose = params.onClose] {
		if(value)
			endPopupEdit(value);
		if(onClose)
			onClose();
	});
}

} // namespace Quillmark::AppUI::Panels::MenuTree
