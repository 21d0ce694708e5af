#pragma once
// Invisible containers that open their content by a value: the exposure shows its content
// while the value is non-zero, the exclusive group exactly the child at the value's index.
// Nested exposures that an enclosing one hides stay closed, whatever their own values say,
// until the enclosing one exposes them again. Both size to their content when attached.

#include "gui/controls/UControl.h"

namespace Quillmark::AppUI {

class ExposureBase : public UControl
{
public:
	SW_OBJECT_CLASS(ExposureBase, UControl)

	explicit ExposureBase(Binding::Value* value);

	// Shows the content that belongs to the value.
	virtual void expose(int32 value) = 0;
	// Whether the value has content to show.
	virtual bool canExpose(int32 value) = 0;
	// The content shown now, or null.
	virtual UView* getExposedView() = 0;

	bool attached(UView* parent) override;
	void update(CmObject* changed, int32 message) override;
	using UControl::update;
	// "Wheel" never edits the value.
	int32 notify(FMessage* message) override;

	void onValueChanged(int32 value);
	// An exposure child that is hidden is suppressed until it is shown again.
	void setChildExposed(UView* child, bool exposed);
	// A suppressed exposure stays closed.
	void setSelfExposed(bool exposed);
	bool isSuppressed() const { return suppressed; }

protected:
	// Open only while the bound value is enabled; hidden while closed.
	void updateVisibility();

private:
	bool suppressed = false;
};

class Exposure final : public ExposureBase
{
public:
	SW_OBJECT_CLASS(Exposure, ExposureBase)

	explicit Exposure(Binding::Value* value) : ExposureBase(value) {}
	CmObject* clone() const override { return nullptr; }

	void expose(int32 value) override;
	bool canExpose(int32 value) override { return value != 0; }
	// The first child.
	UView* getExposedView() override { return getFirstChild(); }
};

class ExclusiveGroup final : public ExposureBase
{
public:
	SW_OBJECT_CLASS(ExclusiveGroup, ExposureBase)

	explicit ExclusiveGroup(Binding::Value* value) : ExposureBase(value) {}
	CmObject* clone() const override { return nullptr; }

	// Past the last child nothing is shown and the group closes itself.
	void expose(int32 index) override;
	bool canExpose(int32 index) override { return getChild(index) != nullptr; }
	// The first open child.
	UView* getExposedView() override;
};

} // namespace Quillmark::AppUI
