#include "library/ClaimedName.h"

#include <mutex>
#include <unordered_map>

namespace Quillmark::WQD {

namespace {

struct ClaimedNameEntry
{
	std::string owner;
	size_t claims = 0;
};

// Kept until the process ends: a claim may end in a thread that outlives the static objects.
std::mutex& claimedNamesLock()
{
	static auto* lock = new std::mutex;
	return *lock;
}

std::unordered_map<std::string, ClaimedNameEntry>& claimedNames()
{
	static auto* names = new std::unordered_map<std::string, ClaimedNameEntry>;
	return *names;
}

std::string claimedNameKey(const std::string& path)
{
	std::string key = path;
	for(char& c : key)
		if(c >= 'A' && c <= 'Z')
			c = char(c - 'A' + 'a');
	return key;
}

} // namespace

struct ClaimedName::Held
{
	explicit Held(std::string key) : key(std::move(key)) {}
	~Held()
	{
		std::lock_guard<std::mutex> guard(claimedNamesLock());
		auto entry = claimedNames().find(key);
		if(entry != claimedNames().end() && --entry->second.claims == 0)
			claimedNames().erase(entry);
	}
	Held(const Held&) = delete;
	Held& operator=(const Held&) = delete;

	const std::string key;
};

ClaimedName ClaimedName::claim(const std::string& path, const std::string& owner)
{
	ClaimedName claimed;
	if(path.empty())
		return claimed;
	std::string key = claimedNameKey(path);
	std::lock_guard<std::mutex> guard(claimedNamesLock());
	auto [entry, made] = claimedNames().try_emplace(key, ClaimedNameEntry{owner, 0});
	if(!made && entry->second.owner != owner)
		return claimed;
	entry->second.claims++;
	// Made under the lock: the entry counts this claim from now on, and only Held gives it back.
	claimed.held = std::make_shared<Held>(std::move(key));
	return claimed;
}

bool ClaimedName::isClaimedByAnother(const std::string& path, const std::string& owner)
{
	std::lock_guard<std::mutex> guard(claimedNamesLock());
	auto entry = claimedNames().find(claimedNameKey(path));
	return entry != claimedNames().end() && entry->second.owner != owner;
}

} // namespace Quillmark::WQD
