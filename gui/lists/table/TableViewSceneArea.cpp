/*
 * Gives a scene area a colour algorithm of its own, which answers 0 for a fixed set of ids, passes
 * the others to the base, and takes its settings from another algorithm by copying them.
 */
#include "gui/lists/table/TableViewSceneArea.h"

#include "gui/appui/colors/AppScene.h"

namespace Quillmark::TableView {

bool TableViewColorAlgo::isTransparentId(uint16 id)
{
	switch(id)
	{
		case 66:
		case 68:
		case 69:
		case 70:
		case 113:
		case 119:
		case 120:
		case 121:
			return true;
		default:
			return false;
	}
}

uint32 TableViewColorAlgo::getColor(uint16 id)
{
	// Ids beyond the level table answer 0 from the bounded base.
	return isTransparentId(id) ? 0 : Algorithm::getColor(id);
}

void TableViewColorAlgo::copySettingsFrom(AppUI::Colors::IAlgorithm& other)
{
	setSceneMode(other.getSceneMode());
	setSceneColor(other.getSceneColor());
	setContrast(other.getContrast());
}

void TableViewColorAlgo::copyApplicationSettings()
{
	if(AppUI::Colors::AppSceneImpl* scene = AppUI::Colors::AppSceneImpl::instance())
		if(AppUI::Colors::IAlgorithm* application = scene->getAlgorithm())
			copySettingsFrom(*application);
}

TableViewSceneArea::TableViewSceneArea(const Rect& frame, std::unique_ptr<TableViewColorAlgo> algorithm)
    : UView(frame, nullptr), algorithm(algorithm ? std::move(algorithm) : std::make_unique<TableViewColorAlgo>())
{
}

TableViewSceneArea::TableViewSceneArea(const TableViewSceneArea& other)
    : UView(other), AppUI::Colors::Scene(), algorithm(std::make_unique<TableViewColorAlgo>())
{
	// The clone shares no algorithm with its source. The source's pointer can be dereferenced
	// because both constructors leave a non-null algorithm.
	algorithm->copySettingsFrom(*other.algorithm);
}

TableViewSceneArea::~TableViewSceneArea() = default;

tresult TableViewSceneArea::queryInterface(const FUID& iid, void** obj)
{
	// The reference handed out is counted on the UView side, where addRef and release lead for
	// both bases.
	if(iid == AppUI::Colors::IScene::iid)
	{
		UView::addRef();
		*obj = static_cast<AppUI::Colors::IScene*>(this);
		return ResultOk;
	}
	return UView::queryInterface(iid, obj);
}

} // namespace Quillmark::TableView
