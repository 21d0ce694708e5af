/*
 * Checks how the global platform lookup answers: getFactory(), getEventHandler() and
 * getControlFactory() lead to an installed factory while there is one, and otherwise to the shared
 * NoFactory instance. The tests share this process-wide state, so order counts. The threaded test
 * has to run first to meet the null platform before its first use, and the test that installs a
 * factory also tears it down, leaving the null platform for whatever runs next. The remaining
 * tests pin the neutral answers of the null services, the queryInterface and counting rules of
 * those static objects, and the interface identifiers in text form.
 */
#include "ui/platform/IAlert.h"
#include "ui/platform/IDataSource.h"
#include "ui/platform/IDragSource.h"
#include "ui/platform/IPathBrowser.h"
#include "ui/platform/IPlugViewObsolete.h"
#include "ui/platform/IPlugViewWrapperView.h"
#include "ui/platform/ITextControls.h"
#include "ui/platform/MacFactory.h"
#include "ui/platform/NoFactory.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace Quillmark::UI::Platform {
namespace {

std::string idText(const FUID& id)
{
	// Room for 32 hexadecimal digits and the terminator, which is the length of the texts in the
	// identifier table at the end.
	char8 text[33];
	id.toString(text);
	return text;
}

// A platform of the test's own, installed in the global.
struct TestFactory final : NoService<IFactory>
{
	// Differs on purpose from the null platform, which answers null here.
	FUnknown* getExtensions() override { return this; }
	Graphics::IFactory* getGraphicsFactory() override { return nullptr; }
	IWindowFactory* getWindowFactory() override { return nullptr; }
	// Answers the address of a member, so that a test can tell by comparing pointers that a lookup
	// really went through this factory and not through the null platform's own control factory.
	IControlFactory* getControlFactory() override { return &controls; }
	IMenuFactory* getMenuFactory() override { return nullptr; }
	IMouseCursorFactory* getMouseCursorFactory() override { return nullptr; }
	IEventHandler* getEventHandler() override { return &events; }
	IMonitorInfo* getMonitorInfo() override { return nullptr; }
	IClipboard* getClipboard() override { return nullptr; }
	IIconFactory* getIconFactory() override { return nullptr; }
	IPrinter* getPrinter() override { return nullptr; }
	IColorSelector* getColorSelector() override { return nullptr; }
	UI::Platform::IScheme* getScheme() override { return nullptr; }
	void* getPlatformService(const FUID&) override { return nullptr; }
	IPlugViewWrapperView* createPlugViewWrapper(const PlugViewHostDescription&) override { return nullptr; }
	FUnknown* createScope(uint8) override { return nullptr; }
	tresult runPathBrowser(const PathBrowserConfiguration*, PathBrowserResult*) override { return ResultOk; }
	Graphics::IFactory* createGraphicsFactory(const char8*) override { return nullptr; }

	// Held by value: both services live exactly as long as the factory, and pointers to them
	// dangle once it is deleted.
	NoControlFactory controls;
	NoEventHandler events;
	// Points at a flag outside the factory, because the flag is read after the factory is gone. It
	// stays null in a factory that is never handed to the destroy function.
	bool* destroyed = nullptr;
};

} // namespace

// Registered first in this program's only user of the null platform, so that it sees the
// platform's first use.
TEST(PlatformSeamTest, ThreadsAskingAtOnceGetOneNullPlatform)
{
	// Sized before the first thread starts, so the elements never move. Each thread writes only
	// its own slot, which is why no lock is needed.
	std::vector<IFactory*> answers(8);
	std::vector<std::thread> threads;
	for(size_t i = 0; i < answers.size(); i++)
		threads.emplace_back([&answers, i] { answers[i] = getFactory(); });
	// The answers may be read only after the joins, which also make the threads' writes visible
	// here. Destroying a std::thread that is still joinable would end the program.
	for(std::thread& thread : threads)
		thread.join();
	// Eight equal addresses show that racing first calls did not end up with different instances.
	for(IFactory* answer : answers)
		EXPECT_EQ(answer, &NoFactory::instance());
}

