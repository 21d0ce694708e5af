/*
 * Keeps type entries by name and by qualified name, and builds them from the descriptions that
 * modules hand over. An entry can exist before its type is registered, because naming a base, an
 * interface or a context creates a placeholder; a non-null details pointer marks the registered
 * state, and addType fills the placeholder in place. Value functions work on untyped pointers, and
 * the templates here produce them for the built-in types. Field and function views are built on
 * first request and live in the entry's details. The code takes no lock after the first creation
 * of the registry, so callers must order their own changes and look-ups.
 */
#include "core/TypeRegistry.h"

#include "core/AnyObject.h"
#include "core/MappedFuncs.h"
#include "core/TypeDetails.h"
#include "core/TypeName.h"
#include "core/URI.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>

namespace Quillmark::Core {

namespace {

// Both values lie outside the range of indexes keyField can store, 0 to 255. The unknown value
// equals the initial keyFieldIndex in TypeDetails, and the two must stay the same.
constexpr int kNoKeyField = 256;
constexpr int kKeyFieldUnknown = 257;

// The templates below supply the untyped functions of a description. Their callers must pass
// pointers to real values of T, since nothing here can check it.
template <class T>
void* createValue()
{
	return new T();
}

template <class T>
void destroyValue(void* value)
{
	delete static_cast<T*>(value);
}

template <class T>
void copyValue(const void* source, void* target)
{
	*static_cast<T*>(target) = *static_cast<const T*>(source);
}

template <class T>
void moveValue(void* source, void* target)
{
	*static_cast<T*>(target) = std::move(*static_cast<T*>(source));
}

template <class T>
bool equalValue(const void* a, const void* b)
{
	return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}

template <class T>
bool lessValue(const void* a, const void* b)
{
	return *static_cast<const T*>(a) < *static_cast<const T*>(b);
}

// Compares the stored pointers, not what they point to: two equal texts at different addresses
// count as different.
template <class T>
bool equalAddress(const void* a, const void* b)
{
	return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}

// Goes through integers because the built-in < gives no dependable order for pointers into
// unrelated objects.
template <class T>
bool lessAddress(const void* a, const void* b)
{
	return reinterpret_cast<uintptr_t>(*static_cast<const T*>(a)) < reinterpret_cast<uintptr_t>(*static_cast<const T*>(b));
}

// Reads the raw byte, so a stored value other than 0 or 1 is compared as the number it is: 1 and 2
// differ.
bool equalBool(const void* a, const void* b)
{
	return *static_cast<const uint8*>(a) == *static_cast<const uint8*>(b);
}

bool lessBool(const void* a, const void* b)
{
	return *static_cast<const uint8*>(a) < *static_cast<const uint8*>(b);
}

// The tolerance is absolute, about 1.2e-7, and does not grow with the values: 0.00000001 equals
// 0.00000005, while 1000000 and the next float, 0.0625 away, differ.
bool equalFloat(const void* a, const void* b)
{
	return std::fabs(*static_cast<const float*>(a) - *static_cast<const float*>(b)) <= FLT_EPSILON;
}

bool equalDouble(const void* a, const void* b)
{
	return std::fabs(*static_cast<const double*>(a) - *static_cast<const double*>(b)) <= DBL_EPSILON;
}

// Lists of different length are unequal before an element is read; two empty lists are equal.
template <class List, class Element>
bool equalWithin(const void* a, const void* b, Element tolerance)
{
	const List& left = *static_cast<const List*>(a);
	const List& right = *static_cast<const List*>(b);
	if(left.size() != right.size())
		return false;
	// The test is negated so that a NaN difference, for which <= is false, makes the lists
	// unequal.
	for(size_t i = 0; i < left.size(); i++)
		if(!(std::fabs(left[i] - right[i]) <= tolerance))
			return false;
	return true;
}

bool equalFloatList(const void* a, const void* b)
{
	return equalWithin<Structures::FloatList, float>(a, b, FLT_EPSILON);
}

bool equalDoubleList(const void* a, const void* b)
{
	return equalWithin<Structures::DoubleList, double>(a, b, DBL_EPSILON);
}

// Serves as the primary cast of the built-in types, whose values need no pointer adjustment.
void* identityCast(void* value)
{
	return value;
}

// The content is reset while the holder is still a live object, and the holder itself is freed
// after that.
void destroyAnyObject(void* value)
{
	static_cast<AnyObject*>(value)->reset();
	delete static_cast<AnyObject*>(value);
}

// Hands the copy to assign instead of the assignment operator that copyValue would use.
void copyAnyObject(const void* source, void* target)
{
	static_cast<AnyObject*>(target)->assign(*static_cast<const AnyObject*>(source));
}

bool equalAnyObject(const void* a, const void* b)
{
	return static_cast<const AnyObject*>(a)->equals(*static_cast<const AnyObject*>(b));
}

bool lessAnyObject(const void* a, const void* b)
{
	return static_cast<const AnyObject*>(a)->less(*static_cast<const AnyObject*>(b));
}

// Size and comparisons are parameters because they are not the natural ones for every type: FUID
// is entered with 24 bytes, and some types have no comparison at all.
template <class T>
TypeDescription valueType(uint64 size, bool (*equal)(const void*, const void*), bool (*less)(const void*, const void*))
{
	TypeDescription description;
	description.name = TypeName<T>::get();
	description.size = size;
	description.create = &createValue<T>;
	description.destroy = &destroyValue<T>;
	description.copy = &copyValue<T>;
	description.move = &moveValue<T>;
	description.equal = equal;
	description.less = less;
	return description;
}

template <class T>
TypeDescription plainType()
{
	return valueType<T>(sizeof(T), &equalValue<T>, &lessValue<T>);
}

// Lists get no order, so their less is null and a caller must test it before use.
template <class T>
TypeDescription listType(bool (*equal)(const void*, const void*) = &equalValue<T>)
{
	return valueType<T>(sizeof(T), equal, nullptr);
}

// Cuts after the last colon: "Core::String" gives "String", and "bool" comes back whole. The
// result views the given text and lives no longer than it.
StringView shortNameOf(StringView name)
{
	size_t colon = name.view().rfind(':');
	return colon == std::string_view::npos ? name : StringView(name.view().substr(colon + 1));
}

// A plain pointer, so that the exit handler decides when the registry is destroyed.
TypeRegistry* registryInstance = nullptr;

} // namespace

size_t NameHash::operator()(StringView name) const
{
	uint64 hash = 14695981039346656037ull;
	for(char8 c : name.view())
	{
		// The byte goes in before the multiplication, which is the 1a order. Without the cast to
		// uint8, a negative char would be sign-extended and change the upper bits too.
		hash ^= static_cast<uint8>(c);
		hash *= 1099511628211ull;
	}
	return static_cast<size_t>(hash);
}

// A placeholder has no details, so its short name is cut from the full name at each call; the
// namespace getter gives an empty view in that case.
StringView TypeEntry::getShortName() const
{
	return details ? details->shortName : shortNameOf(getName());
}

StringView TypeEntry::getNamespace() const
{
	return details ? details->namespaceName : StringView();
}

StringView TypeEntry::getDisplayName() const
{
	return details ? details->displayName : getShortName();
}

// The view points into the details and ends with the entry.
StringView TypeEntry::getQualifiedName() const
{
	return details ? StringView(details->qualifiedName) : getName();
}

// Looks at the own name, then the bases, then the interfaces, and compares names alone. A true
// result does not promise that castTo succeeds, which also needs a cast function.
bool TypeEntry::isA(StringView typeName) const
{
	if(getName() == typeName)
		return true;
	for(size_t i = 0; i < basesCount; i++)
		if(StringView(bases[i].name) == typeName)
			return true;
	return implements(typeName);
}

bool TypeEntry::implements(StringView typeName) const
{
	for(size_t i = 0; i < interfacesCount; i++)
		if(StringView(interfaces[i].name) == typeName)
			return true;
	return false;
}

// For the type's own name the pointer comes back unchanged. A listed base without a cast function
// is passed over, and the search goes on to the interfaces; null means no conversion was found.
void* TypeEntry::castTo(StringView typeName, void* value) const
{
	if(getName() == typeName)
		return value;
	for(size_t i = 0; i < basesCount; i++)
		if(StringView(bases[i].name) == typeName && bases[i].cast)
			return bases[i].cast(value);
	return queryInterface(typeName, value);
}

void* TypeEntry::queryInterface(StringView typeName, void* value) const
{
	for(size_t i = 0; i < interfacesCount; i++)
		if(StringView(interfaces[i].name) == typeName && interfaces[i].cast)
			return interfaces[i].cast(value);
	return nullptr;
}

TypeRegistry::TypeRegistry()
{
	byName.max_load_factor(1.0f);
	byQualifiedName.max_load_factor(1.0f);
}

// The name texts are freed last, because the keys of byName and the name, base and context
// pointers of entries refer to them.
TypeRegistry::~TypeRegistry()
{
	for(auto& [name, entry] : byName)
		destroyEntry(entry);
	byName.clear();
	byQualifiedName.clear();
	for(String* name : ownedNames)
		delete name;
}

TypeRegistry& TypeRegistry::instance()
{
	static std::once_flag once;
	// Built-in types are added inside the once block, so another thread cannot receive a
	// half-filled registry. Code running in there must not call instance() again, as it would wait
	// for itself.
	std::call_once(once, [] {
		registryInstance = new TypeRegistry;
		registryInstance->registerBuiltInTypes();
		std::atexit([] {
			delete registryInstance;
			registryInstance = nullptr;
		});
	});
	return *registryInstance;
}

TypeEntry* TypeRegistry::registerType(const TypeDescription& description)
{
	return instance().addType(description);
}

TypeEntry* TypeRegistry::find(StringView name, bool add)
{
	return instance().getEntry(name, add);
}

// An entry may hold a default instance that is part of another entry's value. ownsDefault tells
// the two apart, so that the value is destroyed once, by the entry that created it.
void TypeRegistry::destroyEntry(TypeEntry* entry)
{
	if(entry->ownsDefault && entry->defaultInstance && entry->destroy)
		entry->destroy(entry->defaultInstance);
	delete[] entry->attributeBlock;
	delete entry->hook;
	delete entry->details;
	delete entry;
}

// A created entry has a name and nothing else: details stays null, and it counts as unregistered
// until addType fills it.
TypeEntry* TypeRegistry::getEntry(StringView name, bool create)
{
	auto found = byName.find(name);
	if(found != byName.end())
		return found->second;
	if(!create)
		return nullptr;
	// Each name is allocated separately because the map key and the entry point to it; strings
	// held by value would move when the vector grows.
	String* owned = new String(name.view());
	ownedNames.push_back(owned);
	TypeEntry* entry = new TypeEntry();
	entry->name = owned;
	byName.emplace(StringView(*owned), entry);
	return entry;
}

TypeEntry* TypeRegistry::findType(StringView name) const
{
	auto found = byName.find(name);
	return found == byName.end() ? nullptr : found->second;
}

TypeEntry* TypeRegistry::findByQualifiedName(StringView name) const
{
	auto found = byQualifiedName.find(name);
	return found == byQualifiedName.end() ? nullptr : found->second;
}

// Returns null for a description without a name. The first registration of a name stands: a later
// one gets the existing entry back and changes nothing.
TypeEntry* TypeRegistry::addType(const TypeDescription& description)
{
	if(!description.name)
		return nullptr;
	TypeEntry* entry = getEntry(description.name, true);
	if(entry->details)
		return entry;

	TypeDetails* details = new TypeDetails;
	entry->details = details;
	// Base and context may be registered later or not at all. Their placeholders supply name
	// strings owned by the registry, so these pointers do not depend on the caller's texts.
	entry->base = description.base ? getEntry(description.base, true)->name : nullptr;
	entry->context = description.context ? getEntry(description.context, true)->name : nullptr;
	entry->size = description.size;
	entry->primaryCast = description.primaryCast;

	StringView name = entry->getName();
	details->shortName = shortNameOf(name);
	// For "Core::String" the short name takes 6 of 12 characters, which leaves "Core::", and the
	// loop trims that to "Core". With the alias "Text" the qualified name becomes "Core::Text";
	// without a namespace it is the display name alone.
	StringView space(name.data(), name.size() - details->shortName.size());
	while(!space.empty() && space[space.size() - 1] == ':')
		space.removeSuffix(1);
	details->namespaceName = space;
	details->displayName = description.alias ? StringView(description.alias) : details->shortName;
	if(!space.empty())
	{
		details->qualifiedName.assign(space.view());
		details->qualifiedName += "::";
	}
	details->qualifiedName.append(details->displayName.view());

	for(size_t i = 0; i < description.basesCount; i++)
		details->bases.push_back(description.bases[i]);
	for(size_t i = 0; i < description.interfacesCount; i++)
		details->interfaces.push_back(description.interfaces[i]);
	// The entry keeps raw pointers into the vectors, so they are set once the lists are complete
	// and can no longer move.
	details->refresh(*entry);

	entry->create = description.create;
	entry->destroy = description.destroy;
	entry->copy = description.copy;
	entry->move = description.move;
	entry->equal = description.equal;
	entry->less = description.less;

	// An earlier registered derived type may already have lent this entry an instance; then no
	// second one is made.
	if(entry->create && entry->destroy && !entry->defaultInstance)
	{
		entry->defaultInstance = entry->create();
		entry->ownsDefault = 1;
		// Lends the new instance to bases and interfaces that have none, converted to their part
		// of the object. They do not get ownsDefault, so they will not destroy it.
		auto shareDefault = [&](const std::vector<TypeCast>& casts) {
			for(const TypeCast& cast : casts)
			{
				if(!cast.name)
					continue;
				TypeEntry* other = getEntry(cast.name, true);
				if(!other->defaultInstance && cast.cast)
					other->defaultInstance = cast.cast(entry->defaultInstance);
			}
		};
		shareDefault(details->bases);
		shareDefault(details->interfaces);
	}

	if(description.attributeBlock)
	{
		// The full block size is read from the caller's memory, whatever the description's own
		// size says.
		entry->attributeBlock = new uint8[TypeDescription::kAttributeBlockSize];
		std::memcpy(entry->attributeBlock, description.attributeBlock, TypeDescription::kAttributeBlockSize);
	}
	if(description.hookFunction)
		entry->hook = new TypeHook{description.hookWord1, description.hookWord2, description.hookFunction};

	// The latest registration under a qualified name wins; the key views the winner's text so
	// that removing an earlier entry leaves no dangling key behind.
	byQualifiedName.erase(StringView(details->qualifiedName));
	byQualifiedName.emplace(StringView(details->qualifiedName), entry);
	return entry;
}

// Frees the entry with its views and its own default instance, so pointers to them end here. The
// name string stays in ownedNames, which keeps base and context pointers in other entries valid.
bool TypeRegistry::removeType(StringView name)
{
	auto found = byName.find(name);
	if(found == byName.end())
		return false;
	TypeEntry* entry = found->second;
	byName.erase(found);
	if(entry->details)
	{
		// Another type may have taken over the qualified name, and its mapping must stay. This has
		// to run before the entry is destroyed, since the key views text in its details.
		auto qualified = byQualifiedName.find(StringView(entry->details->qualifiedName));
		if(qualified != byQualifiedName.end() && qualified->second == entry)
			byQualifiedName.erase(qualified);
	}
	destroyEntry(entry);
	return true;
}

// Being found is not enough, as placeholders are found too.
bool TypeRegistry::isRegistered(StringView name) const
{
	TypeEntry* entry = findType(name);
	return entry && entry->details;
}

// Zero can mean unknown, placeholder or a registered type without a size, such as "void";
// isRegistered tells them apart.
uint64 TypeRegistry::sizeOf(StringView name) const
{
	TypeEntry* entry = findType(name);
	return entry && entry->details ? entry->size : 0;
}

// The list points into the entry's vector. Adding a field may move that vector, so fetch the list
// again afterwards.
FieldList<FieldDescription> TypeRegistry::fieldsOf(StringView name) const
{
	TypeEntry* entry = findType(name);
	if(!entry || !entry->details)
		return {};
	return {entry->fields, entry->fieldsCount};
}

FieldList<FunctionDescription> TypeRegistry::functionsOf(StringView name) const
{
	TypeEntry* entry = findType(name);
	if(!entry || !entry->details)
		return {};
	return {entry->functions, entry->functionsCount};
}

// A placeholder accepts a serializer as well, and addType leaves it in place when the type is
// registered later.
void TypeRegistry::setDataIO(StringView name, DataIO* serializer)
{
	if(TypeEntry* entry = findType(name))
		entry->dataIO = serializer;
}

void TypeRegistry::setTextIO(StringView name, TextIO* serializer)
{
	if(TypeEntry* entry = findType(name))
		entry->textIO = serializer;
}

// Gives an empty handle for an unknown name or a type without a create function. The handle's type
// name views the registry's string, not the caller's.
ObjectHandle TypeRegistry::createObject(StringView name)
{
	TypeEntry* entry = findType(name);
	if(!entry || !entry->create)
		return {};
	return {entry->getName(), entry->create(), entry->destroy};
}

// The handle carries the type's destroy function, so the object passes to the holder and must have
// been made in a way that function can undo.
ObjectHandle TypeRegistry::wrapObject(StringView name, void* object)
{
	TypeEntry* entry = findType(name);
	if(!entry)
		return {};
	return {entry->getName(), object, entry->destroy};
}

// The name is not looked up and its text must outlive the handle. The empty deleter lets holders
// treat borrowed and owned objects alike.
ObjectHandle TypeRegistry::referObject(StringView name, void* object)
{
	return {name, object, [](void*) {}};
}

MappedFields* TypeRegistry::fieldView(StringView name, int mode)
{
	return fieldView(findType(name), mode);
}

// The mode is the index into the four view slots, hence the range 0 to 3. Later calls return the
// same view, which lasts until the entry is removed.
MappedFields* TypeRegistry::fieldView(TypeEntry* entry, int mode)
{
	if(!entry || !entry->details || mode < 0 || mode > 3)
		return nullptr;
	std::unique_ptr<MappedFields>& view = entry->details->fieldViews[mode];
	if(!view)
		view = std::make_unique<MappedFields>(entry, mode);
	return view.get();
}

MappedFuncs* TypeRegistry::functionView(StringView name)
{
	return functionView(findType(name));
}

MappedFuncs* TypeRegistry::functionView(TypeEntry* entry)
{
	if(!entry || !entry->details)
		return nullptr;
	std::unique_ptr<MappedFuncs>& view = entry->details->functionView;
	if(!view)
		view = std::make_unique<MappedFuncs>(entry);
	return view.get();
}

// The search runs once per entry, and its outcome, including "no key", is kept as an index into
// the mode-1 view.
const MappedField* TypeRegistry::keyField(TypeEntry* entry)
{
	if(!entry || !entry->details)
		return nullptr;
	TypeDetails* details = entry->details;
	MappedFields* view = fieldView(entry, 1);
	if(details->keyFieldIndex == kKeyFieldUnknown)
	{
		// Set before the loop, so that a search without a match ends in the "no key" state and is
		// not repeated.
		details->keyFieldIndex = kNoKeyField;
		for(size_t i = 0; i < view->count() && i < size_t(kNoKeyField); i++)
		{
			if(view->at(i)->description->flags & FieldDescription::kKey)
			{
				details->keyFieldIndex = static_cast<int>(i);
				break;
			}
		}
	}
	return details->keyFieldIndex == kNoKeyField ? nullptr : view->at(details->keyFieldIndex);
}

// Stores two copies: the deque's stays at its address for the views, the vector's belongs to the
// entry's contiguous list. Returns the new count, so the added field has that number minus one as
// its index; 0 means the entry is missing or unregistered.
size_t MappedFields::addField(TypeEntry* entry, const FieldDescription& field)
{
	if(!entry || !entry->details)
		return 0;
	TypeDetails* details = entry->details;
	details->fieldStore.push_back(field);
	details->fields.push_back(field);
	// The push may have moved the vector, which would leave the entry's pointer and count out of
	// date.
	details->refresh(*entry);
	return details->fields.size();
}

// Works as addField does, with the function lists.
size_t MappedFuncs::addFunction(TypeEntry* entry, const FunctionDescription& function)
{
	if(!entry || !entry->details)
		return 0;
	TypeDetails* details = entry->details;
	details->functionStore.push_back(function);
	details->functions.push_back(function);
	details->refresh(*entry);
	return details->functions.size();
}

void TypeRegistry::registerBuiltInTypes()
{
	// Comes first in the list, so the other types find a registered context. It has size 0 and no
	// value functions.
	TypeDescription voidType;
	voidType.name = "void";
	std::vector<TypeDescription> types;
	types.push_back(voidType);
	types.push_back(valueType<void*>(sizeof(void*), &equalAddress<void*>, &lessAddress<void*>));
	types.push_back(valueType<bool>(1, &equalBool, &lessBool));
	types.push_back(plainType<uint8>());
	types.push_back(plainType<uint16>());
	types.push_back(plainType<uint32>());
	types.push_back(plainType<uint64>());
	types.push_back(plainType<int8>());
	types.push_back(plainType<int16>());
	types.push_back(plainType<int32>());
	types.push_back(plainType<int64>());
	types.push_back(valueType<float>(sizeof(float), &equalFloat, &lessValue<float>));
	types.push_back(valueType<double>(sizeof(double), &equalDouble, &lessValue<double>));
	types.push_back(valueType<const char8*>(sizeof(void*), &equalAddress<const char8*>, &lessAddress<const char8*>));
	types.push_back(valueType<const char16*>(sizeof(void*), &equalAddress<const char16*>, &lessAddress<const char16*>));
	// Registered with 24 bytes, as every reader of the registry has always been told.
	types.push_back(valueType<FUID>(24, &equalValue<FUID>, &lessValue<FUID>));
	types.push_back(plainType<String>());
	types.push_back(plainType<StringView>());
	types.push_back(plainType<Path>());
	types.push_back(plainType<URI>());
	TypeDescription anyObject = valueType<AnyObject>(sizeof(AnyObject), &equalAnyObject, &lessAnyObject);
	anyObject.destroy = &destroyAnyObject;
	anyObject.copy = &copyAnyObject;
	types.push_back(anyObject);
	// Both property types go without equal and less, so generic code must expect null there.
	types.push_back(valueType<AnyProp>(sizeof(AnyProp), nullptr, nullptr));
	types.push_back(valueType<AnyProps>(sizeof(AnyProps), nullptr, nullptr));
	types.push_back(listType<Structures::StringList>());
	types.push_back(listType<Structures::Int8List>());
	types.push_back(listType<Structures::UInt8List>());
	types.push_back(listType<Structures::Int16List>());
	types.push_back(listType<Structures::UInt16List>());
	types.push_back(listType<Structures::Int32List>());
	types.push_back(listType<Structures::UInt32List>());
	types.push_back(listType<Structures::Int64List>());
	types.push_back(listType<Structures::UInt64List>());
	types.push_back(listType<Structures::FloatList>(&equalFloatList));
	types.push_back(listType<Structures::DoubleList>(&equalDoubleList));
	types.push_back(listType<Structures::BinaryData>());
	// Calls addType directly, because registerType would go through instance(), which is still
	// running its first call at this point. For "void" itself the context is its own entry.
	for(TypeDescription& description : types)
	{
		description.primaryCast = &identityCast;
		description.context = "void";
		addType(description);
	}
}

} // namespace Quillmark::Core
