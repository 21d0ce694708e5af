#pragma once
// The view inspector's mouse panel: the pointer's screen and local coordinates and a magnified
// capture of the screen around the pointer, refreshed from the desktop's idle turn at most every
// kRefreshInterval milliseconds and whenever the inspector reports a position.

#include "gui/view/UView.h"

namespace Quillmark {

class ULabel;
class UISpyImageMagnifierView;

namespace Binding {
class IntValue;
}

class UMouseInfo : public UView
{
public:
	SW_OBJECT_CLASS(UMouseInfo, UView)

	static constexpr int32 kRefreshInterval = 500;
	static constexpr int32 kMagnifierWidth = 380;
	static constexpr int32 kMagnifierHeight = 200;

	explicit UMouseInfo(const Point& topLeft);
	~UMouseInfo() override;
	UMouseInfo(const UMouseInfo&) = delete;
	UMouseInfo& operator=(const UMouseInfo&) = delete;

	// Shows the coordinates and captures the screen around the screen point.
	void setPosition(const Point& screen, const Point& local);

	// The screen area a capture at the point covers: the magnifier's size divided by the zoom,
	// each side rounded and made even, centred on the point.
	static Rect captureRect(const Point& screen, const Point& magnifierSize, int32 zoom);

	int32 getZoom() const { return zoom; }
	Binding::IntValue* getZoomValue() const { return zoomValue.get(); }
	ULabel* getCoordinatesLabel() const { return coordinates; }
	UISpyImageMagnifierView* getMagnifier() const { return magnifier; }

	CmObject* clone() const override { return nullptr; }
	void onIdle() override;
	using UView::update;
	void update(CmObject* changed, int32 message) override;

private:
	ULabel* coordinates = nullptr;
	UISpyImageMagnifierView* magnifier = nullptr;
	IPtr<Binding::IntValue> zoomValue;
	int32 zoom = 4;
	int64 lastCapture = 0;
};

} // namespace Quillmark
