#pragma once
// The container in which a custom-settings controller shows the views of its model's items.
// It keeps its controller alive and hands it every message; moving a child resizes the window
// to fit when the model asks for it.

#include "gui/customsettings/CustomSettingsController.h"
#include "gui/view/UView.h"

namespace Quillmark::CustomSettings {

class View : public UView
{
public:
	SW_OBJECT_CLASS(View, UView)

	View(const Rect& rect, Controller* controller);
	View(const View& other);
	~View() override;
	View& operator=(const View&) = delete;

	Controller* getSettingsController() const { return controller.get(); }

	int32 notify(FMessage* message) override;
	// A copy that shares the controller.
	CmObject* clone() const override { return new View(*this); }
	bool setChildViewRect(UView* child, const Rect& rect, bool invalidate) override;

private:
	ControllerPtr controller;
};

} // namespace Quillmark::CustomSettings
