#pragma once
// The platform's smaller services: monitors, the clipboard, icons, printing, the colour panel,
// mouse cursors and the system appearance (the menus are in IMenu.h). Creators answer new
// objects with one reference for the caller, or null.

#include "base/FUnknown.h"
#include "core/Geometry.h"
#include "ui/platform/IMenu.h"

namespace Quillmark {
class IAttributeList;
class IDataSource;
} // namespace Quillmark

namespace Quillmark::UI::Platform {

// A platform cursor: the event handler's setCursor makes it current.
class IMouseCursor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6CB4E326, 0x6EF9441F, 0xBC910C54, 0x8E38046C)

protected:
	~IMouseCursor() = default;
};

// Collects the bitmaps of one custom cursor at several scales and builds the cursor.
class IMouseCursorCreator : public FUnknown
{
public:
	SW_INTERFACE_IID(0xC9C9DC3C, 0xC77B42A6, 0x9EA33283, 0xDD5D5D67)

	// 2 for a null bitmap, a scale not above 0, a pixel size other than the cursor size times
	// the scale (within 2^-52), or a scale already given; 0 when kept.
	virtual tresult addBitmap(FUnknown* bitmap, double scale) = 0;
	// A new cursor (one reference for the caller), null without bitmaps.
	virtual IMouseCursor* createCursor() = 0;

protected:
	~IMouseCursorCreator() = default;
};

// Objects whose operations come with the platform's printing and colour panel.
class IPrintJob : public FUnknown
{
protected:
	~IPrintJob() = default;
};

class IColorSelectorCallback : public FUnknown
{
public:
	SW_INTERFACE_IID(0x3E7B5C19, 0x84D24A6F, 0xB1C90E27, 0x5F6A83D4)

	// A colour the user picked, 0xAARRGGBB.
	virtual void colorPicked(uint32 argb) = 0;
	// The session ended: closed, or replaced by another.
	virtual void sessionEnded() = 0;

protected:
	~IColorSelectorCallback() = default;
};

class ISchemeListener : public FUnknown
{
public:
	// The platform's appearance (light, dark, ...) may have changed.
	virtual void appearanceChanged() = 0;

protected:
	~ISchemeListener() = default;
};

class IMonitorInfo : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6C4A6E8C, 0x35E14B95, 0xA64A28EA, 0xCE22ED53)

	virtual int32 getMonitorCount() = 0;
	virtual int32 getMainMonitorIndex() = 0;
	// True when the monitor exists.
	virtual bool getMonitorRect(int32 index, int32 areaKind, Geometry::Rect& rect) = 0;
	// Frames per second.
	virtual double getRefreshRate(int32 index) = 0;
	virtual tresult getMonitorAttributes(int32 index, IAttributeList* attributes) = 0;
	// The union of the bounds of all active displays.
	virtual bool getDesktopRect(Geometry::Rect& rect) = 0;
	// The frame and visible frame of the first screen; true when a screen exists.
	virtual bool getMainScreenAreas(Geometry::Rect& frame, Geometry::Rect& visible) = 0;
	virtual uint32 getMonitorFlags() = 0;
	// Bits per pixel.
	virtual int32 getColorDepth() = 0;
	// Reads the monitor list again.
	virtual void update() = 0;
	// A new bitmap of that screen area, made through the given bitmap maker; or null.
	virtual FUnknown* captureScreenRect(FUnknown* bitmapMaker, const Geometry::Rect& rect) = 0;

protected:
	~IMonitorInfo() = default;
};

class IClipboard : public FUnknown
{
public:
	SW_INTERFACE_IID(0xB02CEF0B, 0x81D14D14, 0x8A4E7B5A, 0x5D0B3A3F)

	virtual void clear() = 0;
	// Takes over the caller's reference; null clears the clipboard.
	virtual void setData(IDataSource* data) = 0;
	// Borrowed; null when the clipboard is empty.
	virtual IDataSource* getData() = 0;

protected:
	~IClipboard() = default;
};

class IIconFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0xD6D7FDA2, 0x0D3D4651, 0x81EFCD37, 0x4B03AAC7)

	// A new bitmap of a named icon ("kIconApplication"), or null.
	virtual FUnknown* createIcon(const char8* name) = 0;
	// A new bitmap of the system icon of the file at the path (UTF-8), or null.
	virtual FUnknown* createFileIcon(const char8* path) = 0;

protected:
	~IIconFactory() = default;
};

// The paper and the printable area of a page.
struct PageInfo
{
	Geometry::Size paper;
	Geometry::Rect printable;
};

class IPrinter : public FUnknown
{
public:
	SW_INTERFACE_IID(0xA91672D2, 0xCC7B4283, 0x826534A4, 0xEBBB259F)

	// Null also when the user cancels the print panel.
	virtual IPrintJob* createPrintJob(int32 pageCount) = 0;
	virtual tresult getPageInfo(PageInfo& page) = 0;
	virtual tresult reserved3() = 0;
	// 0 when the user confirmed the page setup.
	virtual tresult runPageSetup() = 0;
	virtual tresult reserved5() = 0;
	virtual tresult reserved6() = 0;

protected:
	~IPrinter() = default;
};

class IColorSelector : public FUnknown
{
public:
	SW_INTERFACE_IID(0x05A63E42, 0x490F4B14, 0xB7295095, 0xDBDEAEDB)

	// 2 when the callback is null.
	virtual tresult open(IColorSelectorCallback* callback, uint32 initialArgb) = 0;
	virtual tresult close(IColorSelectorCallback* callback) = 0;

protected:
	~IColorSelector() = default;
};

class IMouseCursorFactory : public FUnknown
{
public:
	SW_INTERFACE_IID(0xE500AF43, 0xFE0D47A2, 0x86D32C38, 0x2249A0D1)

	virtual IMouseCursor* createCursor(const char8* name) = 0;
	virtual IMouseCursorCreator* createCursorCreator(Geometry::IntSize size, Geometry::IntPoint hotSpot) = 0;

protected:
	~IMouseCursorFactory() = default;
};

// The system appearance. Colours are 0xAARRGGBB.
class IScheme : public FUnknown
{
public:
	SW_INTERFACE_IID(0x2EDD4558, 0x33A94E4A, 0x823C66F1, 0x356D40A9)

	// The listener is told when the appearance changes.
	virtual tresult setListener(ISchemeListener* listener) = 0;
	// 2 for a name it does not know.
	virtual tresult getNamedColor(const char8* name, uint32& argb) = 0;
	virtual tresult getAppearance(int32& appearance) = 0;
	// 1 for an index it does not know.
	virtual tresult getSystemColor(int32 index, uint32& argb) = 0;
	virtual tresult getMetric(int32 metric, double& value) = 0;

protected:
	~IScheme() = default;
};

} // namespace Quillmark::UI::Platform
