#include "ui/layout/LayoutTypeRegistration.h"

#include "core/MappedFields.h"
#include "ui/layout/Border.h"
#include "ui/layout/Card.h"
#include "ui/layout/Grid.h"
#include "ui/layout/LayoutData.h"
#include "ui/layout/WordWrap.h"

#include <mutex>
#include <utility>

namespace Quillmark::UI::Layout {

namespace LayoutRegistrationDetail {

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

// Mappings are counted: a created one goes with its last reference, and values are assigned
// field by field so that the counts stay.
template <>
void destroyValue<Mapping>(void* value)
{
	static_cast<Mapping*>(value)->release();
}

template <>
void copyValue<Mapping>(const void* source, void* target)
{
	static_cast<Mapping*>(target)->assignFields(*static_cast<const Mapping*>(source));
}

template <>
void moveValue<Mapping>(void* source, void* target)
{
	static_cast<Mapping*>(target)->assignFields(*static_cast<const Mapping*>(source));
}

template <class T>
bool equalByte(const void* a, const void* b)
{
	return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}

template <class T>
bool lessByte(const void* a, const void* b)
{
	return *static_cast<const T*>(a) < *static_cast<const T*>(b);
}

void* sameAddress(void* value)
{
	return value;
}

template <class T>
Core::TypeDescription describe(const char8* name)
{
	Core::TypeDescription description;
	description.name = name;
	description.size = sizeof(T);
	description.base = "void";
	description.primaryCast = &sameAddress;
	description.create = &createValue<T>;
	description.destroy = &destroyValue<T>;
	description.copy = &copyValue<T>;
	description.move = &moveValue<T>;
	return description;
}

template <class T>
void registerEnum(const char8* name)
{
	static_assert(sizeof(T) == 1);
	Core::TypeDescription description = describe<T>(name);
	description.equal = &equalByte<T>;
	description.less = &lessByte<T>;
	Core::TypeRegistry::registerType(description);
}

// The member's place in its record, learnt once from a default instance.
template <class Owner, class T, T Owner::*Member>
uint64 memberOffset()
{
	static const Owner sample{};
	return static_cast<uint64>(reinterpret_cast<const char*>(&(sample.*Member)) -
	                           reinterpret_cast<const char*>(&sample));
}

template <class Owner, class T, T Owner::*Member>
Core::FieldDescription field(const char8* name, const char8* typeName, uint8 kind = 0)
{
	Core::FieldDescription description;
	description.name = name;
	description.typeName = typeName;
	description.flags = kind;
	description.memberOffset = memberOffset<Owner, T, Member>();
	description.addressOf = [](void* object) -> void* { return &(static_cast<Owner*>(object)->*Member); };
	description.copyInto = [](void* target, const void* value) { *static_cast<T*>(target) = *static_cast<const T*>(value); };
	description.moveInto = [](void* target, void* value) { *static_cast<T*>(target) = std::move(*static_cast<T*>(value)); };
	return description;
}

#define SW_LAYOUT_FIELD(Owner, member, name, ...) \
	field<Owner, decltype(Owner::member), &Owner::member>(name, __VA_ARGS__)

// Geometry sizes of limits and spacings are read inline and belong to the layout form only.
constexpr uint8 kInlineLayoutField = Core::FieldDescription::kEmbedded | Core::FieldDescription::kLayoutOnly;

template <class T>
Core::TypeEntry* registerRecord(const char8* name)
{
	return Core::TypeRegistry::registerType(describe<T>(name));
}

void registerValues()
{
	registerEnum<BorderPosition>("UI::Layout::BorderPosition");
	registerEnum<CoordinateDomain>("UI::CoordinateDomain");
	registerEnum<DimensionType>("UI::DimensionType");
	registerEnum<AnchorType>("UI::AnchorType");
	registerEnum<FitType>("UI::FitType");
	registerEnum<SizingMode>("UI::SizingMode");
	registerEnum<ResizeMode>("UI::Layout::ResizeMode");
	registerEnum<LayoutPreset>("UI::LayoutPreset");

	Core::TypeEntry* entry = registerRecord<SizeValidation>("UI::Layout::SizeValidation");
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SizeValidation, minWidth, "min-width", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SizeValidation, minHeight, "min-height", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SizeValidation, maxWidth, "max-width", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SizeValidation, maxHeight, "max-height", "bool"));

