// Feeds arbitrary bytes to the binary readers of the registry's built-in types (numbers,
// texts, paths, URIs, ids, byte data, properties and lists) and to the text readers of the
// same types. The first byte picks the type and the byte order.

#include "core/AnyObject.h"
#include "core/Geometry.h"
#include "core/SerializerTable.h"
#include "core/tests/MemoryStream.h"

#include <cstddef>
#include <cstdint>

using namespace Quillmark;

namespace {

const char8* const kTypes[] = {
	"bool", "uint8", "uint16", "uint32", "uint64", "int8", "int16", "int32", "int64", "float", "double",
	"Core::String", "FUID", "Core::Path", "Core::URI", "Core::AnyProp", "Core::AnyProps", "Structures::BinaryData",
	"Structures::StringList", "Structures::Int8List", "Structures::UInt8List", "Structures::Int16List",
	"Structures::UInt16List", "Structures::Int32List", "Structures::UInt32List", "Structures::Int64List",
	"Structures::UInt64List", "Structures::FloatList", "Structures::DoubleList", "Geometry::Rect",
	"Geometry::IntRect", "Direction",
};
constexpr size_t kTypeCount = sizeof(kTypes) / sizeof(kTypes[0]);

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(size == 0)
		return 0;
	Geometry::registerTypes();
	Core::TypeRegistry& registry = Core::TypeRegistry::instance();
	Core::SerializerTable& table = Core::SerializerTable::instance();
	const char8* name = kTypes[(data[0] & 0x7F) % kTypeCount];
	bool swap = (data[0] & 0x80) != 0;

	Core::AnyObject value = Core::AnyObject::make(registry.findType(name));
	if(!value.value())
		return 0;
	CoreTest::MemoryStream stream(std::vector<uint8>(data + 1, data + size));
	Core::BinaryCoder coder{&stream, 0, swap ? 1 : 0};
	if(table.dataIO(name)->read(value.value(), coder))
	{
		// What was read writes back.
		CoreTest::MemoryStream out;
		Core::BinaryCoder writer{&out, 0, coder.swapBytes};
		table.dataIO(name)->write(value.value(), writer);
	}

	Core::StringView text(reinterpret_cast<const char8*>(data + 1), size - 1);
	Core::AnyObject fromText = Core::AnyObject::make(registry.findType(name));
	table.textIO(name)->read(fromText.value(), text);
	Core::String written;
	table.textIO(name)->write(fromText.value(), written);
	return 0;
}
