/*
 * Checks what the plain layout does by itself: it keeps mappings by area name, counts references
 * down to a destroy hook, answers layout queries without placing anything and takes unset values
 * from a preset. The later tests leave layout objects aside and work by name through the
 * registries, creating objects, listing and writing fields and checking type tags. They call the
 * layout type registry first and then query the core one. Counters and a journal owned by the test
 * bodies record when objects die, so ownership is checked by effect.
 */
#include "core/MappedFields.h"
#include "core/TypeRegistry.h"
#include "ui/layout/LayoutBase.h"
#include "ui/layout/TypeRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Quillmark;
using namespace Quillmark::UI;
using namespace Quillmark::UI::Layout;

namespace {

// Counts its destructions, so that releases can be checked.
struct CountedMapping : MappingBase
{
	CountedMapping(const char8* area, int* destroyed) : MappingBase(kPlain, area), destroyed(destroyed) {}
	~CountedMapping() override { ++*destroyed; }
	// Not owned. The destructor writes through it, so the counter has to outlive the mapping.
	int* destroyed;
};

struct JournalLayout : LayoutBase
{
	explicit JournalLayout(std::vector<std::string>* journal) : journal(journal) {}
	~JournalLayout() override { journal->push_back("destroyed"); }
	// Records the call and nothing else, so the journal shows how the hook and the destructor are
	// ordered.
	void prepareDestroy() override { journal->push_back("prepareDestroy"); }
	std::vector<std::string>* journal;
};

class TwoInfos : public InfoList
{
public:
	uint32 count() const override { return 2; }
	// The cast gives callers a writable element from a const method, which is legal as long as the
	// list object itself is not const. An index of 2 or more gives null.
	Info* at(uint32 index) const override { return index < 2 ? const_cast<Info*>(&infos[index]) : nullptr; }
	Info infos[2];
};

class NoBoxes : public BoxList
{
public:
	uint32 count() const override { return 0; }
	const Geometry::Rect* at(uint32) const override { return nullptr; }
};

} // namespace

TEST(LayoutBaseTest, MappingsOfFreeAreas)
{
	// A new layout starts with one reference and adopt takes that one over, so the reset at the
	// end is the last release.
	auto layout = Core::RefPtr<LayoutBase>::adopt(new LayoutBase);
	ILayout::MappingList none = layout->getMappings();
	EXPECT_EQ(none.first, nullptr);
	EXPECT_EQ(none.count, 0u);

	int destroyed = 0;
	// The raw pointers serve for comparing results. Ownership passes to the layout with the
	// adopted references below.
	auto* unnamed = new CountedMapping("", &destroyed);
	auto* first = new CountedMapping("top", &destroyed);
	auto* second = new CountedMapping("top", &destroyed);
	layout->addMapping(MappingRef::adopt(unnamed));
	layout->addMapping(MappingRef::adopt(first));
	layout->addMapping(MappingRef::adopt(second));
	// An empty area is a name like any other. Of two mappings with the same area the one added
	// first is found, and "to" shows that a prefix does not match.
	EXPECT_EQ(layout->findMapping(""), unnamed);
	EXPECT_EQ(layout->findMapping("top"), first);
	EXPECT_EQ(layout->findMapping("to"), nullptr);
	EXPECT_EQ(layout->getMappings().count, 3u);

	// Taking hands the reference to the caller, so nothing is destroyed yet and the second "top"
	// mapping becomes the one found.
	MappingRef taken = layout->takeMapping("top");
	EXPECT_EQ(taken.get(), first);
	EXPECT_EQ(layout->findMapping("top"), second);
	EXPECT_FALSE(layout->takeMapping("missing"));
	EXPECT_TRUE(layout->removeMapping(second));
	// The list held the only reference to the second mapping, so its removal destroyed it. The
	// first is still alive through the taken reference.
	EXPECT_EQ(destroyed, 1);
	// No entry holds this pointer any more, so the repeated removal reports false.
	EXPECT_FALSE(layout->removeMapping(second));
	taken.reset();
	EXPECT_EQ(destroyed, 2);
	layout.reset(); // the remaining mapping goes with the layout
	EXPECT_EQ(destroyed, 3);
}

