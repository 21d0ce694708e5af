// Group scene views: the Gold tint of a new one, tints taken from the scene around, the scene
// that views inside find, application scene updates passed on inside, and the scene a view
// leaves when it is removed or copied.

#include "ViewTestSupport.h"

#include "gui/appui/colors/AppScene.h"
#include "gui/appui/colors/GroupSceneViewBase.h"

namespace Quillmark::AppUI {

namespace {

using Colors::AppScene;
using Colors::findSceneForView;
using Colors::getViewAlgorithm;

constexpr uint32 kGold = 0xFFFFCC66u;

// Records what its scene tells it. The log pointer may be null and isn't owned, so a log passed in
// has to outlive the group's last update.
class TintedGroup final : public GroupSceneViewBase
{
public:
	TintedGroup(const Rect& frame, std::vector<std::string>* log = nullptr) : GroupSceneViewBase(frame, nullptr), log(log)
	{
	}
	// The implicit copy constructor copies the counters, the callback and the log pointer along
	// with the base, so a copy writes into the same log. The caller owns the result.
	CmObject* clone() const override { return new TintedGroup(*this); }
	// Only records the call: the base version isn't run here, whereas sceneChanged below does pass
	// on to its base.
	void updateColors() override
	{
		++updates;
		if(log)
			log->push_back("update colors");
	}
	// The callback runs before the base sees the colour, that is, in the middle of the scene's
	// walk over its actors. That lets a test destroy another actor at that moment.
	void sceneChanged(uint32 color) override
	{
		++told;
		if(onTold)
			onTold();
		GroupSceneViewBase::sceneChanged(color);
	}

	int32 updates = 0;
	int32 told = 0;
	std::function<void()> onTold;
	std::vector<std::string>* log;
};

// A view inside that records the colours its scene tells it.
class ActorView final : public UView, public Colors::Actor
{
public:
	ActorView(const Rect& frame, std::vector<std::string>* log = nullptr) : UView(frame, nullptr), log(log) {}
	tresult queryInterface(const FUID& iid, void** obj) override { return UView::queryInterface(iid, obj); }
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }
	UView* getActorView() override { return this; }
	void sceneChanged(uint32 color) override
	{
		told.push_back(color);
		if(log)
			log->push_back("actor told");
	}
	// The scene is joined after UView::attached and left before UView::removed, so the view is an
	// actor only between those two calls.
	bool attached(UView* parent) override
	{
		bool done = UView::attached(parent);
		attachScene();
		return done;
	}
	bool removed(UView* parent) override
	{
		leaveScenes();
		return UView::removed(parent);
	}

	std::vector<uint32> told;
	std::vector<std::string>* log;
};

Colors::Scene* appScene()
{
	return AppScene::instance()->asScene();
}

} // namespace

class GroupSceneViewTest : public ViewTesting::ViewTest
{
};

TEST_F(GroupSceneViewTest, TintsAndTheSceneInside)
{
	auto* outer = new TintedGroup(Rect(0, 0, 200, 150));
	window->addView(outer);
	auto* control = add(outer, Rect(10, 10, 40, 40));
	EXPECT_EQ(outer->getSceneColor(), kGold) << "Gold before any tint";
	EXPECT_EQ(getViewAlgorithm(control), outer->getAlgorithm());
	EXPECT_EQ(findSceneForView(control), outer);
	EXPECT_EQ(outer->getAlgorithm()->getSceneMode(), AppScene::instance()->getSceneMode());
	EXPECT_TRUE(appScene()->hasActor(outer));

	outer->setGroupSceneColor(0xFF802020u);
	auto* inner = new TintedGroup(Rect(20, 20, 120, 120));
	outer->addView(inner);
	EXPECT_TRUE(outer->hasActor(inner)) << "an actor of the group around it";
	// Colour 0 asks for the tint around instead of setting one. The outer tint has to be set
	// before this call, and the inner group still keeps an algorithm of its own.
	inner->setGroupSceneColor(0);
	EXPECT_EQ(inner->getSceneColor(), 0xFF802020u) << "the tint of the group around";
	EXPECT_NE(inner->getAlgorithm(), outer->getAlgorithm());

	// Outside every group: the application's colour, with or without a parent.
	const uint32 application = AppScene::instance()->getSceneColor();
	// Gold is what a new group shows anyway; were the application's colour the same, the checks
	// below would pass without anything being taken over.
	ASSERT_NE(application, kGold);
	auto* plain = add(window.get(), Rect(220, 0, 280, 60));
	auto* besides = new TintedGroup(Rect(0, 0, 30, 30));
	plain->addView(besides);
	besides->setGroupSceneColor(0);
	EXPECT_EQ(besides->getSceneColor(), application);
	// Never added to a view, so there is no parent through which a scene could be found.
	IPtr<TintedGroup> loose = owned(new TintedGroup(Rect(0, 0, 10, 10)));
	loose->setGroupSceneColor(0);
	EXPECT_EQ(loose->getSceneColor(), application);
}

