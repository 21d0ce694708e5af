/*
 * Creates, serves and ends the GTK platform's factory object. registerPlatform hands make and
 * destroy to the platform starter; make starts GTK first and then constructs the factory, whose
 * constructor reads the command line and loads the graphics and control back ends. The factory in
 * use, the back buffer choice and the graphics library path live at file scope, so the static
 * accessors work without an instance, and the last two survive from one factory to the next. A
 * library path must be set before make to reach the factory's own graphics, because the
 * constructor loads them.
 */
#include "platform/gtk3/Gtk3Factory.h"

#include "platform/flatcanvas/FlatCanvasLoader.h"
#include "platform/gtk3/Gtk3ControlFactory.h"
#include "platform/gtk3/Gtk3Display.h"
#include "platform/gtk3/Gtk3LiveObjects.h"
#include "platform/gtk3/Gtk3PathBrowser.h"
#include "platform/gtk3/Gtk3PlugViewWrapper.h"
#include "platform/gtk3/Gtk3View.h"
#include "ui/platform/MacFactory.h"
#include "ui/platform/NoFactory.h"

#include <climits>
#include <cstring>
#include <unistd.h>

namespace Quillmark::UI::Platform::Gtk3 {

namespace Gtk3FactoryDetail {

// Not owning: the constructor sets it and the destructor clears it.
Gtk3Factory* alive = nullptr;
// The constructor passes this in as the starting value, so a factory made later without the option
// keeps the choice of the one before.
BackBufferChoice backBuffer = BackBufferChoice::kDefault;

std::string& graphicsLibraryPath()
{
	// A static inside the function is built on first use, so the path can be set even while other
	// static objects are still being initialized.
	static std::string path;
	return path;
}

// For a program at /opt/app/bin/editor and the name "x.so" this gives "/opt/app/bin/x.so"; for one
// directly in the root the directory part is empty and the result is "/x.so". When the link can't
// be read, the bare name comes back.
std::string besideTheProgram(const char* name)
{
	char path[PATH_MAX];
	// readlink writes no terminating zero, so the string below is built from the returned length.
	const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
	if(length <= 0)
		return name;
	std::string program(path, size_t(length));
	const size_t slash = program.rfind('/');
	return (slash == std::string::npos ? std::string(".") : program.substr(0, slash)) + "/" + name;
}

// What the platform talks to when nobody handed it a context: every request is left to
// somebody else.
class NoContext final : public IContext
{
public:
	tresult queryInterface(const FUID& iid, void** object) override
	{
		if(!object)
			return ResultInvalidArgument;
		if(iid == IContext::iid || iid == FUnknown::iid)
		{
			*object = static_cast<IContext*>(this);
			return ResultOk;
		}
		*object = nullptr;
		return ResultNoInterface;
	}
	// The object is static, so constant counts keep a holder's release from ever ending it.
	uint32 addRef() override { return 1000; }
	uint32 release() override { return 1000; }

