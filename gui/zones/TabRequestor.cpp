#include "gui/zones/TabRequestor.h"

#include "archive/FAttributes.h"
#include "base/String.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/customsettings/ViewIdPath.h"
#include "gui/window/UWindow.h"
#include "gui/zones/TabZoneController.h"
#include "gui/zones/TabZoneView.h"
#include "ui/context/View.h"

#include <algorithm>
#include <functional>

namespace Quillmark::ZoneViews {

namespace tabrequest_detail {

uint64 requestUiIdOf(const UView* view)
{
	UI::View* core = view ? view->getUIView() : nullptr;
	return core ? core->id : 0;
}

TabZoneController* controllerOf(UView* view)
{
	auto* zone = view ? castTo<TabZoneView>(view) : nullptr;
	return zone ? zone->getTabController() : nullptr;
}

// Visits the view and then its children in order; a visit answering false does not descend.
// Each level walks a counted copy of its child list, so views added or removed by a visit
// neither break the walk nor die under it.
void walk(UView* view, const std::function<bool(UView*)>& visit)
{
	if(!view || !visit(view))
		return;
	std::vector<IPtr<UView>> children;
	children.reserve(size_t(view->getChildCount()));
	for(int32 i = 0; i < view->getChildCount(); i++)
		children.emplace_back(view->getChild(i));
	for(const IPtr<UView>& child : children)
		walk(child.get(), visit);
}

void walkBelow(UView* root, const std::function<bool(UView*)>& visit)
{
	if(!root)
		return;
	std::vector<IPtr<UView>> children;
	for(int32 i = 0; i < root->getChildCount(); i++)
		children.emplace_back(root->getChild(i));
	for(const IPtr<UView>& child : children)
		walk(child.get(), visit);
}

// The first view found by a depth-first walk; a match is not searched inside.
template <class Test>
void collectZones(UView* root, Test&& test, TabZoneList& list)
{
	walk(root, [&](UView* view) {
		if(!castTo<TabZoneView>(view) || !test(view))
			return true;
		list.emplace_back(static_cast<TabZoneView*>(view));
		return false;
	});
}

} // namespace tabrequest_detail

using namespace tabrequest_detail;

// ---- requestor ----

TabRequestor& TabRequestor::instance()
{
	static TabRequestor requestor;
	return requestor;
}

TabRequestor::~TabRequestor()
{
	for(const auto& [window, id] : watched)
		window->removeCloseNotification(this);
}

void TabRequestor::request(UView* view, const std::string& focusId)
{
	if(!view || showTab(view, focusId))
		return;
	const uint64 id = requestUiIdOf(view);
	records.push_back(Core::ReferencePtr<RequestRecord>::adopt(new RequestRecord(id, focusId)));
	// Records of a view that is no window are never served and stay; a window's go with it.
	if(UWindow* window = castTo<UWindow>(view))
		if(std::none_of(watched.begin(), watched.end(), [window](const auto& entry) { return entry.first == window; }))
		{
			window->addCloseNotification(this);
			watched.emplace_back(window, id);
		}
}

std::vector<Core::ReferencePtr<TabRequestor::RequestRecord>>::const_iterator
TabRequestor::findRecordFor(TabZoneView* zone) const
{
	TabZoneController* controller = zone ? zone->getTabController() : nullptr;
	UWindow* window = zone ? zone->getWindow() : nullptr;
	if(!controller || !window)
		return records.end();
	const uint64 windowId = requestUiIdOf(window);
	return std::find_if(records.begin(), records.end(), [&](const Core::ReferencePtr<RequestRecord>& record) {
		return record->viewId == windowId && controller->hasItemWithFocusId(record->focusId);
	});
}

void TabRequestor::tabZoneAttached(TabZoneView* zone)
{
	auto it = findRecordFor(zone);
	if(it == records.end())
		return;
	Core::ReferencePtr<RequestRecord> record = *it;
	records.erase(it);
	TabZoneController* controller = zone->getTabController();
	controller->selectItem(controller->findItemByFocusId(record->focusId));
}

bool TabRequestor::hasRequestFor(TabZoneView* zone) const
{
	return findRecordFor(zone) != records.end();
}

void TabRequestor::windowClosed(FUnknown* face)
{
	UWindow* window = face ? objectCast<UWindow>(face) : nullptr;
	auto entry = std::find_if(watched.begin(), watched.end(), [window](const auto& item) { return item.first == window; });
	if(entry == watched.end())
		return;
	const uint64 id = entry->second;
	window->removeCloseNotification(this);
	watched.erase(entry);
	std::erase_if(records, [id](const Core::ReferencePtr<RequestRecord>& record) { return record->viewId == id; });
}

// ---- zone tests ----

bool zoneOffers(UView* view, const std::string& focusId)
{
	TabZoneController* controller = controllerOf(view);
	return controller && controller->hasItemWithFocusId(focusId);
}

bool zoneShows(UView* view, const std::string& focusId)
{
	TabZoneController* controller = controllerOf(view);
	return controller && controller->getSelectedFocusId() == focusId;
}

bool isActiveZone(UView* view)
{
	return view && castTo<ZoneViewBase>(view) && view->isFocusPath();
}

// ---- searches ----

void findTabZones(UView* root, const std::string& focusId, TabZoneList& list)
{
	collectZones(root, [&](UView* view) { return zoneOffers(view, focusId); }, list);
}

TabZoneView* findTabZone(UView* root, const std::string& focusId)
{
	TabZoneList list;
	findTabZones(root, focusId, list);
	return list.empty() ? nullptr : list.front().get();
}

bool hasTabZone(UView* root, const std::string& focusId)
{
	return findTabZone(root, focusId) != nullptr;
}

bool isTabShown(UView* root, const std::string& focusId)
{
	return zoneShows(findTabZone(root, focusId), focusId);
}

bool isTabShownInActiveZone(UView* root, const std::string& focusId)
{
	TabZoneView* zone = findTabZone(root, focusId);
	return zoneShows(zone, focusId) && zone->isFocusPath();
}

bool isTabBesideShown(UView* root, const std::string& focusId)
{
	TabZoneController* controller = controllerOf(findTabZone(root, focusId));
	return controller && controller->isSiblingOfSelection(focusId);
}

bool showTab(UView* root, const std::string& focusId)
{
	IPtr<TabZoneView> zone(findTabZone(root, focusId));
	if(!zone)
		return false;
	TabZoneController* controller = zone->getTabController();
	controller->selectItemNow(controller->findItemByFocusId(focusId));
	return true;
}

void selectTab(UView* root, const std::string& focusId)
{
	if(TabZoneController* controller = controllerOf(findTabZone(root, focusId)))
		controller->selectItem(controller->findItemByFocusId(focusId));
}

void showTabNow(UView* root, const std::string& focusId)
{
	showTab(root, focusId);
}

void findTabZoneShowing(UView* root, const std::string& focusId, TabZoneList& list)
{
	collectZones(root, [&](UView* view) { return zoneShows(view, focusId); }, list);
}

void refreshTabZoneShowing(UView* root, const std::string& focusId)
{
	TabZoneList list;
	findTabZoneShowing(root, focusId, list);
	if(!list.empty())
		if(TabZoneController* controller = list.front()->getTabController())
			controller->refresh();
}

void refreshAllTabZones(UView* root)
{
	TabZoneList list;
	collectZones(root, [](UView*) { return true; }, list);
	for(const IPtr<TabZoneView>& zone : list)
		if(TabZoneController* controller = zone->getTabController())
			controller->refresh();
}

TabZoneView* findTabZoneByPath(UView* root, const IdPath& idPath)
{
	TabZoneView* found = nullptr;
	walkBelow(root, [&](UView* view) {
		if(found)
			return false;
		if(auto* zone = castTo<TabZoneView>(view))
		{
			IdPath path;
			CustomSettings::collectViewIDPath(zone, path);
			if(CustomSettings::equalIdPaths(path, idPath))
			{
				found = zone;
				return false;
			}
		}
		return true;
	});
	return found;
}

bool getShownTab(UView* root, const IdPath& idPath, std::string& focusId)
{
	TabZoneController* controller = controllerOf(findTabZoneByPath(root, idPath));
	if(!controller)
		return false;
	focusId = controller->getSelectedFocusId();
	return true;
}

void saveShownTab(UView* root, const std::string& key, const std::string& subKey, FAttributes& attributes,
                  const char8* name)
{
	IdPath path{key, subKey};
	std::string shown;
	if(getShownTab(root, path, shown))
		path.push_back(shown);
	storeIdPath(path, attributes, name);
}

void storeIdPath(const IdPath& idPath, FAttributes& attributes, const char8* name)
{
	std::string text;
	CustomSettings::joinIdPath(idPath, text);
	attributes.setStringObject16(name, convertUtf8ToUtf16(text.data(), text.size()));
}

void restoreShownTab(UView* view, FAttributes& attributes, const char8* name)
{
	std::string text;
	if(!attributes.getStdString8(name, text) || text.empty())
		return;
	// Stored texts come from files: only the last part counts, whatever comes before it.
	const size_t colon = text.rfind(':');
	const std::string focusId = colon == std::string::npos ? text : text.substr(colon + 1);
	TabRequestor::instance().request(view, focusId);
}

bool isFocusIdAvailable(const std::string& idPathText, const std::string& focusId)
{
	IdPath parts;
	CustomSettings::splitIdPath(idPathText, parts);
	std::vector<CustomSettings::ModelPtr> models;
	CustomSettings::ModelCache::instance().collectMatching(parts, models);
	const CustomSettings::Filters::ItemFocusIDFilter filter(focusId);
	return std::any_of(models.begin(), models.end(), [&](const CustomSettings::ModelPtr& model) {
		CustomSettings::Item* item = model->findItem(filter);
		return item && !item->isHidden();
	});
}

// ---- active zone ----

ZoneViewBase* findActiveZone(UView* root)
{
	ZoneViewBase* found = nullptr;
	walkBelow(root, [&](UView* view) {
		if(found)
			return false;
		if(isActiveZone(view))
		{
			found = static_cast<ZoneViewBase*>(view);
			return false;
		}
		return true;
	});
	return found;
}

void selectNextInActiveZone(UView* view)
{
	if(ZoneViewBase* zone = findActiveZone(view))
		zone->selectNextItem();
}

void selectPreviousInActiveZone(UView* view)
{
	if(ZoneViewBase* zone = findActiveZone(view))
		zone->selectPreviousItem();
}

void auxiliaryCommandInActiveZone1(UView* view)
{
	if(auto* zone = castTo<TabZoneView>(findActiveZone(view)))
		zone->auxiliaryCommand1();
}

void auxiliaryCommandInActiveZone2(UView* view)
{
	if(auto* zone = castTo<TabZoneView>(findActiveZone(view)))
		zone->auxiliaryCommand2();
}

ZoneViewBase* findEnclosingZone(UView* view)
{
	for(UView* parent = view ? view->getParent() : nullptr; parent; parent = parent->getParent())
		if(auto* zone = castTo<ZoneViewBase>(parent))
			return zone;
	return nullptr;
}

} // namespace Quillmark::ZoneViews
