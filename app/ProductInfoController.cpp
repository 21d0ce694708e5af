#include "app/ProductInfoController.h"

#include "app/AppTexts.h"
#include "app/DisabledView.h"
#include "app/KPXSoundInfoController.h"
#include "app/ProductInfoListController.h"
#include "app/ProductPictures.h"
#include "app/entry/ProgramEntry.h"
#include "base/CmDate.h"
#include "base/CmUID.h"
#include "base/FMessage.h"
#include "base/FMessenger.h"
#include "base/values/StringValue.h"
#include "core/IEventQueue.h"
#include "core/NoEventQueue.h"
#include "graphics/UBitmap.h"
#include "gui/app/UController.h"
#include "gui/controls/UControl.h"
#include "gui/skin/FViewNode.h"
#include "gui/skin/UIWizard.h"
#include "gui/values/FloatValue.h"
#include "gui/view/URowColumn.h"
#include "gui/view/UTimer.h"
#include "gui/views/UAlternateView.h"
#include "gui/views/UImageViewer.h"
#include "library/ApplicationLog.h"
#include "library/HelperSession.h"
#include "library/LibraryAlerts.h"
#include "library/LibraryChecks.h"
#include "library/LibraryDeletion.h"
#include "library/PrivilegedHelper.h"
#include "library/VendorWebAddress.h"
#include "library/WQDKPXSound.h"
#include "library/WQDLibrary.h"
#include "library/WQDManufacturer.h"
#include "library/WQDState.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <set>
#include <unistd.h>

