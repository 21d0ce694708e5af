#pragma once
// A one-dimensional ruler: tabs of their own widths, a default width for every position past
// the last tab, and a zoom factor held in a zoom value that sliders can bind to. Changes of the
// tabs and of the zoom reach the scale's dependents as changes of the scale.

#include "base/CmObject.h"
#include "base/TArray.h"

namespace Quillmark {

class UZoomValue;

class UScale : public CmObject
{
public:
	SW_OBJECT_CLASS(UScale, CmObject)

	struct UTab
	{
		int32 width = 0;
		// The sum of this tab's width and the widths before it, recomputed lazily.
		int32 end = 0;

		bool operator==(const UTab& other) const { return width == other.width && end == other.end; }
	};

	// State bits.
	static constexpr uint16 kZoomChanged = 0x4;
	static constexpr uint16 kEndsValid = 0x8;

	UScale(double initialZoom = 1.0, double minimumZoom = 0.0, double maximumZoom = 1.0);
	// The copy listens to a zoom value of its own: sharing the original's would leave the copy
	// deaf to zoom changes, and reporting to a scale that may be gone.
	UScale(const UScale& other);
	UScale& operator=(const UScale&) = delete;
	~UScale() override;

	CmObject* clone() const override { return new UScale(*this); }
	bool isEqual(const CmObject* other) const override;
	using CmObject::update;
	void update(CmObject* changedObject, int32 message) override;
	int32 notify(FMessage* message) override;

	// Clears the zoom-changed bit once the dependents have seen the change.
	void updateDone(int32 message) override;

	void setZoom(double zoom);
	double getZoom() const;
	UZoomValue* getZoomValue() const { return zoomValue; }
	void setZoomRange(double minimum, double maximum);
	double getMaxZoom() const;
	double getMinZoom() const;

	int32 getTabCount() const { return tabs.total(); }
	void setDefaultWidth(int32 width);
	int32 getDefaultWidth() const { return defaultWidth; }
	// Appends a tab; answers the new number of tabs.
	int32 addTab(int32 width);
	// Tab numbers count from 1; others change nothing. Not announced.
	void removeTab(int32 number);
	void removeAllTabs();
	// 0 for an index outside the tabs.
	int32 getTabWidth(int32 index) const;
	// The end of tab number n, past the tabs by default widths; 0 for n <= 0.
	bool getTabPosition(int32 number, int32& position) const;
	// True with the index of the tab holding the position; past the tabs false with the index
	// the default widths give; false and the index untouched when the default width is not
	// positive.
	bool findTab(int32 position, int32& index) const;

	int32 zoom(int32 x) const;
	double zoom(double x) const;
	int32 unzoom(int32 x) const;
	double unzoom(double x) const;

	// The object that gets the zoom value's begin- and end-edit messages (not retained).
	void setEditListener(CmObject* listener) { editListener = listener; }
	CmObject* getEditListener() const { return editListener; }
	void setNotify(bool on) { notifyOn = on; }
	bool getNotify() const { return notifyOn; }
	// The zoom value's edit-message flag.
	void setZoomValueFlag(bool on);
	bool getZoomValueFlag() const;

	uint16 getStateBits() const { return state; }

private:
	void updateEnds() const;
	void listenToZoomValue();
	void announce();

	mutable TArray<UTab> tabs{10, 10};
	bool notifyOn = false;
	int32 defaultWidth = 20;
	UZoomValue* zoomValue = nullptr;
	CmObject* editListener = nullptr;
	mutable uint16 state = 0;
};

} // namespace Quillmark
