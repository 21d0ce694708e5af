#include "gui/zones/WindowZonesHandler.h"

#include "base/FMessage.h"
#include "base/OneTimeProcedure.h"
#include "gui/app/UDesktop.h"
#include "gui/commands/GCommandManager.h"
#include "gui/controls/UContainer.h"
#include "gui/undo/GAction.h"
#include "gui/view/UView.h"
#include "gui/window/UWindow.h"
#include "gui/zones/WindowAccessor.h"
#include "gui/zones/WindowZonesSerializer.h"
#include "ui/context/Composer.h"
#include "ui/context/Context.h"
#include "ui/context/View.h"
#include "ui/layout/ILayout.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <unordered_map>

namespace Quillmark::WindowZones {

namespace Entity {

IWidgetProps& WidgetStatus::link(const char8* rodaridId, const char8* areaId)
{
	std::string rodarid = rodaridId ? rodaridId : "";
	std::string area = areaId ? areaId : "";
	if(auto old = rodaridToArea.find(rodarid); old != rodaridToArea.end())
		areaToRodarid.erase(old->second);
	if(auto old = areaToRodarid.find(area); old != areaToRodarid.end())
		rodaridToArea.erase(old->second);
	rodaridToArea[rodarid] = area;
	areaToRodarid[area] = rodarid;
	return *this;
}

IWidgetProps& WidgetStatus::mapNameToRodarid(const char8* name, const char8* rodaridId)
{
	std::string key = name ? name : "";
	nameToRodarid[key] = rodaridId ? rodaridId : "";
	nameToArea.erase(key);
	return *this;
}

IWidgetProps& WidgetStatus::mapNameToArea(const char8* name, const char8* areaId)
{
	std::string key = name ? name : "";
	nameToArea[key] = areaId ? areaId : "";
	nameToRodarid.erase(key);
	return *this;
}

} // namespace Entity

namespace WindowZonesHandlerDetail {

std::atomic<Handler*> gHandler{nullptr};

std::string idOf(UView* view)
{
	const char8* name = view ? view->getUIViewName() : nullptr;
	return name ? std::string(name) : std::string();
}

void collectContainers(UView* view, std::vector<UContainer*>& out)
{
	if(!view)
		return;
	if(auto* container = objectCast<UContainer>(static_cast<CmObject*>(view)))
		out.push_back(container);
	for(int32 i = 0; i < view->getChildCount(); i++)
		collectContainers(view->getChild(i), out);
}

bool allowsUserResizing(UContainer* container)
{
	UI::View* core = container->getUIView();
	return core && core->layout && core->layout->isInnerResize();
}

// A stored size is taken per dimension where the content may be resized and the size fits.
bool applyDefaultSize(double width, double height, UView* view)
{
	if(!view)
		return false;
	UI::SizeLimits spec = view->getLayoutSpec();
	bool taken = false;
	if(width != spec.size.width && spec.maxSize.width > spec.minSize.width && width >= spec.minSize.width &&
	   width <= spec.maxSize.width)
	{
		spec.size.width = width;
		taken = true;
	}
	if(height != spec.size.height && spec.maxSize.height > spec.minSize.height && height >= spec.minSize.height &&
	   height <= spec.maxSize.height)
	{
		spec.size.height = height;
		taken = true;
	}
	if(taken)
		view->setLayoutSpec(spec);
	return taken;
}

bool isShownView(UI::View* core)
{
	return core && UI::ViewContext::isShown(*core);
}

UI::AnchorType anchorOf(UView* view)
{
	UI::View* core = view ? view->getUIView() : nullptr;
	if(!core || !core->layoutInfo.mapping)
		return UI::kAnchorUnset;
	return core->layoutInfo.mapping->anchor;
}

bool startHandler()
{
	Handler* handler = Handler::instance();
	if(handler)
		GCommandManager::instance().addCommandHandler(handler);
	return true;
}

void stopHandler()
{
	if(Handler* handler = Singleton::instance(gHandler, false))
		GCommandManager::instance().removeCommandHandler(handler);
}

OneTimeProcedure gStartHandler(&startHandler, "Handler", 50);
OneTimeProcedure gStopHandler(&stopHandler, "Handler", 50);

} // namespace WindowZonesHandlerDetail

IContext* getContext()
{
	return Handler::instance();
}

Handler* Handler::instance()
{
	return Singleton::instance(WindowZonesHandlerDetail::gHandler, true);
}

Handler::Handler()
{
	serializer = Core::RefPtr<Serializer>::adopt(new Serializer);
	accessor = Core::RefPtr<WindowAccessor>::adopt(new WindowAccessor);
}

Handler::~Handler() = default;

void Handler::reset()
{
	windows.clear();
	storageNames.clear();
	commandCategories.clear();
	suspended = false;
	serializer = Core::RefPtr<Serializer>::adopt(new Serializer);
	accessor = Core::RefPtr<WindowAccessor>::adopt(new WindowAccessor);
}

void Handler::setSerializer(Serializer* value)
{
	serializer = Core::RefPtr<Serializer>::share(value);
}

void Handler::setAccessor(WindowAccessor* value)
{
	accessor = Core::RefPtr<WindowAccessor>::share(value);
}

Entity::WidgetStatusRef Handler::findStateById(const std::string& windowId) const
{
	auto it = windows.find(windowId);
	return it == windows.end() ? Entity::WidgetStatusRef() : it->second;
}

Entity::WidgetStatusRef Handler::findState(UView* window) const
{
	if(!window)
		return {};
	return findStateById(WindowZonesHandlerDetail::idOf(window));
}

// ---- registration ----

IWidgetProps* Handler::registerWindow(const char8* windowId)
{
	return registerWindow(windowId, windowId);
}

IWidgetProps* Handler::registerWindow(const char8* windowId, const char8* storageName)
{
	std::string id = windowId ? windowId : "";
	auto state = Entity::WidgetStatusRef::adopt(new Entity::WidgetStatus(id));
	windows[id] = state;
	storageNames[id] = storageName ? storageName : id;
	return state.get();
}

void Handler::unregisterWindow(const char8* windowId)
{
	std::string id = windowId ? windowId : "";
	// The state may be in use further up the stack: it goes when that use ends.
	Entity::WidgetStatusRef keep = findStateById(id);
	windows.erase(id);
	storageNames.erase(id);
}

void Handler::addCommandCategory(const char8* category)
{
	commandCategories.emplace_back(category ? category : "");
}

void Handler::removeCommandCategory(const char8* category)
{
	String text(category ? category : "");
	auto it = std::find_if(commandCategories.begin(), commandCategories.end(),
	                       [&](const String& each) { return each.compare(text) == 0; });
	if(it != commandCategories.end())
		commandCategories.erase(it);
}

void Handler::forgetCreator(IViewCreator* creator)
{
	for(auto& [id, state] : windows)
		if(state->creator == creator)
			state->creator = nullptr;
}

void Handler::setResizingListener(UView* window, bool add)
{
	std::vector<UContainer*> containers;
	WindowZonesHandlerDetail::collectContainers(window, containers);
	for(UContainer* container : containers)
		if(WindowZonesHandlerDetail::allowsUserResizing(container))
		{
			if(add)
				container->addListener(this);
			else
				container->removeListener(this);
		}
}

void Handler::attach(IViewCreator* creator, UView* window)
{
	if(Entity::WidgetStatusRef state = findState(window))
		state->creator = creator;
	setResizingListener(window, true);
}

void Handler::detach(UView* window)
{
	if(Entity::WidgetStatusRef state = findState(window))
	{
		state->containers.clear();
		state->creator = nullptr;
	}
	setResizingListener(window, false);
}

void Handler::saveState(UView* window, FAttributes& attributes)
{
	Entity::WidgetStatusRef state = findState(window);
	Core::RefPtr<Serializer> writer = serializer;
	if(state && writer)
		writer->write(*state, attributes);
}

std::string Handler::getStorageName(UView* window)
{
	std::string id = WindowZonesHandlerDetail::idOf(window);
	auto it = storageNames.find(id);
	return it == storageNames.end() ? id : it->second;
}

// ---- look-ups ----

bool Handler::resolve(Entity::WidgetStatus& state, const std::string& name, std::string& area,
                      std::string& rodarid) const
{
	if(auto it = state.nameToRodarid.find(name); it != state.nameToRodarid.end())
	{
		rodarid = it->second;
		auto linked = state.rodaridToArea.find(rodarid);
		area = linked != state.rodaridToArea.end() ? linked->second : rodarid;
	}
	else if(auto byArea = state.nameToArea.find(name); byArea != state.nameToArea.end())
	{
		area = byArea->second;
		auto linked = state.areaToRodarid.find(area);
		rodarid = linked != state.areaToRodarid.end() ? linked->second : area;
	}
	else
		return false;
	return !area.empty() && !rodarid.empty();
}

UI::Area Handler::findTarget(UView* window, const std::string& area) const
{
	UI::IComposer* composer = UI::getComposer();
	UI::View* core = window ? window->getUIView() : nullptr;
	if(!composer || !core)
		return {};
	return composer->findArea(*core, area);
}

bool Handler::isRodaridShown(const char8* name, UView* window)
{
	Entity::WidgetStatusRef state = findState(window);
	if(!state || !name)
		return false;
	std::string key = name;
	std::string id;
	if(auto it = state->nameToRodarid.find(key); it != state->nameToRodarid.end())
		id = it->second;
	else if(auto byArea = state->nameToArea.find(key); byArea != state->nameToArea.end())
	{
		auto linked = state->areaToRodarid.find(byArea->second);
		if(linked == state->areaToRodarid.end())
			return false;
		id = linked->second;
	}
	else
		return false;
	UI::IComposer* composer = UI::getComposer();
	UI::View* core = window->getUIView();
	UI::View* found = composer && core ? composer->findView(*core, id) : nullptr;
	return found && UView::ofCore(found);
}

bool Handler::isRodaridShownInActiveWindow(const char8* name)
{
	Core::RefPtr<WindowAccessor> active = accessor;
	UView* window = active ? active->getActiveWindow() : nullptr;
	return window && isRodaridShown(name, window);
}

// ---- opening and closing ----

UView* Handler::openRodarid(const UI::Area& target, const std::string& area, const std::string& rodarid, UView* window,
                            bool skipFollowUp)
{
	using namespace WindowZonesHandlerDetail;
	if((target.view && isShownView(target.view)) || !target.container)
		return nullptr;
	Entity::WidgetStatusRef state = findState(window);
	if(!state || !state->creator)
		return nullptr;
	IPtr<UView> keepWindow(window);
	UView* container = UView::ofCore(target.container);
	std::string containerId = idOf(container);
	IPtr<UView> keepContainer(container);
	UView* view = state->creator->createView(rodarid.c_str());
	if(!view)
		return nullptr;
	UI::IComposer* composer = UI::getComposer();
	UI::View* core = view->getUIView();
	if(!composer || !core || !composer->placeView(*target.container, area, *core))
	{
		view->release();
		return nullptr;
	}
	// The container holds the view now; so does this call while the creator hears of it.
	IPtr<UView> keepView(view);
	if(!skipFollowUp && !containerId.empty())
		if(auto it = state->containers.find(containerId); it != state->containers.end())
			if(auto zone = it->second->zones.find(rodarid); zone != it->second->zones.end())
				applyDefaultSize(zone->second->defaultWidth, zone->second->defaultHeight, view);
	if(state->creator)
		state->creator->onViewInserted(rodarid.c_str(), view);
	if(!skipFollowUp)
		followUp(window, view);
	return view;
}

void Handler::followUp(UView* window, UView* fitView)
{
	fitWindow(fitView);
	if(window)
		window->requestLayout();
	rescan(window);
}

void Handler::closeRodarid(const UI::Area& target, const std::string& area, const std::string& rodarid, UView* window,
                           bool skipFollowUp)
{
	using namespace WindowZonesHandlerDetail;
	if(!target.view || !isShownView(target.view) || !target.container)
		return;
	IPtr<UView> keepWindow(window);
	Entity::WidgetStatusRef state = findState(window);
	if(state && state->creator)
		state->creator->onViewWillBeRemoved(rodarid.c_str());
	UI::IComposer* composer = UI::getComposer();
	if(composer)
		composer->clearArea(*target.container, area);
	if(skipFollowUp)
		return;
	fitWindow(window);
	if(window)
		window->requestLayout();
	rescan(window);
	if(state && state->creator)
		state->creator->onViewRemoved(rodarid.c_str());
}

void Handler::showRodarid(const char8* name, UView* window)
{
	Entity::WidgetStatusRef state = findState(window);
	std::string area, rodarid;
	if(!state || !name || !resolve(*state, name, area, rodarid))
		return;
	openRodarid(findTarget(window, area), area, rodarid, window, suspended);
}

void Handler::hideRodarid(const char8* name, UView* window)
{
	Entity::WidgetStatusRef state = findState(window);
	std::string area, rodarid;
	if(!state || !name || !resolve(*state, name, area, rodarid))
		return;
	closeRodarid(findTarget(window, area), area, rodarid, window, false);
}

void Handler::toggle(const std::string& name, UView* window)
{
	Entity::WidgetStatusRef state = findState(window);
	std::string area, rodarid;
	if(!state || !resolve(*state, name, area, rodarid))
		return;
	UI::Area target = findTarget(window, area);
	if(isRodaridShown(name.c_str(), window))
		closeRodarid(target, area, rodarid, window, false);
	else
		openRodarid(target, area, rodarid, window, suspended);
}

bool Handler::toggleRodaridIfKnown(const char8* name, UView* window, bool checkOnly)
{
	Entity::WidgetStatusRef state = findState(window);
	if(!state || !name)
		return false;
	bool known = state->knowsName(name);
	if(known && !checkOnly)
		toggle(name, window);
	return known;
}

void Handler::reopenLinkedRodarids(UView* window)
{
	Entity::WidgetStatusRef state = findState(window);
	if(!state || !state->creator)
		return;
	UI::IAreaFinder* finder = UI::getAreaFinder();
	UI::View* core = window->getUIView();
	if(!finder || !core)
		return;
	IPtr<UView> keepWindow(window);
	for(const auto& [rodarid, area] : std::map<std::string, std::string, std::less<>>(state->rodaridToArea))
	{
		UI::Area found = finder->findLayoutArea(*core, area);
		if(found.mapping && found.mapping->reopen)
			openRodarid(findTarget(window, area), area, rodarid, window, false);
	}
}

// ---- the window's size ----

bool Handler::fitWindow(UView* view)
{
	UWindow* window = view ? view->getWindow() : nullptr;
	if(!window)
		return false;
	IPtr<UWindow> keep(window);
	Point frameSize = window->getFrameSize();
	Rect clamped(0, 0, frameSize.x, frameSize.y);
	if(window->constrainSize(clamped))
		return false;
	UDesktop* desktop = UDesktop::getInstance();
	Rect bounds = desktop ? desktop->getBounds() : Rect();
	Point position = window->getPosition();
	Point old = position;
	int32 newWidth = clamped.getWidth();
	int32 newHeight = clamped.getHeight();
	switch(WindowZonesHandlerDetail::anchorOf(view))
	{
		case UI::kAnchorSouthWest:
		case UI::kAnchorWest:
			position.x = std::max(bounds.left, position.x - (newWidth - frameSize.x));
			break;
		case UI::kAnchorNorthWest:
			position.x = std::max(bounds.left, position.x - (newWidth - frameSize.x));
			position.y = std::max(bounds.top, position.y - (newHeight - frameSize.y));
			break;
		case UI::kAnchorNorth:
		case UI::kAnchorNorthEast:
			position.y = std::max(bounds.top, position.y - (newHeight - frameSize.y));
			break;
		default:
			break;
	}
	if(desktop)
	{
		if(position.x + newWidth > bounds.right)
			position.x = bounds.right - newWidth;
		if(position.y + newHeight > bounds.bottom)
			position.y = bounds.bottom - newHeight;
	}
	if(position != old)
		window->setPosition(position);
	if(newWidth != frameSize.x || newHeight != frameSize.y)
	{
		Point client = window->getSize();
		window->setSize(Point(client.x + newWidth - frameSize.x, client.y + newHeight - frameSize.y));
	}
	return true;
}

// ---- rescan ----

void Handler::rescan(UView* window)
{
	using namespace WindowZonesHandlerDetail;
	Entity::WidgetStatusRef state = findState(window);
	if(!state)
		return;
	// Where each content's zones are now, so that moving one out of the other containers does
	// not look through all of them for every child.
	// (Stored states may list a content in several containers; then every container is looked
	// through.)
	std::unordered_map<std::string, Entity::Container*> holders;
	bool heldTwice = false;
	size_t zoneCount = 0;
	for(auto& [id, container] : state->containers)
		zoneCount += container->zones.size();
	holders.reserve(zoneCount);
	for(auto& [id, container] : state->containers)
		for(auto& [zoneId, zone] : container->zones)
		{
			zone->exists = false;
			heldTwice |= !holders.emplace(zoneId, container.get()).second;
		}
	std::vector<UContainer*> containers;
	collectContainers(window, containers);
	for(UContainer* view : containers)
	{
		std::string id = idOf(view);
		if(id.empty())
			continue;
		Entity::ContainerRef& slot = state->containers[id];
		if(!slot)
			slot = Entity::ContainerRef::adopt(new Entity::Container(id));
		Entity::ContainerRef container = slot;
		for(int32 i = 0; i < view->getChildCount(); i++)
		{
			UView* child = view->getChild(i);
			const char8* name = child->getUIViewName();
			// Only linked contents have zones: others have none to move.
			if(!name || !*name || !state->isLinked(name))
				continue;
			std::string childId = name;
			// A content lives in one container only.
			if(heldTwice)
			{
				for(auto& [otherId, other] : state->containers)
					if(other.get() != container.get())
						other->zones.erase(childId);
			}
			else
			{
				Entity::Container*& holder = holders[childId];
				if(holder && holder != container.get())
					holder->zones.erase(childId);
				holder = container.get();
			}
			Entity::ZoneRef& zone = container->zones[childId];
			if(!zone)
				zone = Entity::ZoneRef::adopt(new Entity::Zone(childId));
			UI::SizeLimits spec = child->getLayoutSpec();
			zone->defaultWidth = spec.size.width;
			zone->defaultHeight = spec.size.height;
			zone->exists = true;
		}
	}
	for(auto it = state->containers.begin(); it != state->containers.end();)
		it = it->second->zones.empty() ? state->containers.erase(it) : std::next(it);
}

void Handler::userResizeEnded(UWindow*, int64)
{
	if(suspended || !accessor)
		return;
	Core::RefPtr<WindowAccessor> active = accessor;
	if(UView* window = active->getActiveWindow())
		rescan(window);
}

// ---- restore ----

bool Handler::restoreState(UView* window, FAttributes& attributes)
{
	using namespace WindowZonesHandlerDetail;
	Entity::WidgetStatusRef state = findState(window);
	if(!state)
		return false;
	IPtr<UView> keepWindow(window);
	state->containers.clear();
	Core::RefPtr<Serializer> reader = serializer;
	if(!reader || !reader->read(*state, attributes))
		return false;

	enum Outcome
	{
		kUnknown,
		kNoContainer,
		kInPlace,
		kElsewhere
	};
	struct Applied
	{
		std::string container;
		Entity::ZoneRef zone;
		Outcome outcome;
		std::string foundIn;
	};
	std::vector<Applied> outcomes;
	UI::IComposer* composer = UI::getComposer();
	UI::View* windowCore = window->getUIView();
	auto stored = state->containers;
	for(auto& [containerId, container] : stored)
		for(auto& [zoneId, zone] : std::map<std::string, Entity::ZoneRef>(container->zones))
		{
			Applied applied{containerId, zone, kUnknown, {}};
			if(!state->isLinked(zoneId) || !composer || !windowCore)
			{
				outcomes.push_back(applied);
				continue;
			}
			std::string area = state->rodaridToArea[zoneId];
			UI::View* present = composer->findView(*windowCore, zoneId);
			UView* presentView = present ? UView::ofCore(present) : nullptr;
			if(!presentView)
			{
				UI::Area target = findTarget(window, area);
				UView* targetContainer = target.container ? UView::ofCore(target.container) : nullptr;
				if(!targetContainer)
					applied.outcome = kNoContainer;
				else if(idOf(targetContainer) == containerId)
					applied.outcome = kInPlace;
				else
				{
					applied.outcome = kElsewhere;
					applied.foundIn = idOf(targetContainer);
				}
				if(zone->exists && !(target.view && isShownView(target.view)) && target.container && state->creator)
					if(UView* view = state->creator->createView(zoneId.c_str()))
					{
						UI::View* core = view->getUIView();
						if(core && composer->placeView(*target.container, area, *core))
						{
							IPtr<UView> keepView(view);
							if(state->creator)
								state->creator->onViewInserted(zoneId.c_str(), view);
							applyDefaultSize(zone->defaultWidth, zone->defaultHeight, view);
						}
						else
							view->release();
					}
			}
			else
			{
				IPtr<UView> keepView(presentView);
				UView* parent = presentView->getParent();
				if(!parent || !objectCast<UContainer>(static_cast<CmObject*>(parent)))
					applied.outcome = kNoContainer;
				else if(idOf(parent) == containerId)
					applied.outcome = kInPlace;
				else
				{
					applied.outcome = kElsewhere;
					applied.foundIn = idOf(parent);
				}
				if(!zone->exists)
				{
					UI::Area target = findTarget(window, area);
					if(target.view && isShownView(target.view) && target.container)
					{
						if(state->creator)
							state->creator->onViewWillBeRemoved(zoneId.c_str());
						composer->clearArea(*target.container, area);
					}
				}
				else
				{
					if(state->creator)
						state->creator->onViewRestored(zoneId.c_str(), presentView);
					applyDefaultSize(zone->defaultWidth, zone->defaultHeight, presentView);
				}
			}
			outcomes.push_back(applied);
		}

	for(const Applied& applied : outcomes)
		if(applied.outcome == kUnknown)
			if(auto it = state->containers.find(applied.container); it != state->containers.end())
				it->second->zones.erase(applied.zone->identifier);
	for(const Applied& applied : outcomes)
		if(applied.outcome == kElsewhere)
		{
			if(auto it = state->containers.find(applied.container); it != state->containers.end())
				it->second->zones.erase(applied.zone->identifier);
			Entity::ContainerRef& target = state->containers[applied.foundIn];
			if(!target)
				target = Entity::ContainerRef::adopt(new Entity::Container(applied.foundIn));
			target->zones[applied.zone->identifier] = applied.zone;
		}
	for(auto it = state->containers.begin(); it != state->containers.end();)
		it = it->second->zones.empty() ? state->containers.erase(it) : std::next(it);
	fitWindow(window);
	window->requestLayout();
	return true;
}

// ---- commands ----

int32 Handler::notify(FMessage* message)
{
	if(!message || (!message->nameEquals("Interpret") && !message->nameEquals("CanInterpret")))
		return 0;
	auto* action = castTo<GAction>(message->getObject(GAction::kActionAttribute));
	Core::RefPtr<WindowAccessor> active = accessor;
	if(!action || !active)
		return -1;
	UView* window = active->getActiveWindow();
	if(!window)
		return 0;
	const String& category = action->getCategory();
	if(std::none_of(commandCategories.begin(), commandCategories.end(),
	                [&](const String& each) { return each.compare(category) == 0; }))
		return 0;
	Entity::WidgetStatusRef state = findState(window);
	if(!state)
		return 0;
	std::string name = action->getName().text8() ? action->getName().text8() : "";
	bool known = state->knowsName(name);
	if(message->nameEquals("Interpret") && known)
	{
		IPtr<UView> keepWindow(window);
		toggle(name, window);
		return 1;
	}
	return known ? 1 : 0;
}

} // namespace Quillmark::WindowZones