namespace Quillmark::WQD {

namespace ProductInfoDetail {

constexpr uint32 kOptionKey = 2;
// One Option-click on "Details" opens the details of every row of the page; the rows it edits
// must not spread the click again.
bool detailsPropagating = false;

constexpr const char* kScatteredTip = "The containers of this library lie in more than one folder.";

// Gives the text as tooltip to every view below `view` (itself included) that `takes` names.
template<typename Takes>
void setTooltipsWhere(UView* view, const std::string& text, Takes takes)
{
	if(!view)
		return;
	const String tip = shownText(text);
	std::vector<UView*> pending{view};
	while(!pending.empty())
	{
		UView* next = pending.back();
		pending.pop_back();
		if(UView* taker = takes(next))
			taker->setTooltip(tip.text16());
		for(int32 index = 0; index < next->getChildCount(); index++)
			pending.push_back(next->getChild(index));
	}
}

// The badge views that a value shows and hides (the line's "disabledview" elements bound to it)
// get the text as their tooltip.
void setBadgeTooltip(UView* view, Binding::Value* value, const std::string& text)
{
	if(!value)
		return;
	setTooltipsWhere(view, text, [value](UView* next) -> UView* {
		auto* badge = castTo<DisabledView>(next);
		return badge && badge->getControllingValue() == value ? badge : nullptr;
	});
}

// The controls bound to one of the values get the text as their tooltip.
void setControlTooltips(UView* view, std::initializer_list<Binding::Value*> values, const std::string& text)
{
	setTooltipsWhere(view, text, [values](UView* next) -> UView* {
		auto* control = castTo<UControl>(next);
		return control && std::find(values.begin(), values.end(), control->getValue()) != values.end() ? control : nullptr;
	});
}

// Why a library of another owner's offers no Move or Delete.
std::string othersLibraryTip(const std::string& owner)
{
	return owner == "root" ? "This library is root's: only root may move or delete it."
	                       : "This library is another user's: only that user or root may move or delete it.";
}

bool optionKeyHeld()
{
	// The process's controller keeps the modifier state the platform reports.
	return (UController::instance().getModifiers() & kOptionKey) != 0;
}

// A missing archive as the list names a library: its name (the archive's, else its family's)
// and its maker, as far as the declaring container describes it. The model names an archive
// nothing describes by its ID, which is then all there is to show.
std::string missingArchiveName(const FUID& guid, const QuMedia::ArchiveInfo& archive)
{
	String id;
	CmUID(guid).toString(id);
	const std::string idText = utf8Text(id);
	std::string name = utf8Text(archive.get(QuMedia::ArchiveInfo::kLongName));
	if(name.empty() || name == idText)
		name = utf8Text(archive.get(QuMedia::ArchiveInfo::kLongFamilyName));
	if(name.empty())
		return idText;
	const std::string maker = utf8Text(archive.get(QuMedia::ArchiveInfo::kManufacturer));
	return maker.empty() ? name : name + " (" + maker + ")";
}

void postJob(std::function<void()> job)
{
	Model::JobPtr pending = Model::makeJob(std::move(job));
	if(Model::IEventQueue* queue = Model::getEventQueue())
		queue->post(pending);
}


} // namespace ProductInfoDetail

ProductInfoController::ProductInfoController(ProductInfoListController* parent)
: manufacturerName(owned(new Binding::StringValue)), parent(parent)
{
	libraryName = owned(new Binding::StringValue);
	totalSize = owned(new Binding::StringValue);
	showProgress = owned(new Binding::Value);
	progress = owned(new Binding::FloatValue(0.0f, 1.0f));
	progress->setFloatValue(1.0f, false);
	moveButton = owned(new Binding::Value);
	moveButton->setEnabled(false);
	deleteButton = owned(new Binding::Value);
	deleteButton->setEnabled(false);
	details = owned(new Binding::Value);
	selected = owned(new Binding::Value);
	installDate = owned(new Binding::StringValue);
	selected->setEnabled(false);
	for(Binding::Value* value : {selected.get(), moveButton.get(), deleteButton.get(), details.get()})
		value->setListener(static_cast<CmObject*>(this), 0, false);
	openUrl = owned(new Binding::Value);
	openUrl->setListener(static_cast<CmObject*>(this), 0, false);
	hasUrl = owned(new Binding::Value);
	hasIssues = owned(new Binding::Value);
	isScattered = owned(new Binding::Value);
}

ProductInfoController::~ProductInfoController()
{
	if(moveTimer)
	{
		moveTimer->kill();
		moveTimer = nullptr;
	}
	// The mover's end waits for its worker: asked to stop first, it waits only for the
	// container in flight. Its notice of the end may come until then, so the row's messages
	// are dropped afterwards.
	if(moveTask)
		moveTask->requestStop();
	moveTask.reset();
	if(FMessenger* messenger = FMessenger::instance())
		messenger->removeMessages(static_cast<FUnknown*>(static_cast<CmObject*>(this)));
	lineView = nullptr;
	containerList = nullptr;
	for(auto& row : containerRows)
	{
		row->setKPXSound(nullptr);
		row->forgetParent();
	}
	containerRows.clear();
	rowsPerContainer.clear();
	pictureView = nullptr;
	if(productPicture)
		productPicture->release();
	for(Binding::Value* value : {selected.get(), moveButton.get(), deleteButton.get(), details.get(), openUrl.get()})
		value->setListener(nullptr, 0, false);
}

bool ProductInfoController::setLibrary(WQDLibrary& newLibrary)
{
	library = &newLibrary;
	containerCount = library->getKPXSoundCount();
	std::vector<WQDKPXSound*> containers;
	library->forEachKPXSoundMutable([&](WQDKPXSound* container) {
		containers.push_back(container);
		return false;
	});
	for(WQDKPXSound* container : containers)
		createKPXSoundRow(container);
	othersOwner = othersOwnerOfLibrary(*library);
	if(!othersOwner.empty())
		denyMove = denyDelete = true;
	updateNames();
	updateProductImage();
	updateTotals();
	return true;
}

KPXSoundInfoController* ProductInfoController::createKPXSoundRow(WQDKPXSound* container)
{
	if(!container)
		return nullptr;
	if(container->isHidden() && !container->hasIssueText())
		return nullptr;
	if(container->getFileSize() < 1)
		return nullptr;
	if(container->getDenyMove())
		denyMove = true;
	if(container->getDenyRemove())
		denyDelete = true;
	IPtr<KPXSoundInfoController> row = owned(new KPXSoundInfoController(this));
	containerRows.push_back(row);
	rowsPerContainer[container]++;
	row->setKPXSound(container);
	return row;
}

void ProductInfoController::updateNames()
{
	if(!library)
		return;
	WQDManufacturer* manufacturer = library->getManufacturer();
	manufacturerName->setString(shownText(manufacturer ? manufacturer->getName() : std::string()).text16());
	libraryName->setString(shownText(library->getName()).text16());
	webAddress = library->getWebAddress();
	normalizeWebAddress(webAddress);
	hasUrl->setValue(!webAddress.empty() && hasValidUrl(wideText(webAddress)) ? 1 : 0);
}

void ProductInfoController::updateTotals()
{
	if(!library)
		return;
	String sizeText;
	formatSize(sizeText, 4, static_cast<double>(library->getTotalSize()));
	totalSize->setString(sizeText.text16());
	hasIssues->setValue(library->hasIssues() ? 1 : 0);
	isScattered->setValue(library->isScattered() ? 1 : 0);
}

void ProductInfoController::updateInstallDate()
{
	if(!library)
		return;
	uint32 seconds = library->getInstallTime().getSeconds();
	if(seconds == 0)
	{
		installDate->setString(u"");
		return;
	}
	CmDate day;
	day.setFromTime(library->getInstallTime());
	String dayText;
	day.toLocalizedString(dayText, 2);
	String timeText;
	library->getInstallTime().toLocalizedString(timeText, 0);
	String text(u"Installed: ");
	text.append(dayText);
	text.append(u"  ");
	text.append(timeText);
	installDate->setString(text.text16());
}

bool ProductInfoController::updateIssues(bool trustScan)
{
	if(library)
	{
		WQDState* state = library->getState();
		WQDState::ModelGuard guard = state ? state->lockModel() : WQDState::ModelGuard();
		library->removeMissingKPXSounds(trustScan && state ? state->getLastScan() : 0);
		isScattered->setValue(library->isScattered() ? 1 : 0);
		hasIssues->setValue(library->hasIssues() ? 1 : 0);
		updateLineTooltips();
	}
	for(auto& row : std::vector<IPtr<KPXSoundInfoController>>(containerRows))
	{
		row->updateValues();
		setContainerBadgeTooltip(row);
	}
	return hasIssuesOrScattered();
}

void ProductInfoController::addKPXSound(WQDKPXSound* container)
{
	if(!library || !container)
		return;
	if(rowsPerContainer.count(container))
		return;
	// The totals read every container of the library: while the list hands over what its scan
	// found, they are brought up to date once afterwards.
	if(parent && parent->isTakingScanResults())
		totalsWait = true;
	else
		updateTotals();
	if(KPXSoundInfoController* row = createKPXSoundRow(container))
		if(URowColumn* list = containerList.get(); list && containerLinesMade)
		{
			appendContainerLine(row);
			list->sizeToFit(0, 0);
		}
	if(container->getArchiveInfo().isBrowseableValue() && !pictureIsFinal)
	{
		if(productPicture)
			productPicture->release();
		productPicture = nullptr;
		updateProductImage();
	}
}

void ProductInfoController::notifyRemove(KPXSoundInfoController* row)
{
	std::vector<IPtr<KPXSoundInfoController>> removed;
	for(auto& entry : containerRows)
		if(entry.get() == row || (entry->getKPXSound() && entry->getKPXSound()->getFileSize() < 1))
			removed.push_back(entry);
	if(removed.empty())
		return;
	for(auto& entry : removed)
	{
		if(auto shown = rowsPerContainer.find(entry->getKPXSound()); shown != rowsPerContainer.end() && --shown->second == 0)
			rowsPerContainer.erase(shown);
		entry->setKPXSound(nullptr);
		entry->forgetParent();
		for(size_t i = 0; i < containerRows.size(); i++)
			if(containerRows[i] == entry)
			{
				containerRows[i] = containerRows.back();
				containerRows.pop_back();
				break;
			}
	}
	if(containerList.get() && containerLinesMade)
	{
		GuardedPtr<ProductInfoController> self(this);
		ProductInfoDetail::postJob([self]() {
			ProductInfoController* row = self.get();
			if(!row)
				return;
			if(URowColumn* list = row->containerList.get())
			{
				list->removeAllViews();
				list->setRect(row->containerListFrame, true);
				row->fillKPXSoundList();
			}
		});
	}
	if(library)
		if(FMessenger* messenger = FMessenger::instance())
			messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(this)), new FMessage(kIssueUpdateMessage),
			                       true, 0);
}

