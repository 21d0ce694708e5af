/*
 * These tests check that a scene area gives its child views a colour algorithm of its own, and
 * that exposed views pass a "type" text on to the view inspector. The area takes ownership of an
 * algorithm filled from the application's settings, and the colour lookup for a view reaches that
 * algorithm once the view is added to the area. The inspector tests call the describer directly,
 * then through the registered list. Application mode and describer list are shared state, so the
 * tests that change them put them back at the end.
 */
#include "gui/appui/colors/AppColor.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/lists/TeaExposed.h"
#include "gui/lists/TeaExposedDescription.h"
#include "gui/lists/table/TableViewSceneArea.h"
#include "gui/views/UViewTreeInformer.h"

#include <gtest/gtest.h>

namespace Quillmark::TableViewSceneTesting {

using AppUI::Colors::IAlgorithm;
using TableView::TableViewColorAlgo;
using TableView::TableViewSceneArea;

// Gives null when there is no scene instance, so callers assert the result before using it.
IAlgorithm* applicationAlgorithm()
{
	AppUI::Colors::AppSceneImpl* scene = AppUI::Colors::AppSceneImpl::instance();
	return scene ? scene->getAlgorithm() : nullptr;
}

TEST(TableViewScene, CellControlsLeaveTheTableSurfacesTransparent)
{
	IAlgorithm* application = applicationAlgorithm();
	ASSERT_NE(application, nullptr);
	auto algorithm = std::make_unique<TableViewColorAlgo>();
	algorithm->copyApplicationSettings();
	IPtr<TableViewSceneArea> area = owned(new TableViewSceneArea(Rect(0, 0, 100, 50), std::move(algorithm)));
	IPtr<UView> inside = owned(new UView(Rect(0, 0, 10, 10), nullptr));
	area->addView(inside);
	// Never added to the area, so its lookup ends at the application's algorithm.
	IPtr<UView> outside = owned(new UView(Rect(0, 0, 10, 10), nullptr));

	IAlgorithm* table = AppUI::Colors::getViewAlgorithm(inside.get());
	EXPECT_EQ(table, area->getColorAlgorithm());
	EXPECT_EQ(AppUI::Colors::getViewAlgorithm(outside.get()), application);
	for(uint16 id : {66, 68, 69, 70, 113, 119, 120, 121})
	{
		EXPECT_EQ(table->getColor(id), 0u) << id;
		EXPECT_EQ(AppUI::Colors::getViewAlgorithm(outside.get())->getColor(id), application->getColor(id)) << id;
	}
	// These ids border the transparent ones: 67 lies between 66 and 68, 112 just below 113 and 122
	// just above 121. 230 is the last id that still answers.
	for(uint16 id : {2, 25, 67, 112, 122, 230})
		EXPECT_EQ(table->getColor(id), application->getColor(id)) << id;
	// Beyond the level table nothing answers.
	EXPECT_EQ(table->getColor(231), 0u);
	EXPECT_EQ(table->getColor(0xFFFF), 0u);

	EXPECT_TRUE(area->isTypeOf("TableViewSceneArea", false));
	EXPECT_TRUE(area->isTypeOf("UView", true));
	EXPECT_TRUE(area->isTypeOf("CmObject", true));
	// With false as the second argument only the exact class name matches; with true the base
	// classes count too.
	EXPECT_FALSE(area->isTypeOf("UView", false));
	EXPECT_FALSE(area->isTypeOf("UControl", true));
}

TEST(TableViewScene, TheModeIsCopiedOnceAtCreation)
{
	IAlgorithm* application = applicationAlgorithm();
	ASSERT_NE(application, nullptr);
	const int32 mode = application->getSceneMode();
	TableViewColorAlgo algorithm;
	algorithm.copyApplicationSettings();
	EXPECT_EQ(algorithm.getSceneMode(), mode);
	EXPECT_EQ(algorithm.getSceneColor(), application->getSceneColor());
	EXPECT_FLOAT_EQ(algorithm.getContrast(), application->getContrast());
	const uint32 before = algorithm.getColor(25);
	// Picks a mode that surely differs from the current one: 3 becomes 2, anything else becomes 3.
	application->setSceneMode(mode == 3 ? 2 : 3);
	EXPECT_EQ(algorithm.getSceneMode(), mode);
	EXPECT_EQ(algorithm.getColor(25), before);
	// The scene is shared with other tests. The checks since the change are non-fatal, so this
	// line is reached even when one of them fails.
	application->setSceneMode(mode);

	// A clone gets an algorithm of its own with the same settings.
	auto made = std::make_unique<TableViewColorAlgo>();
	made->copyApplicationSettings();
	IPtr<TableViewSceneArea> area = owned(new TableViewSceneArea(Rect(0, 0, 10, 10), std::move(made)));
	IPtr<TableViewSceneArea> copy = owned(static_cast<TableViewSceneArea*>(area->clone()));
	EXPECT_NE(copy->getColorAlgorithm(), area->getColorAlgorithm());
	EXPECT_EQ(copy->getColorAlgorithm()->getSceneMode(), mode);
}

// ---- the view inspector's "type" text ------------------------------------------------------------

// A view exposing the given properties.
class ExposingView : public UView, public DevAzuva::Expose::ITeaExposed
{
public:
	explicit ExposingView(DevAzuva::Expose::PropList properties)
	    : UView(Rect(), nullptr), properties(std::move(properties))
	{
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == ITeaExposed::iid)
		{
			// The caller receives a counted reference and must release it. The cast matters
			// because the ITeaExposed base sits at a different address from the UView base.
			UView::addRef();
			*obj = static_cast<ITeaExposed*>(this);
			return ResultOk;
		}
		return UView::queryInterface(iid, obj);
	}
	// Both counting calls forward to UView, so there is a single count whichever interface holds
	// the view.
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	const DevAzuva::Expose::PropList& getExposedProperties() override { return properties; }

