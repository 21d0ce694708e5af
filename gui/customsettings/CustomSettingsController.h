#pragma once
// The controller that ties one custom-settings model to one view on screen: it builds the
// item views through its view factory and the item view creators, wraps sizable items in size
// handles, adds the setup entry to the view's context menu, stores and restores the item
// states as its view opens and closes, and rebuilds the views whenever the model changes.
// Skin controls inside the item views talk to it as their controller; it hands their calls on
// to the owner, the skin controller that made the custom-settings view.

#include "base/CmObject.h"
#include "base/FUnknown.h"
#include "base/Rect.h"
#include "core/IReference.h"
#include "core/WeakAddressRef.h"
#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/skin/IController.h"
#include "ui/context/ViewListeners.h"

#include <functional>
#include <string>
#include <vector>

namespace Quillmark {

class FAttributes;
class UBaseView;
class UKeyCode;
class UMenu;
class UView;

namespace CustomSettings {

class ControllerImpl;
class IViewFactory;
class SetupOptionsHandlerImpl;

using TextList = std::vector<std::string>;

// Owners that want to hear of the bound view's life implement it; each call gets the view
// bound at that moment.
class IViewHook : public FUnknown
{
public:
	SW_INTERFACE_IID(0x4F4C311D, 0x94B24A55, 0xA2CD372C, 0x2C93CD62)

	virtual void viewCreated(UView* view) = 0;
	virtual void viewClosed(UView* view) = 0;
	virtual void beforeUpdate(UView* view) = 0;
	virtual void afterUpdate(UView* view) = 0;

protected:
	virtual ~IViewHook() = default;
};

// Owners that need to bracket the making of each item view implement it.
class IItemViewScope : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE3A599EF, 0xD2143340, 0x8AAA3A91, 0x0C1DBAEA)

	virtual void beginItemView() = 0;
	virtual void endItemView() = 0;

protected:
	virtual ~IItemViewScope() = default;
};

class Controller : public Core::IReference
{
public:
	virtual ControllerImpl* getImpl() = 0;
	virtual IController* getOwner() const = 0;
	virtual ModelPtr getModel() const = 0;
	virtual UView* getView() const = 0;
	virtual bool isItemVisible(const Item* item) = 0;
	// One reference for the caller, or null.
	virtual UView* createItemView(const Item* item) = 0;
};
using ControllerPtr = Core::ReferencePtr<Controller>;

// Empty notifications at stage 0, for listeners that override only some.
class ModelListener : public IModelListener
{
public:
	void modelChanged(Model*) override {}
	void itemAdded(Item*) override {}
	void itemRemoved(Item*) override {}
	void modelViewOpened(Model*) override {}
	void modelViewClosed() override {}
	int32 getNotificationStage() override { return 0; }
};

namespace ControllerDetail {

// The counted interfaces and the object faces both name an operation release, with different
// return types: each face forwards through names of its own.
template <class Interface>
class CountedFace : public Interface
{
public:
	int32 retain() final { return retainCounted(); }
	int32 release() final { return releaseCounted(); }

protected:
	virtual int32 retainCounted() = 0;
	virtual int32 releaseCounted() = 0;
};

template <class Face>
class UnknownFace : public Face
{
public:
	uint32 addRef() final { return addRefUnknown(); }
	uint32 release() final { return releaseUnknown(); }

protected:
	virtual uint32 addRefUnknown() = 0;
	virtual uint32 releaseUnknown() = 0;
};

} // namespace ControllerDetail