	// Null makes readBackBufferOption keep the current choice.
	ICommandLine* getCommandLine() override { return nullptr; }
	tresult getKeyDisplayString(uint32, IStringResult*) override { return ResultNotImplemented; }
	tresult createDesktopDragPeer(IDragPeer**) override { return ResultNotImplemented; }
	tresult canExecuteCommand(const char8*, const char8*) override { return ResultNotImplemented; }
	tresult executeCommand(const char8*, const char8*) override { return ResultNotImplemented; }
	FUnknown* createHostClasses() override { return nullptr; }
	const char16* translate(const char16*) override { return nullptr; }
	tresult storeWindowLocation(const char8*, const Geometry::Point&) override { return ResultNotImplemented; }
	tresult loadWindowLocation(const char8*, Geometry::Point&) override { return ResultNotImplemented; }
	tresult writeDump() override { return ResultNotImplemented; }
	tresult doIdle(int32) override { return ResultNotImplemented; }
	bool hasIdleWork() override { return false; }
	tresult setModifiers(uint32) override { return ResultNotImplemented; }
	tresult performStartupActions() override { return ResultNotImplemented; }
	tresult quit(int32) override { return ResultNotImplemented; }
	tresult releaseApplication() override { return ResultNotImplemented; }
	tresult openDocument(const char16*, int32) override { return ResultNotImplemented; }
	tresult setApplicationActive(bool) override { return ResultNotImplemented; }
	tresult setControllerFlag(uint8) override { return ResultNotImplemented; }
	tresult showAboutBox() override { return ResultNotImplemented; }
	tresult getApplicationName(IStringResult*) override { return ResultNotImplemented; }
	tresult setMessagesBlocked(bool&) override { return ResultNotImplemented; }
};

// Shared by every factory constructed with a null context.
NoContext noContext;

} // namespace Gtk3FactoryDetail

using namespace Gtk3FactoryDetail;

// Members are initialized in the order the header declares them: context comes before
// eventHandler, which receives it. While they are being built, get() does not yet answer this
// factory. Mode 3, the hosted mode, is also passed on to the icons and the scheme as a flag.
Gtk3Factory::Gtk3Factory(IContext* givenContext, uint8 platformMode, uint8 platformFlag)
: context(givenContext ? givenContext : &noContext),
  mode(platformMode),
  flag(platformFlag),
  eventHandler(platformMode, context.get()),
  icons(platformMode == 3),
  scheme(platformMode == 3)
{
	alive = this;
	// The context can't be null here, since noContext stands in for a missing one; only its
	// command line may be.
	backBuffer = readBackBufferOption(context->getCommandLine(), backBuffer);
	graphics = owned(createGraphicsFactory("default"));
	controls = owned(createGtk3ControlFactory());
	// In the hosted mode there is no application object, hence the test.
	if(Gtk3Application* application = eventHandler.getApplication())
		application->setPopupCloser([] { return Gtk3BaseWindow::closeAllPopups(); });
	// Drops read what they carry as the clipboard reads other programs' data.
	Gtk3View::setDropReader([](GtkSelectionData* data) -> IDataSource* { return Gtk3DataPackage::forSelection(data); });
}

Gtk3Factory::~Gtk3Factory()
{
	// Comes first, so that the listener hears nothing from a factory that is being taken apart.
	scheme.setListener(nullptr);
	// Inside another program, what it still holds of ours calls nothing of ours any more.
	if(mode == 3)
		releaseLiveObjects();
	// Dropped here by hand: left to the automatic order, the graphics would go only after the draw
	// menu and the controls, which are declared later.
	graphics = nullptr;
	// If another factory was constructed in the meantime, alive already names that one and must
	// stay.
	if(alive == this)
		alive = nullptr;
}

IFactory* Gtk3Factory::make(IContext* context, uint8 mode, uint8 flag)
{
	// GTK has to run before the constructor does, because the members built there belong to it.
	if(!startGtk())
	{
		std::fprintf(stderr, "Shelfwright: the GTK platform needs a display; it was not started\n");
		return nullptr;
	}
	return new Gtk3Factory(context, mode, flag);
}

// Takes only what make returned, as the cast is unchecked. Since release never deletes, this is
// the way a factory ends.
void Gtk3Factory::destroy(IFactory* factory)
{
	delete static_cast<Gtk3Factory*>(factory);
}

Gtk3Factory* Gtk3Factory::get()
{
	return alive;
}

// No reference is counted for the caller, because the counts are constant. The GPU option is a
// separate member object and answers for its own interface.
tresult Gtk3Factory::queryInterface(const FUID& iid, void** object)
{
	if(!object)
		return ResultInvalidArgument;
	if(iid == IFactory::iid || iid == FUnknown::iid)
	{
		*object = static_cast<IFactory*>(this);
		return ResultOk;
	}
	if(iid == IGPUAccelerationOption::iid)
		return gpuOption.queryInterface(iid, object);
	*object = nullptr;
	return ResultNoInterface;
}

// When the library could not be loaded, graphics is null and the placeholder factory's graphics
// answer instead.
Graphics::IFactory* Gtk3Factory::getGraphicsFactory()
{
	return graphics ? graphics.get() : NoFactory::instance().getGraphicsFactory();
}

IWindowFactory* Gtk3Factory::getWindowFactory()
{
	return &windows;
}

IControlFactory* Gtk3Factory::getControlFactory()
{
	return controls.get();
}

IPlugViewWrapperView* Gtk3Factory::createPlugViewWrapper(const PlugViewHostDescription& description)
{
	return Gtk3PlugViewWrapper::create(description);
}

void* Gtk3Factory::getPlatformService(const FUID& iid)
{
	// The result travels as void*, so the cast to the exact interface matters: the caller can only
	// turn it back into the type it asked for, and a base may lie at another address than the
	// object.
	if(iid == Alert::IDialog::iid)
		return static_cast<Alert::IDialog*>(&alert);
	return nullptr;
}

tresult Gtk3Factory::runPathBrowser(const PathBrowserConfiguration* configuration, PathBrowserResult* result)
{
	return runGtk3PathBrowser(configuration, result, &eventHandler, context.get());
}

// The path is looked up on each call, so a changed path counts from the next call on. The
// reference is detached, which makes the caller its owner. A null back end name means "default".
Graphics::IFactory* Gtk3Factory::createGraphicsFactory(const char8* backEndName)
{
	const std::string& configured = graphicsLibraryPath();
	const std::string path = configured.empty() ? besideTheProgram("libflatcanvas.so.2") : configured;
	return Graphics::loadFlatCanvas(path.c_str(), backEndName ? backEndName : "default").detach();
}

// Given "--windowbackbuffer bitmap --windowbackbuffer window" the result is kWindow. Given
// "--windowbackbuffer --windowbackbuffer bitmap" the second word is used up as an unknown value,
// "bitmap" is then passed over as an ordinary argument, and the choice stays as it was.
BackBufferChoice Gtk3Factory::readBackBufferOption(ICommandLine* commandLine, BackBufferChoice current)
{
	if(!commandLine)
		return current;
	const int32 count = commandLine->getCount();
	for(int32 index = 0; index < count; index++)
	{
		const char8* text = nullptr;
		int32 length = 0;
		// Arguments that can't be read are passed over rather than ending the search. The text is
		// used with its length, so no terminating zero is relied on.
		if(commandLine->getArgument(index, text, length) != ResultOk || !text || length < 0)
			continue;
		if(std::string_view(text, size_t(length)) != "--windowbackbuffer")
			continue;
		// The value is taken (and skipped) whatever it says.
		if(++index >= count)
			break;
		if(commandLine->getArgument(index, text, length) != ResultOk || !text || length < 0)
			continue;
		const std::string_view value(text, size_t(length));
		if(value == "bitmap")
			current = BackBufferChoice::kBitmap;
		else if(value == "window")
			current = BackBufferChoice::kWindow;
	}
	return current;
}

BackBufferChoice Gtk3Factory::getBackBufferChoice()
{
	return backBuffer;
}

// An empty path returns to the library beside the program. Graphics loaded earlier are not
// exchanged.
void Gtk3Factory::setGraphicsLibraryPath(const std::string& path)
{
	graphicsLibraryPath() = path;
}

void registerPlatform()
{
	// The two belong together: destroy casts to the very type that make constructs.
	setPlatformMaker(&Gtk3Factory::make, &Gtk3Factory::destroy);
}

} // namespace Quillmark::UI::Platform::Gtk3
