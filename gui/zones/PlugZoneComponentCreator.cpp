/*
 * Asks a provider for components, turns each into a view and keeps one record per view until that
 * view is destroyed or the creator goes. createView() adds the record and starts listening;
 * viewDestroyed() and the destructor take records out and have the provider release the
 * components. The two adapter views make their inner view on attach and drop it on removal.
 * References are passed on by hand in several places, so the order of query, release and wrap
 * matters.
 */
#include "gui/zones/PlugZoneComponentCreator.h"

#include "base/ClassFactory.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"
#include "gui/plugview/UPlugView.h"
#include "ui/context/View.h"
#include "ui/platform/IPlugView.h"
#include "ui/plugin/IHostView.h"

#include <algorithm>

namespace Quillmark::ZoneComponents {

namespace {

template <class Interface>
IPtr<Interface> queryFace(FUnknown* object)
{
	void* face = nullptr;
	if(!object || object->queryInterface(Interface::iid, &face) != ResultOk || !face)
		return {};
	// The reference added by the query passes to the returned pointer, so callers release nothing
	// themselves.
	return owned(static_cast<Interface*>(face));
}

uint64 uiIdOf(const UView* view)
{
	UI::View* core = view ? view->getUIView() : nullptr;
	return core ? core->id : 0;
}

// Gives the adapter's child the adapter's whole area, following it on every side.
void placeChild(UView& adapter, const IPtr<UView>& child)
{
	child->setAttachFlags(UView::kAttachMask);
	adapter.addView(child);
	child->setFrameRect(adapter.getFrameBounds());
}

// Takes the child out and drops both the parent's reference and the adapter's.
void dropChild(UView& adapter, IPtr<UView>& child)
{
	if(!child)
		return;
	// Moving the pointer out first empties the adapter's member before removeView() runs, so a
	// nested call finds nothing to drop.
	IPtr<UView> old = std::move(child);
	// On success the parent's reference is ours to release; the adapter's own goes when old leaves
	// scope.
	if(adapter.removeView(old))
		old->release();
}

} // namespace

// ---- PlugZoneComponentCreator ----

PlugZoneComponentCreator::~PlugZoneComponentCreator()
{
	// The member list is emptied first, so a viewDestroyed() set off by a release below finds no
	// record and cannot release the same component again.
	std::vector<IPtr<PlugZoneObserverInfo>> still = std::move(observers);
	for(const IPtr<PlugZoneObserverInfo>& observer : still)
	{
		if(observer->view)
			observer->view->removeViewListener(this);
		if(provider)
			provider->releaseComponent(observer->pathText.c_str(), observer->context, observer->component);
	}
}

UView* PlugZoneComponentCreator::createView(const IdPath& idPath, IZoneComponentContext* context)
{
	if(!provider)
		return nullptr;
	std::string pathText;
	CustomSettings::joinIdPath(idPath, pathText);
	FUnknown* component = nullptr;
	if(provider->createComponent(pathText.c_str(), context, &component) != ResultOk || !component)
		return nullptr;

	UView* view = nullptr;
	void* self = nullptr;
	// This query adds a reference, which object->release() below gives back whether or not the
	// object is a UView.
	if(component->queryInterface(FObject::getFUnknownID(), &self) == ResultOk && self)
	{
		// The void pointer is read as the IDependent it was stored as before the step down to
		// FObject, since the two can have different addresses.
		FObject* object = static_cast<FObject*>(static_cast<IDependent*>(self));
		if(object->isTypeOf("UView"))
			view = static_cast<UView*>(object); // the component's own reference is the caller's
		object->release();
	}
	if(!view)
	{
		// A component that offers both interfaces gets the host-view adapter. In either branch the
		// queried pointer holds its own reference, so the component's first one can be released
		// before the adapter takes another.
		if(IPtr<IHostViewClient> client = queryFace<IHostViewClient>(component))
		{
			component->release();
			view = new PlugZoneComponentIHostView(client);
		}
		else if(IPtr<IPlugView> plug = queryFace<IPlugView>(component))
		{
			component->release();
			view = new PlugZoneComponentIPlugView(plug);
		}
		else
		{
			// Nothing to show: the reference goes back, the provider is not told.
			component->release();
			return nullptr;
		}
	}

	auto observer = owned(new PlugZoneObserverInfo);
	observer->pathText = pathText;
	observer->view = view;
	observer->component = component;
	observer->context = context;
	// viewDestroyed() finds the record again by this id.
	observer->viewId = uiIdOf(view);
	observers.push_back(observer);
	view->addViewListener(this);
	return view;
}

void PlugZoneComponentCreator::viewDestroyed(const UI::ViewEvent& event)
{
	auto found = std::find_if(observers.begin(), observers.end(),
	                          [&](const IPtr<PlugZoneObserverInfo>& observer) { return observer->viewId == event.viewId; });
	if(found == observers.end())
		return;
	// This copy keeps the record alive past erase(). Erasing before the provider is called means
	// that a nested notice for the same view finds nothing.
	IPtr<PlugZoneObserverInfo> observer = *found;
	observers.erase(found);
	if(provider)
		provider->releaseComponent(observer->pathText.c_str(), observer->context, observer->component);
	observer->view->removeViewListener(this);
}

// ---- PlugZoneComponentIHostView ----

PlugZoneComponentIHostView::PlugZoneComponentIHostView(IHostViewClient* client)
    : UView(Rect(), u"PlugZoneComponentIHostView"), client(client)
{
	setAttachFlags(kAttachMask);
}

PlugZoneComponentIHostView::~PlugZoneComponentIHostView() = default;

bool PlugZoneComponentIHostView::attached(UView* parent)
{
	if(!UView::attached(parent) || !client)
		return false;
	// The host view lives in the plug-in layer above: it is made by its class id.
	auto made = owned(ClassFactory::instance() ? ClassFactory::instance()->createByCID(IHostView::iid) : nullptr);
	IPtr<IHostView> face = queryFace<IHostView>(made);
	UView* view = made ? objectCast<UView>(made) : nullptr;
	if(!face || !view)
		return false;
	face->setClient(client);
	// A child left from an earlier attach is taken out before the new one replaces it.
	dropChild(*this, hostView);
	// The pointer made gives up its reference when the method ends, so hostView takes one of its
	// own.
	hostView = IPtr<UView>(view);
	placeChild(*this, hostView);
	return true;
}

bool PlugZoneComponentIHostView::removed(UView* parent)
{
	dropChild(*this, hostView);
	return UView::removed(parent);
}

// ---- PlugZoneComponentIPlugView ----

PlugZoneComponentIPlugView::PlugZoneComponentIPlugView(IPlugView* plugView)
    : UView(Rect(), u"PlugZoneComponentIPlugView"), plugView(plugView)
{
	setAttachFlags(kAttachMask);
}

PlugZoneComponentIPlugView::~PlugZoneComponentIPlugView() = default;

bool PlugZoneComponentIPlugView::attached(UView* parent)
{
	if(!UView::attached(parent) || !plugView)
		return false;
	UView* made = UPlugView::createForPlatformView(plugView, 1.0);
	if(!made)
		return false;
	dropChild(*this, child);
	// Here the reference of the new view is taken over as it is, not added to.
	child = owned(made);
	if(child->isTypeOf("UPlugView"))
		static_cast<UPlugView*>(child.get())
		    ->setBackgroundColor(GTK::Color(AppUI::Colors::getViewColor(child, kBackgroundColorId)));
	placeChild(*this, child);
	return true;
}

bool PlugZoneComponentIPlugView::removed(UView* parent)
{
	// The child goes first, while the adapter has not yet been through the base class's removal.
	dropChild(*this, child);
	return UView::removed(parent);
}

} // namespace Quillmark::ZoneComponents
