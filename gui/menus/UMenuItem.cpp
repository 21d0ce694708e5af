#include "gui/menus/UMenuItem.h"

#include "base/FMessage.h"
#include "base/IDSet.h"
#include "components/Translator.h"
#include "graphics/UBitmap.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuBar.h"

#include <unordered_set>

namespace Quillmark {

SW_DEFINE_ABSTRACT_CLASS(UMenuItem, CmObject)
SW_DEFINE_CLASS(UCommandMenuItem, UMenuItem)
SW_DEFINE_CLASS(UPluginMenuTarget, CmObject)

namespace UMenuItemDetail {

// The program-wide menu ids: the lowest free one from 100, which is also the native item's tag.
IDSet& menuIds()
{
	static IDSet ids(100, 256);
	return ids;
}

constexpr int32 kLongestTitle = 100;
constexpr int32 kCutTitle = 96;

} // namespace UMenuItemDetail

// ---- Icon ----

UMenuItem::Icon::Icon(UBitmap* bitmap)
{
	if(bitmap)
		value = IPtr<FUnknown>(static_cast<FObject*>(bitmap));
}

UBitmap* UMenuItem::Icon::getBitmap() const
{
	const IPtr<FUnknown>* held = std::get_if<IPtr<FUnknown>>(&value);
	return held && *held ? static_cast<UBitmap*>(static_cast<FObject*>(held->get())) : nullptr;
}

bool UMenuItem::Icon::operator==(const Icon& other) const
{
	if(value.index() != other.value.index())
		return false;
	if(isNone())
		return true;
	if(const IconFonts::Icon* glyph = getGlyph())
		return *glyph == *other.getGlyph();
	return getBitmap() == other.getBitmap();
}

// ---- UMenuItem ----

UMenuItem::UMenuItem(const char16* text, uint32 itemFlags, const Icon& itemIcon)
: UMenuItem(text, -1, itemFlags, itemIcon)
{
}

UMenuItem::UMenuItem(const char16* text, int32 length, uint32 itemFlags, const Icon& itemIcon)
: flags(itemFlags), icon(itemIcon)
{
	if(!(flags & kManualEnable))
		flags |= kEnabled;
	if(text)
		title.assign(text, length);
}

UMenuItem::~UMenuItem()
{
	if(id != -1)
		UMenuItemDetail::menuIds().release(id);
}

tresult UMenuItem::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	SW_QUERY_INTERFACE(iid, object, IMenuItem)
	return CmObject::queryInterface(iid, object);
}

namespace UMenuItemDetail {

uint64 contentGeneration = 0;

} // namespace UMenuItemDetail

uint64 UMenuItem::getContentGeneration()
{
	return UMenuItemDetail::contentGeneration;
}

void UMenuItem::contentChanged()
{
	++UMenuItemDetail::contentGeneration;
}

int32 UMenuItem::getId()
{
	if(id == -1)
		id = UMenuItemDetail::menuIds().allocate();
	return id;
}

void UMenuItem::setTitle(const char16* text)
{
	setTitle(text, -1);
}

void UMenuItem::setTitle(const char16* text, int32 length)
{
	if(!text)
		text = u"";
	if(length < 0)
	{
		length = 0;
		while(text[length] && length < 0x7FFFFFFE)
			++length;
	}
	if(!title.isWideString() && title.length() > 0)
		title.toWideString();
	if(title.length() == length)
	{
		const char16* current = title.text16();
		bool same = true;
		for(int32 i = 0; i < length && same; ++i)
			same = current[i] == text[i];
		if(same)
			return;
	}
	title.assign(text, length, false);
	// A title can make an item a separator or stop it being one.
	contentChanged();
	if(title.length() > UMenuItemDetail::kLongestTitle)
	{
		title.remove(UMenuItemDetail::kCutTitle);
		title.append(u"...");
	}
	notifyClones(UI::Platform::kUpdateTitle);
	updatePlatform(UI::Platform::kUpdateTitle);
}

const char16* UMenuItem::getTitleText(int32& length) const
{
	if(!title.isWideString() || title.length() == 0)
	{
		length = 0;
		return nullptr;
	}
	length = title.length();
	return title.text16();
}

void UMenuItem::setIcon(const Icon& newIcon)
{
	if(newIcon == icon)
		return;
	icon = newIcon;
	notifyClones(UI::Platform::kUpdateIcon);
	updatePlatform(UI::Platform::kUpdateIcon);
}

void UMenuItem::setEnabled(bool enable)
{
	if((flags & kAlwaysEnabled) && !(flags & kDisabledByMenuBar) && !enable)
		return;
	if(isEnabled() == enable)
		return;
	setFlag(kEnabled, enable);
	notifyClones(UI::Platform::kUpdateState);
	updatePlatform(UI::Platform::kUpdateState);
}

