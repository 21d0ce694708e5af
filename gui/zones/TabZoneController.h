#pragma once
// The custom-settings controller behind one tab zone: the model's templates are the tabs, its
// controls sit in the tab rows, and a selected template with children of its own opens a
// further row. The controller keeps the selection, builds one row per level of it, puts the
// selected item's view into the content area and follows the model and the zone-component
// registry.

#include "gui/controls/UValueContainer.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/customsettings/CustomSettingsItemFilter.h"
#include "gui/zones/IZoneComponentsProviderRegistry.h"

#include <map>
#include <string>
#include <vector>

namespace Quillmark {

class FTagNode;

namespace Binding {
class StringListValue;
}

namespace ZoneViews {

class TabAnchorBase;
class TabContainerView;
class TabZoneController;
class TabZoneView;

// Items that take part in a tab row: controls and templates.
class LevelRelevantItemsFilter : public CustomSettings::Filters::ItemFilter
{
public:
	bool accept(const CustomSettings::Item* item) const override
	{
		return item && (item->isControl() || item->isTemplate());
	}
};

class CustomItemSelectedFilter : public CustomSettings::Filters::ItemFilter
{
public:
	bool accept(const CustomSettings::Item* item) const override { return item && item->isSelected(); }
};

// The tab rows, row 0 first.
class TabData : public Core::ReferenceImpl<Core::IReference>
{
public:
	// Null out of range.
	CustomSettings::ItemNode* getRow(int32 index) const;
	// -1 when no row holds the item.
	int32 findRow(const CustomSettings::Item* item) const;
	int32 countRows() const { return static_cast<int32>(rows.size()); }

	std::vector<CustomSettings::ItemNodePtr> rows;
};

// One possible tab row: its container view and one value per tab, found by the item's tag.
class TabController : public CmObject
{
public:
	SW_OBJECT_CLASS(TabController, CmObject)

	explicit TabController(TabZoneController* owner);
	~TabController() override;

	TabZoneController* getOwner() const { return owner; }
	// The owner goes first: later value changes reach nobody.
	void detachOwner() { owner = nullptr; }
	TabContainerView* getRowView() const { return rowView.get(); }
	// Removes the old row view from the zone; makes and adds the new one while the row exists.
	void rebuildRow();
	// Drops the row view without a zone to take it from.
	void dropRowView();

	// The value of the item, made on demand; at its maximum while the item is selected.
	Binding::Value* getItemValue(const CustomSettings::Item* item);
	// The row child showing the selected leaf, else the one showing its template parent.
	UView* getSelectedHandle() const;
	// The item a child of the row shows, null for others.
	CustomSettings::Item* getItemOfView(const UView* view) const;
	// Remembers which item a new child of the row shows.
	void noteShownItem(UView* view, CustomSettings::Item* item);

	// A tab pressed: its value went to the maximum.
	void update(CmObject* changed, int32 message) override;

private:
	TabZoneController* owner; // not counted: the owner holds this
	IPtr<TabContainerView> rowView;
	IPtr<UValueContainer> values;
	std::vector<std::pair<UView*, CustomSettings::ItemPtr>> shown;
};

class TabZoneController : public CustomSettings::ControllerImpl, public ZoneComponents::ProviderRegistryListener
{
public:
	SW_OBJECT_CLASS(TabZoneController, ControllerImpl)

	TabZoneController(CustomSettings::ModelImpl* model, IController* owner);
	~TabZoneController() override;

	// A copy over the same model, owner, anchor and selector, without zone view, content view,
	// rows or tab controllers: those belong to the original's zone.
	CmObject* clone() const override;

	// The zone view (one reference for the caller), configured by the skin attributes.
	TabZoneView* createZoneView(const Rect& frame, const FTagNode& node);

	void setSelector(Binding::StringListValue* value);
	Binding::StringListValue* getSelector() const { return selector.get(); }
	void setAnchor(TabAnchorBase* newAnchor);
	TabAnchorBase* getAnchor() const { return anchor.get(); }
	void setZoneView(TabZoneView* view);
	TabZoneView* getZoneView() const { return zoneView; }
	UView* getContentView() const { return contentView.get(); }
	TabData& getLevels() const { return *levels; }
	const std::vector<std::string>& getSelectedPath() const { return selectedPath; }

