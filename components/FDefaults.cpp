/*
 * Holds one named, versioned group of entries in an attribute list and gives typed access to them.
 * Getters look entries up through value, which turns a null entry name into a plain miss, and
 * those that fill a caller's variable leave it alone on a miss. Numbers are read without checking
 * the stored kind, whereas text must be of the text kind. Storage keeps the entries under
 * "Values", next to the group's name and version.
 */
#include "components/FDefaults.h"

#include "archive/FAttributes.h"
#include "base/CmPoint.h"
#include "base/CmRect.h"

#include <strings.h>

namespace Quillmark {

FDefaults::FDefaults(const char8* name, int32 version) : version(version)
{
	setName(name);
}

FDefaults::FDefaults(const FDefaults& other) : CmObject(other), name(other.name), values(other.values), version(other.version)
{
}

void FDefaults::setName(const char8* newName)
{
	name = newName ? newName : "";
	name.toMultiByte();
}

FStringIDAttribute* FDefaults::value(const char8* entry) const
{
	return entry ? values.find(entry) : nullptr;
}

bool FDefaults::contains(const char8* entry) const
{
	return value(entry) != nullptr;
}

bool FDefaults::setInt(const char8* entry, int32 number)
{
	return entry && values.setInt(entry, number);
}

bool FDefaults::setIntIfAbsent(const char8* entry, int32 number)
{
	// An existing entry blocks the write whatever its kind, so true means that this call stored
	// the number.
	return !contains(entry) && setInt(entry, number);
}

bool FDefaults::getInt(const char8* entry, int32& number) const
{
	int64 wide = 0;
	if(!getInt64(entry, wide))
		return false;
	// Only the low 32 bits survive: a stored 4294967301 comes back as 5. Numbers beyond the int32
	// range need getInt64.
	number = static_cast<int32>(wide);
	return true;
}

int32 FDefaults::getIntValue(const char8* entry) const
{
	// Starts at 0 because getInt leaves it alone on a miss; the caller cannot tell a missing entry
	// from a stored 0.
	int32 number = 0;
	getInt(entry, number);
	return number;
}

bool FDefaults::setInt64(const char8* entry, int64 number)
{
	return entry && values.setInt(entry, number);
}

bool FDefaults::setInt64IfAbsent(const char8* entry, int64 number)
{
	return !contains(entry) && setInt64(entry, number);
}

bool FDefaults::getInt64(const char8* entry, int64& number) const
{
	FStringIDAttribute* found = value(entry);
	if(!found)
		return false;
	number = found->getInt();
	return true;
}

int64 FDefaults::getInt64Value(const char8* entry) const
{
	int64 number = 0;
	getInt64(entry, number);
	return number;
}

bool FDefaults::setFloat(const char8* entry, double number)
{
	return entry && values.setFloat(entry, number);
}

bool FDefaults::setFloatIfAbsent(const char8* entry, double number)
{
	return !contains(entry) && setFloat(entry, number);
}

bool FDefaults::getFloat(const char8* entry, double& number) const
{
	FStringIDAttribute* found = value(entry);
	if(!found)
		return false;
	number = found->getFloat();
	return true;
}

bool FDefaults::setString8(const char8* entry, const char8* text)
{
	// Null text is passed on as empty text, unlike the object setters, where null removes the
	// entry.
	return entry && values.setString8(entry, text ? text : "");
}

bool FDefaults::setStringIfAbsent(const char8* entry, const char8* text)
{
	return !contains(entry) && setString8(entry, text);
}

const char8* FDefaults::getString8(const char8* entry) const
{
	FStringIDAttribute* found = value(entry);
	if(!found || found->type() != FAttributeValue::kText)
		return nullptr;
	return found->getString8();
}

bool FDefaults::setString16(const char8* entry, const char16* text)
{
	return entry && values.setString16(entry, text ? text : u"");
}

bool FDefaults::setString16IfAbsent(const char8* entry, const char16* text)
{
	return !contains(entry) && setString16(entry, text);
}

const char16* FDefaults::getString16(const char8* entry) const
{
	FStringIDAttribute* found = value(entry);
	if(!found || found->type() != FAttributeValue::kText)
		return nullptr;
	return found->getString16();
}

bool FDefaults::setObject(const char8* entry, CmObject* object)
{
	if(!entry)
		return false;
	if(!object)
		return values.remove(entry);
	return values.setObject(entry, object, 2);
}

CmObject* FDefaults::getObject(const char8* entry, const char8* className) const
{
	FStringIDAttribute* found = value(entry);
	CmObject* object = found ? FAttributes::objectOf(*found) : nullptr;
	// An object of another class is reported as missing, which lets callers cast the result to the
	// class they asked for.
	if(object && className && !object->isTypeOf(className, true))
		return nullptr;
	return object;
}

bool FDefaults::setUnknown(const char8* entry, FUnknown* object)
{
	if(!entry)
		return false;
	if(!object)
		return values.remove(entry);
	return values.setUnknown(entry, object, 2);
}

FUnknown* FDefaults::getUnknown(const char8* entry) const
{
	FStringIDAttribute* found = value(entry);
	if(!found)
		return nullptr;
	if(CmObject* object = found->getObject())
		return static_cast<IDependent*>(object);
	return found->getUnknown();
}

CmObject* FDefaults::moveObjectFrom(FDefaults& source, const char8* entry, const char8* className)
{
	// A matching object already here wins, and source is then left unchanged.
	if(CmObject* own = getObject(entry, className))
		return own;
	CmObject* moved = source.getObject(entry, className);
	if(!moved)
		return nullptr;
	// Holds the object across the switch, so removing the source entry cannot destroy it on the
	// way. It is stored here first and removed there second; the caller gets no reference.
	IPtr<CmObject> keep(moved);
	setObject(entry, moved);
	source.removeValue(entry);
	return moved;
}

bool FDefaults::removeValue(const char8* entry)
{
	return entry && values.remove(entry);
}

void FDefaults::removeAll()
{
	values.removeAll();
}

bool FDefaults::isEmpty() const
{
	return values.count() == 0;
}

bool FDefaults::isEqual(const CmObject* other) const
{
	return compare(other) == 0;
}

int32 FDefaults::compare(const CmObject* other) const
{
	if(!other || !other->isTypeOf("FDefaults", true))
		return CmObject::compare(other);
	// Names alone decide, ignoring case, so groups with different versions or values can be equal.
	// "Audio" and "audio" match here although the pool's map keeps them apart. strcasecmp promises
	// only a sign, hence the folding to -1, 0 or 1.
	int32 result = ::strcasecmp(getName(), static_cast<const FDefaults*>(other)->getName());
	return result < 0 ? -1 : result > 0 ? 1 : 0;
}

bool FDefaults::writeAttributes(FAttributes& attributes)
{
	attributes.setString8("Group", getName());
	// Zero is left out, and readAttributes takes a missing version as 0, so the value survives a
	// round trip.
	if(version != 0)
		attributes.setInt64("Version", version);
	attributes.saveAdditionalAttributes(values, "Values");
	return true;
}

bool FDefaults::readAttributes(FAttributes& attributes)
{
	String groupName;
	// Without a group name the read fails before name, version or entries are changed.
	if(!attributes.getString("Group", groupName))
		return false;
	groupName.toMultiByte();
	setName(groupName.text8());
	int32 storedVersion = 0;
	version = attributes.getInt32("Version", storedVersion) ? storedVersion : 0;
	values.removeAll();
	attributes.loadAdditionalAttributes(values, "Values");
	return true;
}

Point* getCmPointSetting(FDefaults* group, const char8* name)
{
	// Asking for the class by name is what makes the cast below valid. The result points into the
	// object itself, so it lasts no longer than that object does.
	CmObject* object = group ? group->getObject(name, "CmPoint") : nullptr;
	return object ? static_cast<CmPoint*>(object) : nullptr;
}

bool setCmPointSetting(FDefaults* group, const char8* name, const Point& point)
{
	if(!group)
		return false;
	IPtr<CmObject> object(new CmPoint(point), false);
	return group->setObject(name, object);
}

Rect* getCmRectSetting(FDefaults* group, const char8* name)
{
	CmObject* object = group ? group->getObject(name, "CmRect") : nullptr;
	return object ? static_cast<CmRect*>(object) : nullptr;
}

bool setCmRectSetting(FDefaults* group, const char8* name, const Rect& rect)
{
	if(!group)
		return false;
	// The IPtr adopts the reference from creation and drops it on return, so afterwards the new
	// object lives only through the group's entry.
	IPtr<CmObject> object(new CmRect(rect), false);
	return group->setObject(name, object);
}

} // namespace Quillmark
