#pragma once
// What a viewer keeps beside itself to own its selection: the options, the selection made on
// first use and the factory that makes it. The viewer owns the model and deletes it with itself.

#include "base/Types.h"

#include <memory>

namespace Quillmark {

class GSelection;
class ISelectionFactory;

class GViewerModel
{
public:
	enum Options : uint32
	{
		kTakesUnitTool = 0x01,      // the viewer takes its edit unit's tool
		kVerticalDragOffsets = 0x02, // drops lose the grab offset in y too
		kSelectionsAllowed = 0x04
	};

	// Selections allowed, none made, no factory. The supported selection kinds matter only to a
	// viewer that installs this model in place of another (0: any kind).
	explicit GViewerModel(uint32 selectionKinds = 1);
	GViewerModel(const GViewerModel&) = delete;
	GViewerModel& operator=(const GViewerModel&) = delete;
	// Deletes the factory, then lets the selection go quietly.
	virtual ~GViewerModel();
	// The viewer calls it once on a model it made; the default sets nothing up.
	virtual void setUp() {}

	uint32 getOptions() const { return options; }
	void setOptions(uint32 bits) { options = bits; }
	bool hasOption(uint32 bit) const { return (options & bit) != 0; }
	uint32 getSupportedSelectionKinds() const { return selectionKinds; }
	void setSupportedSelectionKinds(uint32 bits) { selectionKinds = bits; }

	// The model owns the factory: the present one is deleted.
	void setSelectionFactory(ISelectionFactory* factory);
	ISelectionFactory* getSelectionFactory() const { return factory.get(); }
	// Installs a default factory unless one is set.
	void useDefaultFactory();
	// Made once, on first use, while selections are allowed; its observer then hears
	// `notifyCreated`. Null without option 0x4.
	GSelection* getSelection();
	// A new selection from the factory (the caller owns it); the model does not keep it.
	GSelection* createSelection();
	// Takes over the reference; the present selection is released.
	void setSelection(GSelection* selection);
	// The selection made so far, without making one.
	GSelection* peekSelection() const { return selection; }
	bool hasSelection() const { return selection != nullptr; }
	bool hasSelectedItems() const;
	// The selection's kind; 4 while there is none.
	uint32 getSelectionKind() const;

private:
	uint32 options = kSelectionsAllowed;
	uint32 selectionKinds;
	std::unique_ptr<ISelectionFactory> factory;
	GSelection* selection = nullptr; // one reference
};

} // namespace Quillmark
