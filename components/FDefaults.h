#pragma once
// One group of settings: a name, a version and typed values kept by name.

#include "base/CmObject.h"
#include "base/FAttributeValue.h"
#include "base/FString.h"

namespace Quillmark {

class Point;
class Rect;

class FDefaults : public CmObject
{
public:
	SW_OBJECT_CLASS(FDefaults, CmObject)

	explicit FDefaults(const char8* name = nullptr, int32 version = 0);
	FDefaults(const FDefaults& other);
	FDefaults& operator=(const FDefaults&) = delete;

	const char8* getName() const { return name.text8(); }
	void setName(const char8* newName);
	int32 getVersion() const { return version; }
	void setVersion(int32 newVersion) { version = newVersion; }

	// Setters answer true when the value was stored; the "IfAbsent" forms store only when the
	// name is absent (and answer false otherwise).
	bool setInt(const char8* entry, int32 value);
	bool setIntIfAbsent(const char8* entry, int32 value);
	// Integers read back from an integer or a text parsed as a number.
	bool getInt(const char8* entry, int32& value) const;
	int32 getIntValue(const char8* entry) const;
	bool setInt64(const char8* entry, int64 value);
	bool setInt64IfAbsent(const char8* entry, int64 value);
	bool getInt64(const char8* entry, int64& value) const;
	int64 getInt64Value(const char8* entry) const;
	bool setFloat(const char8* entry, double value);
	bool setFloatIfAbsent(const char8* entry, double value);
	bool getFloat(const char8* entry, double& value) const;
	bool setString8(const char8* entry, const char8* text);
	bool setStringIfAbsent(const char8* entry, const char8* text);
	// Null when absent or not a text.
	const char8* getString8(const char8* entry) const;
	bool setString16(const char8* entry, const char16* text);
	bool setString16IfAbsent(const char8* entry, const char16* text);
	const char16* getString16(const char8* entry) const;
	bool setText(const char8* entry, const char16* text) { return setString16(entry, text); }
	bool setTextIfAbsent(const char8* entry, const char16* text) { return setString16IfAbsent(entry, text); }
	const char16* getText(const char8* entry) const { return getString16(entry); }
	// Kept by shared reference; a null object removes the value.
	bool setObject(const char8* entry, CmObject* object);
	// The object (no reference added) when it is a CmObject of the class (any class when
	// none is given); an interface value counts when it is a CmObject.
	CmObject* getObject(const char8* entry, const char8* className = nullptr) const;
	bool setUnknown(const char8* entry, FUnknown* object);
	// The stored object or interface as it is; null for other values.
	FUnknown* getUnknown(const char8* entry) const;
	// This group's object value when present; otherwise the source's is moved here.
	CmObject* moveObjectFrom(FDefaults& source, const char8* entry, const char8* className = nullptr);

	bool contains(const char8* entry) const;
	bool removeValue(const char8* entry);
	void removeAll();
	bool isEmpty() const;
	int32 countValues() const { return values.count(); }
	const FStrIDAttributeList& getValues() const { return values; }

	// Names compare without regard to case.
	bool isEqual(const CmObject* other) const override;
	int32 compare(const CmObject* other) const override;
	CmObject* clone() const override { return new FDefaults(*this); }
	// "Group", "Version" (only when not 0) and "Values".
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;

private:
	FStringIDAttribute* value(const char8* entry) const;

	FString name;
	FStrIDAttributeList values;
	int32 version;
};

// Points and rectangles kept in a group as CmPoint and CmRect objects: the value of the object
// stored under the name when it is of that class (alive while the group holds it), else null;
// the setters store a new object with a copy of the value.
Point* getCmPointSetting(FDefaults* group, const char8* name);
bool setCmPointSetting(FDefaults* group, const char8* name, const Point& point);
Rect* getCmRectSetting(FDefaults* group, const char8* name);
bool setCmRectSetting(FDefaults* group, const char8* name, const Rect& rect);

} // namespace Quillmark
