#pragma once
// The process-wide owner of the binary and text serializers, one pair per type name, and the
// item serializers that records without serializers of their own get on first request.

#include "core/MappedFields.h"

#include <map>
#include <memory>
#include <unordered_map>

namespace Quillmark::Core {

class SerializerTable
{
public:
	// Made on first call and filled with the serializers of the built-in types.
	static SerializerTable& instance();

	// Take ownership: the type's registry entry gets the pointer, the table slot is replaced
	// and the serializer it held before is deleted.
	void setDataIO(StringView typeName, DataIO* serializer);
	void setTextIO(StringView typeName, TextIO* serializer);

	// The slot's serializer; an empty slot gets an item serializer for the type.
	DataIO* dataIO(StringView typeName);
	TextIO* textIO(StringView typeName);

	SerializerTable(const SerializerTable&) = delete;
	SerializerTable& operator=(const SerializerTable&) = delete;

private:
	struct Slot
	{
		std::unique_ptr<DataIO> data;
		std::unique_ptr<TextIO> text;
	};

	SerializerTable();
	void installDefaults();

	std::unordered_map<String, Slot> slots;
};

// Reading and writing one field of a record through the serializers of the field's type.
void readFieldText(void* object, const MappedField& field, StringView text);
void readFieldText(void* object, const MappedField& field, const String* text);
bool writeFieldText(const void* object, const MappedField& field, String* text);
bool readFieldData(void* object, const MappedField& field, const BinaryCoder& coder);
bool writeFieldData(const void* object, const MappedField& field, BinaryCoder& coder);

// A record's binary form: its fields' binary forms one after the other.
class ItemDataIO : public DataIO
{
public:
	void init(StringView typeName);
	bool read(void* value, const BinaryCoder& coder) override;
	bool write(const void* value, BinaryCoder& coder) override;

private:
	std::vector<DataIO*> fieldSerializers;
	MappedFields* view = nullptr;
};

// A record as its fields' texts separated by a character.
class ItemCSVIO : public TextIO
{
public:
	explicit ItemCSVIO(char8 separator = ',') : separator(separator) {}
	void init(StringView typeName);
	bool read(void* value, const StringView& text) override;
	bool write(const void* value, String& text) override;

private:
	char8 separator;
	String scratch;
	MappedFields* view = nullptr;
};

// A record as "name:text" pairs separated by ';', leaving out fields that hold the default.
class ItemKeyValueIO : public TextIO
{
public:
	explicit ItemKeyValueIO(char8 pairSeparator = ';', char8 keySeparator = ':')
	: pairSeparator(pairSeparator), keySeparator(keySeparator)
	{
	}
	void init(StringView typeName);
	bool read(void* value, const StringView& text) override;
	bool write(const void* value, String& text) override;

private:
	char8 pairSeparator;
	char8 keySeparator;
	std::map<StringView, const MappedField*> byName;
	String scratch;
	MappedFields* view = nullptr;
};

} // namespace Quillmark::Core
