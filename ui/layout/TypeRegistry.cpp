/*
 * Maps the kind numbers of layouts and mappings to the functions that create their objects. The
 * constructor registers the reflected types and then fills the kind tables, so the first call of
 * instance() does all registration. Creation looks up the kind's record, follows its creator index
 * and passes on the new object's single reference.
 */
#include "ui/layout/TypeRegistry.h"

#include "core/Geometry.h"
#include "ui/layout/Border.h"
#include "ui/layout/Card.h"
#include "ui/layout/Grid.h"
#include "ui/layout/LayoutText.h"
#include "ui/layout/LayoutTypeRegistration.h"
#include "ui/layout/WordWrap.h"

namespace Quillmark::UI::Layout {

template <class T>
void TypeRegistry::addLayoutKind(int32 kind, const char8* text)
{
	// Creator indices start at 1. The kind indexes its table directly and must lie below the
	// table's count, as nothing checks it here.
	uint32 creator = ++layoutCreatorCount;
	layoutCreators[creator] = {T::kTypeName, []() -> LayoutBase* { return createTagged<T>(); }};
	layoutKinds[kind] = {T::kTypeName, creator, text, kLayoutKind, true};
}

template <class T>
void TypeRegistry::addMappingKind(int32 kind, const char8* text)
{
	uint32 creator = ++mappingCreatorCount;
	mappingCreators[creator] = {T::kTypeName, []() -> MappingBase* { return createTagged<T>(); }};
	mappingKinds[kind] = {T::kTypeName, creator, text, kMappingKind, true};
}

TypeRegistry::TypeRegistry()
{
	// The layout records are made of geometry values: those come first.
	Geometry::registerTypes();
	registerLayoutTypes();
	registerLayoutClasses();
	addLayoutKind<LayoutBase>(1, "no-layout");
	addLayoutKind<Border>(3, "border-layout");
	addLayoutKind<Card>(4, "card-layout");
	addLayoutKind<Grid>(5, "grid-layout");
	addLayoutKind<Flow>(6, "flow-layout");
	addLayoutKind<WordWrap>(7, "word-wrap-layout");
	// Mapping kinds must equal the Mapping::Kind values, which mappingAs() compares. They differ
	// from the layout kinds: grid is 5 as a layout but 4 as a mapping. Kind 2 is left empty in
	// both tables.
	addMappingKind<MappingBase>(1, "no-mapping");
	addMappingKind<BorderMapping>(3, "border-item");
	addMappingKind<GridMapping>(4, "grid-item");
	addMappingKind<FlowMapping>(5, "flow-item");
	registerLayoutEnumTexts();
}

TypeRegistry& TypeRegistry::instance()
{
	// Initialised once, even with concurrent first calls. Nothing the constructor runs may call
	// instance(), as re-entering this initialisation is undefined.
	static TypeRegistry registry;
	return registry;
}

const TypeRegistry::KindRecord* TypeRegistry::layoutKind(int32 kind) const
{
	return kind >= 0 && kind < kLayoutKindCount && layoutKinds[kind].filled ? &layoutKinds[kind] : nullptr;
}

const TypeRegistry::KindRecord* TypeRegistry::mappingKind(int32 kind) const
{
	return kind >= 0 && kind < kMappingKindCount && mappingKinds[kind].filled ? &mappingKinds[kind] : nullptr;
}

// Null for a kind out of range or without a record; callers must check.
Core::RefPtr<LayoutBase> TypeRegistry::createLayout(int32 kind) const
{
	const KindRecord* record = layoutKind(kind);
	if(!record || record->creator > layoutCreatorCount || !layoutCreators[record->creator].create)
		return {};
	return Core::RefPtr<LayoutBase>::adopt(layoutCreators[record->creator].create());
}

Core::RefPtr<MappingBase> TypeRegistry::createMapping(int32 kind) const
{
	const KindRecord* record = mappingKind(kind);
	// Falls back to a plain mapping, so callers can use the result without a null check.
	if(!record || record->creator > mappingCreatorCount || !mappingCreators[record->creator].create)
		return Core::RefPtr<MappingBase>::adopt(createTagged<MappingBase>());
	return Core::RefPtr<MappingBase>::adopt(mappingCreators[record->creator].create());
}

} // namespace Quillmark::UI::Layout
