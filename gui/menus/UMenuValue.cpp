/*
 * Keeps an integer that names an item of a menu, by flat index or, in tag mode, by the item's tag.
 * The range is derived from the menu in updateRange, which runs when a menu is set and again after
 * each popup message, since the receiver may change the items. Steps and parsed text end in
 * performEdit with the index or tag of the item found. makeMenu goes the other way and turns a
 * plain integer value into a menu, while PopupGuard brackets an open popup with the two messages.
 */
#include "gui/menus/UMenuValue.h"

#include "base/FMessage.h"
#include "gui/values/ValueProxy.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace Quillmark {

SW_DEFINE_CLASS(UMenuValue, Binding::IntValue)

namespace UMenuValueDetail {

constexpr FUID kMenuValueClassId{0x712A8053, 0xD7334FEE, 0xB1A35CBD, 0xC17D0532};

FUnknown* createMenuValue()
{
	auto* value = new UMenuValue(nullptr, 0);
	IValue2* face = value->asValue2();
	face->addRef();
	// The caller's interface reference is added before the creation reference goes, so the object
	// survives and leaves with exactly one.
	value->release();
	return face;
}

// Components create a menu value by this class id.
const MetaClass menuValueRecord(nullptr, createMenuValue, &kMenuValueClassId, nullptr);

bool isSeparatorTitle(const String& title)
{
	return title.length() == 3 && title.compare(ConstString(UCommandMenuItem::kSeparatorTitle)) == 0;
}

} // namespace UMenuValueDetail

UMenuValue::UMenuValue(UMenu* newMenu, uint32 flags) : IntValue(0, 1), menuFlags(flags)
{
	setMenu(newMenu);
}

UMenuValue::UMenuValue(const UMenuValue& other) : IntValue(other), menu(other.menu), menuFlags(other.menuFlags)
{
}

UMenuValue::~UMenuValue() = default;

tresult UMenuValue::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	SW_QUERY_INTERFACE(iid, object, IOptionMenu)
	return IntValue::queryInterface(iid, object);
}

void UMenuValue::setMenu(UMenu* newMenu)
{
	if(newMenu)
		menu = newMenu;
	else
		menu = owned(new UMenu);
	menu->setFlag(UMenuItem::kPlatformOption, true);
	updateRange();
}

void UMenuValue::setMenuFlags(uint32 flags)
{
	menuFlags = (menuFlags & ~kTagMode) | (flags & kTagMode) | (flags & (kAskCanSelect | kPopupMessages));
}

void UMenuValue::updateRange()
{
	int32 low = 0;
	int32 high = 0;
	if(isTagMode())
	{
		bool any = false;
		if(menu)
		{
			// Submenus are opened rather than counted, so the tags of the submenu items themselves
			// stay out of the range. The first tag sets both ends: tags 5, 9 and 7 give 5 to 9,
			// not 0 to 9.
			std::vector<const UMenu*> stack{menu};
			while(!stack.empty())
			{
				const UMenu* current = stack.back();
				stack.pop_back();
				for(const auto& item : current->getItems())
				{
					if(UMenu* submenu = item->getSubMenu())
					{
						stack.push_back(submenu);
						continue;
					}
					const int32 tag = item->getTag();
					low = any ? std::min(low, tag) : tag;
					high = any ? std::max(high, tag) : tag;
					any = true;
				}
			}
		}
	}
	else
		high = (menu ? menu->countFlat() : 0) - 1;
	setMin(low);
	setMax(high);
	if(value < min)
		setValue(min);
}

int32 UMenuValue::constrain(int32 newValue)
{
	// Tag mode takes any number unchanged, even one outside the range or carried by no item.
	if(isTagMode())
		return newValue;
	return IntValue::constrain(newValue);
}

UMenuItem* UMenuValue::getCurrentItem() const
{
	if(!menu)
		return nullptr;
	return isTagMode() ? menu->findItemByTag(value) : menu->getItemByFlatIndex(value);
}

void UMenuValue::step(int32 direction)
{
	if(!menu)
		return;
	int32 index = value;
	if(isTagMode())
	{
		UMenuItem* current = menu->findItemByTag(value);
		if(!current)
			return;
		index = menu->getFlatIndex(current);
	}
	// No wrap-around: the first item that cannot be taken in that direction ends the step.
	while(true)
	{
		if((direction < 0 && index <= 0) || (direction > 0 && index == INT32_MAX))
			return;
		index += direction;
		UMenuItem* item = menu->getItemByFlatIndex(index);
		if(!item)
			return;
		if(item->isSeparator())
			continue;
		if(menuFlags & kAskCanSelect)
		{
			// canSelect() may run a target's code that changes the menu, so the item is held while
			// it answers.
			IPtr<UMenuItem> asked(item);
			if(!asked->canSelect())
				continue;
		}
		else if(!item->isEnabled())
			continue;
		performEdit(isTagMode() ? item->getTag() : index);
		return;
	}
}

