/*
 * Keeps a list of reference-counted values and finds them by name, tag or position. The typed
 * adders make a value and pass it through connect, which sets listener and tag, to registerValue,
 * which appends it and updates two index maps that hold positions into the list. Accessors look a
 * value up and forward the call, doing nothing or giving a fallback when the lookup fails. Loading
 * and saving walk the list in registration order and sort each value into text, float or integer
 * to choose the stored form. The container holds one reference per entry, which removeAll gives
 * back.
 */
#include "gui/controls/UValueContainer.h"

#include "archive/FAttributes.h"
#include "base/ConstString.h"
#include "base/StringConvert.h"
#include "base/values/IntValue.h"
#include "base/values/StringValue.h"
#include "components/FDefaults.h"
#include "components/FGlobalDefaultPool.h"
#include "gui/values/FloatValue.h"
#include "gui/values/StringListValue.h"
#include "gui/values/ValueProxy.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace Quillmark {

namespace ValueContainerDetail {

// The form in which a value is stored. Load and save both choose through kindOf, so a value is
// read back in the same class of form it was written in.
enum class Kind
{
	kText,
	kFloat,
	kInteger
};

// The text test comes first: a text value is never stored as a number.
Kind kindOf(Binding::Value* value)
{
	if(value->isTypeOf(Binding::StringValue::kClassName, true))
		return Kind::kText;
	if(value->isTypeOf(Binding::FloatValue::kClassName, true))
		return Kind::kFloat;
	// Whatever is neither text nor float is stored as the integer from getValue and comes back
	// through performEdit.
	return Kind::kInteger;
}

// A stored number becomes a float edit only when it is finite; one beyond the float range is
// held at its edge so that the conversion stays defined and the value's own range decides.
bool applyStoredFloat(Binding::Value* value, double stored)
{
	// NaN and the infinities are refused here and the value stays as it was; the caller sees
	// false.
	if(!std::isfinite(stored))
		return false;
	// For example, a stored 1e300 becomes FLT_MAX, about 3.4e38, before the cast; the negative
	// side mirrors this.
	if(stored > double(FLT_MAX))
		stored = double(FLT_MAX);
	else if(stored < -double(FLT_MAX))
		stored = -double(FLT_MAX);
	value->setFloatValue(float(stored), true);
	return true;
}

// Gives UTF-16 text whichever way the string is held: wide text is copied up to its terminator,
// narrow text is converted as UTF-8. A null buffer yields an empty result.
std::u16string wideText(const String& text)
{
	std::u16string result;
	if(text.isWideString())
	{
		if(const char16* units = text.text16())
			result = units;
		return result;
	}
	if(const char8* bytes = text.text8())
		StringConvert::toUtf16(bytes, std::strlen(bytes), kCP_UTF8, result);
	return result;
}

} // namespace ValueContainerDetail

// The copy shares the value objects with the source; only the list and the index maps are its own.
// The positions in the copied maps stay valid because the entries keep their order.
UValueContainer::UValueContainer(const UValueContainer& other)
: FController(other), entries(other.entries), nameIndex(other.nameIndex), tagIndex(other.tagIndex)
{
	// Each container releases its entries once in removeAll, so the copy needs a reference of its
	// own for each entry.
	for(Entry& entry : entries)
		entry.value->addRef();
}

UValueContainer::~UValueContainer()
{
	removeAll();
}

// FNV-1a over the bytes up to the terminator; the multiplication wraps modulo 2^64 by design.
// Letter case counts, so "Gain" and "gain" are different names. A null name hashes like an empty
// one.
uint64 UValueContainer::hashName(const char8* name)
{
	uint64 hash = 0xCBF29CE484222325ull;
	if(name)
		for(const unsigned char* byte = reinterpret_cast<const unsigned char*>(name); *byte; byte++)
		{
			// The byte is read as unsigned, since a signed char above 127 would be sign-extended
			// and change the upper bits of the hash.
			hash ^= *byte;
			hash *= 0x100000001B3ull;
		}
	return hash;
}

// The value must not be null, because it is used before registerValue makes its check. Listener
// and tag are set first, since registerValue reads both back from the value. Without an owner only
// the tag is set, so a listener the value already carries is the one that gets recorded.
Binding::Value* UValueContainer::connect(Binding::Value* value, FUnknown* owner, int32 tag, const char8* name)
{
	if(owner)
		value->setListener(owner, tag, false);
	else
		value->setTag(tag);
	return registerValue(value, name);
}