// The service getters give real objects, so callers can chain calls through them without null
// checks. What those objects are asked to create is null, and operations that return a tresult
// answer ResultNotImplemented.
TEST(PlatformSeamTest, NullPlatformAnswersNeutrally)
{
	IFactory* factory = getFactory();
	EXPECT_EQ(getFactory(), factory);
	EXPECT_EQ(factory->getExtensions(), nullptr);
	// A scheme object exists and is reached through getScheme() further down, yet it is not
	// offered by identifier here.
	EXPECT_EQ(factory->getPlatformService(UI::Platform::IScheme::iid), nullptr);
	EXPECT_EQ(factory->createPlugViewWrapper(PlugViewHostDescription{}), nullptr);
	EXPECT_EQ(factory->createScope(1), nullptr);
	EXPECT_EQ(factory->createGraphicsFactory(nullptr), nullptr);

	Graphics::IFactory* graphics = factory->getGraphicsFactory();
	EXPECT_EQ(graphics->createPath(), nullptr);
	EXPECT_EQ(graphics->createDrawDevice(nullptr), nullptr);
	EXPECT_EQ(graphics->getBitmapService(), nullptr);
	EXPECT_EQ(graphics->getFilterFactory(), nullptr);
	EXPECT_EQ(graphics->getFontCollection(), nullptr);

	EXPECT_EQ(factory->getWindowFactory()->createWindow(UI::Platform::WindowDescription{}), nullptr);
	EXPECT_EQ(factory->getWindowFactory()->createOverlay(OverlayDescription{}), nullptr);
	EXPECT_EQ(factory->getMenuFactory()->createMenuBar(nullptr), nullptr);
	EXPECT_EQ(factory->getMenuFactory()->createPopupMenu(nullptr), nullptr);
	IControlFactory* controls = getControlFactory();
	// The free function and the factory's own getter must lead to the same object, so that code
	// may use either. The event handler is held to the same rule below.
	EXPECT_EQ(controls, factory->getControlFactory());
	EXPECT_EQ(controls->createTextButton(), nullptr);
	EXPECT_EQ(controls->createCheckBox(), nullptr);
	EXPECT_EQ(controls->createRadioButton(), nullptr);
	EXPECT_EQ(controls->createProgressBar(), nullptr);
	EXPECT_EQ(controls->createTextEditField(kSecure), nullptr);
	EXPECT_EQ(controls->createScrollBar(kVertical), nullptr);
	EXPECT_EQ(controls->createListBox(), nullptr);
	EXPECT_EQ(controls->createTextEditor(0), nullptr);
	EXPECT_EQ(controls->reserved(), ResultNotImplemented);
	EXPECT_EQ(factory->getIconFactory()->createIcon("kIconApplication"), nullptr);
	EXPECT_EQ(factory->getIconFactory()->createFileIcon("/"), nullptr);
	EXPECT_EQ(factory->getMouseCursorFactory()->createCursor("arrow"), nullptr);
	EXPECT_EQ(factory->getMouseCursorFactory()->createCursorCreator({16, 16}, {0, 0}), nullptr);
	EXPECT_EQ(factory->getClipboard()->getData(), nullptr);

	IEventHandler* events = getEventHandler();
	EXPECT_EQ(events, factory->getEventHandler());
	// Starting and stopping report success although there is no event loop, so a caller that
	// checks these results can carry on.
	EXPECT_TRUE(events->initialize());
	EXPECT_TRUE(events->terminate());
	events->run(); // returns at once
	EXPECT_FALSE(events->processNextEvent());
	EXPECT_FALSE(events->hasPendingEvent());
	EXPECT_FALSE(events->waitForKeyUp(4));
	EXPECT_EQ(events->trackClickOrDrag(), 0);
	EXPECT_EQ(events->getDoubleClickTime(), 1u);
	// Only the low 16 bits survive: 0x12345 loses its leading 1 and comes back as 0x2345.
	EXPECT_EQ(events->translateVirtualKey(0x12345), 0x2345);
	Geometry::Point position;
	EXPECT_FALSE(events->getMousePosition(position));
	EXPECT_EQ(events->getMouseButtons(), 0u);
	EXPECT_EQ(events->getModifiers(), 0u);
	EXPECT_FALSE(events->checkUserCancel());
	EXPECT_FALSE(events->hasEventLoop());
	EXPECT_TRUE(events->isMainThread());
	EXPECT_EQ(events->handleApplicationRequest(), ResultNotImplemented);

	IMonitorInfo* monitors = factory->getMonitorInfo();
	Geometry::Rect rect, visible;
	// One monitor with index 0 is reported, yet its rectangle is refused. A caller therefore has
	// to check the result of getMonitorRect() and cannot conclude from the count that the
	// rectangle was filled in.
	EXPECT_EQ(monitors->getMonitorCount(), 1);
	EXPECT_EQ(monitors->getMainMonitorIndex(), 0);
	EXPECT_FALSE(monitors->getMonitorRect(0, 0, rect));
	EXPECT_EQ(monitors->getRefreshRate(0), 60.0);
	EXPECT_EQ(monitors->getMonitorAttributes(0, nullptr), ResultNotImplemented);
	EXPECT_FALSE(monitors->getDesktopRect(rect));
	EXPECT_FALSE(monitors->getMainScreenAreas(rect, visible));
	EXPECT_EQ(monitors->getMonitorFlags(), 0u);
	EXPECT_EQ(monitors->getColorDepth(), 32);
	EXPECT_EQ(monitors->captureScreenRect(nullptr, rect), nullptr);

	IPrinter* printer = factory->getPrinter();
	PageInfo page;
	EXPECT_EQ(printer->createPrintJob(1), nullptr);
	// A braced list evaluates its elements from left to right, so the calls run in the order
	// written.
	for(tresult result : {printer->getPageInfo(page), printer->reserved3(), printer->runPageSetup(), printer->reserved5(),
	                      printer->reserved6()})
		EXPECT_EQ(result, ResultNotImplemented);
	EXPECT_EQ(factory->getColorSelector()->open(nullptr, 0xFF000000), ResultNotImplemented);
	EXPECT_EQ(factory->getColorSelector()->close(nullptr), ResultNotImplemented);
	UI::Platform::IScheme* scheme = factory->getScheme();
	// These only give the scheme calls something to write to; the result codes are all that is
	// checked.
	uint32 color = 0;
	int32 appearance = 0;
	double metric = 0;
	for(tresult result : {scheme->setListener(nullptr), scheme->getNamedColor("x", color), scheme->getAppearance(appearance),
	                      scheme->getSystemColor(0, color), scheme->getMetric(0, metric)})
		EXPECT_EQ(result, ResultNotImplemented);
	EXPECT_EQ(factory->runPathBrowser(nullptr, nullptr), ResultNotImplemented);
}

