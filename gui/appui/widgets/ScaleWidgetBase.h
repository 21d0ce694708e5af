#pragma once
// The base of the widgets that show a value graphically (strips, dials, meters): where the value
// fill starts (the extent), five colours of the scene and the colour list of "widget-color".

#include "gui/appui/symbols/StateColors.h"
#include "gui/appui/widgets/WidgetBaseRenderer.h"

namespace Quillmark {

namespace Binding {
class Value;
}

namespace AppUI::Widgets {

enum Extent : int32
{
	kExtentNone = 0,
	kExtentLeft = 2,
	kExtentCenter = 3,
	kExtentRight = 4,
	kExtentTop = 5,
	kExtentMiddle = 6,
	kExtentBottom = 7,
	kExtentDefValue = 8,
	kExtentClip = 9,
};

// The word a control description writes for the code; "none" for an unknown one.
const char8* getExtentWord(int32 extent);

// The roles of a strip's parts answered besides the widget's.
enum StripPart : uint8
{
	kStripTrackPart = 11,
	kStripHandlePart = 12,
	kStripRangePart = 13,
};

class ScaleWidgetBase : public WidgetBaseRenderer
{
public:
	explicit ScaleWidgetBase(int32 extent) : extent(extent) {}
	uint16 getUpdateMask() const override { return 0xA05; }
	// Parses "widget-color" and links the list to the value, then hands over the accessor.
	void setup(IProduct* product, const CreatorParams& params) override;
	void updateColors(IProduct* product, Colors::IAlgorithm* algorithm) override;

	int32 getExtent() const { return extent; }
	uint32 getHandleFrameColor() const { return handleFrameColor; }
	uint32 getTrackColor() const { return trackColor; }
	uint32 getTrackFrameColor() const { return trackFrameColor; }
	uint32 getValueFillColor() const { return valueFillColor; }
	uint32 getHandleFillColor() const { return handleFillColor; }
	const StateColors& getColorList() const { return colorList; }

protected:
	~ScaleWidgetBase() override = default;

	int32 extent;
	uint32 handleFrameColor = 0;
	uint32 trackColor = 0;
	uint32 trackFrameColor = 0;
	uint32 valueFillColor = 0;
	uint32 handleFillColor = 0;
	StateColors colorList;
};

// The value's normalized position; 0 without a value.
double normalizedOf(Binding::Value* value);
// The value's normalized default; 0.5 when it cannot be read.
double normalizedDefaultOf(Binding::Value* value);

} // namespace AppUI::Widgets
} // namespace Quillmark
