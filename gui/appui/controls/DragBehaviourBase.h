#pragma once
// Behaviours that drag something out of a control. The listener of the control's bound value
// gives the data (IDragSource); a control whose listener gives none has its value disabled. The
// platform drag swallows the release that would end the press, so the behaviour keeps a
// resetter registered with the drag observers that resets it when the drag ends.
//
// The drag starter is a handle whose value is at its maximum while it is pressed; the drag
// token is a token that drags from anywhere but its remove widget, which fires the value's
// first aux value, and whose text a double click on the value edits in place.

#include "base/Rect.h"
#include "gui/app/UDragPack.h"
#include "gui/appui/controls/BehaviorCommon.h"
#include "gui/appui/controls/TextCaptureParams.h"
#include "gui/appui/core/IDragSource.h"

#include <functional>

namespace Quillmark::AppUI::Controls::Behaviors {

// Runs its action once when a drag ends and leaves the observer list; the list holds the only
// other reference.
class ResetterImpl : public CmObject, public IGlobalDragObserver
{
public:
	SW_OBJECT_CLASS(ResetterImpl, CmObject)
	CmObject* clone() const override { return nullptr; }

	explicit ResetterImpl(std::function<void()> action) : action(std::move(action)) {}
	~ResetterImpl() override;

	// Adds itself to the observer list.
	void registerObserver();
	// Forgets the action and leaves the list, for an owner that no longer wants the reset.
	void drop();
	bool hasAction() const { return bool(action); }

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return CmObject::addRef(); }
	uint32 release() override { return CmObject::release(); }

	void dragStarted(UDragPack*) override {}
	void dragFinished(UDragPack* pack) override;
	void dragMoved(UDragPack*) override {}
	void dragPackChanged(UDragPack*) override {}

private:
	std::function<void()> action;
	IGlobalDragObserver* asObserver() { return static_cast<IGlobalDragObserver*>(this); }
};

class DragBehaviourBase : public BehaviorCommon
{
public:
	~DragBehaviourBase() override;

	// Disables a value whose listener offers no drag source.
	void connect(IProduct* product) override;
	bool wantsMotionListener() override { return true; }
	bool tracksHover() override { return true; }
	// The platform drag of the data the drag source gives; the event ends handled whenever the
	// listener offers a drag source.
	void startDrag(UI::MouseEvent& event) override;

	// The platform drag has ended.
	virtual void dragFinished() = 0;
	// The control's view as the drag's image.
	virtual bool wantsDragImage() = 0;

	ResetterImpl* getResetter() const { return resetter.get(); }

protected:
	void dropResetter();

private:
	IPtr<ResetterImpl> resetter;
};

// The value at its maximum while pressed, at its minimum after the release or the drag.
class DragStarter : public DragBehaviourBase
{
public:
	bool isInteractive() override { return true; }
	void initState() override;
	void resetState() override;
	void handleMousePress(UI::MouseEvent& event) override;
	void handleMouseRelease(UI::MouseEvent& event) override;
	void dragFinished() override;
	bool wantsDragImage() override { return false; }

	class NeutralState;
	class TouchedState;
};

class DragToken : public DragBehaviourBase
{
public:
	// Focus actions: fire the first aux value, edit the text.
	enum FocusAction : int32
	{
		kActivateAction = 3,
		kEditAction = 4,
	};

	bool isInteractive() override { return true; }
	void initState() override;
	void resetState() override;
	// At rest: 3 with a first aux value, 4 with a value text.
	Structures::UInt32List getFocusActions() override;
	bool hasTooltip() override { return true; }
	// "Remove" over the widget.
	bool getTooltip(String& text, const Point& where) override;
	// 6 over the widget.
	uint8 hitPart(const UI::MouseEvent& event) override;
	void dragFinished() override { dropResetter(); }
	bool wantsDragImage() override { return true; }

	// The text edit in place, in a focus state of its own.
	void startEditing();
	// Fires the first aux value of an aux-value proxy; false without one.
	bool pulseTrigger();
	bool hasTrigger();

	class NeutralState;
	class FocusState;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
