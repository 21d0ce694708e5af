/*
 * Runs a drag out of a view through GTK's signals. startGtk3Drag checks the current event and the
 * data, makes a DragRun, connects three handlers to the view and begins the drag. GTK then asks
 * for bytes in provideDragData, target by target, while the drag-end handler works out the result,
 * tells the callback and frees the run. The handlers sit on the view, not on the drag, so each
 * compares its context with the run's before acting.
 */
#include "platform/gtk3/Gtk3DragSource.h"

#include "base/IString.h"
#include "platform/flatcanvas/IFactory.h"
#include "platform/gtk3/Gtk3BaseWindow.h"
#include "platform/gtk3/Gtk3Bitmaps.h"
#include "platform/gtk3/Gtk3Clipboard.h"
#include "platform/gtk3/Gtk3Factory.h"
#include "platform/gtk3/Gtk3PopupWatch.h"
#include "platform/gtk3/Gtk3TransferData.h"
#include "platform/gtk3/Gtk3View.h"

#include <gtk/gtk.h>

#include <cmath>
#include <optional>
#include <string>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3DragSourceDetail {

// One drag from its start to its end; lives until GTK reports the end.
struct DragRun
{
	GtkWidget* view = nullptr; // held
	IPtr<IDataSource> data;
	IPtr<IStartDragCallback> callback;
	std::string uriList;
	// Key of the data in PrivateSources; it stays 0 when the data has no objects.
	uint64 serial = 0;
	// Our objects alone: no other program may take them.
	bool privateOnly = false;
	bool failed = false;
	bool told = false;
	gulong dataHandler = 0;
	gulong endHandler = 0;
	gulong failedHandler = 0;
	// Null until GTK has returned the drag's context, so the handlers ignore signals that arrive
	// during the start.
	GdkDragContext* context = nullptr;
};

// Text of a string as a drag writes it: 8-bit text is taken as UTF-8 here.
std::optional<std::string> dragText(IString* string)
{
	if(!string)
		return std::nullopt;
	if(!string->isWideString())
	{
		const char8* bytes = string->getText8();
		return bytes ? std::optional<std::string>(bytes) : std::nullopt;
	}
	return TransferWriter::text(string);
}

// The drop goes to a window of another program.
bool dropsElsewhere(GdkDragContext* context)
{
	GdkWindow* destination = gdk_drag_context_get_dest_window(context);
	// Without a destination window the answer is false. GDK marks windows made outside this
	// process as foreign.
	return destination && gdk_window_get_window_type(destination) == GDK_WINDOW_FOREIGN;
}

void provideDragData(GtkWidget*, GdkDragContext* context, GtkSelectionData* selection, guint info, guint, gpointer data)
{
	auto* run = static_cast<DragRun*>(data);
	if(run->context != context || !run->data)
		return;
	// GTK offers a target marked for this program to the others as well: they get nothing.
	if(run->privateOnly && dropsElsewhere(context))
		return;
	IDataSource* source = run->data;
	std::optional<std::string> bytes;
	switch(info)
	{
	case kDragText: bytes = dragText(source->getString()); break;
	case kDragRtf: bytes = dragText(source->getRTF()); break;
	case kDragFiles: bytes = run->uriList; break;
	case kDragPng: bytes = TransferWriter::png(source); break;
	case kDragObjects: bytes = makePrivateData(run->serial, source->getObjectCount()); break;
	default: break;
	}
	// Without bytes the selection stays unset, which tells the receiver that the conversion
	// failed. The 8 is the unit size in bits, so the length counts bytes.
	if(bytes)
		gtk_selection_data_set(selection, gtk_selection_data_get_target(selection), 8,
		                       reinterpret_cast<const guchar*>(bytes->data()), gint(bytes->size()));
}

void endDrag(DragRun* run, int32 result)
{
	if(run->told)
		return;
	// Set before the call, so that a callback that leads back here is not told twice.
	run->told = true;
	if(run->callback)
		run->callback->onDragEnded(result);
}

// Frees the run and all it registered. The handlers go first because they carry the run as their
// data, and the view is released only after they are disconnected from it. The run must not be
// touched afterwards.
void finishRun(DragRun* run)
{
	g_signal_handler_disconnect(run->view, run->dataHandler);
	g_signal_handler_disconnect(run->view, run->endHandler);
	g_signal_handler_disconnect(run->view, run->failedHandler);
	PrivateSources::remove(run->serial);
	g_object_unref(run->view);
	delete run;
}

