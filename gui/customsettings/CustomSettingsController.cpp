/*
 * Connects a settings model to the view that shows its items. setView binds one view, loads the
 * model and starts listening; attachment of that view, model changes and refresh all end in
 * runRefresh, which calls the owner's hooks around the factory's rebuild. createItemView makes the
 * view of a single item by asking the registered creators in turn. The owner's optional interfaces
 * are queried when they are needed. Context menus arrive through notify and can lead to the setup
 * dialog.
 */
#include "gui/customsettings/CustomSettingsController.h"

#include "base/FMessage.h"
#include "base/String.h"
#include "components/TranslatedString.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "gui/app/UBaseView.h"
#include "gui/app/UDesktop.h"
#include "gui/customsettings/CustomSettingsSetupOptionsHandler.h"
#include "gui/customsettings/CustomSettingsView.h"
#include "gui/customsettings/CustomSettingsViewFactory.h"
#include "gui/customsettings/CustomSettingsViewSizeHandle.h"
#include "gui/customsettings/ViewIdPath.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationDialogController.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/window/UPopupWindow.h"
#include "gui/window/UWindow.h"

#include <cstring>
#include <mutex>

namespace Quillmark::CustomSettings {

namespace {

const TranslatedString& setUpItemsText()
{
	static const TranslatedString text(u"Set up Items", "CustomSettings");
	return text;
}

// A function-local static is built on first use, so registering from a static initialiser
// elsewhere does not depend on initialisation order. All controllers share the list.
std::vector<ControllerImpl::ItemViewCreator>& itemViewCreators()
{
	static std::vector<ControllerImpl::ItemViewCreator> creators;
	return creators;
}

std::vector<ControllerImpl::ItemValueFinder>& itemValueFinders()
{
	static std::vector<ControllerImpl::ItemValueFinder> finders;
	return finders;
}

// The owner's optional face, counted, or null: asked for at each use and given back after it.
template <class Interface>
IPtr<Interface> queryOwner(IController* owner)
{
	void* object = nullptr;
	if(!owner || owner->queryInterface(Interface::iid, &object) != ResultOk || !object)
		return {};
	// The query has already counted this reference, so owned adopts it; a second count would never
	// be given back.
	return owned(static_cast<Interface*>(object));
}

// The owner's end of an item view's making, on every way out of it.
class ItemViewScope
{
public:
	// The interface is queried once and held, so beginItemView and endItemView reach the same
	// object even if the owner changes in between.
	explicit ItemViewScope(IController* owner) : scope(queryOwner<IItemViewScope>(owner))
	{
		if(scope)
			scope->beginItemView();
	}
	~ItemViewScope()
	{
		if(scope)
			scope->endItemView();
	}
	// A copy would call endItemView a second time for one beginItemView.
	ItemViewScope(const ItemViewScope&) = delete;
	ItemViewScope& operator=(const ItemViewScope&) = delete;

private:
	IPtr<IItemViewScope> scope;
};

// Null without a name or a current wizard, which makes createItemView go on to the next creator.
UView* createTemplateView(const std::string& name, IController* controller)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(name.empty() || !wizard)
		return nullptr;
	return wizard->createView(name.c_str(), controller, nullptr);
}

} // namespace

// Runs the work later, unless the guarded object has died by then. The job holds only the weak
// address record, so posting does not prolong the object's life.
void ControllerImpl::postWeak(const Core::WeakGuard& guard, std::function<void()> work)
{
	auto weak = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(guard.address()));
	::Quillmark::Model::JobPtr job = ::Quillmark::Model::makeJob([weak, work = std::move(work)] {
		if(weak->isAlive())
			work();
	});
	if(::Quillmark::Model::IEventQueue* queue = ::Quillmark::Model::getEventQueue())
		queue->post(job);
	// Without a queue nothing would ever run the job: it runs now rather than never.
	if(job)
		job->call();
}

ControllerImpl::ControllerImpl(ModelImpl* model) : model(model)
{
	static std::once_flag builtIns;
	// The built-in creators go to the front once per process, so those registered before the first
	// controller was made still come after them. The order decides: a template by the item's name,
	// a template by its extra text, then the owner.
	std::call_once(builtIns, [] {
		itemViewCreators().insert(itemViewCreators().begin(),
		                          {&createViewFromItemName, &createViewFromItemExtra, &createViewByOwner});
	});
	if(model)
		model->addListener(this);
	setupOptions = new SetupOptionsHandlerImpl(this);
}

