#pragma once
// The drop indicator of a setup list while one of its rows is dragged over it. The feedback
// belongs to the drag, which may outlive the list (the dialog can close in the middle of a
// drag): it reaches the list through a guarded link and does nothing once the list is gone.

#include "gui/app/UDragPack.h"
#include "gui/window/GuardedPtr.h"

namespace Quillmark {

class UMatrixView;

namespace CustomSettings {

class ConfigurationMatrixDef;

class DragFeedback : public IDragFeedback
{
public:
	// Clears an indicator an earlier drag left in the list.
	explicit DragFeedback(UMatrixView* view);

	void show(UDragPack* pack, UView* target) override;
	void hide(UDragPack* pack, UView* target) override;
	void move(UDragPack* pack, UView* target, const Point& screenPosition) override;

	UMatrixView* getMatrixView() const { return view.get(); }

private:
	ConfigurationMatrixDef* definition() const;

	GuardedPtr<UMatrixView> view;
};

} // namespace CustomSettings
} // namespace Quillmark
