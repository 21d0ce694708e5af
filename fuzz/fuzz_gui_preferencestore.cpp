// Reads outside text as a stored "UserPreferences" document into a preference manager's pool
// and applies it to one preference of every kind. Whatever the store holds, each preference
// keeps a value of its own kind, inside its range, and a float stays finite.
#include "archive/FXmlArchive.h"
#include "components/FDefaultPool.h"
#include "files/FMemoryStream.h"
#include "gui/preferences/PreferenceManager.h"

#include <cmath>
#include <cstdint>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::Preferences;

namespace {

Path storePath(const char16* name)
{
	Path path;
	path.setCategory(std::u16string_view(u"Fuzz")).setName(std::u16string_view(name));
	return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	auto* manager = new Manager;
	setManager(manager);
	struct Entry
	{
		const char16* name;
		Definition definition;
	};
	Definition list(Value(int32(0)));
	list.items = {u"a", u"b", u"c"};
	Definition range(Value(int32(5)));
	range.setRange(Value(int32(0)), Value(int32(10)));
	Definition decimal(Value(1.0f));
	decimal.setRange(Value(-100.0f), Value(100.0f));
	std::vector<Entry> entries = {
	    {u"Bool", Definition(Value(false))},
	    {u"Text", Definition(Value(u"text"))},
	    {u"Color", Definition(Value(Value::Color{50, 10, 20, 1}))},
	    {u"List", list},
	    {u"Range", range},
	    {u"Float", decimal},
	};
	for(Entry& entry : entries)
	{
		entry.definition.defaultsGroup = "Fuzz";
		std::u16string name(entry.name);
		entry.definition.defaultsKey = std::string(name.begin(), name.end());
		manager->addPreference(entry.definition, storePath(entry.name));
	}

	std::vector<uint8_t> copy(data, data + size);
	IPtr<FMemoryStream> stream = owned(new FMemoryStream(copy.data(), int64(copy.size())));
	FDefaultPool& pool = manager->getDefaultPool();
	FXmlArchive::loadObject(stream, Manager::kStoreRoot, &pool);
	manager->applyLoaded(pool);

	for(const Entry& entry : entries)
	{
		std::optional<Value> value = manager->getValue(storePath(entry.name));
		if(!value || !value->sameKind(entry.definition.defaultValue))
			__builtin_trap();
		if(const float* number = value->getIf<float>(); number && (!std::isfinite(*number) || std::fabs(*number) > 100))
			__builtin_trap();
		if(auto limits = manager->getRange(storePath(entry.name)); limits && value->is<int32>())
			if(*value < limits->first || limits->second < *value)
				__builtin_trap();
	}
	manager->release();
	setManager(nullptr);
	return 0;
}
