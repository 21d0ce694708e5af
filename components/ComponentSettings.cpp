#include "components/ComponentSettings.h"

#include <map>
#include <mutex>
#include <string>

namespace Quillmark::ComponentSettings {

namespace {

struct Store
{
	std::mutex lock;
	std::map<std::string, std::map<std::string, int32>> groups;
};

Store& store()
{
	static Store* made = new Store;
	return *made;
}

} // namespace

bool readInt(const char8* group, const char8* entry, int32& value)
{
	Store& s = store();
	std::lock_guard<std::mutex> guard(s.lock);
	auto g = s.groups.find(group ? group : "");
	if(g == s.groups.end())
		return false;
	auto e = g->second.find(entry ? entry : "");
	if(e == g->second.end())
		return false;
	value = e->second;
	return true;
}

void writeInt(const char8* group, const char8* entry, int32 value)
{
	Store& s = store();
	std::lock_guard<std::mutex> guard(s.lock);
	s.groups[group ? group : ""][entry ? entry : ""] = value;
}

} // namespace Quillmark::ComponentSettings
