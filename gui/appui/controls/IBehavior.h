#pragma once
// The mouse and keyboard side of a unified control as its product sees it: the behaviour is
// connected to the product, keeps the command texts and the custom-draw parameters the product
// hands it, and answers the number of its current state and its default toast position.

#include "base/Types.h"
#include "core/IReference.h"

namespace Quillmark::AppUI {

class IProduct;

namespace Controls {

class IParams;

namespace Behaviors {

class IBehavior : public Core::IReference
{
public:
	virtual void connect(IProduct* product) = 0;
	virtual int32 getStateNumber() = 0;
	// 1 (auto) in the common behaviour.
	virtual int32 getDefaultToastPosition() = 0;
	virtual void setCommand(const char8* text) = 0;
	virtual void setAuxCommand(const char8* text) = 0;
	// The behaviour takes its own reference to parameters it keeps.
	virtual void setCustomParams(IParams* params) = 0;
	// Borrowed; null when none are kept.
	virtual IParams* getCustomParams() = 0;

protected:
	~IBehavior() override = default;
};

} // namespace Behaviors
} // namespace Controls
} // namespace Quillmark::AppUI