// The provider's drawing, or the transparent 10 x 10 square; the caller destroys it.
cairo_surface_t* dragImage(IDragBitmapProvider* image, Graphics::IFactory* graphics, double& hotX, double& hotY)
{
	hotX = hotY = 0;
	double size[2] = {0, 0};
	if(image && graphics && image->getSize(size) == ResultOk && usableDragImageSize(size[0], size[1]))
	{
		// Sides are rounded up so that a fractional size is not cut off: 40.2 x 20 gets a bitmap
		// of 41 x 20, while the provider still draws at 40.2 x 20.
		IPtr<Graphics::IPlatformBitmap> bitmap =
		    owned(graphics->getBitmapService()->createBitmap(std::ceil(size[0]), std::ceil(size[1])));
		if(bitmap)
		{
			// The device lives only for this statement, so its reference is given up before the
			// surface is taken from the bitmap.
			if(IPtr<Graphics::IDrawDevice> device = owned(graphics->createDrawDevice(bitmap)))
				image->draw(device, size[0], size[1]);
			if(cairo_surface_t* surface = surfaceFromBitmap(bitmap))
			{
				double offset[2] = {0, 0};
				image->getOffset(offset);
				// The offset places the image from the pointer, so the pointer sits at its negation.
				if(std::isfinite(offset[0]) && std::isfinite(offset[1]))
				{
					// An offset of (-8, -4) puts the hot spot at (8, 4), inside the image. An
					// offset that is not finite leaves it at (0, 0).
					hotX = -offset[0];
					hotY = -offset[1];
				}
				return surface;
			}
		}
	}
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 10);
	return surface;
}

} // namespace Gtk3DragSourceDetail

using namespace Gtk3DragSourceDetail;

std::vector<DragTarget> dragTargetsFor(IDataSource* data)
{
	std::vector<DragTarget> targets;
	if(!data)
		return targets;
	const bool files = data->getFileCount() != 0;
	if(files)
		targets.push_back({kTargetUriList, 0, kDragFiles});
	// Files and objects together give the private target flags 0; objects alone give it
	// GTK_TARGET_SAME_APP, from which startGtk3Drag sets privateOnly.
	const bool others = data->hasString() || data->hasRTF() || data->hasBitmap() || files;
	if(data->hasObjects())
		// Alone, our objects mean nothing to another program: only this one may take them.
		targets.push_back({privateTargetName(), others ? 0u : uint32(GTK_TARGET_SAME_APP), kDragObjects});
	if(data->hasString())
	{
		targets.push_back({kTargetUtf8String, 0, kDragText});
		targets.push_back({kTargetPlainText, 0, kDragText});
	}
	if(data->hasRTF())
		targets.push_back({kTargetRtf, 0, kDragRtf});
	if(data->hasBitmap())
		targets.push_back({kTargetPng, 0, kDragPng});
	return targets;
}

int32 dragResultOfAction(int32 action)
{
	// Copy and link are tested before move, so an action with both a copy and a move bit counts as
	// copied. No bits at all means nothing was dropped.
	if(action & (GDK_ACTION_COPY | GDK_ACTION_LINK))
		return IStartDragCallback::kCopied;
	if(action & GDK_ACTION_MOVE)
		return IStartDragCallback::kMoved;
	return IStartDragCallback::kNothing;
}

bool usableDragImageSize(double width, double height)
{
	// The finite test also rejects NaN. The upper limit is inclusive: 32767 passes and, being
	// whole, is not raised by the rounding in dragImage.
	return std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0 && width <= kMaxDragImageSide &&
	       height <= kMaxDragImageSide;
}