void ProductInfoController::appendContainerLine(KPXSoundInfoController* row)
{
	URowColumn* list = containerList.get();
	if(!list || !row)
		return;
	UView* line = UIWizard::getActiveWizard()->createView("KPXSoundInfoLine", row, nullptr);
	if(!line)
		return;
	Rect frame = line->getFrameRect();
	frame.right = frame.left + list->getWidth();
	line->setRect(frame, false);
	line->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
	list->addView(IPtr<UView>(owned(line)));
}

void ProductInfoController::fillKPXSoundList()
{
	URowColumn* list = containerList.get();
	if(!list)
		return;
	containerLinesMade = true;
	for(auto& row : std::vector<IPtr<KPXSoundInfoController>>(containerRows))
		if(row->getKPXSound() && row->getKPXSound()->getFileSize() > 0)
		{
			appendContainerLine(row);
			setContainerBadgeTooltip(row);
		}
	list->sizeToFit(0, 0);
}

void ProductInfoController::setContainerBadgeTooltip(KPXSoundInfoController* row)
{
	if(auto* issues = castTo<Binding::StringValue>(row->getValue("Issues")))
		ProductInfoDetail::setBadgeTooltip(containerList.get(), row->getValue("HasIssues"), utf8Text(issues->getText()));
}

void ProductInfoController::updateProductImage()
{
	// While the list's scan runs, and while the list hands over what it found, the picture waits
	// (the list looks it up afterwards): looking it up opens the library's containers, which held
	// the scan up, and a library growing container by container had all its containers opened
	// again for each one added. In a run whose window stays hidden the picture waits for good.
	if(ProductInfoListController::arePicturesHidden() || (parent && (parent->isScanning() || parent->isTakingScanResults())))
	{
		pictureWaits = true;
		return;
	}
	// A row of a list shows its picture on its line: a row whose line is not made yet (one of
	// thousands, made pass by pass) looks it up as its line is made.
	if(parent && !pictureView)
	{
		pictureWaits = true;
		return;
	}
	pictureWaits = false;
	if(!productPicture && library)
		productPicture = ProductPictures::findProductPicture(*library, pictureIsFinal);
	if(UImageViewer* view = pictureView.get())
		view->setBitmap(productPicture);
}

