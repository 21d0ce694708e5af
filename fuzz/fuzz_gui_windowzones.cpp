// A window's stored zone state is outside data: the input is read as an XML attribute tree and
// as a binary one, and each tree is restored into a fixed window of two containers whose
// contents a creator builds, then stored again.
#include "archive/FAttributes.h"
#include "archive/FBinArchive.h"
#include "archive/FXmlArchive.h"
#include "files/FMemoryStream.h"
#include "fuzz/FuzzHeadlessDesktop.h"
#include "gui/controls/UContainer.h"
#include "gui/view/UUIGateway.h"
#include "gui/window/UWindow.h"
#include "gui/zones/UViewCreator.h"
#include "gui/zones/WindowZonesHandler.h"
#include "ui/layout/Flow.h"

#include <cstdint>

using namespace Quillmark;

namespace {

// Builds a new view for whatever id it is asked for, including ids that come from the stored
// state, and never refuses one.
class ZoneFuzzCreator : public WindowZones::UViewCreator
{
public:
	UView* createView(const char8* rodaridId) override
	{
		auto* view = new UView(Rect(0, 0, 80, 40), nullptr);
		view->setUIViewName(rodaridId);
		view->setLayoutSpec({{80, 40}, {10, 10}, {400, 400}});
		return view;
	}
};

// Adds a named container whose flow layout maps the given area. The area text must match one
// linked in registerWindow, as "list-area" does for box-a.
void addBox(UWindow& window, const char8* name, const Rect& frame, const char8* area)
{
	auto* box = new UContainer(frame, nullptr);
	box->setUIViewName(name);
	window.addView(box);
	// The local handle holds the new flow until the function returns; share gives the view a
	// handle of its own, so the layout outlives this one.
	auto flow = Core::RefPtr<UI::Layout::Flow>::adopt(new UI::Layout::Flow);
	flow->innerResize = true;
	flow->addMapping(UI::Layout::MappingRef::adopt(new UI::Layout::MappingBase(UI::Layout::Mapping::kPlain, area)));
	UI::ViewContext::setLayout(*box->getUIView(), UI::LayoutRef::share(flow.get()));
}

IPtr<FMemoryStream> streamOf(const uint8_t* data, size_t size)
{
	IPtr<FMemoryStream> stream = owned(new FMemoryStream);
	// Empty input skips the write and leaves an empty stream.
	if(size > 0)
		stream->writeRaw(data, int64(size));
	// Writing leaves the position behind the data, so without this step a reader would start at
	// the end.
	stream->seek(0, 0);
	return stream;
}

// Saving goes into a fresh tree that is then dropped; it is there to run the save code on whatever
// state the restore left.
void restoreInto(UWindow& window, FAttributes& tree)
{
	WindowZones::Handler* handler = WindowZones::Handler::instance();
	handler->restoreState(&window, tree);
	IPtr<FAttributes> written = owned(new FAttributes);
	handler->saveState(&window, *written);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if(!FuzzHeadlessDesktop::setUpOnce())
		return 0;
	// The static initialiser runs once per process, so later inputs do not install the gateway
	// again.
	static const bool gateway = [] {
		if(Core::IAppContext* application = Core::getAppContext())
			UUIGateway::install(application->registry());
		return true;
	}();
	(void)gateway;
	WindowZones::Handler* handler = WindowZones::Handler::instance();
	// The handler is one instance shared by all runs, so it is reset here and again at the end to
	// keep one input's state out of the next.
	handler->reset();
	IPtr<UWindow> window = owned(new UWindow(Rect(50, 50, 450, 350), UWindow::kStyleSizable, u"zones"));
	// registerWindow and unregisterWindow below use the same name; the three must change together.
	window->setUIViewName("zone-window");
	// The window is 400 by 300 (450 - 50 and 350 - 50), and the two boxes of height 150 fill it
	// from top to bottom.
	addBox(*window, "box-a", Rect(0, 0, 400, 150), "list-area");
	addBox(*window, "box-b", Rect(0, 150, 400, 300), "pane-area");
	window->open();
	ZoneFuzzCreator creator;
	WindowZones::UViewCreator::registerWindow("zone-window")->link("list", "list-area").link("pane", "pane-area");
	creator.attach(window);

	IPtr<FMemoryStream> xml = streamOf(data, size);
	IPtr<FAttributes> fromXml = owned(new FAttributes);
	{
		// The block ends the archive before its tree is used. The read result is not tested, so a
		// tree left empty or partly filled is restored as well.
		FXmlArchive archive(xml.get(), FXmlArchive::kRead);
		archive.readAttributes("Zones", *fromXml);
	}
	restoreInto(*window, *fromXml);

	// The same bytes get a new stream, because the XML reader has moved the position of the first.
	IPtr<FMemoryStream> binary = streamOf(data, size);
	IPtr<FAttributes> fromBinary = owned(new FAttributes);
	{
		FBinArchive archive(binary.get(), FBinArchive::kRead);
		archive.readAttributes(*fromBinary);
	}
	// This restore meets the window as the XML one left it, so replacing an earlier state is
	// exercised too.
	restoreInto(*window, *fromBinary);

	// The creator is detached and the name unregistered while the window still exists; closing
	// comes after that.
	WindowZones::UViewCreator::storeAndDetach(window);
	WindowZones::UViewCreator::unregisterWindow("zone-window");
	window->closeAndRelease();
	handler->reset();
	return 0;
}