tresult startGtk3Drag(GtkWidget* view, IDataSource* data, IDragBitmapProvider* image, IStartDragCallback* callback,
                      Graphics::IFactory* graphics)
{
	if(!view || !data)
		return ResultFalse;
	// Drags start from a press of the left button or a motion with it, never from keys.
	GdkEvent* event = gtk_get_current_event();
	const bool fromPointer = event && ((event->type == GDK_BUTTON_PRESS && event->button.button == 1) ||
	                                   event->type == GDK_MOTION_NOTIFY);
	double x = 0, y = 0;
	if(fromPointer)
		gdk_event_get_coords(event, &x, &y);
	const uint32 fileCount = data->getFileCount();
	const bool objects = data->hasObjects();
	if(!fromPointer || (fileCount == 0 && !objects))
	{
		// gtk_get_current_event gives a copy that the caller owns, so it is freed here and again
		// on the path that starts a drag.
		if(event)
			gdk_event_free(event);
		return ResultFalse;
	}

	auto* run = new DragRun;
	run->view = GTK_WIDGET(g_object_ref(view));
	run->data = data;
	run->callback = callback;
	if(fileCount)
		run->uriList = makeUriList(TransferWriter::filePaths(data));
	// Registered before the drag begins; finishRun removes the entry on both the normal and the
	// refused path.
	if(objects)
		run->serial = PrivateSources::add(data);
	GtkTargetList* targets = gtk_target_list_new(nullptr, 0);
	for(const DragTarget& target : dragTargetsFor(data))
	{
		gtk_target_list_add(targets, gdk_atom_intern(target.name.c_str(), FALSE), target.flags, target.flavour);
		if(target.flags & GTK_TARGET_SAME_APP)
			run->privateOnly = true;
	}

	// Connected before the drag begins so that no request is missed; the run keeps the three ids
	// for finishRun.
	run->dataHandler = g_signal_connect(view, "drag-data-get", G_CALLBACK(provideDragData), run);
	run->failedHandler = g_signal_connect(
	    view, "drag-failed", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, GtkDragResult, gpointer data) -> gboolean {
		    auto* run = static_cast<DragRun*>(data);
		    if(run->context == context)
			    run->failed = true;
		    // FALSE leaves GTK's own handling of the failure in place. The flag is read at
		    // drag-end, which follows.
		    return FALSE;
	    }),
	    run);
	run->endHandler = g_signal_connect(view, "drag-end", G_CALLBACK(+[](GtkWidget*, GdkDragContext* context, gpointer data) {
		                                   auto* run = static_cast<DragRun*>(data);
		                                   if(run->context != context)
			                                   return;
		                                   Gtk3PopupWatch::dragEnded(run->view);
		                                   const int32 action = int32(gdk_drag_context_get_selected_action(context));
		                                   // A private drag that ended over another program's
		                                   // window got no data, so it is reported as nothing
		                                   // whatever action was selected there.
		                                   const bool refused = run->failed || (run->privateOnly && dropsElsewhere(context));
		                                   endDrag(run, refused ? IStartDragCallback::kNothing : dragResultOfAction(action));
		                                   // Comes last because it deletes the run that the lines
		                                   // above still read.
		                                   finishRun(run);
	                                   }),
	                                   run);

	const GdkDragAction actions = GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK);
	GdkDragContext* context = gtk_drag_begin_with_coordinates(view, targets, actions, 1, event, int(x), int(y));
	// GTK holds its own reference to the target list for the drag, so this one can go.
	gtk_target_list_unref(targets);
	gdk_event_free(event);
	if(!context)
	{
		// No drag-end follows a refused start, so the run is cleaned up here. The callback is not
		// told; the caller learns it from the result.
		finishRun(run);
		return ResultInternalError;
	}
	run->context = context;
	Gtk3PopupWatch::dragStarted(view);
	double hotX = 0, hotY = 0;
	// The icon is set after the start because it needs the context. With a hot spot of (8, 4) the
	// device offset becomes (-8, -4).
	cairo_surface_t* icon = dragImage(image, graphics, hotX, hotY);
	// GTK puts the pointer at the point the device offset moves to the origin.
	cairo_surface_set_device_offset(icon, -hotX, -hotY);
	gtk_drag_set_icon_surface(context, icon);
	cairo_surface_destroy(icon);
	return ResultOk;
}

// Asks the two untyped arguments for the interfaces a drag needs. Either may be null or lack its
// interface: the drag then runs without a callback or with the fallback image. The held pointers
// release the queried references when this returns, after startGtk3Drag has drawn the image.
tresult Gtk3BaseWindow::startDrag(IDataSource* data, FUnknown* callback, FUnknown* image)
{
	IStartDragCallback* ended = nullptr;
	if(callback)
		callback->queryInterface(IStartDragCallback::iid, reinterpret_cast<void**>(&ended));
	IPtr<IStartDragCallback> heldCallback = owned(ended);
	IDragBitmapProvider* provider = nullptr;
	if(image)
		image->queryInterface(IDragBitmapProvider::iid, reinterpret_cast<void**>(&provider));
	IPtr<IDragBitmapProvider> heldImage = owned(provider);
	Gtk3Factory* factory = Gtk3Factory::get();
	return startGtk3Drag(view ? view->getWidget() : nullptr, data, provider, ended,
	                     factory ? factory->getGraphicsFactory() : nullptr);
}

} // namespace Quillmark::UI::Platform::Gtk3
