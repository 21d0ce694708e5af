/*
 * Passes preference reads, writes and listener registrations to the installed manager, found
 * through one shared static pointer. Without a manager, writes are dropped, registrations answer
 * false and reads give the fallback.
 */
#include "gui/prefs/Preferences.h"

namespace Quillmark::Preferences {

namespace PreferencesDetail {

IManager*& installed()
{
	static IManager* manager = nullptr;
	return manager;
}

// Filed under the untranslated words and without a section, so the key for "Undo Branches" is
// "Editing/General/Undo Branches".
Path makeEditingGeneralPath(const char8* name)
{
	Path path;
	path.setCategory(String("Editing")).setPage(String("General")).setName(String(name));
	return path;
}

} // namespace PreferencesDetail

String Path::getKey() const
{
	String key;
	for(const String& level : levels)
	{
		// Empty levels leave no mark: "B" as page or as section under category "A" gives the same
		// key, "A/B/" and the name, though operator== tells the two paths apart.
		if(level.isEmpty())
			continue;
		key.append(level);
		key.append(char16(u'/'));
	}
	key.append(name);
	return key;
}

bool Path::operator==(const Path& other) const
{
	for(int index = 0; index < 4; ++index)
		if(levels[index].compare(other.levels[index]) != 0)
			return false;
	return name.compare(other.name) == 0;
}

IManager* getManager()
{
	return PreferencesDetail::installed();
}

void setManager(IManager* manager)
{
	PreferencesDetail::installed() = manager;
}

bool getBool(const Path& path, bool fallback)
{
	IManager* manager = getManager();
	if(!manager)
		return fallback;
	std::optional<Record> record = manager->query(path);
	if(!record)
		return fallback;
	// Kinds are not converted: a current int32 of 1 is passed over for a bool default, and the
	// fallback is used when neither is a bool.
	if(const bool* value = std::get_if<bool>(&record->current))
		return *value;
	if(const bool* value = std::get_if<bool>(&record->defaultValue))
		return *value;
	return fallback;
}

void setValue(const Path& path, const Value& value)
{
	if(IManager* manager = getManager())
		manager->setValue(path, value);
}

bool addValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener)
{
	IManager* manager = getManager();
	// A null listener is refused here and does not reach the manager.
	return manager && listener && manager->addValueChangedListener(path, listener);
}

bool removeValueChangedListener(const Path& path, IPreferenceValueChangedListener* listener)
{
	IManager* manager = getManager();
	return manager && listener && manager->removeValueChangedListener(path, listener);
}

const Path& maximumUndoStepsPath()
{
	static const Path path = PreferencesDetail::makeEditingGeneralPath("Maximum Undo Steps");
	return path;
}

const Path& undoBranchesPath()
{
	static const Path path = PreferencesDetail::makeEditingGeneralPath("Undo Branches");
	return path;
}

} // namespace Quillmark::Preferences
