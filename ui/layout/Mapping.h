#pragma once
// Mappings: the attributes that place one child in its container's layout, and the common
// base of the layout engine's reflected objects.

#include "core/Geometry.h"
#include "core/IReference.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/TypeTag.h"
#include "ui/layout/LayoutEnums.h"

#include <typeinfo>

namespace Quillmark::UI::Layout {

// Mappings and layouts; the creator sets the tag to the registered name of the concrete class.
class Item : public Core::ItemObject<const char8* const, Core::RTTRChecker>
{
public:
	static constexpr const char8* kTypeName = "UI::Layout::Item";
};

// A range of grid cells.
struct Span
{
	Geometry::IntPoint pos; // first column and row
	Geometry::IntSize size; // columns and rows
};

class Mapping : public Core::SimpleReference<int>
{
public:
	enum Kind : uint8
	{
		kPlain = 1,
		kBorder = 3,
		kGrid = 4,
		kFlow = 5
	};

	Mapping() = default;
	explicit Mapping(uint8 kind) : kind(kind) {}
	Mapping(uint8 kind, Core::String area) : kind(kind), area(std::move(area)) {}
	// A counted object: copies would copy the count.
	Mapping(const Mapping&) = delete;
	Mapping& operator=(const Mapping&) = delete;

	// Takes every attribute of the other mapping. The count stays, and so does the kind: it
	// names the class of the object, which layouts rely on before they read its own fields.
	void assignFields(const Mapping& other)
	{
		expand = other.expand;
		optional = other.optional;
		show = other.show;
		area = other.area;
		view = other.view;
		anchor = other.anchor;
		fit = other.fit;
		sequence = other.sequence;
		reopen = other.reopen;
	}

	uint8 kind = kPlain;
	// "expand", "optional" and "show" are kept for the attribute text only.
	AnchorType expand = kAnchorCenter;
	bool optional = true;
	bool show = false;
	Core::String area; // the name under which a layout finds the mapping
	Core::String view; // the child view the builder attaches the mapping to
	AnchorType anchor = kAnchorUnset; // unset: the layout's
	FitType fit = kFitUnset; // unset: the layout's
	int32 sequence = 0; // 1-based position of the item among the container's items
	// Window zones open the area's linked content again when a window has no stored state.
	bool reopen = false;
};

using MappingRef = Core::RefPtr<Mapping>;

class MappingBase : public Item, public Mapping
{
public:
	static constexpr const char8* kTypeName = "UI::Layout::MappingBase";

	MappingBase() = default;
	explicit MappingBase(uint8 kind) : Mapping(kind) {}
	MappingBase(uint8 kind, Core::String area) : Mapping(kind, std::move(area)) {}
};

// The mapping as the class its kind names, or null when it is not one. Layouts ask for every
// child on every pass: the exact class is recognised without a hierarchy search.
template <class T>
T* mappingAs(Mapping* mapping)
{
	if(!mapping || mapping->kind != T::kKind)
		return nullptr;
	if(typeid(*mapping) == typeid(T))
		return static_cast<T*>(mapping);
	return dynamic_cast<T*>(mapping);
}

template <class T>
const T* mappingAs(const Mapping* mapping)
{
	return mappingAs<T>(const_cast<Mapping*>(mapping));
}

class BorderMapping : public MappingBase
{
public:
	static constexpr uint8 kKind = kBorder;
	static constexpr const char8* kTypeName = "UI::Layout::BorderMapping";

	BorderMapping() : MappingBase(kBorder) {}
	explicit BorderMapping(BorderPosition pos) : MappingBase(kBorder), pos(pos) {}
	BorderMapping(Core::String area, BorderPosition pos) : MappingBase(kBorder, std::move(area)), pos(pos) {}

	BorderPosition pos = kBorderCenter;
};

// The cells a child covers in a grid layout.
class GridMapping : public MappingBase
{
public:
	static constexpr uint8 kKind = kGrid;
	static constexpr const char8* kTypeName = "UI::Layout::GridMapping";

	// A span of the whole default grid.
	GridMapping() : MappingBase(kGrid) {}
	explicit GridMapping(const Span& span) : MappingBase(kGrid), span(span) {}
	GridMapping(Geometry::IntPoint pos, Geometry::IntSize size) : MappingBase(kGrid), span{pos, size} {}

	Span span{{0, 0}, {100, 100}};
};

// A child's share of the free space in a flow layout.
class FlowMapping : public MappingBase
{
public:
	static constexpr uint8 kKind = kFlow;
	static constexpr const char8* kTypeName = "UI::Layout::FlowMapping";
	static constexpr uint32 kDefaultPriority = 1000;

	FlowMapping() : MappingBase(kFlow) {}
	explicit FlowMapping(uint32 sizingPriority) : MappingBase(kFlow), sizingPriority(sizingPriority) {}
	FlowMapping(double shrinkFactor, uint32 sizingPriority)
	: MappingBase(kFlow), shrinkFactor(shrinkFactor), sizingPriority(sizingPriority)
	{
	}

	// Only whether it is zero counts: a child that may not shrink is measured at its
	// preferred size along the flow.
	double shrinkFactor = 1.0;
	uint32 sizingPriority = kDefaultPriority; // lower groups are served first; 0 means none
};

} // namespace Quillmark::UI::Layout
