#pragma once
// What code outside the preference system sees of it: paths that file a preference, the value
// of a preference, listeners that hear a preference change, and the manager that holds them.
// The manager is installed by the preference system; until it is, nothing registers and
// readers get their defaults.

#include "base/String.h"
#include "base/Types.h"

#include <optional>
#include <variant>

namespace Quillmark::Preferences {

// Where a preference is filed: category, page, two deeper levels (the fourth is the section)
// and the preference's own name. Each level keeps a copy of its text.
class Path
{
public:
	Path& setCategory(const String& text) { return setLevel(0, text); }
	Path& setPage(const String& text) { return setLevel(1, text); }
	Path& setLevel3(const String& text) { return setLevel(2, text); }
	Path& setSection(const String& text) { return setLevel(3, text); }
	Path& setName(const String& text)
	{
		name = text;
		return *this;
	}

	const String& getCategory() const { return levels[0]; }
	const String& getPage() const { return levels[1]; }
	const String& getSection() const { return levels[3]; }
	const String& getName() const { return name; }

	// The levels that are set and the name, joined by "/": the text a listener is told.
	String getKey() const;

	bool operator==(const Path& other) const;

private:
	Path& setLevel(int index, const String& text)
	{
		levels[index] = text;
		return *this;
	}

	String levels[4];
	String name;
};

// A colour in the colour layer's LAB form.
struct LabColor
{
	float lightness = 0;
	float hue = 0;
	float chroma = 0;
	float alpha = 1;
	bool operator==(const LabColor&) const = default;
};

// The value of a preference: bool, int32, float, text or colour, in that order.
using Value = std::variant<bool, int32, float, String, LabColor>;

// Told after the preference at a path it registered for changed; the path comes as its key.
class IPreferenceValueChangedListener
{
public:
	virtual void preferenceValueChanged(const String& pathKey, const Value& value) = 0;

protected:
	~IPreferenceValueChangedListener() = default;
};

// What the manager knows of the preference at a path.
struct Record
{
	Value current;
	Value defaultValue;
};

class IManager
{
public:
	virtual ~IManager() = default;
	// Listeners are not held; they remove themselves before they go.
	virtual bool addValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener) = 0;
	virtual bool removeValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener) = 0;
	// Empty when no preference is filed at the path.
	virtual std::optional<Record> query(const Path& path) const = 0;
	virtual void setValue(const Path& path, const Value& value) = 0;
	// Opens the preferences at the page of the path.
	virtual void showPath(const Path& path) = 0;
};

// The installed manager, null before the preferences are installed. The installer keeps it.
IManager* getManager();
void setManager(IManager* manager);

// The value at the path, or the fallback when it is unset, not a bool, or there is no manager.
bool getBool(const Path& path, bool fallback);
// Nothing without a manager.
void setValue(const Path& path, const Value& value);
// Registration without a manager does nothing and answers false.
bool addValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener);
bool removeValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener);

// Editing / General / "Maximum Undo Steps" (integer) and "Undo Branches" (bool).
const Path& maximumUndoStepsPath();
const Path& undoBranchesPath();

} // namespace Quillmark::Preferences