ControllerImpl::~ControllerImpl()
{
	unbindView();
	if(model)
		model->removeListener(this);
	// The handler is counted and may outlive this object if others hold it, so it is detached
	// before the reference is given up.
	setupOptions->detachController();
	setupOptions->release();
	factory = nullptr;
	model = nullptr;
	UDelegatingController::setController(nullptr);
}

// Reports the new count from 2 upward and 0 below that: the step from 0 to 1 returns 0.
// releaseCounted passes its count on unchanged.
int32 ControllerImpl::retainCounted()
{
	const uint32 count = CmObject::addRef();
	return count >= 2 ? static_cast<int32>(count) : 0;
}

int32 ControllerImpl::releaseCounted()
{
	return static_cast<int32>(CmObject::release());
}

tresult ControllerImpl::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	// IController is answered here, through the UDelegatingController base; other ids go to
	// CmObject. The reference is added for the caller, who must release it.
	if(iid == IController::iid)
	{
		CmObject::addRef();
		*obj = static_cast<IController*>(static_cast<UDelegatingController*>(this));
		return ResultOk;
	}
	return CmObject::queryInterface(iid, obj);
}

// ---- views ----

void ControllerImpl::setViewFactory(IViewFactory* newFactory)
{
	// Nothing is rebuilt here: the new factory is used from the next refresh or item view on.
	factory = ViewFactoryPtr(newFactory);
}

ViewFactoryPtr ControllerImpl::getViewFactory() const
{
	return factory;
}

UView* ControllerImpl::createView(const Rect& rect)
{
	auto* created = new View(rect, this);
	if(IPtr<IViewHook> hook = queryOwner<IViewHook>(getOwner()))
		hook->viewCreated(view);
	setView(created);
	return created;
}

void ControllerImpl::unbindView()
{
	if(view)
		view->removeViewListener(this);
	view = nullptr;
	viewId = 0;
}

void ControllerImpl::setView(UView* newView)
{
	// Drops the listener on the old view before the pointer is overwritten. Null only unbinds.
	// Settings are saved in closeView, not here.
	unbindView();
	view = newView;
	if(!view)
		return;
	// Events name their view by its core's id; a dying view is not asked again.
	viewId = view->getUIView() ? view->getUIView()->id : 0;
	loadModelSettings();
	view->addViewListener(this);
	if(acceptsBackgroundClicks())
		view->setFlag(0x8, true);
}

bool ControllerImpl::isBoundViewEvent(const UI::ViewEvent& event) const
{
	// An id of 0 matches nothing. A view bound without a core view therefore ignores all these
	// events and is refreshed only through the model, refresh or applySettings.
	return view && viewId && event.viewId == viewId;
}

void ControllerImpl::viewAttached(const UI::ViewEvent& event)
{
	if(isBoundViewEvent(event))
		runRefresh();
}

// The binding survives removal, so a view that is attached again is refreshed by viewAttached.
void ControllerImpl::viewRemoving(const UI::ViewEvent& event)
{
	if(isBoundViewEvent(event))
		closeView();
}

void ControllerImpl::viewDestroyed(const UI::ViewEvent& event)
{
	// The view is going: it is forgotten, not asked to drop the listener.
	if(isBoundViewEvent(event))
	{
		view = nullptr;
		viewId = 0;
	}
}

void ControllerImpl::viewSized(const UI::ViewEvent& event)
{
	if(isBoundViewEvent(event))
		sizeWindowToFit();
}

void ControllerImpl::closeView()
{
	// Saving comes first, so the owner's hook and the model learn of the closing when the save has
	// already been made.
	saveModelSettings();
	if(IPtr<IViewHook> hook = queryOwner<IViewHook>(getOwner()))
		hook->viewClosed(view);
	if(model)
		model->modelViewClosed(false);
}

void ControllerImpl::updateItemViews()
{
	if(factory)
		factory->createViews(this, view);
}

void ControllerImpl::sizeWindowToFit()
{
	fitWindow();
}

void ControllerImpl::fitWindow()
{
	// The window's layout moves the view's children, which asks for the window to fit again.
	if(fittingWindow || !view || !model || !model->isWindowSizing())
		return;
	if(UWindow* window = view->getWindow())
	{
		fittingWindow = true;
		window->sizeToFit(0, 0);
		fittingWindow = false;
	}
}

