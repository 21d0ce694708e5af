#pragma once
// The controller of the setup dialog (skin template "CustomViewSetup"): it gives the template
// the item lists (the model's own and, when the owner controller provides them, one above and
// one below), the "showAll" and "resetAll" buttons, the "Preset" control, the title and the
// conditions "hasTopItems" and "hasBottomItems". The window holds the controller; when it goes,
// the controller reports the shown items to a usage recorder, if one is registered.

#include "gui/customsettings/CustomSettingsModel.h"
#include "gui/customsettings/dialog/CustomSettingsConfigurationProvider.h"
#include "gui/skin/IController.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

class UView;

namespace CustomSettings {

class ConfigurationDialogController : public FController
{
public:
	SW_OBJECT_CLASS_NAMED("CustomSettings::ConfigurationDialogController", FController)

	static constexpr const char8* kTemplateName = "CustomViewSetup";
	// The popup's window style: sizable, remembering its size, moved by dragging its client.
	static constexpr uint32 kWindowStyle = UWindow::kStyleSizable | UWindow::kStyleRememberSize | UWindow::kStyleClientMovable;
	// The matrix view style of every list; the reorder flag comes on for a reorderable provider.
	static constexpr uint64 kListStyle = 0x402010802ull;
	static constexpr int32 kCheckColumnWidth = 25;
	// What an owner announces when it lets go of its views; handled as its end (kDestroyed).
	static constexpr int32 kReleased = 3;

	explicit ConfigurationDialogController(ControllerImpl* controller);
	ConfigurationDialogController(const ConfigurationDialogController&) = delete;
	ConfigurationDialogController& operator=(const ConfigurationDialogController&) = delete;
	CmObject* clone() const override { return nullptr; }

	// Only the names below: the dialog publishes no other values or objects.
	Binding::Value* getValue(const char8* name) override;
	FUnknown* getObject(const char8* name) override;
	bool getFlag(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;
	UView* verifyView(UView* view, FViewNode* node) override;

	// An owner announcing its end from its destructor is no object any more: it is recognised
	// by its identity before the object look-up.
	void update(FUnknown* changed, int32 message) override;
	void update(CmObject* changed, int32 message) override;

	ConfigurationProvider* getProvider() const { return provider.get(); }
	IController* getOwner() const { return owner; }
	void refreshButtonStates();

protected:
	~ConfigurationDialogController() override;

private:
	// The owner's provider, counted, or null; never kept.
	IPtr<IConfigurationProvider> ownerProvider() const;
	void stopWatchingOwner();
	UView* createListView(FViewNode* node);
	void reportUsage();

	IPtr<ConfigurationProvider> provider;
	IPtr<Binding::Value> showAllValue;
	IPtr<Binding::Value> resetAllValue;
	ModelImplPtr model;
	// Not counted: forgotten when it announces its end (2) or its release (3).
	IController* owner = nullptr;
	CmObject* watchedOwner = nullptr;
};

} // namespace CustomSettings
} // namespace Quillmark
