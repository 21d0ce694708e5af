/*
 * Builds the menu that shows, hides and resets a model's items, and carries out the chosen entry.
 * The menu is offered either as a popup, built at once and shown from a posted call, or through a
 * value that controls bind to. A choice arrives in notify or update and ends in runMenuEntry,
 * which acts on the model and the controller. The entry tags join the two halves, so
 * createPopupMenu and runMenuEntry have to agree on their numbering. The controller is a plain
 * pointer that detachController sets to null, hence the tests before its use.
 */
#include "gui/customsettings/CustomSettingsSetupOptionsHandler.h"

#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "gui/appui/controls/IMessage.h"
#include "gui/menus/UKeyCode.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"
#include "gui/menus/UMenuValue.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/view/UView.h"

#include <cstring>

namespace Quillmark::CustomSettings {

namespace {

constexpr const char8* kTextContext = "CustomSettings";
constexpr uint32 kPopupMenuFlags = 0x400;

const TranslatedString& showAllText()
{
	static const TranslatedString text(u"Show All", kTextContext);
	return text;
}

const TranslatedString& setupText()
{
	static const TranslatedString text(u"Setup...", kTextContext);
	return text;
}

const TranslatedString& resetAllText()
{
	static const TranslatedString text(u"Reset All", kTextContext);
	return text;
}

const TranslatedString& customizeText()
{
	static const TranslatedString text(u"Customize Toolbar", kTextContext);
	return text;
}

bool hasSetupTemplate()
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* description = wizard ? wizard->getDescription() : nullptr;
	return description && description->getTemplate("CustomViewSetup");
}

} // namespace

SetupOptionsHandlerImpl::SetupOptionsHandlerImpl(ControllerImpl* controller) : controller(controller) {}

SetupOptionsHandlerImpl::~SetupOptionsHandlerImpl()
{
	// The casts below repeat the ones used when the listener and the targets were set. This class
	// has several bases, so another cast path could give a different address and the comparison
	// would miss.
	if(!popupValue)
		return;
	// Controls bound to the value may keep it, and its menu, longer than this handler lives.
	if(popupValue->getListener() == static_cast<FUnknown*>(static_cast<IController*>(this)))
		popupValue->setListener(nullptr, 0, false);
	if(UMenu* menu = popupValue->getMenu())
		for(const IPtr<UMenuItem>& item : menu->getItems())
			if(item && item->getTarget() == static_cast<CmObject*>(static_cast<FController*>(this)))
				item->setTarget(nullptr, false);
	popupValue->release();
}

int32 SetupOptionsHandlerImpl::retainCounted()
{
	const uint32 count = FController::addRef();
	return count >= 2 ? static_cast<int32>(count) : 0;
}

int32 SetupOptionsHandlerImpl::releaseCounted()
{
	return static_cast<int32>(FController::release());
}

tresult SetupOptionsHandlerImpl::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	SW_QUERY_INTERFACE(iid, obj, AppUI::Controls::IReceiver)
	return FController::queryInterface(iid, obj);
}

UMenu* SetupOptionsHandlerImpl::createPopupMenu()
{
	auto* menu = new UMenu(customizeText(), kPopupMenuFlags);
	if(!controller || !controller->hasSetupChoices())
		return menu;
	ModelImpl* model = controller->getModelImpl();
	CmObject* target = static_cast<CmObject*>(static_cast<FController*>(this));
	bool someHidden = false;
	int32 position = 0;
	// The position also counts the children left out of the menu, because runMenuEntry turns the
	// tag back into a child index. With a fixed item second of three, the entries get tags 1 and
	// 3, and tag 3 leads to getChild(2).
	for(const ItemPtr& child : model->getRootItem()->getChildren())
	{
		position++;
		if(!child || child->isFixed() || !controller->checkItemCondition(child.get()) || child->isNotListed())
			continue;
		std::u16string title = child->isDivider() ? u"\t" : u"";
		title += child->getTitle();
		UCommandMenuItem* entry = menu->addCommandItem(title.c_str(), position, target);
		if(!entry)
			continue;
		UKeyCode key;
		if(controller->getItemShortcut(child.get(), key))
			entry->setKey(key);
		entry->setChecked(!child->isHidden());
		// Only children that got an entry are looked at here, so a hidden item that is not listed
		// does not enable "Show All".
		someHidden = someHidden || child->isHidden();
	}
	menu->addSeparator();
	if(UCommandMenuItem* showAll = menu->addCommandItem(showAllText(), kShowAllTag, target))
		showAll->setEnabled(someHidden);
	if(UCommandMenuItem* resetAll = menu->addCommandItem(resetAllText(), kResetAllTag, target))
		resetAll->setEnabled(!model->isDefault());
	// Tags 1003 to 1023 leave room for 21 presets; addPresetMenuItems stops there, which keeps tag
	// 1024 free for "Setup...".
	model->getPresetHandler().addPresetMenuItems(*menu, target, kFirstPresetTag, kEndPresetTag);
	if(hasSetupTemplate())
	{
		menu->addSeparator();
		menu->addCommandItem(setupText(), kSetupTag, target);
	}
	menu->tidyUp();
	return menu;
}