void ControllerImpl::modelChanged(Model*)
{
	runRefresh();
}

void ControllerImpl::refresh()
{
	runRefresh();
}

void ControllerImpl::runRefresh()
{
	// A hook or a rebuilt view may drop the last outside reference meanwhile.
	IPtr<CmObject> keep(this);
	if(IPtr<IViewHook> hook = queryOwner<IViewHook>(getOwner()))
		hook->beforeUpdate(view);
	updateItemViews();
	// Directly, not through the virtual: an override of sizeWindowToFit leaves this alone.
	fitWindow();
	// The owner is asked again because the rebuild may have changed it. An owner that arrives in
	// between gets afterUpdate without beforeUpdate.
	if(IPtr<IViewHook> hook = queryOwner<IViewHook>(getOwner()))
		hook->afterUpdate(view);
	if(model)
		model->modelViewOpened(true);
}

void ControllerImpl::loadModelSettings()
{
	if(model)
		model->load();
}

void ControllerImpl::saveModelSettings()
{
	if(model)
		model->save();
}

bool ControllerImpl::storeSettings(FAttributes* attributes)
{
	return model && model->storeSettings(attributes);
}

bool ControllerImpl::applySettings(FAttributes* attributes)
{
	if(!model)
		return false;
	const bool applied = model->applySettings(attributes);
	// The refresh runs even when the model reports that nothing was applied; the result is kept
	// aside for the caller.
	runRefresh();
	return applied;
}

std::string ControllerImpl::getPresetListName() const
{
	return model ? model->getPresetHandler().getPresetListName() : std::string();
}

UBaseView* ControllerImpl::getBaseView() const
{
	UWindow* window = view ? view->getWindow() : nullptr;
	return window ? window->getContentBaseView() : nullptr;
}

// ---- items ----

bool ControllerImpl::isItemVisible(const Item* item)
{
	if(!item)
		return false;
	// A hidden ancestor hides everything below it, but the ancestors' conditions are not
	// consulted; only the item's own condition is evaluated.
	for(const Item* ancestor = item->getParent(); ancestor; ancestor = ancestor->getParent())
		if(ancestor->isHidden())
			return false;
	return !item->isHidden() && checkItemCondition(item);
}

// An empty condition holds. One that cannot be evaluated, for want of an owner or a wizard, counts
// as false and keeps the item out of sight.
bool ControllerImpl::checkItemCondition(const Item* item)
{
	const std::string& condition = item->getCondition();
	if(condition.empty())
		return true;
	UIWizard* wizard = UIWizard::getCurrentWizard();
	if(!getOwner() || !wizard)
		return false;
	return wizard->evaluateCondition(condition.c_str(), getOwner());
}

IController* ControllerImpl::resolveItemController(const Item* item)
{
	IController* controller = getOwner();
	// A failed condition gives null instead of the owner. createItemView still runs the creators
	// then, but createViewByOwner declines a null controller.
	if(!item->getCondition().empty())
	{
		UIWizard* wizard = UIWizard::getCurrentWizard();
		if(!wizard || !wizard->evaluateCondition(item->getCondition().c_str(), controller))
			return nullptr;
	}
	const std::string& path = item->getController();
	if(path.empty())
		return controller;
	// This path moves the start of the search from the owner to the setup options. The start is
	// also the fallback when the path leads nowhere.
	if(path == kSetupOptionsPath)
		controller = setupOptions->getController();
	IController* found = UIWizard::findControllerByPath(controller, path.c_str());
	return found ? found : controller;
}

bool ControllerImpl::collectFocusPath(const Item* item, TextList& path) const
{
	path.clear();
	// Climbs to just below the root and inserts at the front, so the outermost ID comes first.
	// Items without a focus ID leave no gap: a parent "a", an unnamed group and a child "c" give
	// a, c.
	for(const Item* current = item; current && !current->isRoot(); current = current->getParent())
		if(!current->getFocusID().empty())
			path.insert(path.begin(), current->getFocusID());
	if(view)
		prependViewIDs(view, path);
	return !path.empty();
}

