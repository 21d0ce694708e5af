#pragma once
// The definition of a setup dialog's item list: two columns, the check box that shows or hides
// an item and its title, over a configuration provider that it asks for every row and tells of
// every change. Rows are reordered by dragging a title (or its reorder icon) within the same
// list; a drop indicator shows where the row would land.

#include "gui/lists/UMatrixDef.h"
#include "gui/lists/UMatrixView.h"

namespace Quillmark {

class UBitmap;
class UDragPack;

namespace CustomSettings {

class IConfigurationProvider;

class ConfigurationMatrixDef : public UMatrixDef
{
public:
	SW_OBJECT_CLASS_NAMED("ConfigurationMatrixDef", UMatrixDef)

	enum Column : int32
	{
		kCheckColumn = 0,
		kTitleColumn = 1
	};
	// The view style bit that lets rows be reordered; the matrix view also takes drops only
	// with it.
	static constexpr uint64 kReorderStyle = UMatrixView::kAcceptsDrops;
	// The drop row outside a drag (-1 is a pointer outside the cells).
	static constexpr int32 kNoDrop = -99;
	// A divider's title is inset on both sides.
	static constexpr int32 kDividerInset = 20;
	// The height of the drop indicator line.
	static constexpr int32 kIndicatorHeight = 2;

	// Holds the provider (it may be null: the list then draws and does nothing) and hears its
	// changes until it goes.
	ConfigurationMatrixDef(int32 listId, IConfigurationProvider* provider);
	ConfigurationMatrixDef(const ConfigurationMatrixDef& other) : ConfigurationMatrixDef(other.listId, other.provider.get()) {}
	ConfigurationMatrixDef& operator=(const ConfigurationMatrixDef&) = delete;
	~ConfigurationMatrixDef() override;
	CmObject* clone() const override { return new ConfigurationMatrixDef(*this); }

	// The provider's row changes redraw the list, except a single toggle, whose click redrew
	// its row already.
	using UMatrixDef::update;
	void update(FUnknown* changed, int32 message) override;

	bool drawCell(GTK::PortDevice& device, const Rect& cell, int32 column, int32 row) override;
	// A press toggles the row's item, or starts a drag of the row from its title.
	bool cellClicked(const Rect& cell, int32 column, int32 row, int32 kind) override;
	bool hasTooltip() override { return true; }
	void getTooltip(int32 column, int32 row, String& text, const Rect& cell) override;
	void mouseOverCell(int32 column, int32 row) override;
	// Only the list's own drag of one row is taken: rows never travel between lists.
	uint8 dragEntered(UI::IDragInfo* data, int32 column, int32 row) override;
	void dropped(UI::IDragInfo* data, int32 column, int32 row) override;

	// The image a row is dragged with: the row as the list draws it, without hover and icon, as
	// wide as the list and one row high. One reference for the caller; null without a view.
	UBitmap* createDragImage(int32 row);

	// The row boundary nearest to the screen point, 0 to the row count; -1 outside the cells.
	int32 findDropRow(const Point& screenPosition) const;
	// Moves the indicator (kNoDrop hides it), redraws the rows it leaves and enters and tells the
	// dragged item of the new target.
	void setDropRow(int32 row, UDragPack* pack);

	int32 getListId() const { return listId; }
	IConfigurationProvider* getProvider() const { return provider.get(); }
	int32 getHoverRow() const { return hoverRow; }
	int32 getDropRow() const { return dropRow; }

private:
	bool hasReorderFlag() const;
	bool isOnReorderIcon(int32 column, int32 row, bool fixed) const;
	bool isHovered(int32 row) const;
	void redrawIndicatorRow(int32 row);
	bool startRowDrag(int32 row);

	int32 listId;
	IPtr<IConfigurationProvider> provider;
	int32 hoverRow = -1;
	int32 dropRow = kNoDrop;
	bool renderingDragImage = false;
};

} // namespace CustomSettings
} // namespace Quillmark
