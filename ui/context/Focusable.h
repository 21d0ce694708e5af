#pragma once
// How a view takes part in keyboard focus, with an adapter that holds the focus-enabled flag,
// and the direction codes of focus traversal.

#include "base/Types.h"
#include "core/Structures.h"

namespace Quillmark::Graphics {
class IGraphicsPathSink;
} // namespace Quillmark::Graphics

namespace Quillmark::UI {

class IFocusable
{
public:
	virtual void setFocusEnabled(bool enabled) = 0;
	virtual bool isFocusEnabled() = 0;
	virtual bool acceptsFocus(uint32 request) = 0;
	virtual void focusGained() = 0;
	virtual void focusLost() = 0;
	virtual void focusEntered(int32 reason) = 0;
	virtual void focusLeft(int32 reason) = 0;
	// The action numbers the focusable handles itself.
	virtual Structures::UInt32List getFocusActions() = 0;
	virtual tresult handleFocusAction(uint32 action) = 0;
	virtual tresult handleFocusCommand(uint32 command) = 0;
	virtual bool wantsNavigationKeys() = 0;
	// Writes the view's own focus outline (view coordinates) into the sink: 0 when written,
	// 3 when the view has none and its rectangle serves.
	virtual tresult getFocusShape(Graphics::IGraphicsPathSink* sink) { return ResultNotImplemented; }
	virtual ~IFocusable() = default;
};

class FocusableAdapter : public IFocusable
{
public:
	void setFocusEnabled(bool enabled) override { focusEnabled = enabled; }
	bool isFocusEnabled() override { return focusEnabled; }
	bool acceptsFocus(uint32) override { return focusEnabled; }
	void focusGained() override {}
	void focusLost() override {}
	void focusEntered(int32) override {}
	void focusLeft(int32) override {}
	Structures::UInt32List getFocusActions() override { return {}; }
	tresult handleFocusAction(uint32) override { return ResultNotImplemented; }
	tresult handleFocusCommand(uint32) override { return ResultNotImplemented; }
	bool wantsNavigationKeys() override { return false; }

protected:
	bool focusEnabled = false;
};

// Focus traversal works with direction codes 0 to 16; 16 means no direction.
namespace FocusDirection {

constexpr int32 kNone = 16;

// The compass direction of a traversal code (Geometry::Direction), 9 for none.
int32 toCompass(int32 code);
// Codes 0 and 1.
bool isSequential(int32 code);
// Codes 2 to 5.
bool isArrow(int32 code);
// Codes 10 and 11.
bool isFirstOrLast(int32 code);
// Codes 12 to 15.
bool isEdge(int32 code);
// Codes 1, 3, 5, 11, 13, 15 and 16.
bool isSecondOfPair(int32 code);
// The flags of a focus request: unchanged when `keep` is set; otherwise kinds 0 and 2 add 2,
// kind 1 adds 4, and any other kind answers 16.
uint32 requestFlags(int32 kind, uint8 flags, bool keep);

} // namespace FocusDirection

} // namespace Quillmark::UI
