#pragma once
// The setup options menu of a custom-settings controller, titled "Customize Toolbar": one
// checkable entry per listed item of the model, "Show All", "Reset All", the model's presets
// and "Setup...". A skin control reaches it through the value "custom-settings-popup", an AppUI
// control through the control message "CustomSettingsPopup", code through performPopupMenu.

#include "base/Rect.h"
#include "core/IReference.h"
#include "core/WeakAddressRef.h"
#include "gui/appui/core/IReceiver.h"
#include "gui/customsettings/CustomSettingsController.h"
#include "gui/skin/IController.h"

namespace Quillmark {

class UMenu;
class UMenuValue;

namespace CustomSettings {

class SetupOptionsHandler : public Core::IReference
{
public:
	// The handler's controller face (borrowed).
	virtual IController* getController() = 0;
	// A new menu, one reference for the caller.
	virtual UMenu* createPopupMenu() = 0;
	virtual bool performPopupMenu(const Point& where) = 0;
};

class SetupOptionsHandlerImpl : public ControllerDetail::CountedFace<SetupOptionsHandler>,
                                public FController,
                                public ControllerDetail::UnknownFace<AppUI::Controls::Receiver>,
                                public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(SetupOptionsHandlerImpl, FController)

	// The name of the popup value.
	static constexpr const char8* kPopupValueName = "custom-settings-popup";
	// The id of the control message that shows the menu.
	static constexpr const char8* kPopupMessageId = "CustomSettingsPopup";

	enum Tags : int32
	{
		kFirstItemTag = 1,
		kLastItemTag = 1000,
		kShowAllTag = 1001,
		kResetAllTag = 1002,
		kFirstPresetTag = 1003,
		kEndPresetTag = 1023,
		kSetupTag = 1024
	};

	// The controller lives exactly as long as its handler.
	explicit SetupOptionsHandlerImpl(ControllerImpl* controller);
	SetupOptionsHandlerImpl(const SetupOptionsHandlerImpl&) = delete;
	SetupOptionsHandlerImpl& operator=(const SetupOptionsHandlerImpl&) = delete;

	CmObject* clone() const override { return nullptr; }
	using FController::addRef;
	using FController::release;

	IController* getController() override { return this; }
	UMenu* createPopupMenu() override;
	bool performPopupMenu(const Point& where) override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	Binding::Value* getValue(const char8* name) override;
	int32 controlPressed(const AppUI::Controls::IMessage& message) override;
	int32 notify(FMessage* message) override;
	void update(CmObject* changed, int32 message) override;

	// False without a model.
	bool runMenuEntry(int32 tag);
	UMenuValue* getPopupValue() const { return popupValue; }
	// The controller's destructor: a handler someone still holds does nothing from then on.
	void detachController() { controller = nullptr; }

protected:
	~SetupOptionsHandlerImpl() override;

	int32 retainCounted() override;
	int32 releaseCounted() override;
	uint32 addRefUnknown() override { return FController::addRef(); }
	uint32 releaseUnknown() override { return FController::release(); }

private:
	void runPopup(UMenu* menu, const Point& where);
	void popupClosed();

	ControllerImpl* controller;
	UMenuValue* popupValue = nullptr; // counted
};

} // namespace CustomSettings
} // namespace Quillmark