void UMenuValue::stepBy(int32 steps)
{
	if(steps == 0)
	{
		IntValue::stepBy(0);
		return;
	}
	int32 result = 0;
	// Converted to double before the sign is turned, since INT32_MIN has no positive int32
	// counterpart. performEdit then runs once for the final value, not for the ones passed on the
	// way.
	if(valueAfterSteps(steps < 0 ? -double(steps) : double(steps), steps > 0, result))
		performEdit(result);
}

// Works out where n steps would lead without editing the value. False means the first step already
// fails; a later one that fails ends the walk at the last item reached, so 10 steps up from the
// first of 3 selectable items give the third.
bool UMenuValue::valueAfterSteps(double n, bool up, int32& result)
{
	n = std::floor(n);
	if(!menu || !(n >= 1))
		return false;
	// The items as step() finds them by flat index, held while their canSelect may run, and
	// each asked at most once: a run of items that cannot be chosen is passed over once, and
	// every index in it remembers the item that ends it.
	const std::vector<IPtr<UMenuItem>> items = menu->getFlatItems();
	const int64 count = int64(items.size());
	const int64 direction = up ? 1 : -1;
	constexpr int64 kUnknown = -2;
	std::vector<int64> takenFrom(size_t(count), kUnknown);
	auto canTake = [&](int64 index) {
		UMenuItem* item = items[size_t(index)];
		if(item->isSeparator())
			return false;
		if(menuFlags & kAskCanSelect)
			return item->canSelect();
		return item->isEnabled();
	};
	// The first item at or past an index, in the steps' direction, that can be taken; -1 none.
	auto firstFrom = [&](int64 index) {
		std::vector<int64> passed;
		int64 found = -1;
		for(; index >= 0 && index < count; index += direction)
		{
			if(takenFrom[size_t(index)] != kUnknown)
			{
				found = takenFrom[size_t(index)];
				break;
			}
			if(canTake(index))
			{
				found = index;
				takenFrom[size_t(index)] = index;
				break;
			}
			passed.push_back(index);
		}
		// With items 1 and 2 disabled and 3 enabled, an upward search from 1 stores 3 for all
		// three, and a later search from 2 asks none of them again.
		for(int64 at : passed)
			takenFrom[size_t(at)] = found;
		return found;
	};
	std::unordered_map<const UMenuItem*, int64> indexOfItem;
	if(isTagMode())
		for(int64 i = 0; i < count; i++)
			indexOfItem.emplace(items[size_t(i)].get(), i);
	// One step from a value, as step() takes it; false where it ends without a change.
	auto next = [&](int32 from, int32& to) {
		int64 index = from;
		if(isTagMode())
		{
			UMenuItem* current = menu->findItemByTag(from);
			if(!current)
				return false;
			auto found = indexOfItem.find(current);
			index = found == indexOfItem.end() ? -1 : found->second;
		}
		if(!up && index <= 0)
			return false;
		const int64 taken = firstFrom(index + direction);
		if(taken < 0)
			return false;
		to = isTagMode() ? items[size_t(taken)]->getTag() : int32(taken);
		return true;
	};

	// Each value met is a state of its own: once one comes back, the rounds repeat and only the
	// rest of n past whole rounds is taken. A value meets each item once at most before that.
	std::unordered_map<int32, int64> metAt{{value, 0}};
	int32 at = value;
	for(int64 step = 1;; step++)
	{
		int32 to = 0;
		if(!next(at, to))
		{
			if(step == 1)
				return false;
			break;
		}
		at = to;
		if(double(step) >= n)
			break;
		auto [met, first] = metAt.emplace(at, step);
		if(first)
			continue;
		// Duplicate tags can make a cycle. If a search for 5 in tags 5, 7, 5 finds the first,
		// going up from 5 gives 7, 5, 7 and so on: 5 comes back at step 2, the period is 2, and n
		// = 5 leaves 5 % 2 - 2 % 2 = 1 step, ending at 7.
		const double period = double(step - met->second);
		double left = std::fmod(n, period) - std::fmod(double(step), period);
		if(left < 0)
			left += period;
		for(int64 i = 0; i < int64(left); i++)
			next(at, at);
		break;
	}
	result = at;
	return true;
}

void UMenuValue::toString(String& text)
{
	if(representationText(text))
		return;
	if(!menu)
		return;
	UMenuItem* item = getCurrentItem();
	if(!item || UMenuValueDetail::isSeparatorTitle(item->getTitle()))
		text.assign(u" - ");
	else
		text = item->getTitle();
}

