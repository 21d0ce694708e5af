#include "ui/layout/LayoutText.h"

#include "core/EnumTextIO.h"
#include "core/FromText.h"
#include "core/SerializerTable.h"
#include "core/TypeRegistry.h"
#include "ui/layout/Border.h"
#include "ui/layout/Card.h"
#include "ui/layout/Grid.h"
#include "ui/layout/WordWrap.h"

#include <initializer_list>

namespace Quillmark::UI::Layout {

namespace LayoutTextDetail {

struct KindRow
{
	const char8* text;
	const char8* typeName;
	ItemCategory category;
	int32 layoutKind; // 0: not a layout
	int32 mappingKind; // 0: not a mapping kind of its own
};

const KindRow kKindRows[] = {
    {"no-layout", LayoutBase::kTypeName, kLayoutCategory, 1, 0},
    {"border-layout", Border::kTypeName, kLayoutCategory, 3, 0},
    {"card-layout", Card::kTypeName, kLayoutCategory, 4, 0},
    {"grid-layout", Grid::kTypeName, kLayoutCategory, 5, 0},
    {"flow-layout", Flow::kTypeName, kLayoutCategory, 6, 0},
    {"word-wrap-layout", WordWrap::kTypeName, kLayoutCategory, 7, 0},
    {"layout-item", Item::kTypeName, kPlainItemCategory, 0, 0},
    {"no-mapping", MappingBase::kTypeName, kMappingCategory, 0, 1},
    {"border-item", BorderMapping::kTypeName, kMappingCategory, 0, 3},
    {"grid-item", GridMapping::kTypeName, kMappingCategory, 0, 4},
    {"flow-item", FlowMapping::kTypeName, kMappingCategory, 0, 5},
};

const KindRow* rowOfText(Core::StringView text)
{
	for(const KindRow& row : kKindRows)
		if(Core::StringView(row.text) == text)
			return &row;
	return nullptr;
}

const KindRow* rowOfTypeName(Core::StringView typeName)
{
	for(const KindRow& row : kKindRows)
		if(Core::StringView(row.typeName) == typeName)
			return &row;
	return nullptr;
}

// Value 0 has no text in every table; the texts name the values from 1 on.
template <class Enum, size_t N>
void installEnumTexts(const char8* typeName, std::initializer_list<const char8*> texts)
{
	auto* table = new Core::EnumTextIO<Enum, N>;
	size_t value = 1;
	for(const char8* text : texts)
		table->setText(value++, text);
	Core::SerializerTable::instance().setTextIO(typeName, table);
}

// Nested composites deeper than this are taken for a loop in the registrations.
constexpr int kMaxCompositeDepth = 4;

bool readValue(void* holder, const Core::MappedField& field, Core::StringView text, int depth)
{
	void* address = Core::MappedFields::fieldAddress(field, holder);
	Core::TypeEntry* type = Core::MappedFields::fieldType(field);
	if(!address || !type)
		return false;
	// Names are taken as written, blanks included.
	if(type->getName() == Core::StringView("Core::String"))
	{
		static_cast<Core::String*>(address)->assign(text.view());
		return true;
	}
	const Core::MappedFields* members = Core::TypeRegistry::instance().fieldView(type, 1);
	if(members && members->count() > 0)
	{
		if(depth >= kMaxCompositeDepth)
			return false;
		std::vector<Core::StringView> pieces = Core::splitText(text, ',', false);
		bool any = false;
		for(size_t i = 0; i < members->count() && i < pieces.size(); i++)
			if(!pieces[i].empty() && readValue(address, *members->at(i), pieces[i], depth + 1))
				any = true;
		return any;
	}
	Core::TextIO* serializer = Core::MappedFields::textIO(field);
	if(!serializer || !type->create || !type->copy || !type->destroy)
		return false;
	// Some conversions write the value even when they fail: they work on a copy.
	void* scratch = type->create();
	type->copy(address, scratch);
	bool converted = serializer->read(scratch, text);
	if(converted)
		type->copy(scratch, address);
	type->destroy(scratch);
	return converted;
}

void readObject(void* object, const char8* typeName, IAttributeSource& source)
{
	if(!object || !typeName)
		return;
	const Core::MappedFields* fields = attributeFields(typeName);
	if(!fields)
		return;
	Core::String text;
	for(size_t i = 0; i < fields->count(); i++)
	{
		const Core::MappedField& field = *fields->at(i);
		text.clear();
		if(field.description->name && source.findAttribute(field.description->name, text))
			readValue(object, field, text, 0);
	}
}

} // namespace LayoutTextDetail

int32 layoutKindFromText(Core::StringView text)
{
	const LayoutTextDetail::KindRow* row = LayoutTextDetail::rowOfText(text);
	return row ? row->layoutKind : 0;
}

int32 mappingKindFromText(Core::StringView text)
{
	const LayoutTextDetail::KindRow* row = LayoutTextDetail::rowOfText(text);
	return row ? row->mappingKind : 0;
}

int32 layoutKindFromTypeName(Core::StringView typeName)
{
	const LayoutTextDetail::KindRow* row = LayoutTextDetail::rowOfTypeName(typeName);
	return row ? row->layoutKind : 0;
}

bool typeNameFromKindText(Core::StringView text, const char8*& typeName, ItemCategory& category)
{
	const LayoutTextDetail::KindRow* row = LayoutTextDetail::rowOfText(text);
	if(!row)
		return false;
	typeName = row->typeName;
	category = row->category;
	return true;
}

const char8* kindTextFromTypeName(Core::StringView typeName, ItemCategory* category)
{
	const LayoutTextDetail::KindRow* row = LayoutTextDetail::rowOfTypeName(typeName);
	if(!row || row->category == kPlainItemCategory)
		return nullptr;
	if(category)
		*category = row->category;
	return row->text;
}

void registerLayoutEnumTexts()
{
	using LayoutTextDetail::installEnumTexts;
	installEnumTexts<BorderPosition, 6>("UI::Layout::BorderPosition", {"center", "north", "east", "south", "west"});
	installEnumTexts<CoordinateDomain, 3>("UI::CoordinateDomain", {"real", "int"});
	installEnumTexts<ResizeMode, 10>("UI::Layout::ResizeMode", {"none", "projected", "equal", "last", "first", "reverse",
	                                                            "forward", "equal-reverse", "equal-forward"});
	installEnumTexts<SizingMode, 3>("UI::SizingMode", {"adaptive", "defined"});
	installEnumTexts<DimensionType, 5>("UI::DimensionType", {"none", "horizontal", "vertical", "both"});
	installEnumTexts<AnchorType, 10>("UI::AnchorType", {"center", "north", "north-east", "east", "south-east", "south",
	                                                    "south-west", "west", "north-west"});
	installEnumTexts<FitType, 6>("UI::FitType", {"none", "horizontal", "vertical", "both", "keep-aspect-ratio"});
	installEnumTexts<LayoutPreset, 7>("UI::LayoutPreset", {"column", "page", "row", "subpage", "group-column", "group-row"});
}

const Core::MappedFields* attributeFields(Core::StringView typeName)
{
	return Core::TypeRegistry::instance().fieldView(typeName, 1);
}

bool readAttribute(void* object, const Core::MappedField& field, Core::StringView text)
{
	return LayoutTextDetail::readValue(object, field, text, 0);
}

Core::String writeAttribute(const void* object, const Core::MappedField& field)
{
	Core::String text;
	Core::writeFieldText(object, field, &text);
	return text;
}

void readAttributes(LayoutBase& layout, IAttributeSource& source)
{
	LayoutTextDetail::readObject(dynamic_cast<void*>(&layout), layout.getTypeName(), source);
}

void readAttributes(MappingBase& mapping, IAttributeSource& source)
{
	LayoutTextDetail::readObject(dynamic_cast<void*>(&mapping), mapping.getTypeName(), source);
}

} // namespace Quillmark::UI::Layout