void UMenuItem::setHidden(bool hide)
{
	if((flags & kFixedHidden) || isHidden() == hide)
		return;
	setFlag(kHidden, hide);
	notifyClones(UI::Platform::kUpdateState);
	const bool updated = updatePlatform(UI::Platform::kUpdateState);
	if(!updated && hasFlag(kRealized) == hide)
		realizeAfterHiddenChange(hide);
}

void UMenuItem::realizeAfterHiddenChange(bool hide)
{
	if(UMenu* menu = getParentMenu())
		menu->realizePlatform(this, !hide);
	else if(UMenuBar* bar = getParentMenuBar())
	{
		if(UMenu* self = getSubMenu())
			bar->menuVisibilityChanged(self, hide);
	}
}

void UMenuItem::notifyClones(uint32 mask)
{
	UMenu* menu = getParentMenu();
	if(!menu)
		return;
	menu->notifyItemChange(this, mask);
}

CmObject* UMenuItem::getParentObject() const
{
	return parentLink && parentLink->isAlive() ? parent : nullptr;
}

void UMenuItem::setParentObject(CmObject* newParent)
{
	if(newParent == parent && getParentObject() == newParent)
		return;
	parent = newParent;
	parentLink = Core::ReferencePtr<Core::WeakAddressRef>();
	if(!newParent)
		return;
	const void* address = nullptr;
	if(UMenuItem* item = castTo<UMenuItem>(newParent))
		address = item->Core::WeakGuard::address();
	else if(UMenuBar* bar = castTo<UMenuBar>(newParent))
		address = bar->Core::WeakGuard::address();
	if(address)
		parentLink = Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(address));
	else
		parent = nullptr;
}

UMenu* UMenuItem::getParentMenu() const
{
	return castTo<UMenu>(getParentObject());
}

UMenuBar* UMenuItem::getParentMenuBar() const
{
	return castTo<UMenuBar>(getParentObject());
}

int32 UMenuItem::getIndex() const
{
	UMenu* menu = getParentMenu();
	return menu ? menu->indexOf(this) : -1;
}

void UMenuItem::setCheckedExclusive()
{
	UMenu* menu = getParentMenu();
	if(!menu)
		return;
	IPtr<UMenuItem> keep(this);
	std::vector<IPtr<UMenuItem>> items = menu->getItems();
	for(auto& item : items)
		item->setChecked(false);
	setChecked(true);
}

bool UMenuItem::getMenuPath(String& path)
{
	// A menu never goes below itself, but a removed one keeps naming the menu it was in, which
	// may lie below it by now: the walk up, without recursion, stops where it comes round.
	std::unordered_set<const UMenuItem*> seen;
	UMenuItem* item = this;
	while(item && seen.insert(item).second)
	{
		if(item->name.length() == 0)
		{
			String text = item->title;
			if(text.length() > 0)
			{
				text.toWideString();
				if(Translator* translator = Translator::instance())
				{
					const char16* translated = translator->translate16(text.text16());
					if(translated && translated[0])
						text.assign(translated);
				}
			}
			text.toMultiByte(kCP_UTF8);
			item->name = text;
		}
		path.insertAt(0, item->name);
		CmObject* above = item->getParentObject();
		if(UMenu* menu = castTo<UMenu>(above))
		{
			path.insertAt(0, "/");
			item = menu;
			continue;
		}
		if(castTo<UMenuBar>(above))
		{
			path.insertAt(0, "/MainMenu/");
			return true;
		}
		return false;
	}
	return false;
}

// ---- IMenuItem ----

int32 UMenuItem::getType()
{
	if(getSubMenu())
		return kSubmenu;
	return isSeparator() ? kSeparator : kPlainItem;
}

const char16* UMenuItem::getItemTitle()
{
	if(!title.isWideString())
		title.toWideString();
	return title.text16();
}

tresult UMenuItem::setItemTitle(const char16* text)
{
	setTitle(text);
	return ResultOk;
}

IMenu* UMenuItem::getParent()
{
	UMenu* menu = getParentMenu();
	return menu ? static_cast<IMenu*>(menu) : nullptr;
}

int32 UMenuItem::getState()
{
	return (isEnabled() ? 1 : 0) | (isChecked() ? 2 : 0);
}

tresult UMenuItem::setState(int32 state)
{
	const bool enable = (state & 1) != 0;
	const bool check = (state & 2) != 0;
	if(enable != isEnabled())
		setEnabled(enable);
	if(check != isChecked())
		setChecked(check);
	return ResultOk;
}

