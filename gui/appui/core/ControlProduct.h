#pragma once
// The product of a unified control: the common product with the control's behaviour, which
// keeps the command texts and custom-draw parameters, and the toast placement.

#include "gui/appui/core/ProductImpl.h"

namespace Quillmark::AppUI::Controls {

class ControlProduct : public ProductImpl
{
public:
	ControlProduct() = default;
	~ControlProduct() override;

	Behaviors::IBehavior* getBehavior() override { return behavior; }
	IParams* getCustomParams() override;
	int32 getBehaviorState() override;
	int32 getToastPosition() override;
	void getToastUnitSize(double& width, double& height) override;
	// Takes a reference when it differs from the current one; connects it in every case.
	void setBehavior(Behaviors::IBehavior* newBehavior) override;
	void setCommand(const char8* text) override;
	void setToastPosition(int32 position) override { toastPosition = position; }
	void setToastUnitSize(double width, double height) override;
	void setAuxCommand(const char8* text) override;
	void setCustomParams(IParams* params) override;

private:
	Behaviors::IBehavior* behavior = nullptr; // one reference
	int32 toastPosition = 0;
	double toastUnitSize[2] = {0, 0};
};

} // namespace Quillmark::AppUI::Controls