TEST(LayoutBaseTest, LastReleasePreparesThenDestroys)
{
	std::vector<std::string> journal;
	// A raw pointer, because the test drives the count by hand: 1 on creation, 2 after retain,
	// then 1 and 0. The layout is gone after the last release and must not be touched.
	auto* layout = new JournalLayout(&journal);
	EXPECT_EQ(layout->retain(), 2);
	EXPECT_EQ(layout->release(), 1);
	EXPECT_TRUE(journal.empty());
	EXPECT_EQ(layout->release(), 0);
	// The hook comes first, while the object is still whole and its override can be reached.
	EXPECT_EQ(journal, (std::vector<std::string>{"prepareDestroy", "destroyed"}));
}

TEST(LayoutBaseTest, DefaultAnswers)
{
	LayoutBase layout;
	layout.innerResize = true;
	layout.persistent = true;
	layout.handle = true;
	// The plain layout supports no inner resize, so the flags stay without effect.
	EXPECT_FALSE(layout.isInnerResize());
	EXPECT_FALSE(layout.isPersistent());
	EXPECT_FALSE(layout.hasHandles());

	TwoInfos infos;
	Input input;
	input.infos = &infos;
	SizeLimits own;
	own.size = {3, 4};
	// The plain layout measures no children, so the limits passed in come back unchanged.
	EXPECT_EQ(layout.measure(input, own), own);
	Output arranged = layout.arrange(input);
	EXPECT_TRUE(arranged.valid);
	EXPECT_EQ(arranged.scene.count(), 0u);
	// Unlike the plain arrange, the answer to a drag has one default item per info, two here, but
	// is marked as not valid.
	Output dragged = layout.arrangeDragged(input, DividerDrag{});
	EXPECT_FALSE(dragged.valid);
	ASSERT_EQ(dragged.scene.count(), 2u);
	EXPECT_TRUE(dragged.scene[1].visible);
	EXPECT_TRUE(dragged.scene[1].constraints.all());
	NoBoxes boxes;
	DividerHit hit = layout.findDivider(infos, boxes, {1, 1});
	EXPECT_FALSE(hit.found);
}

TEST(LayoutBaseTest, PresetsFillOnlyUnsetAnchorAndFit)
{
	PresetDefaults preset;
	preset.anchor = kAnchorNorth;
	preset.fit = kFitBoth;
	LayoutBase set;
	// The anchor is set beforehand and the fit is not, so the preset may fill just the second.
	set.anchor = kAnchorEast;
	set.applyPreset(preset);
	EXPECT_EQ(set.anchor, kAnchorEast);
	EXPECT_EQ(set.fit, kFitBoth);
	LayoutBase unset;
	unset.applyPreset(preset);
	EXPECT_EQ(unset.anchor, kAnchorNorth);
	// An empty preset does not clear what an earlier one filled in.
	unset.applyPreset(PresetDefaults{});
	EXPECT_EQ(unset.anchor, kAnchorNorth);
}

