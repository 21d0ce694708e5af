/*
 * Builds the view of a menu tree popup, with its search field and tree, and runs it in a popup
 * window. The static entry points make a controller and hand it to popup, which has the wizard
 * create the view; the wizard in turn calls createView and verifyView, where the tree and the
 * search field are picked up by name. Return in the search field goes to the informer's
 * chooseSelected. A modal call waits and returns the chosen item, while a non-modal one returns
 * null at once and leaves the choice to the callback.
 */
#include "gui/menus/trees/UPopupMenuTreeController.h"

#include "base/FMessage.h"
#include "gui/app/UBaseView.h"
#include "gui/controls/UTextEdit.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/trees/PopupTreeFocusTraversalPolicy.h"
#include "gui/menus/trees/UMenuTreeInformer.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GTreeView.h"
#include "gui/trees/ITreeScheme.h"
#include "gui/view/ViewFilters.h"
#include "gui/window/UPopupWindow.h"

#include <cstring>

namespace Quillmark::MenuTrees {

namespace {

// The view names matter: createView makes the tree for "tree", and verifyView takes the view named
// "filter" as the search field. A template that renames them loses that connection.
constexpr const char8* kBuiltInSkin =
    "<skin><templates>"
    "<template name='MenuTreeSelector' size='0,0,230,320' attach='all'>"
    "<label title='Search' size='8,8,60,18' style='autowidth'/>"
    "<edit name='filter' size='64,8,150,18' style='led|immediate' just='left' attach='left|right'/>"
    "<view name='tree' size='0,32,230,287' attach='all'/>"
    "</template>"
    "</templates></skin>";

constexpr uint64 kTreeStyle = 0xc44002;
constexpr int32 kTreeOptions = 0x10002;
constexpr int32 kTreeHeaderHeight = 16;
constexpr int32 kSearchFieldStyle = 0x80420;
constexpr uint32 kPopupWindowFlags = 0x128000 | 0x400000;
constexpr uint32 kPopupStyle = 0x400;

bool nameIs(FViewNode* node, const char8* name)
{
	return node && node->getName() && std::strcmp(node->getName(), name) == 0;
}

} // namespace

UPopupMenuTreeController::UPopupMenuTreeController(UMenu* root) : UMenuTreeController(root) {}

UPopupMenuTreeController::UPopupMenuTreeController(UMenu* root, std::vector<UMenu*> menus, int32 index,
                                                   int32* resultIndex)
	: UMenuTreeController(root, std::move(menus), index, resultIndex)
{
}

UPopupMenuTreeController::~UPopupMenuTreeController()
{
	// The listener's callback captures this, so it is let go before the base class and its
	// informer are destroyed.
	searchField = nullptr;
	keyListener.reset();
}

// Remembers the field for the focus order and listens for both Return keys on it. The callback
// returns true even if no item could be chosen.
void UPopupMenuTreeController::takeSearchField(UView* view)
{
	searchField = view;
	keyListener = ViewVirtualKeyListener::create(view, {UKeyCode::kReturn, UKeyCode::kEnter}, [this]() {
		if(UMenuTreeInformer* menuInformer = getMenuInformer())
			menuInformer->chooseSelected();
		return true;
	});
}

UView* UPopupMenuTreeController::createView(FViewNode* node, UIDescription*)
{
	if(nameIs(node, "tree"))
	{
		UMenuTreeInformer* menuInformer = getMenuInformer();
		// Makes the icon column as wide as a row is high. This is set before the view exists, so
		// setupColumns already finds it when the viewer asks for its columns.
		if(menuInformer && menuInformer->getScheme())
			menuInformer->setColumnWidth(1, menuInformer->getScheme()->getRowHeight());
		auto* view = new GTreeView(node->getRect(), informer.get(), kTreeOptions, kTreeStyle, kTreeHeaderHeight);
		setTreeView(view);
		// In the form with several menus the tree view carries the title of the current one. An
		// index outside the list or a null menu leaves it unnamed.
		if(currentIndex >= 0 && currentIndex < countMenus() && menus[size_t(currentIndex)])
			view->setName(menus[size_t(currentIndex)]->getTitle().text16());
		const int32 rowHeight = informer->getScheme() ? informer->getScheme()->getRowHeight() : 16;
		// The wheel step is five rows, which is 80 at the fallback row height of 16.
		view->setWheelSteps(0, 5 * rowHeight);
		return view;
	}
	// A template can ask for this ready-made field, tied to the kFilter value, or bring its own
	// view named "filter", which verifyView picks up.
	if(nameIs(node, "textField"))
	{
		auto* field = new UTextEdit(node->getRect(), kSearchFieldStyle, findValue(kFilter), nullptr);
		field->setAlignment(UTextDisplay::kAlignLeft);
		takeSearchField(field);
		return field;
	}
	return nullptr;
}

UView* UPopupMenuTreeController::verifyView(UView* view, FViewNode* node)
{
	// The first field stays: a view named "filter" does not replace a search field that has
	// already been taken.
	if(nameIs(node, "filter") && !searchField && view)
		takeSearchField(view);
	return view;
}

int32 UPopupMenuTreeController::notify(FMessage* message)
{
	if(message && message->nameEquals("Before Open"))
		if(auto* window = castTo<UWindow>(message->getObject("Window")))
		{
			// Both views exist by now, because popup creates the view before it opens the window.
			// adopt takes over the reference that new returned, so the local pointer releases it
			// at the end of the block.
			auto policy = Core::ReferencePtr<PopupTreeFocusTraversalPolicy>::adopt(
			    new PopupTreeFocusTraversalPolicy(searchField.get(), treeView.get()));
			window->setFocusTraversalPolicy(policy.get());
		}
	// The base class receives the message too, whether or not it was handled here.
	return UMenuTreeController::notify(message);
}

UIWizard* UPopupMenuTreeController::getWizard()
{
	// The program's own wizard is preferred as soon as its description has one of the two
	// templates. One is enough, so popup still checks that the requested template gave a view.
	if(UIWizard* program = UIWizard::getInstance())
		if(UIDescription* description = program->peekDescription())
			if(description->getTemplate(kTemplateName) || description->getTemplate(kDropDownTemplateName))
				return program;
	// Made once and kept for the rest of the run.
	static UIWizard* builtIn = [] {
		auto* made = new UIWizard;
		made->parseDescription(kBuiltInSkin);
		return made;
	}();
	return builtIn;
}

UMenuItem* UPopupMenuTreeController::popup(UPopupMenuTreeController* controller, const char8* templateName,
                                           const Point& anchor, UWindow* window, ISelectCallback* callback,
                                           bool shrinkAllowed, bool modal, UPopupWindow*& outWindow,
                                           uint32 options, bool useWindowMonitor)
{
	// Takes over the reference of the freshly made controller, so the early returns below release
	// it. Callers must not release it themselves.
	IPtr<UPopupMenuTreeController> keep = owned(controller);
	UIWizard* wizard = getWizard();
	if(!wizard)
		return nullptr;
	controller->setSelectCallback(callback);
	IPtr<UView> view = owned(wizard->createView(templateName, controller, nullptr));
	if(!view)
		return nullptr;
	Rect rect;
	controller->computePopupRect(rect, view.get(), int32(options), anchor, useWindowMonitor, window, shrinkAllowed,
	                             true);

	IPtr<UPopupWindow> popupWindow = owned(new UPopupWindow(rect, options | kPopupStyle, nullptr));
	// Set before the window opens, so code that runs during a modal popup can already reach the
	// window through the caller's variable. The pointer carries no reference.
	outWindow = popupWindow.get();
	popupWindow->setWindowFlag(kPopupWindowFlags, true);
	popupWindow->setCanBecomeKey(true);
	popupWindow->setController(controller);
	if(UView* field = controller->getFilterView())
		popupWindow->setFocusView(field);
	popupWindow->addView(view);
	popupWindow->setSizeConstraints(Rect(rect.getWidth(), rect.getHeight(), -1, -1));
	if(window)
		window->addChildWindow(popupWindow.get());
	popupWindow->open();
	if(UMenuTreeInformer* menuInformer = controller->getMenuInformer())
		menuInformer->showInitialState();
	if(!modal)
	{
		// No choice can have been made by the time this returns, hence the null. outWindow stays
		// set, unlike in the modal case.
		popupWindow->openPopup();
		return nullptr;
	}
	popupWindow->runPopup();
	// The window has closed and goes with this frame.
	outWindow = nullptr;
	// keep still holds the controller after the popup has ended, which is what allows its result
	// and the informer's chosen item to be read here.
	controller->writeResult();
	UMenuTreeInformer* menuInformer = controller->getMenuInformer();
	return menuInformer ? menuInformer->getChosenItem() : nullptr;
}

UMenuItem* UPopupMenuTreeController::popupMenuTree(const Point& anchor, UMenu* menu, UWindow* window,
                                                   ISelectCallback* callback, bool shrinkAllowed, bool modal,
                                                   UPopupWindow*& outWindow, uint32 options, bool useWindowMonitor,
                                                   const char8* templateName)
{
	outWindow = nullptr;
	// An empty menu opens nothing unless the caller passed a template name or a callback; either
	// of them lets the popup appear even without items. outWindow is null on this path because it
	// was cleared first.
	if(!menu || (!templateName && !callback && menu->countItems() == 0))
		return nullptr;
	return popup(new UPopupMenuTreeController(menu), templateName ? templateName : kTemplateName, anchor, window,
	             callback, shrinkAllowed, modal, outWindow, options, useWindowMonitor);
}

UMenuItem* UPopupMenuTreeController::popupMenuListTree(const Point& anchor, const std::vector<UMenu*>& menus,
                                                       int32 index, int32* resultIndex, UWindow* window,
                                                       ISelectCallback* callback, bool shrinkAllowed, bool modal,
                                                       UPopupWindow*& outWindow, uint32 options,
                                                       bool useWindowMonitor, const char8* templateName)
{
	outWindow = nullptr;
	// A non-modal popup outlives the caller's frame, so it writes no result.
	auto root = owned(new UMenu);
	return popup(new UPopupMenuTreeController(root.get(), menus, index, modal ? resultIndex : nullptr),
	             templateName ? templateName : kDropDownTemplateName, anchor, window, callback, shrinkAllowed,
	             modal, outWindow, options, useWindowMonitor);
}

} // namespace Quillmark::MenuTrees
