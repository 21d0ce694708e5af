#include "gui/lists/USelectAllNoneView.h"

#include "base/BitSet.h"
#include "base/CmPoint.h"
#include "base/FMessage.h"
#include "components/TranslatedString.h"
#include "gui/lists/UMatrixView.h"
#include "gui/menus/UMenu.h"
#include "gui/menus/UMenuItem.h"

namespace Quillmark {

USelectAllNoneView::USelectAllNoneView(UMatrixView* listView, BitSet* bitSet)
: UView(listView ? listView->getFrameBounds() : Rect(), nullptr), list(listView), bits(bitSet)
{
	setAttachFlags(kAttachMask);
}

USelectAllNoneView::USelectAllNoneView(const USelectAllNoneView& other) : UView(other), list(other.list.get()), bits(other.bits) {}

int32 USelectAllNoneView::notify(FMessage* message)
{
	if(!message)
		return 0;
	UMatrixView* view = list.get();
	if(message->nameEquals("ContextMenu"))
	{
		auto* menu = castTo<UMenu>(message->getObject("Menu"));
		if(!menu || !getCmPointAttribute(message, "Where") || !view)
			return -1;
		const BitSet& selection = bits ? *bits : view->getSelection();
		const int32 selected = selection.countSetBits();
		const int32 size = int32(selection.getSize());
		if(menu->countItems() > 0)
			menu->addSeparator();
		static const TranslatedString selectAll(u"Select All", "Lists");
		static const TranslatedString selectNone(u"Select None", "Lists");
		if(UCommandMenuItem* item = menu->addCommandItem(selectAll.text(), kSelectAllTag, this))
			item->setEnabled(selected != size);
		if(UCommandMenuItem* item = menu->addCommandItem(selectNone.text(), kSelectNoneTag, this))
			item->setEnabled(selected != 0);
		return 2;
	}
	if(message->nameEquals("MenuSelect"))
	{
		// A gone list has nothing left to select.
		if(!view)
			return 1;
		const int64 tag = message->getInt("Tag");
		if(tag == kSelectNoneTag)
			bits ? bits->clearAll() : view->deselectAll();
		else if(tag == kSelectAllTag)
			bits ? bits->setAll() : view->selectAll();
		else
			return 1;
		view->invalid();
		return 1;
	}
	return 0;
}

} // namespace Quillmark