// Puts the null factory and its services through one set of checks, each object paired with the
// interface identifier it has to answer to.
TEST(PlatformSeamTest, NullObjectsAreStaticInterfaces)
{
	IFactory* factory = getFactory();
	struct Row
	{
		FUnknown* object;
		FUID iid;
	} rows[] = {
	    {factory, IFactory::iid},
	    {factory->getGraphicsFactory(), Graphics::IFactory::iid},
	    {factory->getWindowFactory(), IWindowFactory::iid},
	    {factory->getMenuFactory(), IMenuFactory::iid},
	    {factory->getControlFactory(), IControlFactory::iid},
	    {factory->getEventHandler(), IEventHandler::iid},
	    {factory->getMonitorInfo(), IMonitorInfo::iid},
	    {factory->getClipboard(), IClipboard::iid},
	    {factory->getIconFactory(), IIconFactory::iid},
	    {factory->getPrinter(), IPrinter::iid},
	    {factory->getColorSelector(), IColorSelector::iid},
	    {factory->getMouseCursorFactory(), IMouseCursorFactory::iid},
	    {factory->getScheme(), UI::Platform::IScheme::iid},
	};
	for(const Row& row : rows)
	{
		std::string name = idText(row.iid);
		// Starts as a non-null value, so that the null check after the refused request proves
		// queryInterface clears the output itself.
		void* answer = reinterpret_cast<void*>(1);
		// A missing output pointer is refused even though the identifier is one the object
		// supports.
		EXPECT_EQ(row.object->queryInterface(row.iid, nullptr), ResultInvalidArgument) << name;
		EXPECT_EQ(row.object->queryInterface(IPlugView::iid, &answer), ResultNoInterface) << name;
		EXPECT_EQ(answer, nullptr) << name;
		EXPECT_EQ(row.object->queryInterface(row.iid, &answer), ResultOk) << name;
		// The raw pointer is read as an FUnknown without adjustment, so the comparison holds only
		// if the answered interface starts at the same address as the object's FUnknown base.
		EXPECT_EQ(static_cast<FUnknown*>(answer), row.object) << name;
		EXPECT_EQ(row.object->queryInterface(FUnknown::iid, &answer), ResultOk) << name;
		EXPECT_EQ(static_cast<FUnknown*>(answer), row.object) << name;
		// The constant 1000 shows that nothing is counted. Two successful queries and one addRef
		// stand against two releases, and a real counter would give differing numbers. Callers may
		// follow the usual pairing without ever ending a static object.
		EXPECT_EQ(row.object->addRef(), 1000u) << name;
		EXPECT_EQ(row.object->release(), 1000u) << name;
		EXPECT_EQ(row.object->release(), 1000u) << name;
	}
}

