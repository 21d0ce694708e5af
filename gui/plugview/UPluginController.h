#pragma once
// The controller that the skin builder binds to when a plug-in shows part of its interface with
// the host's skin: values come from the plug-in's parameters, sub-controllers from its provider,
// views for skin nodes from its view factories, and the views' messages go to its interpreter,
// apply handler or message receiver. A fallback controller, when one is given, is asked first
// for values and last for messages and views. "Preset" stores the plug-in's state in the
// program's preset lists.

#include "base/FMessage.h"
#include "gui/IPresetStorage.h"
#include "gui/skin/IController.h"

#include <vector>

namespace Quillmark {

class UPluginValue;

class UPluginController : public FController, public IPresetStorage
{
public:
	SW_OBJECT_CLASS(UPluginController, FController)

	// Retains the plug-in controller (may be null). The owner is not retained; it is told
	// (as a dependent, destroyed) when the controller goes.
	explicit UPluginController(FUnknown* pluginController, FUnknown* owner = nullptr);
	// Takes its own references; a preset controller is made anew on demand.
	UPluginController(const UPluginController& other);
	UPluginController& operator=(const UPluginController&) = delete;
	~UPluginController() override;

	CmObject* clone() const override { return new UPluginController(*this); }

	FUnknown* getPluginController() const { return plugin; }
	IController* getFallbackController() const { return fallback; }
	// Releases the old one, retains the new one (may be null).
	void setFallbackController(IController* controller);
	IController* asController() { return static_cast<IController*>(this); }

	// The template of a plug-in's own skin: when the controller is a plug-in controller whose
	// plug-in object is a skin wizard, that wizard builds the template (as the current wizard
	// while it does); null otherwise.
	static UView* createViewFromPluginSkin(IController* controller, const char8* templateName);

	// ---- IController ----
	int32 notify(FMessage* message) override;
	Binding::Value* getValue(const char8* name) override;
	bool getFlag(const char8* name) override;
	FUnknown* getObject(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;
	UView* verifyView(UView* view, FViewNode* node) override;

	// ---- IPresetStorage ----
	FObject* createPresetData(FUnknown* owner) override;
	bool applyPresetData(FUnknown* owner, FObject* data) override;

private:
	FUnknown* plugin = nullptr;
	FUnknown* owner = nullptr;
	std::vector<UPluginValue*> values;
	IController* fallback = nullptr;
	IController* presetController = nullptr;
	std::vector<UPluginController*> subControllers;

	IController* getPresetController();
	UView* createPluginView(FViewNode* node);
};

} // namespace Quillmark