// Takes over the caller's reference without adding one; a caller that wants to keep the value
// beyond the container's life needs its own. A null value is ignored and returned as null.
Binding::Value* UValueContainer::registerValue(Binding::Value* value, const char8* name)
{
	if(!value)
		return nullptr;
	Entry entry;
	entry.value = value;
	entry.name = name ? name : "";
	// Remembered so that removeAll can tell whether the listener is still the one from
	// registration.
	entry.owner = value->getListener();
	entries.push_back(std::move(entry));
	int32 position = int32(entries.size()) - 1;
	// The latest registration wins. If "gain" is added at position 0 and again at position 3, a
	// lookup finds 3, while the value at 0 stays in the list and is still reached by position,
	// saved and released.
	nameIndex[hashName(name)] = position;
	// The tag is the one held at this moment; changing a value's tag later does not move it in the
	// index.
	tagIndex[value->getTag()] = position;
	return value;
}

Binding::Value* UValueContainer::addValue(FUnknown* owner, int32 tag, const char8* name)
{
	return connect(new Binding::Value, owner, tag, name);
}

Binding::Value* UValueContainer::addStringValue(FUnknown* owner, int32 tag, const char8* name)
{
	return connect(new Binding::StringValue, owner, tag, name);
}

Binding::Value* UValueContainer::addStringListValue(FUnknown* owner, int32 tag, const char8* name)
{
	return connect(new Binding::StringListValue, owner, tag, name);
}

Binding::Value* UValueContainer::addValueProxy(FUnknown* owner, int32 tag, const char8* name)
{
	return connect(new Binding::ValueProxy, owner, tag, name);
}

Binding::Value* UValueContainer::addAliasValue(FUnknown* owner, int32 tag, const char8* name)
{
	return connect(new Binding::AliasValue, owner, tag, name);
}

Binding::Value* UValueContainer::addIntValue(int32 minimum, int32 maximum, FUnknown* owner, int32 tag,
                                             const char8* name)
{
	return connect(new Binding::IntValue(minimum, maximum), owner, tag, name);
}

Binding::Value* UValueContainer::addIntDefValue(int32 minimum, int32 maximum, int32 defaultValue, FUnknown* owner,
                                                int32 tag, const char8* name)
{
	return connect(new Binding::IntDefValue(minimum, maximum, defaultValue), owner, tag, name);
}

Binding::Value* UValueContainer::addFloatValue(FUnknown* owner, int32 tag, const char8* name, float minimum,
                                               float maximum)
{
	return connect(new Binding::FloatValue(minimum, maximum), owner, tag, name);
}

Binding::Value* UValueContainer::addFloatDefValue(FUnknown* owner, int32 tag, const char8* name, float minimum,
                                                  float maximum, float defaultValue)
{
	return connect(new Binding::FloatDefValue(minimum, maximum, defaultValue), owner, tag, name);
}

// Puts an existing value under the same ownership as the ones made here: its reference passes to
// the container. The null check has to come before connect, which uses the value at once.
Binding::Value* UValueContainer::insertValue(Binding::Value* value, FUnknown* owner, int32 tag, const char8* name)
{
	if(!value)
		return nullptr;
	return connect(value, owner, tag, name);
}

Binding::Value* UValueContainer::getValue(const char8* name)
{
	if(!name || entries.empty())
		return nullptr;
	auto found = nameIndex.find(hashName(name));
	if(found == nameIndex.end())
		return nullptr;
	const Entry& entry = entries[size_t(found->second)];
	// An unnamed value is indexed under the hash of the empty string, so asking for "" could hit
	// it; such values are reachable by tag or position only.
	return entry.name.empty() ? nullptr : entry.value;
}

// The returned pointer refers into the list and is good only until an entry is added or the list
// is emptied.
const UValueContainer::Entry* UValueContainer::findTagEntry(int32 tag) const
{
	if(entries.empty())
		return nullptr;
	auto found = tagIndex.find(tag);
	return found == tagIndex.end() ? nullptr : &entries[size_t(found->second)];
}

Binding::Value* UValueContainer::findValue(int32 tag) const
{
	const Entry* entry = findTagEntry(tag);
	return entry ? entry->value : nullptr;
}

// Looks only at the latest value registered under the tag; if that one is not a proxy the result
// is null, even when an earlier proxy had the same tag.
Binding::Value* UValueContainer::findValueProxy(int32 tag) const
{
	Binding::Value* value = findValue(tag);
	return value && value->isTypeOf(Binding::ValueProxy::kClassName, true) ? value : nullptr;
}