Binding::Value* ProductInfoController::getValue(const char8* name)
{
	if(!name)
		return nullptr;
	const struct
	{
		const char8* name;
		Binding::Value* value;
	} table[] = {{"LibraryName", libraryName}, {"ManufacturerName", manufacturerName},
	             {"TotalSize", totalSize},     {"showProgress", showProgress},
	             {"Progress", progress},       {"HasIssues", hasIssues},
	             {"IsScattered", isScattered}, {"Move", moveButton},
	             {"Delete", deleteButton},     {"Details", details},
	             {"Selected", selected},       {"OpenUrl", openUrl},
	             {"HasUrl", hasUrl},           {"InstallDate", installDate}};
	for(const auto& entry : table)
		if(std::strcmp(entry.name, name) == 0)
			return entry.value;
	return nullptr;
}

UView* ProductInfoController::createView(FViewNode* node, UIDescription*)
{
	if(!node)
		return nullptr;
	if(std::strcmp(node->getName(), "ProductImage") == 0)
	{
		auto* view = new UImageViewer(node->getRect());
		pictureView = view;
		view->setOptions(0xf);
		if(pictureWaits)
			updateProductImage();
		else if(productPicture)
			view->setBitmap(productPicture);
		return view;
	}
	if(std::strcmp(node->getName(), "KPXSoundList") == 0)
	{
		auto* view = new URowColumn(node->getRect(), 0x80002);
		containerList = view;
		containerListFrame = node->getRect();
		view->setAttachFlags(UView::kAttachLeft | UView::kAttachRight);
		// The container lines are made when the details first open: a window of thousands of
		// containers otherwise made and laid out a line for each before its first paint, for
		// details that nobody had opened.
		containerLinesMade = false;
		if(details->getValue() != 0)
			fillKPXSoundList();
		return view;
	}
	return nullptr;
}

UView* ProductInfoController::verifyView(UView* view, FViewNode*)
{
	if(auto* alternate = castTo<UAlternateView>(view))
		if(alternate->hasFlag(0x8000))
			alternate->setFlag(0x8000, false);
	return view;
}

