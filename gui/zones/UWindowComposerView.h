#pragma once
// The view a "windowcomposerview" element places: when attached it builds the composed content,
// the central part innermost and every side part wrapped around it in an item view whose
// extension its show value shows and hides. It stores which parts are shown and the sizes of
// its sub-views with the window's view attributes; stored sizes that no longer fit the parts
// drop the stored defaults of the whole window type.

#include "archive/FAttributes.h"
#include "gui/views/UExtensibleView.h"
#include "gui/zones/UWindowComposer.h"

namespace Quillmark {

class FViewNode;

class UWindowComposerItemView : public UExtensibleView
{
public:
	SW_OBJECT_CLASS(UWindowComposerItemView, UExtensibleView)

	static constexpr const char8* kCorruptedKey = "ViewSizeContrainsCorrupted";

	explicit UWindowComposerItemView(const Description& description);
	UWindowComposerItemView(const UWindowComposerItemView& other) = default;

	CmObject* clone() const override { return new UWindowComposerItemView(*this); }
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	bool storesOwnSubViewState() const override { return true; }
	// What both parts accept, the change from the present frame taken out of them.
	bool constrainRect(Rect& rect) override;
	// Lays the parts out for the new size; marks itself when they cannot take it.
	bool onSizedHook(const Rect& oldClient) override;
	bool isMarkedCorrupted() const;
};

class UWindowComposerView : public UView
{
public:
	SW_OBJECT_CLASS(UWindowComposerView, UView)

	UWindowComposerView(const Rect& rect, UWindowComposerController* controller);
	UWindowComposerView(const UWindowComposerView& other);

	CmObject* clone() const override { return new UWindowComposerView(*this); }
	bool writeAttributes(FAttributes& attributes) override;
	bool readAttributes(FAttributes& attributes) override;
	bool storesOwnSubViewState() const override { return true; }
	bool attached(UView* parent) override;

	// The composed content (one reference for the caller), or null.
	static UView* composeView(UWindowComposerController* controller, const Rect& rect);
	static void composeInto(UWindowComposerController* controller, UView* view);
	// True when a part carries the corruption mark; the window type's defaults then go by a
	// posted job.
	bool checkSubViewSizeCorruption();

	// Not the views' getController: the parts and their views were made for the surrounding
	// controller and go on finding it through their parents.
	UWindowComposerController* getComposerController() const { return controller.get(); }
	bool isComposed() const { return composed; }

	// The skin element: null when no "windowcomposer" resource has the element's name.
	static UView* createFromNode(FViewNode* node, IController* outer, const Rect& rect);

private:
	IPtr<UWindowComposerController> controller;
	IPtr<FAttributes> pendingAttributes;
	bool composed = false;
	Rect savedFrame;

	void switchOffFailedConditions();
	void applyShowStates(FAttributes& attributes);
};

} // namespace Quillmark