// Takes a factory through its whole life in the global: published, found by the lookups, defended
// against a second one, destroyed, and replaced by the null platform.
TEST(PlatformSeamTest, InstalledFactoryAnswersUntilDestroyed)
{
	bool destroyed = false;
	// Allocated with new because the destroy function passed to publish() ends it with delete.
	auto* installed = new TestFactory;
	installed->destroyed = &destroyed;
	// Captures nothing, which keeps it convertible to a plain function pointer. That is why the
	// flag is reached through the factory and not through a capture.
	auto destroy = [](IFactory* factory) {
		// The cast down is valid because only a TestFactory is published together with this
		// function. The flag pointer lives inside the object, so it has to be used before the
		// delete.
		auto* test = static_cast<TestFactory*>(factory);
		*test->destroyed = true;
		delete test;
	};
	// Stops the test on failure, since everything below relies on the factory being installed.
	ASSERT_TRUE(MacFactory::publish(installed, destroy));
	EXPECT_EQ(MacFactory::get(), installed);
	EXPECT_EQ(getFactory(), installed);
	EXPECT_EQ(getEventHandler(), &installed->events);
	EXPECT_EQ(getControlFactory(), &installed->controls);
	// A stack object will do, since publish() has to refuse it while another factory is installed
	// and so never becomes responsible for destroying it.
	TestFactory second;
	EXPECT_FALSE(MacFactory::publish(&second, nullptr));
	EXPECT_EQ(getFactory(), installed);

	// Runs the destroy function given to publish(). From here on, installed dangles and must not
	// be dereferenced.
	destroyMacFactory();
	EXPECT_TRUE(destroyed);
	EXPECT_EQ(MacFactory::get(), nullptr);
	EXPECT_EQ(getFactory(), &NoFactory::instance());
	destroyMacFactory(); // nothing installed: nothing happens
	// Null is refused even while the place is free, so a successful publish always means that a
	// real factory is installed.
	EXPECT_FALSE(MacFactory::publish(nullptr, nullptr));
}

