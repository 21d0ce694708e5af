#pragma once
// The controller of a colour picker popup: it owns the picker's model, serves the skin template
// (the model's component values, the "action" and "cancel" values, the component conditions
// and the hue and saturation/value controls), answers the popup's context menu, brackets the
// source's edits around the component controls' gestures and offers the components to the
// component widgets. The window it opened holds it; it only refers to the window.

#include "gui/appui/colors/ColorComponentControlAdaptor.h"
#include "gui/skin/IController.h"
#include "gui/window/GuardedPtr.h"

namespace Quillmark::AppUI::Colors::Pickers {

class IModel;
class PopupWindow;

class ViewController : public FController, public IColorComponentProvider
{
public:
	SW_OBJECT_CLASS_NAMED("AppUI::Colors::Pickers::ViewController", FController)

	// Makes the model's values with this controller as their owner and reads the source.
	explicit ViewController(IPtr<IModel> model);

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }

	void update(CmObject* sender, int32 message) override;
	int32 notify(FMessage* message) override;
	Binding::Value* getValue(const char8* name) override;
	bool getFlag(const char8* name) override;
	// The hue strip and the saturation/value field for the nodes "color-hue" and
	// "color-sat-val" while the popup shows their components; null for the wizard's own views.
	UView* createView(FViewNode* node, UIDescription* description) override;

	// The window of the template, or null when the template cannot be built.
	PopupWindow* openPopupWindow();
	// Apply or revert the model, then ask the window to close; the window gone, only the model
	// and the flag change.
	void accept();
	void cancel();
	bool isAccepted() const { return accepted; }
	PopupWindow* getWindow() const { return window.get(); }
	IModel* getModel() const { return model.get(); }

	// ---- IColorComponentProvider ----
	uint8 getPopupStyle() override;
	IPtr<UColorValue> getSourceColorValue() override;
	GTK::Color getCurrentColor() override;
	Binding::Value* findComponentValue(const char8* name) override;
	Binding::Value* getHueValue() override;
	Binding::Value* getSatValue() override;
	Binding::Value* getValValue() override;
	Core::ReferencePtr<ColorComponentControlAdaptor> createComponentAdaptor(const char8* name) override;
	IPtr<UBitmap> makeHueStrip(const Point& size) override;
	IPtr<UBitmap> makeSatStrip(const Point& size) override;
	IPtr<UBitmap> makeValStrip(const Point& size) override;
	uint32 getHueColor() override;
	uint32 getSatColor() override;
	uint32 getValColor() override;

protected:
	~ViewController() override;

private:
	// Made on first request, with this controller as listener.
	Binding::Value* commandValue(IPtr<Binding::Value>& slot);
	void positionWindow(PopupWindow& popup);

	IPtr<IModel> model;
	bool accepted = false;
	// The window holds this controller; this controller never holds its window.
	GuardedPtr<PopupWindow> window;
	IPtr<Binding::Value> actionValue;
	IPtr<Binding::Value> cancelValue;
};

} // namespace Quillmark::AppUI::Colors::Pickers
