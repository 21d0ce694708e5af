#pragma once
// The value tree of the application's JSON lists: objects, arrays, texts, numbers, booleans and
// null. Every value is counted; a container holds one reference per entry and releases its
// entries, last first, when it goes. Values are never shared between containers.

#include "base/FObject.h"

#include <string>
#include <vector>

namespace Quillmark {

class JSonType : public FObject
{
public:
	SW_OBJECT_CLASS(JSonType, FObject)

	enum Kind : int32
	{
		kObject = 0,
		kArray = 1,
		kString = 2,
		kNumber = 3,
		kBool = 4,
		kNull = 5
	};

	// A null value with the name.
	explicit JSonType(const std::string& name = std::string()) : JSonType(name, kNull) {}
	~JSonType() override = default;

	const std::string& getName() const { return name; }
	int32 getKind() const { return kind; }

protected:
	JSonType(const std::string& name, int32 kind) : name(name), kind(kind) {}

private:
	std::string name;
	int32 kind;
};

// The entries of an object or an array, in order; an entry may be null.
class JSonEntries
{
public:
	JSonEntries() = default;
	JSonEntries(const JSonEntries&) = delete;
	JSonEntries& operator=(const JSonEntries&) = delete;
	~JSonEntries();

	// Appends the value and takes a reference on it (null appends an empty entry).
	void add(JSonType* value);
	// Appends a value the caller has just made: its creation reference passes to the entries.
	void adopt(JSonType* value);

	const std::vector<JSonType*>& entries() const { return values; }
	bool empty() const { return values.empty(); }
	size_t size() const { return values.size(); }

private:
	std::vector<JSonType*> values;
};

class JSonObject : public JSonType
{
public:
	SW_OBJECT_CLASS(JSonObject, JSonType)

	JSonObject() : JSonType(std::string(), kObject) {}

	JSonEntries members;
};

class JSonArray : public JSonType
{
public:
	SW_OBJECT_CLASS(JSonArray, JSonType)

	explicit JSonArray(const std::string& name) : JSonType(name, kArray) {}

	JSonEntries elements;
};

class JSonString : public JSonType
{
public:
	SW_OBJECT_CLASS(JSonString, JSonType)

	JSonString(const std::string& name, const std::string& value) : JSonType(name, kString), value(value) {}

	std::string value;
};

class JSonNum : public JSonType
{
public:
	SW_OBJECT_CLASS(JSonNum, JSonType)

	// isFloat non-zero: written as a real number ("%f"); zero: as its integer part.
	JSonNum(const std::string& name, int32 isFloat, float value) : JSonType(name, kNumber), value(value), isFloat(isFloat) {}

	float value;
	int32 isFloat;
};

class JSonBool : public JSonType
{
public:
	SW_OBJECT_CLASS(JSonBool, JSonType)

	JSonBool(const std::string& name, bool value) : JSonType(name, kBool), value(value) {}

	bool value;
};

} // namespace Quillmark
