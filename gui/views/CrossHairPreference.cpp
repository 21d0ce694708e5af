/*
 * Adds two switches, one for each line of the cross-hair, to the preferences the base class files.
 * The constructor files them with the preference manager, and the getters and setters go back to
 * the manager by path, so no copy of the state is kept here. Old settings come through a reader
 * that is called at most once; its result serves both switches and, through getAppearance, the
 * base class's colour, width and outline.
 */
#include "gui/views/CrossHairPreference.h"

#include "components/TranslatedString.h"
#include "gui/preferences/PreferenceManager.h"

namespace Quillmark {

namespace CrossHairPreferenceDetail {

const TranslatedString& showVerticalName()
{
	// Built on the first call and kept until the program ends, so the returned reference can be
	// held.
	static const TranslatedString text(CrossHairPreference::kShowVerticalName, "UCrossHairCursor");
	return text;
}

const TranslatedString& showHorizontalName()
{
	static const TranslatedString text(CrossHairPreference::kShowHorizontalName, "UCrossHairCursor");
	return text;
}

bool readBool(const Preferences::Path& path)
{
	Preferences::IManager* manager = Preferences::getManager();
	std::optional<Preferences::Value> value = manager ? manager->getValue(path) : std::nullopt;
	// A missing value, one of another type and a stored false all read as false.
	return value && value->is<bool>() && value->getBool();
}

} // namespace CrossHairPreferenceDetail

CrossHairPreference::CrossHairPreference(const char8* name, const Preferences::Path& path,
                                         const CursorLineAppearance& line, const CrossHairAppearance& crossHair)
: CursorLinePreference(name, path, line)
{
	using namespace CrossHairPreferenceDetail;
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	struct Shown
	{
		bool value;
		const char8* key;
		const char8* command;
		const TranslatedString& text;
		// Points to the field of the legacy appearance that belongs to this switch, so a single
		// loader body serves both entries.
		bool CrossHairAppearance::*member;
	};
	const Shown shown[] = {
	    {crossHair.showVertical, kShowVerticalKey, "Tools - Show Vertical Cross Hair Cursor Line", showVerticalName(),
	     &CrossHairAppearance::showVertical},
	    {crossHair.showHorizontal, kShowHorizontalKey, "Tools - Show Horizontal Cross Hair Cursor Line",
	     showHorizontalName(), &CrossHairAppearance::showHorizontal},
	};
	for(const Shown& entry : shown)
	{
		Preferences::Definition definition{Preferences::Value(entry.value)};
		// A null name becomes an empty group.
		definition.defaultsGroup = name ? name : "";
		definition.defaultsKey = entry.key;
		definition.keyCommandName = entry.command;
		// The tree keeps the function after this object has gone: it asks the handle first.
		definition.legacyLoader = [alive = weakSelf(), self = this, member = entry.member](
		                              FDefaultPool& pool, Preferences::IPreference*) -> std::optional<Preferences::Value> {
			// Must come before any use of self, which may dangle by the time the loader runs.
			if(!alive || !alive->isAlive())
				return std::nullopt;
			const std::optional<CrossHairAppearance>& legacy = self->legacy(pool);
			if(!legacy)
				return std::nullopt;
			return Preferences::Value((*legacy).*member);
		};
		// Each switch gets its own copy of the path, since setName changes the path it is called
		// on.
		Preferences::Path shownPath = path;
		shownPath.setName(entry.text);
		fileOrListen(*manager, definition, shownPath);
	}
}

const std::optional<CrossHairAppearance>& CrossHairPreference::legacy(FDefaultPool& pool)
{
	// The flag is set only when a reader exists. A call made before setLegacyReader therefore
	// answers nothing without using up the one read, while a reader that finds nothing is not
	// asked again.
	if(!legacyRead && legacyReader)
	{
		legacyRead = true;
		legacyAppearance = legacyReader(pool);
	}
	return legacyAppearance;
}

std::optional<CursorLineAppearance> CrossHairPreference::getAppearance(FDefaultPool& pool)
{
	const std::optional<CrossHairAppearance>& read = legacy(pool);
	if(!read)
		return std::nullopt;
	// The two line switches are left out here; their own loaders take them from the same cached
	// result.
	return CursorLineAppearance{read->color, read->lineWidth, read->outlineEnabled};
}

bool CrossHairPreference::isVerticalLineShown() const
{
	return CrossHairPreferenceDetail::readBool(childPath(kShowVerticalName));
}

bool CrossHairPreference::isHorizontalLineShown() const
{
	return CrossHairPreferenceDetail::readBool(childPath(kShowHorizontalName));
}

bool CrossHairPreference::setVerticalLineShown(bool state)
{
	return Preferences::setValue(childPath(kShowVerticalName), Preferences::Value(state));
}

bool CrossHairPreference::setHorizontalLineShown(bool state)
{
	return Preferences::setValue(childPath(kShowHorizontalName), Preferences::Value(state));
}

} // namespace Quillmark
