// Colour scenes: actors joining and leaving, the scene that applies to a view, updates that
// reach every actor's view in its window, actors and scenes that go first, the dependents
// registry, and the derived colours actors paint under two scenes.

#include "ViewTestSupport.h"

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/Scene.h"

#include <cstdlib>
#include <optional>

namespace Quillmark::AppUI::Colors {

namespace {

// A scene that is no view.
class PlainScene final : public Scene
{
public:
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	uint32 getSceneColor() override { return color; }
	uint32 color = 0xFF102030u;
};

// An actor that records the colours it is told and can run something while it is told.
class RecordingActor : public Actor
{
public:
	explicit RecordingActor(UView* view = nullptr) : view(view) {}
	tresult queryInterface(const FUID&, void** obj) override
	{
		*obj = nullptr;
		return ResultNoInterface;
	}
	uint32 addRef() override { return 1; }
	uint32 release() override { return 1; }
	UView* getActorView() override { return view; }
	void sceneChanged(uint32 color) override
	{
		told.push_back(color);
		if(onTold)
			onTold();
	}

	UView* view;
	std::vector<uint32> told;
	std::function<void()> onTold;
};

// A view with a scene of its own: its own plain algorithm over its own colour.
class SceneView : public UView, public Scene
{
public:
	SceneView(const Rect& frame, uint32 color) : UView(frame, nullptr)
	{
		algorithm.setSceneColor(color);
		algorithm.setSceneMode(2);
	}
	tresult queryInterface(const FUID& iid, void** obj) override
	{
		if(iid == IScene::iid)
		{
			UView::addRef();
			*obj = static_cast<IScene*>(this);
			return ResultOk;
		}
		return UView::queryInterface(iid, obj);
	}
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	uint32 getSceneColor() override { return algorithm.getSceneColor(); }
	IAlgorithm* getAlgorithm() override { return &algorithm; }
	Scene* asScene() override { return answersScene ? this : nullptr; }

	Algorithm algorithm;
	bool answersScene = true;
};

// An actor view that fills itself with colour 25 of the scene that applies to it.
class PaintingActor : public UView, public Actor
{
public:
	explicit PaintingActor(const Rect& frame) : UView(frame, nullptr) {}
	tresult queryInterface(const FUID& iid, void** obj) override { return UView::queryInterface(iid, obj); }
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	UView* getActorView() override { return this; }
	void sceneChanged(uint32 color) override { told.push_back(color); }
	bool attached(UView* parent) override
	{
		bool done = UView::attached(parent);
		attachScene();
		return done;
	}
	bool removed(UView* parent) override
	{
		detachScene();
		return UView::removed(parent);
	}
	int32 draw(const Rect& updateRect) override
	{
		GTK::PortDevice port(this);
		port.setBrush(GTK::Brush(GTK::Color(getViewAlgorithm(this)->getColor(25))));
		port.fillRect(getClientBounds());
		return UView::draw(updateRect);
	}