UView* ControllerImpl::createItemView(const Item* item)
{
	if(!item)
		return nullptr;
	IPtr<CmObject> keep(this);
	// Lives until the return, so the owner's endItemView comes after the sizing and the factory's
	// preparation, and also when no view was made.
	ItemViewScope scope(getOwner());
	IController* controller = resolveItemController(item);
	TextList focusPath;
	collectFocusPath(item, focusPath);

	UView* made = nullptr;
	// The first creator to return a view wins, and the later ones are not asked.
	for(ItemViewCreator creator : itemViewCreators())
		if((made = creator(item, focusPath, controller)) != nullptr)
			break;
	if(made && castTo<UBaseView>(made))
		made = UIWizard::collapseSingleChildContainer(made);

	Item* editable = const_cast<Item*>(item);
	if(made && factory && item->isSizable())
		ItemSizers::wrapSizableItemView(factory->getSizeHandleDirection(), editable, made,
		                                [model = model](Item* sized, int32 size) { model->setItemUserSize(sized, size); });
	if(made)
	{
		// Fitted before the factory sees it. Whatever the factory returns, null included, is what
		// the caller gets.
		made->sizeToFit(0, 0);
		if(factory)
			made = factory->prepareItemView(this, editable, made);
	}
	return made;
}

UView* ControllerImpl::createViewFromItemName(const Item* item, const TextList&, IController* controller)
{
	return createTemplateView(item->getName(), controller);
}

UView* ControllerImpl::createViewFromItemExtra(const Item* item, const TextList&, IController* controller)
{
	return createTemplateView(item->getExtra(), controller);
}

UView* ControllerImpl::createViewByOwner(const Item* item, const TextList&, IController* controller)
{
	if(!controller || item->getName().empty())
		return nullptr;
	// The controller's createView takes a node, not an item, so the item's name travels in an
	// otherwise empty one.
	FViewNode node;
	node.setName(item->getName().c_str());
	UView* made = controller->createView(&node, nullptr);
	if(made && !item->getHelp().empty())
	{
		if(UBaseView* base = castTo<UBaseView>(made))
			base->setName(convertUtf8ToUtf16(item->getHelp().data(), item->getHelp().size()).c_str());
		else
			made->setString8("help", item->getHelp().c_str());
	}
	return made;
}

void ControllerImpl::registerItemViewCreator(ItemViewCreator creator)
{
	// Appended, so it is asked only after the creators registered earlier have declined. Null is
	// ignored, because createItemView calls each entry unchecked.
	if(creator)
		itemViewCreators().push_back(creator);
}

void ControllerImpl::registerItemValueFinder(ItemValueFinder finder)
{
	if(finder)
		itemValueFinders().push_back(finder);
}

CmObject* ControllerImpl::findItemValue(const Item* item)
{
	IController* owner = getOwner();
	if(!item || !owner)
		return nullptr;
	// Registered finders outrank everything else. After them the item's name is looked up in the
	// setup options, then in the owner, and last in the sub-controller the item names, so an
	// owner's value hides a sub-controller's value of the same name.
	for(ItemValueFinder finder : itemValueFinders())
		if(CmObject* found = finder(item, item->getIDPath(), owner))
			return found;
	const char8* name = item->getName().c_str();
	if(Binding::Value* value = setupOptions->getValue(name))
		return value;
	if(Binding::Value* value = owner->getValue(name))
		return value;
	if(item->getController().empty())
		return nullptr;
	void* object = nullptr;
	FUnknown* named = owner->getObject(item->getController().c_str());
	IPtr<IController> sub;
	// The named object need not be a controller: one that fails the query leaves sub empty, and
	// the result is null.
	if(named && named->queryInterface(IController::iid, &object) == ResultOk && object)
		sub = owned(static_cast<IController*>(object));
	return sub ? sub->getValue(name) : nullptr;
}

// ---- showing and hiding ----

void ControllerImpl::showItem(const Item* item, bool show, bool syncFamily)
{
	if(!item)
		return;
	// Hiding is refused while only one child of the root is unhidden, so the last one cannot go
	// this way. The count reads the hidden flags alone, not the conditions: of three children with
	// two hidden, shown is 1 and the call returns, without touching the family either.
	if(!show && !item->isHidden() && model)
	{
		int32 shown = 0;
		for(const ItemPtr& child : model->getRootItem()->getChildren())
			if(child && !child->isHidden())
				shown++;
		if(shown == 1)
			return;
	}
	const_cast<Item*>(item)->setHidden(!show);
	if(syncFamily && !item->getFamily().empty())
	{
		// The raw pointer is used only if postWeak finds this object alive. The family name is
		// copied because the item may be gone when the job runs.
		ControllerImpl* self = this;
		postWeak(*this, [self, family = item->getFamily(), show] { self->applyFamilyVisibility(family, show); });
	}
}

