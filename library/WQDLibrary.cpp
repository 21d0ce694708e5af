#include "library/WQDLibrary.h"

#include <cctype>

namespace Quillmark {

bool WQDLibrary::forEachKPXSound(const std::function<bool(const WQDKPXSound*)>& visitor) const
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	for(const auto& entry : containers)
		if(visitor(entry.second.get()))
			return true;
	return false;
}

bool WQDLibrary::forEachKPXSoundMutable(const std::function<bool(WQDKPXSound*)>& visitor)
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	for(auto& entry : containers)
		if(visitor(entry.second.get()))
			return true;
	return false;
}

int64 WQDLibrary::getKPXSoundCount() const
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	return static_cast<int64>(containers.size());
}

std::string WQDLibrary::keyOf(const WQDKPXSound& container)
{
	std::string key = container.getFileLocation().getFilePath();
	for(char& c : key)
		c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
	return key;
}

std::unique_ptr<WQDKPXSound> WQDLibrary::addKPXSound(std::unique_ptr<WQDKPXSound> container)
{
	std::lock_guard<std::recursive_mutex> guard(lock);
	auto& slot = containers[keyOf(*container)];
	if(slot)
		return container;
	container->setLibrary(this);
	slot = std::move(container);
	return nullptr;
}

} // namespace Quillmark
