#pragma once
// The base of the views that group others under a tint of their own (frames, sections): a view,
// an actor of the scene around it and a scene for the views inside. Its own algorithm carries
// the tint; the mode is the application's when the view is made.

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/view/UView.h"

#include <memory>

namespace Quillmark::AppUI {

class GroupSceneViewBase : public UView, public Colors::Actor, public Colors::Scene
{
public:
	// Tinted Gold until setGroupSceneColor.
	GroupSceneViewBase(const Rect& frame, const char16* name);
	// A copy tints alike with an algorithm of its own and joins no scene until it is attached.
	GroupSceneViewBase(const GroupSceneViewBase& other);
	~GroupSceneViewBase() override;

	// IActor and IScene besides the view's faces.
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	virtual GroupSceneViewBase* asGroupSceneView() { return this; }
	// Tells the actors inside, then takes its own colours.
	virtual void refreshSceneColors();
	// Its own algorithm while that has a scene colour; else the enclosing scene's.
	Colors::IAlgorithm* getAlgorithm() override;
	uint32 getSceneColor() override;
	// Reads and keeps the colours the derived view paints with.
	virtual void updateColors() = 0;

	// An actor of the scene around it from attached until removed.
	bool attached(UView* parent) override;
	bool removed(UView* parent) override;

	UView* getActorView() override { return this; }
	void sceneChanged(uint32) override { refreshSceneColors(); }

	// 0 takes the tint of the enclosing scene (and, outside every view, the application's).
	void setGroupSceneColor(uint32 color);

private:
	std::unique_ptr<Colors::Algorithm> algorithm;
};

} // namespace Quillmark::AppUI
