/*
 * Writes the modifier pool's masks as one object into the settings pool, reads them back, and
 * registers the page that edits them. One controller serves in two roles: the manager gets it as
 * the page's controller, and the preference holds it as the listener told before stored masks go
 * in. The preference is reference counted from 1, the creator's reference. Without a modifier
 * pool, writing does nothing and reading returns false.
 */
#include "gui/undo/EditModifiersPreference.h"

#include "archive/FAttributes.h"
#include "archive/FXmlArchive.h"
#include "components/FDefaultPool.h"
#include "components/TranslatedString.h"
#include "gui/preferences/PreferenceManager.h"
#include "gui/preferences/StandardPreferenceTexts.h"
#include "gui/undo/EditModifierPreferenceController.h"
#include "gui/undo/GEditModifiers.h"

namespace Quillmark {

EditModifiersPreference::EditModifiersPreference(IEditModifiersStorageListener* listener) : listener(listener)
{
}

void EditModifiersPreference::registerPage()
{
	Preferences::IManager* manager = Preferences::getManager();
	if(!manager)
		return;
	// The creation references end with this method; the controller lives on at least as long as
	// the preference, which holds it as its listener.
	IPtr<EditModifierPreferenceController> controller = owned(new EditModifierPreferenceController);
	IPtr<EditModifiersPreference> preference =
	    owned(new EditModifiersPreference(static_cast<IEditModifiersStorageListener*>(controller.get())));
	Preferences::Path path(Preferences::preferenceText(Preferences::PreferenceText::keyCommands));
	path.setPage(Preferences::preferenceText(Preferences::PreferenceText::modifiers));
	manager->addPreference(preference, static_cast<Preferences::IPreferenceController*>(controller.get()), path);
}

tresult EditModifiersPreference::queryInterface(const FUID& iid, void** obj)
{
	if(!obj)
		return ResultNoInterface;
	if(iid == IPreference::iid || iid == FUnknown::iid)
	{
		addRef();
		*obj = static_cast<IPreference*>(this);
		return ResultOk;
	}
	*obj = nullptr;
	return ResultNoInterface;
}

uint32 EditModifiersPreference::addRef()
{
	return uint32(++count);
}

uint32 EditModifiersPreference::release()
{
	// Kept in a local, because the counter is gone once the object is deleted.
	const int32 now = --count;
	if(now == 0)
	{
		// A reference taken while the object goes (from a listener it tells) cannot bring it
		// back to 0 a second time.
		count = -1000;
		delete this;
	}
	return uint32(now);
}

std::u16string_view EditModifiersPreference::getTitle()
{
	return Preferences::preferenceText(Preferences::PreferenceText::modifiers).text();
}

void EditModifiersPreference::writeDefaults(FDefaultPool& pool)
{
	GEditModifierPool* modifiers = GEditModifierPool::instance();
	if(!modifiers)
		return;
	IPtr<FAttributes> state = owned(new FAttributes);
	modifiers->writeAttributes(*state);
	pool.setObject(kGroup, kEntry, state, 0);
}

bool EditModifiersPreference::readDefaults(FDefaultPool& pool)
{
	GEditModifierPool* modifiers = GEditModifierPool::instance();
	if(!modifiers)
		return false;
	// Told before either source is tried, so the snapshot holds the masks untouched by both, even
	// when nothing turns out to be stored.
	if(listener)
		listener->beforeRestore();
	// A stored object settles the result: if the pool refuses it, the answer is false and the
	// older document is not tried.
	if(auto* state = static_cast<FAttributes*>(pool.getObject(kGroup, kEntry, "FAttributes", 0)))
		return modifiers->readAttributes(*state);
	// The document is loaded straight into the pool. A failed load returns before the deletion, so
	// the file can be tried again next time.
	if(!FXmlArchive::loadFromFile(kOldFileName, kOldFileRoot, modifiers))
		return false;
	// Only the settings folder's copy goes; a document the resources ship is never removed.
	FXmlArchive::deleteFile(kOldFileName);
	return true;
}

} // namespace Quillmark
