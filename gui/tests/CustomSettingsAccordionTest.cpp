// Accordion sections of custom-settings views: which items get a section, reuse across
// rebuilds, headers normal and compact, the control item's headerless section, the drag hover
// on the test clock, the separator line, the last content's inset and the pixels of headers
// and hilites; and their coordinator: exclusive expansion with and without Command, the menu
// entry, the stored "Expanded" and "Exclusive", and the values and views it must let go.

#include "CustomSettingsControllerSupport.h"
#include "ManualTimers.h"
#include "ValueTestSupport.h"

#include "base/values/IntValue.h"
#include "core/ComponentProvider.h"
#include "gui/app/UController.h"
#include "gui/appui/colors/AppColor.h"
#include "gui/customsettings/CustomSettingsModelCache.h"
#include "gui/customsettings/accordion/CustomSettingsAccordionCoordinator.h"
#include "gui/customsettings/accordion/CustomSettingsAccordionViewFactory.h"
#include "gui/customsettings/accordion/CustomSettingsSection.h"

namespace Quillmark::CustomSettings::AccordionTesting {
namespace {

// Opaque ARGB values in the form pixel() returns, so a colour read back from the window can be
// compared directly.
constexpr uint32 kRed = 0xFFFF0000;
constexpr uint32 kGreen = 0xFF00FF00;
constexpr uint32 kBlue = 0xFF0000FF;

// Every test names its items and models apart: the coordinator keeps their states for the
// whole process.
std::string unique(const std::string& base)
{
	// The counter is shared by all bases, so two calls with "a" might give "a#1" and "a#2". With a
	// repeated ID a section would start in the state an earlier test left, because the coordinator
	// keeps the first registration.
	static int32 counter = 0;
	return base + "#" + std::to_string(++counter);
}

// The name does double duty: it selects the view the owner makes as content, here a colour, and it
// is the header's title. The ID alone decides which expanded state the section shares.
ItemPtr sectionItem(const char* name, const std::string& id, int32 type = kItemTemplate, int32 style = 0,
                    const char* condition = "")
{
	ItemDesc desc;
	desc.name = name;
	desc.id = id;
	desc.type = type;
	desc.style = style;
	desc.condition = condition;
	// Widens each char to one char16_t, which is right for ASCII names such as "red".
	desc.title = std::u16string(name, name + std::char_traits<char>::length(name));
	return ItemImpl::make(desc);
}

// The sub-controller "accordion" that asks for compact headers.
class OptionsController : public FController, public IAccordionOptions
{
public:
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		// Answers for the options interface first and leaves the other interfaces to the base
		// class.
		SW_QUERY_INTERFACE(iid, obj, IAccordionOptions)
		return FController::queryInterface(iid, obj);
	}
	// Forwarded to FController, so the object has one reference count whichever interface it is
	// held through.
	uint32 addRef() override { return FController::addRef(); }
	uint32 release() override { return FController::release(); }
	uint32 getAccordionOptions() override { return kCompactHeaders; }
};

class CustomSettingsAccordionTest : public Testing::ControllerTest
{
protected:
	void SetUp() override
	{
		ControllerTest::SetUp();
		// The names that sectionItem() is given; the owner paints a content view in the colour
		// found here.
		owner->colors = {{"red", kRed}, {"green", kGreen}, {"blue", kBlue}};
		// The controller is one instance for the whole process, so held modifiers would carry over
		// between tests. They are cleared before and after each one.
		UController::instance().setModifiers(0);
	}
	void TearDown() override
	{
		UController::instance().setModifiers(0);
		ControllerTest::TearDown();
	}
	// An accordion of the items in a view of 200 x 180.
	void build(std::vector<ItemPtr> items, uint16 style = 0)
	{
		const int32 spacing[4] = {0, 0, 0, 0};
		factory = createViewFactory(4, spacing);
		ModelImplPtr model = makeModel(std::move(items), style);
		// The exclusive option is recorded under the model's name, so a name used twice would
		// bring back the earlier model's option.
		model->name = unique("Accordion");
		bind(model, factory.get());
		view->setRect(Rect(0, 0, 200, 180), true);
		// Settles the frames at once, so that tests can read heights and click headers right after
		// building.
		view->layoutNow();
	}
	void rebuild()
	{
		// Runs the same factory over the same settings and container without binding again, so
		// sections already in the view can be reused.
		factory->createViews(settings.get(), view.get());
		view->layoutNow();
	}
	Section* section(int32 index) const
	{
		// Null for an index past the last child, and for a child that is no section; sections()
		// shows the latter as "?".
		return index < view->getChildCount() ? castTo<Section>(view->getChild(index)) : nullptr;
	}
	// The item IDs of the sections, "+" after an expanded one.
	std::string sections() const
	{
		std::string text;
		for(int32 index = 0; index < view->getChildCount(); index++)
		{
			Section* shown = section(index);
			text += text.empty() ? "" : " ";
			// An open section a#1 before a closed b#2 reads "a#1+ b#2", so one string comparison
			// checks order, presence and state together.
			text += shown ? std::string(shown->getItemID()) + (shown->isExpanded() ? "+" : "") : "?";
		}
		return text;
	}
	// Presses the header in the window, as the user does, Command held or not.
	void clickHeader(Section* target, int16 modifiers = 0)
	{
		// The modifiers go both to the application's controller and into the posted click, so code
		// that asks either one sees the same keys.
		UController::instance().setModifiers(uint32(modifiers));
		Point middle(target->getHeader()->getWidth() / 2, target->getHeader()->getHeight() / 2);
		// Converts the point in place from the header's coordinates to the window's, which the
		// posted click needs.
		target->getHeader()->localToWindow(middle);
		controller->postClick(platformOf(*window), middle.x, middle.y, modifiers);
		controller->processAll();
		UController::instance().setModifiers(0);
		::Quillmark::Testing::deliverDeferred();
		// The layout comes after the deferred messages, so that sections they open or close are
		// already counted in it.
		view->layoutNow();
	}
	uint32 pixel(UView* at, Point where)
	{
		// Redraws the whole window before reading, so the pixel shows the present state and not
		// what an earlier flush left.
		window->invalid();
		controller->flush();
		at->localToWindow(where);
		return platformOf(*window)->pixelAt(where.x, where.y);
	}

