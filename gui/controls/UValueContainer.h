#pragma once
// The controller that owns the named and tagged values of a skin template or dialog. Values are
// kept in the order they were added; a name is found by its 64-bit FNV-1a hash alone and a tag
// by the tag the value carried when it was added; a later entry under the same key hides the
// earlier one, which still counts, iterates, saves and is released. Copies share the values.

#include "base/values/Value.h"
#include "gui/skin/IController.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Quillmark {

class FAttributes;
class FDefaults;

class UValueContainer : public FController
{
public:
	SW_OBJECT_CLASS(UValueContainer, FController)

	struct Entry
	{
		Binding::Value* value = nullptr;
		std::string name;
		// The listener the value was given when it was added (not retained): a dying container
		// takes it away from values that still point at it.
		FUnknown* owner = nullptr;
	};

	UValueContainer() = default;
	UValueContainer(const UValueContainer& other);
	UValueContainer& operator=(const UValueContainer&) = delete;
	~UValueContainer() override;

	CmObject* clone() const override { return new UValueContainer(*this); }

	// ---- adding; each returns the value, without a reference for the caller ----
	Binding::Value* addValue(FUnknown* owner, int32 tag, const char8* name);
	Binding::Value* addStringValue(FUnknown* owner, int32 tag, const char8* name);
	Binding::Value* addStringListValue(FUnknown* owner, int32 tag, const char8* name);
	Binding::Value* addValueProxy(FUnknown* owner, int32 tag, const char8* name);
	Binding::Value* addAliasValue(FUnknown* owner, int32 tag, const char8* name);
	Binding::Value* addIntValue(int32 minimum, int32 maximum, FUnknown* owner, int32 tag, const char8* name);
	Binding::Value* addIntDefValue(int32 minimum, int32 maximum, int32 defaultValue, FUnknown* owner, int32 tag,
	                               const char8* name);
	Binding::Value* addFloatValue(FUnknown* owner, int32 tag, const char8* name, float minimum, float maximum);
	Binding::Value* addFloatDefValue(FUnknown* owner, int32 tag, const char8* name, float minimum, float maximum,
	                                 float defaultValue);
	// Takes over the caller's reference; connects the value to the owner (or only tags it).
	Binding::Value* insertValue(Binding::Value* value, FUnknown* owner, int32 tag, const char8* name);
	// Takes over the caller's reference; tag and listener are already set.
	Binding::Value* registerValue(Binding::Value* value, const char8* name);

	// ---- look-up ----
	Binding::Value* getValue(const char8* name) override;
	Binding::Value* findNamedValue(const char8* name) { return getValue(name); }
	Binding::Value* findValue(int32 tag) const;
	Binding::Value* findValueProxy(int32 tag) const;
	const Entry* findTagEntry(int32 tag) const;
	const char8* getTagName(int32 tag) const;
	const char8* getValueName(const Binding::Value* value) const;
	bool containsValue(const Binding::Value* value) const { return getValueIndex(value) >= 0; }
	int32 getValueCount() const { return int32(entries.size()); }
	Binding::Value* getValueAt(int32 index) const;
	const char8* getNameAt(int32 index) const;
	int32 getValueIndex(const Binding::Value* value) const;
	const std::vector<Entry>& getValues() const { return entries; }
	void forEachValue(const std::function<void(Binding::Value*, const std::string&)>& function) const;

	// ---- typed access; a missing value gives the default and makes a setter do nothing ----
	int32 getTagValue(int32 tag) const;
	int32 getNamedValue(const char8* name);
	void setTagValue(int32 tag, int32 value);
	void setNamedValue(const char8* name, int32 value);
	void performTagEdit(int32 tag, int32 value);
	void performNamedEdit(const char8* name, int32 value);
	void toggleTagValue(int32 tag);
	void toggleNamedValue(const char8* name);
	float getTagNormalized(int32 tag) const;
	void setTagNormalized(int32 tag, float normalized);
	// -1 by tag, 0 by name, for a missing value or one that is not a float value.
	float getFloat(int32 tag) const;
	float getFloat(const char8* name);
	void setFloat(int32 tag, float value);
	void setFloat(const char8* name, float value);
	void setString(int32 tag, const char16* text);
	void setString(const char8* name, const char16* text);
	void setTagEnabled(int32 tag, bool enabled);
	void setNamedEnabled(const char8* name, bool enabled);
	bool isTagEnabled(int32 tag) const;
	bool isNamedEnabled(const char8* name);
	std::u16string getTagText(int32 tag) const;
	std::u16string getNamedText(const char8* name);
	void getTagString(int32 tag, String& text) const;
	void getNamedString(const char8* name, String& text);
	void setTagFromString(int32 tag, const char16* text);
	// Without notifying, the value's listener is detached while the text is applied.
	void setTagFromString(int32 tag, const char16* text, bool notifyListener);
	void setNamedFromString(const char8* name, const char16* text);

	void setAllEnabled(bool enabled);
	void setAllImmediateUpdates(bool immediate);
	// Releases every value (first added first) and empties the indexes.
	void removeAll();

	// ---- settings groups and attribute lists ----
	// True when the key was present and applied. Non-finite numbers are not applied.
	static bool loadValueFromDefaults(Binding::Value* value, FDefaults& group, const char8* key);
	// The key is the name when none is given.
	bool loadDefault(const char8* name, FDefaults& group, const char8* key = nullptr);
	bool saveDefault(const char8* name, FDefaults& group, const char8* key = nullptr);
	bool loadDefaults(FDefaults& group);
	bool saveDefaults(FDefaults& group);
	// The group of that name in the application's settings pool.
	bool loadDefaults(const char8* groupName);
	bool saveDefaults(const char8* groupName);
	bool saveAttributes(FAttributes& attributes);
	bool loadAttributes(FAttributes& attributes);

	// The 64-bit FNV-1a hash of a name's bytes; the empty name gives the offset basis.
	static uint64 hashName(const char8* name);

private:
	std::vector<Entry> entries;
	std::unordered_map<uint64, int32> nameIndex;
	std::unordered_map<int32, int32> tagIndex;

	Binding::Value* connect(Binding::Value* value, FUnknown* owner, int32 tag, const char8* name);
	Binding::Value* findValueByName(const char8* name) { return getValue(name); }
};

} // namespace Quillmark