	std::vector<uint32> told;
};

class CountingDependent : public IAppSceneDependent
{
public:
	void onAppSceneChanged() override
	{
		++count;
		if(onTold)
			onTold();
	}
	int32 count = 0;
	std::function<void()> onTold;
};

bool dirtyListCovers(const UWindow& window, const Rect& rect)
{
	const DirtyRectList& dirty = window.getDirtyRects();
	for(uint32 index = 0; index < dirty.count(); ++index)
	{
		const Geometry::Rect& entry = dirty.at(index);
		if(entry.left() <= rect.left && entry.top() <= rect.top && entry.right() >= rect.right && entry.bottom() >= rect.bottom)
			return true;
	}
	return false;
}

} // namespace

TEST(ColorSceneTest, ActorsJoinOnceAndAreToldAtOnce)
{
	PlainScene scene;
	RecordingActor actor;
	scene.addActor(nullptr);
	EXPECT_EQ(scene.actorCount(), 0u);
	scene.addActor(&actor);
	scene.addActor(&actor);
	EXPECT_EQ(actor.told, (std::vector<uint32>{0xFF102030u, 0xFF102030u})) << "told twice";
	EXPECT_EQ(scene.actorCount(), 1u) << "kept once";
	RecordingActor stranger;
	scene.removeActor(&stranger);
	EXPECT_EQ(scene.actorCount(), 1u);
	scene.color = 0xFF405060u;
	scene.updateActors();
	EXPECT_EQ(actor.told.back(), 0xFF405060u) << "told, though it has no view to invalidate";
	scene.removeActor(&actor);
	scene.updateActors();
	EXPECT_EQ(actor.told.size(), 3u);
}

TEST(ColorSceneTest, ActorsRemovedOrAddedDuringAnUpdate)
{
	PlainScene scene;
	RecordingActor first, second;
	scene.addActor(&first);
	scene.addActor(&second);
	first.told.clear();
	second.told.clear();
	// Whichever runs first takes the other out: the other is not told any more. Both entries
	// may be reached in either order; exactly one of them is told.
	auto* late = new RecordingActor;
	first.onTold = [&] {
		scene.removeActor(&second);
		scene.addActor(late);
	};
	second.onTold = [&] {
		scene.removeActor(&first);
		scene.addActor(late);
	};
	scene.updateActors();
	EXPECT_EQ(first.told.size() + second.told.size(), 1u);
	EXPECT_EQ(late->told.size(), 1u) << "an actor added during the run is told by its addActor only";
	// An actor destroyed by another during the run is not reached (the sanitizer watches).
	first.onTold = second.onTold = nullptr;
	scene.addActor(&first);
	scene.addActor(&second);
	RecordingActor* doomed = late;
	first.onTold = [&] {
		delete doomed;
		doomed = nullptr;
	};
	second.onTold = first.onTold;
	scene.updateActors();
	EXPECT_FALSE(scene.hasActor(late));
}

TEST(ColorSceneTest, ScenesAndActorsThatGoFirst)
{
	auto scene = std::make_unique<PlainScene>();
	{
		RecordingActor shortLived;
		scene->addActor(&shortLived);
	}
	EXPECT_EQ(scene->actorCount(), 0u) << "a destroyed actor left its scene";
	scene->updateActors();

	auto actor = std::make_unique<RecordingActor>();
	scene->addActor(actor.get());
	PlainScene other;
	other.addActor(actor.get());
	scene.reset();
	// The actor outlives its first scene: it leaves the one that is still there, and nothing
	// else (the sanitizer watches).
	actor.reset();
	EXPECT_EQ(other.actorCount(), 0u);
}

TEST(ColorSceneTest, DependentsRegistry)
{
	SceneDependenciesImpl* registry = getSceneDependencies();
	ASSERT_NE(registry, nullptr);
	CountingDependent a, b;
	auto* c = new CountingDependent;
	EXPECT_TRUE(registry->contains(&a));
	std::optional<CountingDependent> late;
	// Whichever of a and b runs first destroys c and adds a new dependent.
	auto firstOne = [&] {
		if(c)
		{
			delete c;
			c = nullptr;
			late.emplace();
		}
	};
	a.onTold = firstOne;
	b.onTold = firstOne;
	registry->notify();
	EXPECT_EQ(a.count, 1);
	EXPECT_EQ(b.count, 1);
	ASSERT_TRUE(late);
	EXPECT_EQ(late->count, 0) << "added during the run, told by the next";
	registry->notify();
	EXPECT_EQ(late->count, 1);

	// Copies register too; destroyed ones leave.
	{
		CountingDependent copy = a;
		EXPECT_TRUE(registry->contains(&copy));
	}
	late.reset();
	EXPECT_EQ(registry->contains(nullptr), false);
}

TEST(ColorSceneTest, ADependentOutlivingTheRegistryAtExitTouchesNothing)
{
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
	    {
		    // Made before the registry, so destroyed after it at exit.
		    static std::optional<CountingDependent> holder;
		    getSceneDependencies();
		    holder.emplace();
		    std::exit(0);
	    },
	    ::testing::ExitedWithCode(0), "");
}

