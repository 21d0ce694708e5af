#include "core/Geometry.h"

#include "core/EnumTextIO.h"
#include "core/FormatNumber.h"
#include "core/FromText.h"
#include "core/MappedFields.h"
#include "core/SerializerTable.h"
#include "core/URI.h"

#include <cstddef>
#include <mutex>
#include <type_traits>

namespace Quillmark::Geometry {

namespace {

struct TextTag;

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
	*static_cast<T*>(target) = *static_cast<const T*>(source);
}

template <class T>
bool equalValue(const void* a, const void* b)
{
	return *static_cast<const T*>(a) == *static_cast<const T*>(b);
}

template <class T>
bool lessPoint(const void* a, const void* b)
{
	return pointLess(*static_cast<const T*>(a), *static_cast<const T*>(b));
}

template <class T>
bool lessSize(const void* a, const void* b)
{
	return sizeLess(*static_cast<const T*>(a), *static_cast<const T*>(b));
}

bool lessEnum(const void* a, const void* b)
{
	return *static_cast<const int32*>(a) < *static_cast<const int32*>(b);
}

template <class T>
Core::TypeDescription describe(const char8* name, bool (*less)(const void*, const void*))
{
	Core::TypeDescription description;
	description.name = name;
	description.size = sizeof(T);
	description.base = "void";
	description.primaryCast = [](void* value) { return value; };
	description.create = &createValue<T>;
	description.destroy = &destroyValue<T>;
	description.copy = &copyValue<T>;
	description.move = &moveValue<T>;
	description.equal = &equalValue<T>;
	description.less = less;
	return description;
}

template <class Owner, class T, T Owner::*Member>
Core::FieldDescription field(const char8* name, const char8* typeName, uint64 offset)
{
	Core::FieldDescription description;
	description.name = name;
	description.typeName = typeName;
	description.memberOffset = offset;
	description.addressOf = [](void* object) -> void* { return &(static_cast<Owner*>(object)->*Member); };
	description.copyInto = [](void* target, const void* value) { *static_cast<T*>(target) = *static_cast<const T*>(value); };
	description.moveInto = [](void* target, void* value) { *static_cast<T*>(target) = *static_cast<const T*>(value); };
	return description;
}

#define SW_GEOMETRY_FIELD(Owner, member, typeName) \
	field<Owner, decltype(Owner::member), &Owner::member>(#member, typeName, offsetof(Owner, member))

template <class T>
void registerPoint(const char8* name, const char8* component)
{
	Core::TypeEntry* entry = Core::TypeRegistry::registerType(describe<VPoint<T>>(name, &lessPoint<VPoint<T>>));
	Core::MappedFields::addField(entry, SW_GEOMETRY_FIELD(VPoint<T>, x, component));
	Core::MappedFields::addField(entry, SW_GEOMETRY_FIELD(VPoint<T>, y, component));
}

template <class T>
void registerSize(const char8* name, const char8* component)
{
	Core::TypeEntry* entry = Core::TypeRegistry::registerType(describe<VSize<T>>(name, &lessSize<VSize<T>>));
	Core::MappedFields::addField(entry, SW_GEOMETRY_FIELD(VSize<T>, width, component));
	Core::MappedFields::addField(entry, SW_GEOMETRY_FIELD(VSize<T>, height, component));
}

template <class T>
void registerRect(const char8* name, const char8* pointName, const char8* sizeName)
{
	Core::TypeEntry* entry = Core::TypeRegistry::registerType(describe<VRect<T>>(name, nullptr));
	Core::MappedFields::addField(entry, SW_GEOMETRY_FIELD(VRect<T>, origin, pointName));
	Core::MappedFields::addField(entry, SW_GEOMETRY_FIELD(VRect<T>, size, sizeName));
}

#undef SW_GEOMETRY_FIELD

template <class T>
void appendComponent(Core::String& text, T value)
{
	if(!text.empty())
		text += ',';
	if constexpr(std::is_floating_point_v<T>)
		text += Core::formatNumber(value, 6);
	else
		text += std::to_string(value);
}

// A piece that does not parse leaves a floating-point component as it was and sets an
// integer one to 0.
template <class T>
void readComponent(const std::vector<Core::StringView>& pieces, size_t index, T& value)
{
	if(index >= pieces.size())
		return;
	Core::StringView piece = pieces[index];
	Core::fromText(piece, value);
}

template <class T>
void components(const VPoint<T>& point, Core::String& text)
{
	appendComponent(text, point.x);
	appendComponent(text, point.y);
}

template <class T>
void components(const VSize<T>& size, Core::String& text)
{
	appendComponent(text, size.width);
	appendComponent(text, size.height);
}

template <class T>
void components(const VRect<T>& rect, Core::String& text)
{
	components(rect.origin, text);
	components(rect.size, text);
}

template <class T>
void parse(const std::vector<Core::StringView>& pieces, size_t first, VPoint<T>& point)
{
	readComponent(pieces, first, point.x);
	readComponent(pieces, first + 1, point.y);
}

template <class T>
void parse(const std::vector<Core::StringView>& pieces, size_t first, VSize<T>& size)
{
	readComponent(pieces, first, size.width);
	readComponent(pieces, first + 1, size.height);
}

template <class T>
void parse(const std::vector<Core::StringView>& pieces, size_t first, VRect<T>& rect)
{
	parse(pieces, first, rect.origin);
	parse(pieces, first + 2, rect.size);
}

} // namespace

} // namespace Quillmark::Geometry

