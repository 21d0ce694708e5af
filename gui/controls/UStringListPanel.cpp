/*
 * Registers a panel class under the interface's id and builds its window and list when open() is
 * called. That call has to come first: before it, the list and window methods answer kNotOpen and
 * getCount() gives 0. The panel holds both objects by counted pointers and passes row calls
 * straight to the list.
 */
#include "gui/controls/UStringListPanel.h"

#include "gui/view/UScheme.h"

namespace Quillmark {

namespace UStringListPanelDetail {

constexpr int32 kMarginMetric = 0;
constexpr uint64 kListViewStyle = 0x13 | UMatrixView::kSelectable | UMatrixView::kSingleSelection;
constexpr int32 kAttachAll = 0xF00;

FUnknown* makePanel()
{
	return static_cast<IStringListPanel*>(new UStringListPanel);
}

const FUID kPanelClassId = IStringListPanel::iid;
MetaClass gStringListPanelClass(nullptr, makePanel, &kPanelClassId);

} // namespace UStringListPanelDetail

UStringListPanel::~UStringListPanel()
{
	// The list goes first, while its window still exists. An open window is not closed here; the
	// panel just drops its reference.
	list.reset();
	if(window && !window->isOpen())
		window->closeAndRelease();
	window.reset();
}

tresult UStringListPanel::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IStringListPanel)
	return CmObject::queryInterface(iid, obj);
}

tresult UStringListPanel::open(const char16* title)
{
	using namespace UStringListPanelDetail;
	if(window)
		return kNotDone;
	window = owned<UWindow>(new UDocWindow(Rect(0, 0, kWindowSize, kWindowSize), kWindowStyle, title));
	UScheme* scheme = window->getScheme();
	const int32 margin = scheme ? scheme->getMetric(kMarginMetric) : 0;
	Rect area = window->getClientBounds();
	area.inset(margin);
	// The list can end up lower than this area, because its constructor cuts the height to whole
	// rows.
	list = owned(new UStringList(area, kListViewStyle, 0, nullptr));
	list->setAttachFlags(kAttachAll);
	// This pointer takes a further reference for the window, apart from the one in the list
	// member.
	window->addView(IPtr<UView>(list.get()));
	window->center();
	return kDone;
}

tresult UStringListPanel::setVisible(bool visible)
{
	if(!window)
		return kNotOpen;
	window->show(visible);
	return kDone;
}

tresult UStringListPanel::addString(const char16* text)
{
	if(!list)
		return kNotOpen;
	list->addString(text);
	return kDone;
}

tresult UStringListPanel::removeAll()
{
	if(!list)
		return kNotOpen;
	list->removeAll();
	return kDone;
}

int32 UStringListPanel::getCount()
{
	return list ? list->getCount() : 0;
}

} // namespace Quillmark
