/*
 * Combines several informers into one by passing questions on to the list it owns. Most overrides
 * go through anyAnswers, which asks in the order of addInformer and stops at the first one that
 * accepts, so earlier informers take precedence. getSubObjects differs in asking all of them and
 * merging their results. Questions not overridden here keep the GTreeInformer defaults and do not
 * reach the list.
 */
#include "gui/trees/GTreeObjectsInformer.h"

#include "graphics/UBitmap.h"

namespace Quillmark {

GTreeObjectsInformer::GTreeObjectsInformer(const GTreeObjectsInformer& other) : GTreeInformer(other)
{
	// Ownership is set before the first clone is added, because this list is the only holder of
	// the clones.
	informers.setOwnership(CmContainer::kOwned);
	CmLinkedListIterator walk(other.informers);
	while(CmObject* informer = walk.next())
		informers.addLast(informer->clone());
}

GTreeObjectsInformer::~GTreeObjectsInformer()
{
	informers.setOwnership(CmContainer::kOwned);
	informers.removeAll();
}

CmObject* GTreeObjectsInformer::clone() const
{
	return new GTreeObjectsInformer(*this);
}

bool GTreeObjectsInformer::addInformer(GTreeInformer* informer)
{
	if(!informer)
		return false;
	informers.setOwnership(CmContainer::kOwned);
	return informers.addLast(informer);
}

// The question may store its result in a captured variable, as getName and getIcon do. It returns
// true to stop the walk, and with an empty list the answer is false.
template <class Question>
bool GTreeObjectsInformer::anyAnswers(Question question) const
{
	CmLinkedListIterator walk(informers);
	// The cast holds because addInformer and the copy constructor put nothing but informers in the
	// list.
	while(CmObject* informer = walk.next())
		if(question(static_cast<GTreeInformer*>(informer)))
			return true;
	return false;
}

const char16* GTreeObjectsInformer::getName(CmObject* object)
{
	const char16* found = nullptr;
	// The assignment inside the question keeps the name that ended the walk; if all return null,
	// found is null too.
	if(object)
		anyAnswers([&](GTreeInformer* informer) { return (found = informer->getName(object)) != nullptr; });
	return found;
}

bool GTreeObjectsInformer::renameObject(GTreeEntry* entry, const char16* text)
{
	return entry && anyAnswers([&](GTreeInformer* informer) { return informer->renameObject(entry, text); });
}

bool GTreeObjectsInformer::drawCell(GTreeEntry* entry, GTK::IDevice& port, const Rect& cell, int32 column, int32 row)
{
	return entry &&
	       anyAnswers([&](GTreeInformer* informer) { return informer->drawCell(entry, port, cell, column, row); });
}

bool GTreeObjectsInformer::setupColumns(CmObject* object, UColumnList* columns, int32 flag)
{
	return object && anyAnswers([&](GTreeInformer* informer) { return informer->setupColumns(object, columns, flag); });
}

bool GTreeObjectsInformer::activate(GTreeEntry* entry, const Rect& cell, int32 column, CmObject* viewer, int32 kind)
{
	return entry && viewer &&
	       anyAnswers([&](GTreeInformer* informer) { return informer->activate(entry, cell, column, viewer, kind); });
}

bool GTreeObjectsInformer::setCellValue(GTreeEntry* entry, int32 column, CmObject* value, void* viewerData)
{
	return entry &&
	       anyAnswers([&](GTreeInformer* informer) { return informer->setCellValue(entry, column, value, viewerData); });
}

bool GTreeObjectsInformer::hasSubObjects(CmObject* object, GTreeEntry* parent)
{
	return object && anyAnswers([&](GTreeInformer* informer) { return informer->hasSubObjects(object, parent); });
}

bool GTreeObjectsInformer::getEntryIcon(GTreeEntry* entry, bool open, IPtr<UBitmap>& icon)
{
	if(entry && anyAnswers([&](GTreeInformer* informer) { return informer->getEntryIcon(entry, open, icon); }))
		return true;
	// A sub-informer that declined may still have written to icon, so it is cleared before
	// reporting failure.
	icon = nullptr;
	return false;
}

int32 GTreeObjectsInformer::getIcon(CmObject* object, bool open, IPtr<UBitmap>& icon)
{
	int32 answer = 0;
	if(object)
		anyAnswers([&](GTreeInformer* informer) { return (answer = informer->getIcon(object, open, icon)) > 0; });
	// The last informer asked may have left zero or a negative answer; both are reported as 0.
	return answer > 0 ? answer : 0;
}

bool GTreeObjectsInformer::getSubObjects(CmObject* object, CmLinkedList& list, int32& outFlags)
{
	if(!object)
		return false;
	bool any = false;
	CmLinkedListIterator walk(informers);
	// The call stands left of the || so that it runs even when any is already true; swapped, the
	// walk would skip later informers after the first success. All of them fill the same list and
	// receive the same outFlags.
	while(CmObject* informer = walk.next())
		any = static_cast<GTreeInformer*>(informer)->getSubObjects(object, list, outFlags) || any;
	return any;
}

// Tells only whether there are sub-objects, not how many: sub-informers answering 0, 3 and 5 give
// 1. The base default of -1 counts as none.
int32 GTreeObjectsInformer::countSubObjects(CmObject* object, bool foldersOnly)
{
	return object &&
	               anyAnswers([&](GTreeInformer* informer) { return informer->countSubObjects(object, foldersOnly) > 0; })
	           ? 1
	           : 0;
}

bool GTreeObjectsInformer::canRenameObject(CmObject* object, void* editData)
{
	return object && anyAnswers([&](GTreeInformer* informer) { return informer->canRenameObject(object, editData); });
}

bool GTreeObjectsInformer::isVisible(GTreeEntry* entry)
{
	if(!entry || informers.isEmpty())
		return true;
	// One informer that leaves isVisible at its default of true is enough to show all entries, so
	// a filter works only if the others refuse as well.
	return anyAnswers([&](GTreeInformer* informer) { return informer->isVisible(entry); });
}

} // namespace Quillmark