void ControllerImpl::applyFamilyVisibility(const std::string& family, bool show)
{
	if(!model)
		return;
	// A copy: showing may not change the list, but the model may be reset meanwhile.
	const ItemList children = model->getRootItem()->getChildren();
	// Family syncing is off here, or each member would post the same work again. The guard in
	// showItem still applies: if the root holds just A and B of one family, hiding both hides A
	// and leaves B shown.
	for(const ItemPtr& child : children)
		if(child && child->getFamily() == family)
			showItem(child.get(), show, false);
}

// Sets the flag directly instead of through showItem, so neither the guard for the last item nor
// the family rule applies.
void ControllerImpl::toggleItemVisibility(const Item* item, bool& wasReset)
{
	wasReset = false;
	if(!model || !item)
		return;
	Item* target = const_cast<Item*>(item);
	if(item->isHidden())
	{
		target->setHidden(false);
		model->modelHasChanged(true);
		return;
	}
	target->setHidden(true);
	// Counted after the item was hidden. When no visible item that passes the filter is left among
	// the root's children, the model is reset instead of being told of a change, and wasReset
	// reports that.
	if(countVisibleMatching(model->getRootItem().get(), Filters::ItemTemplateTypeFilter()) > 0)
	{
		model->modelHasChanged(true);
		return;
	}
	model->reset();
	wasReset = true;
}

int32 ControllerImpl::countVisibleChildren(const Item* item)
{
	int32 count = 0;
	if(item)
		for(const ItemPtr& child : item->getChildren())
			if(child && isItemVisible(child.get()))
				count++;
	return count;
}

int32 ControllerImpl::countVisibleMatching(const Item* item, const Filters::ItemFilter& filter)
{
	int32 count = 0;
	if(item)
		for(const ItemPtr& child : item->getChildren())
			if(child && isItemVisible(child.get()) && filter.accept(child.get()))
				count++;
	return count;
}

bool ControllerImpl::collectVisibleChildren(const Item* item, ItemNode& out)
{
	// Emptied first, so earlier contents are lost even when nothing is found.
	out.items.clear();
	if(item)
		for(const ItemPtr& child : item->getChildren())
			if(child && isItemVisible(child.get()))
				out.items.push_back(child);
	return !out.items.empty();
}

bool ControllerImpl::collectVisibleMatching(const Item* item, const Filters::ItemFilter& filter, ItemNode& out)
{
	out.items.clear();
	if(item)
		for(const ItemPtr& child : item->getChildren())
			if(child && isItemVisible(child.get()) && filter.accept(child.get()))
				out.items.push_back(child);
	return !out.items.empty();
}

int32 ControllerImpl::countVisibleGroups(const Item* item)
{
	// Counts the item itself, then each descendant group that has visible children. A root with
	// two such groups of plain items gives 1 + 1 + 1 = 3; null and a childless item give 1.
	// Children of a hidden group are not visible, so that group adds nothing.
	int32 count = 1;
	if(item)
		for(const ItemPtr& child : item->getChildren())
			if(child && countVisibleChildren(child.get()) > 0)
				count += countVisibleGroups(child.get());
	return count;
}

bool ControllerImpl::hasItemWithFocusId(const std::string& focusID) const
{
	return findItemByFocusId(focusID) != nullptr;
}

Item* ControllerImpl::findItemByFocusId(const std::string& focusID) const
{
	return model ? model->findItem(Filters::ItemFocusIDFilter(focusID)) : nullptr;
}

// ---- setup ----

bool ControllerImpl::isSetupEnabled()
{
	// Without a model, setup counts as enabled, yet hasSetupChoices still answers false because it
	// needs the model's items.
	return !model || !(model->style & kModelDisableSetup);
}

bool ControllerImpl::hasSetupChoices()
{
	// With fewer than two items there is nothing to choose between, and handleContextMenu shows
	// its setup entry disabled.
	return isSetupEnabled() && model && model->getRootItem()->countChildren() >= 2;
}