// The text belongs to the entry, so copy it before adding values: growing the list can move the
// string. The same holds for getValueName and getNameAt.
const char8* UValueContainer::getTagName(int32 tag) const
{
	const Entry* entry = findTagEntry(tag);
	return entry ? entry->name.c_str() : nullptr;
}

// Linear search by identity. A value registered twice gives its first position, and null gives -1
// because null is never registered.
int32 UValueContainer::getValueIndex(const Binding::Value* value) const
{
	for(size_t i = 0; i < entries.size(); i++)
		if(entries[i].value == value)
			return int32(i);
	return -1;
}

const char8* UValueContainer::getValueName(const Binding::Value* value) const
{
	int32 index = getValueIndex(value);
	return index < 0 ? nullptr : entries[size_t(index)].name.c_str();
}

Binding::Value* UValueContainer::getValueAt(int32 index) const
{
	return index < 0 || index >= getValueCount() ? nullptr : entries[size_t(index)].value;
}

const char8* UValueContainer::getNameAt(int32 index) const
{
	return index < 0 || index >= getValueCount() ? nullptr : entries[size_t(index)].name.c_str();
}

// The size is read again on each pass, so values added by the function are visited too.
void UValueContainer::forEachValue(const std::function<void(Binding::Value*, const std::string&)>& function) const
{
	// By position: the function may add values.
	for(size_t i = 0; i < entries.size(); i++)
		function(entries[i].value, entries[i].name);
}

// ---- typed access ----

int32 UValueContainer::getTagValue(int32 tag) const
{
	// An unknown tag reads as 0, which a caller can't tell from a value that is 0; use findValue
	// where the difference matters.
	Binding::Value* value = findValue(tag);
	return value ? value->getValue() : 0;
}

int32 UValueContainer::getNamedValue(const char8* name)
{
	Binding::Value* value = getValue(name);
	return value ? value->getValue() : 0;
}

void UValueContainer::setTagValue(int32 tag, int32 newValue)
{
	if(Binding::Value* value = findValue(tag))
		value->setValue(newValue);
}

void UValueContainer::setNamedValue(const char8* name, int32 newValue)
{
	if(Binding::Value* value = getValue(name))
		value->setValue(newValue);
}

// Goes through performEdit, the call that loading uses for integers too, where setTagValue uses
// setValue.
void UValueContainer::performTagEdit(int32 tag, int32 newValue)
{
	if(Binding::Value* value = findValue(tag))
		value->performEdit(newValue);
}

void UValueContainer::performNamedEdit(const char8* name, int32 newValue)
{
	if(Binding::Value* value = getValue(name))
		value->performEdit(newValue);
}

void UValueContainer::toggleTagValue(int32 tag)
{
	// Any value other than 0 counts as on: 0 becomes 1, while 1 or 5 becomes 0.
	if(Binding::Value* value = findValue(tag))
		value->performEdit(value->getValue() == 0 ? 1 : 0);
}

void UValueContainer::toggleNamedValue(const char8* name)
{
	if(Binding::Value* value = getValue(name))
		value->performEdit(value->getValue() == 0 ? 1 : 0);
}

float UValueContainer::getTagNormalized(int32 tag) const
{
	Binding::Value* value = findValue(tag);
	return value ? value->getNormalized() : 0.f;
}

void UValueContainer::setTagNormalized(int32 tag, float normalized)
{
	if(Binding::Value* value = findValue(tag))
		value->setNormalized(normalized);
}

// The fallback is -1 for a tag without a float value, whereas the overload by name falls back to
// 0.
float UValueContainer::getFloat(int32 tag) const
{
	auto* value = castTo<Binding::FloatValue>(findValue(tag));
	return value ? value->getFloat() : -1.f;
}

float UValueContainer::getFloat(const char8* name)
{
	auto* value = castTo<Binding::FloatValue>(getValue(name));
	return value ? value->getFloat() : 0.f;
}

void UValueContainer::setFloat(int32 tag, float newValue)
{
	if(auto* value = castTo<Binding::FloatValue>(findValue(tag)))
		value->setFloat(newValue);
}

void UValueContainer::setFloat(const char8* name, float newValue)
{
	if(auto* value = castTo<Binding::FloatValue>(getValue(name)))
		value->setFloat(newValue);
}

void UValueContainer::setString(int32 tag, const char16* text)
{
	if(auto* value = castTo<Binding::StringValue>(findValue(tag)))
		value->setString(text);
}

void UValueContainer::setString(const char8* name, const char16* text)
{
	if(auto* value = castTo<Binding::StringValue>(getValue(name)))
		value->setString(text);
}