	DevAzuva::Expose::PropList properties;
};

DevAzuva::Expose::Prop fixedProp(const char8* name, DevAzuva::Expose::PropValue value)
{
	// The value is captured by copy because the getter outlives this call.
	return {name, [value](DevAzuva::Expose::ITeaExposed&) { return value; }};
}

TEST(TableViewScene, ExposedViewsShowTheirTypeText)
{
	using DevAzuva::Expose::describeExposedType;
	Core::String text = "unchanged";
	Core::String description = "unchanged";
	IPtr<UView> plain = owned(new UView(Rect(), nullptr));
	EXPECT_FALSE(describeExposedType(plain.get(), text, description));
	EXPECT_FALSE(describeExposedType(nullptr, text, description));
	EXPECT_EQ(text, "unchanged");

	struct Case
	{
		DevAzuva::Expose::PropList properties;
		const char8* expected;
	};
	// The name must match exactly, the first match wins, and a missing or non-string "type" yields
	// an empty text.
	const Case cases[] = {
	    {{fixedProp("edit_row_index", int64(3))}, ""},
	    {{fixedProp("type", int64(7))}, ""},
	    {{fixedProp("type", std::monostate())}, ""},
	    {{fixedProp("typ", Core::String("no")), fixedProp("type", Core::String("Knob")),
	      fixedProp("type", Core::String("later"))},
	     "Knob"},
	};
	for(const Case& c : cases)
	{
		IPtr<ExposingView> view = owned(new ExposingView(c.properties));
		text = "stale";
		description = "stale";
		// An exposed view is answered even without a usable type, and both stale strings are
		// overwritten.
		EXPECT_TRUE(describeExposedType(view.get(), text, description));
		EXPECT_EQ(text, c.expected);
		EXPECT_EQ(description, "");
	}

	// Through the inspector's list: a plain view is left to later providers.
	UViewTreeInformer::registerDescriber(describeExposedType);
	// Static storage lets the lambda set the flag without a capture, so it still converts to a
	// plain function pointer.
	static bool askedLater = false;
	auto later = [](UView*, Core::String& tag, Core::String& out) {
		askedLater = true;
		tag = "later";
		out = "more";
		return true;
	};
	UViewTreeInformer::registerDescriber(later);
	Core::String found;
	Core::String foundDescription;
	EXPECT_TRUE(UViewTreeInformer::describeView(plain.get(), found, foundDescription));
	EXPECT_TRUE(askedLater);
	EXPECT_EQ(found, "later");
	IPtr<ExposingView> knob = owned(new ExposingView({fixedProp("type", Core::String("Knob"))}));
	EXPECT_EQ(UViewTreeInformer::makeViewLabel(knob.get()), "UView | Knob");
	// Every describer that answers adds its description; the first gives the tag.
	EXPECT_TRUE(UViewTreeInformer::describeView(knob.get(), found, foundDescription));
	EXPECT_EQ(found, "Knob");
	EXPECT_EQ(foundDescription, " | more");
	IPtr<ExposingView> bare = owned(new ExposingView({}));
	// With no properties the first describer answers with an empty tag; the label then stays bare
	// and does not take "later" instead.
	EXPECT_EQ(UViewTreeInformer::makeViewLabel(bare.get()), "UView");
	UViewTreeInformer::unregisterDescriber(later);
	UViewTreeInformer::unregisterDescriber(describeExposedType);
}

} // namespace Quillmark::TableViewSceneTesting
