#pragma once
// The headless platform's smaller services: the monitor table's answers, the scheme over the
// host's switchable appearance, the system icons and the mouse cursors.

#include "ui/platform/CursorCreatorBase.h"
#include "ui/platform/IWindowPeer.h"
#include "ui/platform/PlatformServices.h"

#include <string>
#include <vector>

namespace Quillmark::UI::Platform::Headless {

class Controller;

class HeadlessMonitorInfo : public IMonitorInfo
{
public:
	explicit HeadlessMonitorInfo(Controller& controller) : controller(controller) {}

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	int32 getMonitorCount() override;
	int32 getMainMonitorIndex() override { return 0; }
	// A non-zero area kind asks for the work area.
	bool getMonitorRect(int32 index, int32 areaKind, Geometry::Rect& rect) override;
	// 60 for a monitor, 0 for an index outside the table.
	double getRefreshRate(int32 index) override;
	// The monitor's name as "name"; nothing for a nameless one.
	tresult getMonitorAttributes(int32 index, IAttributeList* attributes) override;
	bool getDesktopRect(Geometry::Rect& rect) override;
	bool getMainScreenAreas(Geometry::Rect& frame, Geometry::Rect& visible) override;
	uint32 getMonitorFlags() override { return 0; }
	int32 getColorDepth() override { return 32; }
	void update() override {}
	// The screen as the windows show it: their pictures (overlays included) at their frames,
	// back to front, at one pixel per point; transparent where no window lies. A bitmap of the
	// graphics back end (one reference), null for a rectangle without whole pixels.
	FUnknown* captureScreenRect(FUnknown* bitmapMaker, const Geometry::Rect& rect) override;

private:
	Controller& controller;
};

// The appearance is the host's (Host::appearance); switching it tells the listener.
class HeadlessScheme : public IScheme
{
public:
	HeadlessScheme() = default;
	~HeadlessScheme();
	HeadlessScheme(const HeadlessScheme&) = delete;
	HeadlessScheme& operator=(const HeadlessScheme&) = delete;

	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	tresult setListener(ISchemeListener* listener) override;
	// The host's named colours and "Accent"; 2 for other names.
	tresult getNamedColor(const char8* name, uint32& argb) override;
	tresult getAppearance(int32& appearance) override;
	// 1 outside 0 to 39.
	tresult getSystemColor(int32 index, uint32& argb) override;
	// 2 for metrics other than 0 and 1.
	tresult getMetric(int32 metric, double& value) override;

	// 1 light, 2 dark, 3 high-contrast dark, 4 high-contrast light; false for other values. The
	// listener hears every change.
	bool switchAppearance(int32 appearance);

private:
	IPtr<ISchemeListener> listener;
};

// Icons of the system's names: "kIconApplication" (the alert names "kIconExclamation",
// "kIconAsterisk" and "kIconQuestion" show it too), "kIconDesktop", "kIconGenericOpenFolder",
// "kIconGenericClosedFolder", "kIconMyComputer", "kIconTrash", "kIconFullTrash". Each is a
// 32 x 32 bitmap of the graphics back end, drawn in a colour of its own.
class HeadlessIconFactory : public IIconFactory
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	FUnknown* createIcon(const char8* name) override;
	// A generic document or folder icon for an existing path; null otherwise.
	FUnknown* createFileIcon(const char8* path) override;

	// The colour an icon of that name is drawn in; false for unknown names.
	static bool iconColor(const char8* name, uint32& argb);
};

// A platform cursor: a standard one by number, or one a creator made.
class HeadlessCursor : public CountedPlatformObject<IMouseCursor>
{
public:
	// The standard cursors by number.
	enum Standard : int32
	{
		kArrow = 0,
		kCross = 1,
		kBeam = 4,
		kSizeHorizontal = 5,
		kSizeVertical = 6,
		kCopy = 11,
		kPointingHand = 12,
		kOpenHand = 13
	};

	HeadlessCursor(int32 standard, const char8* name);
	HeadlessCursor(Geometry::IntSize size, Geometry::IntPoint hotSpot, std::vector<double> scales);

	tresult queryInterface(const FUID& iid, void** object) override;

	// The standard number a toolkit cursor name maps to; -1 for custom cursors.
	int32 getStandard() const { return standard; }
	const std::string& getName() const { return name; }
	Geometry::IntSize getSize() const { return size; }
	Geometry::IntPoint getHotSpot() const { return hotSpot; }
	// The scales of a custom cursor's bitmaps, in the order given.
	const std::vector<double>& getScales() const { return scales; }

	// The number of a toolkit cursor name ("arrow", "beam", ...); 0 (the arrow) for others.
	static int32 standardOf(const char8* name);

private:
	int32 standard;
	std::string name;
	Geometry::IntSize size;
	Geometry::IntPoint hotSpot;
	std::vector<double> scales;
};

class HeadlessCursorCreator : public CursorCreatorBase
{
public:
	using CursorCreatorBase::CursorCreatorBase;

	IMouseCursor* createCursor() override;
};

class HeadlessCursorFactory : public IMouseCursorFactory
{
public:
	tresult queryInterface(const FUID& iid, void** object) override;
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	IMouseCursor* createCursor(const char8* name) override;
	IMouseCursorCreator* createCursorCreator(Geometry::IntSize size, Geometry::IntPoint hotSpot) override;
};

} // namespace Quillmark::UI::Platform::Headless