void UValueContainer::setTagEnabled(int32 tag, bool enabled)
{
	if(Binding::Value* value = findValue(tag))
		value->setEnabled(enabled);
}

void UValueContainer::setNamedEnabled(const char8* name, bool enabled)
{
	if(Binding::Value* value = getValue(name))
		value->setEnabled(enabled);
}

// An unknown tag counts as disabled.
bool UValueContainer::isTagEnabled(int32 tag) const
{
	Binding::Value* value = findValue(tag);
	return value && value->isEnabled();
}

bool UValueContainer::isNamedEnabled(const char8* name)
{
	Binding::Value* value = getValue(name);
	return value && value->isEnabled();
}

std::u16string UValueContainer::getTagText(int32 tag) const
{
	Binding::Value* value = findValue(tag);
	if(!value)
		return {};
	String text;
	value->toString(text);
	return ValueContainerDetail::wideText(text);
}

std::u16string UValueContainer::getNamedText(const char8* name)
{
	Binding::Value* value = getValue(name);
	if(!value)
		return {};
	String text;
	value->toString(text);
	return ValueContainerDetail::wideText(text);
}

// Leaves the text untouched when the tag is unknown, so the caller's earlier content remains;
// getTagText returns an empty string in that case.
void UValueContainer::getTagString(int32 tag, String& text) const
{
	if(Binding::Value* value = findValue(tag))
		value->toString(text);
}

void UValueContainer::getNamedString(const char8* name, String& text)
{
	if(Binding::Value* value = getValue(name))
		value->toString(text);
}

void UValueContainer::setTagFromString(int32 tag, const char16* text)
{
	if(Binding::Value* value = findValue(tag))
		value->fromString(text);
}

void UValueContainer::setTagFromString(int32 tag, const char16* text, bool notifyListener)
{
	if(Binding::Value* value = findValue(tag))
		value->parseText(text, notifyListener);
}

void UValueContainer::setNamedFromString(const char8* name, const char16* text)
{
	if(Binding::Value* value = getValue(name))
		value->fromString(text);
}

void UValueContainer::setAllEnabled(bool enabled)
{
	for(size_t i = 0; i < entries.size(); i++)
		entries[i].value->setEnabled(enabled);
}

void UValueContainer::setAllImmediateUpdates(bool immediate)
{
	for(size_t i = 0; i < entries.size(); i++)
		entries[i].value->setImmediateUpdate(immediate);
}

void UValueContainer::removeAll()
{
	// The list is emptied before the values go, so that a value's last release cannot reach a
	// half-emptied container. A value that lives on in a clone or a control no longer reports
	// to the owner it was given here, which may be gone with the container.
	std::vector<Entry> released;
	// The swap leaves the member list empty at once, so a lookup made during the releases finds
	// nothing, and a second call has nothing to do.
	released.swap(entries);
	nameIndex.clear();
	tagIndex.clear();
	for(Entry& entry : released)
	{
		// A listener that was replaced after registration is left alone. The tag is passed again
		// so that only the listener changes.
		if(entry.owner && entry.value->getListener() == entry.owner)
			entry.value->setListener(nullptr, entry.value->getTag(), false);
		entry.value->release();
	}
}

// ---- settings groups and attribute lists ----

bool UValueContainer::loadValueFromDefaults(Binding::Value* value, FDefaults& group, const char8* key)
{
	using namespace ValueContainerDetail;
	// True means that the group held the key and the stored content was applied. On false the
	// value keeps what it had, so defaults set beforehand survive a missing key.
	if(!value || !key)
		return false;
	switch(kindOf(value))
	{
	case Kind::kText:
		if(const char16* text = group.getString16(key))
		{
			// The cast relies on kindOf having found a StringValue; the float cast in saveToGroup
			// rests on the same test.
			static_cast<Binding::StringValue*>(value)->setStringAndCommit(text);
			return true;
		}
		return false;
	case Kind::kFloat:
	{
		double stored = 0;
		// The number is looked at only after the group has delivered one, and a number that is not
		// finite counts as a failed load.
		return group.getFloat(key, stored) && applyStoredFloat(value, stored);
	}
	case Kind::kInteger:
	{
		int32 stored = 0;
		if(!group.getInt(key, stored))
			return false;
		value->performEdit(stored);
		return true;
	}
	}
	return false;
}

namespace ValueContainerDetail {

void saveToGroup(Binding::Value* value, FDefaults& group, const char8* key)
{
	switch(kindOf(value))
	{
	case Kind::kText:
		group.setString16(key, static_cast<Binding::StringValue*>(value)->getText().text16());
		break;
	case Kind::kFloat:
		group.setFloat(key, static_cast<Binding::FloatValue*>(value)->getFloat());
		break;
	case Kind::kInteger:
		group.setInt(key, value->getValue());
		break;
	}
}

} // namespace ValueContainerDetail