TEST(LayoutTypesTest, RegisteredTypesCreateTheirDefaults)
{
	// Called for its effect, not its result: the lookups below go to the core registry and expect
	// the layout types there.
	Layout::TypeRegistry::instance();
	Core::TypeRegistry& registry = Core::TypeRegistry::instance();
	// The geometry types come first, with the layout values built on them.
	for(const char8* name : {"Geometry::Size", "Orientation", "UI::AnchorType", "UI::Layout::ResizeMode",
	                         "UI::SizeLimits", "UI::Layout::Span", "UI::Layout::Output"})
		EXPECT_TRUE(registry.isRegistered(name)) << name;

	// The handle pairs the object with its deleter. The caller has to run it, and the cast below
	// is unchecked, so it must fit the name given here.
	Core::ObjectHandle item = registry.createObject("UI::Layout::SceneItem");
	ASSERT_NE(item.object, nullptr);
	auto* sceneItem = static_cast<SceneItem*>(item.object);
	EXPECT_TRUE(sceneItem->visible);
	EXPECT_EQ(sceneItem->opacity, 1.0f);
	EXPECT_TRUE(sceneItem->constraints.all());
	item.deleter(item.object);

	Core::ObjectHandle input = registry.createObject("UI::Layout::Input");
	EXPECT_EQ(static_cast<Input*>(input.object)->domain, kDomainInt);
	input.deleter(input.object);

	Core::ObjectHandle mapping = registry.createObject("UI::Layout::Mapping");
	auto* plain = static_cast<Mapping*>(mapping.object);
	EXPECT_EQ(plain->kind, Mapping::kPlain);
	EXPECT_EQ(plain->expand, kAnchorCenter);
	EXPECT_TRUE(plain->optional);
	mapping.deleter(mapping.object);

	SizeLimits limits;
	limits.size = {1, 2};
	Core::ObjectHandle limitsCopy = registry.createObject("UI::SizeLimits");
	// The source comes first and the destination, an object that already exists, second.
	registry.findType("UI::SizeLimits")->copy(&limits, limitsCopy.object);
	EXPECT_EQ(*static_cast<SizeLimits*>(limitsCopy.object), limits);
	limitsCopy.deleter(limitsCopy.object);
}

TEST(LayoutTypesTest, FieldsInRegistrationOrderWithBases)
{
	Layout::TypeRegistry::instance();
	Core::TypeRegistry& registry = Core::TypeRegistry::instance();
	// Collects the names by index, so the comparisons below check the order of the fields as well
	// as their presence.
	auto names = [&registry](const char8* type, int mode) {
		std::vector<std::string> result;
		Core::MappedFields* view = registry.fieldView(type, mode);
		for(size_t i = 0; i < view->count(); i++)
			result.push_back(view->at(i)->description->name);
		return result;
	};
	EXPECT_EQ(names("UI::Layout::SizeValidation", 0),
	          (std::vector<std::string>{"min-width", "min-height", "max-width", "max-height"}));
	EXPECT_EQ(names("UI::Layout::Mapping", 0),
	          (std::vector<std::string>{"area", "view", "optional", "expand", "show", "anchor", "fit"}));
	// The limits' sizes read inline: the info lists their members before its own fields.
	EXPECT_EQ(names("UI::Layout::Info", 0), (std::vector<std::string>{"width", "height", "width", "height", "width",
	                                                                   "height", "visible", "mapping"}));

	// Writing the mapping field through the registry counts references.
	int destroyed = 0;
	Info info;
	{
		// This reference ends with the block. The mapping survives it because the field write,
		// which is given the address of the reference, took one of its own.
		auto mapping = MappingRef::adopt(new CountedMapping("a", &destroyed));
		const Core::MappedFields::Field* field = registry.fieldView("UI::Layout::Info", 0)->findByName("mapping");
		Core::MappedFields::setField(*field, &info, &mapping);
	}
	EXPECT_EQ(destroyed, 0);
	EXPECT_EQ(info.mapping->area, "a");
	info.mapping.reset();
	EXPECT_EQ(destroyed, 1);
}

TEST(LayoutTypesTest, TypeTagsCheckAgainstRegisteredBases)
{
	Layout::TypeRegistry::instance();
	MappingBase mapping;
	EXPECT_EQ(mapping.getTypeName(), nullptr);
	EXPECT_FALSE(mapping.isType("UI::Layout::Info"));
	// The tag alone decides: the object is still a MappingBase in C++, yet now answers to the name
	// it was given and to the base registered for that name.
	mapping.setTypeName("UI::Layout::Info");
	EXPECT_TRUE(mapping.isType("UI::Layout::Info"));
	EXPECT_TRUE(mapping.isType("UI::SizeLimits"));
	EXPECT_FALSE(mapping.isType("UI::Spacings"));
}
