#pragma once
// The view a skin-built table is returned in: it holds the table's scroll view and is the colour
// scene of everything inside, so that controls in cells take their colours from the table's own
// algorithm. That algorithm answers like the application's, except that the surfaces cell
// controls would paint over the rows (background and frame ids) stay transparent.

#include "gui/appui/colors/Algorithm.h"
#include "gui/appui/colors/Scene.h"
#include "gui/view/UView.h"

#include <memory>

namespace Quillmark::TableView {

class TableViewColorAlgo : public AppUI::Colors::Algorithm
{
public:
	// 0 (fully transparent) for the ids cell controls leave to the table.
	uint32 getColor(uint16 id) override;
	uint32 getColorById(uint16 id) override { return getColor(id); }

	static bool isTransparentId(uint16 id);
	// The application scene's mode, colour and contrast, in that order.
	void copyApplicationSettings();
	void copySettingsFrom(AppUI::Colors::IAlgorithm& other);
};

class TableViewSceneArea : public UView, public AppUI::Colors::Scene
{
public:
	SW_OBJECT_CLASS(TableViewSceneArea, UView)

	// Takes over the algorithm.
	TableViewSceneArea(const Rect& frame, std::unique_ptr<TableViewColorAlgo> algorithm);
	TableViewSceneArea(const TableViewSceneArea& other);
	~TableViewSceneArea() override;

	CmObject* clone() const override { return new TableViewSceneArea(*this); }
	tresult queryInterface(const FUID& iid, void** obj) override;
	uint32 addRef() override { return UView::addRef(); }
	uint32 release() override { return UView::release(); }

	AppUI::Colors::IAlgorithm* getAlgorithm() override { return algorithm.get(); }
	TableViewColorAlgo* getColorAlgorithm() const { return algorithm.get(); }

private:
	std::unique_ptr<TableViewColorAlgo> algorithm;
};

} // namespace Quillmark::TableView