void UMenuValue::fromString(const char16* text)
{
	if(!text || representationParse(text))
		return;
	if(!menu || (!isTagMode() && max == -1))
		return;
	const int32 count = menu->countFlat();
	for(int32 index = 0; index < count; ++index)
	{
		UMenuItem* item = menu->getItemByFlatIndex(index);
		// Titles match exactly, with case, and the first match wins; without one the value stays.
		if(item && item->getTitle().compare(ConstString(text), kCaseSensitive) == 0)
		{
			performEdit(isTagMode() ? item->getTag() : index);
			return;
		}
	}
}

void UMenuValue::sendPopupMessage(const char8* name)
{
	CmObject* receiver = CmObject::fromUnknown(listener);
	if(!receiver)
		return;
	IPtr<CmObject> keep(receiver);
	IPtr<UMenuValue> self(this);
	IPtr<FMessage> message = owned(new FMessage(name));
	message->setObject("Value", this, 0);
	receiver->notify(message);
}

void UMenuValue::beforePopup()
{
	if((menuFlags & kPopupMessages) && listener)
	{
		sendPopupMessage("MenuValueBeforePopup");
		// The receiver may have rebuilt the menu, so the range is taken anew, and only then is the
		// menu asked what can be selected.
		updateRange();
	}
	if((menuFlags & kAskCanSelect) && menu)
		menu->canSelect();
}

void UMenuValue::afterPopup()
{
	if((menuFlags & kPopupMessages) && listener)
	{
		sendPopupMessage("MenuValueAfterPopup");
		updateRange();
	}
}

UMenuValue* UMenuValue::fromValue(Binding::Value* candidate)
{
	if(!candidate)
		return nullptr;
	if(candidate->isTypeOf(kClassName, true))
		return static_cast<UMenuValue*>(candidate);
	if(candidate->isTypeOf("Binding::ValueProxy", true))
	{
		Binding::Value* target = static_cast<Binding::ValueProxy*>(candidate)->getFinalTarget();
		if(target && target->isTypeOf(kClassName, true))
			return static_cast<UMenuValue*>(target);
	}
	return nullptr;
}

UMenu* UMenuValue::makeMenu(Binding::Value* source, CmObject* target, int32 columns, bool noCheck)
{
	if(!source)
		return nullptr;
	if(UMenuValue* menuValue = fromValue(source))
	{
		UMenu* own = menuValue->getMenu();
		// The caller receives one reference on either path: added here for the existing menu, from
		// creation for a built one.
		own->addRef();
		if(!noCheck)
		{
			const int32 current = menuValue->getValue();
			UMenuItem* item = menuValue->isTagMode() ? own->findItemByTag(current) : own->getItem(current);
			if(item)
				item->setChecked(true);
		}
		return own;
	}
	// Widened to 64 bits, since the span of the full int32 range does not fit in 32.
	const int64 low = source->getMin();
	const int64 high = source->getMax();
	// One item per integer: a range wider than a menu can show makes none.
	if(high - low + 1 > kMaxMenuRange)
		return nullptr;
	auto* built = new UMenu(nullptr, UMenuItem::kPlatformOption);
	if(columns == 1)
		built->setFlag(UMenuItem::kColumnBreak, true);
	if(high < low)
		return built;
	IPtr<Binding::Value> held(source);
	const int32 before = source->getValue();
	const bool wasSilent = (source->getFlags() & Binding::Value::kSilent) != 0;
	// Each number is set on the source to get its text; notices are off meanwhile, and the old
	// value is put back before they return.
	source->setNotify(false);
	for(int64 number = low; number <= high; ++number)
	{
		source->setValue(int32(number));
		String text;
		source->toString(text);
		text.toWideString();
		UCommandMenuItem* item = built->addCommandItem(text.text16() ? text.text16() : u"", int32(number), target);
		if(!item)
			continue;
		const int64 position = number - low;
		// A separator at either end would divide nothing, so it is hidden.
		if((number == low || number == high) && UMenuValueDetail::isSeparatorTitle(item->getTitle()))
			item->setHidden(true);
		if(!noCheck && number == before)
			item->setChecked(true);
		// Above 1, columns is the item count of a column: with 8 and a range from 1 to 20, numbers
		// 9 and 17 begin new ones.
		if(columns > 1 && position > 0 && position % columns == 0)
			item->setFlag(UMenuItem::kColumnBreak, true);
	}
	source->setValue(before);
	source->setNotify(!wasSilent);
	return built;
}

// Keeps a plain pointer, so the value must outlive the guard; with null both ends do nothing.
UMenuValue::PopupGuard::PopupGuard(UMenuValue* guarded) : value(guarded)
{
	if(value)
		value->beforePopup();
}

UMenuValue::PopupGuard::~PopupGuard()
{
	if(value)
		value->afterPopup();
}

} // namespace Quillmark