bool ControllerImpl::canOpenSetupDialog()
{
	if(!isSetupEnabled())
		return false;
	UWindow* window = view ? view->getWindow() : nullptr;
	if(!window)
		return true;
	// A popup opened as one closes when it loses activation, which the dialog would take.
	auto* popup = castTo<UPopupWindow>(window);
	return !(popup && popup->hasPopupFlag(UPopupWindow::kCloseOnDeactivate));
}

void ControllerImpl::openSetupDialog()
{
	if(!model)
		return;
	UDesktop* desktop = UDesktop::getInstance();
	Point where;
	if(desktop)
		desktop->getMousePosition(where);
	// At most one setup dialog per model: the one already open goes first.
	if(UWindow* open = desktop ? desktop->findWindowByDefaultIdAndModel(model->getName().c_str(), nullptr) : nullptr)
		open->close();
	// The window keeps the dialog's controller from here on.
	IPtr<ConfigurationDialogController> dialog = owned(new ConfigurationDialogController(this));
	// The model's name is passed as the same key that the search above uses to find a dialog
	// already open.
	UPopupWindow::runPopupTemplate(ConfigurationDialogController::kTemplateName, dialog.get(), where,
	                               ConfigurationDialogController::kWindowStyle, model->getName().c_str());
}

IPtr<CmObject> ControllerImpl::ownerObject() const
{
	IController* owner = getOwner();
	CmObject* object = owner ? CmObject::fromUnknown(owner) : nullptr;
	// Adds a reference of its own, so the owner stays alive while it handles a message passed on
	// to it.
	return IPtr<CmObject>(object);
}

int32 ControllerImpl::notify(FMessage* message)
{
	if(!message)
		return 0;
	const char8* name = message->getName();
	if(!name)
		return 0;
	if(std::strcmp(name, "ContextMenu") == 0)
		return handleContextMenu(message);
	if(std::strcmp(name, "Interpret") == 0 || std::strcmp(name, "CanInterpret") == 0)
	{
		IPtr<CmObject> owner = ownerObject();
		return owner ? owner->notify(message) : 0;
	}
	// Picks up the command that handleContextMenu added to the menu under the same tag. The result
	// stays 0 even when the dialog was opened.
	if(std::strcmp(name, "MenuSelect") == 0 && message->getInt("Tag") == kSetupTag)
		openSetupDialog();
	return 0;
}

int32 ControllerImpl::handleContextMenu(FMessage* message)
{
	auto* menu = castTo<UMenu>(message->getObject("Menu"));
	if(!menu)
		return 0;
	// The owner's handler or the dialog may drop the last other reference to this controller or
	// the menu, and both are used further down.
	IPtr<CmObject> keep(this);
	IPtr<UMenu> keepMenu(menu);
	if(IPtr<CmObject> owner = ownerObject())
	{
		// The owner gets the same message under a different name. The name is put back because the
		// base view is notified with this message at the end.
		message->setName("ContextMenuCS");
		owner->notify(message);
		message->setName("ContextMenu");
	}
	const bool always = model && (model->style & kModelAlwaysShowContextMenu);
	// A menu still empty after the owner's turn is not worth showing, so the setup dialog opens in
	// its place, unless the model's style insists on the menu. The message counts as handled even
	// if the dialog may not open.
	if(menu->countItems() == 0 && !always)
	{
		if(canOpenSetupDialog())
			openSetupDialog();
		return 1;
	}
	menu->addSeparator();
	if(factory)
		if(IViewCoordinator* coordinator = factory->getViewCoordinator())
			coordinator->appendContextMenu(this, menu);
	std::u16string title = model ? model->title : std::u16string();
	if(title.empty())
		title = setUpItemsText().text();
	// No entry at all is added where the dialog may not open; where it may but there is too little
	// to choose from, the entry is there but disabled.
	if(canOpenSetupDialog())
	{
		title += u"...";
		if(UMenuItem* entry = menu->addCommandItem(title.c_str(), kSetupTag, static_cast<CmObject*>(this)))
			entry->setEnabled(hasSetupChoices());
	}
	if(UBaseView* base = getBaseView())
	{
		menu->addSeparator();
		base->notify(message);
	}
	return 1;
}

} // namespace Quillmark::CustomSettings
