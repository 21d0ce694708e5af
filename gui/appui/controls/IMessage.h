#pragma once
// What a receiver learns of the custom control that offers it a press or a context menu: the
// id of its custom params, its value, window and view, where it lies, and its params. Views
// that go away while a message lives read as null.

#include "base/FUnknown.h"
#include "base/Rect.h"
#include "base/Types.h"

#include <string_view>

namespace Quillmark {

class UView;
class UWindow;

namespace Binding {
class Value;
}

namespace AppUI::Controls {

class IParams;

class IMessage : public FUnknown
{
public:
	SW_INTERFACE_IID(0xDA3FB76C, 0x98E742D1, 0x951573AC, 0xFD60955C)

	virtual bool hasControl() const = 0;
	// The first entry of the custom params, "UnknownID" without params.
	virtual std::string_view getId() const = 0;
	// A reference for the caller, or null.
	virtual Binding::Value* getValue() const = 0;
	virtual UWindow* getWindow() const = 0;
	virtual UView* getControl() const = 0;
	// The control's client rectangle on the screen, respectively in its window; all zeros
	// without a window.
	virtual Rect getScreenRect() const = 0;
	virtual Rect getWindowRect() const = 0;
	// The product's rectangle of a renderer part so moved; false when it is empty.
	virtual bool getPartScreenRect(uint8 part, Rect& rect) const = 0;
	virtual bool getPartWindowRect(uint8 part, Rect& rect) const = 0;
	// A reference for the caller, or null.
	virtual IParams* getParams() const = 0;
	// The params' entry at the index is exactly the text; false without params.
	virtual bool isParam(uint32 index, std::string_view text) const = 0;

	virtual ~IMessage() = default;
};

} // namespace AppUI::Controls
} // namespace Quillmark
