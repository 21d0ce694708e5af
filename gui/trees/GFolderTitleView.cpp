/*
 * Shows the current folder of a folder viewer and keeps the line up to date. The view registers as
 * a dependent of the viewer; a change notice runs through update to updateTitle, which stores the
 * path as the view's name and asks for a redraw, and draw then reads that name. The viewer is
 * referenced and followed until the view is destroyed.
 */
#include "gui/trees/GFolderTitleView.h"

#include "components/TranslatedString.h"
#include "graphics/gtk/Brush.h"
#include "graphics/gtk/PortDevice.h"
#include "gui/trees/GFolderViewer.h"
#include "gui/trees/GTree.h"
#include "gui/view/UScheme.h"

namespace Quillmark {

namespace GFolderTitleViewDetail {

// Where a new path starts to differ from the label before it.
constexpr int32 kPathLeft = 50;
constexpr int32 kFrameType = 3;
constexpr int32 kTitleFont = 1;

} // namespace GFolderTitleViewDetail

using namespace GFolderTitleViewDetail;

GFolderTitleView::GFolderTitleView(const Rect& rect, GFolderViewer* folderViewer)
: UView(rect, nullptr)
{
	updateClientRect();
	follow(folderViewer);
	updateTitle();
}

GFolderTitleView::GFolderTitleView(const GFolderTitleView& other)
: UView(other)
{
	follow(other.viewer);
}

GFolderTitleView::~GFolderTitleView()
{
	if(viewer)
	{
		// Deregister first: the release may destroy the viewer.
		viewer->removeDependent(this);
		viewer->release();
	}
}

void GFolderTitleView::follow(GFolderViewer* folderViewer)
{
	// Overwrites the pointer without letting go of an earlier viewer, so this is for constructors,
	// where none is held yet.
	viewer = folderViewer;
	if(viewer)
	{
		viewer->addRef();
		viewer->addDependent(this);
	}
}

void GFolderTitleView::updateClientRect()
{
	// From the frame: the client size would shrink the inset again at every resize.
	const Point frame = getFrameSize();
	// A frame of 300 by 20 gives (2, 2) to (299, 18).
	setClientRect(Rect(2, 2, frame.x - 1, frame.y - 2));
}

void GFolderTitleView::update(CmObject* changed, int32 message)
{
	if(viewer && changed == static_cast<CmObject*>(viewer))
		updateTitle();
}

void GFolderTitleView::updateTitle()
{
	GTreeEntry* folder = viewer ? viewer->getCurrentFolder() : nullptr;
	GTree* tree = viewer ? viewer->getTree() : nullptr;
	String path;
	// Without a folder, a tree or a path the old title stays and nothing is redrawn.
	if(!folder || !tree || !tree->getPath(folder, path, u'\\', nullptr))
		return;
	setName(path.text16());
	const Rect client = getClientBounds();
	redrawRect(Rect(kPathLeft, 0, client.getWidth(), client.getHeight()));
}

void GFolderTitleView::drawBackground(const Rect&)
{
	UScheme* scheme = getScheme();
	if(!scheme)
		return;
	GTK::PortDevice port(this);
	port.prepare(GTK::IDevice::kFrame);
	scheme->drawPart(port, Rect(1, 1, getFrameRect().getWidth(), getFrameRect().getHeight() - 1), kFrameType, nullptr);
}

int32 GFolderTitleView::draw(const Rect& updateRect)
{
	{
		// This port is destroyed at the end of the block, before the base class draws.
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(getBackgroundColor()));
		port.fillRect(updateRect);
		if(UScheme* scheme = getScheme())
		{
			const Rect client = getClientBounds();
			Rect text(scheme->getMetric(UScheme::findMetricIndex("margin")), 0, client.getWidth(), client.getHeight());
			GTK::Font font(scheme->getFont(kTitleFont));
			font.setColor(GTK::Color(GTK::kBlackColor));
			port.setFont(font);
			// Built at the first draw that has a scheme and shared by all title views from then
			// on.
			static const TranslatedString viewing(u"Viewing: ", "GFolderTitleView");
			String line(viewing.text());
			line.append(getName().text16());
			port.drawStringInRect(line.text16(), text, 1, 0);
		}
	}
	return UView::draw(updateRect);
}

} // namespace Quillmark
