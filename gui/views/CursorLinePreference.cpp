/*
 * Files three preferences, colour, line width and outline, under one parent path and mirrors their
 * values in this object. A change arrives in preferenceValueChanged, updates the matching field
 * and is then announced to this object's own listeners. Colours are stored as Lab but used as RGB,
 * so the last known RGB value is kept beside them to avoid conversion drift. Loaders for old
 * settings can outlive the object and therefore hold a weak handle to it.
 */
#include "gui/views/CursorLinePreference.h"

#include "components/TranslatedString.h"
#include "gui/preferences/PreferenceManager.h"

namespace Quillmark {

namespace CursorLinePreferenceDetail {

// The values index the name, key and default arrays, so the order here and in those arrays must
// stay the same.
enum Component : int32
{
	kColor,
	kLineWidth,
	kOutline
};

const TranslatedString& nameOf(int32 component)
{
	static const TranslatedString names[] = {
	    {CursorLinePreference::kColorName, "CursorLinePreference"},
	    {CursorLinePreference::kLineWidthName, "CursorLinePreference"},
	    {CursorLinePreference::kOutlineName, "CursorLinePreference"},
	};
	return names[component];
}

} // namespace CursorLinePreferenceDetail

CursorLinePreference::CursorLinePreference(const char8* textKey, const Preferences::Path& parent,
                                           const CursorLineAppearance& defaults)
: parent(parent), knownColor(defaults.color)
{
	using namespace CursorLinePreferenceDetail;
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	const char8* keys[] = {kColorKey, kLineWidthKey, kOutlineKey};
	const Preferences::Value values[] = {Preferences::Value(AppUI::Colors::rgbToLab(defaults.color)),
	                                     Preferences::Value(defaults.lineWidth), Preferences::Value(defaults.outlineEnabled)};
	// Tells the destructor that there are listeners to take off. Without a manager it stays false
	// and the destructor skips that step.
	registered = true;
	for(int32 component : {kColor, kLineWidth, kOutline})
	{
		Preferences::Definition definition(values[component]);
		// Only the width is a number with limits; colour and outline get no range.
		if(component == kLineWidth)
			definition.setRange(Preferences::Value(kMinimumLineWidth), Preferences::Value(kMaximumLineWidth));
		definition.listener = this;
		definition.defaultsGroup = textKey ? textKey : "";
		definition.defaultsKey = keys[component];
		// The tree keeps the reader after this object has gone: it asks the handle first.
		definition.legacyLoader = [alive = weakSelf(), self = this, component](FDefaultPool& pool, Preferences::IPreference*)
		    -> std::optional<Preferences::Value> {
			if(!alive || !alive->isAlive())
				return std::nullopt;
			// A virtual call, so a derived class can supply the old values from its own source.
			std::optional<CursorLineAppearance> legacy = self->getAppearance(pool);
			if(!legacy)
				return std::nullopt;
			switch(component)
			{
			case kColor:
				// Remembers the exact RGB before it is converted, so that takeColor recognises the
				// same Lab value when it comes back and restores this colour unrounded.
				self->knownColor = legacy->color;
				return Preferences::Value(AppUI::Colors::rgbToLab(legacy->color));
			case kLineWidth: return Preferences::Value(legacy->lineWidth);
			default: return Preferences::Value(legacy->outlineEnabled);
			}
		};
		// The path is built from the default text, not the translated one. The destructor builds
		// it the same way, which is how it finds the listener again.
		fileOrListen(*manager, definition, childPath(nameOf(component).getDefaultText()));
	}
}

CursorLinePreference::~CursorLinePreference()
{
	// Comes first because loaders still held by the tree ask this handle before they use the
	// object.
	Core::WeakAddressRef::remove(Core::WeakGuard::address());
	if(registered)
		if(Preferences::IManager* manager = Preferences::getManager())
			for(int32 component : {CursorLinePreferenceDetail::kColor, CursorLinePreferenceDetail::kLineWidth,
			                       CursorLinePreferenceDetail::kOutline})
				manager->removeValueChangedListener(childPath(CursorLinePreferenceDetail::nameOf(component).getDefaultText()), this);
}

void CursorLinePreference::fileOrListen(Preferences::IManager& manager, const Preferences::Definition& definition,
                                        const Preferences::Path& path)
{
	// A second object for the same place (a preference made anew) listens to the one filed
	// there, rather than filing one the tree would show twice and never change.
	if(manager.findPreference(path))
	{
		// Only the listener is added here; the range, default and loader of the new definition are
		// dropped in favour of those already filed.
		if(definition.listener)
			manager.addValueChangedListener(path, definition.listener);
	}
	else
		manager.addPreference(definition, path);
}

Core::ReferencePtr<Core::WeakAddressRef> CursorLinePreference::weakSelf() const
{
	return Core::ReferencePtr<Core::WeakAddressRef>::adopt(Core::WeakAddressRef::add(Core::WeakGuard::address()));
}

Preferences::Path CursorLinePreference::childPath(const char16* name) const
{
	// Works on a copy, so the parent path stays the same for the next child.
	Preferences::Path path = parent;
	path.setName(std::u16string_view(name));
	return path;
}

std::optional<CursorLineAppearance> CursorLinePreference::getAppearance(FDefaultPool& pool)
{
	// Only a found appearance is cached. If the function answers nothing, the next call asks it
	// again.
	if(!legacyAppearance && legacyFunction)
		legacyAppearance = legacyFunction(pool);
	return legacyAppearance;
}

void CursorLinePreference::takeColor(const Preferences::Value& value)
{
	// Compares in Lab, since converting back can shift a channel by rounding. If the known colour
	// maps to exactly this value it is kept as it is; otherwise the value is converted and becomes
	// the known colour.
	if(Preferences::Value(AppUI::Colors::rgbToLab(knownColor)) != value)
		knownColor = AppUI::Colors::labToRgb(value.getColor());
	color = knownColor;
}

void CursorLinePreference::preferenceValueChanged(std::u16string_view name, const Preferences::Value& value)
{
	// The type is checked along with the name, so a value of the wrong type leaves the field
	// alone, though the listeners are still told.
	if(name == kColorName && value.is<Preferences::Value::Color>())
		takeColor(value);
	else if(name == kLineWidthName && value.is<int32>())
		lineWidth = value.getInt();
	else if(name == kOutlineName && value.is<bool>())
		outlineEnabled = value.getBool();
	// Every notice is passed on, also one this object does not know by name.
	const CursorLineChangeEvent event;
	listeners.forEach([&event](Listener* listener) { listener->onChange(event); });
	// A listener may set off another notice from inside its callback. The inner call then leaves
	// the removed entries in place, because the outer pass is still walking the list.
	if(!listeners.isIterating())
		listeners.purgeRemoved();
}

} // namespace Quillmark
