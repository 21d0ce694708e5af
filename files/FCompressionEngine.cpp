#include "files/FCompressionEngine.h"

#include <mutex>
#include <vector>

namespace Quillmark {

bool FCompressionEngine::hasClassID(const FUID& cid)
{
	FUID mine;
	getClassID(mine);
	return mine == cid;
}

namespace CompressionEngines {

namespace {

struct Entry
{
	FUID cid;
	CreateFunction create;
};

std::mutex& tableLock()
{
	static std::mutex lock;
	return lock;
}

std::vector<Entry>& table()
{
	static std::vector<Entry> entries;
	return entries;
}

} // namespace

void registerEngine(const FUID& cid, CreateFunction create)
{
	std::lock_guard<std::mutex> guard(tableLock());
	auto& entries = table();
	for(auto it = entries.begin(); it != entries.end(); ++it)
		if(it->cid == cid)
		{
			if(create)
				it->create = create;
			else
				entries.erase(it);
			return;
		}
	if(create)
		entries.push_back({cid, create});
}

int32 count()
{
	std::lock_guard<std::mutex> guard(tableLock());
	return int32(table().size());
}

FCompressionEngine* createAt(int32 index)
{
	CreateFunction create = nullptr;
	{
		std::lock_guard<std::mutex> guard(tableLock());
		if(index < 0 || size_t(index) >= table().size())
			return nullptr;
		create = table()[size_t(index)].create;
	}
	return create();
}

FCompressionEngine* createById(const FUID& cid)
{
	CreateFunction create = nullptr;
	{
		std::lock_guard<std::mutex> guard(tableLock());
		for(const Entry& entry : table())
			if(entry.cid == cid)
				create = entry.create;
	}
	return create ? create() : nullptr;
}

} // namespace CompressionEngines

} // namespace Quillmark
