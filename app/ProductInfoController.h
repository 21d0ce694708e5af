#pragma once
// The controller of one library's line in the main window's list: the library's texts, size,
// installation date and issue flags for the line's views, the product picture, one container
// line per listed container, the line's buttons (select, move, delete, details, web address),
// and the move of its library with its progress.

#include "base/Rect.h"
#include "core/WeakAddressRef.h"
#include "gui/skin/IController.h"
#include "gui/window/GuardedPtr.h"
#include "library/LibraryMover.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace Quillmark {

class FNPath;
class UBitmap;
class UImageViewer;
class URowColumn;
class UTimer;
class UView;
class WQDKPXSound;
class WQDLibrary;

namespace Binding {
class FloatValue;
class StringValue;
class Value;
} // namespace Binding

namespace WQD {

class KPXSoundInfoController;
class ProductInfoListController;

class ProductInfoController : public FController, public Core::WeakGuard
{
public:
	SW_OBJECT_CLASS(ProductInfoController, FController)

	static constexpr const char8* kInfoUpdateMessage = "info_update";
	static constexpr const char8* kIssueUpdateMessage = "issue_update";
	static constexpr const char8* kMoveEndedMessage = "move_ended";
	static constexpr const char8* kDeletedText = "Deleted";
	static constexpr int32 kMoveTimerInterval = 500;

	explicit ProductInfoController(ProductInfoListController* parent);
	~ProductInfoController() override;

	CmObject* clone() const override { return nullptr; }

	// Binds the library, makes a container row per listed container and looks up the picture
	// (once the list's scan has ended, when one runs). Always true.
	bool setLibrary(WQDLibrary& library);
	WQDLibrary* getLibrary() const { return library; }
	ProductInfoListController* getParent() const { return parent; }

	void addKPXSound(WQDKPXSound* container);
	void setEnabled(bool on);
	// With trustScan (just after a scan ended) a container the scan found where it lies is not
	// looked for again.
	bool updateIssues(bool trustScan = false);
	void updateInstallDate();
	void notifyRemove(KPXSoundInfoController* row);
	void removeLineView(bool deleted);

	bool isLineViewOpen() const;
	bool isSelected() const;
	void setSelected(bool on);
	bool hasIssuesOrScattered() const;
	bool isDeleted() const;
	void setLineView(UView* view);
	UView* getLineView() const { return lineView.get(); }
	URowColumn* getContainerList() const { return containerList.get(); }
	UImageViewer* getPictureView() const { return pictureView.get(); }
	UBitmap* getProductPicture() const { return productPicture; }
	bool isPictureFinal() const { return pictureIsFinal; }
	// The picture is looked up once the list's scan has ended.
	bool isPictureWaiting() const { return pictureWaits; }
	const std::vector<IPtr<KPXSoundInfoController>>& getContainerRows() const { return containerRows; }

	// ---- moves ----
	bool startMoveTask(FNPath* destination, int32 toDefault, const NewLocations* containerMap, MoveOptions& options);
	bool moveTo(const Core::URI& destination, MoveOptions& options);
	bool moveContainers(const NewLocations& containerMap, MoveOptions& options);
	bool moveToPath(FNPath* folder, MoveOptions& options);
	bool isMoving() const { return moveTask != nullptr; }
	uint64 getMoveSize() const;
	// The task's bytes at the last tick.
	int64 getBytesMoved() const { return bytesMoved; }
	// False (after telling the user) while a move runs.
	bool canClose();
	// Asks a running move to stop after the container in flight, so that the row can go
	// without waiting for the whole library.
	void requestMoveStop();
	// The move timer's tick: the progress, and the end of the task.
	void onMoveTick();

	Binding::Value* getValue(const char8* name) override;
	UView* createView(FViewNode* node, UIDescription* description) override;
	UView* verifyView(UView* view, FViewNode* node) override;
	void update(CmObject* changed, int32 message) override;
	int32 notify(FMessage* message) override;

private:
	friend class ProductInfoListController;

	KPXSoundInfoController* createKPXSoundRow(WQDKPXSound* container);
	void updateNames();
	void updateTotals();
	// The line's and its badges' tooltips from the issues; the caller holds the model lock.
	void updateLineTooltips();
	void updateProductImage();
	void fillKPXSoundList();
	void appendContainerLine(KPXSoundInfoController* row);
	// The container line's issue badge gets the container's issues as its tooltip.
	void setContainerBadgeTooltip(KPXSoundInfoController* row);
	void enableButtonsAfterMove();

	IPtr<Binding::StringValue> libraryName;
	IPtr<Binding::StringValue> manufacturerName;
	IPtr<Binding::StringValue> totalSize;
	IPtr<Binding::Value> showProgress;
	IPtr<Binding::FloatValue> progress;
	IPtr<Binding::Value> hasIssues;
	IPtr<Binding::Value> isScattered;
	IPtr<Binding::Value> moveButton;
	IPtr<Binding::Value> deleteButton;
	IPtr<Binding::Value> details;
	IPtr<Binding::Value> selected;
	IPtr<Binding::Value> openUrl;
	IPtr<Binding::Value> hasUrl;
	IPtr<Binding::StringValue> installDate;
	bool denyMove = false;
	bool denyDelete = false;
	// Whose the library is when it is not the user's to move or delete ("root", "another user"):
	// its Move, Delete and selection are not offered, and their tooltips say why.
	std::string othersOwner;
	UBitmap* productPicture = nullptr;
	bool pictureIsFinal = false;
	bool pictureWaits = false;
	bool totalsWait = false;
	GuardedPtr<UImageViewer> pictureView;
	std::vector<IPtr<KPXSoundInfoController>> containerRows;
	// How many of the rows show each container: whether one does is asked for every container a
	// scan reports, and a library has thousands.
	std::unordered_map<const WQDKPXSound*, int32> rowsPerContainer;
	GuardedPtr<URowColumn> containerList;
	// Whether the container list holds the lines of its rows: they are made as the details first
	// open.
	bool containerLinesMade = false;
	Rect containerListFrame;
	GuardedPtr<UView> lineView;
	WQDLibrary* library = nullptr;
	std::unique_ptr<LibraryMover> moveTask;
	UTimer* moveTimer = nullptr;
	ProductInfoListController* parent;
	int64 bytesMoved = 0;
	int64 containerCount = 0;
	std::string webAddress;
};

} // namespace WQD
} // namespace Quillmark
