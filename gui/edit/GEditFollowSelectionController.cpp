/*
 * Keeps a two-state pin value and turns its changes into calls of a callback. getPinValue makes
 * the value on demand with the object as its listener, so a change comes back through update,
 * which tells the callback whether the editor follows. In the value 0 means following and 1
 * pinned, while the stored attribute uses the opposite numbers. The starting state comes from one
 * flag for the whole process, which the registered preference sets.
 */
#include "gui/edit/GEditFollowSelectionController.h"

#include "archive/FAttributes.h"
#include "base/OneTimeProcedure.h"
#include "base/values/Value.h"
#include "components/TranslatedString.h"
#include "gui/preferences/PreferenceManager.h"

#include <cstring>

namespace Quillmark {

namespace {

bool followsByDefault = true;

const TranslatedString& linkEditorsName()
{
	static const TranslatedString text(u"Editor Rodarid Follows Event Selection", "GEditFollowSelectionController");
	return text;
}

const TranslatedString& editingCategory()
{
	static const TranslatedString text(u"Editing", "Preferences");
	return text;
}

const TranslatedString& generalPage()
{
	static const TranslatedString text(u"General", "Preferences");
	return text;
}

// Runs after the installer has made the preference manager.
const OneTimeProcedure registration(&GEditFollowSelectionController::registerPreference,
                                    "GEditFollowSelectionController", 50);

} // namespace

GEditFollowSelectionController::GEditFollowSelectionController(Callback callback) : callback(std::move(callback)) {}

GEditFollowSelectionController::GEditFollowSelectionController(const GEditFollowSelectionController& other)
: FController(other), pinValue(other.pinValue), callback(other.callback)
{
	if(pinValue)
		pinValue->addRef();
}

GEditFollowSelectionController::~GEditFollowSelectionController()
{
	if(!pinValue)
		return;
	// A copy shares the value, whose listener stays whoever made it.
	if(pinValue->getListener() == listenerFace())
		pinValue->setListener(nullptr, 0, false);
	pinValue->release();
}

Binding::Value* GEditFollowSelectionController::getPinValue()
{
	if(!pinValue)
	{
		// Only the object that makes the value becomes its listener; the number is set before
		// that, so the starting state cannot reach the callback.
		pinValue = new Binding::Value;
		pinValue->setValue(followsByDefault ? 0 : 1);
		pinValue->setListener(listenerFace(), 0, false);
	}
	return pinValue;
}

bool GEditFollowSelectionController::isFollowingSelection()
{
	return getPinValue()->getValue() == 0;
}

void GEditFollowSelectionController::setFollowingSelection(bool follows)
{
	getPinValue()->performEdit(follows ? 0 : 1);
}

void GEditFollowSelectionController::update(CmObject* changed, int32 message)
{
	// The null test matters while pinValue is still null: a null sender would otherwise match it,
	// and the callback line would read through a null pointer.
	if(changed && changed == static_cast<CmObject*>(pinValue))
	{
		if(callback)
			callback(pinValue->getValue() == 0);
		return;
	}
	FController::update(changed, message);
}

bool GEditFollowSelectionController::writeAttributes(FAttributes& attributes)
{
	// An untouched switch leaves no entry, so after a restore it still starts from the preference.
	if(pinValue)
		attributes.setInt64(kLinkStateName, pinValue->getValue() == 0 ? 1 : 0);
	return true;
}

bool GEditFollowSelectionController::readAttributes(FAttributes& attributes)
{
	int64 state = 0;
	// A stored 1 becomes pin value 0, and a stored 0 or 7 becomes 1; with no entry the switch
	// stays as it is and no value is made.
	if(attributes.getInt64(kLinkStateName, state))
		getPinValue()->performEdit(state == 1 ? 0 : 1);
	return true;
}

FUnknown* GEditFollowSelectionController::getObject(const char8* name)
{
	if(name && std::strcmp(name, kPinnedName) == 0)
		return getPinValue()->asUnknown();
	return nullptr;
}

bool GEditFollowSelectionController::followsSelectionByDefault()
{
	return followsByDefault;
}

void GEditFollowSelectionController::setFollowsSelectionByDefault(bool follows)
{
	followsByDefault = follows;
}

bool GEditFollowSelectionController::registerPreference()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return true;
	Preferences::Definition definition{Preferences::Value(followsByDefault)};
	// Captures nothing and writes only the file's flag, so it does not depend on any controller's
	// lifetime.
	definition.onChange = [](const Preferences::Value& value) { followsByDefault = value.getBool(); };
	definition.keyCommandName = "Editors - Editor Rodarid Follows Event Selection";
	definition.defaultsGroup = "PEventEdit";
	definition.defaultsKey = "Link Editors";
	Preferences::Path path(editingCategory());
	path.setPage(generalPage());
	path.setName(linkEditorsName());
	manager->addPreference(definition, path);
	return true;
}

} // namespace Quillmark