void ProductInfoController::setEnabled(bool on)
{
	bool allowed = on && canChangeLibraries();
	moveButton->setEnabled(allowed && !denyMove);
	selected->setEnabled(allowed && !denyMove);
	deleteButton->setEnabled(allowed && !denyDelete);
}

bool ProductInfoController::isLineViewOpen() const
{
	UView* line = lineView.get();
	return line && line->isOpen();
}

bool ProductInfoController::isSelected() const
{
	return selected->getValue() != 0;
}

void ProductInfoController::setSelected(bool on)
{
	selected->setValue(on ? 1 : 0);
}

bool ProductInfoController::hasIssuesOrScattered() const
{
	return hasIssues->getValue() != 0 || isScattered->getValue() != 0;
}

bool ProductInfoController::isDeleted() const
{
	return utf8Text(totalSize->getText()) == kDeletedText;
}

void ProductInfoController::setLineView(UView* view)
{
	lineView = view;
	// A line made after the issues were judged (the list makes lines only once the scan has
	// ended) gets their tooltips at once.
	if(view && library)
	{
		WQDState* state = library->getState();
		WQDState::ModelGuard guard = state ? state->lockModel() : WQDState::ModelGuard();
		updateLineTooltips();
	}
}

void ProductInfoController::updateLineTooltips()
{
	UView* line = lineView.get();
	if(!line || !library)
		return;
	std::string tooltip;
	if(library->hasIssues())
		for(const auto& [guid, archive] : library->getMissingDependencies())
		{
			if(!tooltip.empty())
				tooltip += "\n";
			tooltip += ProductInfoDetail::missingArchiveName(guid, archive) + " is missing";
		}
	line->setTooltip(shownText(tooltip).text16());
	// The badges say which issues they stand for: the missing archives and the issue texts of the
	// containers, each once.
	std::string badge = tooltip;
	std::set<std::string> issues;
	library->forEachKPXSound([&](const WQDKPXSound* container) {
		std::string text = container->getFileSize() > 0 ? container->getIssuesText() : std::string();
		if(!text.empty() && issues.insert(text).second)
			badge += (badge.empty() ? "" : "\n") + text;
		return false;
	});
	ProductInfoDetail::setBadgeTooltip(line, hasIssues, badge);
	ProductInfoDetail::setBadgeTooltip(line, isScattered, ProductInfoDetail::kScatteredTip);
	if(!othersOwner.empty())
		ProductInfoDetail::setControlTooltips(line, {moveButton.get(), deleteButton.get(), selected.get()},
		                                      ProductInfoDetail::othersLibraryTip(othersOwner));
}

void ProductInfoController::update(CmObject* changed, int32 message)
{
	if(!library || !changed)
		return;
	if(changed == static_cast<CmObject*>(selected.get()))
	{
		if(ProductInfoDetail::optionKeyHeld() && parent)
			parent->selectAll(isSelected());
	}
	else if(changed == static_cast<CmObject*>(moveButton.get()))
	{
		if(moveButton->getValue() == 0)
			return;
		moveButton->setValue(0);
		if(isSelected())
		{
			if(parent)
				parent->moveSelectedLibraries();
			return;
		}
		Core::URI destination;
		std::vector<WQDLibrary*> libraries{library};
		if(parent && parent->askDestination(parent->getDefaultPath(), libraries, destination))
		{
			MoveOptions options;
			moveTo(destination, options);
		}
	}
	else if(changed == static_cast<CmObject*>(deleteButton.get()))
	{
		if(deleteButton->getValue() == 0)
			return;
		deleteButton->setValue(0);
		if(deleteLibrary(*library))
		{
			moveButton->setEnabled(false);
			deleteButton->setEnabled(false);
			totalSize->setString(wideText(kDeletedText).text16());
			GuardedPtr<ProductInfoController> self(this);
			ProductInfoDetail::postJob([self]() {
				if(ProductInfoController* row = self.get())
				{
					IPtr<ProductInfoController> keep(row);
					row->removeLineView(true);
				}
			});
		}
		else
		{
			// A deletion that stopped on a failure (its alert said why) may have trashed the
			// containers before it: the line shows what is left.
			for(auto& row : std::vector<IPtr<KPXSoundInfoController>>(containerRows))
				row->updateValues();
			updateTotals();
		}
	}
	else if(changed == static_cast<CmObject*>(details.get()))
	{
		if(ProductInfoDetail::optionKeyHeld() && !ProductInfoDetail::detailsPropagating)
		{
			ProductInfoDetail::detailsPropagating = true;
			if(parent)
				parent->showDetails(details->getValue() != 0);
			ProductInfoDetail::detailsPropagating = false;
			return;
		}
		if(details->getValue() != 0)
		{
			for(auto& row : std::vector<IPtr<KPXSoundInfoController>>(containerRows))
				row->updateValues();
			if(URowColumn* list = containerList.get(); list && !containerLinesMade)
			{
				// The details' holder learns of the value after this (its notice is deferred), and
				// lines laid out in a closed list would all lie at its top: it opens first. The
				// list and its holder, empty until now, have shrunk to nothing: the lines reach
				// to the right edge of the library's line, as the holder does in the skin.
				if(auto* holder = castTo<DisabledView>(list->getParent()))
				{
					holder->update(details.get(), kChanged);
					Rect frame = containerListFrame;
					if(UView* line = holder->getParent())
						frame.right = frame.left + std::max(0, line->getWidth() - holder->getFrameRect().left);
					list->setRect(frame, true);
				}
				fillKPXSoundList();
			}
			if(URowColumn* list = containerList.get())
				list->makeRectVisible(list->getFrameBounds(), 2);
		}
	}
	else if(changed == static_cast<CmObject*>(openUrl.get()))
	{
		if(openUrl->getValue() != 0)
		{
			openUrl->setValue(0);
			WQD::openUrl(wideText(webAddress));
		}
	}
}

