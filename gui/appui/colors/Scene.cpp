/*
 * Connects painting actors with the scene whose colours apply to them. An actor attaches by
 * walking up from its view to the nearest scene, gets the colour at once and again in each
 * updateActors run. Scenes hold actors as plain pointers, while an Actor holds weak links back, so
 * either may be destroyed first. Other holders of application colours register themselves in a
 * separate registry. Both walks work on a snapshot with serial numbers, because a callback may
 * change the set.
 */
#include "gui/appui/colors/Scene.h"

#include "gui/appui/colors/AppScene.h"
#include "gui/view/UView.h"

namespace Quillmark::AppUI::Colors {

namespace SceneDetail {

// Set while the dependents registry lives; `ended` once it was destroyed at exit.
SceneDependenciesImpl* gDependencies = nullptr;
bool gDependenciesEnded = false;

IScene& applicationScene()
{
	return *AppScene::instance();
}

} // namespace SceneDetail

Scene::Scene() : link(std::make_shared<SceneDetail::SceneLink>(SceneDetail::SceneLink{this}))
{
	actors.max_load_factor(1.0f);
}

Scene::~Scene()
{
	// The actors' weak links expire with the link; they are not told.
	link.reset();
}

int32 Scene::getSceneMode()
{
	return SceneDetail::applicationScene().getSceneMode();
}

void Scene::setSceneMode(int32 mode)
{
	SceneDetail::applicationScene().setSceneMode(mode);
}

uint32 Scene::getSceneColor()
{
	return SceneDetail::applicationScene().getSceneColor();
}

void Scene::setSceneColor(uint32 color)
{
	SceneDetail::applicationScene().setSceneColor(color);
}

IAlgorithm* Scene::getAlgorithm()
{
	return SceneDetail::applicationScene().getAlgorithm();
}

IAlgorithm* Scene::getAppAlgorithm()
{
	// Stays with the application scene even where a derived scene overrides getAlgorithm.
	return SceneDetail::applicationScene().getAlgorithm();
}

void Scene::addActor(IActor* actor)
{
	if(!actor)
		return;
	// A second add changes neither serial nor links, but the colour is still sent below.
	if(actors.emplace(actor, nextSerial).second)
	{
		++nextSerial;
		// Only an Actor keeps links and leaves by itself. Another IActor must be removed before it
		// dies, as the set holds its bare address.
		if(auto* known = dynamic_cast<Actor*>(actor))
		{
			std::erase_if(known->scenes, [](const std::weak_ptr<SceneDetail::SceneLink>& entry) { return entry.expired(); });
			known->scenes.push_back(link);
		}
	}
	actor->sceneChanged(getSceneColor());
}

void Scene::removeActor(IActor* actor)
{
	if(!actors.erase(actor))
		return;
	if(auto* known = dynamic_cast<Actor*>(actor))
		std::erase_if(known->scenes, [this](const std::weak_ptr<SceneDetail::SceneLink>& entry) {
			auto held = entry.lock();
			return !held || held->scene == this;
		});
}

// Leaves the actor's own list alone, since leaveScenes has already emptied it.
void Scene::dropActor(IActor* actor)
{
	actors.erase(actor);
}

void Scene::updateActors()
{
	const uint32 color = getSceneColor();
	std::vector<std::pair<IActor*, uint64>> snapshot(actors.begin(), actors.end());
	// Comparing serials tells a returned actor from the one in the snapshot: added as 4, removed
	// and added again as 9, it no longer matches and is skipped.
	auto stillThere = [this](const std::pair<IActor*, uint64>& entry) {
		auto found = actors.find(entry.first);
		return found != actors.end() && found->second == entry.second;
	};
	for(const auto& entry : snapshot)
	{
		if(!stillThere(entry))
			continue;
		entry.first->sceneChanged(color);
		// The actor may have left, or gone, while it took its colours.
		if(!stillThere(entry))
			continue;
		if(UView* view = entry.first->getActorView())
			view->invalid();
	}
}

Actor::~Actor()
{
	// The stored links are used because getActorView belongs to the derived part, which is already
	// destroyed here.
	leaveScenes();
}

void Actor::leaveScenes()
{
	std::vector<std::weak_ptr<SceneDetail::SceneLink>> joined;
	joined.swap(scenes);
	for(const auto& entry : joined)
		if(auto held = entry.lock())
			held->scene->dropActor(this);
}

void Actor::attachScene()
{
	if(UView* view = getActorView())
		findSceneForView(view)->addActor(this);
}

void Actor::detachScene()
{
	// Searches from where the view lies now. If the view was moved since attachScene, this may be
	// another scene; leaveScenes reaches the joined ones.
	if(UView* view = getActorView())
		findSceneForView(view)->removeActor(this);
}

Scene* findSceneForView(UView* view)
{
	for(UView* current = view, *next = nullptr; current; current = next)
	{
		// Read before the question, so that the walk up does not wait for each answer.
		next = current->getParent();
		void* face = nullptr;
		if(current->queryInterface(IScene::iid, &face) != ResultOk || !face)
			continue;
		auto* scene = static_cast<IScene*>(face);
		Scene* found = scene->asScene();
		// Gives back the reference from queryInterface; the scene returned is kept alive by its
		// view, not by the caller.
		scene->release();
		if(found)
			return found;
	}
	return SceneDetail::applicationScene().asScene();
}

IAlgorithm* getViewAlgorithm(UView* view)
{
	return findSceneForView(view)->getAlgorithm();
}

IAppSceneDependent::IAppSceneDependent()
{
	if(SceneDependenciesImpl* dependencies = getSceneDependencies())
		dependencies->add(this);
}

// Delegates so that a copy registers under its own address.
IAppSceneDependent::IAppSceneDependent(const IAppSceneDependent&) : IAppSceneDependent() {}

IAppSceneDependent::~IAppSceneDependent()
{
	// Reads the pointer directly, so that a destructor never creates the registry.
	if(SceneDependenciesImpl* dependencies = SceneDetail::gDependencies)
		dependencies->remove(this);
}

SceneDependenciesImpl::SceneDependenciesImpl()
{
	dependents.max_load_factor(1.0f);
	SceneDetail::gDependencies = this;
}

SceneDependenciesImpl::~SceneDependenciesImpl()
{
	SceneDetail::gDependencies = nullptr;
	SceneDetail::gDependenciesEnded = true;
}

void SceneDependenciesImpl::notify() const
{
	std::vector<std::pair<IAppSceneDependent*, uint64>> snapshot(dependents.begin(), dependents.end());
	for(const auto& [dependent, serial] : snapshot)
	{
		auto found = dependents.find(dependent);
		if(found != dependents.end() && found->second == serial)
			dependent->onAppSceneChanged();
	}
}

void SceneDependenciesImpl::add(IAppSceneDependent* dependent)
{
	if(dependent && dependents.emplace(dependent, nextSerial).second)
		++nextSerial;
}

void SceneDependenciesImpl::remove(IAppSceneDependent* dependent)
{
	dependents.erase(dependent);
}

SceneDependenciesImpl* getSceneDependencies()
{
	// Has to precede the static, which would otherwise be handed out after its destruction.
	if(SceneDetail::gDependenciesEnded)
		return nullptr;
	static SceneDependenciesImpl registry;
	return &registry;
}

} // namespace Quillmark::AppUI::Colors
