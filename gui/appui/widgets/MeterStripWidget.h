#pragma once
// The level and progress meters: a bar inside a rectangle, optionally with scale lines, and the
// indeterminate meter's short segment that moves with the value its behaviour drives.

#include "gui/appui/widgets/ScaleLines.h"
#include "gui/appui/widgets/SliderStripWidgets.h"

#include <memory>

namespace Quillmark::AppUI::Widgets {

class MeterStripWidget : public ScaleWidgetBase
{
public:
	// Two lines or more give scale lines across a horizontal or vertical extent.
	MeterStripWidget(int32 extent, int32 lineCount);
	uint16 getUpdateMask() const override { return 0xA41; }
	void updateState(IProduct* product, Colors::IAlgorithm* algorithm) override;
	void draw(GTK::ViewDrawPort& port) override;
	virtual void updateGeometry(IProduct* product, Colors::IAlgorithm* algorithm);

	const Graphics::RectF& getMeterRect() const { return meterRect; }
	const Graphics::RectF& getBarRect() const { return barRect; }
	const ScaleLinesBase* getScaleLines() const { return scaleLines.get(); }

protected:
	~MeterStripWidget() override;
	void rebuildOutlines();

	Graphics::RectF meterRect;
	Graphics::RectF barRect;
	std::shared_ptr<ScaleLinesBase> scaleLines;
	Outline meterOutline;
	Outline barOutline;
};

class IndeterminateMeterStripWidget : public MeterStripWidget
{
public:
	explicit IndeterminateMeterStripWidget(int32 extent) : MeterStripWidget(extent, 0) {}
	void updateGeometry(IProduct* product, Colors::IAlgorithm* algorithm) override;
};

} // namespace Quillmark::AppUI::Widgets
