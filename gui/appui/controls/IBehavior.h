#pragma once
// The mouse and keyboard side of a unified control as its product and its control see it: the
// behaviour is connected to the product, keeps the command texts and the custom-draw parameters
// the product hands it, answers the renderer part under the mouse and its default toast
// position, and takes focus, tooltips and the context menu for the control.

#include "base/Point.h"
#include "base/String.h"
#include "base/Types.h"
#include "core/IReference.h"
#include "core/Structures.h"

namespace Quillmark {

class UMenu;
class UView;

namespace Graphics {
class IGraphicsPathSink;
}

namespace AppUI {

class IProduct;

namespace TextCapture {
struct Params;
}

namespace Controls {

class IParams;

namespace Behaviors {

class IBehavior : public Core::IReference
{
public:
	// The product is not held: it owns the behaviour.
	virtual void connect(IProduct* product) = 0;
	virtual IProduct* getConnect() = 0;
	virtual bool isInteractive() = 0;
	virtual bool acceptsMouse() = 0;
	virtual bool wantsValueToast() = 0;
	// 1 (auto) in the common behaviour.
	virtual int32 getDefaultToastPosition() = 0;
	// The text-edit parameters a text capture on the control uses; never null.
	virtual const TextCapture::Params* getTextOptions() = 0;
	virtual bool hasState() = 0;
	virtual bool isCapturing() = 0;

	// ---- focus, forwarded to the current state ----
	virtual Structures::UInt32List getFocusActions() = 0;
	// 3 when not handled.
	virtual int32 performFocusAction(int32 action, int32 flags) = 0;
	// 0 when the focus frame was written (or is not to be drawn), 3 for the default frame.
	virtual int32 drawFocus(Graphics::IGraphicsPathSink* sink) = 0;
	virtual void focusGained(int32 reason) = 0;
	virtual void focusLost(int32 reason) = 0;
	// The view that takes the focus in the control's place, or null.
	virtual UView* getFocusTarget() = 0;

	virtual void openPopupAt() = 0;
	// -1, 0 or the receiver's answer.
	virtual int32 onContextMenu(UMenu* menu) = 0;
	// The renderer part under the mouse, 0 for none.
	virtual uint8 getHoverPart() = 0;
	virtual bool followsControlPreferences() = 0;
	virtual int32 getDialMode() = 0;
	virtual int16 getSliderMode() = 0;
	// Installs the neutral state silently.
	virtual void initState() = 0;
	// Changes to a new neutral state through a synthetic event.
	virtual void resetState() = 0;
	virtual void setProductState(uint32 bits, bool on) = 0;
	virtual bool wantsMouseListener() = 0;
	virtual bool wantsMotionListener() = 0;
	virtual bool usesHoldTimer() = 0;
	virtual bool tracksHover() = 0;
	virtual void attach() = 0;
	virtual void detach() = 0;
	virtual bool hasTooltip() = 0;
	virtual bool getTooltip(String& text, const Point& where) = 0;

	virtual void setCommand(const char8* text) = 0;
	virtual void setAuxCommand(const char8* text) = 0;
	// The behaviour takes its own reference to parameters it keeps.
	virtual void setCustomParams(IParams* params) = 0;
	virtual bool hasCustomParams() = 0;
	// Borrowed; null when none are kept.
	virtual IParams* getCustomParams() = 0;

protected:
	~IBehavior() override = default;
};

} // namespace Behaviors
} // namespace Controls
} // namespace AppUI
} // namespace Quillmark
