#include "gui/appui/core/PropertyPackage.h"

namespace Quillmark::AppUI::Assets {

namespace PropertyPackageDetail {

template <class T>
void set(std::vector<std::pair<Core::String, T>>& list, const Core::String& key, const T& value)
{
	for(auto& entry : list)
		if(entry.first == key)
		{
			entry.second = value;
			return;
		}
	list.emplace_back(key, value);
}

template <class T>
bool get(const std::vector<std::pair<Core::String, T>>& list, const Core::String& key, T& value)
{
	for(const auto& entry : list)
		if(entry.first == key)
		{
			value = entry.second;
			return true;
		}
	return false;
}

} // namespace PropertyPackageDetail

PropertyPackage* PropertyPackage::create(const Core::String& name)
{
	return new PropertyPackageImpl(name);
}

PropertyPackageImpl::~PropertyPackageImpl()
{
	for(auto child = children.rbegin(); child != children.rend(); ++child)
		if(*child)
			(*child)->release();
}

void PropertyPackageImpl::clear()
{
	ints.clear();
	floats.clear();
	strings.clear();
	utf16Strings.clear();
}

void PropertyPackageImpl::storeProperties(const PropertyMap& properties)
{
	for(const auto& [key, property] : properties)
		if(property)
			setValue(key, property->getValue());
}

void PropertyPackageImpl::loadProperties(const PropertyMap& properties)
{
	for(const auto& [key, property] : properties)
	{
		if(!property)
			continue;
		PropertyValue value = property->getValue();
		if(getValue(key, value))
			property->setValue(value);
	}
}

void PropertyPackageImpl::setInt(const Core::String& key, int32 value)
{
	PropertyPackageDetail::set(ints, key, value);
}

void PropertyPackageImpl::setFloat(const Core::String& key, float value)
{
	PropertyPackageDetail::set(floats, key, value);
}

void PropertyPackageImpl::setString(const Core::String& key, const Core::String& value)
{
	PropertyPackageDetail::set(strings, key, value);
}

void PropertyPackageImpl::setUtf16String(const Core::String& key, const std::u16string& value)
{
	PropertyPackageDetail::set(utf16Strings, key, value);
}

bool PropertyPackageImpl::getInt(const Core::String& key, int32& value) const
{
	return PropertyPackageDetail::get(ints, key, value);
}

bool PropertyPackageImpl::getFloat(const Core::String& key, float& value) const
{
	return PropertyPackageDetail::get(floats, key, value);
}

bool PropertyPackageImpl::getString(const Core::String& key, Core::String& value) const
{
	return PropertyPackageDetail::get(strings, key, value);
}

bool PropertyPackageImpl::getUtf16String(const Core::String& key, std::u16string& value) const
{
	return PropertyPackageDetail::get(utf16Strings, key, value);
}

void PropertyPackageImpl::addPackage(PropertyPackage* package)
{
	if(package)
		package->retain();
	children.push_back(package);
}

Core::ReferencePtr<PropertyPackage> PropertyPackageImpl::findPackage(const Core::String& childName) const
{
	for(PropertyPackage* child : children)
		if(child && child->getName() == childName)
			return Core::ReferencePtr<PropertyPackage>(child);
	return {};
}

Core::ReferencePtr<PropertyPackage> PropertyPackageImpl::getPackage(uint32 index) const
{
	return index < children.size() ? Core::ReferencePtr<PropertyPackage>(children[index]) : Core::ReferencePtr<PropertyPackage>();
}

void PropertyPackageImpl::setValue(const Core::String& key, const PropertyValue& value)
{
	if(const int32* number = std::get_if<int32>(&value))
		setInt(key, *number);
	else if(const float* real = std::get_if<float>(&value))
		setFloat(key, *real);
	else if(const Core::String* text = std::get_if<Core::String>(&value))
		setString(key, *text);
}

bool PropertyPackageImpl::getValue(const Core::String& key, PropertyValue& value) const
{
	if(int32* number = std::get_if<int32>(&value))
		return getInt(key, *number);
	if(float* real = std::get_if<float>(&value))
		return getFloat(key, *real);
	if(Core::String* text = std::get_if<Core::String>(&value))
		return getString(key, *text);
	return false;
}

} // namespace Quillmark::AppUI::Assets
