/*
 * Makes a reference-counted copy of locale data current for the length of one make call.
 * Constructor and destructor set and reset the shared pointer, so the scope ends when the last
 * reference goes.
 */
#include "gui/appui/core/LocaleCache.h"

#include "gui/appui/core/LocaleDataCache.h"

namespace Quillmark::AppUI::LocaleCache {

namespace localecache_detail {

FactoryLocalData* current = nullptr;

UView* makeWith(FactoryLocalData* data, const MakeFunction& make)
{
	// The function gets a borrowed pointer; the reference made with the object is released right
	// after the call.
	UView* made = make ? make(data) : nullptr;
	if(data)
		data->release();
	return made;
}

} // namespace localecache_detail

FactoryLocalData::FactoryLocalData() { localecache_detail::current = this; }

FactoryLocalData::FactoryLocalData(const LocaleData& data) : LocaleData(data)
{
	localecache_detail::current = this;
}

FactoryLocalData::~FactoryLocalData() { localecache_detail::current = nullptr; }

UView* makeLocalData(const FTagNode* node, const MakeFunction& make)
{
	auto* data = new FactoryLocalData;
	if(!LocaleDataCache::findLocaleData(node, *data))
	{
		// Constructing the object already made it current, so it has to go before the function
		// runs with null.
		data->release();
		data = nullptr;
	}
	return localecache_detail::makeWith(data, make);
}

UView* makeLocalDataFrom(const LocaleData& localeData, const MakeFunction& make)
{
	return localecache_detail::makeWith(new FactoryLocalData(localeData), make);
}

bool getCurrentLocalData(LocaleData& out)
{
	if(!localecache_detail::current)
		return false;
	out = *localecache_detail::current;
	return true;
}

} // namespace Quillmark::AppUI::LocaleCache
