#pragma once
// Showing a tab by its focus id in whatever tab zone below a view offers it: the searches over
// the view tree, the stored form of a shown tab, the stepping of a window's active zone, and
// the process-wide requestor that parks a request until a tab zone of its window that offers
// the tab is attached.

#include "base/FUnknown.h"
#include "core/IReference.h"
#include "gui/window/ICloseWindowNotification.h"

#include <string>
#include <vector>

namespace Quillmark {

class FAttributes;
class UView;
class UWindow;

namespace ZoneViews {

class TabZoneView;
class ZoneViewBase;

class TabRequestor : public ICloseWindowNotification
{
public:
	class RequestRecord : public Core::ReferenceImpl<Core::IReference>
	{
	public:
		RequestRecord(uint64 viewId, std::string focusId) : viewId(viewId), focusId(std::move(focusId)) {}

		uint64 viewId;
		std::string focusId;
	};

	static TabRequestor& instance();

	TabRequestor() = default;
	TabRequestor(const TabRequestor&) = delete;
	TabRequestor& operator=(const TabRequestor&) = delete;
	~TabRequestor();

	// Shows the tab now when a zone below the view offers it, else parks the request.
	void request(UView* view, const std::string& focusId);
	// Serves the first record of the zone's window that the zone offers.
	void tabZoneAttached(TabZoneView* zone);
	bool hasRequestFor(TabZoneView* zone) const;
	size_t countRecords() const { return records.size(); }

	// A closing window takes its records along: a later window at its address or with its
	// identifier is never served them.
	void windowClosed(FUnknown* window) override;

private:
	std::vector<Core::ReferencePtr<RequestRecord>>::const_iterator findRecordFor(TabZoneView* zone) const;

	std::vector<Core::ReferencePtr<RequestRecord>> records;
	// The windows whose close we hear of, with the identifier their records carry.
	std::vector<std::pair<UWindow*, uint64>> watched;
};

using TabZoneList = std::vector<IPtr<TabZoneView>>;
using IdPath = std::vector<std::string>;

// A tab zone with a controller that has an item of the focus id.
bool zoneOffers(UView* view, const std::string& focusId);
bool zoneShows(UView* view, const std::string& focusId);
bool isActiveZone(UView* view);

// Depth-first from the root (root first); a zone found is not searched inside.
void findTabZones(UView* root, const std::string& focusId, TabZoneList& list);
TabZoneView* findTabZone(UView* root, const std::string& focusId);
bool hasTabZone(UView* root, const std::string& focusId);
bool isTabShown(UView* root, const std::string& focusId);
bool isTabShownInActiveZone(UView* root, const std::string& focusId);
bool isTabBesideShown(UView* root, const std::string& focusId);
// Selects and rebuilds at once; false when no zone offers the id.
bool showTab(UView* root, const std::string& focusId);
// Selects with a deferred rebuild.
void selectTab(UView* root, const std::string& focusId);
void showTabNow(UView* root, const std::string& focusId);
void findTabZoneShowing(UView* root, const std::string& focusId, TabZoneList& list);
void refreshTabZoneShowing(UView* root, const std::string& focusId);
void refreshAllTabZones(UView* root);
TabZoneView* findTabZoneByPath(UView* root, const IdPath& idPath);
bool getShownTab(UView* root, const IdPath& idPath, std::string& focusId);
void saveShownTab(UView* root, const std::string& key, const std::string& subKey, FAttributes& attributes,
                  const char8* name);
void storeIdPath(const IdPath& idPath, FAttributes& attributes, const char8* name);
// The last part of the stored text names the tab; shown now or parked for the view.
void restoreShownTab(UView* view, FAttributes& attributes, const char8* name);
bool isFocusIdAvailable(const std::string& idPathText, const std::string& focusId);

// The first zone below the root whose active-zone state is on.
ZoneViewBase* findActiveZone(UView* root);
void selectNextInActiveZone(UView* view);
void selectPreviousInActiveZone(UView* view);
void auxiliaryCommandInActiveZone1(UView* view);
void auxiliaryCommandInActiveZone2(UView* view);
ZoneViewBase* findEnclosingZone(UView* view);

} // namespace ZoneViews
} // namespace Quillmark
