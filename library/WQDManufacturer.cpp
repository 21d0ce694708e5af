#include "library/WQDManufacturer.h"

#include "library/WQDLibrary.h"
#include "library/WQDState.h"

namespace Quillmark {

WQDManufacturer::WQDManufacturer(WQDState* model, const std::string& name) : model(model), name(name) {}

WQDManufacturer::~WQDManufacturer() = default;

WQDManufacturer::Libraries& WQDManufacturer::getLibraries()
{
	if(model)
		model->noteLibrariesChanging();
	return libraries;
}

WQDLibrary* WQDManufacturer::addLibrary(const std::string& key, std::unique_ptr<WQDLibrary> library)
{
	auto [slot, isNew] = libraries.try_emplace(key);
	if(model && (!isNew || !library || library->getState() != model))
		model->noteLibrariesChanging();
	slot->second = std::move(library);
	return slot->second.get();
}

std::unique_ptr<WQDLibrary> WQDManufacturer::removeLibrary(WQDLibrary* library)
{
	if(!library)
		return nullptr;
	auto found = libraries.find(libraryKey(*library));
	if(found == libraries.end())
		return nullptr;
	if(model)
		model->noteLibrariesChanging();
	std::unique_ptr<WQDLibrary> owned = std::move(found->second);
	libraries.erase(found);
	return owned;
}

std::string WQDManufacturer::libraryKey(const CmUID& rodaridSetId, const std::string& libraryName)
{
	if(!rodaridSetId.isValid())
		return libraryName;
	// The digits and their terminating zero: keys made by every version of the program match.
	char8 digits[33];
	rodaridSetId.toString(digits);
	return std::string(digits, sizeof(digits));
}

std::string WQDManufacturer::libraryKey(const WQDLibrary& library)
{
	return libraryKey(library.getRodaridSetID(), library.getName());
}

} // namespace Quillmark