int32 ProductInfoController::notify(FMessage* message)
{
	if(!message)
		return 0;
	if(message->nameEquals("Timer"))
	{
		CmObject* timer = message->getObject("Timer");
		if(!moveTimer || timer != static_cast<CmObject*>(moveTimer) || !library)
			return 0;
		onMoveTick();
		return 0;
	}
	if(message->nameEquals(kMoveEndedMessage))
	{
		if(moveTask && library)
			onMoveTick();
		return 0;
	}
	if(message->nameEquals(kInfoUpdateMessage))
	{
		if(library && library->getKPXSoundCount() != containerCount)
		{
			if(productPicture)
				productPicture->release();
			productPicture = nullptr;
			updateNames();
			updateTotals();
			updateProductImage();
			if(parent)
				parent->updateTotal();
		}
		return 0;
	}
	if(message->nameEquals(kIssueUpdateMessage))
	{
		updateIssues();
		return 0;
	}
	return FController::notify(message);
}

void ProductInfoController::removeLineView(bool deleted)
{
	UView* line = lineView.get();
	if(!line)
		return;
	auto* list = castTo<URowColumn>(line->getParent());
	if(!list)
		return;
	// The parent's reference comes back with the removal.
	if(list->removeView(line))
		line->release();
	lineView = nullptr;
	if(deleted && library)
	{
		WQDState* state = library->getState();
		bool removeRow = false;
		{
			WQDState::ModelGuard guard = state ? state->lockModel() : WQDState::ModelGuard();
			for(auto& row : containerRows)
			{
				row->setKPXSound(nullptr);
				row->forgetParent();
			}
			containerRows.clear();
			rowsPerContainer.clear();
			library->removeMissingKPXSounds();
			if(library->getKPXSoundCount() == 0)
			{
				if(WQDManufacturer* manufacturer = library->getManufacturer())
					manufacturer->removeLibrary(library);
				library = nullptr;
				removeRow = true;
			}
		}
		if(removeRow && parent)
			parent->removeRow(this);
	}
	if(!parent)
		return;
	if(list->getChildCount() <= 1)
		parent->refreshList();
	else
		parent->updateTotal();
}

// ---- moves ----

