#include "gui/app/Converter.h"

#include <cstring>

namespace Quillmark {

namespace ConverterDetail {

std::atomic<Converter*> gConverter{nullptr};

} // namespace ConverterDetail

Converter* Converter::instance()
{
	return Singleton::instance(ConverterDetail::gConverter, true);
}

void Converter::addConverter(IObjectConverter* converter)
{
	if(Converter* registry = instance(); registry && converter)
		registry->converters.emplace_back(converter);
}

IObjectConverter* Converter::findConverter(FUnknown* object, const char8* typeName) const
{
	// A converter may register others while it is asked; walk a snapshot.
	const std::vector<IPtr<IObjectConverter>> snapshot = converters;
	for(const IPtr<IObjectConverter>& converter : snapshot)
	{
		const tresult answer = converter->canConvert(object, typeName);
		if(answer == IObjectConverter::kConverts)
			return converter.get();
		if(answer == IObjectConverter::kStopAsking)
			return nullptr;
	}
	return nullptr;
}

bool Converter::canConvert(FUnknown* object, const char8* typeName)
{
	Converter* registry = instance();
	return registry && registry->findConverter(object, typeName);
}

FUnknown* Converter::convert(FUnknown* object, const char8* typeName)
{
	Converter* registry = instance();
	if(!registry)
		return nullptr;
	IPtr<IObjectConverter> converter(registry->findConverter(object, typeName));
	return converter ? converter->convert(object, typeName) : nullptr;
}

bool Converter::isIdentity(FUnknown* object, const char8* typeName)
{
	return objectCast(object, typeName) != nullptr;
}

bool Converter::canConvertTo(FUnknown* object, const char8* typeName)
{
	return canConvert(object, typeName) || isIdentity(object, typeName);
}

FUnknown* Converter::convertTo(FUnknown* object, const char8* typeName)
{
	if(FUnknown* converted = convert(object, typeName))
		return converted;
	if(!isIdentity(object, typeName))
		return nullptr;
	object->addRef();
	return object;
}

void Converter::addFileFilter(UFileFilter* filter)
{
	if(Converter* registry = instance(); registry && filter)
		registry->fileFilters.emplace_back(filter);
}

int32 Converter::countFileFilters()
{
	Converter* registry = instance();
	return registry ? int32(registry->fileFilters.size()) : 0;
}

UFileFilter* Converter::getFileFilter(int32 index)
{
	Converter* registry = instance();
	if(!registry || index < 0 || index >= int32(registry->fileFilters.size()))
		return nullptr;
	return registry->fileFilters[size_t(index)].get();
}

UFileFilter* Converter::findFileFilter(const FFileType& type)
{
	Converter* registry = instance();
	if(!registry)
		return nullptr;
	for(const IPtr<UFileFilter>& filter : registry->fileFilters)
		if(filter->getFileType().matches(type))
			return filter.get();
	return nullptr;
}

UFileFilter* Converter::findFileFilterByName(const char8* name)
{
	Converter* registry = instance();
	if(!registry || !name)
		return nullptr;
	for(const IPtr<UFileFilter>& filter : registry->fileFilters)
		if(std::strcmp(filter->getName(), name) == 0)
			return filter.get();
	return nullptr;
}

} // namespace Quillmark