	entry = registerRecord<SizeLimits>("UI::SizeLimits");
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SizeLimits, size, "size", "Geometry::Size", kInlineLayoutField));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SizeLimits, minSize, "min-size", "Geometry::Size", kInlineLayoutField));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SizeLimits, maxSize, "max-size", "Geometry::Size", kInlineLayoutField));

	entry = registerRecord<Spacings>("UI::Spacings");
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Spacings, leading, "leading", "Geometry::Size", kInlineLayoutField));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Spacings, trailing, "trailing", "Geometry::Size", kInlineLayoutField));

	entry = registerRecord<Span>("UI::Layout::Span");
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Span, pos, "pos", "Geometry::IntPoint", Core::FieldDescription::kEmbedded));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Span, size, "size", "Geometry::IntSize", Core::FieldDescription::kEmbedded));

	entry = registerRecord<Mapping>("UI::Layout::Mapping");
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Mapping, area, "area", "Core::String"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Mapping, view, "view", "Core::String"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Mapping, optional, "optional", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Mapping, expand, "expand", "UI::AnchorType"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Mapping, show, "show", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Mapping, anchor, "anchor", "UI::AnchorType"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Mapping, fit, "fit", "UI::FitType"));

	static const Core::TypeCast infoBases[] = {
	    {"UI::SizeLimits", [](void* value) -> void* { return static_cast<SizeLimits*>(static_cast<Info*>(value)); }}};
	Core::TypeDescription info = describe<Info>("UI::Layout::Info");
	info.base = "UI::SizeLimits";
	info.bases = infoBases;
	info.basesCount = 1;
	entry = Core::TypeRegistry::registerType(info);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Info, visible, "visible", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Info, mapping, "mapping", "UI::Layout::Mapping___iptr"));

	entry = registerRecord<SceneItem>("UI::Layout::SceneItem");
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SceneItem, bounds, "bounds", "Geometry::Rect"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SceneItem, visible, "visible", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SceneItem, opacity, "opacity", "float"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(SceneItem, constraints, "constraints", "UI::Layout::SizeValidation"));

	entry = registerRecord<Input>("UI::Layout::Input");
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Input, panel, "panel", "Geometry::Rect"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Input, domain, "domain", "UI::CoordinateDomain"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Input, infos, "infos", "UI::Layout::InfosRef"));

	entry = registerRecord<Output>("UI::Layout::Output");
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Output, valid, "valid", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Output, constraints, "constraints", "UI::Layout::SizeValidation"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Output, scene, "scene", "UI::Layout::Scene"));
}

// The free-area mappings of a layout: the list holds one reference per entry.
using MappingList = Structures::ArrayList<Mapping*>;

void releaseMappings(MappingList& list)
{
	for(Mapping* mapping : list)
		if(mapping)
			mapping->release();
	list.removeAll();
}

void assignMappings(MappingList& target, const MappingList& source)
{
	if(&target == &source)
		return;
	releaseMappings(target);
	target.assign(source);
	for(Mapping* mapping : target)
		if(mapping)
			mapping->retain();
}

Core::TypeDescription describeMappingList()
{
	Core::TypeDescription description = describe<MappingList>("UI::Layout::Mapping___iptr_list");
	description.destroy = [](void* value) {
		releaseMappings(*static_cast<MappingList*>(value));
		delete static_cast<MappingList*>(value);
	};
	description.copy = [](const void* source, void* target) {
		assignMappings(*static_cast<MappingList*>(target), *static_cast<const MappingList*>(source));
	};
	description.move = [](void* source, void* target) {
		auto& from = *static_cast<MappingList*>(source);
		auto& to = *static_cast<MappingList*>(target);
		releaseMappings(to);
		to = std::move(from);
	};
	return description;
}

Core::FieldDescription mappingListField()
{
	Core::FieldDescription description;
	description.name = "UI::Layout::Mapping___iptr_list";
	description.typeName = "UI::Layout::Mapping___iptr_list";
	description.flags = Core::FieldDescription::kOnlyInMode3; // no attribute
	description.memberOffset = sizeof(Item);
	description.addressOf = [](void* object) -> void* { return &static_cast<LayoutBase*>(object)->mappingList(); };
	description.copyInto = [](void* target, const void* value) {
		assignMappings(*static_cast<MappingList*>(target), *static_cast<const MappingList*>(value));
	};
	description.moveInto = [](void* target, void* value) {
		releaseMappings(*static_cast<MappingList*>(target));
		*static_cast<MappingList*>(target) = std::move(*static_cast<MappingList*>(value));
	};
	return description;
}

// A reflected class: made with its defaults and one reference, released by dropping it.
template <class T>
void* createObject()
{
	return createTagged<T>();
}

template <class T>
void releaseObject(void* object)
{
	static_cast<T*>(object)->release();
}

template <class T, class Base>
void* castTo(void* object)
{
	return static_cast<Base*>(static_cast<T*>(object));
}

template <class T>
Core::TypeDescription describeClass()
{
	Core::TypeDescription description;
	description.name = T::kTypeName;
	description.size = sizeof(T);
	description.base = "void";
	description.primaryCast = &sameAddress;
	description.create = &createObject<T>;
	description.destroy = &releaseObject<T>;
	return description;
}

template <class T>
Core::TypeEntry* registerLayoutClass(const Core::TypeCast* bases, size_t basesCount)
{
	static const Core::TypeCast interfaces[] = {{"UI::ILayout", &castTo<T, ILayout>},
	                                            {"Core::IReference", &castTo<T, Core::IReference>}};
	Core::TypeDescription description = describeClass<T>();
	description.base = bases[0].name;
	description.bases = bases;
	description.basesCount = basesCount;
	description.interfaces = interfaces;
	description.interfacesCount = 2;
	return Core::TypeRegistry::registerType(description);
}

