/*
 * Holds the tool's current option as a tag and tells those concerned when it changes. A choice
 * from the menu, the palette or a key ends in setCurrentOption, which informs the dependents, then
 * the owner, then the open palette. Index and option object are not stored but searched for by the
 * tag, so the tag may be one that no option has. The palette pointer is not counted and relies on
 * update to clear it.
 */
#include "gui/edit/GTool.h"

#include "base/FMessage.h"
#include "base/String.h"
#include "base/values/IntValue.h"
#include "graphics/UCursor.h"
#include "gui/controls/UControl.h"
#include "gui/edit/GManipulator.h"
#include "gui/edit/GToolBitmapStore.h"
#include "gui/edit/GToolOption.h"
#include "gui/edit/GToolPanel.h"
#include "gui/menus/UMenu.h"
#include "gui/skin/UIDescription.h"
#include "gui/skin/UIWizard.h"
#include "gui/trees/GViewer.h"

namespace Quillmark {

GTool::GTool(GViewer* owner) : owner(owner)
{
	options.setOwnership(CmContainer::kOwned);
}

// The options are cloned, so each tool owns its own list and a copy may outlive its source. The
// palette pointer stays null: an open palette keeps serving the source tool.
GTool::GTool(const GTool& other)
: CmObject(other), flags(other.flags), crossHair(other.crossHair), temporaryCrossHair(other.temporaryCrossHair),
  verticalLine(other.verticalLine), horizontalLine(other.horizontalLine), owner(nullptr),
  currentOptionTag(other.currentOptionTag), cursorMode(other.cursorMode), selectionModes(other.selectionModes)
{
	options.setOwnership(CmContainer::kOwned);
	for(int32 i = 0; i < other.options.count(); ++i)
		if(CmObject* option = other.options.at(i))
			options.add(option->clone());
}

GTool::~GTool()
{
	changed(2);
	// The palette must not keep a dependent that is being destroyed, or its closing notice would
	// go to freed memory.
	if(palette)
		palette->removeDependent(this);
	options.removeAll();
}

void GTool::update(FUnknown* sender, int32 message)
{
	// The palette pointer is converted through the same bases as the sender, because with several
	// bases the plain addresses may differ.
	if(sender && palette && message == 2 && sender == static_cast<IDependent*>(static_cast<FObject*>(palette)))
	{
		palette->removeDependent(this);
		palette = nullptr;
	}
}

void GTool::finishManipulation(GManipulator* manipulator)
{
	if(manipulator)
		manipulator->interpret();
}

void GTool::setOwner(GViewer* newOwner)
{
	owner = newOwner;
	// The tag starts at 0, so a tool without options sends the message as well, with tag 0.
	if(owner && currentOptionTag != -1)
		sendToolConfigure(owner);
}

UCursor* GTool::getCursor(const Point& where)
{
	static const char8* const named[] = {"size-horizontal", "size-vertical", "size-sw-ne", "size-nw-se", "pencil"};
	// Mode 1 is the first name, "size-horizontal", and mode 5 the last, "pencil". Any other mode
	// leaves the cursor to the current option.
	if(cursorMode >= 1 && cursorMode <= 5)
		return UCursor::getNamedCursor(named[cursorMode - 1]);
	if(currentOptionTag < 0)
		return nullptr;
	GToolOption* option = getCurrentOption();
	return option ? option->getCursor() : nullptr;
}

bool GTool::getDisplayTitle(String& out) const
{
	out = String(getDefaultTitle());
	// A tool titled "Draw" with the option "Line" gives "Draw / Line"; with an option titled
	// "Draw" it stays "Draw".
	if(GToolOption* option = getCurrentOption())
		if(option->getTitle().compare(out) != 0)
			out.append(u" / ").append(option->getTitle());
	return !out.isEmpty();
}

void GTool::setCurrentOption(int32 tag)
{
	// The palette's switches answer the edit below by choosing the same option again.
	if(settingOption && tag == currentOptionTag)
		return;
	// Dependents, owner and palette run their own code below and may drop the last outside
	// reference to the tool.
	IPtr<GTool> keep(this);
	// A nested call with another tag goes through, but the flag is cleared by the outermost call
	// alone. Cleared earlier, the rest of the outer call would lose its guard against the
	// palette's answer.
	const bool outer = !settingOption;
	settingOption = true;
	// Set before anyone is told, since the listeners ask for the current option and must find the
	// new one.
	currentOptionTag = tag;
	changed(1);
	if(owner)
		sendToolConfigure(owner);
	// The palette's value counts positions, not tags, and gets -1 when no option has the tag.
	if(palette)
		if(auto* value = castTo<Binding::IntValue>(palette->getGroupValue()))
			value->performEdit(getCurrentOptionIndex());
	if(outer)
		settingOption = false;
}

bool GTool::addOption(const char16* title, int32 tag, const char8* iconName, UCursor* cursor, const std::string& key)
{
	const bool first = options.count() == 0;
	if(!options.add(new GToolOption(title, tag, iconName, cursor, key)))
		return false;
	// Assigned directly, without the notices of setCurrentOption, so filling a tool with options
	// is silent.
	if(first)
		currentOptionTag = tag;
	return true;
}

GToolOption* GTool::getOption(int32 index) const
{
	if(index < 0 || index >= options.count())
		return nullptr;
	return castTo<GToolOption>(options.at(index));
}

GToolOption* GTool::getCurrentOption() const
{
	return getOption(getCurrentOptionIndex());
}

int32 GTool::getCurrentOptionIndex() const
{
	// With a tag used twice the earlier option wins.
	for(int32 i = 0; i < options.count(); ++i)
		if(GToolOption* option = getOption(i); option && option->getTag() == currentOptionTag)
			return i;
	return -1;
}

void GTool::setCurrentOptionByIndex(int32 index)
{
	// The choice goes through the tag. If options 0 and 2 share tag 7, asking for index 2 makes
	// option 0 the current one.
	if(GToolOption* option = getOption(index))
		setCurrentOption(option->getTag());
}

bool GTool::hasOption(const char16* title, int32 tag) const
{
	const String wanted(title ? title : u"");
	for(int32 i = 0; i < options.count(); ++i)
		if(GToolOption* option = getOption(i); option && option->getTag() == tag && option->getTitle().compare(wanted) == 0)
			return true;
	return false;
}

// A caller can ask first with testOnly, make the tool the selected one, and then call again to
// switch the option.
bool GTool::selectOptionByKey(const std::string& key, bool testOnly)
{
	for(int32 i = 0; i < options.count(); ++i)
		if(GToolOption* option = getOption(i); option && option->getKey() == key)
		{
			if(!testOnly)
				setCurrentOption(option->getTag());
			return true;
		}
	return false;
}

const char8* GTool::getCurrentIconName() const
{
	if(currentOptionTag >= 0)
		if(GToolOption* option = getCurrentOption())
			return option->getIconName().c_str();
	return getIconName();
}

UBitmap* GTool::getIconBitmap()
{
	const char8* name = currentOptionTag >= 0 ? getCurrentIconName() : getIconName();
	return GToolBitmapStore::instance().getIcon(name);
}

UBitmap* GTool::getCurrentOptionBitmap()
{
	GToolOption* option = getCurrentOption();
	// The option's bitmap comes straight from the skin, whereas the fallback is the drawn icon
	// from GToolBitmapStore.
	return option ? getSkinBitmap(option->getIconName().c_str()) : getIconBitmap();
}

UBitmap* GTool::getSkinBitmap(const char8* name)
{
	UIWizard* wizard = UIWizard::getCurrentWizard();
	UIDescription* description = wizard ? wizard->getDescription() : nullptr;
	return description && name && *name ? description->getBitmap(name) : nullptr;
}

bool GTool::showOptionMenu(UControl* control)
{
	if(!control || options.count() == 0)
		return false;
	// The menu runs the event loop: whatever closes meanwhile must not take tool or control along.
	IPtr<GTool> keepTool(this);
	IPtr<UControl> keepControl(control);
	Point where(0, 0);
	control->localToScreen(where);
	where.y += control->getHeight();

	auto menu = owned(new UMenu);
	// Command numbers are option positions, and the palette entry takes the next free one: with
	// three options they are 0, 1 and 2, and the palette is 3.
	const int32 count = options.count();
	for(int32 i = 0; i < count; ++i)
		if(GToolOption* option = getOption(i))
			menu->addCommandItem(option->getTitle().text16(), i);
	if(flags & kPaletteMenu)
	{
		menu->addSeparator();
		menu->addCommandItem(u"Open as Palette", count);
	}
	const int32 current = getCurrentOptionIndex();
	// Remembered from before the menu, so that a control which never was in a window still has its
	// listener told.
	const bool attached = control->isAttached();
	const int32 chosen = menu->popup(where, nullptr, current);

	// A control taken out of its window meanwhile has nobody left to tell.
	FUnknown* listener = nullptr;
	if(control->isAttached() || !attached)
	{
		listener = control->getValue()->getListener();
		if(!listener)
			if(auto* parent = castTo<UControl>(control->getParent()))
				listener = parent->getValue()->getListener();
	}
	// A counted reference, because setCurrentOption below runs foreign code before the controller
	// is called.
	IPtr<CmObject> controller(objectCast<CmObject>(listener));
	// Picking the option that is already current changes nothing and tells nobody.
	if(chosen >= 0 && chosen < count && chosen != current)
	{
		if(GToolOption* option = getOption(chosen))
		{
			setCurrentOption(option->getTag());
			if(controller)
				controller->update(this, 1);
		}
	}
	else if(chosen >= count)
		openPalette(controller);
	// True also when the menu was dismissed: the press has been used up, and GToolButton then does
	// not treat it as a switch click.
	return true;
}

void GTool::openPalette(CmObject* controller)
{
	if(palette || options.count() == 0)
		return;
	auto panel = owned(new GToolPanel(this, controller));
	palette = panel;
	// Registered before the window opens, so its closing notice reaches update and clears the
	// pointer. Otherwise the test above would refuse a new palette.
	palette->addDependent(this);
	// An open window holds itself until it closes.
	palette->open();
}

void GTool::setPaletteActive(bool active)
{
	if(palette)
		palette->setActive(active);
}

bool GTool::setCursorMode(int32 mode)
{
	// Setting the same mode again answers false, which lets a caller skip refreshing the cursor.
	if(mode == cursorMode)
		return false;
	cursorMode = mode;
	return true;
}

void GTool::sendToolConfigure(CmObject* target)
{
	if(!target)
		return;
	IPtr<FMessage> message = owned(new FMessage(kToolConfigure));
	message->setInt("OptionTag", currentOptionTag);
	message->setObject("Tool", this, 0);
	target->notify(message);
}

} // namespace Quillmark
