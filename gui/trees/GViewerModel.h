#pragma once
// What a viewer shows and how: its flags, the selection modes it supports and the selection
// it makes on first use through its selection factory.

#include "base/CmObject.h"

#include <memory>

namespace Quillmark {

class GSelection;
class ISelectionFactory;

class GViewerModel : public CmObject
{
public:
	SW_OBJECT_CLASS(GViewerModel, CmObject)

	enum Flags : uint32
	{
		kTakesUnitTool = 0x01,      // the viewer takes its edit unit's tool
		kVerticalDragOffsets = 0x02
	};

	// Without selection-mode bits the model supports no selection.
	explicit GViewerModel(uint32 selectionModes = 1, uint32 flags = 0);
	GViewerModel(const GViewerModel&) = delete;
	GViewerModel& operator=(const GViewerModel&) = delete;
	~GViewerModel() override;

	uint32 getFlags() const { return flags; }
	void setFlags(uint32 bits) { flags = bits; }
	uint32 getSupportedSelectionModes() const { return selectionModes; }
	void setSupportedSelectionModes(uint32 bits) { selectionModes = bits; }

	// The model owns the factory; until one is set the default factory serves.
	void setSelectionFactory(ISelectionFactory* factory);
	ISelectionFactory* getSelectionFactory() const { return factory.get(); }
	// Asks the factory once, on first use, and tells the new selection's observer; null when
	// the model supports no selection or the factory made none.
	GSelection* getSelection();
	// The selection made so far, without making one.
	GSelection* peekSelection() const { return selection; }

private:
	uint32 selectionModes;
	uint32 flags;
	std::unique_ptr<ISelectionFactory> factory;
	GSelection* selection = nullptr; // one reference
	bool selectionAsked = false;
};

} // namespace Quillmark
