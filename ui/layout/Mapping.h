#pragma once
// Mappings: the attributes that place one child in its container's layout, and the common
// base of the layout engine's reflected objects.

#include "core/Geometry.h"
#include "core/IReference.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/TypeTag.h"
#include "ui/layout/LayoutEnums.h"

namespace Quillmark::UI::Layout {

// Mappings and layouts; the creator sets the tag to the registered name of the concrete class.
class Item : public Core::ItemObject<const char8* const, Core::RTTRChecker>
{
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

	// Takes every attribute of the other mapping; the count stays.
	void assignFields(const Mapping& other)
	{
		kind = other.kind;
		expand = other.expand;
		optional = other.optional;
		show = other.show;
		area = other.area;
		view = other.view;
		anchor = other.anchor;
		fit = other.fit;
		sequence = other.sequence;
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
};

using MappingRef = Core::RefPtr<Mapping>;

class MappingBase : public Item, public Mapping
{
public:
	MappingBase() = default;
	explicit MappingBase(uint8 kind) : Mapping(kind) {}
	MappingBase(uint8 kind, Core::String area) : Mapping(kind, std::move(area)) {}
};

class BorderMapping : public MappingBase
{
public:
	BorderMapping() : MappingBase(kBorder) {}
	explicit BorderMapping(BorderPosition pos) : MappingBase(kBorder), pos(pos) {}
	BorderMapping(Core::String area, BorderPosition pos) : MappingBase(kBorder, std::move(area)), pos(pos) {}

	BorderPosition pos = kBorderCenter;
};

} // namespace Quillmark::UI::Layout