	void deferRebuildZone();
	// A request while a rebuild runs is noted and runs once after it.
	void rebuildZone();
	void rebuildRows();
	bool isRebuilding() const { return rebuilding; }

	CustomSettings::Item* getSelectedItem();
	std::string getSelectedFocusId();
	void selectItem(CustomSettings::Item* item);
	void selectItemNow(CustomSettings::Item* item);
	bool needsSelection(CustomSettings::Item* item);
	bool isSiblingOfSelection(const std::string& focusId);
	bool selectNext();
	bool selectPrevious();
	CustomSettings::Item* getNext();
	CustomSettings::Item* getPrevious();
	// A template whose view the skin can make.
	bool hasItemTemplate(const CustomSettings::Item* item) const;

	// ---- rows ----
	int32 countTabControllers() const { return static_cast<int32>(tabControllers.size()); }
	TabController* getTabController(int32 index) const;
	int32 indexOfTabController(const TabController* tab) const;
	CustomSettings::ItemNode* getRowItems(const TabController* tab) const;
	int32 indexInRow(const TabController* tab, const CustomSettings::Item* item) const;
	CustomSettings::Item* getItemAt(const TabController* tab, int32 index) const;
	CustomSettings::Item* getItemOfView(const TabController* tab, const UView* view) const;
	TabController* findTabControllerOf(const CustomSettings::Item* item) const;
	// The owner's view lookup, when it answers a tab zone.
	TabZoneView* findOwnerZoneView(const char8* name) const;
	Binding::Value* getItemValue(TabController* tab, const CustomSettings::Item* item);
	// Distinct for every item during the controller's life.
	int32 tagOf(const CustomSettings::Item* item);
	// How many tab controllers the model can ask for.
	int32 countWantedRows();
	void ensureTabControllers();
	// The zone context of the owner controller, for the registry.
	IPtr<ZoneComponents::IZoneComponentContext> getZoneContext() const;

	// ---- custom-settings controller ----
	void updateItemViews() override { rebuildZone(); }
	void sizeWindowToFit() override {}
	bool acceptsBackgroundClicks() override { return true; }
	// Only over the first tab row.
	bool canOpenSetupDialog() override;
	void modelChanged(CustomSettings::Model* model) override { rebuildZone(); }
	void itemAdded(CustomSettings::Item* item) override { itemAltered(item); }
	void itemRemoved(CustomSettings::Item* item) override { itemAltered(item); }

	// ---- registry ----
	void widgetChanged(const ZoneComponents::IdPath& idPath, ZoneComponents::IZoneComponentContext* context) override;
	void providerRemoved(const ZoneComponents::IdPath& idPath) override;
	void providerInvalidated(const ZoneComponents::IdPath& idPath) override;

private:
	TabZoneController(const TabZoneController& other);

	void itemAltered(CustomSettings::Item* item);
	void rebuildOnce();
	void syncSelection();
	void collectRows();
	void rebuildContent();
	void placeSelectedView();
	bool wantsSelection(CustomSettings::Item* item, bool showHidden);
	void markChain(CustomSettings::Item* item);
	CustomSettings::Item* step(bool forward);
	int32 countRowsBelow(const CustomSettings::Item* item);
	void rebuildRowsSharing(const ZoneComponents::IdPath& idPath);

	Core::ReferencePtr<TabData> levels;
	TabZoneView* zoneView = nullptr; // not counted: the view holds this
	IPtr<UView> contentView;
	Core::ReferencePtr<TabAnchorBase> anchor;
	std::vector<IPtr<TabController>> tabControllers;
	std::vector<std::string> selectedPath;
	IPtr<Binding::StringListValue> selector;
	std::map<const CustomSettings::Item*, std::pair<CustomSettings::ItemPtr, int32>> tags;
	int32 nextTag = 1;
	bool rebuilding = false;
	bool rebuildRequested = false;
};

} // namespace ZoneViews
} // namespace Quillmark