// The key, when given, replaces the name in the group only: name "gain" with key "level" reads
// "level" into the value registered as "gain". A null key falls back to the name, but an empty key
// fails instead of falling back.
bool UValueContainer::loadDefault(const char8* name, FDefaults& group, const char8* key)
{
	const char8* used = key ? key : name;
	if(!used || !*used)
		return false;
	Binding::Value* value = getValue(name);
	return value && loadValueFromDefaults(value, group, used);
}

bool UValueContainer::saveDefault(const char8* name, FDefaults& group, const char8* key)
{
	const char8* used = key ? key : name;
	if(!used || !*used)
		return false;
	Binding::Value* value = getValue(name);
	if(!value)
		return false;
	ValueContainerDetail::saveToGroup(value, group, used);
	return true;
}

bool UValueContainer::loadDefaults(FDefaults& group)
{
	// By position and with a reference: a load commits an edit, whose listener may add values.
	for(size_t i = 0; i < entries.size(); i++)
	{
		// The extra reference keeps the value alive if a listener empties the container during the
		// load.
		IPtr<Binding::Value> value(entries[i].value);
		// The name is copied because the entry's own string may move when a listener adds values.
		std::string name = entries[i].name;
		loadValueFromDefaults(value, group, name.c_str());
	}
	// The result does not tell whether any key was found; entries without a stored counterpart
	// keep their values.
	return true;
}

bool UValueContainer::saveDefaults(FDefaults& group)
{
	// With a name registered twice, both values write the same key in list order, so the later one
	// remains, which is also the one getValue finds.
	for(size_t i = 0; i < entries.size(); i++)
		ValueContainerDetail::saveToGroup(entries[i].value, group, entries[i].name.c_str());
	return true;
}

bool UValueContainer::loadDefaults(const char8* groupName)
{
	// A null group name or a group the pool does not deliver ends in false, before any value is
	// touched.
	FDefaults* group = groupName ? FGlobalDefaultPool::instance().getDefaults(groupName, 0, true) : nullptr;
	if(!group)
		return false;
	return loadDefaults(*group);
}

bool UValueContainer::saveDefaults(const char8* groupName)
{
	FDefaults* group = groupName ? FGlobalDefaultPool::instance().getDefaults(groupName, 0, true) : nullptr;
	if(!group)
		return false;
	return saveDefaults(*group);
}

bool UValueContainer::saveAttributes(FAttributes& attributes)
{
	using namespace ValueContainerDetail;
	for(size_t i = 0; i < entries.size(); i++)
	{
		Binding::Value* value = entries[i].value;
		const char8* name = entries[i].name.c_str();
		switch(kindOf(value))
		{
		case Kind::kText:
			attributes.setString16(name, static_cast<Binding::StringValue*>(value)->getText().text16());
			break;
		case Kind::kFloat:
			attributes.setFloat(name, static_cast<Binding::FloatValue*>(value)->getFloat());
			break;
		case Kind::kInteger:
			attributes.setInt64(name, value->getValue());
			break;
		}
	}
	return true;
}

// Same walk as loadDefaults, with the reference and the name copy for the same reasons. Missing
// attributes leave their values unchanged, and the result is true regardless.
bool UValueContainer::loadAttributes(FAttributes& attributes)
{
	using namespace ValueContainerDetail;
	for(size_t i = 0; i < entries.size(); i++)
	{
		IPtr<Binding::Value> value(entries[i].value);
		std::string name = entries[i].name;
		switch(kindOf(value))
		{
		case Kind::kText:
			if(const char16* text = attributes.getString16(name.c_str()))
			{
				// The commit may run a listener that changes the attribute list, so the text is
				// copied first and does not depend on the list's storage.
				std::u16string copy(text);
				static_cast<Binding::StringValue*>(value.get())->setStringAndCommit(copy.c_str());
			}
			break;
		case Kind::kFloat:
		{
			double stored = 0;
			// The result is ignored on purpose of the walk: a number that is not finite skips this
			// value and the next entry is still loaded.
			if(attributes.getFloat(name.c_str(), stored))
				applyStoredFloat(value, stored);
			break;
		}
		case Kind::kInteger:
		{
			int32 stored = 0;
			if(attributes.getInt32(name.c_str(), stored))
				value->performEdit(stored);
			break;
		}
		}
	}
	return true;
}

} // namespace Quillmark