class ControllerImpl : public ControllerDetail::CountedFace<Controller>,
                       public CmObject,
                       public ControllerDetail::UnknownFace<UDelegatingController>,
                       public ModelListener,
                       public UI::ViewAdapter<UI::IViewListener>,
                       public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(ControllerImpl, CmObject)

	using ItemViewCreator = UView* (*)(const Item* item, const TextList& focusPath, IController* controller);
	using ItemValueFinder = CmObject* (*)(const Item* item, const TextList& idPath, IController* owner);

	// The tag of the setup entry in the view's context menu.
	static constexpr int32 kSetupTag = 100;
	// The controller path that names the setup options handler.
	static constexpr const char8* kSetupOptionsPath = "custom-settings";

	explicit ControllerImpl(ModelImpl* model);
	ControllerImpl(const ControllerImpl&) = delete;
	ControllerImpl& operator=(const ControllerImpl&) = delete;

	CmObject* clone() const override { return nullptr; }
	using CmObject::addRef;
	using CmObject::release;

	// ---- Controller ----
	ControllerImpl* getImpl() override { return this; }
	IController* getOwner() const override { return UDelegatingController::getController(); }
	ModelPtr getModel() const override { return ModelPtr(model.get()); }
	UView* getView() const override { return view; }
	bool isItemVisible(const Item* item) override;
	UView* createItemView(const Item* item) override;

	// ---- in slot order ----
	// The controller face gives the delegating controller; the rest as the object.
	tresult queryInterface(const FUID& iid, void** obj) override;
	// The context menu and the setup entry; 1 when handled.
	int32 notify(FMessage* message) override;
	void viewAttached(const UI::ViewEvent& event) override;
	void viewRemoving(const UI::ViewEvent& event) override;
	void viewDestroyed(const UI::ViewEvent& event) override;
	void viewSized(const UI::ViewEvent& event) override;
	virtual void updateItemViews();
	virtual void sizeWindowToFit();
	virtual bool acceptsBackgroundClicks() { return false; }
	virtual bool isSetupEnabled();
	virtual bool hasSetupChoices();
	virtual bool canOpenSetupDialog();
	// The key shown beside an item's entry of the setup options menu; none here.
	virtual bool getItemShortcut(const Item* item, UKeyCode& key) { return false; }
	virtual void showItem(const Item* item, bool show, bool syncFamily);
	void modelChanged(Model* model) override;

	// ---- the rest ----
	ModelImpl* getModelImpl() const { return model.get(); }
	void setOwner(IController* owner) { UDelegatingController::setController(owner); }
	void setViewFactory(IViewFactory* factory);
	Core::ReferencePtr<IViewFactory> getViewFactory() const;
	// A new custom-settings view (one reference for the caller) bound to this controller.
	UView* createView(const Rect& rect);
	using UDelegatingController::createView;
	void setView(UView* view);
	void loadModelSettings();
	void saveModelSettings();
	void refresh();
	void closeView();
	void openSetupDialog();

	bool checkItemCondition(const Item* item);
	// Borrowed; null when the item's condition fails.
	IController* resolveItemController(const Item* item);
	bool collectFocusPath(const Item* item, TextList& path) const;
	void toggleItemVisibility(const Item* item, bool& wasReset);
	void applyFamilyVisibility(const std::string& family, bool show);
	// Borrowed; null when nothing gives one.
	CmObject* findItemValue(const Item* item);

	int32 countVisibleChildren(const Item* item);
	int32 countVisibleMatching(const Item* item, const Filters::ItemFilter& filter);
	bool collectVisibleChildren(const Item* item, ItemNode& out);
	bool collectVisibleMatching(const Item* item, const Filters::ItemFilter& filter, ItemNode& out);
	int32 countVisibleGroups(const Item* item);
	bool hasItemWithFocusId(const std::string& focusID) const;
	Item* findItemByFocusId(const std::string& focusID) const;

	bool storeSettings(FAttributes* attributes);
	bool applySettings(FAttributes* attributes);
	std::string getPresetListName() const;
	SetupOptionsHandlerImpl* getSetupOptionsHandler() const { return setupOptions; }
	UBaseView* getBaseView() const;

	// Appended after the built-in creators; kept while the program runs.
	static void registerItemViewCreator(ItemViewCreator creator);
	static void registerItemValueFinder(ItemValueFinder finder);
	// Runs the work on the model event queue later, only while the guarded object lives; now
	// when no queue is registered.
	static void postWeak(const Core::WeakGuard& guard, std::function<void()> work);

	// The built-in creators, asked in this order.
	static UView* createViewFromItemName(const Item* item, const TextList& focusPath, IController* controller);
	static UView* createViewFromItemExtra(const Item* item, const TextList& focusPath, IController* controller);
	static UView* createViewByOwner(const Item* item, const TextList& focusPath, IController* controller);

protected:
	~ControllerImpl() override;

	int32 retainCounted() override;
	int32 releaseCounted() override;
	uint32 addRefUnknown() override { return CmObject::addRef(); }
	uint32 releaseUnknown() override { return CmObject::release(); }

private:
	void runRefresh();
	void fitWindow();
	int32 handleContextMenu(FMessage* message);
	// The owner's object face, counted, or null.
	IPtr<CmObject> ownerObject() const;
	bool isBoundViewEvent(const UI::ViewEvent& event) const;
	void unbindView();

	ModelImplPtr model;
	UView* view = nullptr;
	uint64 viewId = 0;
	bool fittingWindow = false;
	Core::ReferencePtr<IViewFactory> factory;
	SetupOptionsHandlerImpl* setupOptions = nullptr; // counted
};

} // namespace CustomSettings
} // namespace Quillmark