bool ProductInfoController::startMoveTask(FNPath* destination, int32 toDefault, const NewLocations* containerMap,
                                          MoveOptions& options)
{
	if(moveTask || !library)
		return false;
	// Making the move and starting it each ask for the helper: over one connection, so that
	// the helper checks this caller once (the move itself runs over a connection of its own).
	HelperSession session;
	IPtr<FNPath> folder(destination);
	moveTask = moveLibrary(*library, folder, toDefault != 0, containerMap, options);
	if(!moveTask)
	{
		log("move task create FAILED:'" + logText(library->getName()) + "'", 1);
		return false;
	}
	log("move task create:'" + logText(library->getName()) + "'", 1);
	// The end is taken when it comes, not at the next tick of the move timer: an unattended run
	// ends when its moves do.
	moveTask->setFinishedNotice([this] {
		if(FMessenger* messenger = FMessenger::instance())
			messenger->postMessage(static_cast<FUnknown*>(static_cast<CmObject*>(this)), new FMessage(kMoveEndedMessage),
			                       true, 0);
	});
	showProgress->setValue(1);
	progress->setFloatValue(0.0f, false);
	moveButton->setEnabled(false);
	selected->setEnabled(false);
	deleteButton->setEnabled(false);
	if(!moveTimer)
		moveTimer = new UTimer(this, 0, kMoveTimerInterval);
	moveTask->move();
	// The list's ticks show the overall progress while a move is under way.
	if(parent)
		parent->requestTick();
	return true;
}

bool ProductInfoController::moveTo(const Core::URI& destination, MoveOptions& options)
{
	IPtr<FNPath> folder;
	if(!destination.isEmpty())
		folder = owned(new FNPath(destination.getFilePath()));
	return startMoveTask(folder, destination.isEmpty() ? 1 : 0, nullptr, options);
}

bool ProductInfoController::moveContainers(const NewLocations& containerMap, MoveOptions& options)
{
	return startMoveTask(nullptr, 0, &containerMap, options);
}

bool ProductInfoController::moveToPath(FNPath* folder, MoveOptions& options)
{
	return startMoveTask(folder, 0, nullptr, options);
}

uint64 ProductInfoController::getMoveSize() const
{
	return moveTask ? moveTask->getTotalSize() : 0;
}

void ProductInfoController::requestMoveStop()
{
	if(moveTask)
		moveTask->requestStop();
}

bool ProductInfoController::canClose()
{
	if(!moveTask)
		return true;
	runAlert(1, "The Shelfwright cannot be closed while moving libraries!", "OK");
	return false;
}

void ProductInfoController::enableButtonsAfterMove()
{
	bool allowed = canChangeLibraries();
	moveButton->setEnabled(allowed && !denyMove);
	selected->setEnabled(allowed && !denyMove);
	deleteButton->setEnabled(allowed && !denyDelete);
}

void ProductInfoController::onMoveTick()
{
	float ratio = 1.0f;
	if(moveTask)
	{
		std::string error = moveTask->getErrorText();
		if(error.empty())
		{
			bytesMoved = static_cast<int64>(moveTask->getBytesDone());
			int64 total = library->getTotalSize();
			if(total > 0)
				ratio = static_cast<float>(bytesMoved) / static_cast<float>(total);
		}
		if(moveTask->isFinished())
		{
			// Read again: the mover's last words come just before its end.
			error = moveTask->getErrorText();
			const FailureCause cause = moveTask->getErrorCause();
			// What it left to other owners is said once the moves have ended, and fails nothing.
			if(const std::string note = moveTask->getNoteText(); !note.empty() && parent)
				parent->appendMessage(note);
			moveTimer->kill();
			moveTimer = nullptr;
			moveTask.reset();
			log("move task close:'" + logText(library->getName()) + "'", 1);
			showProgress->setValue(0);
			enableButtonsAfterMove();
			if(!error.empty())
			{
				// The run's exit status tells an installer that a move failed.
				getRunFailures().movesFailed = true;
				if(parent)
					parent->noteMoveFailed(this);
				// A failed container is registered where it lies again, and what stood in the way
				// counts at once once it is gone: the library stays usable and a new move needs
				// no restart.
				runAlert(0, error + "\n\n" + moveFailureAdvice(cause, ::getuid() == 0), "OK");
			}
			for(auto& row : std::vector<IPtr<KPXSoundInfoController>>(containerRows))
				row->updateValues();
			// The list starts what waits for this move, or ends the run, without waiting for
			// its own tick; its total takes what the move changed.
			if(parent)
			{
				parent->updateTotal();
				parent->requestTick();
			}
		}
	}
	progress->setFloatValue(ratio, false);
}

} // namespace Quillmark::WQD
