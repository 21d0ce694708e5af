#pragma once
// The monitors as GDK knows them, the primary one first: frames and work areas in screen
// coordinates, refresh rates, model names, the desktop's union, and screen captures from the X11
// root window.

#include "ui/platform/PlatformServices.h"

typedef struct _GdkMonitor GdkMonitor;

namespace Quillmark::UI::Platform::Gtk3 {

class Gtk3MonitorInfo : public IMonitorInfo
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	int32 getMonitorCount() override;
	// The primary monitor comes first.
	int32 getMainMonitorIndex() override { return 0; }
	// A non-zero area kind asks for the work area; false for an index outside the list.
	bool getMonitorRect(int32 index, int32 areaKind, Geometry::Rect& rect) override;
	// Hz; -1 when GDK does not know, 0 outside the list.
	double getRefreshRate(int32 index) override;
	// The model as "name"; 1 outside the list or without a model.
	tresult getMonitorAttributes(int32 index, IAttributeList* attributes) override;
	// Unites the rectangle with every monitor's frame (empty rectangles do not count).
	bool getDesktopRect(Geometry::Rect& rect) override;
	bool getMainScreenAreas(Geometry::Rect& frame, Geometry::Rect& visible) override;
	uint32 getMonitorFlags() override { return 0; }
	int32 getColorDepth() override { return 32; }
	void update() override {}
	// From the X11 root window through the platform's graphics back end; null elsewhere.
	FUnknown* captureScreenRect(FUnknown* bitmapMaker, const Geometry::Rect& rect) override;

	// The monitor at that index of our order, or null.
	static GdkMonitor* monitorAt(int32 index);
};

} // namespace Quillmark::UI::Platform::Gtk3