bool SetupOptionsHandlerImpl::runMenuEntry(int32 tag)
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	if(!model)
		return false;
	// The entry may reset the model or close the view, and with it the controller's last holder.
	IPtr<CmObject> keep(controller);
	// The counted reference holds the tree while its children are changed.
	ItemPtr root = model->getRootItem();
	if(tag == kShowAllTag)
	{
		// Reaches every direct child, including those without an entry in the menu; deeper levels
		// are left as they are.
		for(const ItemPtr& child : root->getChildren())
			if(child)
				child->setHidden(false);
		model->modelHasChanged(true);
	}
	else if(tag >= kFirstItemTag && tag <= kLastItemTag)
	{
		// The present hidden state is passed as the wanted visibility, so choosing an entry
		// toggles its item.
		if(Item* child = root->getChild(tag - 1))
			controller->showItem(child, child->isHidden(), true);
		model->modelHasChanged(true);
	}
	else if(tag == kResetAllTag)
		model->reset();
	else if(tag >= kFirstPresetTag && tag <= kEndPresetTag)
		model->getPresetHandler().applyPreset(tag - kFirstPresetTag);
	else if(tag == kSetupTag)
		controller->openSetupDialog();
	// Means only that a model was there: a tag outside the ranges, or a preset index past the end,
	// also gives true.
	return true;
}

bool SetupOptionsHandlerImpl::performPopupMenu(const Point& where)
{
	if(!controller || !controller->getView() || !controller->isSetupEnabled())
		return false;
	// The menu shows the model's state at the time of the request. The posted call holds its own
	// reference, so the menu outlives this method.
	IPtr<UMenu> menu = owned(createPopupMenu());
	SetupOptionsHandlerImpl* self = this;
	ControllerImpl::postWeak(*this, [self, menu, where] { self->runPopup(menu, where); });
	return true;
}

void SetupOptionsHandlerImpl::runPopup(UMenu* menu, const Point& where)
{
	// Tested again because the view or the controller may have gone between posting and running;
	// the menu is then dropped unseen.
	UView* anchor = controller ? controller->getView() : nullptr;
	if(!anchor)
		return;
	// At the point, in the window that shows the controller's view.
	Point local = where;
	anchor->screenToFrame(local);
	// The entries' enablement was settled when the menu was built, as a synchronous popup keeps it.
	menu->setFlag(UMenuItem::kManualEnable, true);
	// The popup returns before the user chooses, and the handler may be gone when it closes. The
	// callback therefore asks the weak reference before it touches the plain self pointer.
	auto weak = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(address()));
	SetupOptionsHandlerImpl* self = this;
	menu->popupAsync(anchor, Rect(local.x, local.y, local.x, local.y), -1, [weak, self] {
		if(weak->isAlive())
			self->popupClosed();
	}, UMenu::kNoDefaultTag);
}

void SetupOptionsHandlerImpl::popupClosed()
{
	ModelImpl* model = controller ? controller->getModelImpl() : nullptr;
	// The entries may have hidden every template while the menu was open.
	if(model && controller->countVisibleMatching(model->getRootItem().get(), Filters::ItemTemplateTypeFilter()) == 0)
		model->reset();
}

Binding::Value* SetupOptionsHandlerImpl::getValue(const char8* name)
{
	if(!name || std::strcmp(name, kPopupValueName) != 0)
		return nullptr;
	// Made on the first request and handed out again on later ones. The handler keeps its own
	// reference until the destructor releases it.
	if(!popupValue)
	{
		IPtr<UMenu> menu = owned(createPopupMenu());
		popupValue = new UMenuValue(menu.get());
		// Not counted: the value lives as long as this handler, unless a control keeps it,
		// which the destructor takes care of.
		popupValue->setListener(static_cast<IController*>(this), 0, false);
	}
	return popupValue;
}

void SetupOptionsHandlerImpl::update(CmObject* changed, int32 message)
{
	if(!popupValue || changed != popupValue || message != kChanged)
		return;
	// The value holds the entry's place in the menu, not its tag, and separators or skipped items
	// make the two differ. The entry is therefore looked up first and its tag is run.
	UMenu* menu = popupValue->getMenu();
	if(UMenuItem* entry = menu ? menu->getItemByFlatIndex(static_cast<int32>(popupValue->getValue())) : nullptr)
		runMenuEntry(entry->getTag());
}

int32 SetupOptionsHandlerImpl::notify(FMessage* message)
{
	if(!message || !message->nameEquals("MenuSelect"))
		return 0;
	UMenuItem* item = castTo<UMenuItem>(message->getObject("MenuItem"));
	if(!item)
		return 0;
	runMenuEntry(item->getTag());
	return 1;
}

int32 SetupOptionsHandlerImpl::controlPressed(const AppUI::Controls::IMessage& message)
{
	if(message.getId() != kPopupMessageId)
		return 0;
	// The lower left corner of the control, in screen coordinates, so that the menu opens beneath
	// it. The message counts as handled even when performPopupMenu declines.
	const Rect rect = message.getScreenRect();
	performPopupMenu(Point(rect.left, rect.bottom));
	return 1;
}

} // namespace Quillmark::CustomSettings
