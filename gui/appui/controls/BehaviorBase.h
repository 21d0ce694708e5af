#pragma once
// The counted base of every behaviour: the reference count, the product it is connected to
// (not held: the product holds the behaviour) and the two listener faces through which the
// control's view context drives it.

#include "gui/appui/controls/IBehavior.h"
#include "ui/context/ViewListeners.h"

#include <atomic>

namespace Quillmark::AppUI::Controls::Behaviors {

class BehaviorBase : public Core::ReferenceImpl<IBehavior, std::atomic<int>>,
                     public UI::IMouseListener,
                     public UI::IMouseMotionListener
{
public:
	void connect(IProduct* product) override { product_ = product; }
	IProduct* getConnect() override { return product_; }

protected:
	IProduct* product_ = nullptr;
};

} // namespace Quillmark::AppUI::Controls::Behaviors
