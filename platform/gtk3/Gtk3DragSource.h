#pragma once
// Drags out of a window's view: one GTK drag carries every file of the data source in one
// uri-list, our objects as the private target and the first item's other flavours; the image
// is the provider's drawing with its offset as the hot spot. How the drag ended reaches the
// callback once.

#include "ui/platform/IDataSource.h"
#include "ui/platform/IDragSource.h"

#include <string>
#include <vector>

namespace Quillmark::Graphics {
class IFactory;
}

typedef struct _GtkWidget GtkWidget;

namespace Quillmark::UI::Platform::Gtk3 {

// Largest side of a drag image; larger or not finite sizes give the 10 x 10 fallback.
constexpr double kMaxDragImageSide = 32767;

// 0 the drag started, 1 nothing was started (no press or motion under way, nothing to drag
// but text), 4 GTK refused it.
tresult startGtk3Drag(GtkWidget* view, IDataSource* data, IDragBitmapProvider* image, IStartDragCallback* callback,
                      Graphics::IFactory* graphics);

// One target a drag offers: its name, GTK's target flags and the flavour it writes.
struct DragTarget
{
	std::string name;
	uint32 flags = 0;
	uint32 flavour = 0;
};
enum DragFlavour : uint32
{
	kDragText,
	kDragRtf,
	kDragFiles,
	kDragPng,
	kDragObjects
};
// Files in one uri-list, our objects (same program only when nothing else goes with them),
// then the first item's text, rich text and picture.
std::vector<DragTarget> dragTargetsFor(IDataSource* data);

// The callback's result for the action a drop chose: copy and link 2, move 1, else 0.
int32 dragResultOfAction(int32 gdkAction);
// The image size to draw, or false for the fallback image.
bool usableDragImageSize(double width, double height);

} // namespace Quillmark::UI::Platform::Gtk3
