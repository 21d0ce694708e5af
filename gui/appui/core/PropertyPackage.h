#pragma once
// A named, reference-counted bag of typed settings that holds further packages, so that a tree
// of settings can be filled from live objects and read back into them. Keys compare byte for
// byte; each list keeps its entries in the order their keys were first set.

#include "core/IReference.h"
#include "core/String.h"
#include "gui/appui/core/Property.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

namespace Quillmark::AppUI::Assets {

class PropertyPackage : public Core::IReference
{
public:
	// A new, empty package holding one reference for the caller.
	static PropertyPackage* create(const Core::String& name);

	virtual const Core::String& getName() const = 0;
	// Empties the int, float, text and UTF-16 lists; the name and the children stay.
	virtual void clear() = 0;
	// Each property's value under its map name.
	virtual void storeProperties(const PropertyMap& properties) = 0;
	// Each property found under its map name in the list of its own alternative takes the stored
	// value; the others stay as they are.
	virtual void loadProperties(const PropertyMap& properties) = 0;

	virtual void setInt(const Core::String& key, int32 value) = 0;
	virtual void setFloat(const Core::String& key, float value) = 0;
	virtual void setString(const Core::String& key, const Core::String& value) = 0;
	virtual void setUtf16String(const Core::String& key, const std::u16string& value) = 0;
	// False, the out value untouched, when the key is not in that list.
	virtual bool getInt(const Core::String& key, int32& value) const = 0;
	virtual bool getFloat(const Core::String& key, float& value) const = 0;
	virtual bool getString(const Core::String& key, Core::String& value) const = 0;
	virtual bool getUtf16String(const Core::String& key, std::u16string& value) const = 0;

	// Takes a reference to the child; a null child is kept as null.
	virtual void addPackage(PropertyPackage* package) = 0;
	// The first child of that name, with a reference for the caller; null children are skipped.
	virtual Core::ReferencePtr<PropertyPackage> findPackage(const Core::String& name) const = 0;
	// Null beyond the children and for a null child.
	virtual Core::ReferencePtr<PropertyPackage> getPackage(uint32 index) const = 0;
	virtual const std::vector<PropertyPackage*>& getPackages() const = 0;

	// To the int, float or text list by the value's alternative.
	virtual void setValue(const Core::String& key, const PropertyValue& value) = 0;
	// Only in the list of the value's alternative; true and the stored value when found.
	virtual bool getValue(const Core::String& key, PropertyValue& value) const = 0;
};

class PropertyPackageImpl : public Core::ReferenceImpl<PropertyPackage, std::atomic<int>>
{
public:
	explicit PropertyPackageImpl(Core::String name) : name(std::move(name)) {}
	~PropertyPackageImpl() override;

	const Core::String& getName() const override { return name; }
	void clear() override;
	void storeProperties(const PropertyMap& properties) override;
	void loadProperties(const PropertyMap& properties) override;
	void setInt(const Core::String& key, int32 value) override;
	void setFloat(const Core::String& key, float value) override;
	void setString(const Core::String& key, const Core::String& value) override;
	void setUtf16String(const Core::String& key, const std::u16string& value) override;
	bool getInt(const Core::String& key, int32& value) const override;
	bool getFloat(const Core::String& key, float& value) const override;
	bool getString(const Core::String& key, Core::String& value) const override;
	bool getUtf16String(const Core::String& key, std::u16string& value) const override;
	void addPackage(PropertyPackage* package) override;
	Core::ReferencePtr<PropertyPackage> findPackage(const Core::String& name) const override;
	Core::ReferencePtr<PropertyPackage> getPackage(uint32 index) const override;
	const std::vector<PropertyPackage*>& getPackages() const override { return children; }
	void setValue(const Core::String& key, const PropertyValue& value) override;
	bool getValue(const Core::String& key, PropertyValue& value) const override;

private:
	template <class T>
	using List = std::vector<std::pair<Core::String, T>>;

	Core::String name;
	List<int32> ints;
	List<float> floats;
	List<Core::String> strings;
	List<std::u16string> utf16Strings;
	// One reference each.
	std::vector<PropertyPackage*> children;
};

} // namespace Quillmark::AppUI::Assets