template <class T>
Core::TypeEntry* registerMappingClass(const Core::TypeCast* bases, size_t basesCount)
{
	Core::TypeDescription description = describeClass<T>();
	description.base = bases[0].name;
	description.bases = bases;
	description.basesCount = basesCount;
	return Core::TypeRegistry::registerType(description);
}

// The bases of a class as its reflection lists them: a layout class names the layout base and
// the item, a mapping class the mapping base, the item and the mapping.
template <class T>
const Core::TypeCast* layoutBases()
{
	static const Core::TypeCast bases[] = {{LayoutBase::kTypeName, &castTo<T, LayoutBase>}, {Item::kTypeName, &castTo<T, Item>}};
	return bases;
}

template <class T>
const Core::TypeCast* mappingBases()
{
	static const Core::TypeCast bases[] = {{MappingBase::kTypeName, &castTo<T, MappingBase>},
	                                       {Item::kTypeName, &castTo<T, Item>},
	                                       {"UI::Layout::Mapping", &castTo<T, Mapping>}};
	return bases;
}

void registerClasses()
{
	Core::TypeDescription item;
	item.name = Item::kTypeName;
	item.size = sizeof(Item);
	item.base = "void";
	Core::TypeRegistry::registerType(item);

	static const Core::TypeCast mappingBaseBases[] = {{Item::kTypeName, &castTo<MappingBase, Item>},
	                                                  {"UI::Layout::Mapping", &castTo<MappingBase, Mapping>}};
	registerMappingClass<MappingBase>(mappingBaseBases, 2);

	static const Core::TypeCast layoutBaseBases[] = {{Item::kTypeName, &castTo<LayoutBase, Item>}};
	Core::TypeEntry* entry = registerLayoutClass<LayoutBase>(layoutBaseBases, 1);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(LayoutBase, anchor, "anchor", "UI::AnchorType"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(LayoutBase, fit, "fit", "UI::FitType"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(LayoutBase, innerResize, "inner-resize", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(LayoutBase, handle, "handle", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(LayoutBase, persistent, "persistent", "bool"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(LayoutBase, preset, "preset", "UI::LayoutPreset"));
	Core::TypeRegistry::registerType(describeMappingList());
	Core::MappedFields::addField(entry, mappingListField());

	entry = registerLayoutClass<Border>(layoutBases<Border>(), 2);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Border, fill, "fill", "Orientation"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Border, gap, "gap", "Geometry::Point"));

	entry = registerMappingClass<BorderMapping>(mappingBases<BorderMapping>(), 3);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(BorderMapping, pos, "pos", "UI::Layout::BorderPosition"));

	entry = registerLayoutClass<Card>(layoutBases<Card>(), 2);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Card, item, "item", "uint32"));

	entry = registerLayoutClass<Flow>(layoutBases<Flow>(), 2);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Flow, dir, "dir", "Orientation"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Flow, gap, "gap", "double"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Flow, sizing, "sizing", "UI::Layout::ResizeMode"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Flow, autoHideMode, "auto-hide", "UI::DimensionType"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Flow, distributeSpaceAgain, "distribute-space", "bool"));

	entry = registerMappingClass<FlowMapping>(mappingBases<FlowMapping>(), 3);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(FlowMapping, sizingPriority, "sizing-prio", "uint32"));

	// Word-wrap reflects the layout base only: the flow's attributes are not read for it.
	entry = registerLayoutClass<WordWrap>(layoutBases<WordWrap>(), 2);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(WordWrap, wrapGap, "gap", "Geometry::Point"));

	entry = registerLayoutClass<Grid>(layoutBases<Grid>(), 2);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Grid, dim, "dim", "Geometry::IntSize"));
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(Grid, gap, "gap", "Geometry::Point"));

	entry = registerMappingClass<GridMapping>(mappingBases<GridMapping>(), 3);
	Core::MappedFields::addField(entry, SW_LAYOUT_FIELD(GridMapping, span, "span", "UI::Layout::Span"));
}

#undef SW_LAYOUT_FIELD

} // namespace LayoutRegistrationDetail

void registerLayoutTypes()
{
	static std::once_flag once;
	std::call_once(once, &LayoutRegistrationDetail::registerValues);
}

void registerLayoutClasses()
{
	static std::once_flag once;
	std::call_once(once, &LayoutRegistrationDetail::registerClasses);
}

Info makeInfo(Geometry::Size preferred, Geometry::Size minimum, Geometry::Size maximum, MappingRef mapping)
{
	Info info;
	info.size = preferred;
	info.minSize = minimum;
	info.maxSize = maximum;
	if(!mapping)
	{
		Core::ObjectHandle plain = Core::TypeRegistry::instance().createObject(MappingBase::kTypeName);
		mapping = MappingRef::adopt(static_cast<MappingBase*>(plain.object));
	}
	info.mapping = std::move(mapping);
	return info;
}

} // namespace Quillmark::UI::Layout