// Holds each identifier against a literal. Interfaces find each other by comparing identifiers, so
// one changed digit would make queryInterface refuse a face the other side does have.
TEST(PlatformSeamTest, IdentifiersAsTheInterfacesPrintThem)
{
	struct Row
	{
		FUID iid;
		// The digits without separators and in upper case, because the comparison is by text and
		// case counts.
		const char8* text;
	} rows[] = {
	    {IFactory::iid, "7ABABD6B99574D12BE3753B7A6110F71"},
	    {IWindowFactory::iid, "0048FCDCA2D045D685277873EB3A4FE6"},
	    {IMenuFactory::iid, "9607862570A149CAA4DF411DAE157451"},
	    {IControlFactory::iid, "1F9FA72DA4CE024DA3938EC7414BF5DE"},
	    {IEventHandler::iid, "975DA69180AD2F45ABE866CA3119A832"},
	    {IMonitorInfo::iid, "6C4A6E8C35E14B95A64A28EACE22ED53"},
	    {IClipboard::iid, "B02CEF0B81D14D148A4E7B5A5D0B3A3F"},
	    {IIconFactory::iid, "D6D7FDA20D3D465181EFCD374B03AAC7"},
	    {IPrinter::iid, "A91672D2CC7B4283826534A4EBBB259F"},
	    {IColorSelector::iid, "05A63E42490F4B14B7295095DBDEAEDB"},
	    {IMouseCursorFactory::iid, "E500AF43FE0D47A286D32C382249A0D1"},
	    {UI::Platform::IScheme::iid, "2EDD455833A94E4A823C66F1356D40A9"},
	    {FUnknown::iid, "0000000000000000C000000000000046"},
	    {IPlugView::iid, "5BC32507D06049EAA6151B522B755B29"},
	    {IPlugFrame::iid, "367FAF01AFA946938D4DA2A0ED0882A3"},
	    {IPlugViewRodaridScaleSupport::iid, "65ED96908AC445258AADEF7A72EA703F"},
	    {IPlugViewRenderScaleSupport::iid, "DD4DD269787649819A248FEB89C625E5"},
	    {IPluginHostView::iid, "648E16BFB19048779C86C1D7299133D1"},
	    {IPluginHostView2::iid, "FCA5DD1F637144B5829A5058BDFA2069"},
	    {IContainer::iid, "87C76FC0186445489BBA0FC7FE9A36BA"},
	    {Kpx::IParameterFinder::iid, "0F618302215D4587A512073C77B9D383"},
	    {IButton::iid, "61575F13AC8FBF469E52C5F17862F355"},
	    {ITextButton::iid, "7564CB2630A61A4A9D33DADB5A9EB452"},
	    {ICheckBox::iid, "53B7858021A5C04B86378482BDD77722"},
	    {IRadioButton::iid, "A21D1CBB217D624DA40F3AEFA7DE969B"},
	    {IProgressBar::iid, "89C87CA1C3B52F4C93E343F30FFDF34A"},
	    {IScrollBar::iid, "C0C52A98A9112E42A57F3F93911FF12F"},
	    {IListBox::iid, "71A75B48571842E09B9389A592229845"},
	    {IOptimalControlSize::iid, "2D74437E6BA3D147B8CF5BD0719C8494"},
	    {IFocusSupport::iid, "8EB266A052424EAEA6B7B6D14995E4A2"},
	    {IControlNoKeyboardFocusTag::iid, "393C09FFD18B4BC99A1EFB873C23910D"},
	    {UI::Platform::IStringResult::iid, "BF57CF63BC164C238AF4A8ACB8AAEC2C"},
	    {IDataSource::iid, "5EC9252FA24948634BCDF5AA7B61AB99"},
	    {Alert::IDialog::iid, "CF851CF864954EC8B94BF9760C1EB924"},
	    {ITextEditField::iid, "860F08AED8343441B9126B1841E0B50F"},
	    {IMacTextEditField::iid, "BBEDF314970941C1B7E7DAC2B4F8753E"},
	    {ITextEditor::iid, "5C166A68AEC1E241B4C9173790011DBE"},
	    {IWindow::iid, "AC152860CDFC48F686E4D94C078D88D1"},
	    {IFramePlugView::iid, "DE243CCB669345A99E76057396BC467A"},
	    {IPlugViewObsolete::iid, "AA3E50FFB78840EEADCD48E8094CEDB7"},
	    {IPlugView2Obsolete::iid, "69BB5DECACA84AE3AC5572639397C636"},
	    {IPlugFrameObsolete::iid, "5D47C04FFEBF47D8B98DA1569CA40721"},
	};
	// idText() gives a std::string, so this compares contents and not pointers.
	for(const Row& row : rows)
		EXPECT_EQ(idText(row.iid), row.text);
}

} // namespace Quillmark::UI::Platform