TEST_F(GroupSceneViewTest, AnApplicationUpdateReachesTheViewsInside)
{
	std::vector<std::string> log;
	auto* group = new TintedGroup(Rect(0, 0, 200, 150), &log);
	window->addView(group);
	group->setGroupSceneColor(0xFF206040u);
	auto* actor = new ActorView(Rect(10, 10, 50, 50), &log);
	group->addView(actor);
	// Attaching and tinting may already have written entries; only those of the one update below
	// should count.
	log.clear();
	actor->told.clear();
	appScene()->updateActors();
	// The order is part of the check: the actors inside are told first, then the group updates its
	// own colours, once each.
	EXPECT_EQ(log, (std::vector<std::string>{"actor told", "update colors"}));
	EXPECT_EQ(actor->told, (std::vector<uint32>{0xFF206040u})) << "in the group's tint";

	window->removeView(group);
	// The test takes over the reference after removal and keeps the group alive, so an empty log
	// shows that it left the scene, not that it was destroyed.
	IPtr<UView> removed = owned(static_cast<UView*>(group));
	log.clear();
	appScene()->updateActors();
	EXPECT_TRUE(log.empty()) << "a removed group is no actor any more";
}

TEST_F(GroupSceneViewTest, RemovalLeavesTheSceneJoinedThoughAnAncestorMoved)
{
	auto* first = new TintedGroup(Rect(0, 0, 140, 200));
	auto* second = new TintedGroup(Rect(150, 0, 290, 200));
	window->addView(first);
	window->addView(second);
	auto* holder = add(first, Rect(10, 10, 120, 120));
	// The group joins the first scene here, because its holder lies inside it at this moment.
	auto* group = new TintedGroup(Rect(5, 5, 60, 60));
	holder->addView(group);
	ASSERT_TRUE(first->hasActor(group));

	// Moved under the second scene without any notice; then removed.
	first->removeChildCore(holder);
	// From here the parents lead to the second scene while the group is still registered with the
	// first. Leaving by searching upwards again would miss the entry that has to go.
	second->appendChildCore(holder);
	holder->removeView(group);
	IPtr<TintedGroup> doomed = owned(group);
	EXPECT_FALSE(first->hasActor(group)) << "no stale entry in the scene it joined";
	EXPECT_FALSE(second->hasActor(group));
	group->told = 0;
	first->updateActors();
	second->updateActors();
	EXPECT_EQ(group->told, 0) << "never told after its removal";

	// Destroyed while both scenes update (the sanitizer watches).
	auto* watcher = new TintedGroup(Rect(0, 0, 5, 5));
	first->addView(watcher);
	auto* otherWatcher = new TintedGroup(Rect(0, 0, 5, 5));
	second->addView(otherWatcher);
	// Drops the last reference to the removed group during the first scene's walk. The second
	// watcher runs the same function on the same variable, which is then already null.
	watcher->onTold = [&] { doomed = nullptr; };
	otherWatcher->onTold = watcher->onTold;
	first->updateActors();
	second->updateActors();
	EXPECT_FALSE(doomed);
}

TEST_F(GroupSceneViewTest, ACopyHasItsOwnAlgorithmAndNoActors)
{
	auto* original = new TintedGroup(Rect(0, 0, 100, 100));
	window->addView(original);
	original->setGroupSceneColor(0xFF304050u);
	add(original, Rect(0, 0, 10, 10));
	original->addView(new ActorView(Rect(10, 10, 20, 20)));
	// The plain view added before is no actor, so only the ActorView counts.
	ASSERT_EQ(original->actorCount(), 1u);
	{
		// The inner block destroys the copy while the original lives on; a shared algorithm or
		// actor list would show up in the calls after it.
		IPtr<TintedGroup> copy = owned(static_cast<TintedGroup*>(original->clone()));
		EXPECT_NE(copy->getAlgorithm(), original->getAlgorithm());
		EXPECT_EQ(copy->getSceneColor(), 0xFF304050u);
		EXPECT_EQ(copy->getAlgorithm()->getSceneMode(), original->getAlgorithm()->getSceneMode());
		EXPECT_EQ(copy->actorCount(), 0u);
		EXPECT_FALSE(appScene()->hasActor(copy.get())) << "not attached";
	}
	// The copy went first; the original still paints with its own algorithm (ASan watches).
	EXPECT_EQ(original->getSceneColor(), 0xFF304050u);
	original->updateActors();
}

} // namespace Quillmark::AppUI
