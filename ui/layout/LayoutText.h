#pragma once
// The skin's layout text: the kind texts of layout and item elements and the classes they
// name, the texts of the layout enumerations, and the reading and writing of a layout's or a
// mapping's attributes through the fields its class reflects.

#include "core/MappedFields.h"
#include "ui/layout/LayoutBase.h"

namespace Quillmark::UI::Layout {

enum ItemCategory : uint8
{
	kPlainItemCategory = 0, // "layout-item": the builder makes a plain mapping
	kLayoutCategory = 1,
	kMappingCategory = 2
};

// Exact, case-sensitive comparisons; a text that names no kind gives 0.
int32 layoutKindFromText(Core::StringView text);
int32 mappingKindFromText(Core::StringView text);
int32 layoutKindFromTypeName(Core::StringView typeName);
// The class a kind text names; false for a text in no row.
bool typeNameFromKindText(Core::StringView text, const char8*& typeName, ItemCategory& category);
// The kind text of a class; null for the plain item and for unknown names.
const char8* kindTextFromTypeName(Core::StringView typeName, ItemCategory* category = nullptr);

// Installs the text tables of the layout enumerations with the serializer table.
void registerLayoutEnumTexts();

// Where attribute texts come from, by attribute name.
class IAttributeSource
{
public:
	// False when there is no attribute of that name.
	virtual bool findAttribute(Core::StringView name, Core::String& text) = 0;

protected:
	~IAttributeSource() = default;
};

// The attribute fields of a registered class: its bases' first, the mapping list left out.
const Core::MappedFields* attributeFields(Core::StringView typeName);
// Converts the text into the field of the object (a pointer to the registered class). A text
// that does not convert leaves the field; a composite value takes its members from the
// comma-separated pieces, and an empty or failing piece leaves its member.
bool readAttribute(void* object, const Core::MappedField& field, Core::StringView text);
// The field's text; the empty text for an unset enumeration.
Core::String writeAttribute(const void* object, const Core::MappedField& field);

// Reads every attribute the source has into the object's reflected fields; missing ones keep
// their values. Objects without type tag are left alone.
void readAttributes(LayoutBase& layout, IAttributeSource& source);
void readAttributes(MappingBase& mapping, IAttributeSource& source);

} // namespace Quillmark::UI::Layout