namespace Quillmark::Core {

// The text forms of the geometry values: their components separated by ",".
template <class T>
class RSerializer<T, Geometry::TextTag> : public TextIO
{
public:
	bool read(void* value, const StringView& text) override
	{
		if(text.empty())
			return false;
		Geometry::parse(splitStringView(text, ",", false), 0, *static_cast<T*>(value));
		return true;
	}

	bool write(const void* value, String& text) override
	{
		text.clear();
		Geometry::components(*static_cast<const T*>(value), text);
		return true;
	}
};

} // namespace Quillmark::Core

namespace Quillmark::Geometry {

namespace {

const char8 kToken = 0;

void registerAll()
{
	registerPoint<double>("Geometry::Point", "double");
	registerPoint<int32>("Geometry::IntPoint", "int32");
	registerSize<double>("Geometry::Size", "double");
	registerSize<int32>("Geometry::IntSize", "int32");
	registerRect<double>("Geometry::Rect", "Geometry::Point", "Geometry::Size");
	registerRect<int32>("Geometry::IntRect", "Geometry::IntPoint", "Geometry::IntSize");
	Core::TypeRegistry::registerType(describe<Direction>("Direction", &lessEnum));
	Core::TypeRegistry::registerType(describe<Orientation>("Orientation", &lessEnum));

	Core::SerializerTable& table = Core::SerializerTable::instance();
	auto install = [&](const char8* name, Core::TextIO* serializer) {
		Core::TypeEntry* entry = Core::TypeRegistry::find(name, false);
		table.setTextIO(entry->getName(), serializer);
	};
	install("Geometry::Point", new Core::RSerializer<Point, TextTag>);
	install("Geometry::Size", new Core::RSerializer<Size, TextTag>);
	install("Geometry::Rect", new Core::RSerializer<Rect, TextTag>);
	install("Geometry::IntPoint", new Core::RSerializer<IntPoint, TextTag>);
	install("Geometry::IntSize", new Core::RSerializer<IntSize, TextTag>);
	install("Geometry::IntRect", new Core::RSerializer<IntRect, TextTag>);

	auto* orientations = new Core::EnumTextIO<Orientation, 2>;
	orientations->setText(kHorizontal, "horizontal");
	orientations->setText(kVertical, "vertical");
	table.setTextIO("Orientation", orientations);
	auto* directions = new Core::EnumTextIO<Direction, 9>;
	directions->setText(kNoDirection, "none");
	static const char8* const names[] = {"north", "north-east", "east", "south-east", "south", "south-west", "west", "north-west"};
	for(size_t i = 0; i < 8; i++)
		directions->setText(i, names[i]);
	table.setTextIO("Direction", directions);
}

} // namespace

const void* registerTypes()
{
	static std::once_flag once;
	std::call_once(once, registerAll);
	return &kToken;
}

void registerTypes(const void*& token)
{
	token = registerTypes();
}

void releaseTypes()
{
}

} // namespace Quillmark::Geometry
