/*
 * Lets outside tools reach window internals through objects that the class factory creates by id.
 * The constant MetaClass objects tie each id to a creator function, which makes a new inspector or
 * hands out the existing desktop. Calls that take a window face first convert it to the toolkit's
 * UWindow and deal with a failed conversion before using it. The inspectors keep no fields of
 * their own: measuring and the visualiser switch act on state shared across the process, so
 * separate instances affect the same switches.
 */
#include "gui/window/UWindowInspection.h"

#include "base/ClassFactory.h"
#include "core/ProcessClock.h"
#include "graphics/gtk/HiDPIBitmapDrawing.h"
#include "gui/app/IDesktop.h"
#include "gui/app/UApplication.h"
#include "gui/app/UController.h"
#include "gui/app/UDesktop.h"
#include "gui/window/IWindow.h"
#include "gui/window/UWindow.h"
#include "gui/window/WindowDrawVisualizer.h"
#include "platform/flatcanvas/IRecording.h"
#include "ui/platform/IWindowPeer.h"

namespace Quillmark {

namespace UWindowInspectionDetail {

UWindow* windowOf(IWindow* face)
{
	return face ? objectCast<UWindow>(face) : nullptr;
}

// Ends the exclusive redraw and the measuring on every way out.
class MeasureScope
{
public:
	explicit MeasureScope(UWindow* window)
	{
		UWindow::setExclusiveRedrawWindow(window);
		UController::instance().setMeasuringRedraw(true);
	}
	~MeasureScope()
	{
		UController::instance().setMeasuringRedraw(false);
		UWindow::setExclusiveRedrawWindow(nullptr);
	}
	MeasureScope(const MeasureScope&) = delete;
	MeasureScope& operator=(const MeasureScope&) = delete;
};

template <class T>
FUnknown* createInspector()
{
	// The object inherits FUnknown through FObject and again through its interfaces, so a direct
	// cast would be ambiguous; going through IDependent picks one path.
	return static_cast<FUnknown*>(static_cast<IDependent*>(new T));
}

FUnknown* createDesktopFace()
{
	UDesktop* desktop = UDesktop::getInstance();
	void* face = nullptr;
	if(!desktop || desktop->queryInterface(IDesktop4::iid, &face) != ResultOk)
		return nullptr;
	// The void pointer holds an IDesktop4 face, so it must be cast back to that type before
	// converting to FUnknown. The reference taken by the query passes to the caller.
	return static_cast<FUnknown*>(static_cast<IDesktop4*>(face));
}

const MetaClass kRedrawMeasureClass(nullptr, createInspector<UWindowRedrawMeasure>, &IWindowRedrawMeasure::iid);
const MetaClass kDrawRecorderClass(nullptr, createInspector<UWindowDrawRecorder>, &IWindowDrawRecorder::iid);
// The same type as above under a second id; toggle needs nothing from the recorder, so a separate
// instance serves.
const MetaClass kRedrawVisualizerClass(nullptr, createInspector<UWindowDrawRecorder>, &IWindowRedrawVisualizer::iid);
const MetaClass kPlatformAccessClass(nullptr, createInspector<UWindowPlatformAccess>, &IPlatformWindowAccess::iid);
const MetaClass kDesktopClasses[4] = {{nullptr, createDesktopFace, &kDesktopClassIds[0]},
                                      {nullptr, createDesktopFace, &kDesktopClassIds[1]},
                                      {nullptr, createDesktopFace, &kDesktopClassIds[2]},
                                      {nullptr, createDesktopFace, &kDesktopClassIds[3]}};

} // namespace UWindowInspectionDetail

tresult UWindowRedrawMeasure::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IWindowRedrawMeasure)
	return FObject::queryInterface(iid, obj);
}

int64 UWindowRedrawMeasure::measureRedraw(IWindow* face)
{
	// The event step may close the window: it is held until the measurement ends.
	IPtr<UWindow> window(UWindowInspectionDetail::windowOf(face));
	if(!window || !window->getPlatformWindow() || !window->getNativeWindow())
		return -1;
	// Declared after the window reference, so it is destroyed first and resets the shared state
	// while the window is still held.
	UWindowInspectionDetail::MeasureScope scope(window);
	window->invalidRect(window->getClientBounds());
	const int64 start = Time::getHostTimeNanos();
	// Handling pending events is part of the measured time: if this takes 2 ms and updateWindow 3
	// ms, the answer is about 5000000.
	UController::instance().flushEvents();
	window->updateWindow();
	const int64 end = Time::getHostTimeNanos();
	return end - start;
}

tresult UWindowDrawRecorder::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IWindowDrawRecorder)
	SW_QUERY_INTERFACE(iid, obj, IWindowRedrawVisualizer)
	return FObject::queryInterface(iid, obj);
}

int32 UWindowDrawRecorder::recordDrawCommands(IWindow* face, int32 mode)
{
	UWindow* window = UWindowInspectionDetail::windowOf(face);
	if(!window)
		return ResultInvalidArgument;
	UI::Platform::IWindow* platform = window->getPlatformWindow();
	IPtr<UI::Platform::IWindowRecordDrawCommands> recording =
	    platform ? GTK::queryInterfaceOf<UI::Platform::IWindowRecordDrawCommands>(platform)
	             : IPtr<UI::Platform::IWindowRecordDrawCommands>();
	IPtr<Graphics::IDrawingRecording> service =
	    GTK::queryInterfaceOf<Graphics::IDrawingRecording>(GTK::getHiDPIBitmapDrawing().get());
	// The wrapper takes over the reference from the create call and drops it on return, so a
	// platform window that records for longer needs its own.
	IPtr<FUnknown> recorder = service ? owned(service->createDrawCommandRecorder()) : IPtr<FUnknown>();
	if(!recording || !recorder)
		return ResultNotImplemented;
	return recording->recordDrawCommands(recorder, mode);
}

void UWindowDrawRecorder::toggle()
{
	// Negates the current global state instead of a remembered one, so it stays right when
	// something else has switched the visualiser.
	UApplication::setDrawVisualizer(!WindowDrawVisualizer::isEnabled());
}

tresult UWindowPlatformAccess::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, IPlatformWindowAccess)
	return FObject::queryInterface(iid, obj);
}

UI::Platform::IWindow* UWindowPlatformAccess::getPlatformWindow(IWindow* face)
{
	UWindow* window = UWindowInspectionDetail::windowOf(face);
	return window ? window->getPlatformWindow() : nullptr;
}

} // namespace Quillmark
