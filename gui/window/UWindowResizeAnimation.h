#pragma once
// A window moving its frame from one rectangle to another over a sigmoid value animation. The
// animator holds the only owning reference once it runs; the window keeps a plain pointer to
// find and stop it. An animation that ends without being stopped leaves the window exactly at
// its target, also when the window closes midway.

#include "gui/IValueAnimationTarget.h"
#include "gui/window/ICloseWindowNotification.h"
#include "gui/window/UWindow.h"

namespace Quillmark {

class UWindowResizeAnimation : public FObject, public IValueAnimationTarget, public ICloseWindowNotification
{
public:
	UWindowResizeAnimation(UWindow* window, const Rect& from, const Rect& to);
	~UWindowResizeAnimation() override;

	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return FObject::addRef(); }
	uint32 release() override { return FObject::release(); }

	// The index is ignored; x runs from 0 to 1.
	void setAnimatedValue(int32 index, double x) override;
	void windowClosed(FUnknown* window) override;

	// Leaves the window where it stands and lets it go.
	void stop();

	UWindow* getWindow() const { return window; }
	const Rect& getFrom() const { return from; }
	const Rect& getTo() const { return to; }

private:
	IPtr<UWindow> window;
	Rect from;
	Rect to;
};

} // namespace Quillmark
