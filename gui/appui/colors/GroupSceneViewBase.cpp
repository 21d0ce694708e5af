/*
 * Gives a group of views a tint of its own while keeping it tied to the scene around it.
 * refreshSceneColors passes a change to the actors inside before the view reads its own colours,
 * and colour queries go through getAlgorithm, which answers with the view's own algorithm or the
 * enclosing one.
 */
#include "gui/appui/colors/GroupSceneViewBase.h"

#include "gui/appui/colors/AppScene.h"
#include "graphics/gtk/Color.h"

namespace Quillmark::AppUI {

GroupSceneViewBase::GroupSceneViewBase(const Rect& frame, const char16* name)
: UView(frame, name), algorithm(std::make_unique<Colors::Algorithm>())
{
	algorithm->setSceneColor(GTK::Color(GTK::kGoldColor).toARGB());
	algorithm->setSceneMode(Colors::AppScene::instance()->getSceneMode());
}

GroupSceneViewBase::GroupSceneViewBase(const GroupSceneViewBase& other)
: UView(other), Colors::Actor(), Colors::Scene(), algorithm(std::make_unique<Colors::Algorithm>())
{
	algorithm->setSceneColor(other.algorithm->getSceneColor());
	algorithm->setSceneMode(other.algorithm->getSceneMode());
}

GroupSceneViewBase::~GroupSceneViewBase() = default;

tresult GroupSceneViewBase::queryInterface(const FUID& iid, void** obj)
{
	SW_QUERY_INTERFACE(iid, obj, Colors::IActor)
	SW_QUERY_INTERFACE(iid, obj, Colors::IScene)
	return UView::queryInterface(iid, obj);
}

void GroupSceneViewBase::refreshSceneColors()
{
	updateActors();
	updateColors();
}

Colors::IAlgorithm* GroupSceneViewBase::getAlgorithm()
{
	if(algorithm->getSceneColor() != 0)
		return algorithm.get();
	return Colors::getViewAlgorithm(getParent());
}

uint32 GroupSceneViewBase::getSceneColor()
{
	return getAlgorithm()->getSceneColor();
}

bool GroupSceneViewBase::attached(UView* parent)
{
	Colors::findSceneForView(getParent())->addActor(this);
	return UView::attached(parent);
}

bool GroupSceneViewBase::removed(UView* parent)
{
	// The scene it joined, not the one its parent finds now: an ancestor may have moved.
	leaveScenes();
	return UView::removed(parent);
}

void GroupSceneViewBase::setGroupSceneColor(uint32 color)
{
	// The enclosing tint is read once and kept here, not followed. Without a parent the colour
	// stays 0, which makes getAlgorithm look outwards on each call.
	if(color == 0)
		color = getParent() ? Colors::getViewAlgorithm(getParent())->getSceneColor() : 0;
	algorithm->setSceneColor(color);
}

} // namespace Quillmark::AppUI