	// Kept for the length of the test: bind() gets a bare pointer to it, and rebuild() calls the
	// same factory again.
	ViewFactoryPtr factory;
};

TEST_F(CustomSettingsAccordionTest, OnlyShownItemsGetSectionsAndARebuildKeepsTheirContent)
{
	const std::string a = unique("a"), b = unique("b"), c = unique("c"), d = unique("d");
	// One item for each case: shown and open, hidden, a condition that fails because its flag is
	// unknown, and the same condition negated, which holds.
	build({sectionItem("red", a, kItemTemplate, kItemExpanded), sectionItem("green", b, kItemTemplate, kItemHidden),
	       sectionItem("blue", c, kItemTemplate, 0, "nosuchflag"), sectionItem("red", d, kItemTemplate, 0, "NOT nosuchflag")});
	EXPECT_EQ(sections(), a + "+ " + d) << "hidden and conditioned-out items get no section";
	Section* first = section(0);
	ASSERT_TRUE(first);
	UView* content = first->getContent();
	ASSERT_TRUE(content);
	EXPECT_EQ(first->getChildCount(), 2);
	EXPECT_EQ(first->getChild(1), content);

	// This reference keeps the section alive through the rebuild, so its parent can still be
	// checked. The header's address is kept only for lookups and is not dereferenced after the
	// section is gone.
	IPtr<UView> gone(section(1));
	const UView* goneHeader = section(1)->getHeader();
	EXPECT_TRUE(AccordionCoordinator::instance().isRegisteredHeader(goneHeader));
	// Swaps which items are shown: index 3 is d, now hidden, and index 1 is b, now shown. Item a
	// stays as it was, so its section must be the same object afterwards.
	settings->getModelImpl()->getRootItem()->getChildren()[3]->setHidden(true);
	settings->getModelImpl()->getRootItem()->getChildren()[1]->setHidden(false);
	rebuild();
	EXPECT_EQ(sections(), a + "+ " + b);
	EXPECT_EQ(section(0), first) << "reused";
	EXPECT_EQ(first->getContent(), content) << "with its content";
	EXPECT_EQ(gone->getParent(), nullptr) << "the section of an item no longer shown goes";
	gone = nullptr;
	EXPECT_FALSE(AccordionCoordinator::instance().isRegisteredHeader(goneHeader)) << "its header left the coordinator";

	// Items a and b are not hidden themselves; hiding the root alone has to remove both sections.
	settings->getModelImpl()->getRootItem()->setHidden(true);
	rebuild();
	EXPECT_EQ(sections(), "") << "below a hidden ancestor nothing is shown";
}

TEST_F(CustomSettingsAccordionTest, HeadersAreNormalOrCompactAndColouredByTheirState)
{
	struct Case
	{
		bool compact;
		int32 height;
		int32 spacing;
	};
	// The content starts below header plus spacing: at 22 + 18 = 40 with normal headers and at 19
	// + 8 = 27 with compact ones.
	for(const Case& row : {Case{false, 22, 18}, Case{true, 19, 8}})
	{
		SCOPED_TRACE(row.compact ? "compact" : "normal");
		IPtr<OptionsController> options = owned(new OptionsController);
		// Set before build(), since the headers are made there and their size depends on the
		// options. A null object stands for the normal case.
		owner->setObject(row.compact ? static_cast<IController*>(options.get()) : nullptr, "accordion", true);
		build({sectionItem("red", unique("a"), kItemTemplate, kItemExpanded), sectionItem("green", unique("b"))});
		Section* open = section(0);
		Section* closed = section(1);
		ASSERT_TRUE(open && closed && open->getHeader() && closed->getHeader());
		EXPECT_EQ(open->getHeader()->getHeight(), row.height);
		EXPECT_EQ(closed->getHeight(), row.height) << "a closed section is its header";
		ASSERT_TRUE(open->getContent());
		EXPECT_EQ(open->getContent()->getFrameRect().top, row.height + row.spacing) << "the section spacing";
		EXPECT_EQ(closed->getFrameRect().top - open->getFrameRect().bottom, 8) << "the container's gap";
		EXPECT_EQ(pixel(open->getHeader(), Point(5, row.height / 2)), GTK::Color(GTK::kGray50Color).toARGB());
		EXPECT_EQ(pixel(closed->getHeader(), Point(5, row.height / 2)), GTK::Color(GTK::kGray80Color).toARGB());
		EXPECT_EQ(pixel(open->getContent(), Point(5, 5)), kRed);
		// Taken out again before options goes out of scope at the end of the row.
		owner->setObject(nullptr, "accordion", true);
	}
}

TEST_F(CustomSettingsAccordionTest, AControlItemsSectionHasNoHeaderAndOpensOnlyByADragHover)
{
	::Quillmark::Testing::ManualTimers timers;
	build({sectionItem("red", unique("control"), kItemControl), sectionItem("green", unique("b"))});
	Section* control = section(0);
	Section* plain = section(1);
	ASSERT_TRUE(control && plain);
	EXPECT_EQ(control->getChildCount(), 0) << "no header";
	EXPECT_FALSE(control->isExpanded());

	control->setDropTarget(true);
	EXPECT_TRUE(control->hasHoverTimer());
	// One millisecond short of the hover time the section must still be closed; the next one opens
	// it.
	timers.advance(Section::kHoverMilliseconds - 1);
	EXPECT_FALSE(control->isExpanded());
	timers.advance(1);
	EXPECT_TRUE(control->isExpanded());
	ASSERT_TRUE(control->getContent());
	// Without a header the content is child 0, the place a header has in other sections, so
	// getHeader() cannot simply return the first child.
	EXPECT_EQ(control->getChild(0), control->getContent());
	EXPECT_EQ(control->getHeader(), nullptr) << "the content is no header";
	EXPECT_FALSE(control->hasHoverTimer());
	control->setDropTarget(false);

	// Leaving before the time cancels.
	plain->setDropTarget(true);
	timers.advance(200);
	plain->setDropTarget(false);
	EXPECT_FALSE(plain->hasHoverTimer());
	timers.advance(1000);
	EXPECT_FALSE(plain->isExpanded());
	// A new hover after the cancelled one must start its own timer and run the full time.
	plain->setDropTarget(true);
	timers.advance(Section::kHoverMilliseconds);
	EXPECT_TRUE(plain->isExpanded());
	// The hover opens the section without a click on the header, so the section itself has to
	// bring the header's value to its maximum, which stands for open.
	Binding::Value* value = findHeaderValue(plain->getHeader());
	EXPECT_EQ(value->getValue(), value->getMax()) << "the header follows";
	plain->setDropTarget(false);
	plain->collapse();
	EXPECT_EQ(plain->getContent(), nullptr) << "content goes on collapse";
	EXPECT_EQ(plain->getChildCount(), 1);
}

TEST_F(CustomSettingsAccordionTest, OnlyFadergridSectionsDrawTheLineWhileOpenAndHilitesCoverTheSection)
{
	// The first two IDs differ only in the blank after "Fadergrid". The test expects the line for
	// the one with the blank and not for the other; the "#" number that unique() appends does not
	// matter.
	build({sectionItem("red", unique("Fadergrid Mix"), kItemTemplate, kItemExpanded),
	       sectionItem("green", unique("FadergridMix"), kItemTemplate, kItemExpanded), sectionItem("blue", unique("c"))});
	Section* line = section(0);
	Section* noBlank = section(1);
	Section* closed = section(2);
	ASSERT_TRUE(line && noBlank && closed);
	EXPECT_TRUE(line->getDrawSeparator());
	EXPECT_FALSE(noBlank->getDrawSeparator());
	const uint32 separator = GTK::Color(AppUI::Colors::getViewColor(line, 13)).toARGB();
	// The line lies in the section's last pixel row. The point is worked out again after the
	// collapse, because the height has changed by then.
	const Point bottomMiddle(100, line->getHeight() - 1);
	EXPECT_EQ(pixel(line, bottomMiddle), separator);
	EXPECT_NE(pixel(noBlank, Point(100, noBlank->getHeight() - 1)), separator);
	line->collapse();
	// Without this layout the collapsed section would still have its open height and the next
	// sample would be taken below its header.
	view->layoutNow();
	EXPECT_NE(pixel(line, Point(100, line->getHeight() - 1)), separator) << "only while open";

	// The hilites: white over a drop target, light grey over a drop candidate, half covering.
	const uint32 plainHeader = pixel(closed, Point(20, 11));
	// The expected colour is computed with the toolkit's own blend: 0x7fff is about half of the
	// full 16-bit alpha 0xffff.
	auto blended = [](GTK::StandardColor base, GTK::StandardColor over) {
		GTK::Color cover(over);
		cover.alpha = 0x7fff;
		return GTK::Color(base).blend(cover).toARGB();
	};
	// Compares the four 8-bit channels one by one and allows a difference of 2, since drawing and
	// computed blend may round differently.
	auto near = [](uint32 a, uint32 b) {
		for(int32 shift = 0; shift < 32; shift += 8)
			if(std::abs(int32((a >> shift) & 0xff) - int32((b >> shift) & 0xff)) > 2)
				return false;
		return true;
	};
	closed->setDropCandidate(true);
	EXPECT_TRUE(near(pixel(closed, Point(20, 11)), blended(GTK::kGray80Color, GTK::kGray30Color)));
	// The candidate state is still set here, so this also checks that the target's white hilite
	// wins over the candidate's grey.
	closed->setDropTarget(true);
	EXPECT_TRUE(near(pixel(closed, Point(20, 11)), blended(GTK::kGray80Color, GTK::kWhiteColor)));
	closed->setDropTarget(false);
	closed->setDropCandidate(false);
	EXPECT_EQ(pixel(closed, Point(20, 11)), plainHeader);
}

TEST_F(CustomSettingsAccordionTest, TheLastVisibleItemsContentHasNoBottomInset)
{
	build({sectionItem("red", unique("a"), kItemTemplate, kItemExpanded), sectionItem("green", unique("b"), kItemTemplate, kItemExpanded),
	       sectionItem("blue", unique("hidden"), kItemTemplate, kItemHidden)});
	ASSERT_TRUE(section(0)->getContent() && section(1)->getContent());
	const int32 spacing = Section::getContentSpacing();
	// Which of the two spacings applies is decided at run time, so the test accepts either and
	// compares the inset with the one in use.
	EXPECT_TRUE(spacing == Section::kContentSpacing || spacing == Section::kLowContentSpacing);
	double insets[4];
	// Index 3 is the bottom inset: the section spacing between two sections, and 0 for the last
	// visible one.
	section(0)->getContent()->getInsets(insets);
	EXPECT_EQ(insets[0], 1);
	EXPECT_EQ(insets[2], 1);
	EXPECT_EQ(insets[3], spacing);
	section(1)->getContent()->getInsets(insets);
	EXPECT_EQ(insets[3], 0) << "the hidden item after it does not count";
}

// ---- the coordinator ----

TEST_F(CustomSettingsAccordionTest, ExclusiveModelsCloseTheOthersUnlessCommandInvertsTheOption)
{
	AccordionCoordinator& coordinator = AccordionCoordinator::instance();
	const std::string a = unique("a"), b = unique("b"), c = unique("c"), absent = unique("absent");
	// Recorded as open although its item is hidden and has no section. The exclusive click must
	// therefore change the recorded states as well as the sections on screen.
	coordinator.registerExpanded(absent, nullptr, true);
	build({sectionItem("red", a, kItemTemplate, kItemExpanded), sectionItem("green", b), sectionItem("blue", c),
	       sectionItem("red", absent, kItemTemplate, kItemHidden)},
	      kModelExclusiveExpand);
	EXPECT_EQ(sections(), a + "+ " + b + " " + c);
	// Opening b closes a, and the recorded states must follow: a and the absent item turn false, b
	// turns true.
	clickHeader(section(1));
	EXPECT_EQ(sections(), a + " " + b + "+ " + c);
	EXPECT_FALSE(coordinator.getExpandedStates().at(absent)) << "a section made later starts closed";
	EXPECT_FALSE(coordinator.getExpandedStates().at(a));
	EXPECT_TRUE(coordinator.getExpandedStates().at(b));

	clickHeader(section(2), UI::MouseEvent::kCommand);
	EXPECT_EQ(sections(), a + " " + b + "+ " + c + "+") << "Command held: not exclusive for this click";
	EXPECT_FALSE(coordinator.isCommandHeld()) << "only for one click";

	// Option off: Command makes the click exclusive.
	const std::string d = unique("d"), e = unique("e");
	// This model lacks the exclusive flag, so the plain click leaves both sections open. The
	// second click closes e again, and the third, with Command, reopens it and closes d.
	build({sectionItem("red", d, kItemTemplate, kItemExpanded), sectionItem("green", e)});
	clickHeader(section(1));
	EXPECT_EQ(sections(), d + "+ " + e + "+");
	clickHeader(section(1));
	clickHeader(section(1), UI::MouseEvent::kCommand);
	EXPECT_EQ(sections(), d + " " + e + "+");
}

TEST_F(CustomSettingsAccordionTest, TheMenuEntryTogglesTheOptionAndKeepsOnlyTheFirstOpenSection)
{
	AccordionCoordinator& coordinator = AccordionCoordinator::instance();
	build({sectionItem("red", unique("a")), sectionItem("green", unique("b"), kItemTemplate, kItemExpanded),
	       sectionItem("blue", unique("c"), kItemTemplate, kItemExpanded)});
	ModelCache::instance().add(settings->getModelImpl());
	owner->addsEntry = true;
	const std::string name = settings->getModelImpl()->name;
	const auto& states = coordinator.getExclusiveStates();
	// An entry's tag is the first tag plus the position of the model's name in the ordered states.
	// It is computed here because models of earlier tests are in the same map and shift the
	// position.
	const int32 tag = AccordionCoordinator::kFirstMenuTag + int32(std::distance(states.begin(), states.find(name)));
	const std::string entry = "Expand Sections Exclusively(" + std::to_string(tag) + ")";
	// "-|" is the menu separator in front of the entry; a "*" after the entry marks it as checked.
	EXPECT_NE(contextMenu().find("-|" + entry + "|"), std::string::npos) << contextMenu();

	// The message carries a tag and no model, so the coordinator has to find the model from the
	// tag. It returns 1 for a tag it handled and 0 for others.
	auto select = [&](int32 chosen) {
		IPtr<FMessage> message = owned(new FMessage("MenuSelect"));
		message->setInt("Tag", chosen);
		return coordinator.notify(message);
	};
	struct Listener : ExclusivityListener
	{
		void onChange(const ExclusivityChangeEvent& event) override { heard += event.modelName + (event.exclusive ? " on;" : " off;"); }
		std::string heard;
	} listener;
	// The handler is installed before the provider is asked for it. The listener is a local object
	// and has to be removed again before the test returns.
	ExclusivitySyncHandler::install();
	Core::currentProvider<IExclusivityHandler>->get()->addListener(&listener);

	EXPECT_EQ(select(tag), 1);
	EXPECT_TRUE(states.at(name));
	// The first and last "+" are at the same place only if there is at most one; the next check
	// shows that it belongs to section 1.
	EXPECT_EQ(sections().find('+'), sections().rfind('+')) << "only the first open section stays";
	EXPECT_NE(sections().find(std::string(section(1)->getItemID()) + "+"), std::string::npos);
	EXPECT_NE(contextMenu().find("-|" + entry + "*|"), std::string::npos) << "checked while on";

	// Ends with section 2 open, so that after the option is switched off there is an open section
	// for section 0 to join.
	section(2)->expand();
	section(1)->collapse();
	section(2)->expand();
	EXPECT_EQ(select(tag), 1);
	EXPECT_FALSE(states.at(name));
	section(0)->expand();
	EXPECT_TRUE(section(0)->isExpanded() && section(2)->isExpanded()) << "off changes no section";
	// The tag just past the last entry; the one after it, 100, lies below the first. Neither may
	// toggle or announce anything, which the text heard by the listener confirms.
	EXPECT_EQ(select(AccordionCoordinator::kFirstMenuTag + int32(states.size())), 0) << "no such entry";
	EXPECT_EQ(select(100), 0);
	EXPECT_EQ(listener.heard, name + " on;" + name + " off;") << "the exclusivity service announces each toggle";
	Core::currentProvider<IExclusivityHandler>->get()->removeListener(&listener);
}

TEST_F(CustomSettingsAccordionTest, MenuTagsFollowTheModelsNameOrder)
{
	// A coordinator of its own starts without states, so the tags are fixed: Beta is registered
	// first, yet Alpha gets 4312 and Beta 4313. Alpha's "*" comes from its registration as
	// exclusive.
	IPtr<AccordionCoordinator> own = owned(new AccordionCoordinator);
	own->registerExclusive("Beta", nullptr, false);
	own->registerExclusive("Alpha", nullptr, true);
	for(const char* name : {"Alpha", "Beta", "Gamma"})
	{
		ModelImplPtr model = makeModel({});
		model->name = name;
		IPtr<ControllerImpl> holder = owned(new ControllerImpl(model.get()));
		UMenu menu;
		own->appendContextMenu(holder.get(), &menu);
		if(std::string(name) == "Gamma")
			EXPECT_EQ(describe(menu), "") << "a model not registered gets no entry";
		else
			EXPECT_EQ(describe(menu), std::string("Expand Sections Exclusively(") + (name[0] == 'A' ? "4312)*" : "4313)"));
	}
}

TEST_F(CustomSettingsAccordionTest, StoredStatesAreReadOnceAndWrittenOnlyForRegisteredNames)
{
	// What was stored, and what registering with the default false and true then gives.
	struct Case
	{
		const char* label;
		std::function<void(FAttributes&)> store;
		bool withFalse;
		bool withTrue;
	};
	// A number above 0 means open, 0 or less means closed, and both override the default. A
	// missing entry or one that is no number leaves the default, so the two columns differ only in
	// those rows.
	const Case cases[] = {
	    {"absent", [](FAttributes&) {}, false, true},
	    {"5", [](FAttributes& data) { data.setInt64("Expanded", 5); }, true, true},
	    {"0", [](FAttributes& data) { data.setInt64("Expanded", 0); }, false, false},
	    {"-1", [](FAttributes& data) { data.setInt64("Expanded", -1); }, false, false},
	    {"not a number", [](FAttributes& data) { data.setString("Expanded", u"open"); }, false, true},
	};
	for(const Case& row : cases)
	{
		SCOPED_TRACE(row.label);
		IPtr<AccordionCoordinator> own = owned(new AccordionCoordinator);
		IPtr<FAttributes> data = owned(new FAttributes);
		row.store(*data);
		// Two names read the same data with opposite defaults, which shows whether the stored
		// value or the default decided.
		own->registerExpanded("no", data, false);
		own->registerExpanded("yes", data, true);
		EXPECT_EQ(own->getExpandedStates().at("no"), row.withFalse);
		EXPECT_EQ(own->getExpandedStates().at("yes"), row.withTrue);
		// Registers the name again with the opposite default and no data; the recorded state must
		// not move.
		own->registerExpanded("yes", nullptr, !row.withTrue);
		EXPECT_EQ(own->getExpandedStates().at("yes"), row.withTrue) << "the first registration wins";
	}

	// Written through the model's stored state and read back as the items' and model's extra data.
	IPtr<AccordionCoordinator> own = owned(new AccordionCoordinator);
	// The round trip goes from the coordinator through the model's stored settings into a second
	// model's extra data, and from there into a new coordinator. Only "shown" is registered, so
	// "other" must come back without an entry.
	ModelImplPtr model = makeModel({sectionItem("red", "shown"), sectionItem("green", "other")});
	model->name = "Stored";
	own->registerExclusive("Stored", nullptr, true);
	own->registerExpanded("shown", nullptr, true);
	model->persistenceHandler = own.get();
	IPtr<FAttributes> stored = owned(new FAttributes);
	model->storeSettings(stored);
	ModelImplPtr back = makeModel({sectionItem("red", "shown"), sectionItem("green", "other")});
	back->applySettings(stored);
	// Starts at -1, so a 1 found later must have been read from the data.
	int64 value = -1;
	ASSERT_TRUE(back->extraData);
	EXPECT_TRUE(back->extraData->getInt64("Exclusive", value));
	EXPECT_EQ(value, 1);
	FAttributes* shown = back->getRootItem()->getChildren()[0]->getExtraData();
	FAttributes* other = back->getRootItem()->getChildren()[1]->getExtraData();
	ASSERT_TRUE(shown && other);
	EXPECT_TRUE(shown->getInt64("Expanded", value));
	EXPECT_EQ(value, 1);
	EXPECT_FALSE(other->getInt64("Expanded", value)) << "only registered IDs are written";
	IPtr<AccordionCoordinator> fresh = owned(new AccordionCoordinator);
	// Both defaults are false, so a true state can only come from what was stored.
	fresh->registerExpanded("shown", shown, false);
	fresh->registerExclusive("Stored", back->extraData, false);
	EXPECT_TRUE(fresh->getExpandedStates().at("shown"));
	EXPECT_TRUE(fresh->isExclusive("Stored"));
	model->persistenceHandler = nullptr;
}

TEST_F(CustomSettingsAccordionTest, ASecondModelSharesTheStateOfAnItemID)
{
	// One ID for both items on purpose of the check: the second item is not marked as expanded,
	// yet its section opens.
	const std::string shared = unique("shared");
	build({sectionItem("red", shared, kItemTemplate, kItemExpanded)});
	build({sectionItem("green", shared)});
	EXPECT_EQ(sections(), shared + "+") << "the state recorded first, not the second item's style";
}

// ---- letting go (run under the address sanitizer) ----

// Makes, with the view of "adder", more headers on the value its section's header shows.
class AddingOwner : public Testing::Owner
{
public:
	// Runs while the section expands, when the coordinator may be going through its headers.
	// Adding 40 more at that moment makes its list grow, so the walk must not rely on positions in
	// the old storage.
	UView* createView(FViewNode* node, UIDescription* description) override
	{
		if(std::strcmp(node->getName(), "adder") == 0)
			for(int32 count = 0; count < 40; count++)
			{
				// Holds the reference to each added header, so clearing the list lets the headers
				// go and their uses of the value must be taken off.
				added.push_back(owned<UView>(new DefaultHeader(Rect(0, 0, 50, 20), u"more", shared, 0)));
				AccordionCoordinator::instance().addHeader(added.back());
			}
		return Owner::createView(node, description);
	}
	std::vector<IPtr<UView>> added;
	// Shown by the section's own header as well as the added ones, so the coordinator has to count
	// its uses and not just note that it knows the value.
	IPtr<Binding::Value> shared = owned<Binding::Value>(new Binding::IntValue(0, 1));
};

TEST_F(CustomSettingsAccordionTest, HeadersAddedWhileASectionExpandsWaitForTheNextChange)
{
	IPtr<AddingOwner> adding = owned(new AddingOwner);
	// Replaced before build(), because the section's content is made through the owner.
	owner = adding;
	// The header's value as the item's extra text names it: a path from the header controller.
	IPtr<Testing::Owner> panel = owned(new Testing::Owner);
	// "panel/shared" leads to this entry: "panel" names the sub-controller set below and "shared"
	// the value in it.
	panel->values["shared"] = adding->shared;
	owner->setObject(static_cast<IController*>(panel.get()), "panel", true);
	Binding::Value* shared = adding->shared;
	ItemDesc desc;
	desc.name = "adder";
	desc.id = unique("adder");
	desc.type = kItemTemplate;
	desc.extra = "panel/shared";
	// A header registered after it keeps the walk going past the first.
	build({ItemImpl::make(desc), sectionItem("green", unique("after"))});
	ASSERT_TRUE(section(0));
	EXPECT_EQ(findHeaderValue(section(0)->getHeader()), shared);
	clickHeader(section(0));
	EXPECT_TRUE(section(0)->isExpanded());
	EXPECT_EQ(adding->added.size(), 40u);
	// The section's own header and the 40 added ones make 41; after the list is cleared only the
	// section's header counts.
	EXPECT_EQ(AccordionCoordinator::instance().countHeaderValueUses(shared), 41);
	adding->added.clear();
	EXPECT_EQ(AccordionCoordinator::instance().countHeaderValueUses(shared), 1);
	owner->setObject(nullptr, "panel", true);
}


TEST_F(CustomSettingsAccordionTest, AHeaderValueDestroyedWhileTwoHeadersCountItIsNeverTouchedAgain)
{
	IPtr<AccordionCoordinator> own = owned(new AccordionCoordinator);
	IPtr<Binding::Value> value = owned<Binding::Value>(new Binding::IntValue(0, 1));
	IPtr<UView> first = owned<UView>(new DefaultHeader(Rect(0, 0, 100, 22), u"one", value, 0));
	IPtr<UView> second = owned<UView>(new DefaultHeader(Rect(0, 0, 100, 22), u"two", value, 0));
	own->addHeader(first);
	own->addHeader(second);
	EXPECT_EQ(own->countHeaderValueUses(value), 2);
	// Immediate delivery makes the destroyed message reach the coordinator inside changed(),
	// without waiting in the deferred queue.
	value->setFlags(Binding::Value::kImmediate, true);
	value->changed(FObject::kDestroyed);
	EXPECT_EQ(own->countHeaderValueUses(value), 0) << "forgotten with all its counts";
	value = nullptr;
	// The two ways a header can leave, an explicit removal and the end of its view, both run after
	// the value was forgotten. Neither may try to count it down or detach from it again.
	own->removeHeader(first);
	second = nullptr;
	EXPECT_FALSE(own->isRegisteredHeader(first));
}

TEST_F(CustomSettingsAccordionTest, ACoordinatorReleasedBeforeItsHeaderViewsLeavesThem)
{
	IPtr<Binding::Value> value = owned<Binding::Value>(new Binding::IntValue(0, 1));
	IPtr<UView> header = owned<UView>(new DefaultHeader(Rect(0, 0, 100, 22), u"one", value, 0));
	window->addView(header);
	{
		// The coordinator ends with this block, while the header is still in the window and the
		// value still exists.
		IPtr<AccordionCoordinator> own = owned(new AccordionCoordinator);
		own->addHeader(header);
	}
	// The click, the value change and its deferred message would each reach the coordinator if it
	// had left itself registered with the header or the value when it ended.
	controller->postClick(platformOf(*window), 20, 10);
	controller->processAll();
	value->setValue(0);
	value->changed(FObject::kChanged);
	::Quillmark::Testing::deliverDeferred();
	if(window->removeView(header))
		header->release();
	header = nullptr;
}

} // namespace
} // namespace Quillmark::CustomSettings::AccordionTesting