tresult UMenuItem::setItemTarget(IMenuItemTarget* target)
{
	if(!target)
	{
		setTarget(nullptr, false);
		return ResultOk;
	}
	auto* wrapper = new UPluginMenuTarget(target);
	setTarget(wrapper, true);
	// An item that keeps no target (a menu) never took the reference.
	if(getTarget() != wrapper)
		wrapper->release();
	return ResultOk;
}

IMenuItemTarget* UMenuItem::getItemTarget()
{
	UPluginMenuTarget* wrapper = castTo<UPluginMenuTarget>(getTarget());
	return wrapper ? wrapper->getPluginTarget() : nullptr;
}

// ---- UCommandMenuItem ----

UCommandMenuItem::UCommandMenuItem(const char16* text, int32 itemTag, CmObject* itemTarget, const Icon& itemIcon,
                                   uint32 itemFlags)
: UCommandMenuItem(text, -1, itemTag, itemTarget, itemIcon, itemFlags)
{
}

UCommandMenuItem::UCommandMenuItem(const char16* text, int32 length, int32 itemTag, CmObject* itemTarget,
                                   const Icon& itemIcon, uint32 itemFlags)
: UMenuItem(text, length, itemFlags & ~kOwnsTarget, itemIcon), target(itemTarget), tag(itemTag)
{
}

UCommandMenuItem::~UCommandMenuItem()
{
	if((flags & kOwnsTarget) && target)
		target->release();
}

bool UCommandMenuItem::isSeparator() const
{
	return title.compare(ConstString(kSeparatorTitle)) == 0 && title.length() == 3;
}

void UCommandMenuItem::setChecked(bool check)
{
	if(isChecked() == check)
		return;
	setFlag(kChecked, check);
	notifyClones(UI::Platform::kUpdateState);
	updatePlatform(UI::Platform::kUpdateState);
}

void UCommandMenuItem::setTarget(CmObject* newTarget, bool owns)
{
	CmObject* old = (flags & kOwnsTarget) ? target : nullptr;
	target = newTarget;
	setFlag(kOwnsTarget, owns && newTarget);
	if(old && old != newTarget)
		old->release();
}

void UCommandMenuItem::setKey(const UKeyCode& newKey)
{
	if(newKey.character == key.character && newKey.virtualKey == key.virtualKey && newKey.modifiers == key.modifiers)
		return;
	key = newKey;
	notifyClones(UI::Platform::kUpdateShortcut);
	updatePlatform(UI::Platform::kUpdateShortcut);
}

bool UCommandMenuItem::getKey(UKeyCode& out) const
{
	if(key.character == 0 && key.virtualKey == 0)
		return false;
	out = key;
	return true;
}

bool UCommandMenuItem::canSelect()
{
	if(flags & kManualEnable)
		return isEnabled();
	if(!target)
		return false;
	IPtr<UCommandMenuItem> keep(this);
	IPtr<FMessage> message = owned(new FMessage("MenuCanSelect"));
	message->setObject("MenuItem", this, 0);
	message->setInt("Tag", tag);
	const int32 answer = target->notify(message);
	if(answer == 1)
		return true;
	if(answer == kItemDecides)
		return isEnabled();
	return false;
}

void UCommandMenuItem::setTag(int32 value)
{
	if(tag == value)
		return;
	tag = value;
	contentChanged();
}

bool UCommandMenuItem::select(const UKeyCode* chosenKey)
{
	if(!target)
		return true;
	IPtr<UCommandMenuItem> keep(this);
	// The target may be released by the item's own removal while it runs.
	IPtr<CmObject> told(target);
	IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
	message->setObject("MenuItem", this, 0);
	message->setInt("Tag", tag);
	if(chosenKey)
		message->setInt("Key", int64(chosenKey->getRaw()));
	told->notify(message);
	return true;
}

// ---- UPluginMenuTarget ----

int32 UPluginMenuTarget::notify(FMessage* message)
{
	if(!message)
		return 0;
	if(message->nameEquals("MenuSelect"))
	{
		if(!pluginTarget)
			return -1;
		if(UMenuItem* item = castTo<UMenuItem>(message->getObject("MenuItem")))
		{
			IPtr<IMenuItemTarget> keep(pluginTarget);
			keep->select(static_cast<IMenuItem*>(item));
		}
		return 1;
	}
	if(message->nameEquals("MenuCanSelect"))
	{
		if(!pluginTarget)
			return -1;
		UMenuItem* item = castTo<UMenuItem>(message->getObject("MenuItem"));
		if(!item)
			return 0;
		IPtr<IMenuItemTarget> keep(pluginTarget);
		const tresult result = keep->canSelect(static_cast<IMenuItem*>(item));
		if(result == ResultOk)
			return 1;
		if(result == ResultNotImplemented)
			return UCommandMenuItem::kItemDecides;
		return 0;
	}
	return 0;
}

} // namespace Quillmark
