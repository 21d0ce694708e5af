#pragma once
// Colour scenes and their actors: a scene decides the colours of a part of the view tree (the
// application scene for the whole program, views with a scene colour of their own for theirs);
// actors are views that paint with scene colours and are told when their scene changes. Scene
// dependents are other holders of application colours, told after every application scene
// change through one process-wide registry.

#include "base/FUnknown.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quillmark {
class UView;
}

namespace Quillmark::AppUI::Colors {

class IAlgorithm;
class IActor;
class Scene;

class IScene : public FUnknown
{
public:
	SW_INTERFACE_IID(0x009A41DB, 0x99E54992, 0xBACF94AD, 0x5B1A8B78)

	virtual int32 getSceneMode() = 0;
	virtual void setSceneMode(int32 mode) = 0;
	virtual uint32 getSceneColor() = 0;
	virtual void setSceneColor(uint32 color) = 0;
	virtual IAlgorithm* getAlgorithm() = 0;
	// Always the application scene's algorithm.
	virtual IAlgorithm* getAppAlgorithm() = 0;
	// Null does nothing; the actor is told the scene colour at once, also when it was there.
	virtual void addActor(IActor* actor) = 0;
	virtual void removeActor(IActor* actor) = 0;
	// Tells every actor the scene colour and invalidates its view.
	virtual void updateActors() = 0;
	virtual Scene* asScene() = 0;

protected:
	~IScene() = default;
};

class IActor : public FUnknown
{
public:
	SW_INTERFACE_IID(0x6136DE68, 0x8D1F4F1A, 0xB8A727F3, 0xD94AA632)

	// Joins, respectively leaves, the scene that applies to the actor's view.
	virtual void attachScene() = 0;
	virtual void detachScene() = 0;
	// The view the actor paints, or null.
	virtual UView* getActorView() = 0;
	virtual void sceneChanged(uint32 sceneColor) = 0;

protected:
	~IActor() = default;
};

namespace SceneDetail {
// What an actor knows of a scene it joined; gone with the scene.
struct SceneLink
{
	Scene* scene;
};
} // namespace SceneDetail

// The actor set of a scene. The colour operations of a plain scene are the application
// scene's. Scene and actors know each other weakly: a scene that goes first leaves its actors
// nothing to detach from, and an actor that goes first takes itself out of its scenes.
class Scene : public IScene
{
public:
	Scene();
	virtual ~Scene();
	Scene(const Scene&) = delete;
	Scene& operator=(const Scene&) = delete;

	int32 getSceneMode() override;
	void setSceneMode(int32 mode) override;
	uint32 getSceneColor() override;
	void setSceneColor(uint32 color) override;
	IAlgorithm* getAlgorithm() override;
	IAlgorithm* getAppAlgorithm() override;
	void addActor(IActor* actor) override;
	void removeActor(IActor* actor) override;
	// Walks the actors as they were when it began: actors removed meanwhile are skipped, new
	// ones wait for the next run.
	void updateActors() override;
	Scene* asScene() override { return this; }

	bool hasActor(IActor* actor) const { return actors.count(actor) != 0; }
	size_t actorCount() const { return actors.size(); }

private:
	friend class Actor;
	void dropActor(IActor* actor);

	// Each entry with the number it was added under, so that an entry removed and added again
	// during a run is told of it as a new one.
	std::unordered_map<IActor*, uint64> actors;
	uint64 nextSerial = 0;
	std::shared_ptr<SceneDetail::SceneLink> link;
};

class Actor : public IActor
{
public:
	Actor() = default;
	// Leaves every scene that still exists.
	virtual ~Actor();
	Actor(const Actor&) = delete;
	Actor& operator=(const Actor&) = delete;

	void attachScene() override;
	void detachScene() override;
	// Leaves every scene it joined that still exists, wherever its view now lies.
	void leaveScenes();

private:
	friend class Scene;
	std::vector<std::weak_ptr<SceneDetail::SceneLink>> scenes;
};

// The nearest view, the view itself first, that answers the scene interface with a scene;
// else the application scene. Never null; borrowed.
Scene* findSceneForView(UView* view);
IAlgorithm* getViewAlgorithm(UView* view);

// Holders of application scene colours that are not views; registered while they live.
class IAppSceneDependent
{
public:
	IAppSceneDependent();
	IAppSceneDependent(const IAppSceneDependent&);
	IAppSceneDependent& operator=(const IAppSceneDependent&) { return *this; }
	// Does nothing once the registry is gone at exit.
	virtual ~IAppSceneDependent();

	virtual void onAppSceneChanged() = 0;
};

class SceneDependencies
{
public:
	// Every dependent registered when it began and still registered; in no fixed order.
	virtual void notify() const = 0;
	virtual void add(IAppSceneDependent* dependent) = 0;
	virtual void remove(IAppSceneDependent* dependent) = 0;

protected:
	~SceneDependencies() = default;
};

class SceneDependenciesImpl final : public SceneDependencies
{
public:
	SceneDependenciesImpl();
	~SceneDependenciesImpl();

	void notify() const override;
	void add(IAppSceneDependent* dependent) override;
	void remove(IAppSceneDependent* dependent) override;

	bool contains(IAppSceneDependent* dependent) const { return dependents.count(dependent) != 0; }

private:
	std::unordered_map<IAppSceneDependent*, uint64> dependents;
	uint64 nextSerial = 0;
};

// The registry, made on first use; null after it was destroyed at exit.
SceneDependenciesImpl* getSceneDependencies();

} // namespace Quillmark::AppUI::Colors