class ColorSceneViewTest : public ViewTesting::ViewTest
{
};

TEST_F(ColorSceneViewTest, TheSceneThatAppliesToAView)
{
	auto* sceneView = new SceneView(Rect(0, 0, 100, 100), 0xFF802020u);
	window->addView(sceneView);
	auto* inner = add(sceneView, Rect(10, 10, 50, 50));
	auto* innermost = add(inner, Rect(5, 5, 20, 20));
	auto* outside = add(window.get(), Rect(150, 0, 200, 50));

	EXPECT_EQ(findSceneForView(sceneView), sceneView) << "a scene view is its own scene";
	EXPECT_EQ(findSceneForView(innermost), sceneView);
	EXPECT_EQ(getViewAlgorithm(innermost), &sceneView->algorithm);
	Scene* app = AppScene::instance()->asScene();
	EXPECT_EQ(findSceneForView(outside), app);
	EXPECT_EQ(findSceneForView(nullptr), app);
	EXPECT_EQ(getViewAlgorithm(outside), AppScene::instance()->getAlgorithm());
	// A view that answers the interface without a scene is passed over.
	sceneView->answersScene = false;
	EXPECT_EQ(findSceneForView(innermost), app);
	EXPECT_EQ(sceneView->getRefCount(), 1) << "the look-up keeps no reference";
}

TEST_F(ColorSceneViewTest, UpdatesMarkEveryActorViewDirty)
{
	auto* sceneView = new SceneView(Rect(0, 0, 100, 100), 0xFF802020u);
	window->addView(sceneView);
	auto* actorView = new PaintingActor(Rect(10, 20, 40, 60));
	sceneView->addView(actorView);
	ASSERT_TRUE(sceneView->hasActor(actorView)) << "it joined its scene when attached";
	EXPECT_EQ(actorView->told, (std::vector<uint32>{0xFF802020u}));

	window->clearDirtyRects();
	sceneView->algorithm.setSceneColor(0xFF208020u);
	sceneView->updateActors();
	EXPECT_EQ(actorView->told.back(), 0xFF208020u);
	EXPECT_TRUE(dirtyListCovers(*window, Rect(10, 20, 40, 60)));

	// Taken out, the view is the caller's.
	sceneView->removeView(actorView);
	IPtr<UView> removed = owned(static_cast<UView*>(actorView));
	EXPECT_FALSE(sceneView->hasActor(actorView)) << "it left when removed";
}

TEST_F(ColorSceneViewTest, ActorsPaintTheColoursOfTheirScene)
{
	auto* sceneView = new SceneView(Rect(0, 0, 100, 100), 0xFF802020u);
	window->addView(sceneView);
	sceneView->addView(new PaintingActor(Rect(10, 10, 50, 50)));
	auto* besides = new PaintingActor(Rect(150, 10, 190, 50));
	window->addView(besides);

	const uint32 own = sceneView->algorithm.getColor(25);
	const uint32 application = AppScene::instance()->getAlgorithm()->getColor(25);
	ASSERT_NE(own, application);
	EXPECT_EQ(own, deriveColor(95, 0xFF802020u, 0xFFFFFFFFu, 0xFF000000u, 0.5f));
	IPtr<UBitmap> bitmap = owned(window->renderToBitmap(false));
	ASSERT_TRUE(bitmap);
	EXPECT_EQ(ViewTesting::pixelOf(*bitmap, 30, 30), own);
	EXPECT_EQ(ViewTesting::pixelOf(*bitmap, 170, 30), application);
	window->removeView(besides);
	IPtr<UView> removed = owned(static_cast<UView*>(besides));
	EXPECT_FALSE(AppScene::instance()->asScene()->hasActor(besides));
}

} // namespace Quillmark::AppUI::Colors
