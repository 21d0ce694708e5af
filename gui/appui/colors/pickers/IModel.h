#pragma once
// What a colour picker's controller, controls and component strips ask of the picker's model:
// the named component values ("red" … "gamut-warning") that spread the edited colour, the
// popup's parameters, the edit and clipboard steps and the strips and colours of the
// components. Reference counted by its implementation.

#include "base/Point.h"
#include "base/Types.h"
#include "graphics/UBitmap.h"

#include <string_view>

namespace Quillmark {

class CmObject;
class FController;

namespace Binding {
class Value;
}

namespace AppUI::Colors::Pickers {

class IModel
{
public:
	// The tags of the component values; kSource is the edited colour value itself.
	enum Tag : int32
	{
		kSource = 0,
		kRed = 1,
		kGreen = 2,
		kBlue = 3,
		kHue = 4,
		kSat = 5,
		kVal = 6,
		kWas = 7,
		kNow = 8,
		kGamutWarning = 9
	};

	virtual uint32 addRef() = 0;
	virtual uint32 release() = 0;
	// The model as the object whose dependents hear of its changes (1) and its end (2).
	virtual CmObject* getObject() = 0;

	// None of the look-ups adds a reference.
	virtual Binding::Value* getSource() = 0;
	// "Source" is the source; other names are the component values'.
	virtual Binding::Value* findValue(const char8* name) = 0;
	virtual Binding::Value* getValue(int32 tag) = 0;
	// The current colour 0xAARRGGBB.
	virtual uint32 getColor() = 0;
	virtual uint8 getStyle() = 0;
	virtual uint8 getModelKind() = 0;
	// True when one of the mask's component bits (1 hue, 2 saturation, 4 value) is shown.
	virtual bool hasComponent(uint8 mask) = 0;
	virtual std::string_view getTemplateName() = 0;
	virtual Point getPosition() = 0;

	// The owner becomes the listener of every component value.
	virtual void createValues(FController* owner) = 0;
	virtual void readSource() = 0;
	// After a component changed: the others follow.
	virtual void updateValues() = 0;
	virtual void updateGamutWarning() = 0;
	virtual void beginEdit() = 0;
	// Commits the current colour to the source.
	virtual void endEdit() = 0;
	// Back to the start colour (cancel), or the current colour kept (accept).
	virtual void revert() = 0;
	virtual void apply() = 0;
	virtual void copyColor() = 0;
	virtual void pasteColor() = 0;
	virtual void resetColor() = 0;
	virtual bool isModified() = 0;
	// Null where the model has no such strip.
	virtual IPtr<UBitmap> makeHueStrip(const Point& size) = 0;
	virtual IPtr<UBitmap> makeSatStrip(const Point& size) = 0;
	virtual IPtr<UBitmap> makeValStrip(const Point& size) = 0;
	virtual uint32 getHueColor() = 0;
	virtual uint32 getSatColor() = 0;
	virtual uint32 getValColor() = 0;

protected:
	~IModel() = default;
};

} // namespace AppUI::Colors::Pickers

} // namespace Quillmark
