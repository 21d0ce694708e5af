#pragma once
// The desktop's cursor and pointer services for modules: the mouse position in screen
// coordinates, the cursor views asked for with its owner, the cursor stack and the wait cursor.

#include "base/FUnknown.h"

namespace Quillmark {

class UCursor;
class UView;

class IMouseCursorProvider : public FUnknown
{
public:
	SW_INTERFACE_IID(0x5E0B7C31, 0x96A24D8F, 0x843C1B6E, 0xA2F95D07)

	// Screen coordinates; false when the position cannot be told.
	virtual bool getMousePosition(int32& x, int32& y) = 0;
	virtual void setMousePosition(int32 x, int32 y) = 0;
	virtual bool setCursor(UCursor* cursor, UView* owner) = 0;
	virtual UCursor* getCursor() = 0;
	virtual UView* getCursorOwner() = 0;
	virtual bool pushCursor(UCursor* cursor, UView* owner) = 0;
	virtual bool popCursor() = 0;
	virtual bool isWaitCursorShown() = 0;
	// cursor null: the named "wait" cursor.
	virtual void showWaitCursor(bool on, UCursor* cursor) = 0;
	virtual void setPlatformCursor(int32 id) = 0;
	virtual void applyCursor() = 0;

protected:
	~IMouseCursorProvider() = default;
};

} // namespace Quillmark
