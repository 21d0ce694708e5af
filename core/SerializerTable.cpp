/*
 * Finds serializers by type name and composes those of records from the serializers of their
 * fields. dataIO and textIO look up a slot and, if it is empty, put an item serializer there whose
 * init fetches the record's field view. For each value the item serializer then walks that view
 * and reaches a field through its address and its type's serializer. The slots own the
 * serializers; the registry and the item serializers hold plain pointers to them.
 */
#include "core/SerializerTable.h"

#include "core/FromText.h"

#include <cstdlib>
#include <mutex>

namespace Quillmark::Core {

void installDefaultSerializers(SerializerTable& table);

namespace {

SerializerTable* tableInstance = nullptr;

} // namespace

SerializerTable::SerializerTable()
{
	slots.max_load_factor(1.0f);
}

SerializerTable& SerializerTable::instance()
{
	static std::once_flag once;
	std::call_once(once, [] {
		// The registry first, so that it outlives the table at exit.
		TypeRegistry::instance();
		tableInstance = new SerializerTable;
		// The installer gets the table as an argument: calling instance() from inside this
		// call_once would wait on itself.
		installDefaultSerializers(*tableInstance);
		std::atexit([] {
			delete tableInstance;
			tableInstance = nullptr;
		});
	});
	return *tableInstance;
}

void SerializerTable::setDataIO(StringView typeName, DataIO* serializer)
{
	// The registry switches to the new pointer before reset deletes the old serializer. Do not
	// pass the one the slot already holds, since reset would delete it.
	TypeRegistry::instance().setDataIO(typeName, serializer);
	slots[typeName.toString()].data.reset(serializer);
}

void SerializerTable::setTextIO(StringView typeName, TextIO* serializer)
{
	TypeRegistry::instance().setTextIO(typeName, serializer);
	slots[typeName.toString()].text.reset(serializer);
}

DataIO* SerializerTable::dataIO(StringView typeName)
{
	// The reference stays valid while init below adds slots for field types, because an
	// unordered_map does not move its elements when it grows.
	Slot& slot = slots[typeName.toString()];
	if(!slot.data)
	{
		// Stored before it looks up its fields' serializers.
		auto* item = new ItemDataIO;
		slot.data.reset(item);
		// A record that leads back to its own type finds this item in the slot, which ends the
		// recursion.
		item->init(typeName);
	}
	return slot.data.get();
}

TextIO* SerializerTable::textIO(StringView typeName)
{
	Slot& slot = slots[typeName.toString()];
	if(!slot.text)
	{
		auto* item = new ItemCSVIO(',');
		slot.text.reset(item);
		item->init(typeName);
	}
	return slot.text.get();
}

// Does nothing without a serializer or an address, and drops the serializer's result, so a caller
// cannot tell whether the field was read.
void readFieldText(void* object, const MappedField& field, StringView text)
{
	TextIO* serializer = MappedFields::textIO(field);
	void* address = MappedFields::fieldAddress(field, object);
	if(serializer && address)
		serializer->read(address, text);
}

void readFieldText(void* object, const MappedField& field, const String* text)
{
	readFieldText(object, field, text ? StringView(*text) : StringView());
}

bool writeFieldText(const void* object, const MappedField& field, String* text)
{
	if(!text)
		return false;
	TextIO* serializer = MappedFields::textIO(field);
	void* address = MappedFields::fieldAddress(field, const_cast<void*>(object));
	return serializer && address && serializer->write(address, *text);
}

bool readFieldData(void* object, const MappedField& field, const BinaryCoder& coder)
{
	DataIO* serializer = MappedFields::dataIO(field);
	void* address = MappedFields::fieldAddress(field, object);
	return serializer && address && serializer->read(address, coder);
}

bool writeFieldData(const void* object, const MappedField& field, BinaryCoder& coder)
{
	DataIO* serializer = MappedFields::dataIO(field);
	void* address = MappedFields::fieldAddress(field, const_cast<void*>(object));
	return serializer && address && serializer->write(address, coder);
}

void ItemDataIO::init(StringView typeName)
{
	// Without a view the list stays empty, and read and write then succeed without touching the
	// stream.
	view = TypeRegistry::instance().fieldView(typeName, 1);
	fieldSerializers.clear();
	if(!view)
		return;
	for(size_t i = 0; i < view->count(); i++)
	{
		TypeEntry* type = MappedFields::fieldType(*view->at(i));
		// A null is stored too, so that index i means the same field here and in the view. read
		// and write fail when they reach it.
		fieldSerializers.push_back(type ? SerializerTable::instance().dataIO(type->getName()) : nullptr);
	}
}

bool ItemDataIO::read(void* value, const BinaryCoder& coder)
{
	for(size_t i = 0; i < fieldSerializers.size(); i++)
	{
		void* address = MappedFields::fieldAddress(*view->at(i), value);
		// Stops at the first failure; fields read before it keep their new values.
		if(!fieldSerializers[i] || !address || !fieldSerializers[i]->read(address, coder))
			return false;
	}
	return true;
}

bool ItemDataIO::write(const void* value, BinaryCoder& coder)
{
	for(size_t i = 0; i < fieldSerializers.size(); i++)
	{
		void* address = MappedFields::fieldAddress(*view->at(i), const_cast<void*>(value));
		if(!fieldSerializers[i] || !address || !fieldSerializers[i]->write(address, coder))
			return false;
	}
	return true;
}

void ItemCSVIO::init(StringView typeName)
{
	view = TypeRegistry::instance().fieldView(typeName, 1);
	if(!view)
		return;
	for(size_t i = 0; i < view->count(); i++)
		MappedFields::textIO(*view->at(i));
}

bool ItemCSVIO::read(void* value, const StringView& text)
{
	if(text.empty())
		return false;
	if(!view)
		return true;
	std::vector<StringView> pieces = splitText(text, separator, false);
	// Pieces match fields by position. Fields beyond the last piece keep their values, and surplus
	// pieces are ignored.
	for(size_t i = 0; i < view->count() && i < pieces.size(); i++)
	{
		if(pieces[i].empty())
			continue;
		readFieldText(value, *view->at(i), pieces[i]);
	}
	return true;
}

bool ItemCSVIO::write(const void* value, String& text)
{
	text.clear();
	if(!view)
		return true;
	for(size_t i = 0; i < view->count(); i++)
	{
		if(i > 0)
			text += separator;
		// writeFieldText may leave the string untouched, and the previous field's text would then
		// appear twice. The separator is written regardless: 5, a field without text and 7 give
		// "5,,7".
		scratch.clear();
		writeFieldText(value, *view->at(i), &scratch);
		text += scratch;
	}
	return true;
}

void ItemKeyValueIO::init(StringView typeName)
{
	view = TypeRegistry::instance().fieldView(typeName, 1);
	byName.clear();
	if(!view)
		return;
	for(size_t i = 0; i < view->count(); i++)
	{
		const MappedField* field = view->at(i);
		MappedFields::textIO(*field);
		// The key only refers to the description's name, which must outlive this map. Of two
		// fields with the same name the later one wins.
		byName[StringView(field->description->name)] = field;
	}
}

bool ItemKeyValueIO::read(void* value, const StringView& text)
{
	if(text.empty())
		return false;
	for(StringView pair : splitText(text, pairSeparator, false))
	{
		std::vector<StringView> parts = splitText(pair, keySeparator, false);
		// A piece without key separator names no value.
		if(parts.size() < 2)
			continue;
		auto found = byName.find(parts[0]);
		if(found == byName.end())
			continue;
		readFieldText(value, *found->second, parts[1]);
	}
	return true;
}

bool ItemKeyValueIO::write(const void* value, String& text)
{
	text.clear();
	if(!view)
		return true;
	TypeEntry* record = view->type();
	bool first = true;
	for(size_t i = 0; i < view->count(); i++)
	{
		const MappedField& field = *view->at(i);
		TypeEntry* type = MappedFields::fieldType(field);
		// A field equal to the record's default is left out, so the text restores the value only
		// when read into a record that starts with the defaults. Without a default instance or a
		// comparison the field is written.
		if(record && record->defaultInstance && type && type->equal)
		{
			void* own = MappedFields::fieldAddress(field, const_cast<void*>(value));
			void* fallback = MappedFields::fieldAddress(field, record->defaultInstance);
			if(own && fallback && type->equal(own, fallback))
				continue;
		}
		// The index cannot decide this, since the first fields may have been left out.
		if(!first)
			text += pairSeparator;
		first = false;
		text += field.description->name ? field.description->name : "";
		text += keySeparator;
		scratch.clear();
		writeFieldText(value, field, &scratch);
		text += scratch;
	}
	return true;
}

} // namespace Quillmark::Core
