#include "gui/lists/UColumnView.h"

#include "base/Saturate.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/lists/UColumnList.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

void UColumnHeaderPainter::drawFiller(UView& view, const Rect& rect) const
{
	UScheme* scheme = view.getScheme();
	if(!scheme)
		return;
	GTK::PortDevice port(&view);
	scheme->drawColumnHeader(port, rect, false, false);
}

UColumnView::UColumnView(const Rect& rect, UColumnList* list, UView* owner)
: UView(rect, nullptr), owner(owner), painter(owned(new UColumnHeaderPainter))
{
	setColumnList(list);
}

UColumnView::~UColumnView()
{
	setColumnList(nullptr);
}

void UColumnView::setColumnList(UColumnList* list)
{
	if(list == columnList)
		return;
	if(list)
	{
		list->addRef();
		list->addDependent(this);
	}
	if(columnList)
	{
		columnList->removeDependent(this);
		columnList->release();
	}
	columnList = list;
	invalid();
}

void UColumnView::update(CmObject* changed, int32 message)
{
	if(changed && changed == columnList)
		invalid();
	else
		UView::update(changed, message);
}

int32 UColumnView::draw(const Rect& updateRect)
{
	UScheme* scheme = getScheme();
	if(scheme && columnList)
	{
		GTK::PortDevice port(this);
		const Rect bounds = getClientBounds();
		int64 x = owner ? owner->getFrameRect().left : 0;
		const UColumn* last = columnList->getLastColumn();
		for(const auto& column : *columnList)
		{
			if(!column->isVisible())
				continue;
			int64 right = x + column->getWidth();
			if(column.get() == last && right < bounds.right)
				right = bounds.right;
			const Rect cell(saturateInt32(x), bounds.top, saturateInt32(right), bounds.bottom);
			if(cell.right > updateRect.left && cell.left < updateRect.right)
			{
				scheme->drawColumnHeader(port, cell, false, false);
				String title(column->getTitle());
				scheme->drawColumnTitle(port, cell, title.text16());
			}
			x = right;
			if(x >= bounds.right)
				break;
		}
		if(x < bounds.right)
			scheme->drawColumnHeader(port, Rect(saturateInt32(x), bounds.top, bounds.right, bounds.bottom), false, false);
	}
	return UView::draw(updateRect);
}

} // namespace Quillmark
